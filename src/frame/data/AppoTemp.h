#pragma once

#include "Variant.h"

#include <QString>

class DbConnessioni;

// The per-terminal scratch table AppoggioTemp: one value per terminal, program and name.
// Value types: 1 text (ValoreStringa), 2 number (ValoreNumero), 3 date (ValoreData), 4 memo (Valorememo).
namespace AppoTemp
{

// Deletes every row of the terminal and program. 0 on success, 1 on failure (reason in errore).
int CancAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idProgramma,
                 QString *errore = nullptr);

// Stores the value under its name, replacing the one stored before. The empty date (Data::Vuota()
// or the text "01/01/100") is stored as no date. 0 on success, 1 on failure (reason in errore).
int ScriviAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idProgramma,
                   const QString &idCampo, const Variant &valore, int tipo, QString *errore = nullptr);

// The stored value in the column of the type ("" , 0 or the empty date for an unset column),
// or "~" when the name has no row. On a failure it also answers "~" and errore says why.
Variant LeggiAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente,
                      const QString &idProgramma, const QString &idCampo, int tipo,
                      QString *errore = nullptr);

} // namespace AppoTemp

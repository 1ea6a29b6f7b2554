#pragma once

#include "DbDialetto.h"

#include <QString>

class QSqlDatabase;

// A registration's VAT state (MovPnTes.StatoIva) as "not VAT-updated": one rule, in C++ and in SQL,
// for every reader that looks for registrations the VAT update has still to take. The state reads
// as DbDialetto::Indicatore reads a flag; a cash-basis simulation marks what it counts "T".
namespace StatoIva
{

// The simulation's mark.
inline const QString Simulazione = QStringLiteral("T");

// What a simulation's mark is to the reader.
enum class Marca {
    // A check that decides what is updated (the first day not updated, a settlement's refusal, the
    // census): a simulation's count is never an update, whether its run lives on another terminal
    // or died.
    NonAggiornata,
    // Only the state that is none is not updated: a simulation's own passes, whose marks are their
    // count; a real run, under whose lock no mark is left; a register, which never takes a mark.
    Esclusa,
};

// Not VAT-updated: the state reads as none or, with Marca::NonAggiornata, as the simulation's mark.
bool NonAggiornata(const QString &stato, Marca marca);
// The same test in SQL on a state column, in the form the statement's index needs
// (DbDialetto::IndicatoreTra).
QString NonAggiornataSql(const QString &colonna, Marca marca, DbDialetto::FormaIndicatore forma);
// A state column that reads as the simulation's mark, on the index.
QString MarcataSql(const QString &colonna);
// Every mark of the company goes: a registration a simulation counted is not updated again. Only
// for a run under whose lock no simulation lives. Raises ErroreIva.
void AzzeraMarche(const QSqlDatabase &db);

} // namespace StatoIva

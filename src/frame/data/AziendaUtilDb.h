#pragma once

#include "LettoreParametri.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <optional>

class DbConnessioni;
class DbRecordset;

// Database layout tests and the readers of the few company rows every subsystem needs.
// Every reader takes the database object and the key of the connection to read.
namespace AziendaUtil
{

// Whether a table, or a column of a table, exists (names compared without case). Never fails:
// an unknown table, column or connection is simply false.
bool EsisteTabella(DbConnessioni &db, const QString &conn, const QString &tabella);
bool EsisteCampo(DbConnessioni &db, const QString &conn, const QString &tabella, const QString &campo);

// Column campo of the fiscal year's TabEseCoge row, "" when the year has no row. Year 0 means the
// current accounting year (menu parameter "CoGe.AnnoCorr"), handed back through anno. Still 0,
// or an empty column name: "" without a query. A failure also gives "", with errore filled.
Variant LeggiTabEseCoge(DbConnessioni &db, const QString &conn, const QString &campo, qint16 &anno,
                        const LettoreParametri &leggiParam, QString *errore = nullptr);

// The IvaRiep row of a year and VAT activity. campi holds a list of column names (or one name);
// a name beginning with "Null_" keeps a Null value as Null, the others read a Null as empty.
// Not singolo: each name in the list is replaced by its value and the answer is true; with no
// row every element becomes "" and the answer is false. Singolo: the answer is the value of the
// first name ("" with no row). Year 0, an empty activity or no names: the initial answer (false
// or ""), names untouched. A failure answers "" in both forms, leaves campi as it was and fills errore.
Variant LeggiIvaRiep(DbConnessioni &db, const QString &conn, Variant &campi, qint16 anno,
                     const QString &attivita, bool singolo, QString *errore = nullptr);

// Replaces each column name in campi (a list, or one name) by its value in the current row of
// the recordset; Empty elements are skipped; prefisso is put before names without a table.
// All or nothing: on a failure (a column the row lacks) campi is unchanged and errore filled.
bool CampiDaRecordset(Variant &campi, DbRecordset &rs, const QString &handle,
                      const std::optional<QString> &prefisso = std::nullopt, QString *errore = nullptr);

// Every element of a list becomes ""; anything else becomes "".
void SvuotaArray(Variant &campi);

// The lowest VAT activity code of DitAttivita, "." when there is none. When campi is given, each
// column name in it is replaced by that column's value of the same row.
QString AttivitaDefault(DbConnessioni &db, const QString &conn, QList<Variant> *campi = nullptr,
                        QString *errore = nullptr);

// PianoConti.Tipo of an account, "" when the account does not exist (or on a failure, with errore).
QString LeggiTipoConto(DbConnessioni &db, const QString &conn, const QString &gruppo, const QString &mastro,
                       const QString &conto, QString *errore = nullptr);

} // namespace AziendaUtil

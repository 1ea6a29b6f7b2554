#pragma once

// Internal to suite/db: the state shared by DbConnessioni and its recordsets, the catalogue
// cache, value binding and the small SQL-text scans the recordset needs.
#include "DbDialetto.h"
#include "Variant.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace DbSupporto {

// What the catalogue says of one table (names as the database spells them).
struct InfoTabella
{
    bool trovata = false;
    QString nome;
    QStringList colonne;                  // in table order
    QStringList chiave;                   // primary key columns
    QHash<QString, QString> tipiDichiarati; // lower-case column -> declared type (SQLite)
};

struct Connessione
{
    QString nomeQt;
    DbDialetto::Motore motore = DbDialetto::Motore::SQLite;
    qint64 righe = -1;
    QHash<QString, InfoTabella> tabelle; // lower-case name -> catalogue entry
    QString testoOdbc;                   // the ODBC text Qt's driver opened it with
    std::optional<QString> chiaviCursore; // on PostgreSQL, ChiaviLetturaACursore of its connect text
};

struct Stato
{
    QHash<QString, Connessione> connessioni; // connection key -> connection
    QHash<QString, Variant> proprieta;
    QString errore;
    int numeroErrore = 0;
    int prossimaChiave = 1;
};

// Kind of a result column, deciding how its values come back as Variant.
enum class TipoColonna { Testo, Intero, Numero, Data, Booleano, Dinamico, Altro };

// Catalogue entry of a table (cached per connection); trovata is false when it does not exist.
const InfoTabella &Tabella(Connessione &c, const QString &nome);

// A value as a bound parameter for the backend: Null and Empty are NULL, the empty date is NULL,
// dates are ISO text on SQLite, money is a number (exact to 4 decimals below 10^11).
// Returns false for a value that cannot be bound (an array).
bool PerBind(const Variant &v, DbDialetto::Motore m, QVariant &out);
// The same, converted to the kind of the column that receives it.
bool PerColonna(const Variant &v, TipoColonna t, DbDialetto::Motore m, QVariant &out);
// A value read from the database; text that is no date in a date column, text that is no number
// in a number column and empty text in a whole-number column read as Null.
Variant DaDb(const QVariant &v, TipoColonna t);

// ODBC attribute value, braced when it holds characters that would change the connect text.
QString AttributoOdbc(const QString &valore);
// The attributes of an ODBC connect text in order: key as written (trimmed), value without its braces.
QList<std::pair<QString, QString>> AttributiOdbc(const QString &testo);
// Whether PostgreSQL's own driver (psqlODBC) is every driver an ODBC connect text can reach (DRIVER=,
// the DSN's or the file DSN's): nullopt when one is another (FreeTDS, a vendor's) or cannot be told.
// Then what the text gets so that the driver reads a result set by cursor, 2000 rows at a time,
// where it would otherwise keep the whole set in memory: "UseDeclareFetch=1;Fetch=2000;", or empty
// when the text, the DSN, the file DSN or the driver's own entry already sets either key (what a
// user wrote stands).
std::optional<QString> ChiaviLetturaACursore(const QString &testo);
// Hides passwords in a text that may quote a connect text; segreti are hidden wherever they appear.
QString MascheraPassword(QString testo, const QStringList &segreti = {});
bool IdentificatoreValido(const QString &nome);

// SQL text scans (quotes, brackets and parentheses respected).
QString SenzaOrderBy(const QString &sql);
// For each item of the select list: "table.column" (or "table.*") when the item is a plain
// qualified column, else empty.
QStringList ElementiQualificati(const QString &sql);
// The one table of a single-table SELECT, else empty.
QString TabellaUnica(const QString &sql);

} // namespace DbSupporto

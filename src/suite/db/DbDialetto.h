#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The few pieces of SQL text that differ between the embedded database and the servers.
namespace DbDialetto {

enum class Motore { SQLite, PostgreSQL, SqlServer, AltroOdbc };

inline bool EOdbc(Motore m) { return m != Motore::SQLite; }

// A date literal in the backend's form; the empty date (and an invalid one) is NULL.
QString LiteraleData(Motore m, const QDate &data);
// Text concatenation of SQL expressions.
QString Concatena(Motore m, const QStringList &espressioni);
// A SELECT limited to its first rows.
QString Limita(Motore m, const QString &select, int righe);

// The empty value of a column of the given kind, for the parts of a UNION that have no value
// of their own: the embedded database takes '' for a text and NULL otherwise; the servers
// match the parts' column types, so their empties are NULLs of the column's type.
enum class TipoVuoto { Testo, Data, Intero, Numero };
QString Vuoto(Motore m, TipoVuoto tipo);
// An ORDER BY item that puts Null first, as the embedded database does by itself.
QString NulliPrimi(Motore m, const QString &espressione);
// A date or rate column read as Null when it holds empty text. The embedded database keeps any
// text in any column, and an import or a repair can leave '' where a date or a rate belongs: the
// program reads it as missing (in IS NULL, COALESCE, MIN, open ranges). The servers cannot
// hold '' in such columns, and compare a date with '' only to fail: there the column stands.
QString NullSeVuoto(Motore m, const QString &colonna);

} // namespace DbDialetto

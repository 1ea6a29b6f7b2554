#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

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
// A date column read as a date or Null. The embedded database keeps any text in any column, and
// an import or a repair can leave there '', blanks, words or "15/01/2024": none of them is a date,
// and the program reads each as missing (in IS NULL, COALESCE, MIN, ranges, ORDER BY). There a
// date is ISO text, alone or with a time, read as its day. The servers hold only dates in such
// columns: there the column stands.
QString DataONull(Motore m, const QString &colonna);
// A rate (or any number) column read as a number or Null: text that is no number ('', blanks,
// words) is missing on the embedded database; numbers held as text ("22,00", " 22") stay as they
// are, for the readers that convert them. The servers hold only numbers: the column stands.
QString NumeroONull(Motore m, const QString &colonna);
// A date held as text, by the rule DataONull applies in SQL: an invalid date when it is none.
QDate DataDaTesto(const QString &testo);
// A number held as text, by the rule NumeroONull applies in SQL, in the Italian or the machine
// form ("22,00", " 22", "22.5"): nullopt when it is none.
std::optional<double> NumeroDaTesto(const QString &testo);

} // namespace DbDialetto

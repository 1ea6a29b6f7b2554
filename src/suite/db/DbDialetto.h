#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The few pieces of SQL text that differ between the embedded database and the servers.
namespace DbDialetto
{

enum class Motore { SQLite, PostgreSQL, SqlServer, AltroOdbc };

inline bool EOdbc(Motore m)
{
    return m != Motore::SQLite;
}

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
// and the program reads each as missing (in IS NULL, COALESCE, MIN, ORDER BY). There a date is
// what DataDaTesto reads, given as its day ("yyyy-mm-dd"): the embedded database runs the same C++
// rule (FunzioniSqlite), so SQL and the values read agree on every text. The servers hold only
// dates in such columns: there the column stands.
QString DataONull(Motore m, const QString &colonna);
// The month of a date column as year * 100 + month (202403 for any day of March 2024), an integer,
// or Null when the column holds no date by DataONull's rule.
QString AnnoMese(Motore m, const QString &colonna);
// A flag or state column as every reader compares it: trimmed, upper case, '' for Null, so that a
// blank flag reads as none on both databases, as the values read in C++ do (IndicatoreDi). A value
// to select, group or compare with another column; a test against known values is IndicatoreTra or
// IndicatoreFuori, which run no UPPER on every row.
QString Indicatore(const QString &colonna);
// The test that a flag or state column reads, by Indicatore's rule, as one of the values given (''
// for none, else ASCII letters in upper case and digits), in one of two forms that take the same rows,
// neither of which runs UPPER:
// - Indice: TRIM(COALESCE(colonna, '')) compared with each value in either case, so that it is the
//   expression of the schema's index on the states (MovPnTes_StatoIvaVuoto) and the planners of both
//   databases serve it from there: for a search across all dates. No index is built on upper(): on
//   the embedded database it is this program's own, and a row another program writes would be filed
//   under the built-in one's key.
// - RigaPerRiga: the column as stored compared with each value by its own collation, case-blind for
//   every flag column as for a key (NOCASE, citext), and only a value longer than the shortest one
//   asked trimmed: no index serves it, and a row costs about what a plain comparison does. For a
//   selection that must run on its date range's index, where the state's index would read every
//   entry of that state of every year, and for every flag without an index of its own.
// Either form is true or false, never Null, so that NOT turns it over.
enum class FormaIndicatore { Indice, RigaPerRiga };
QString IndicatoreTra(const QString &colonna, const QStringList &valori, FormaIndicatore forma);
// The opposite test: the column reads as none of the values given.
QString IndicatoreFuori(const QString &colonna, const QStringList &valori, FormaIndicatore forma);
// The same reading of a flag's value in C++: the blanks SQL's TRIM takes away (' ' only), the ASCII
// letters in upper case.
QString IndicatoreDi(const QString &valore);
// False when a flag's or kind's value holds, once those blanks are trimmed, a character no flag or
// kind is written with: any character outside printable ASCII (a tab, a line break, a non-breaking
// space, an accented letter) or a blank inside it. No reading places such a value (the rule keeps the
// character, and the value looks like one it is not), and a reader names it rather than take it for
// another value.
bool IndicatoreLeggibile(const QString &valore);
// The same test in SQL, true exactly where IndicatoreLeggibile is false (Null reads as ''): a
// character class the backend matches in its own code, no function of ours on every row. On a backend
// of no known dialect it is true on every row: the reader's C++ reading then decides on each.
QString IndicatoreIllegibile(Motore m, const QString &colonna);

// A key (causal, register kind, protocol prefix, book, activity, VAT code, special ventilation code)
// compares as the schema declares it: without case (the ASCII letters, as SQLite's NOCASE folds them),
// every other character counting (a blank before or after is part of the key), Null reading as ''. In
// SQL, a plain `=` between two key columns declared NOT NULL, or between a key column and a bound key
// that is never empty, is this rule by the columns' collation, and keeps their index; a column that
// may be Null goes through Chiave, since COALESCE drops the collation on SQLite. The server's citext
// and the UPPER both databases run fold other letters too; C++ folds the ASCII ones only, so that the
// decision never places a line by a match SQL would miss (it names what only SQL would match).
//
// A key column or expression as the rule reads it: UPPER(COALESCE(x, '')).
QString Chiave(const QString &colonna);
// A key column equal by the rule to a bound key ("?").
QString ChiaveUguale(const QString &colonna);
// Two key columns equal by the rule, either of which may be Null.
QString ChiaviUguali(const QString &a, const QString &b);
// The C++ form: the key with its ASCII letters in upper case, every other character as it is; equal
// keys have equal forms.
QString ChiaveDi(const QString &chiave);
bool StessaChiave(const QString &a, const QString &b);
// A rate (or any number) column read as a number or Null: on the embedded database the number
// NumeroDaTesto reads in a text ("22,00" and " 22" are 22), Null for text that is no number ('',
// blanks, words, "1e3", "+-22") and for an infinite value. The servers hold only numbers: the
// column stands.
QString NumeroONull(Motore m, const QString &colonna);
// A date column compared with one bound day ("?"): what DataONull reads is compared, so a value
// that is no date never passes and a date with a time counts as its day, on every side of a range
// alike. The bare column stays on the left, so that a range runs on the column's index.
enum class Confronto {
    DalGiorno,    // on or after the day
    FinoAlGiorno, // on or before the day
    PrimaDel,     // before the day
    DopoIl,       // after the day
};
QString ConfrontaData(Motore m, const QString &colonna, Confronto confronto);
// A date column within a range of days bound as "?" (the first day, then the last), by the same
// rule: dal, on or after the first; al, on or before the last; an end not asked is open (both
// open: empty text). The rule is read once per row, however many ends.
QString IntervalloDate(Motore m, const QString &colonna, bool dal, bool al);
// The day a date held as text stands for: "yyyy-mm-dd" (a real day of the years 1 to 9999), alone
// or with a time of day ("hh:mm", "hh:mm:ss", "hh:mm:ss.fff" after a blank or a "T") and blanks
// after it. Anything else is no date: other forms, a time that is none ("25:00"), a zone (the day
// would depend on it). An invalid date when it is none.
QDate DataDaTesto(const QString &testo);
// The same rule on the UTF-8 bytes of a text: true when they are a date, their first ten bytes its
// day ("yyyy-mm-dd"), which the embedded database's data_o_null gives back as they are.
bool GiornoDaTesto(const char *testo, qsizetype byte);
// The number a text holds, as UtilComuni reads an amount (one sign, digits, the Italian or the
// machine's decimal point and grouping, blanks around): nullopt when it is none.
std::optional<double> NumeroDaTesto(const QString &testo);

} // namespace DbDialetto

#pragma once

#include "DbDialetto.h"
#include "Variant.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>

// Every key, date, period, counter and stored amount of the company schema (db/schema/azienda.*.sql)
// that the program's readers read and that the suite writes on every row it keeps: what Null and a
// blank mean for each, and the code places that read it. ElencoIndicatori is the same list for the
// flags, states and kinds. On the embedded database a column keeps any text: '' and blanks read as
// Null, and a text that is no date (DbDialetto::DataONull) or no number (DbDialetto::NumeroONull) as
// what the column's kind says of it.
//
// A value whose Null reading is Nominata is named by every reader that meets it, before it writes or
// prints anything: never read as 0, as nothing or as "start again".
namespace ElencoValori
{

enum class Genere { Chiave, Data, Periodo, Contatore, Importo };

// What Null (and a blank, and on the embedded database a text that is no value of the column's kind)
// reads as.
enum class Nullo {
    // 0, or none: the rules make it so, and no legal figure depends on it.
    Zero,
    // The suite writes a value on every row: named.
    Nominato,
    // A book's counter: 0 (none printed, the book starts) while no document of the book's year has
    // been printed, named once one has (StatoIva "S" of the book; StatoGio "S" of the journal's year).
    ZeroAInizioAnno,
};

struct Colonna {
    const char *tabella;
    const char *colonna;
    const char *gemella; // the working twin holding the same column, or nullptr
    Genere genere;
    Nullo nullo;
    const char *significato; // what it holds, and what Null reads as
    const char *lettori;     // the code places that read it
};

// The list, by table in the schema's order, then by column.
std::span<const Colonna> Elenco();
// The column of a table or of its working twin, without case; nullptr when the list has none.
const Colonna *Trova(const QString &tabella, const QString &colonna);
// A column the list holds (a programming error otherwise).
const Colonna &Di(const char *tabella, const char *colonna);

// A counter of the last document, line or page printed, or a running total of a book (Nullo::
// ZeroAInizioAnno), read for a run that continues it: the number stored (a whole number for a counter,
// an amount of ten-thousandths for a total); Null, a blank or empty text 0 when nothing of the book's
// year is printed (stampato false), else nullopt, as for a text that is no number (or, for a counter,
// no whole number from 0 on).
std::optional<qint64> LeggiContatore(const Variant &valore, bool stampato);
std::optional<Valuta> LeggiTotale(const Variant &valore, bool stampato);
// A book's last protocol (LibriIva.UltDocStam) beside its date (data, DataUltDocStam), as LeggiContatore
// reads it; both Null or blank also read 0 once documents of the year are printed, no protocol printed yet
// (as 0 beside an empty date): a final print without protocol numbers, as of a shop's daily takings, leaves
// both as they were. Beside a date, one that does not read too, a Null number is named.
std::optional<qint64> LeggiUltimoProtocollo(const Variant &valore, const Variant &data, bool stampato);
// The date beside a book's last protocol (LibriIva.DataUltDocStam), ultimo that protocol's number as
// LeggiContatore read it: the day; none (an invalid date) when Null or blank and no protocol of the year
// is printed, that is nothing of the year printed or the number read 0 (a print without protocol numbers,
// as of a shop's daily takings, leaves both as they were); nullopt when it must be named (beside a number
// above 0, or one that does not read).
std::optional<QDate> LeggiDataContatore(const Variant &valore, bool stampato, std::optional<qint64> ultimo);
// The words that name such a value, as the settlement names an amount it cannot sum, the row named by
// the caller: "Liquidazione memorizzata del periodo 4: l'importo IvaCreditoPer 'abc' non è un numero";
// Null (or Empty) is said to be empty, "l'importo IvaCreditoPer è vuoto", a blank text quoted as stored,
// "l'importo IvaCreditoPer ' ' non è un numero"; a counter of a year already printed "il contatore
// UltDocStam è vuoto, ma documenti dell'anno sono già stati stampati in definitiva".
QString NonLeggibile(const Colonna &c, const Variant &valore, const QString &riga);

// A stored amount the suite always writes (Nullo::Nominato): the amount; nullopt for Null, a blank and
// a text that is no number (or a value beyond an amount's limits), which the reader names.
std::optional<Valuta> Importo(const Variant &valore);

// A value the suite always writes (Nullo::Nominato) as every reader reads it: a key neither Null nor
// blank (a key of numbers, a year or a month, is read for its range by its own reader); a period, counter or
// amount a number by the rule numbers share (NumeroDaTesto for a text); a date a day (DataDaTesto for a
// text). False for what the reader names (NonLeggibile).
bool Leggibile(const Colonna &c, const Variant &valore);
// The same test in SQL, true exactly where Leggibile is false (Null too): on the embedded database the
// shared rule runs only on a value kept as text, so that a row of numbers costs a type test; the servers
// hold only numbers and dates in such columns, and there Null alone fails.
QString SqlNonLeggibile(DbDialetto::Motore m, const Colonna &c, const QString &colonna);

// The value as the words quote it: the text as stored, a date in the Italian form; empty for Null.
QString ComeScritto(const Variant &valore);

} // namespace ElencoValori

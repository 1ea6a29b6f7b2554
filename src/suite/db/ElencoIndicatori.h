#pragma once

#include "DbDialetto.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// Every stored flag, state and kind column of the company schema (db/schema/azienda.*.sql): its
// values, what Null and blanks mean, the code places that read it, and the one reading they share.
// A value is read by the flag rule first (DbDialetto::IndicatoreDi in C++, DbDialetto::Indicatore in
// SQL: the blanks around it go, the ASCII letters are upper case), then placed among the column's
// values; Null and blanks read as the column's value for them, alike in C++ and in SQL. A value the
// reading places nowhere (a tab left in it, a letter that is none of the column's) is named by every
// reader that meets it, before it writes or prints anything, never read as another value.
namespace ElencoIndicatori
{

// How a value the flag rule has read is placed.
enum class Regola {
    // One of the column's values, or the value of Null and blanks; anything else is none of the
    // column's and is named.
    Chiusa,
    // The column's values are those the readers pick out; any other value written in printable ASCII
    // has, by the program's rules, a meaning of its own that moves no amount and leaves nothing off a
    // book (a purchase's transport cost): read as it is. A value holding a character no value is
    // written with (DbDialetto::IndicatoreLeggibile: anything outside printable ASCII, such as a tab or
    // a non-breaking space, or a blank inside it) is named. Only where every reader gives other values
    // such a meaning: a column a reader selects, joins or decides by is Chiusa.
    Aperta,
    // A whole number written in digits ("02" is 2) that is one of the column's values.
    Numero,
};

struct Colonna {
    const char *tabella;
    const char *colonna;
    const char *gemella; // the working twin holding the same column, or nullptr
    Regola regola;
    const char *valori;      // as the rule reads them, separated by a blank
    // The value Null and blanks read as; "" when they are a value of their own; nullptr when they are
    // none of the column's values (the program writes a value on every row) and are named.
    const char *vuoto;
    const char *significato; // what the values, Null and blanks mean
    const char *lettori;     // the code places that read it
};

// The list, by table in the schema's order, then by column.
std::span<const Colonna> Elenco();
// The column of a table or of its working twin, without case; nullptr when the list has none.
const Colonna *Trova(const QString &tabella, const QString &colonna);
// A column the list holds (a programming error otherwise).
const Colonna &Di(const char *tabella, const char *colonna);

// The column's values, and the one of Null and blanks when it is one of them.
QStringList Valori(const Colonna &c);
// What a stored value reads as: one of the column's values, Null and blanks as the column's value for
// them ("" when that is none); nullopt when the reading places it nowhere.
std::optional<QString> Leggi(const Colonna &c, const QString &valore);
// Why a stored value is read as nothing, the value quoted as stored and the row named by the caller
// (riga: "della causale \"FV\"", "della registrazione Reg.Nr. 7 Anno 2024"), as in "il valore 'X'
// di Causali.IntraCee della causale "FV" non è uno di quelli previsti ('S', 'N' o vuoto)".
QString NonPrevisto(const Colonna &c, const QString &valore, const QString &riga);
// A side column (a line's or a causal's "Dare" or "Avere": DareAvere, SegnoPrinc) as every reader of
// it names a value that reads as neither "D" nor "A", none included: "il segno 'x' non è né 'D' né 'A'";
// empty for a side it reads.
QString SegnoNonValido(const Colonna &c, const QString &valore);
// The SQL test that the column (an expression naming it) holds a value the reading places nowhere,
// true exactly where Leggi gives nullopt: for a column read by Regola::Chiusa the flag rule's expression
// compared with the column's values and '' (Null reads as ''); for one read by Regola::Aperta the value
// holding a character outside printable ASCII (DbDialetto::IndicatoreIllegibile, in the backend's
// form: the one without a backend is for closed columns only).
QString SqlNonPrevisto(const Colonna &c, const QString &espressione);
QString SqlNonPrevisto(const Colonna &c, const QString &espressione, DbDialetto::Motore motore);
// The causals (causali: the table as the statement names it) whose margin flag no reading places, or
// which are margin-scheme causals whose margin kind is neither "N" nor "E" (none included): their lines
// would count in no margin total. The margin's calculation and print name them (CausaMargineIgnota).
QString SqlCausaleMargineIgnota(const QString &causali);
// Why a causal's lines would count in no margin total, as SqlCausaleMargineIgnota takes it, each value
// quoted as stored and the causal named by riga; empty when they count.
QStringList CausaMargineIgnota(const QString &regimeMargine, const QString &margNormExp, const QString &riga);

} // namespace ElencoIndicatori

#pragma once

#include "Data.h"
#include "Valuta.h"
#include "Variant.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

// The suite's utility library: tolerant conversions, display formats and masks, rounding,
// SQL literals, command-line switches, paths and error numbers. No windows here.
namespace UtilComuni
{

// ---------------------------------------------------------------------------------------------
// Type codes (the Variant codes the callers pass).
enum CodiceTipo : int {
    TipoInteger = 2, // 16-bit integer
    TipoLong = 3,    // 32-bit integer
    TipoSingle = 4,
    TipoDouble = 5,
    TipoValuta = 6,
    TipoData = 7,
    TipoTesto = 8,
    TipoBoolean = 11,
};

// ---------------------------------------------------------------------------------------------
// Error numbers, as normalised by NumeroErrore.
enum NumeroErroreNoto : int {
    ErrChiamataNonValida = 5, // the main menu is not running
    ErrOverflow = 6,          // a number does not fit its type
    ErrMemoriaEsaurita = 7,
    ErrDivisionePerZero = 11,
    ErrTipoNonCorrispondente = 13, // a text that is not a number or a date
    ErrOggettoNonImpostato = 91,
    ErrFinestraScaricata = 364,    // a window unloaded itself while loading
    ErrFinestraModaleAperta = 401, // no modeless window while a modal one is shown
    ErrChiaveGiaPresente = 457,    // a keyed collection already holds the key
    ErrPasswordNonValida = 3031,   // wrong database password
    ErrAccessoNegato = 3059,       // server login refused
    ErrDatabaseDanneggiato = 3343, // damaged or unrecognised database file
};

// Base of the numbers that components raise on their own (vbObjectError).
inline constexpr qint32 BaseErroriOggetto = -2147221504;

// Normalises an error number: a component's own number (BaseErroriOggetto + n) becomes n;
// any other number, negative answers included, is returned unchanged.
qint32 NumeroErrore(qint32 numero);

// Raised by the strict conversions (tolerant flag False): numero() is ErrTipoNonCorrispondente
// or ErrOverflow.
class ErroreConversione : public std::runtime_error
{
public:
    ErroreConversione(int numero, const QString &descrizione);
    int numero() const { return m_numero; }
    QString descrizione() const { return QString::fromUtf8(what()); }

private:
    int m_numero;
};

// ---------------------------------------------------------------------------------------------
// Conversions. Tolerant (the default): Null, Empty and a text that is not a number give 0, or
// for dates the empty date "01/01/100". Strict (tollerante false): Null and Empty still give 0,
// but a text that is not a number (the empty text included) or a value out of range throws
// ErroreConversione.
// Texts are read in the Italian form and without regard to the machine's locale:
// "1.234,56", "1234,56", "1234.56", "-0,05" and "1.234.567" are all accepted.
// Integers round halves to even, as the suite's other components do.
qint16 AInteger(const Variant &valore, bool tollerante = true);
qint32 ALong(const Variant &valore, bool tollerante = true);
float ASingle(const Variant &valore, bool tollerante = true);
double ADouble(const Variant &valore, bool tollerante = true);
// Exact for Valuta and for texts; a double is rounded to four decimals.
Valuta AValuta(const Variant &valore, bool tollerante = true);
// The largest amount, either sign, an amount field takes (999.999.999.999,99): far above any
// real VAT figure, and far enough inside Valuta that the sums of a window's fields cannot
// overflow.
inline constexpr Valuta ImportoMassimoCampo = Valuta::daGrezzo(9'999'999'999'999'900);
// The amount a field's text holds (the Italian form, as AValuta reads it): an empty text is 0;
// none when the text is no number or lies beyond ±ImportoMassimoCampo.
std::optional<Valuta> ImportoCampo(const QString &testo);
// The number a text holds, in the form AValuta reads (one sign, digits, the Italian or the
// machine's decimal point and grouping, blanks around): none for any other text, an empty one
// included, and for a number no double holds.
std::optional<double> NumeroTesto(QStringView testo);
// Accepts "dd/mm/yyyy", "d/m/yyyy", "dd/mm/yy" (years 30-99 are 19xx, 00-29 are 20xx), the
// separators "-" and "." in place of "/", ISO "yyyy-mm-dd" with or without a time, and day
// numbers (the suite's serial dates: days from 30/12/1899). Anything else is the empty date.
QDate AData(const Variant &valore, bool tollerante = true);

// The value converted to the type code (2, 3, 4, 5, 6, 7, 8, 11); other codes return it as it is.
// Code 8 gives the text the user sees: numbers with the Italian decimal comma and no grouping,
// dates as "dd/mm/yyyy" (the empty date as ""), booleans "Vero"/"Falso", Null and Empty "".
Variant ConvertiTipo(const Variant &valore, int tipo);

// True when the value is empty or not valid for the type code: Null, Empty, a blank text
// (with spazi 1; with 0 only the zero-length text), a text that is not a number for the numeric
// codes, not a date or the empty date for code 7. With zeroVuoto a number equal to 0 is empty too.
bool ValoreVuoto(const Variant &valore, int tipo, int spazi = 1, bool zeroVuoto = false);

// A date from its parts, as DateSerial: months and days out of range carry over
// (29/02/2023 is 01/03/2023, month 13 is January of the next year).
QDate ComponiData(int giorno, int mese, int anno);

// ---------------------------------------------------------------------------------------------
// Formats. Always the Italian form, never the machine's locale.
// Number masks in the usual pattern syntax: "0" a digit always shown, "#" a digit shown when
// needed, "," thousands grouping, "." the decimal point; up to three sections
// "positive;negative;zero"; text in double quotes is literal. Output: 1.234.567,89 and -0,05.
// Halves round away from zero. A mask without a "0" in its integer part shows a value that
// rounds to zero as "" ("#" and "#,###" leave a zero blank).
// Date masks: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss ("m" after an hour is minutes);
// the empty date and a value that is not a date give "".
// The format name "Conto" (without regard to case) writes an account code (see FormatoConto).
// A text that is not a number passes a number mask unchanged; Null gives "".
QString Formatta(const Variant &valore, const QString &formato);
QString Formatta(const QDateTime &momento, const QString &formato);

// The amount mask for the given decimals on an integer pattern ("#,##0" shows zero, "#,###"
// leaves it blank). cifraDecimale is '0' (decimals always shown) or '#' (only when needed).
// The suite's eight-argument call (0, d, x, True, P, 0, "", c) is MascheraNumero(d, P, c), with
// c = x when c is "^".
QString MascheraNumero(int decimali, const QString &motivoIntero = QStringLiteral("#,##0"),
                       QChar cifraDecimale = u'0');

// The company's account format: group, ledger and account codes of fixed widths, written
// joined by the separator ("01.02.0003").
struct FormatoConto {
    int gruppo = 2;
    int mastro = 2;
    int conto = 4;
    QChar separatore = u'.';
};
void ImpostaFormatoConto(const FormatoConto &formato);
FormatoConto FormatoContoAttuale();
// The key of an account code as typed or shown: its text without separators and blanks.
// The second argument names the format ("Conto"); for any other name the trimmed text.
QString ChiaveConto(const QString &testo, const QString &formato = QStringLiteral("Conto"));

// ---------------------------------------------------------------------------------------------
// Rounding to multiples of passo x 10^potenza (potenza -2 with passo 1: cents; 3: thousands).
// Modes: 'A' (and '5') to the nearest, halves away from zero (the cent rule, art. 7 DPR
// 542/1999 for VAT amounts); 'T' truncation towards zero; 'S' upwards (towards +infinity);
// 'I' downwards (towards -infinity). Another letter counts as 'A'.
// The double form works on the value's decimal digits (15 significant), so 1.005 is a half.
double Arrotonda(double valore, char modo, double passo = 1, int potenza = 0);
Valuta Arrotonda(Valuta valore, char modo, qint64 passo = 1, int potenza = 0);
// Valuta stays Valuta; any other value is rounded as a double.
Variant Arrotonda(const Variant &valore, char modo, double passo = 1, int potenza = 0);

// Smallest and largest of a list (the first one on ties; an empty list gives T{}).
template <typename T> T Minimo(std::initializer_list<T> valori)
{
    return valori.size() == 0 ? T{} : std::min(valori);
}
template <typename T> T Massimo(std::initializer_list<T> valori)
{
    return valori.size() == 0 ? T{} : std::max(valori);
}
// Numeric comparison of Variants (Valuta exactly); Null and non-numbers count as 0.
Variant Minimo(const QList<Variant> &valori);
Variant Massimo(const QList<Variant> &valori);

// ---------------------------------------------------------------------------------------------
// Texts.
using CoppieSostituzione = QList<std::pair<QString, QString>>;
// Every occurrence of each find text replaced by its replacement, pairs in the order given,
// each pair on the result of the previous one; an empty find text is skipped.
QString SostituisciTutti(const QString &testo, const CoppieSostituzione &coppie,
                         Qt::CaseSensitivity maiuscole = Qt::CaseSensitive);
// The array form: [leading option,] text, find, replace, ... [, trailing option]. The options
// are numbers: a leading 1 compares without regard to case (0: exact case); a trailing number
// is the 1-based position where replacing starts (the text before it is kept as it is).
QString SostituisciTutti(const QList<Variant> &argomenti);

// A stored value (a flag, a kind, a code) as a message quotes it: every character outside printable
// ASCII (a non-breaking space, a tab, a line feed, a letter of another alphabet) written as its code,
// "<U+00A0>S", "N<U+0009>", so that the value reads as what it holds, not as a value it looks like, and
// no line of the message breaks. Printable ASCII stands as it is.
QString ValoreVisibile(const QString &valore);

// 1-based position of the last occurrence of cerca within the first lunghezza characters of
// testo (0 when none). modoConfronto 1 compares without regard to case, 0 exactly.
int PosizioneCursore(int lunghezza, const QString &testo, const QString &cerca, int modoConfronto = 0);

// The value of a command-line switch "/X" (name compared without regard to case, found at the
// start or after a blank). The value runs from after the name, leading blanks skipped, up to the
// next blank followed by "/" (the next switch), so it may hold blanks ("/P KEY SEC"); a value in
// double quotes is taken as it stands ("" inside for a quote). A switch given without a value
// answers its own text ("/RO"), so that flag switches can be compared; a missing switch "".
QString ValoreSwitch(const QString &rigaComando, const QString &nomeSwitch);

// ---------------------------------------------------------------------------------------------
// Paths and files. Both "/" and "\" are taken as separators; results use "/".
// drive, folder and name joined with one separator between parts; an absolute name ("/x",
// "C:\x", "\\server\x") is returned as it is. An empty name gives drive and folder alone.
QString ComponiPath(const QString &nome, const QString &drive, const QString &cartella);
// True when the path names an existing file (not a folder).
bool EsisteFile(const QString &percorso);
// The user's configuration folder, where the suite's ini files may be kept; no final separator.
QString Cartella();
// The folder for the temporary files of print jobs: private to the user (mode 0700, owned by
// the user, not a link), created when missing; ends with "/". Empty when no such folder can be
// made.
QString TestoStampa();

// ---------------------------------------------------------------------------------------------
// SQL literals, for the few statements assembled as text; values otherwise go in as bound
// parameters.
enum class Dialetto { SQLite, PostgreSQL, Odbc };
// The backend of the company database, set once at start-up (SQLite until then).
void ImpostaDialettoSql(Dialetto dialetto);
Dialetto DialettoSql();

// The value as an SQL literal of the type code, safe to concatenate: Null gives NULL; 2 and 3
// integers (rounded), 5 numbers, 6 money (exact, four decimals at most) in the form "-12.5",
// negative numbers in parentheses so that no "--" can appear; 7 dates as 'yyyy-mm-dd' (SQLite)
// or DATE 'yyyy-mm-dd' (PostgreSQL, ODBC), a value that is not a date as the empty date;
// 8 (and any other code) text in single quotes with quotes doubled and NUL characters dropped,
// written as E'...' with backslashes doubled on PostgreSQL when it holds a backslash.
// Numbers and dates are converted tolerantly: a text that is not one gives 0 or the empty date.
QString LiteraleSql(const Variant &valore, int tipo, Dialetto dialetto = DialettoSql());

} // namespace UtilComuni

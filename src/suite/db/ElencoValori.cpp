/*
 * Keeps the constant table of stored keys, dates, periods, counters and amounts, and decides
 * whether a stored value is usable, means "nothing yet", or has to be named to the user. A reader
 * first settles the empty case, then the variant's type, then the number or date itself. Its
 * nullopt or false sends the caller to NonLeggibile for the wording. Whether the book's year is
 * already printed is passed in as stampato, since nothing here looks it up. For a register's last
 * protocol the number is read before its date, because LeggiDataContatore takes that result.
 */
#include "ElencoValori.h"

#include "ColonnaDellElenco.h"
#include "DbDialetto.h"

#include <QtGlobal>

#include <cmath>

namespace ElencoValori
{

namespace
{

using enum Genere;
using enum Nullo;

// clang-format off
constexpr Colonna Colonne[] = {
    // MovPnTes
    {"MovPnTes", "DataReg", nullptr, Data, Nominato,
     "the registration date; Null (or text that is no date) places the registration in no range",
     "DestinazioneIva (names it), CensimentoIva, the books' final prints (RegIva::SenzaDataRegistrazione,"
     " FiltroGiornale), MotoreCassaFatture"},
    {"MovPnTes", "DataDoc", nullptr, Data, Nominato,
     "an invoice's document date (receipts have none); the decision reads the registration date in its"
     " place, a VAT register prints it and the cash-basis engine counts the invoice's year from it",
     "RegIva::ValoriMancanti (a VAT-updated document of a final print, reprint or recovery: named),"
     " MotoreCassaFatture (a cash-basis invoice: named), RigaSelIva (the registration date in its place)"},
    {"MovPnTes", "DataProt", nullptr, Data, Nominato,
     "the protocol date a VAT register prints and orders by",
     "RegIva::SenzaDataProtocollo (names it)"},
    {"MovPnTes", "AnnoIva", nullptr, Periodo, Zero,
     "the registration's own VAT year: Null and 0 none, the registration date's year then; set without"
     " PeriodoIva on a registration not updated, a year other than the date's is named (PeriodoIvaParziale)",
     "CollocazioneIva, RigaSelIva and DestinazioneIva, MotoreCassaFatture"},
    {"MovPnTes", "PeriodoIva", nullptr, Periodo, Zero,
     "the registration's own VAT month: Null and 0 none, the registration date's month then; either half"
     " set alone on a registration not updated that places it before its document's period, or a sale in"
     " another year than its document's (not a purchase's integration on a sales book, an intra-EU or"
     " reverse-charge line, read as the purchase), is named (PeriodoIvaParziale)",
     "CollocazioneIva, RigaSelIva and DestinazioneIva (PeriodoNonValido names a month beyond 1 to 12),"
     " MotoreCassaFatture"},
    // MovPnIva
    {"MovPnIva", "Imponibile", nullptr, Importo, Nominato,
     "the line's taxable amount: the VAT update, the settlement and a register's final print of a"
     " VAT-updated document name Null; a preliminary print of a document not yet updated reads it as 0, as"
     " the register's rule reads a Null amount",
     "RigaSelIva and DestinazioneIva (ImportoNonValido), TotPdcProgIva, RegIva::ValoriMancanti, StRegIva"},
    {"MovPnIva", "Imposta", nullptr, Importo, Nominato, "the line's VAT: as Imponibile",
     "RigaSelIva and DestinazioneIva (ImportoNonValido), TotPdcProgIva, RegIva::ValoriMancanti, StRegIva"},
    {"MovPnIva", "ImponibileND", nullptr, Importo, Zero,
     "the non-deductible share's taxable amount: written only where a share is not deductible, Null 0",
     "RigaSelIva, StRegIva"},
    {"MovPnIva", "ImpostaND", nullptr, Importo, Zero,
     "the non-deductible share's VAT: written only where a share is not deductible, Null 0",
     "RigaSelIva, StRegIva"},
    {"MovPnIva", "ImpVentilazione", nullptr, Importo, Zero,
     "the amount a purchase adds to the ventilation base: written only on such purchases, Null 0",
     "RigaSelIva"},
    // TabEseCoge
    {"TabEseCoge", "UltRigaGiornale", nullptr, Contatore, ZeroAInizioAnno,
     "the journal's last line printed in the year",
     "GioBolla::LeggiEsercizio, FrmStaGioBol; a final print and its recovery name it (GioBolla::Leggibili)"},
    {"TabEseCoge", "ProgrDareGio", nullptr, Contatore, ZeroAInizioAnno,
     "the journal's running debit total of the year", "GioBolla::LeggiEsercizio, as UltRigaGiornale"},
    {"TabEseCoge", "ProgrAvereGio", nullptr, Contatore, ZeroAInizioAnno,
     "the journal's running credit total of the year", "GioBolla::LeggiEsercizio, as UltRigaGiornale"},
    {"TabEseCoge", "DataUltArtStamp", nullptr, Data, Zero,
     "the day of the journal's last entry printed, which only proposes the next final print's first day:"
     " Null and blank none, the accounting start proposed then",
     "GioBolla::LeggiEsercizio, FrmStaGioBol (its proposal)"},
    {"TabEseCoge", "UltPagGiornale", nullptr, Contatore, ZeroAInizioAnno,
     "the journal's last page printed in the year",
     "the page rule of the books' numbered pages; a final print names it as UltRigaGiornale"},
    // LibriIva
    {"LibriIva", "UltDocStam", nullptr, Contatore, ZeroAInizioAnno,
     "the last protocol printed on the register's final print: Null and blank 0 also once the year is"
     " printed while DataUltDocStam is Null or blank too (LeggiUltimoProtocollo), no protocol printed yet, as"
     " 0 beside an empty date, since a final print without protocol numbers (a receipts book's) leaves both"
     " as they were; beside a date named",
     "RegIva::ContatoriIgnoti (a final print names it), AggiornaLibroIva, FrmStaRegIva (shows it),"
     " RegolaRegIva::Valore (where the book's one-sheet rule starts)"},
    {"LibriIva", "DataUltDocStam", nullptr, Data, ZeroAInizioAnno,
     "the date of the last protocol printed on the register's final print: Null and blank none also once"
     " the year is printed while UltDocStam reads 0, since a final print without protocol numbers (a"
     " receipts book's) leaves both as they were; beside a number above 0 named",
     "RegIva::ContatoriIgnoti (a final print names it), AggiornaLibroIva, FrmStaRegIva (shows it),"
     " PeriodiStampati (the end of a book's printed period), RegolaRegIva::Valore"},
    {"LibriIva", "UltPagRegistro", nullptr, Contatore, ZeroAInizioAnno,
     "the register's last page printed, by its final prints and the definitive settlements; Null or blank"
     " is also named once its counter numbered pages of the year (PagineLibro::RegistraUso), as a"
     " settlement does on a register with no document printed",
     "the page rule of the books' numbered pages (LettureUltimaPagina, frmStaRegIvaAltDat,"
     " frmReIvaAltDatMarg, FrmChiRiep)"},
    // IvaProg
    {"IvaProg", "Anno", "IvaProgApp", Chiave, Nominato,
     "the progressive's VAT year; on the embedded database a text ('', a word) is no year and the row is"
     " in no settlement",
     "frmChiuIva::ControllaRegistrazioniFuori (ProgressiviNonLetti names the row)"},
    {"IvaProg", "Periodo", "IvaProgApp", Chiave, Nominato,
     "the progressive's VAT month, 1 to 12; anything else ('', a word, 13) puts the row in no settlement",
     "frmChiuIva::ControllaRegistrazioniFuori (ProgressiviNonLetti names the row)"},
    {"IvaProg", "Imponibile", "IvaProgApp", Importo, Zero,
     "a progressive's amount (and so every amount column of IvaProg): Null adds nothing, as the update"
     " writes the columns a line moves and leaves the others Null or 0",
     "the settlement's totals (DbIva::LeggiImporto), AggioIva, MotoreCassaIncDet"},
    // IvaProgPeriod
    {"IvaProgPeriod", "Anno", "IvaProgPeriodApp", Chiave, Nominato,
     "the receipts to spread's VAT year, as IvaProg.Anno",
     "frmChiuIva::ControllaRegistrazioniFuori (ProgressiviNonLetti names the row)"},
    {"IvaProgPeriod", "Periodo", "IvaProgPeriodApp", Chiave, Nominato,
     "the receipts to spread's settlement period, 1 to 12",
     "frmChiuIva::ControllaRegistrazioniFuori (ProgressiviNonLetti names the row)"},
    {"IvaProgPeriod", "IncassiDaVent", "IvaProgPeriodApp", Importo, Nominato,
     "the receipts to spread, which the update writes on every row it makes: read as 0, the period's"
     " receipts would be left out of the ventilation and of the VAT due",
     "CalcolaCorrispettivi and the update's writer (TabellaProgressivi) name it"},
    // MovPnCassaTes
    {"MovPnCassaTes", "DataSaldo", "MovPnCassaTesApp", Data, Nominato,
     "the invoice's one-year date, which the engine writes on every header: an open header without it"
     " would never fall due",
     "MotoreCassa::AggiornaScadutiCassa (the expiry pass takes every open header without it and names it),"
     " IvaPerCassa::ValoriCassaNonLeggibili (the situation and the list of collections and payments name an"
     " open one), IvaPerCassa::CercaPrimaDataNonAgg and TestateScadute (one without a window is still to"
     " process from its document's date, so that a definitive settlement stops naming it)"},
    // MovPnCassaIncDet
    {"MovPnCassaIncDet", "Iva", "MovPnCassaIncDetApp", Chiave, Nominato,
     "the VAT code a share of a collection, payment or expiry went to, whose progressive it moved",
     "TestataCassa::QuoteIllegibili: the engine (MotoreCassa::NonLavorabile, RipartisciIncasso, CancIncDet),"
     " the list of collections and payments and the situation (IvaPerCassa::ValoriCassaNonLeggibili)"
     " name it"},
    {"MovPnCassaIncDet", "AnnoPer", "MovPnCassaIncDetApp", Periodo, Nominato,
     "the VAT year of the period the share went to", "TestataCassa::QuoteIllegibili, as Iva"},
    {"MovPnCassaIncDet", "Periodo", "MovPnCassaIncDetApp", Periodo, Nominato,
     "the VAT month of the period the share went to", "TestataCassa::QuoteIllegibili, as Iva"},
    {"MovPnCassaIncDet", "Imponibile", "MovPnCassaIncDetApp", Importo, Nominato,
     "the share's taxable amount", "TestataCassa::QuoteIllegibili, as Iva"},
    {"MovPnCassaIncDet", "Imposta", "MovPnCassaIncDetApp", Importo, Nominato,
     "the share's VAT: read as 0 on a collected share, the invoice's VAT would fall due again at one year,"
     " and the list and the situation would leave it out of what was collected",
     "TestataCassa::QuoteIllegibili, as Iva"},
    // IvaDichPeriod
    {"IvaDichPeriod", "Anno", nullptr, Chiave, Nominato,
     "a stored settlement's year; on the embedded database a text is no year and the row is read by no"
     " settlement",
     "LetturaDichPeriod::FermaSuRigheIgnote, before the settlement's computation (trial, definitive run,"
     " reprint) reads any stored row"},
    {"IvaDichPeriod", "Periodo", nullptr, Chiave, Nominato,
     "a stored settlement's period (1 to 12, 13 and 98 the annual closings); a text is no period",
     "LetturaDichPeriod::FermaSuRigheIgnote, as Anno"},
    {"IvaDichPeriod", "IvaCreditoPer", nullptr, Importo, Nominato,
     "the credit a period carries into the next one (VP17), written by every store of the period's"
     " figures",
     "RigheRiportate::DebitoCreditoPrecedente and RistampaLiquidazione (each names it)"},
    {"IvaDichPeriod", "CredRimb", nullptr, Importo, Nominato,
     "the credit asked back (VP30), written by every store of the period's figures",
     "RigheRiportate::DebitoCreditoPrecedente and RistampaLiquidazione (each names it)"},
    {"IvaDichPeriod", "IvaDichPerImp6", nullptr, Importo, Nominato,
     "the infra-annual credit set aside, written by every store of the period's figures",
     "RigheRiportate::DebitoCreditoPrecedente and RistampaLiquidazione (each names it)"},
    {"IvaDichPeriod", "ImpDaVersare", nullptr, Importo, Zero,
     "the amount to pay (VP21): Null when the user chose not to update the VAT paid (\"Non aggiornare"
     " l'iva versata\"), and then nothing under the minimum is carried",
     "RigheRiportate::DebitoCreditoPrecedente; RistampaLiquidazione names it in a row whose payment block"
     " was written (IvaDichPerCamp2 N)"},
    {"IvaDichPeriod", "Interessi", nullptr, Importo, Zero,
     "the quarterly interest paid: Null as ImpDaVersare", "RigheRiportate; RistampaLiquidazione as ImpDaVersare"},
};
// clang-format on

// A number kept as a number, or the number a text holds (the rule numbers share); nullopt for Null, a
// blank and text that is no number.
std::optional<double> Numero(const Variant &valore)
{
    // Only a missing value or an empty one stops here; whitespace-only text goes on to the text
    // rule. The readers below have already settled that case with Vuoto before they call this.
    if (valore.isNull() || valore.isEmpty())
        return std::nullopt;
    // A typed value is never turned into text and parsed again: it counts only if the variant
    // itself says it is numeric.
    if (valore.tipo() != Variant::Tipo::String)
        return valore.isNumeric() ? std::optional<double>(valore.toDouble()) : std::nullopt;
    return DbDialetto::NumeroDaTesto(valore.toString());
}

// Null, an empty value and whitespace-only text are one case for the readers, so each of them asks
// this before it looks at the type. Without that first test a blank counter would be taken for bad
// text instead of "not started yet".
bool Vuoto(const Variant &valore)
{
    return valore.isNull() || valore.isEmpty() ||
           (valore.tipo() == Variant::Tipo::String && valore.toString().trimmed().isEmpty());
}

} // namespace

std::span<const Colonna> Elenco()
{
    // The span looks into a constant array with static lifetime, so it and the pointers and
    // references to its rows stay valid for the whole run and nobody frees them.
    return Colonne;
}

const Colonna *Trova(const QString &tabella, const QString &colonna)
{
    return TrovaColonnaDellElenco(Elenco(), tabella, colonna);
}

// For names written in the code itself, where a miss is a typing mistake. Names that come from
// data belong to Trova, whose null result the caller can test.
const Colonna &Di(const char *tabella, const char *colonna)
{
    const Colonna *c = TrovaColonnaDellElenco(Elenco(), tabella, colonna);
    Q_ASSERT_X(c, "ElencoValori::Di", "a column the list holds");
    // Where assertions are compiled out, an unknown name yields the table's first row, so the
    // reference is never null but describes MovPnTes.DataReg. Rows put at the top of the table
    // change that fallback.
    return c ? *c : Colonne[0];
}

// The result has three outcomes: a number to continue from, 0 for a book not started, and nullopt
// for a value to be named. A caller must not turn nullopt into 0, or the numbering would start
// again in a year already printed.
std::optional<qint64> LeggiContatore(const Variant &valore, bool stampato)
{
    // The same blank gives 0 with stampato false and nullopt with stampato true. Text that is not
    // blank never gets this tolerance, even before the first print.
    if (Vuoto(valore))
        return stampato ? std::nullopt : std::optional<qint64>(0);
    const std::optional<double> n = Numero(valore);
    // The missing number is tested first because the later tests dereference it. A stored 12
    // passes; -1, 12.5 (its floor is 12) and 2147483648 give nullopt, while 2147483647 is still
    // accepted. After these tests the cast below loses nothing.
    if (!n || !std::isfinite(*n) || *n < 0 || *n > 2147483647.0 || *n != std::floor(*n))
        return std::nullopt;
    return static_cast<qint64>(*n);
}

std::optional<qint64> LeggiUltimoProtocollo(const Variant &valore, const Variant &data, bool stampato)
{
    // Both halves have to be empty for this 0, which holds even when the year is printed. With
    // number Null and date 31/01/2024 the call falls through to LeggiContatore, which gives
    // nullopt if stampato is true. A date text that cannot be read is not empty, so it leads there
    // too.
    if (Vuoto(valore) && Vuoto(data))
        return 0;
    return LeggiContatore(valore, stampato);
}

// Follows LeggiContatore for blanks, but a running total may be negative and may have decimals, so
// only the size of the value is limited, not its sign or its fraction.
std::optional<Valuta> LeggiTotale(const Variant &valore, bool stampato)
{
    if (Vuoto(valore))
        return stampato ? std::nullopt : std::optional<Valuta>(Valuta());
    const std::optional<double> n = Numero(valore);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 999999999999999.0)
        return std::nullopt;
    return Valuta::daDouble(*n);
}

// Has no stampato parameter because an empty amount is never a starting value here: it always
// gives nullopt. Columns whose Null means 0 need that decision from their own reader.
std::optional<Valuta> Importo(const Variant &valore)
{
    if (Vuoto(valore))
        return std::nullopt;
    // A value already held as Valuta is returned as it is, which avoids a passage through double;
    // the size limit below applies only to numbers of other types and to text.
    if (valore.tipo() == Variant::Tipo::Valuta)
        return valore.toValuta();
    const std::optional<double> n = Numero(valore);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 999999999999999.0)
        return std::nullopt;
    return Valuta::daDouble(*n);
}

// Two empty results must be kept apart: an optional holding an invalid QDate means there is no
// date yet, while nullopt means the date must be named. Callers therefore test has_value first and
// isValid after it.
std::optional<QDate> LeggiDataContatore(const Variant &valore, bool stampato, std::optional<qint64> ultimo)
{
    // An ultimo without a value compares as different from 0, so an unreadable number makes a
    // blank date unreadable too. With stampato true, ultimo 0 gives "no date", while ultimo 12 or
    // nullopt gives nullopt. With stampato false a blank is "no date" whatever ultimo holds.
    if (Vuoto(valore))
        return stampato && ultimo != 0 ? std::nullopt : std::optional<QDate>(QDate());
    if (valore.tipo() == Variant::Tipo::Date)
        return valore.toDate().isValid() ? std::optional<QDate>(valore.toDate()) : std::nullopt;
    // Any type other than a date is read through its text, so the shared text rule alone decides
    // what counts as a day.
    const QDate data = DbDialetto::DataDaTesto(valore.toString());
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

// Checks that a value can be read, not that it is in range: a month 13 or a counter of -3 passes
// here. LeggiContatore is stricter and refuses the -3. A blank fails for every kind, whatever the
// column's nullo says, so this suits columns that must always hold a value.
bool Leggibile(const Colonna &c, const Variant &valore)
{
    if (Vuoto(valore))
        return false;
    switch (c.genere) {
    // A key can be a code as well as a number, so being not blank is all that is asked of it.
    case Genere::Chiave:
        return true;
    case Genere::Data:
        if (valore.tipo() == Variant::Tipo::Date)
            return valore.toDate().isValid();
        return DbDialetto::DataDaTesto(valore.toString()).isValid();
    case Genere::Importo:
        // The namespace has to be written out: the using enum above also brings in an enumerator
        // called Importo, and the bare name would be ambiguous between it and the function.
        return ElencoValori::Importo(valore).has_value();
    case Genere::Periodo:
    case Genere::Contatore:
        break;
    }
    // Periods and counters share the plain test for a finite number.
    const std::optional<double> n = Numero(valore);
    return n && std::isfinite(*n);
}

// Builds a condition for a WHERE clause that picks the rows to be named. The text in colonna goes
// in unquoted, and some forms repeat it, so it has to be a column name or expression that can be
// evaluated twice. A new Genere needs its case both here and in Leggibile, or the SQL check and
// the C++ check will disagree.
QString SqlNonLeggibile(DbDialetto::Motore m, const Colonna &c, const QString &colonna)
{
    // This comes before the backend is looked at because a key can be a text column on a server
    // too, where blanks are possible and a Null test alone would miss them.
    if (c.genere == Genere::Chiave)
        return QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(colonna);
    if (m != DbDialetto::Motore::SQLite)
        return colonna + QStringLiteral(" IS NULL");
    // Dates have no shortcut by type, unlike the numbers below: on this database a date is itself
    // text, so the rule has to run on each value.
    if (c.genere == Genere::Data)
        return QStringLiteral("(%1 IS NULL)").arg(DbDialetto::DataONull(m, colonna));
    // A number is read with no call; Null and text go through the shared rule.
    return QStringLiteral("(typeof(%1) NOT IN ('integer', 'real') AND %2 IS NULL)")
        .arg(colonna, DbDialetto::NumeroONull(m, colonna));
}

// Formats only for messages. A date of 5 March 2024 becomes "05/03/2024", and other types use the
// variant's own text, blanks included, so the user can find the value as it is stored.
QString ComeScritto(const Variant &valore)
{
    if (valore.isNull() || valore.isEmpty())
        return QString();
    if (valore.tipo() == Variant::Tipo::Date)
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return valore.toString();
}

// Assembles the sentence in order: row, kind and column, quoted value, reason. It does not check
// that the value is wrong, so it is called only after a reader has refused it; given a good amount
// it would still say "non è un numero".
QString NonLeggibile(const Colonna &c, const Variant &valore, const QString &riga)
{
    // As the settlement names an amount it cannot sum: "<row>: l'importo Imposta 'abc' non è un numero".
    const char *genere = c.genere == Genere::Importo     ? "l'importo"
                         : c.genere == Genere::Data      ? "la data"
                         : c.genere == Genere::Contatore ? "il contatore"
                         : c.genere == Genere::Periodo   ? "il periodo"
                                                         : "la chiave";
    // "Data" and "chiave" are feminine in Italian, so the adjective has to agree: "la data DataReg
    // è vuota" but "il periodo AnnoPer è vuoto". A new kind needs its gender set here as well as
    // its noun above.
    const bool femminile = c.genere == Genere::Data || c.genere == Genere::Chiave;
    const QString vuoto = femminile ? QStringLiteral("è vuota") : QStringLiteral("è vuoto");
    QString testo = riga.isEmpty() ? QString() : riga + QStringLiteral(": ");
    testo += QStringLiteral("%1 %2 ").arg(QLatin1String(genere), QLatin1String(c.colonna));
    // A value that is not there has nothing to quote; a text, a blank one too, is quoted as stored.
    const bool nullo = valore.isNull() || valore.isEmpty();
    // The value is quoted before the reason is chosen, so a counter holding one blank reads "il
    // contatore UltDocStam ' ' è vuoto, ma documenti dell'anno...", while a Null one has no
    // quotes.
    if (!nullo)
        testo += QStringLiteral("'%1' ").arg(ComeScritto(valore));
    // The words state that the year is printed although stampato is not passed in. They hold
    // because a blank in such a column is refused by its reader only once documents have been
    // printed. This test precedes the general one below, which would drop that explanation.
    if (Vuoto(valore) && c.nullo == Nullo::ZeroAInizioAnno)
        return testo + vuoto +
               QStringLiteral(", ma documenti dell'anno sono già stati stampati in definitiva");
    // A blank key is called empty, because a key fails Leggibile only by being empty. A blank
    // amount goes on to the last return instead: Imposta holding ' ' gives "l'importo Imposta ' '
    // non è un numero".
    if (nullo || (Vuoto(valore) && c.genere == Genere::Chiave))
        return testo + vuoto;
    return testo +
           (c.genere == Genere::Data ? QStringLiteral("non è una data") : QStringLiteral("non è un numero"));
}

} // namespace ElencoValori

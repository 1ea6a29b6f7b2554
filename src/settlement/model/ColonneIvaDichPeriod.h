#pragma once

#include "DbDialetto.h"
#include "UtilComuni.h"
#include "Valuta.h"
#include "scChiuIvaDati.h"
#include "scChiuIvaTot.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The columns of a period's settlement row (IvaDichPeriod) and the members of scChiuIvaDati
// they hold. The storing of the period writes them and a reprint reads them back, so both go
// through these tables.
namespace ColonneIvaDichPeriod
{

template <typename T> struct Colonna {
    const char *nome;
    T scChiuIvaDati::*membro;
};

// VP1 and VP2: the recalculation rewrites only these.
inline constexpr std::array<Colonna<Valuta>, 4> Operazioni{{
    {"OpAttive", &scChiuIvaDati::ouVP10pAtt},
    {"CessIntra", &scChiuIvaDati::ouVP1CessIntra},
    {"OpPass", &scChiuIvaDati::ouVP2OpPass},
    {"AcqIntra", &scChiuIvaDati::ouVP2AcqIntra},
}};

// The return lines that go to the row as they stand and come back on a reprint.
inline constexpr std::array<Colonna<Valuta>, 21> Righe{{
    {"IvaDichPerImp10", &scChiuIvaDati::ouVP2AcqRevCha},
    {"IvaDebPeriodo", &scChiuIvaDati::ouVP10},
    {"IvaCredPeriodo", &scChiuIvaDati::ouVP11},
    {"DebRisultPeriodo", &scChiuIvaDati::ouVP12Deb},
    {"CredRisultPeriodo", &scChiuIvaDati::ouVP12Cre},
    {"VarImpPrecDeb", &scChiuIvaDati::ouVP13Deb},
    {"VarImpPrecCred", &scChiuIvaDati::ouVP13Cre},
    {"IvaNonVersPrec", &scChiuIvaDati::ouVP14Deb},
    {"IvaNonVersPrecCr", &scChiuIvaDati::ouVP14Cre},
    {"IvaDichPerImp5", &scChiuIvaDati::ouRavvedimento},
    {"IvaNonVersMin", &scChiuIvaDati::ouVP15Deb},
    {"CreditoPrec", &scChiuIvaDati::ouVP15Cre},
    {"CreditIvaComp", &scChiuIvaDati::ouVP16},
    {"IvaDovutaPer", &scChiuIvaDati::ouVP17Deb},
    {"IvaCreditoPer", &scChiuIvaDati::ouVP17Cre},
    {"CredF24InfraAnn", &scChiuIvaDati::odCredF24InfraAnn},
    {"IvaDichPerImp6", &scChiuIvaDati::odCredF24InfraAccant},
    {"IvaDichPerImp13", &scChiuIvaDati::ouVersAutoUE},
    {"IvaDichPerImp14", &scChiuIvaDati::ouCreditoCompRimb},
    {"CredF24", &scChiuIvaDati::ouCredF24},
    {"CredRimb", &scChiuIvaDati::ouVP30},
}};

// Flags "S"/"N".
inline constexpr std::array<Colonna<bool>, 2> Flag{{
    {"IvaDichPerCamp3", &scChiuIvaDati::obForzatoCredIniAnno},
    {"IvaDichPerCamp6", &scChiuIvaDati::obOpStraordinarie},
}};

// The payment block; "Non aggiornare l'iva versata" leaves all of it (and DataVersam) without a value.
inline constexpr std::array<Colonna<Valuta>, 4> PagamentoImporti{{
    {"CredSpecDetr", &scChiuIvaDati::ouVP18},
    {"Interessi", &scChiuIvaDati::ouVP19},
    {"ImpDaVersare", &scChiuIvaDati::ouVP21},
    {"ImpVersato", &scChiuIvaDati::ouVP22},
}};
inline constexpr const char *DataVersam = "DataVersam";
inline constexpr std::array<Colonna<QString>, 3> PagamentoBanca{{
    {"Banca", &scChiuIvaDati::osVP22Banca},
    {"AbiVersam", &scChiuIvaDati::osVP22ABI},
    {"CabVersam", &scChiuIvaDati::osVP22CAB},
}};

// The article 74-ter figures.
inline constexpr std::array<Colonna<Valuta>, 3> Art74Ter{{
    {"Art74CreCosto", &scChiuIvaDati::odArt74TerCredCosto},
    {"Art74Imponibile", &scChiuIvaDati::odArt74TerImponibile},
    {"Art74Imposta", &scChiuIvaDati::odArt74TerImposta},
}};

// Deferred-chargeability, cash-basis and split-payment totals, read from the sales ("V") or
// purchases ("A") kind total.
struct ColonnaTotale {
    const char *nome;
    char tipoReg;
    Valuta scChiuIvaTot::*membro;
};
inline constexpr std::array<ColonnaTotale, 30> Totali{{
    {"ImponibSosp", 'V', &scChiuIvaTot::ouImponibSosp},
    {"ImpostaSosp", 'V', &scChiuIvaTot::ouImpostaSosp},
    {"ImponibSospAcq", 'A', &scChiuIvaTot::ouImponibSosp},
    {"ImpostaSospAcq", 'A', &scChiuIvaTot::ouImpostaSosp},
    {"ImponibSospInc", 'V', &scChiuIvaTot::ouImponibSospIncPag},
    {"ImpostaSospInc", 'V', &scChiuIvaTot::ouImpostaSospIncPag},
    {"ImponibSospPag", 'A', &scChiuIvaTot::ouImponibSospIncPag},
    {"ImpostaSospPag", 'A', &scChiuIvaTot::ouImpostaSospIncPag},
    {"ImponibSospIncAnno", 'V', &scChiuIvaTot::ouImponibSospIncPagAnno},
    {"ImpostaSospIncAnno", 'V', &scChiuIvaTot::ouImpostaSospIncPagAnno},
    {"ImponibSospPagAnno", 'A', &scChiuIvaTot::ouImponibSospIncPagAnno},
    {"ImpostaSospPagAnno", 'A', &scChiuIvaTot::ouImpostaSospIncPagAnno},
    {"ImponibIvaCassa", 'V', &scChiuIvaTot::ouImponibIvaCassa},
    {"ImpostaIvaCassa", 'V', &scChiuIvaTot::ouImpostaIvaCassa},
    {"ImponibIvaCassaAcq", 'A', &scChiuIvaTot::ouImponibIvaCassa},
    {"ImpostaIvaCassaAcq", 'A', &scChiuIvaTot::ouImpostaIvaCassa},
    {"ImponibIvaCassaInc", 'V', &scChiuIvaTot::ouImponibIvaCassaIncPag},
    {"ImpostaIvaCassaInc", 'V', &scChiuIvaTot::ouImpostaIvaCassaIncPag},
    {"ImponibIvaCassaPag", 'A', &scChiuIvaTot::ouImponibIvaCassaIncPag},
    {"ImpostaIvaCassaPag", 'A', &scChiuIvaTot::ouImpostaIvaCassaIncPag},
    {"ImponibIvaCassaIncAnno", 'V', &scChiuIvaTot::ouImponibIvaCassaIncPagAnno},
    {"ImpostaIvaCassaIncAnno", 'V', &scChiuIvaTot::ouImpostaIvaCassaIncPagAnno},
    {"ImponibIvaCassaPagAnno", 'A', &scChiuIvaTot::ouImponibIvaCassaIncPagAnno},
    {"ImpostaIvaCassaPagAnno", 'A', &scChiuIvaTot::ouImpostaIvaCassaIncPagAnno},
    {"ImponibIvaCassaIncAnnoScad", 'V', &scChiuIvaTot::ouImponibIvaCassaIncPagAnnoScad},
    {"ImpostaIvaCassaIncAnnoScad", 'V', &scChiuIvaTot::ouImpostaIvaCassaIncPagAnnoScad},
    {"ImponibIvaCassaPagAnnoScad", 'A', &scChiuIvaTot::ouImponibIvaCassaIncPagAnnoScad},
    {"ImpostaIvaCassaPagAnnoScad", 'A', &scChiuIvaTot::ouImpostaIvaCassaIncPagAnnoScad},
    {"ImponibSplitPay", 'V', &scChiuIvaTot::ouImponibSplitPay},
    {"ImpostaSplitPay", 'V', &scChiuIvaTot::ouImpostaSplitPay},
}};

// The declaration and transmission fields reset on every store after a print, with their
// value; those marked "trasmissione" tell, while they hold a value, that the row was transmitted.
struct Reimpostata {
    const char *nome;
    const char *valore; // nullptr: Null; "0": the number 0
    bool trasmissione;
};
inline constexpr std::array<Reimpostata, 19> Dichiarazione{{
    {"VersEccez", "N", false},         {"SubFornit", "N", false},
    {"ContrLiqTrim", "N", false},      {"AliqMedia", "N", false},
    {"OpNonImp", "N", false},          {"VariazPeriodPrec", "N", false},
    {"DichIntegrativa", "N", false},   {"DataStampaDich", nullptr, true},
    {"Protocollo", nullptr, true},     {"IdentDichiaraz", nullptr, true},
    {"ImpegnoTrasmContr", "N", false}, {"ImpegnoTrasmTrasm", "N", false},
    {"FlagConferma", "N", false},      {"IdentifTelematico", nullptr, true},
    {"ProgrInInvioTelem", "0", true},  {"VistoConformita", "N", false},
    {"ProRata", "0", false},           {"Correttiva", "N", false},
    {"AcqBeniAmmort", "N", false},
}};
inline constexpr const char *DaTrasmettere = "DaTrasmettere";

// A stored "S"/"N" flag of a settlement row as every reader reads flags (DbDialetto::IndicatoreDi):
// " S" and "s" are "S"; Null and blanks are none, the flag not set, as "N". A value the rule reads as
// none of these (a tab or a line break kept, another letter) is no flag: nullopt, and its reader names
// it rather than take it for either.
inline std::optional<bool> LeggiFlag(const QString &valore)
{
    const QString letto = DbDialetto::IndicatoreDi(valore);
    if (letto == u"S")
        return true;
    if (letto.isEmpty() || letto == u"N")
        return false;
    return std::nullopt;
}
// The words that name such a flag: its column and its value as stored.
inline QString FlagNonValido(const QString &colonna, const QString &valore)
{
    return QStringLiteral("l'indicatore %1 '%2' non è né 'S' né 'N'")
        .arg(colonna, UtilComuni::ValoreVisibile(valore));
}
// The SQL test of a flag column that LeggiFlag reads (Null, blanks, "S" or "N" by the flag rule).
inline QString SqlFlagLeggibile(const QString &colonna)
{
    return DbDialetto::IndicatoreTra(colonna, {QString(), QStringLiteral("S"), QStringLiteral("N")},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}
// DaTrasmettere of a stored row: "S" by the flag rule is a definitive run's row. A value the rule
// cannot read is taken as one too, so that no trial ever writes over a row that may have been filed.
inline bool RigaDefinitiva(const QString &daTrasmettere)
{
    return LeggiFlag(daTrasmettere).value_or(true);
}

// The columns that say whether a stored row is a definitive run's: DaTrasmettere, and the transmission's
// identifiers, which only a transmitted row holds.
inline QStringList ColonneDefinitiva()
{
    QStringList colonne{QString::fromLatin1(DaTrasmettere)};
    for (const auto &c : Dichiarazione)
        if (c.trasmissione && !c.valore)
            colonne << QString::fromLatin1(c.nome);
    return colonne;
}
// A row stored by a definitive run or transmitted, from those columns by name (the store's own reading,
// which no trial writes over).
template <typename Valore> bool MemorizzataDaDefinitiva(Valore valore)
{
    const QStringList colonne = ColonneDefinitiva();
    if (RigaDefinitiva(valore(colonne.first())))
        return true;
    for (qsizetype i = 1; i < colonne.size(); ++i)
        if (!valore(colonne.at(i)).trimmed().isEmpty())
            return true;
    return false;
}

// Copied from the company's general data of the periodic return (IvaDichPeriodGen).
inline constexpr std::array<const char *, 9> DatiGenerali{
    "FirmaDich",     "AnagrIncompl", "FormErrato",     "RisNonConf",   "ProtIdenModErrato",
    "DichNonCompil", "DichNonFirm",  "DichModNonConf", "DichSmarrita",
};

} // namespace ColonneIvaDichPeriod

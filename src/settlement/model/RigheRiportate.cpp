#include "ColonneIvaDichPeriod.h"
#include "ContestoCalcolo.h"
#include "CreditoAnno.h"
#include "DbDialetto.h"
#include "SceltaVersamento.h"

#include "UtilComuni.h"

namespace
{

Valuta Importo(const QHash<QString, Variant> &riga, const QString &campo)
{
    return UtilComuni::AValuta(riga.value(campo));
}

// At the annual closing a quarterly payer's fourth quarter is paid with the annual return unless
// the user says it was paid already: its payment and its interest stay out of the year's sums
// together, the balance then bearing its 1 % once (art. 7 DPR 542/1999).
QString SoloTreTrimestri(const ContestoCalcolo &c)
{
    return c.Trimestrale() && !c.r.tenerConto ? QStringLiteral(" AND IvaDichPeriod.Periodo < 4") : QString();
}

// The box says what the stored fourth quarter did: a trial or definitive annual closing whose box says
// otherwise would ask for the quarter's payment twice, or lose its interest. The reprint and the
// 74-ter closing's own run take no payment.
void QuartoTrimestreComeMemorizzato(const ContestoCalcolo &c)
{
    const QString fermo =
        SceltaVersamento::ControllaAnnuale(c.lettura, c.r.periodo, c.r.tipoLiq, c.r.tenerConto, c.r.formVal);
    if (!fermo.isEmpty())
        throw DatoIlleggibile{fermo};
}

// The opening credit enters the credits of one period, whole: the first period settled after it is
// known takes the part no earlier stored period entered (all of it when the annual closing of the year
// before wrote it after them), never more than is left to use. An opening credit lowered after earlier
// periods entered more of it: the credit they carry loses what it still holds of the difference, so
// that no period carries a credit the year before did not leave.
void CreditoEntrato(ContestoCalcolo &c, Valuta creditoAnno, Valuta usato)
{
    const Valuta entrato = CreditoAnno::Entrato(CreditoAnno::Periodi(c.lettura, c.Periodo()));
    c.d.ouCreditoAnnoNelPeriodo =
        std::min(std::max(Valuta(), creditoAnno - entrato), c.d.ouCreditoCompensabile);
    const Valuta oltre = entrato - std::max(creditoAnno, usato);
    if (oltre > Valuta())
        c.d.ouVP15Cre = c.Lire(std::max(Valuta(), c.d.ouVP15Cre - oltre));
}

} // namespace

namespace RigheRiportate
{

void DebitoCreditoPrecedente(ContestoCalcolo &c)
{
    c.d.ouVP15Deb = Valuta();
    c.d.ouVP15Cre = Valuta();
    if (c.Annuale() || c.Periodo() <= 1)
        return;
    const qint16 precedente = c.Periodo() - 1;
    const auto riga =
        c.lettura.Riga(QStringLiteral("IvaDichPeriod.IvaCreditoPer, IvaDichPeriod.CredRimb,"
                                      " IvaDichPeriod.IvaDichPerImp6, IvaDichPeriod.ImpDaVersare,"
                                      " IvaDichPeriod.Interessi, IvaDichPeriod.DebRisultPeriodo,"
                                      " IvaDichPeriod.CredRisultPeriodo"),
                       {"IvaCreditoPer", "CredRimb", "IvaDichPerImp6", "ImpDaVersare", "Interessi",
                        "DebRisultPeriodo", "CredRisultPeriodo"},
                       QStringLiteral("="), precedente);
    if (riga)
        c.lettura.ImportiRiportati(*riga, precedente);
    if (riga) {
        const Valuta credito = Importo(*riga, "IvaCreditoPer");
        const Valuta daVersare = Importo(*riga, "ImpDaVersare");
        if (credito > Valuta()) {
            // The credit less what was asked back and what was set aside as infra-annual credit;
            // never a debit.
            c.d.ouVP15Cre =
                std::max(Valuta(), credito - Importo(*riga, "CredRimb") - Importo(*riga, "IvaDichPerImp6"));
        } else if (ChiuIva::ImportoRinviato(daVersare, c.r.impMinVersIva, c.r.periodo.anno, precedente,
                                            c.r.tipoLiq, c.r.lireEuro)) {
            // The amount not paid under the minimum comes back without its interest, which the
            // period's own interest counts again on the whole amount.
            c.d.ouVP15Deb = std::max(Valuta(), daVersare - Importo(*riga, "Interessi"));
        }
    }
    c.d.ouVP15Deb = c.Lire(c.d.ouVP15Deb);
    c.d.ouVP15Cre = c.Lire(c.d.ouVP15Cre);
}

void CreditiInfrannualiPrecedenti(ContestoCalcolo &c)
{
    if (c.Annuale())
        return;
    c.d.odCredInfraAccantTot = Valuta();
    c.d.odCredF24InfraAnnTot = Valuta();
    if (c.Periodo() <= 1)
        return;
    const auto somme =
        c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.IvaDichPerImp6) AS CredInfraAccantTot,"
                                      " SUM(IvaDichPeriod.CredF24InfraAnn) AS CredF24InfraAnnTot"),
                       {"CredInfraAccantTot", "CredF24InfraAnnTot"}, QStringLiteral("<"), c.Periodo());
    if (somme) {
        c.d.odCredInfraAccantTot = Importo(*somme, "CredInfraAccantTot");
        c.d.odCredF24InfraAnnTot = Importo(*somme, "CredF24InfraAnnTot");
    }
}

void CreditoCompensabile(ContestoCalcolo &c)
{
    c.d.obForzatoCredMesiPrec = false;
    if (c.Annuale()) {
        const auto somme = c.lettura.Riga(
            QStringLiteral(
                "SUM(IvaDichPeriod.CreditIvaComp) AS Credit, SUM(IvaDichPeriod.CredF24) AS CredF24,"
                " SUM(IvaDichPeriod.IvaNonVersPrec) AS IvaNonVersPrec,"
                " SUM(IvaDichPeriod.IvaNonVersPrecCr) AS IvaNonVersPrecCr,"
                " SUM(IvaDichPeriod.VarImpPrecDeb) AS VarImpPrecDeb,"
                " SUM(IvaDichPeriod.VarImpPrecCred) AS VarImpPrecCred"),
            {"Credit", "CredF24", "IvaNonVersPrec", "IvaNonVersPrecCr", "VarImpPrecDeb", "VarImpPrecCred"},
            QStringLiteral("<="), 12);
        const QHash<QString, Variant> s = somme.value_or(QHash<QString, Variant>());
        c.d.ouVP13Deb = Importo(s, "VarImpPrecDeb");
        c.d.ouVP13Cre = Importo(s, "VarImpPrecCred");
        c.d.ouVP14Deb = Importo(s, "IvaNonVersPrec");
        c.d.ouVP14Cre = Importo(s, "IvaNonVersPrecCr");
        c.d.ouVP16 = c.Lire(Importo(s, "Credit"));
        c.d.ouCredF24 = c.Lire(Importo(s, "CredF24"));
        return;
    }

    const Valuta creditoAnno = c.creditoInizioAnno;
    c.d.ouCreditoCompensabile = Valuta();
    c.d.ouCreditoAnnoNelPeriodo = Valuta();
    // Every period settled before the annual closing of the year before starts from the credit typed.
    if (c.r.periodo.tipoChiusura == ChiuIva::TipoChiusura::Periodica &&
        c.r.periodo.tipoElab != ChiuIva::TipoElab::Ristampa && !c.r.periodo.Attivita74Ter()) {
        const QString avviso =
            CreditoAnno::AvvisoProvvisorio(c.lettura.Db(), c.lettura.Conn(), c.r.periodo.anno,
                                           c.r.periodo.attivita, creditoAnno, c.r.formVal);
        if (!avviso.isEmpty())
            c.avvisi << avviso;
    }
    if (!creditoAnno.eZero()) {
        if (c.Periodo() == 1) {
            c.d.ouCreditoCompensabile = creditoAnno;
            c.d.ouCreditoAnnoNelPeriodo = creditoAnno;
            c.d.obForzatoCredMesiPrec = true;
        } else {
            const QString forzato = QStringLiteral("IvaDichPeriod.IvaDichPerCamp3");
            const auto somme = c.lettura.Riga(
                QStringLiteral(
                    "SUM(IvaDichPeriod.CreditIvaComp) AS Credit, SUM(IvaDichPeriod.CredF24) AS CredF24,"
                    " SUM(IvaDichPeriod.IvaDichPerImp14) AS IvaDichPerImp14, SUM(CASE WHEN ") +
                    DbDialetto::IndicatoreTra(forzato, {QStringLiteral("S")},
                                              DbDialetto::FormaIndicatore::RigaPerRiga) +
                    QStringLiteral(" THEN 0 ELSE 1 END) AS ForzCred, MIN(CASE WHEN ") +
                    ColonneIvaDichPeriod::SqlFlagLeggibile(forzato) +
                    QStringLiteral(" THEN NULL ELSE IvaDichPeriod.Periodo END) AS NonLeggibile"),
                {"Credit", "CredF24", "IvaDichPerImp14", "ForzCred", "NonLeggibile"}, QStringLiteral("<"),
                c.Periodo());
            const QHash<QString, Variant> s = somme.value_or(QHash<QString, Variant>());
            // A forced-credit mark no rule reads is named, not counted as "not forced".
            if (const Variant periodo = s.value("NonLeggibile"); !periodo.isNull()) {
                const qint16 p = UtilComuni::AInteger(periodo);
                const auto riga = c.lettura.Riga(forzato, {"IvaDichPerCamp3"}, QStringLiteral("="), p);
                throw DatoIlleggibile{
                    QStringLiteral("Liquidazione memorizzata del periodo %1: ").arg(p) +
                    ColonneIvaDichPeriod::FlagNonValido(
                        QStringLiteral("IvaDichPerCamp3"),
                        riga ? riga->value(QStringLiteral("IvaDichPerCamp3")).toString() : QString())};
            }
            const Valuta usato = Importo(s, "Credit") + Importo(s, "CredF24") + Importo(s, "IvaDichPerImp14");
            c.d.ouCreditoCompensabile = std::max(Valuta(), creditoAnno - usato);
            // Every earlier period forced VP16 (or there is none): the credit is still the year's.
            if (UtilComuni::ALong(s.value("ForzCred")) == 0) {
                c.d.obForzatoCredMesiPrec = true;
                c.d.ouCreditoAnnoNelPeriodo = c.d.ouCreditoCompensabile;
            } else {
                CreditoEntrato(c, creditoAnno, usato);
            }
        }
        c.d.ouCreditoCompensabile = c.Lire(c.d.ouCreditoCompensabile);
        c.d.ouCreditoAnnoNelPeriodo = c.Lire(c.d.ouCreditoAnnoNelPeriodo);
    }
    // The credit covers the period's debit left after the previous credit, up to what is available.
    c.d.ouVP16 = Valuta();
    if (c.d.ouVP12Deb > Valuta())
        c.d.ouVP16 = std::min(std::max(c.d.ouVP12Deb - c.d.ouVP15Cre, Valuta()), c.d.ouCreditoCompensabile);
}

void AccontoEVersato(ContestoCalcolo &c)
{
    c.d.ouVP20 = Valuta();
    c.d.ouVP20DiCuiAcconto = Valuta();
    c.d.osMetodoAcconto.clear();
    if (!c.Annuale())
        return;
    QuartoTrimestreComeMemorizzato(c);
    // The advance was paid with the December or the fourth quarter's settlement.
    const auto acconto = c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.AccontoVers) AS AccontoVers"),
                                        {"AccontoVers"}, QStringLiteral("="), c.Mensile() ? 12 : 4);
    c.d.ouVP20 = acconto ? Importo(*acconto, "AccontoVers") : Valuta();
    c.d.ouVP20DiCuiAcconto = c.d.ouVP20;
    const auto versato = c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.ImpVersato) AS ImpVersato"),
                                        {"ImpVersato"}, QStringLiteral("<="), 12, SoloTreTrimestri(c));
    if (versato)
        c.d.ouVP20 += Importo(*versato, "ImpVersato");
}

void InteressiTrimestrali(ContestoCalcolo &c)
{
    c.d.ouVP19 = Valuta();
    if (!c.Trimestrale())
        return;
    if (!c.Annuale()) {
        c.d.ouVP19 = ChiuIva::InteressiDelTrimestre(ChiuIva::RigheInteressi::Da(c.d), c.d.odIncrIvaTrim,
                                                    c.d.osLireEuroGen, c.r.decimali, c.d.ouImpMinVersIva,
                                                    c.r.periodo.anno, c.Periodo());
        return;
    }
    // The interest stored with the quarters, each once, of the same quarters as VP20.
    const auto somma = c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.Interessi) AS IntVP19"), {"IntVP19"},
                                      QStringLiteral("<="), 12, SoloTreTrimestri(c));
    if (somma)
        c.d.ouVP19 = c.Lire(Importo(*somma, "IntVP19"));
}

void CreditoRimborso(ContestoCalcolo &c)
{
    if (!c.Annuale())
        return;
    const auto somma = c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.CredRimb) AS CredRimb"), {"CredRimb"},
                                      QStringLiteral("<="), 12);
    c.d.ouVP30 = somma ? Importo(*somma, "CredRimb") : Valuta();
}

void CreditiF24Infrannuali(ContestoCalcolo &c)
{
    c.d.odCredF24InfraAnn = Valuta();
    c.d.odCredF24InfraAccant = Valuta();
    if (!c.Annuale())
        return;
    const auto somme = c.lettura.Riga(QStringLiteral("SUM(IvaDichPeriod.CredF24InfraAnn) AS CredF24InfraAnn,"
                                                     " SUM(IvaDichPeriod.IvaDichPerImp6) AS IvaDichPerImp6"),
                                      {"CredF24InfraAnn", "IvaDichPerImp6"}, QStringLiteral("<="), 12);
    if (!somme)
        return;
    c.d.odCredF24InfraAnn = Importo(*somme, "CredF24InfraAnn");
    c.d.odCredInfraAccantTot = Importo(*somme, "IvaDichPerImp6");
    // The credit set aside in the year less the part used in F24 forms.
    c.d.odCredF24InfraAccant = c.d.odCredInfraAccantTot - c.d.odCredF24InfraAnn;
}

void CreditoF24(ContestoCalcolo &c)
{
    if (!c.Annuale())
        c.d.ouCredF24 = Valuta();
}

} // namespace RigheRiportate

// The totals of a settlement over the progressives that the real VAT update makes of a shop's
// registrations: kind and register totals, ventilation, VAT due, deductible VAT, plafond, the
// annual closing, the trial on the working twins and the 74-ter closing. Every case runs on
// SQLite and, when SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
#include "TotaliChiuIva.h"
#include "Art74Ter.h"
#include "AziendaTotali.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <vector>

using namespace TotaliChiuIva;

namespace
{

Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

// The amounts of a totals record that its registers add up to.
const std::vector<std::pair<const char *, Valuta scChiuIvaTot::*>> &MembriTotale()
{
    using T = scChiuIvaTot;
    static const std::vector<std::pair<const char *, Valuta T::*>> m = {
        {"ouImponibile", &T::ouImponibile},
        {"ouImposta", &T::ouImposta},
        {"ouImponibND", &T::ouImponibND},
        {"ouImpostaND", &T::ouImpostaND},
        {"ouImponibCee", &T::ouImponibCee},
        {"ouImpostaCee", &T::ouImpostaCee},
        {"ouImponibRevCha", &T::ouImponibRevCha},
        {"ouImpostaRevCha", &T::ouImpostaRevCha},
        {"ouImponibImpNoCee", &T::ouImponibImpNoCee},
        {"ouImpostaImpNoCee", &T::ouImpostaImpNoCee},
        {"ouImponibImpRsm", &T::ouImponibImpRsm},
        {"ouImpostaImpRsm", &T::ouImpostaImpRsm},
        {"ouImponibSosp", &T::ouImponibSosp},
        {"ouImpostaSosp", &T::ouImpostaSosp},
        {"ouImponibSospIncPag", &T::ouImponibSospIncPag},
        {"ouImpostaSospIncPag", &T::ouImpostaSospIncPag},
        {"ouImponibSospIncPagAnno", &T::ouImponibSospIncPagAnno},
        {"ouImpostaSospIncPagAnno", &T::ouImpostaSospIncPagAnno},
        {"ouImponibTrasp", &T::ouImponibTrasp},
        {"ouImpostaTrasp", &T::ouImpostaTrasp},
        {"ouBaseVentilaz", &T::ouBaseVentilaz},
        {"ouImponibEsente", &T::ouImponibEsente},
        {"ouImponibEsenteImpNoCee", &T::ouImponibEsenteImpNoCee},
        {"ouImponibEsenteIntraCee", &T::ouImponibEsenteIntraCee},
        {"ouImponibEsenteRevCha", &T::ouImponibEsenteRevCha},
        {"ouImponibEseOpAttive", &T::ouImponibEseOpAttive},
        {"ouImponibEseCessIntra", &T::ouImponibEseCessIntra},
        {"oda74InterCee", &T::oda74InterCee},
        {"oda74InterFuoriCee", &T::oda74InterFuoriCee},
        {"oda74InterMistiCee", &T::oda74InterMistiCee},
        {"oda74InterMistiNoCee", &T::oda74InterMistiNoCee},
        {"ouImponibIvaCassa", &T::ouImponibIvaCassa},
        {"ouImpostaIvaCassa", &T::ouImpostaIvaCassa},
        {"ouImponibIvaCassaIncPag", &T::ouImponibIvaCassaIncPag},
        {"ouImpostaIvaCassaIncPag", &T::ouImpostaIvaCassaIncPag},
        {"ouImponibIvaCassaIncPagAnno", &T::ouImponibIvaCassaIncPagAnno},
        {"ouImpostaIvaCassaIncPagAnno", &T::ouImpostaIvaCassaIncPagAnno},
        {"ouImponibIvaCassaIncPagAnnoScad", &T::ouImponibIvaCassaIncPagAnnoScad},
        {"ouImpostaIvaCassaIncPagAnnoScad", &T::ouImpostaIvaCassaIncPagAnnoScad},
        {"ouImponibSplitPay", &T::ouImponibSplitPay},
        {"ouImpostaSplitPay", &T::ouImpostaSplitPay},
    };
    return m;
}

const std::vector<std::pair<const char *, Valuta scChiuIvaDett::*>> &MembriRiga()
{
    using D = scChiuIvaDett;
    static const std::vector<std::pair<const char *, Valuta D::*>> m = {
        {"ouImponibile", &D::ouImponibile},
        {"ouImposta", &D::ouImposta},
        {"ouImponibND", &D::ouImponibND},
        {"ouImpostaND", &D::ouImpostaND},
        {"ouImponibCee", &D::ouImponibCee},
        {"ouImpostaCee", &D::ouImpostaCee},
        {"ouImponibRevCha", &D::ouImponibRevCha},
        {"ouImpostaRevCha", &D::ouImpostaRevCha},
        {"ouImponibImpNoCee", &D::ouImponibImpNoCee},
        {"ouImpostaImpNoCee", &D::ouImpostaImpNoCee},
        {"ouImponibImpRsm", &D::ouImponibImpRsm},
        {"ouImpostaImpRsm", &D::ouImpostaImpRsm},
        {"ouImponibImpNoCeeRsm", &D::ouImponibImpNoCeeRsm},
        {"ouImpostaImpNoCeeRsm", &D::ouImpostaImpNoCeeRsm},
        {"ouImponibSosp", &D::ouImponibSosp},
        {"ouImpostaSosp", &D::ouImpostaSosp},
        {"ouImponibTrasp", &D::ouImponibTrasp},
        {"ouImpostaTrasp", &D::ouImpostaTrasp},
        {"ouBaseVentilaz", &D::ouBaseVentilaz},
        {"ouImponibIvaCassa", &D::ouImponibIvaCassa},
        {"ouImpostaIvaCassaIncPag", &D::ouImpostaIvaCassaIncPag},
        {"ouImponibSplitPay", &D::ouImponibSplitPay},
        {"ouImpostaSplitPay", &D::ouImpostaSplitPay},
    };
    return m;
}

// Each kind total against the sum of its registers' totals, member by member and line by line.
void ControllaTotaliDiTipo(const scChiuIve &ive)
{
    for (const QChar tipo : {u'V', u'A', u'C'}) {
        const auto totale = ive.ogChiuIvaTot(ChiuIva::ChiaveTotale(tipo));
        QList<std::shared_ptr<scChiuIvaTot>> registri;
        for (const auto &tot : *ive.ocCollIvaTot)
            if (tot->osTipoReg.startsWith(tipo) && !tot->osTipoReg.endsWith(ChiuIva::SuffissoTotale))
                registri << tot;
        for (const auto &[nome, membro] : MembriTotale()) {
            Valuta somma;
            for (const auto &reg : registri)
                somma += (*reg).*membro;
            EXPECT_EQ((*totale).*membro, somma) << QString(tipo).toStdString() << " " << nome;
        }
        for (auto collezione :
             {&scChiuIvaTot::ocCollIvaDett, &scChiuIvaTot::ocCollIvaRevCha, &scChiuIvaTot::ocCollIvaRSM}) {
            QSet<QString> chiaviRegistri, chiaviTotale;
            for (const auto &reg : registri)
                for (const auto &riga : *((*reg).*collezione))
                    chiaviRegistri << riga->osIndex().toCaseFolded();
            for (const auto &riga : *((*totale).*collezione))
                chiaviTotale << riga->osIndex().toCaseFolded();
            EXPECT_EQ(chiaviTotale, chiaviRegistri) << QString(tipo).toStdString();
            for (const auto &riga : *((*totale).*collezione)) {
                for (const auto &[nome, membro] : MembriRiga()) {
                    Valuta somma;
                    for (const auto &reg : registri)
                        if (((*reg).*collezione)->Esiste(riga->osIndex()))
                            somma += (*((*reg).*collezione)->Item(riga->osIndex())).*membro;
                    EXPECT_EQ((*riga).*membro, somma)
                        << QString(tipo).toStdString() << " " << riga->osIndex().toStdString() << " " << nome;
                }
            }
        }
    }
}

// Every figure of a run's totals that is not 0, record by record and line by line, with the run's VAT
// due, deductible VAT, receipts ventilated and plafond: two runs that counted alike give the same text.
QStringList Impronta(const TotaliLiquidazione &t)
{
    QStringList righe;
    const auto cifra = [&righe](const QString &dove, const char *nome, Valuta v) {
        if (!v.eZero())
            righe << dove + u' ' + QString::fromLatin1(nome) + u' ' + v.aTesto();
    };
    for (const auto &tot : *t.ogChiuIve->ocCollIvaTot) {
        const QString k = tot->osTipoReg;
        for (const auto &[nome, membro] : MembriTotale())
            cifra(k, nome, (*tot).*membro);
        for (const auto &[collezione, quale] :
             {std::pair{&scChiuIvaTot::ocCollIvaDett, "aliquota"},
              std::pair{&scChiuIvaTot::ocCollIvaRevCha, "rc"}, std::pair{&scChiuIvaTot::ocCollIvaRSM, "rsm"}})
            for (const auto &riga : *((*tot).*collezione))
                for (const auto &[nome, membro] : MembriRiga())
                    cifra(k + u' ' + QString::fromLatin1(quale) + u' ' + riga->osIndex(), nome,
                          (*riga).*membro);
        for (const auto &nd : *tot->ocCollIvaND) {
            cifra(k + QStringLiteral(" nd ") + nd->osIndex(), "ouImponibile", nd->ouImponibile);
            cifra(k + QStringLiteral(" nd ") + nd->osIndex(), "ouImposta", nd->ouImposta);
        }
        for (const auto &es : *tot->ocCollIvaEs)
            cifra(k + QStringLiteral(" es ") + es->osIndex(), "ouImponibile", es->ouImponibile);
    }
    cifra("liquidazione", "muIvaDebito", t.muIvaDebito);
    cifra("liquidazione", "muIvaCredito", t.muIvaCredito);
    cifra("liquidazione", "muIncassiDaVent", t.muIncassiDaVent);
    cifra("liquidazione", "muPlafDisp", t.muPlafDisp);
    cifra("liquidazione", "muPlafUtil", t.muPlafUtil);
    return righe;
}

// Before a run: the totals, the return lines and the accumulators emptied; the road haulage and
// the deduction counters are left to their steps.
TEST(AzzeraTotali, SvuotaTotaliRigheEAccumulatori)
{
    TotaliLiquidazione t;
    t.ogChiuIve->AddChiuIvaTot("V01");
    t.ogChiuIvaDati->ouVP10 = E("10");
    t.ventilazione << ChiuIva::AliquotaVentilata{22, E("1"), E("100"), E("1"), E("0.22")};
    for (Valuta *v : {&t.muIncassiDaVent, &t.muProRataAgricola, &t.muProRataAgriImpon, &t.muIvaDebito,
                      &t.muIvaDebitoNoArrot, &t.muIvaCredito, &t.muIvaCreditoNoArrot, &t.muPlafDisp,
                      &t.muPlafUtil, &t.muImponibTrasp})
        *v = E("5");
    t.miUnicaDetraib = 2;
    t.miAnnoBaseVent = 2023;
    t.osAvvisi << "Verificare aliquota X";
    const auto ive = t.ogChiuIve;

    AzzeraTotali(t);
    EXPECT_EQ(t.ogChiuIve, ive); // the same container, which the print may already hold
    EXPECT_EQ(t.ogChiuIve->ocCollIvaTot->Count(), 0);
    EXPECT_EQ(t.ogChiuIvaDati->ouVP10, Valuta());
    EXPECT_EQ(t.miNumAliqVent(), 0);
    for (Valuta v : {t.muIncassiDaVent, t.muProRataAgricola, t.muProRataAgriImpon, t.muIvaDebito,
                     t.muIvaDebitoNoArrot, t.muIvaCredito, t.muIvaCreditoNoArrot, t.muPlafDisp, t.muPlafUtil})
        EXPECT_EQ(v, Valuta());
    EXPECT_TRUE(t.osAvvisi.isEmpty());
    EXPECT_EQ(t.miAnnoBaseVent, 0);
    EXPECT_EQ(t.muImponibTrasp, E("5"));
    EXPECT_EQ(t.miUnicaDetraib, 2);
}

class TotaliDb : public SuMotore<bool>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaTotali>(GetParam()); }

    // The shop's first half of 2024. Goods for resale are bought at 22 % (3.000,00 VAT included
    // in March, 3.000,00 in May) and at 10 % (4.000,00 in May, 2.000,00 in June); receipts to
    // ventilate are 5.000,00 in April and 12.200,00 in May.
    void SemestreNegozio()
    {
        // February: non-taxable purchase of 3.000,00 on the plafond.
        az->Acquisto(QDate(2024, 2, 12), "FA", "N8", "3000", "0");
        // March: 2.459,02 + 22 % 540,98 = 3.000,00 of goods for resale.
        az->Acquisto(QDate(2024, 3, 8), "FA", "22", "2459.02", "540.98", "3000");
        az->Corrispettivi(QDate(2024, 4, 30), "CVE", "", "5000");

        // May, sales book "01": 10.000,00 at 22 %, 3.000,00 at 10 %, 1.500,00 exempt, 2.000,00
        // at 22 % to a public body (split payment), and the self-invoice of the reverse-charge
        // purchase below.
        az->Vendita(QDate(2024, 5, 6), "FV", "22", "10000", "2200");
        az->Vendita(QDate(2024, 5, 7), "FV", "10", "3000", "300");
        az->Vendita(QDate(2024, 5, 8), "FV", "E10", "1500", "0");
        az->Vendita(QDate(2024, 5, 9), "FSP", "22", "2000", "440");
        az->Vendita(QDate(2024, 5, 10), "VRC", "22", "1000", "220");
        // May, margin-scheme book: a used item sold for 1.220,00 with no cost, margin VAT
        // 1.220,00 - 1.220,00 x 100 / 122 = 220,00.
        az->Vendita(QDate(2024, 5, 11), "VMN", "M22", "1220", "0", "M");
        // May, purchases book "01": goods for resale 2.459,02 + 540,98 = 3.000,00 and
        // 3.636,36 + 10 % 363,64 = 4.000,00; a car cost 1.000,00 + 220,00 of which 40 % (400,00
        // + 88,00) not deductible; a reverse-charge service 1.000,00 + 220,00; a non-taxable
        // purchase of 5.000,00 on the plafond.
        az->Acquisto(QDate(2024, 5, 13), "FA", "22", "2459.02", "540.98", "3000");
        az->Acquisto(QDate(2024, 5, 14), "FA", "10", "3636.36", "363.64", "4000");
        az->AcquistoNonDetraibile(QDate(2024, 5, 15), "ND22", "1000", "220", "400", "88");
        az->Acquisto(QDate(2024, 5, 16), "ARC", "22", "1000", "220");
        az->Acquisto(QDate(2024, 5, 17), "FA", "N8", "5000", "0");
        // May, purchases book "02" (deducts 50 %): 1.000,00 + 220,00.
        az->Acquisto(QDate(2024, 5, 18), "FA", "22", "1000", "220", "0", "02");
        // May, receipts: 1.000,00 + 220,00 by rate and 12.200,00 to ventilate.
        az->Corrispettivi(QDate(2024, 5, 31), "COR", "22", "1000", "220");
        az->Corrispettivi(QDate(2024, 5, 31), "CVE", "", "12200");
        // June: 1.818,18 + 10 % 181,82 = 2.000,00 of goods for resale.
        az->Acquisto(QDate(2024, 6, 3), "FA", "10", "1818.18", "181.82", "2000");

        az->az.Plafond(2024, 0, "01", E("50000"));
    }

    // Runs the ordinary driver; the computation of the return lines records that it ran.
    EsitoPasso Totali(const RichiestaTotali &r)
    {
        AzzeraTotali(t);
        liquidazioni = 0;
        return CalcolaTotaliTipoReg(r, t, [this](const TotaliLiquidazione &) {
            ++liquidazioni;
            return EsitoPasso{};
        });
    }

    std::shared_ptr<scChiuIvaTot> Tot(const QString &chiave) const
    {
        return t.ogChiuIve->ogChiuIvaTot(chiave);
    }

    std::unique_ptr<AziendaTotali> az;
    TotaliLiquidazione t;
    int liquidazioni = 0;
};

TEST_P(TotaliDb, MaggioTotaliPerTipoRegistroEAliquota)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    RichiestaTotali r = az->Richiesta(5);
    r.impostaMarg = az->ImpostaMargine(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(r.impostaMarg, E("220"));

    const EsitoPasso esito = Totali(r);
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    EXPECT_EQ(liquidazioni, 1);
    EXPECT_TRUE(t.osAvvisi.isEmpty());

    // Kind totals first, then the registers in the order of their rows; no margin-scheme book.
    QStringList chiavi;
    for (const auto &tot : *t.ogChiuIve->ocCollIvaTot)
        chiavi << tot->osTipoReg;
    EXPECT_EQ(chiavi, QStringList({"V~ç~", "A~ç~", "C~ç~", "A01", "A02", "C01", "V01"}));
    ControllaTotaliDiTipo(*t.ogChiuIve);

    struct Cifra {
        const char *descrizione;
        Valuta valore;
        const char *atteso;
    };
    const auto v = Tot("V01"), a = Tot("A01"), a2 = Tot("A02"), c = Tot("C01");
    const auto acq = Tot(ChiuIva::ChiaveTotAcq);
    const QList<Cifra> cifre = {
        // Sales: 10.000,00 + 3.000,00 ordinary; the split payment and the reverse charge apart.
        {"V01 taxable", v->ouImponibile, "13000"},
        {"V01 VAT", v->ouImposta, "2500"},
        {"V01 22 taxable", v->ouAliqImponibile("22,00"), "10000"},
        {"V01 22 VAT", v->ouAliqImposta("22,00"), "2200"},
        {"V01 10 VAT", v->ouAliqImposta("10,00"), "300"},
        {"V01 22 split payment", v->ouAliqImponibSplitPay("22,00"), "2000"},
        {"V01 22 split payment VAT", v->ouAliqImpostaSplitPay("22,00"), "440"},
        {"V01 22 reverse charge", v->ouAliqImponibRevCha("22,00"), "1000"},
        {"V01 22 reverse charge VAT", v->ouAliqImpostaRevCha("22,00"), "220"},
        {"V01 exempt", v->ouImponibEsente, "1500"},
        {"V01 exempt E10", v->ouEsImponibile("E10"), "1500"},
        {"V01 exempt active operations", v->ouImponibEseOpAttive, "1500"},
        // Purchases "01": 2.459,02 + 600,00 deductible part of the car + 3.636,36.
        {"A01 taxable", a->ouImponibile, "6695.38"},
        {"A01 VAT", a->ouImposta, "1036.62"},
        {"A01 22 taxable", a->ouAliqImponibile("22,00"), "3059.02"},
        {"A01 22 VAT", a->ouAliqImposta("22,00"), "672.98"},
        {"A01 10 taxable", a->ouAliqImponibile("10,00"), "3636.36"},
        {"A01 not deductible", a->ouImponibND, "400"},
        {"A01 ND22 taxable", a->ouNDImponibile("ND22"), "400"},
        {"A01 ND22 VAT", a->ouNDImposta("ND22"), "88"},
        {"A01 reverse charge VAT", a->ouImpostaRevCha, "220"},
        {"A01 ventilation base of May", a->ouBaseVentilaz, "7000"},
        {"A01 22 ventilation base", a->ouAliqBaseVentilaz("22,00"), "3000"},
        {"A01 exempt N8", a->ouEsImponibile("N8"), "5000"},
        {"A01 exempt active operations", a->ouImponibEseOpAttive, "5000"},
        {"A02 VAT", a2->ouImposta, "220"},
        {"purchases 22 VAT", acq->ouAliqImposta("22,00"), "892.98"},
        {"C01 VAT", c->ouImposta, "220"},
        {"C01 22 taxable", c->ouAliqImponibile("22,00"), "1000"},
        // Deductible VAT: 80 % of 1.036,62 + 220,00 = 1.005,296 -> 1.005,30; 50 % of 220,00.
        {"A01 deductible", a->ouAcquistiNoArrot, "1005.30"},
        {"A02 deductible", a2->ouAcquisti, "110"},
        {"deductible VAT", t.muIvaCredito, "1115.30"},
        // VAT due: 2.500,00 + 220,00 reverse charge + 220,00 receipts + 1.763,64 ventilated,
        // plus 220,00 margin VAT.
        {"VAT due", t.muIvaDebito, "4923.64"},
        {"VAT due before rounding", t.muIvaDebitoNoArrot, "4923.64"},
        {"receipts ventilated", t.muIncassiDaVent, "12200"},
        // Plafond: the year's 50.000,00 less February's 3.000,00; May used 5.000,00.
        {"plafond available", t.muPlafDisp, "47000"},
        {"plafond used", t.muPlafUtil, "5000"},
        {"road haulage", t.muImponibTrasp, "0"},
    };
    for (const Cifra &cifra : cifre)
        EXPECT_EQ(cifra.valore, E(cifra.atteso)) << cifra.descrizione;

    EXPECT_EQ(a->ogChiuIvaND("ND22")->odPercIndetr, 40);
    EXPECT_EQ(v->ogChiuIvaEs("E10")->osDesIva, "Esente art. 10");
    EXPECT_FALSE(a->obPercDetrAcqLibri);
    EXPECT_EQ(a->odPercDetrAcqLibri, 80);
    EXPECT_TRUE(a2->obPercDetrAcqLibri);
    EXPECT_EQ(a2->odPercDetrAcqLibri, 50);
    EXPECT_TRUE(acq->obPercDetrAcqLibri);
    EXPECT_EQ(t.miUnicaDetraib, 2);
    EXPECT_EQ(t.mdPercDetrAcqUnica, 80);
    EXPECT_FALSE(t.ogChiuIve->obEsisteChiuIvaTot("BU"));

    // Ventilation by the purchases of January to May: 6.000,00 at 22 %, 4.000,00 at 10 %; the
    // purchases on the plafond give a line at rate 0 with nothing to spread.
    ASSERT_EQ(t.miNumAliqVent(), 3);
    EXPECT_EQ(t.ventilazione[0].aliquota, 0);
    EXPECT_EQ(t.ventilazione[0].somBase, Valuta());
    EXPECT_EQ(t.ventilazione[0].percInci, Valuta());
    EXPECT_EQ(t.ventilazione[0].imponib, Valuta());
    EXPECT_EQ(t.ventilazione[1].aliquota, 10);
    EXPECT_EQ(t.ventilazione[1].somBase, E("4000"));
    EXPECT_EQ(t.ventilazione[1].percInci, E("40"));
    EXPECT_EQ(t.ventilazione[2].aliquota, 22);
    EXPECT_EQ(t.ventilazione[2].somBase, E("6000"));
    EXPECT_EQ(t.ventilazione[2].percInci, E("60"));
}

// A register's own pro rata of 12,5 deducts 12 % (art. 19-bis c.1 DPR 633/1972): 26,40 of its
// 220,00 of VAT, not 27,50; the register keeps the figure typed.
TEST_P(TotaliDb, ProrataDelRegistroArrotondato)
{
    SemestreNegozio();
    az->az.Esegui("UPDATE LibriIva SET PercDetrAcq = 12.5 WHERE TipoReg = 'A' AND Pref = '02'");
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    const EsitoPasso esito = Totali(az->Richiesta(5));
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    const auto a2 = Tot("A02");
    EXPECT_EQ(a2->ouImposta, E("220"));
    EXPECT_EQ(a2->odPercDetrAcqLibri, 12);
    EXPECT_EQ(a2->ouAcquisti, E("26.40"));
    // 1.005,30 of the first register at the activity's 80 % and 26,40.
    EXPECT_EQ(t.muIvaCredito, E("1031.70"));
    EXPECT_EQ(az->az.Testo("SELECT PercDetrAcq FROM LibriIva WHERE TipoReg = 'A' AND Pref = '02'").toDouble(),
              12.5);
}

// The run as the settlement window makes it: the totals end with the computation of the return
// lines, which reads them through its request.
TEST_P(TotaliDb, TotaliFinoAlleRigheDellaDichiarazione)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    RichiestaTotali r = az->Richiesta(5);
    r.impostaMarg = az->ImpostaMargine(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ChiuIva::RichiestaLiquidazione liq;
    liq.periodo = r.chiusura;
    liq.tipoLiq = "M";
    liq.percDetrAcq = r.percDetrAcq;
    liq.lireEuro = r.lireEuro;
    liq.decimali = r.decimali;

    AzzeraTotali(t);
    const EsitoPasso esito = CalcolaTotaliTipoReg(r, t, [&](const TotaliLiquidazione &tot) {
        RiportaTotali(tot, liq);
        const ChiuIva::EsitoLiquidazione e =
            ChiuIva::CalcolaLiquidazione(az->az.dbc, az->az.conn, liq, *tot.ogChiuIve, *tot.ogChiuIvaDati);
        return EsitoPasso{e.piEsito, e.psMsgErrore};
    });
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    const scChiuIvaDati &d = *t.ogChiuIvaDati;
    EXPECT_EQ(d.ouVP10, E("4923.64"));
    EXPECT_EQ(d.ouVP11, E("1115.30"));
    EXPECT_EQ(d.ouVP12Deb, E("3808.34"));
    EXPECT_EQ(d.ouIncassiDaVent, E("12200"));
    EXPECT_EQ(d.ouPlafDisp, E("47000"));
    EXPECT_EQ(d.ouPlafUtil, E("5000"));
    EXPECT_EQ(d.odAliquotaXIncDaVent(3), 22);
    EXPECT_EQ(d.ouImponibXAliq(3), E("6000"));
    EXPECT_EQ(d.ouImpostaXAliq(3), E("1320"));
    EXPECT_EQ(d.ouImponibXAliq(2), E("4436.36"));
    EXPECT_EQ(d.odPercDetrAcq, 80);
}

// The annual closing reads the whole year: the ventilation spreads the year's receipts by the
// year's purchases, which corrects the periodic spreads (DM 24/02/1973), and next year's road
// haulage of the closing year's books is carried.
TEST_P(TotaliDb, ChiusuraAnnuale)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    az->az.Libro(2025, "V", "01", "01");
    az->az.Libro(2025, "V", "99", "01");
    az->az.Esegui("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, ImponibTrasp, ImpostaTrasp)"
                  " VALUES (2025, '22', 'V', '01', 1, 800, 176), (2025, '22', 'V', '99', 1, 100, 22),"
                  " (2025, '22', 'V', '01', 2, 50, 11)");

    // April alone: 5.000,00 all at 22 %, the only rate bought by then.
    ASSERT_TRUE(Totali(az->Richiesta(4)).Ok());
    ASSERT_EQ(t.miNumAliqVent(), 2);
    EXPECT_EQ(t.ventilazione[1].percInci, E("100"));
    EXPECT_EQ(t.ventilazione[1].imponib, E("4098.36"));
    EXPECT_EQ(t.ventilazione[1].imposta, E("901.64"));

    const EsitoPasso esito = Totali(az->Richiesta(0, TipoChiusura::Annuale));
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    EXPECT_EQ(liquidazioni, 1);
    ControllaTotaliDiTipo(*t.ogChiuIve);
    // 17.200,00 by 6.000,00 and 6.000,00: 8.600,00 each, against 12.320,00 at 22 % and 4.880,00
    // at 10 % spread in April and May.
    ASSERT_EQ(t.miNumAliqVent(), 3);
    EXPECT_EQ(t.muIncassiDaVent, E("17200"));
    EXPECT_EQ(t.ventilazione[1].percInci, E("50"));
    // 8.600,00 x 100 / 110 = 7.818,18; 8.600,00 x 100 / 122 = 7.049,18.
    EXPECT_EQ(t.ventilazione[1].imponib, E("7818.18"));
    EXPECT_EQ(t.ventilazione[1].imposta, E("781.82"));
    EXPECT_EQ(t.ventilazione[2].imponib, E("7049.18"));
    EXPECT_EQ(t.ventilazione[2].imposta, E("1550.82"));
    EXPECT_EQ(Tot("A01")->ouBaseVentilaz, E("12000"));
    // The year's plafond use: 3.000,00 + 5.000,00.
    EXPECT_EQ(t.muPlafDisp, E("50000"));
    EXPECT_EQ(t.muPlafUtil, E("8000"));
    // Period 1 of 2025 of book "01"; book "99" exists only in 2025.
    EXPECT_EQ(t.muImponibTrasp, E("800"));
    EXPECT_EQ(t.muImpostaTrasp, E("176"));
}

// A trial reads the working twins: the real progressives up to April, May and June simulated.
TEST_P(TotaliDb, ProvaLeggeLeGemelle)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/04/2024"), "");
    ASSERT_EQ(az->SimulaIva("01/05/2024", "30/06/2024"), "");
    RichiestaTotali r = az->Richiesta(5);

    ASSERT_TRUE(Totali(r).Ok());
    EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->ouImposta, Valuta());
    EXPECT_EQ(t.muIncassiDaVent, Valuta());

    r.gemelle = true;
    ASSERT_TRUE(Totali(r).Ok());
    EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->ouImposta, E("2500"));
    EXPECT_EQ(t.muIncassiDaVent, E("12200"));
    EXPECT_EQ(t.muIvaCredito, E("1115.30"));
    EXPECT_EQ(t.muPlafDisp, E("47000"));
    EXPECT_EQ(t.muPlafUtil, E("5000"));
}

TEST_P(TotaliDb, PeriodoSenzaMovimenti)
{
    const EsitoPasso esito = Totali(az->Richiesta(3));
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    ASSERT_EQ(t.ogChiuIve->ocCollIvaTot->Count(), 3);
    for (const auto &tot : *t.ogChiuIve->ocCollIvaTot) {
        EXPECT_EQ(tot->ouImponibile, Valuta());
        EXPECT_EQ(tot->osPref, ChiuIva::SuffissoTotale);
    }
    EXPECT_EQ(Tot(ChiuIva::ChiaveTotAcq)->osAcqVenCor, "A");
    // No purchases: one deduction at the activity's percentage.
    EXPECT_EQ(t.miUnicaDetraib, 1);
    EXPECT_EQ(t.mdPercDetrAcqUnica, 80);
    EXPECT_EQ(t.muIvaDebito, Valuta());
    EXPECT_EQ(liquidazioni, 1);
}

// A step that fails stops the run, and the caller can tell: receipts to ventilate without a
// purchase for resale, in the year up to the period or in the year before, leave the VAT due, the
// deductible VAT, the plafond and the return lines uncomputed.
TEST_P(TotaliDb, PassoFallitoFermaIlCalcolo)
{
    az->Corrispettivi(QDate(2024, 5, 31), "CVE", "", "12200");
    az->Vendita(QDate(2024, 5, 6), "FV", "22", "1000", "220");
    az->Acquisto(QDate(2024, 5, 13), "FA", "22", "1000", "220");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");

    EsitoPasso esito = Totali(az->Richiesta(5));
    EXPECT_EQ(esito.piEsito, 1);
    const QString senzaBase =
        "Errore durante il calcolo dei corrispettivi: corrispettivi da ventilare di 12.200,00 senza acquisti"
        " di beni destinati alla rivendita né nel 2024 fino al periodo né nel 2023: si potranno ventilare"
        " quando saranno nel programma acquisti di beni destinati alla rivendita dell'uno o dell'altro anno";
    EXPECT_EQ(esito.psMsgErrore, senzaBase);
    EXPECT_EQ(liquidazioni, 0);
    EXPECT_EQ(t.muIvaDebito, Valuta());
    EXPECT_EQ(t.muIvaCredito, Valuta());
    EXPECT_EQ(t.miNumAliqVent(), 0);
    // The totals gathered before the failing step stay.
    EXPECT_EQ(Tot("V01")->ouImposta, E("220"));

    // Receipts of a year with no purchase row at all.
    az->az.Esegui("DELETE FROM IvaProg WHERE TipoReg = 'A'");
    esito = Totali(az->Richiesta(5));
    EXPECT_EQ(esito.psMsgErrore, senzaBase);

    // A database failure is the failing step's text with the database's description.
    az->az.Esegui("DROP TABLE IvaProgPeriodApp");
    RichiestaTotali prova = az->Richiesta(5);
    prova.gemelle = true;
    esito = Totali(prova);
    EXPECT_TRUE(esito.psMsgErrore.startsWith("Errore durante il calcolo dei corrispettivi: "))
        << esito.psMsgErrore.toStdString();
    EXPECT_TRUE(esito.psMsgErrore.contains("IvaProgPeriodApp", Qt::CaseInsensitive))
        << esito.psMsgErrore.toStdString();
    EXPECT_FALSE(esito.psMsgErrore.contains("errore 0")) << esito.psMsgErrore.toStdString();

    // The computation of the return lines failing is the run's failure too.
    az->az.Esegui("DELETE FROM IvaProgPeriod");
    esito = CalcolaTotaliTipoReg(az->Richiesta(5), t, [](const TotaliLiquidazione &) {
        return EsitoPasso::Errore("Errore durante l'assegnazione dei dati da visualizzare: errore 9 Indice");
    });
    EXPECT_EQ(esito.psMsgErrore, "Errore durante l'assegnazione dei dati da visualizzare: errore 9 Indice");
}

// A taxable code left without a rate after the VAT update (the table edited since) would be
// settled and ventilated at rate 0: the totals stop naming the codes with VAT in the period, and
// those in the ventilation base of a period with receipts to spread. Exempt and non-taxable codes
// need no rate.
TEST_P(TotaliDb, CodiciSenzaAliquotaFermanoITotali)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    const EsitoPasso giusta = Totali(az->Richiesta(5));
    ASSERT_TRUE(giusta.Ok()) << giusta.psMsgErrore.toStdString();

    const struct {
        const char *nome;
        QStringList senzaAliquota;
        qint16 periodo;
        QString esito;
    } casi[] = {
        {"maggio, imposta a 22 e 10", {"22", "10"}, 5, MsgCodiciSenzaAliquota({"22", "10"})},
        {"maggio, imposta a 10", {"10"}, 5, MsgCodiciSenzaAliquota({"10"})},
        // April has no VAT line; its receipts are spread on March's purchases at 22 %.
        {"aprile, base di ventilazione a 22", {"22"}, 4, MsgCodiciSenzaAliquota({"22"})},
        {"esenti e non imponibili", {"E10", "N8"}, 5, QString()},
    };
    // A blank text, which only the embedded database keeps in a rate column, is no rate either.
    QStringList vuoti{QStringLiteral("NULL")};
    if (!GetParam())
        vuoti << QStringLiteral("''") << QStringLiteral("' '");
    for (const QString &vuoto : vuoti) {
        for (const auto &c : casi) {
            SCOPED_TRACE(std::string(c.nome) + " " + vuoto.toStdString());
            for (const QString &codice : c.senzaAliquota)
                az->az.Esegui(
                    QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '%2'").arg(vuoto, codice));
            const EsitoPasso esito = Totali(az->Richiesta(c.periodo));
            EXPECT_EQ(esito.psMsgErrore, c.esito);
            EXPECT_EQ(liquidazioni, c.esito.isEmpty() ? 1 : 0);
            az->az.Esegui("UPDATE TabIva SET Aliquota = 22 WHERE Iva IN ('22')");
            az->az.Esegui("UPDATE TabIva SET Aliquota = 10 WHERE Iva IN ('10')");
            az->az.Esegui("UPDATE TabIva SET Aliquota = 0 WHERE Iva IN ('E10', 'N8')");
        }
    }
    // A rate that is no number (a text such as '22%', which only the embedded database keeps, NaN on the
    // server) was called missing: it is named as stored.
    for (const auto &[aliquota, letta] :
         GetParam() ? std::vector<std::pair<QString, QString>>{{"'NaN'", "nan"}}
                    : std::vector<std::pair<QString, QString>>{{"'22%'", "22%"}, {"'abc'", "abc"}}) {
        SCOPED_TRACE(aliquota.toStdString());
        az->az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '22'").arg(aliquota));
        EXPECT_EQ(
            Totali(az->Richiesta(4)).psMsgErrore,
            QStringLiteral("Liquidazione non eseguita: l'aliquota '%1' del codice IVA \"22\" non è un"
                           " numero: correggerla nella tabella dei codici IVA e ripetere la liquidazione.")
                .arg(letta));
        az->az.Esegui("UPDATE TabIva SET Aliquota = 22 WHERE Iva IN ('22')");
    }
    // A number held as text is that rate: April's receipts spread at 22 % as with the number.
    if (!GetParam()) {
        ASSERT_TRUE(Totali(az->Richiesta(4)).Ok());
        const Valuta debito = t.muIvaDebito;
        for (const char *aliquota : {"'22,00'", "' 22'"}) {
            SCOPED_TRACE(aliquota);
            az->az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '22'").arg(aliquota));
            const EsitoPasso esito = Totali(az->Richiesta(4));
            EXPECT_EQ(esito.psMsgErrore, "");
            EXPECT_EQ(t.muIvaDebito, debito);
        }
        az->az.Esegui("UPDATE TabIva SET Aliquota = 22 WHERE Iva IN ('22')");
    }
    EXPECT_EQ(
        MsgCodiciSenzaAliquota({"22"}),
        "Liquidazione non eseguita: manca l'aliquota del codice IVA \"22\", che ha imposta o entra nella base"
        " della ventilazione del periodo: indicarla nella tabella dei codici IVA e ripetere la"
        " liquidazione.");
}

// What a step computes with after the VAT update, read as the update reads it: a rate below 0 of a
// code in the ventilation base, and an amount that is no number in any table a step sums (the base
// of an earlier period, the receipts to ventilate, the plafond and its use, next year's road haulage
// at the annual closing) stop the totals naming it. Each was summed before: the rate spread the
// receipts at -0,01 %, an amount counted 0.
TEST_P(TotaliDb, LetturaDiAliquoteEImporti)
{
    SemestreNegozio();
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    az->az.Libro(2025, "V", "01", "01");
    az->az.Esegui("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, ImponibTrasp, ImpostaTrasp)"
                  " VALUES (2025, '22', 'V', '01', 1, 800, 176)");
    // Text that is no number only the embedded database keeps; the server's numbers hold NaN.
    const QString guasto = GetParam() ? QStringLiteral("'NaN'") : QStringLiteral("'abc'");
    const QString letto = GetParam() ? QStringLiteral("nan") : QStringLiteral("abc");
    const QString importo =
        QStringLiteral("Liquidazione non eseguita: questi importi non si possono sommare:\r\n%1:"
                       " l'importo %2 '%3' non è un numero\r\nCorreggerli e ripetere la"
                       " liquidazione.");
    const struct {
        const char *nome;
        QString guasta, ripara;
        qint16 periodo; // 0: the annual closing
        QString esito;
    } casi[] = {
        // April has no VAT line; its receipts are spread on March's purchases at 22 %.
        {"aliquota negativa nella base di aprile", "UPDATE TabIva SET Aliquota = -0.01 WHERE Iva = '22'",
         "UPDATE TabIva SET Aliquota = 22 WHERE Iva = '22'", 4,
         "Liquidazione non eseguita: l'aliquota -0,01 del codice IVA \"22\" è negativa: correggerla nella"
         " tabella dei codici IVA e ripetere la liquidazione."},
        {"base di marzo letta in aprile",
         "UPDATE IvaProg SET BaseVentilaz = " + guasto +
             " WHERE Anno = 2024 AND Periodo = 3 AND TipoReg = 'A' AND Iva = '22'",
         "UPDATE IvaProg SET BaseVentilaz = 3000 WHERE Anno = 2024 AND Periodo = 3 AND TipoReg = 'A'"
         " AND Iva = '22'",
         4,
         importo.arg("progressivo IVA del periodo 3/2024 registro \"A\" prefisso \"01\" codice IVA \"22\"",
                     "BaseVentilaz", letto)},
        {"incassi da ventilare di aprile",
         "UPDATE IvaProgPeriod SET IncassiDaVent = " + guasto + " WHERE Anno = 2024 AND Periodo = 4",
         "UPDATE IvaProgPeriod SET IncassiDaVent = 5000 WHERE Anno = 2024 AND Periodo = 4", 4,
         importo.arg("incassi da ventilare del periodo 4/2024 dell'attività \"01\"", "IncassiDaVent", letto)},
        {"plafond dell'anno", "UPDATE Plafond SET Plafond = " + guasto + " WHERE Anno = 2024",
         "UPDATE Plafond SET Plafond = 50000 WHERE Anno = 2024", 5,
         importo.arg("plafond del periodo 0/2024 dell'attività \"01\"", "Plafond", letto)},
        {"acquisto sul plafond di febbraio letto in maggio",
         "UPDATE IvaProg SET Imponibile = " + guasto +
             " WHERE Anno = 2024 AND Periodo = 2 AND TipoReg = 'A' AND Iva = 'N8'",
         "UPDATE IvaProg SET Imponibile = 3000 WHERE Anno = 2024 AND Periodo = 2 AND TipoReg = 'A'"
         " AND Iva = 'N8'",
         5,
         importo.arg("progressivo IVA del periodo 2/2024 registro \"A\" prefisso \"01\" codice IVA \"N8\"",
                     "Imponibile", letto)},
        {"trasporti dell'anno dopo alla chiusura annuale",
         "UPDATE IvaProg SET ImponibTrasp = " + guasto + " WHERE Anno = 2025",
         "UPDATE IvaProg SET ImponibTrasp = 800 WHERE Anno = 2025", 0,
         importo.arg("progressivo IVA del periodo 1/2025 registro \"V\" prefisso \"01\" codice IVA \"22\"",
                     "ImponibTrasp", letto)},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const RichiestaTotali r =
            c.periodo == 0 ? az->Richiesta(0, TipoChiusura::Annuale) : az->Richiesta(c.periodo);
        ASSERT_TRUE(Totali(r).Ok());
        const Valuta debito = t.muIvaDebito, disponibile = t.muPlafDisp, utilizzato = t.muPlafUtil,
                     trasporti = t.muImponibTrasp;
        az->az.Esegui(c.guasta);
        const EsitoPasso esito = Totali(r);
        EXPECT_EQ(esito.psMsgErrore, c.esito)
            << "VAT due " << t.muIvaDebito.aTesto().toStdString() << " for " << debito.aTesto().toStdString()
            << ", plafond " << t.muPlafDisp.aTesto().toStdString() << " / "
            << t.muPlafUtil.aTesto().toStdString() << " for " << disponibile.aTesto().toStdString() << " / "
            << utilizzato.aTesto().toStdString() << ", haulage " << t.muImponibTrasp.aTesto().toStdString()
            << " for " << trasporti.aTesto().toStdString();
        EXPECT_EQ(liquidazioni, 0);
        az->az.Esegui(c.ripara);
        ASSERT_TRUE(Totali(r).Ok());
        EXPECT_EQ(t.muIvaDebito, debito);
        EXPECT_EQ(t.muPlafDisp, disponibile);
        EXPECT_EQ(t.muPlafUtil, utilizzato);
        EXPECT_EQ(t.muImponibTrasp, trasporti);
    }
}

TEST_P(TotaliDb, TipoIvaNonNumericoFermaITotaliNominandolo)
{
    az->Vendita(QDate(2024, 5, 6), "FV", "22", "1000", "220");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
    az->az.Esegui("UPDATE TabIva SET TipoIva = 'x' WHERE Iva = '22'");
    const EsitoPasso esito = Totali(az->Richiesta(5));
    EXPECT_EQ(esito.piEsito, 1);
    EXPECT_EQ(esito.psMsgErrore,
              "Liquidazione non eseguita: il tipo IVA 'x' del codice IVA \"22\" non è uno di"
              " quelli previsti (da 0 a 5): correggerlo nella tabella dei codici IVA e ripetere"
              " la liquidazione.");
    EXPECT_EQ(liquidazioni, 0);
}

// The travel-agency closing adds only the rows of the VAT codes of kind 2, margin-scheme books
// included, into the kind totals, and runs no further step.
TEST_P(TotaliDb, ChiusuraArt74Ter)
{
    az->az.Esegui("UPDATE IvaRiep SET Art74Ter = 'S' WHERE Anno = 2024 AND DitAttivita = '01'");
    az->az.CodiceIva("T74", 0, "2");
    az->az.Esegui("UPDATE TabIva SET A74InterCee = 'S', A74InterFuoriCee = 'N', A74InterMisti = 'N',"
                  " A74InterMistiNoCee = 'S' WHERE Iva = 'T74'");
    az->Vendita(QDate(2024, 5, 6), "FV", "T74", "3000", "0");
    az->Vendita(QDate(2024, 5, 7), "VMN", "T74", "2000", "0", "M");
    az->Vendita(QDate(2024, 5, 8), "FV", "22", "1000", "220");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
    RichiestaTotali r = az->Richiesta(5);
    r.chiusura.tipo74Ter = TipoChiusura74Ter::Art74Ter;

    AzzeraTotali(t);
    const EsitoPasso esito = CalcolaTotaliTipoReg74Ter(r, t);
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    ASSERT_EQ(t.ogChiuIve->ocCollIvaTot->Count(), 3);
    const auto v = Tot(ChiuIva::ChiaveTotVen);
    EXPECT_EQ(v->oda74InterCee, E("5000"));
    EXPECT_EQ(v->oda74InterMistiNoCee, E("5000"));
    EXPECT_EQ(v->oda74InterFuoriCee, Valuta());
    EXPECT_EQ(v->ouImponibEsente, E("5000"));
    EXPECT_EQ(v->ouImposta, Valuta());
    EXPECT_EQ(v->osPref, "M");
    EXPECT_EQ(t.muIvaDebito, Valuta());
}

// A VAT code's kind is a number held as text, read as every reader reads it (blanks around it
// ignored): the travel-agency closing takes the rows of the codes of kind 2 written with a blank
// before or after it, as the ordinary closing and the update read them. Compared raw with '2', it left
// them out: the closing summed no trip, and its receipts of 5.000,00 were settled as 0. The code of the
// travel agencies' rate and the ordinary rate's code of kind 0 are found by their flag and kind read the
// same way: a kind followed by a tab is no kind (both closings stop naming it, below), not 0.
TEST_P(TotaliDb, IlTipoDelCodiceSiLeggeComeLaDecisione)
{
    az->az.Esegui("UPDATE IvaRiep SET Art74Ter = 'S' WHERE Anno = 2024 AND DitAttivita = '01'");
    az->az.CodiceIva("T74", 0, "2");
    az->az.Esegui("UPDATE TabIva SET A74InterCee = 'S', A74InterFuoriCee = 'N', A74InterMisti = 'N',"
                  " A74InterMistiNoCee = 'S' WHERE Iva = 'T74'");
    az->Vendita(QDate(2024, 5, 6), "FV", "T74", "3000", "0");
    az->Vendita(QDate(2024, 5, 7), "VMN", "T74", "2000", "0", "M");
    az->Vendita(QDate(2024, 5, 8), "FV", "22", "1000", "220");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
    RichiestaTotali r74 = az->Richiesta(5);
    r74.chiusura.tipo74Ter = TipoChiusura74Ter::Art74Ter;
    const RichiestaTotali r = az->Richiesta(5);

    for (const char *tipo : {"2", " 2", "2 ", "02"}) {
        SCOPED_TRACE(testing::Message() << "TipoIva '" << tipo << "'");
        az->az.Esegui(QString("UPDATE TabIva SET TipoIva = '%1' WHERE Iva = 'T74'").arg(tipo));
        AzzeraTotali(t);
        EsitoPasso esito = CalcolaTotaliTipoReg74Ter(r74, t);
        ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        const auto v = Tot(ChiuIva::ChiaveTotVen);
        EXPECT_EQ(v->oda74InterCee, E("5000"));
        EXPECT_EQ(v->oda74InterMistiNoCee, E("5000"));
        EXPECT_EQ(v->ouImponibEsente, E("5000"));
        EXPECT_EQ(v->ouImposta, Valuta());
        // The ordinary closing: the book "01"'s 3.000,00 exempt, its 220,00 of VAT due.
        esito = Totali(r);
        ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(Tot("V01")->ouImponibEsente, E("3000"));
        EXPECT_EQ(Tot("V01")->ouEsImponibile("T74"), E("3000"));
        EXPECT_EQ(t.muIvaDebito, E("220"));
    }

    const struct {
        const char *nome, *flag, *tipo22;
        const char *codice, *ordinario;
    } casi[] = {
        {"contrassegno", "S", "0", "T74", ""},
        {"contrassegno con uno spazio prima", " S", "0", "T74", ""},
        {"contrassegno con uno spazio dopo", "S ", "0", "T74", ""},
        {"contrassegno minuscolo", "s", "0", "T74", ""},
        {"contrassegno con una tabulazione", "S\t", "0", "", ""},
        {"nessun contrassegno, tipo vuoto", "N", "", "", "22"},
        {"nessun contrassegno, tipo con uno spazio", "N", " 0", "", "22"},
        {"nessun contrassegno, tipo con una tabulazione", "N", "0\t", "", "M22"},
        {"nessun contrassegno, tipo che non è un numero", "N", "x", "", "M22"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az->az.Esegui(QString("UPDATE TabIva SET A74IvaArt74Ter = '%1' WHERE Iva = 'T74'").arg(c.flag));
        az->az.Esegui(QString("UPDATE TabIva SET TipoIva = '%1' WHERE Iva = '22'").arg(c.tipo22));
        const ChiuIva::AliquotaArt74Ter a = ChiuIva::LeggiAliquotaArt74Ter(az->az.dbc, az->az.conn);
        // A mark that no reading places is named: the code would be the rate's or not with no word.
        EXPECT_EQ(a.errore,
                  QString::fromLatin1(c.flag) == u"S\t"
                      ? QStringLiteral("il valore 'S<U+0009>' di TabIva.A74IvaArt74Ter del codice IVA \"T74\""
                                       " non è uno di quelli previsti ('S', 'N' o vuoto): correggerlo nella"
                                       " tabella dei codici IVA e ripetere la liquidazione")
                      : QString());
        EXPECT_EQ(a.codice, c.codice);
        EXPECT_EQ(a.codiceOrdinario, c.ordinario);
    }
}

// A VAT code's kind ("0" to "5" held as text) written with a blank before or after it, a zero before
// it, a tab after it, as a word, blank or Null, on the code of the travel agencies' trips (kind 2), of a
// purchase with a non-deductible share (kind 1) and of the ordinary rate (kind 0), in May of a shop
// that settles its trips by art. 74-ter. The update and the settlement read a kind trimmed by Qt (a tab
// too) then as a number, the registers and the customer and supplier totals as exact text: "2" and a
// tab was a trip to the settlement and the update, no kind to a register's final print; "02" a trip to
// the settlement, no exempt amount to the customer totals; a word passed the update and stopped the
// settlement. Every reader now reads it one way (DestinazioneIva::LeggiTipoIva): a kind each counts
// whole, as the sound company's figures (the update's progressives and customer and supplier totals,
// the trial's and the definitive run's totals, the 74-ter closing), or one each names: the update and
// its simulation write nothing, the settlement's totals stop on the progressives an update wrote before
// the kind was damaged. Blank and Null are none, kind 0 to the update and the settlement.
TEST_P(TotaliDb, TipoDelCodiceUnaLetturaPerOgniLettore)
{
    struct Esito {
        QString aggiornamento;
        QStringList ordinari, art74Ter, prova;
        QStringList progressivi, clientiFornitori;
    };
    struct Vendite {
        int viaggio = 0, vendita = 0, acquisto = 0;
    };
    const auto maggio = [](AziendaTotali &a) {
        a.az.Esegui("UPDATE IvaRiep SET Art74Ter = 'S' WHERE Anno = 2024 AND DitAttivita = '01'");
        a.az.CodiceIva("T74", 0, "2");
        a.az.Esegui("UPDATE TabIva SET A74InterCee = 'S', A74InterFuoriCee = 'N', A74InterMisti = 'N',"
                    " A74InterMistiNoCee = 'N' WHERE Iva = 'T74'");
        Vendite v;
        // A trip of 3.000,00 (kind 2), a sale of 1.000,00 + 220,00 (kind 0), a purchase of 1.000,00 +
        // 220,00 of which 400,00 + 88,00 not deductible (kind 1).
        v.viaggio = a.Vendita(QDate(2024, 5, 6), "FV", "T74", "3000", "0");
        v.vendita = a.Vendita(QDate(2024, 5, 8), "FV", "22", "1000", "220");
        v.acquisto = a.AcquistoNonDetraibile(QDate(2024, 5, 15), "ND22", "1000", "220", "400", "88");
        return v;
    };
    const auto tabelle = [](AziendaTotali &a, const QString &tabella) {
        return AziendaProva::Fotografia(a.az.dbc.DatabaseDao(a.az.conn), {tabella}).value(tabella.toLower());
    };
    // The totals of May as the definitive run, the 74-ter closing and the trial read them; a stop's text
    // when one stops.
    const auto liquida = [this, &tabelle](Esito &e) {
        const auto totali = [this](bool art74Ter, bool prova) {
            RichiestaTotali r = az->Richiesta(5);
            r.gemelle = prova;
            if (art74Ter)
                r.chiusura.tipo74Ter = TipoChiusura74Ter::Art74Ter;
            AzzeraTotali(t);
            const EsitoPasso esito = art74Ter ? CalcolaTotaliTipoReg74Ter(r, t) : Totali(r);
            return esito.Ok() ? Impronta(t) : QStringList{esito.psMsgErrore};
        };
        e.ordinari = totali(false, false);
        e.art74Ter = totali(true, false);
        EXPECT_EQ(az->SimulaIva("01/05/2024", "31/05/2024"), "");
        e.prova = totali(false, true);
        e.progressivi = tabelle(*az, "IvaProg");
        e.clientiFornitori = tabelle(*az, "PdcProgIva");
    };

    // The sound company.
    Esito sano;
    maggio(*az);
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
    liquida(sano);
    ASSERT_GT(sano.ordinari.size(), 1) << sano.ordinari.join('\n').toStdString();
    EXPECT_EQ(sano.prova, sano.ordinari);
    EXPECT_TRUE(sano.art74Ter.contains("V~ç~ oda74InterCee 3000")) << sano.art74Ter.join('\n').toStdString();
    EXPECT_TRUE(sano.ordinari.contains("liquidazione muIvaDebito 220"))
        << sano.ordinari.join('\n').toStdString();

    const struct {
        const char *codice, *sano;
        const char *scritto; // nullptr: Null
        bool nominato;
    } casi[] = {
        {"T74", "2", " 2", false}, {"T74", "2", "2 ", false},  {"T74", "2", "02", false},
        {"T74", "2", "2\t", true}, {"ND22", "1", " 1", false}, {"ND22", "1", "1\t", true},
        {"22", "0", "x", true},    {"22", "0", "", false},     {"22", "0", nullptr, false},
    };
    QStringList clientiVuoto;
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message()
                     << "TipoIva of " << c.codice << " "
                     << (c.scritto ? testing::PrintToString(std::string(c.scritto)) : "NULL"));
        az = std::make_unique<AziendaTotali>(GetParam());
        const Vendite v = maggio(*az);
        const QString codice = QString::fromLatin1(c.codice);
        const auto scrivi = [&](const char *tipo) {
            az->az.Esegui(QString("UPDATE TabIva SET TipoIva = %1 WHERE Iva = '%2'")
                              .arg(tipo ? "'" + QString::fromLatin1(tipo) + "'" : QString("NULL"), codice));
        };
        scrivi(c.scritto);
        const QString motivo =
            QStringLiteral("il tipo IVA '%1' del codice IVA \"%2\" non è uno di quelli previsti"
                           " (da 0 a 5)")
                .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(c.scritto ? c.scritto : "")), codice);
        const int numero = codice == "T74" ? v.viaggio : codice == "22" ? v.vendita : v.acquisto;
        const QString voce = QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"%2\" prefisso \"01\": ")
                                 .arg(numero)
                                 .arg(codice == "ND22" ? "A" : "V") +
                             motivo;

        // The update and its simulation: the registration named, nothing written.
        const QString aggiornamento = az->AggiornaIva("01/05/2024", "31/05/2024");
        if (c.nominato) {
            EXPECT_EQ(aggiornamento, "Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo"
                                     " resterebbero fuori dalle liquidazioni IVA:\r\n" +
                                         voce + "\r\nCorreggerle e ripetere l'aggiornamento.");
            EXPECT_EQ(az->SimulaIva("01/05/2024", "31/05/2024"),
                      "Simulazione dell'aggiornamento IVA non eseguita: queste registrazioni dell'intervallo"
                      " resterebbero fuori dalle liquidazioni IVA:\r\n" +
                          voce + "\r\nCorreggerle e ripetere l'aggiornamento.");
            EXPECT_EQ(tabelle(*az, "IvaProg"), QStringList());
            EXPECT_EQ(tabelle(*az, "PdcProgIva"), QStringList());
            // Written by a sound update, then damaged: every settlement's totals stop on it.
            scrivi(c.sano);
            ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
            scrivi(c.scritto);
            Esito e;
            liquida(e);
            const QStringList fermata = {
                "Liquidazione non eseguita: " + motivo +
                ": correggerlo nella tabella dei codici IVA e ripetere la liquidazione."};
            EXPECT_EQ(e.ordinari, fermata);
            EXPECT_EQ(e.art74Ter, fermata);
            EXPECT_EQ(e.prova, fermata);
            EXPECT_EQ(liquidazioni, 0);
            continue;
        }
        EXPECT_EQ(aggiornamento, "");
        Esito e;
        liquida(e);
        EXPECT_EQ(e.ordinari, sano.ordinari);
        EXPECT_EQ(e.art74Ter, sano.art74Ter);
        EXPECT_EQ(e.prova, sano.ordinari);
        EXPECT_EQ(e.progressivi, sano.progressivi);
        // A blank kind adds to none of the customer totals, as a code without a row; Null alike.
        if (c.scritto && *c.scritto == 0)
            clientiVuoto = e.clientiFornitori;
        else if (!c.scritto)
            EXPECT_EQ(e.clientiFornitori, clientiVuoto);
        else
            EXPECT_EQ(e.clientiFornitori, sano.clientiFornitori);
    }
}

// A margin-scheme book (LibriIva.RegimeMargine "S") has a settlement section of its own: its
// documents are in none of the ordinary totals. Its flag written with a blank before or after it was
// compared raw with 'S' by the ordinary totals, where the registers read it trimmed: the used item
// sold for 1.220,00 in the margin book "M" was a margin-scheme document to the registers and 1.220,00
// of taxable sales at 22 % in the ordinary totals besides. Now the totals read it by the flag rule as
// the registers do; "N" or Null is no margin book to any reader, and a tab after it or a letter that
// is neither no value: named, where a tab made an ordinary book of it.
TEST_P(TotaliDb, RegistroDelMargineLettoComeOgniIndicatore)
{
    az->Vendita(QDate(2024, 5, 8), "FV", "22", "1000", "220");
    az->Vendita(QDate(2024, 5, 11), "VMN", "M22", "1220", "0", "M");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
    ASSERT_TRUE(Totali(az->Richiesta(5)).Ok());
    const QStringList margine = Impronta(t);
    EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->ouImponibile, E("1000"));
    const struct {
        const char *flag; // nullptr: Null
        bool libroDelMargine;
    } casi[] = {{"S", true},    {" S", true}, {"S ", true}, {"s", true},
                {"S\t", false}, {"X", false}, {"N", false}, {nullptr, false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.flag ? testing::PrintToString(std::string(c.flag)) : "NULL");
        az->az.Esegui(QString("UPDATE LibriIva SET RegimeMargine = %1 WHERE TipoReg = 'V' AND Pref = 'M'")
                          .arg(c.flag ? "'" + QString::fromLatin1(c.flag) + "'" : QString("NULL")));
        const EsitoPasso esito = Totali(az->Richiesta(5));
        if (c.flag && (QString::fromLatin1(c.flag) == u"S\t" || QString::fromLatin1(c.flag) == u"X")) {
            EXPECT_FALSE(esito.Ok());
            EXPECT_TRUE(esito.psMsgErrore.contains(
                QStringLiteral("il valore '%1' di LibriIva.RegimeMargine del registro \"V\" \"M\" del 2024")
                    .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(c.flag)))))
                << esito.psMsgErrore.toStdString();
            continue;
        }
        ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        if (c.libroDelMargine) {
            EXPECT_EQ(Impronta(t), margine);
        } else {
            EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->ouImponibile, E("2220"));
            EXPECT_EQ(Tot("VM")->ouImponibile, E("1220"));
        }
    }
}

// The activity's and the codes' flags read by the flag rule, as the VAT update reads the plafond
// flag when it writes the plafond's use: a blank before or after "S" and lower case are "S"; a tab
// is no value, named where it was read as no "S". Compared without the trim, an activity keeping
// the plafond with " S" had none
// (0,00 available and used for 47.000,00 and 5.000,00), a travel agency's activity " S" summed
// no trip, an exempt code among the active operations with " S" was left out of them.
TEST_P(TotaliDb, GliIndicatoriDellAttivitaEDeiCodiciSiLegganoComeOgniIndicatore)
{
    SemestreNegozio();
    az->az.CodiceIva("T74", 0, "2");
    az->az.Esegui("UPDATE TabIva SET A74InterCee = 'S' WHERE Iva = 'T74'");
    az->Vendita(QDate(2024, 5, 20), "FV", "T74", "3000", "0");
    ASSERT_EQ(az->AggiornaIva("01/01/2024", "30/06/2024"), "");
    const struct {
        const char *flag;
        bool si;
    } varianti[] = {{"S", true}, {" S", true}, {"S ", true}, {"s", true}, {"S\t", false}};
    for (const auto &v : varianti) {
        SCOPED_TRACE(testing::Message() << "'" << v.flag << "'");
        az->az.Esegui(
            QString("UPDATE IvaRiep SET Plafond = '%1', Art74Ter = '%1' WHERE Anno = 2024").arg(v.flag));
        az->az.Esegui(QString("UPDATE TabIva SET OpAttPass = '%1' WHERE Iva = 'E10'").arg(v.flag));
        if (!v.si) {
            const EsitoPasso esito = Totali(az->Richiesta(5));
            EXPECT_FALSE(esito.Ok());
            EXPECT_TRUE(
                esito.psMsgErrore.contains(QStringLiteral("il valore 'S<U+0009>' di TabIva.OpAttPass del "
                                                          "codice IVA \"E10\" non è uno di quelli previsti")))
                << esito.psMsgErrore.toStdString();
            continue;
        }
        ASSERT_TRUE(Totali(az->Richiesta(5)).Ok());
        EXPECT_EQ(t.muPlafDisp, v.si ? E("47000") : Valuta());
        EXPECT_EQ(t.muPlafUtil, v.si ? E("5000") : Valuta());
        EXPECT_EQ(Tot("V01")->ouImponibEseOpAttive, v.si ? E("1500") : Valuta());
        RichiestaTotali r74 = az->Richiesta(5);
        r74.chiusura.tipo74Ter = TipoChiusura74Ter::Art74Ter;
        AzzeraTotali(t);
        ASSERT_TRUE(CalcolaTotaliTipoReg74Ter(r74, t).Ok());
        EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->oda74InterCee, v.si ? E("3000") : Valuta());
        // The codes of kind 2: E10's 1.500,00 and T74's 3.000,00.
        EXPECT_EQ(Tot(ChiuIva::ChiaveTotVen)->ouImponibEsente, E("4500"));
    }
}

TEST_P(TotaliDb, RegistriSenzaColonnaPercentuale)
{
    az->az.Esegui("ALTER TABLE LibriIva DROP COLUMN PercDetrAcqAnnuale");
    az->az.Esegui("ALTER TABLE LibriIva DROP COLUMN PercDetrAcq");
    az->Acquisto(QDate(2024, 5, 13), "FA", "22", "1000", "220");
    az->Acquisto(QDate(2024, 5, 18), "FA", "22", "500", "110", "0", "02");
    ASSERT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");

    const EsitoPasso esito = Totali(az->Richiesta(5));
    ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
    // No register has a percentage: theirs are 0, the period's is 80 % of 330,00.
    EXPECT_FALSE(Tot("A02")->obPercDetrAcqLibri);
    EXPECT_EQ(Tot("A02")->ouAcquisti, Valuta());
    EXPECT_EQ(t.muIvaCredito, E("264"));
    EXPECT_EQ(t.miUnicaDetraib, 3);
    EXPECT_EQ(t.mdPercDetrAcqUnica, 0);
}

INSTANTIATE_TEST_SUITE_P(Backend, TotaliDb, testing::Values(false, true), NomeDelMotore());

} // namespace

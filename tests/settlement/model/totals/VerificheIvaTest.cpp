// The settlement totals checked against the VAT rules they apply, each on a company of its own:
// ventilation of receipts (DM 24/02/1973) with the scorporo of art. 27 DPR 633/1972, pro-rata
// deduction (art. 19-bis DPR 633/1972), reverse charge, split payment (art. 17-ter), the
// agricultural compensation (art. 34) and the plafond of habitual exporters. Every case runs on
// SQLite and, when SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
#include "AziendaTotali.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "TotaliChiuIva.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TotaliChiuIva;

namespace
{

Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

class VerificheIva : public SuMotore<bool>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaTotali>(GetParam()); }

    void PercentualeDetrazione(const char *percentuale)
    {
        az->az.Esegui(QString("UPDATE IvaRiep SET PercDetrAcq = %1 WHERE Anno = 2024 AND DitAttivita = '01'")
                          .arg(QString::fromLatin1(percentuale)));
    }

    // The totals of May 2024 after the real VAT update of the month.
    TotaliLiquidazione Maggio(const std::function<void(RichiestaTotali &)> &modifica = {})
    {
        EXPECT_EQ(az->AggiornaIva("01/05/2024", "31/05/2024"), "");
        RichiestaTotali r = az->Richiesta(5);
        if (modifica)
            modifica(r);
        TotaliLiquidazione t;
        AzzeraTotali(t);
        const EsitoPasso esito =
            CalcolaTotaliTipoReg(r, t, [](const TotaliLiquidazione &) { return EsitoPasso{}; });
        EXPECT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        return t;
    }

    std::unique_ptr<AziendaTotali> az;
};

// 12.200,00 of receipts over purchases for resale of 6.000,00 at 22 % and 4.000,00 at 10 %:
// 60 % is 7.320,00 = 6.000,00 + 1.320,00, 40 % is 4.880,00 = 4.436,36 + 443,64.
TEST_P(VerificheIva, VentilazioneDeiCorrispettivi)
{
    az->Acquisto(QDate(2024, 5, 2), "FA", "22", "4918.03", "1081.97", "6000");
    az->Acquisto(QDate(2024, 5, 3), "FA", "10", "3636.36", "363.64", "4000");
    az->Corrispettivi(QDate(2024, 5, 31), "CVE", "", "12200");
    const TotaliLiquidazione t = Maggio();
    ASSERT_EQ(t.miNumAliqVent(), 2);
    const ChiuIva::AliquotaVentilata &dieci = t.ventilazione[0], &ventidue = t.ventilazione[1];
    EXPECT_EQ(ventidue.percInci, E("60"));
    EXPECT_EQ(ventidue.imponib, E("6000"));
    EXPECT_EQ(ventidue.imposta, E("1320"));
    EXPECT_EQ(dieci.percInci, E("40"));
    EXPECT_EQ(dieci.imponib, E("4436.36"));
    EXPECT_EQ(dieci.imposta, E("443.64"));
    EXPECT_EQ(t.muIncassiDaVent, E("12200"));
    EXPECT_EQ(t.muIvaDebito, E("1763.64"));
}

// The shares add up to the receipts and the incidences to 100 whatever the rounding: the last
// rate with a base takes the difference. Scorporo by art. 27: taxable gross x 100 / (100 + rate).
TEST_P(VerificheIva, VentilazioneQuoteEsatteAllUltimaAliquota)
{
    struct Riga {
        double aliquota;
        const char *incidenza, *imponibile, *imposta;
    };
    struct Caso {
        const char *descrizione;
        QList<std::pair<QString, const char *>> basi; // VAT code, base
        const char *incassi;
        QString lireEuro;
        QList<Riga> righe;
    };
    const QList<Caso> casi = {
        {"bases 1 : 1 : 4 (16,6667 + 16,6667 + 66,6667 is over 100)",
         {{"4", "100"}, {"10", "100"}, {"22", "400"}},
         "100",
         "E",
         {{4, "16.6667", "16.03", "0.64"},
          {10, "16.6667", "15.15", "1.52"},
          {22, "66.6666", "54.64", "12.02"}}},
        {"three equal bases (99,9999 is under 100)",
         {{"4", "100"}, {"10", "100"}, {"22", "100"}},
         "100",
         "E",
         {{4, "33.3333", "32.05", "1.28"},
          {10, "33.3333", "30.30", "3.03"},
          {22, "33.3334", "27.33", "6.01"}}},
        {"the highest rate without a base: the remainder to the last with one",
         {{"10", "300"}, {"4", "600"}, {"22", "0"}},
         "100",
         "E",
         {{4, "66.6667", "64.11", "2.56"}, {10, "33.3333", "30.30", "3.03"}, {22, "0", "0", "0"}}},
        {"returns beyond sales: negative shares",
         {{"22", "500"}},
         "-1000",
         "E",
         {{22, "100", "-819.67", "-180.33"}}},
        {"a return kept in lire: shares to the lira",
         {{"10", "1"}, {"22", "2"}},
         "1000000",
         "L",
         {{10, "33.3333", "303030", "30303"}, {22, "66.6667", "546448", "120219"}}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        az = std::make_unique<AziendaTotali>(GetParam());
        for (const auto &[iva, base] : caso.basi)
            az->Progressivo(3, "A", "01", iva, {{"BaseVentilaz", base}});
        az->DaVentilare(5, caso.incassi);
        RichiestaTotali r = az->Richiesta(5);
        r.lireEuro = caso.lireEuro;
        TotaliLiquidazione t;
        AzzeraTotali(t);
        const EsitoPasso esito = CalcolaCorrispettivi(r, t);
        ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        ASSERT_EQ(t.miNumAliqVent(), caso.righe.size());
        Valuta incidenze, quote;
        for (qsizetype k = 0; k < caso.righe.size(); ++k) {
            const ChiuIva::AliquotaVentilata &riga = t.ventilazione[k];
            EXPECT_EQ(riga.aliquota, caso.righe[k].aliquota) << k;
            EXPECT_EQ(riga.percInci, E(caso.righe[k].incidenza)) << k;
            EXPECT_EQ(riga.imponib, E(caso.righe[k].imponibile)) << k;
            EXPECT_EQ(riga.imposta, E(caso.righe[k].imposta)) << k;
            incidenze += riga.percInci;
            quote += riga.imponib + riga.imposta;
        }
        EXPECT_EQ(incidenze, E("100"));
        EXPECT_EQ(quote, E(caso.incassi));
        EXPECT_EQ(t.muIncassiDaVent, E(caso.incassi));
    }
}

// A periodic settlement spreads the period's receipts by the purchases from January to the
// period's end; a rate with no purchase for resale takes nothing.
TEST_P(VerificheIva, VentilazioneBaseDallInizioDellAnno)
{
    az->Progressivo(1, "A", "01", "22", {{"BaseVentilaz", "600"}});
    az->Progressivo(4, "A", "01", "10", {{"BaseVentilaz", "400"}});
    az->Progressivo(6, "A", "01", "4", {{"BaseVentilaz", "1000"}});
    az->Progressivo(4, "A", "01", "N8", {{"Imponibile", "5000"}});
    az->DaVentilare(3, "999");
    az->DaVentilare(4, "1000");
    RichiestaTotali r = az->Richiesta(4);
    TotaliLiquidazione t;
    ASSERT_TRUE(CalcolaCorrispettivi(r, t).Ok());
    ASSERT_EQ(t.miNumAliqVent(), 3);
    EXPECT_EQ(t.muIncassiDaVent, E("1000"));
    EXPECT_EQ(t.ventilazione[0].aliquota, 0);
    EXPECT_EQ(t.ventilazione[0].imponib, Valuta());
    EXPECT_EQ(t.ventilazione[1].somBase, E("400"));
    EXPECT_EQ(t.ventilazione[1].imponib + t.ventilazione[1].imposta, E("400"));
    EXPECT_EQ(t.ventilazione[2].imponib + t.ventilazione[2].imposta, E("600"));

    // No receipts in the period: no line, and the purchases are not read.
    r.chiusura.periodo = 5;
    ASSERT_TRUE(CalcolaCorrispettivi(r, t).Ok());
    EXPECT_EQ(t.miNumAliqVent(), 0);
    EXPECT_EQ(t.muIncassiDaVent, Valuta());
}

// Pro rata (art. 19-bis DPR 633/1972): with 80 % deductible, 1.000,00 of purchase VAT gives
// 800,00.
TEST_P(VerificheIva, ProRataOttantaPerCento)
{
    az->Acquisto(QDate(2024, 5, 2), "FA", "22", "4545.45", "1000");
    const TotaliLiquidazione t = Maggio();
    EXPECT_EQ(t.muIvaCredito, E("800"));
    EXPECT_EQ(t.muIvaCreditoNoArrot, E("800"));
    EXPECT_EQ(t.miUnicaDetraib, 2);
    EXPECT_EQ(t.mdPercDetrAcqUnica, 80);
}

// Reverse charge (art. 17 c.6 DPR 633/1972): the buyer owes the VAT of the self-invoice and
// deducts the same VAT; at 100 % deduction the settlement does not move.
TEST_P(VerificheIva, InversioneContabileNeutraConDetrazionePiena)
{
    PercentualeDetrazione("100");
    az->Acquisto(QDate(2024, 5, 2), "ARC", "22", "1000", "220");
    az->Vendita(QDate(2024, 5, 2), "VRC", "22", "1000", "220");
    const TotaliLiquidazione t = Maggio();
    EXPECT_EQ(t.muIvaDebito, E("220"));
    EXPECT_EQ(t.muIvaCredito, E("220"));
    EXPECT_EQ(t.muIvaDebito - t.muIvaCredito, Valuta());
}

// Split payment (art. 17-ter DPR 633/1972): the public customer pays the VAT to the Treasury, so
// the seller's VAT due does not include it; the totals keep it apart for the return.
TEST_P(VerificheIva, ScissionePagamentiFuoriDallIvaDovuta)
{
    az->Vendita(QDate(2024, 5, 2), "FSP", "22", "2000", "440");
    az->Vendita(QDate(2024, 5, 3), "FV", "22", "100", "22");
    const TotaliLiquidazione t = Maggio();
    EXPECT_EQ(t.muIvaDebito, E("22"));
    EXPECT_EQ(t.ogChiuIve->ouImpostaSplitPay(ChiuIva::ChiaveTotVen), E("440"));
    EXPECT_EQ(t.ogChiuIve->ouImposta(ChiuIva::ChiaveTotVen), E("22"));
}

// Special agricultural scheme (art. 34 DPR 633/1972): 10.000,00 sold at 10 % with a compensation
// of 8,8 % owes 1.000,00 - 880,00 = 120,00.
TEST_P(VerificheIva, CompensazioneAgricola)
{
    az->Vendita(QDate(2024, 5, 2), "FV", "AG10", "10000", "1000");
    const TotaliLiquidazione t = Maggio();
    EXPECT_EQ(t.muIvaDebito, E("120"));
    EXPECT_EQ(t.muProRataAgricola, E("880"));
    EXPECT_EQ(t.muProRataAgriImpon, E("1000"));
    const auto vendite = t.ogChiuIve->ogChiuIvaTot(ChiuIva::ChiaveTotVen);
    ASSERT_EQ(vendite->ocCollIvaAgri->Count(), 1);
    EXPECT_EQ(vendite->ouAliqImponibIvaAgri("8,80"), E("1000"));
    EXPECT_EQ(vendite->ouAliqImpostaIvaAgri("8,80"), E("880"));
    EXPECT_DOUBLE_EQ(vendite->odAliqAliquota("8,80", 3), 8.8);
}

// Accounting kind "F": the VAT due is the sales percentage of the VAT of sales, receipts and
// ventilated receipts; the agricultural compensation comes off afterwards in full and the
// margin VAT is added untouched.
TEST_P(VerificheIva, PercentualeVenditeDellaContabilitaF)
{
    az->az.Esegui("UPDATE TabEseCoge SET TipoContabilita = 'f' WHERE Anno = 2024");
    az->az.Esegui("UPDATE IvaRiep SET PercRecVend = 50 WHERE Anno = 2024 AND DitAttivita = '01'");
    az->Vendita(QDate(2024, 5, 2), "FV", "22", "1000.05", "220.01");
    az->Vendita(QDate(2024, 5, 3), "FV", "AG10", "10000", "1000");
    TotaliLiquidazione t = Maggio([](RichiestaTotali &r) { r.impostaMarg = E("10"); });
    // (220,01 + 1.000,00) x 50 % = 610,005 -> 610,01; less 880,00; plus 10,00.
    EXPECT_EQ(t.muIvaDebitoNoArrot, E("-259.99"));
    EXPECT_EQ(t.muIvaDebito, E("-259.99"));

    t = Maggio([](RichiestaTotali &r) { r.percRecVend = 0; });
    EXPECT_EQ(t.muIvaDebito, E("340.01"));
}

// A return kept in lire: the VAT due and the deductible VAT rounded to the thousand, the margin
// VAT added after the rounding; the values before the rounding kept.
TEST_P(VerificheIva, DichiarazioneInLire)
{
    az->Vendita(QDate(2024, 5, 2), "FV", "22", "5611668", "1234567");
    az->Acquisto(QDate(2024, 5, 3), "FA", "22", "2274545", "500400");
    az->Acquisto(QDate(2024, 5, 4), "FA", "22", "1000", "220", "0", "02");
    const TotaliLiquidazione t = Maggio([](RichiestaTotali &r) {
        r.lireEuro = "L";
        r.impostaMarg = E("123");
    });
    EXPECT_EQ(t.muIvaDebitoNoArrot, E("1234690"));
    EXPECT_EQ(t.muIvaDebito, E("1235123"));
    // 500.400 x 80 % = 400.320 and 220 x 50 % = 110: 400.430 -> 400.000.
    EXPECT_EQ(t.muIvaCreditoNoArrot, E("400430"));
    EXPECT_EQ(t.muIvaCredito, E("400000"));
    const auto a01 = t.ogChiuIve->ogChiuIvaTot("A01");
    EXPECT_EQ(a01->ouAcquistiNoArrot, E("400320"));
    EXPECT_EQ(a01->ouAcquisti, E("400000"));
}

// Plafond (art. 8 c.1 lett. c DPR 633/1972, art. 2 c.2 L. 28/1997): available is the period's
// row or else the year's, less what the earlier periods used; the use is computed even with
// nothing available, so an overrun shows. At the annual closing the year's row or else the sum
// of the period rows, never both.
TEST_P(VerificheIva, Plafond)
{
    struct RigaPlafond {
        int periodo;
        const char *importo; // nullptr: Null
    };
    struct Caso {
        const char *descrizione;
        QString flag;
        TipoChiusura chiusura;
        qint16 periodo;
        QList<RigaPlafond> righe;
        const char *disponibile, *utilizzato;
    };
    const QList<Caso> casi = {
        {"no plafond kept", "N", TipoChiusura::Periodica, 3, {{0, "50000"}}, "0", "0"},
        {"year row less the earlier use", "S", TipoChiusura::Periodica, 3, {{0, "50000"}}, "49500", "1000"},
        {"period row first", "s", TipoChiusura::Periodica, 3, {{0, "50000"}, {3, "10000"}}, "9500", "1000"},
        {"period row without an amount",
         "S",
         TipoChiusura::Periodica,
         3,
         {{0, "50000"}, {3, nullptr}},
         "-500",
         "1000"},
        {"nothing available: the overrun shows", "S", TipoChiusura::Periodica, 3, {}, "-500", "1000"},
        {"recalculation as periodic", "S", TipoChiusura::Ricalcolo, 3, {{0, "50000"}}, "49500", "1000"},
        {"period 1: no earlier use", "S", TipoChiusura::Periodica, 1, {{1, "2000"}}, "2000", "0"},
        {"annual: the year's row",
         "S",
         TipoChiusura::Annuale,
         0,
         {{0, "50000"}, {2, "10000"}, {3, "5000"}},
         "50000",
         "1500"},
        {"annual: the period rows",
         "S",
         TipoChiusura::Annuale,
         0,
         {{2, "10000"}, {3, "5000"}},
         "15000",
         "1500"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        az = std::make_unique<AziendaTotali>(GetParam());
        // Use: 500,00 in February and 1.000,00 (of which 200,00 intra-EU) in March; a sale on a
        // plafond code and a purchase of another code never count.
        az->Progressivo(2, "A", "01", "N8", {{"Imponibile", "500"}});
        az->Progressivo(3, "A", "02", "N8", {{"Imponibile", "800"}, {"ImponibCee", "200"}});
        az->Progressivo(3, "V", "01", "N8", {{"Imponibile", "7000"}});
        az->Progressivo(3, "A", "01", "22", {{"Imponibile", "3000"}});
        for (const RigaPlafond &riga : caso.righe) {
            if (riga.importo)
                az->az.Plafond(2024, riga.periodo, "01", E(riga.importo));
            else
                az->az.Esegui(QString("INSERT INTO Plafond (Anno, Periodo, DitAttivita, Plafond)"
                                      " VALUES (2024, %1, '01', NULL)")
                                  .arg(riga.periodo));
        }
        RichiestaTotali r = az->Richiesta(caso.periodo, caso.chiusura);
        r.plafond = caso.flag;
        TotaliLiquidazione t;
        t.muPlafDisp = E("1");
        t.muPlafUtil = E("1");
        const EsitoPasso esito = CalcolaPlafond(r, t);
        ASSERT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(t.muPlafDisp, E(caso.disponibile));
        EXPECT_EQ(t.muPlafUtil, E(caso.utilizzato));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, VerificheIva, testing::Values(false, true), NomeDelMotore());

} // namespace

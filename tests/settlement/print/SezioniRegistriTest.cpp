// The register sections and their summaries in fixed-length text, compared with files checked by
// hand, for kinds with no register, one register and two registers, with and without the rate
// detail. Regenerate the expected files (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/settlement/print/test_settlement_print --gtest_filter='*StampaAttesa*'
#include "LiquidazioneProva.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

using Esente = TotaliProva::Esente;

namespace
{

// Sales in two registers (exempt sales in the first), purchases in one register with a partly
// non-deductible code and exempt purchases, no receipts register; a plafond partly used.
void DueVenditeUnAcquisto(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'V', "01", 22, "1000", "220");
    t.Ordinarie(u'V', "01", 10, "200", "20");
    t.Esenti(u'V', "01", "N08", "Non imponibile art. 8", Esente::Ordinario, "300");
    t.Ordinarie(u'V', "02", 22, "500", "110");
    t.Ordinarie(u'V', "02", 4, "100", "4");
    t.Ordinarie(u'A', "01", 22, "800", "176");
    t.NonDetraibile("01", "22N", 40, "", "100", "22");
    t.NonDetraibile("01", "10R", 100, "Rappresentanza", "50", "5");
    t.Esenti(u'A', "01", "E10", "Esente art. 10", Esente::Ordinario, "150");
    p.dati->ouPlafDisp = E("5000");
    p.dati->ouPlafUtil = E("1200");
}

// One sales register with split payment, purchases in two registers (exempt purchases in the
// second), receipts in two registers; a plafond used with none available.
void UnaVenditaDueAcquisti(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'V', "01", 22, "2000", "440");
    t.SplitPayment(u'V', "01", 22, "300", "66");
    t.Ordinarie(u'A', "01", 22, "600", "132");
    t.NonDetraibile("01", "22N", 40, "", "100", "22");
    t.Ordinarie(u'A', "02", 10, "300", "30");
    t.Esenti(u'A', "02", "E15", "Esente art. 15", Esente::Ordinario, "80");
    t.Ordinarie(u'C', "C1", 10, "100", "10");
    t.Ordinarie(u'C', "C2", 22, "200", "44");
    p.dati->ouPlafUtil = E("300");
}

TEST_P(StampaAttesa, TestoUgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    LiquidazioneProva p;
    c.fixture(p);
    p.st.oiDetta = qint16(c.detta);
    const auto u = p.Testo();
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    ConfrontaAtteso(u.testo, c.file);
}

const CasoAtteso CasiSezioni[] = {
    {"due_vendite_un_acquisto.txt", DueVenditeUnAcquisto, 0},
    {"due_vendite_un_acquisto_dettaglio.txt", DueVenditeUnAcquisto, 1},
    {"una_vendita_due_acquisti.txt", UnaVenditaDueAcquisti, 0},
    {"una_vendita_due_acquisti_dettaglio.txt", UnaVenditaDueAcquisti, 1},
};
INSTANTIATE_TEST_SUITE_P(Sezioni, StampaAttesa, testing::ValuesIn(CasiSezioni), NomeCasoAtteso);

// The totals of the sections add up to the fixture's own amounts.
TEST(SezioniRegistri, TotaliUgualiAlleSommeDellaFixture)
{
    LiquidazioneProva p;
    DueVenditeUnAcquisto(p);
    const QStringList righe = Righe(p.Testo());
    // Sales: 1.000 + 200 + 500 + 100 taxable, 220 + 20 + 110 + 4 VAT.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("VENDITE TOTALE"))),
              (QList<Valuta>{E("1800"), E("354")}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("VENDITE Registro 01"))),
              (QList<Valuta>{E("1200"), E("240")}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("VENDITE Registro 02"))),
              (QList<Valuta>{E("600"), E("114")}));
    // Sales with the exempt 300.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE VENDITE (+ Esenti)"))),
              QList<Valuta>{E("2100")});
    // Purchases of 800 with the non-deductible 100 + 50, and with the exempt 150.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE ACQUISTI (+ Non detraibili)"))),
              QList<Valuta>{E("1100")});
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE ACQUISTI (+ Esenti)"))),
              QList<Valuta>{E("950")});
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Residuo plafond:"))), QList<Valuta>{E("3800")});
}

// The summaries' own rules: the plafond prints when it was used though none is available, with the
// negative residual; the split-payment total of a kind without exempt operations; the
// non-deductible description or its percentage.
TEST(SezioniRegistri, RiepiloghiPlafondSplitENonDetraibili)
{
    LiquidazioneProva p;
    UnaVenditaDueAcquisti(p);
    const QStringList righe = Righe(p.Testo());
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Plafond disponibile:"))), QList<Valuta>{Valuta()});
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Residuo plafond:"))), QList<Valuta>{E("-300")});
    // 2.000 taxable sales and 300 of split payment.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE VENDITE (+ Split)"))),
              QList<Valuta>{E("2300")});
    const QString nd = RigaCon(righe, QStringLiteral("Non detraibili"));
    EXPECT_TRUE(nd.endsWith(QStringLiteral("% Indetr.40"))) << nd.toStdString();
    EXPECT_EQ(Importi(nd), (QList<Valuta>{E("100"), E("22")}));

    // No plafond at all: no lines.
    p.dati->ouPlafUtil = Valuta();
    EXPECT_EQ(RigaCon(Righe(p.Testo()), QStringLiteral("Plafond")), QString());
}

// Purchases with split payment and an intra-EU part, no exempt operations: the total is labelled
// for the purchases and holds the intra-EU taxable, which the purchases taxable leaves out.
TEST(SezioniRegistri, SplitPaymentDegliAcquisti)
{
    LiquidazioneProva p;
    p.tot.Ordinarie(u'A', "01", 22, "1000", "220");
    p.tot.IntraCee(u'A', "01", 22, "400", "88");
    p.tot.SplitPayment(u'A', "01", 22, "250", "55");
    const QStringList righe = Righe(p.Testo());
    EXPECT_EQ(RigaCon(righe, QStringLiteral("** TOTALE VENDITE (+ Split)")), QString());
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE ACQUISTI (+ Split)"))),
              QList<Valuta>{E("1650")});
}

// The exempt list by VAT code: the label stands on the first code that prints, never on a line of
// its own that the next label would overprint.
TEST(SezioniRegistri, ElencoEsentiSulPrimoCodiceStampato)
{
    LiquidazioneProva p;
    p.tot.Ordinarie(u'V', "01", 22, "1000", "220");
    p.tot.Esenti(u'V', "01", "N01", "Reverse charge esente", Esente::ReverseCharge, "0");
    p.tot.Esenti(u'V', "01", "N08", "Non imponibile art. 8", Esente::Ordinario, "300");
    p.tot.Esenti(u'V', "01", "N09", "Non imponibile art. 9", Esente::Ordinario, "200");
    p.st.oiDetta = 1;
    const QStringList righe = Righe(p.Testo());
    const QString prima = RigaCon(righe, QStringLiteral("Elenco Esenti VENDITE"));
    EXPECT_TRUE(prima.endsWith(QStringLiteral("Non imponibile art. 8"))) << prima.toStdString();
    EXPECT_EQ(Importi(prima), QList<Valuta>{E("300")});
    const qsizetype i = righe.indexOf(prima);
    EXPECT_TRUE(righe.value(i + 1).endsWith(QStringLiteral("Non imponibile art. 9")))
        << righe.value(i + 1).toStdString();
    EXPECT_EQ(righe.value(i + 1).trimmed().left(3), QStringLiteral("200"));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE VENDITE (+ Esenti)"))),
              QList<Valuta>{E("1500")});
}

} // namespace

// The special lines of the register sections: sales and purchases special blocks, sales totals and
// "of which" lines, cash-basis and deferred VAT, agricultural pro rata, deductible purchases, the
// ventilation of receipts and the road haulage carried to the next year. Fixed-length text compared
// with files checked by hand, and every printed total against the sum of the fixture's amounts.
// Regenerate the expected files (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/settlement/print/test_settlement_print
//   --gtest_filter='Blocchi/StampaAttesa*'
#include "LiquidazioneProva.h"
#include "StampaQt.h"
#include "UscitaCopiata.h"
#include "UscitaRegistra.h"

#include <gtest/gtest.h>

using Cassa = TotaliProva::Cassa;
using Esente = TotaliProva::Esente;

namespace
{

// Sales in two registers: the first with reverse charge (one code kept with its description, one
// rate), intra-EU sales, self-invoices for non-EU and San Marino imports and their exempt parts;
// the second ordinary only; a margin-scheme VAT on used goods.
void VenditeSpeciali(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'V', "01", 22, "2000", "440");
    t.ReverseCharge(u'V', "01", 22, "300", "66", "RC22", "Subappalto edile");
    t.ReverseCharge(u'V', "01", 10, "100", "10");
    t.IntraCee(u'V', "01", 22, "500", "110");
    t.IntraCee(u'V', "01", 4, "50", "0");
    t.ImportNoCee(u'V', "01", 22, "400", "88");
    t.ImportRsm(u'V', "01", 10, "200", "20");
    t.Esenti(u'V', "01", "N7", "Non sogg. art. 7", Esente::ReverseCharge, "70");
    t.Esenti(u'V', "01", "N41", "Non imp. art. 41", Esente::IntraCee, "90");
    t.Esenti(u'V', "01", "N8", "Non imp. art. 8", Esente::ImportNoCee, "60");
    t.Ordinarie(u'V', "02", 22, "1000", "220");
    p.st.ogFigureMargine.odImpostaMarg = E("36.07");
}

// One sales register with road haulage at two rates (the second with VAT only), deferred VAT,
// split payment at two rates, cash-basis VAT collected (same year, earlier years, lapsed) and
// invoiced, and the agricultural compensation at two percentages.
void VenditeDiCui(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'V', "01", 22, "3000", "660");
    t.Trasporti("01", 22, "800", "176");
    t.Trasporti("01", 10, "0", "5");
    t.SospesaIncassata(u'V', "01", 22, "250", "55");
    t.SospesaEmessa(u'V', "01", 22, "400", "88");
    t.SplitPayment(u'V', "01", 22, "600", "132");
    t.SplitPayment(u'V', "01", 10, "100", "10");
    t.CassaIncassata(u'V', "01", 22, Cassa::IncassoAnno, "500", "110");
    t.CassaIncassata(u'V', "01", 10, Cassa::IncassoAnniPrec, "300", "30");
    t.CassaIncassata(u'V', "01", 22, Cassa::Scadenza, "200", "44");
    t.CassaEmessa(u'V', "01", 22, "900", "198");
    t.CassaEmessa(u'V', "01", 10, "150", "15");
    t.Agricola(6.4, "800", "704");
    t.Agricola(7.3, "200", "176");
    p.dati->ouProRataAgriImpon = E("1000");
    p.dati->ouProRataAgricola = E("880");
    p.st.obDettIvaAgri = true;
}

// Purchases in two registers with deduction percentages of their own (100 and 50): intra-EU,
// reverse charge kept by code, non-EU and San Marino imports with exempt parts, deferred and
// cash-basis VAT; the period's deductible VAT.
void AcquistiSpeciali(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'A', "01", 22, "1000", "220");
    t.IntraCee(u'A', "01", 22, "600", "132");
    t.ReverseCharge(u'A', "01", 22, "250", "55", "RC22", "Rottami");
    t.ImportNoCee(u'A', "01", 10, "300", "30");
    t.ImportRsm(u'A', "01", 22, "100", "22", "SM22", "San Marino 22");
    t.Esenti(u'A', "01", "N41", "Non imp. art. 41", Esente::IntraCee, "40");
    t.SospesaIncassata(u'A', "01", 22, "150", "33");
    t.SospesaEmessa(u'A', "01", 22, "90", "19.80");
    t.Ordinarie(u'A', "02", 10, "500", "50");
    t.CassaIncassata(u'A', "02", 10, Cassa::IncassoAnno, "200", "20");
    t.CassaIncassata(u'A', "02", 22, Cassa::Scadenza, "100", "22");
    t.CassaEmessa(u'A', "02", 10, "400", "40");
    for (const char *k : {"A~ç~", "A01", "A02"})
        p.ive->obPercDetrAcqLibri(QString::fromUtf8(k), true);
    p.tot.Registro(u'A', "01").odPercDetrAcqLibri = 100;
    p.tot.Registro(u'A', "02").odPercDetrAcqLibri = 50;
    // 220 + 132 + 55 + 30 + 22 + 33 at 100 %; 50 + 20 + 22 at 50 %.
    p.tot.Registro(u'A', "01").ouAcquisti = E("492");
    p.tot.Registro(u'A', "02").ouAcquisti = E("46");
    p.dati->ouVP11 = E("538");
    p.st.oiUnicaDetraib = 2;
    p.st.odPercDetrAcqUnica = 100;
}

// Receipts in two registers to be ventilated over three rates; the annual closing of two sales
// registers with road haulage carried to the next year.
void CorrispettiviVentilati(LiquidazioneProva &p)
{
    TotaliProva &t = p.tot;
    t.Ordinarie(u'V', "01", 22, "1000", "220");
    t.Ordinarie(u'V', "02", 22, "500", "110");
    t.Ordinarie(u'C', "C1", 22, "100", "22");
    t.Ordinarie(u'C', "C2", 10, "100", "10");
    scChiuIvaDati &d = *p.dati;
    // 12.200,00 of receipts spread as the purchases for resale: 6.000 at 22 %, 3.000 at 10 % and
    // 1.000 at 4 % of a base of 10.000 (DM 24/02/1973).
    d.ouIncassiDaVent = E("12200");
    const struct {
        double aliquota;
        const char *base, *perc, *imponibile, *imposta;
    } righe[] = {{22, "6000", "60", "6000", "1320"},
                 {10, "3000", "30", "3327.27", "332.73"},
                 {4, "1000", "10", "1173.08", "46.92"}};
    qint16 i = 0;
    for (const auto &r : righe) {
        ++i;
        d.odAliquotaXIncDaVent(i, r.aliquota);
        d.ouSomBaseXAliq(i, E(r.base));
        d.ouPercInciXAliq(i, E(r.perc));
        d.ouImponibXAliq(i, E(r.imponibile));
        d.ouImpostaXAliq(i, E(r.imposta));
    }
    d.ouImponibTrasp = E("700");
    d.ouImpostaTrasp = E("154");
    p.st.oiTipoChiusura = ChiuIva::TipoChiusura::Annuale;
}

const CasoAtteso CasiBlocchi[] = {
    {"vendite_particolari.txt", VenditeSpeciali, 0},
    {"vendite_particolari_dettaglio.txt", VenditeSpeciali, 1},
    {"vendite_di_cui.txt", VenditeDiCui, 0},
    {"vendite_di_cui_dettaglio.txt", VenditeDiCui, 1},
    {"acquisti_particolari.txt", AcquistiSpeciali, 0},
    {"acquisti_particolari_dettaglio.txt", AcquistiSpeciali, 1},
    {"corrispettivi_ventilati.txt", CorrispettiviVentilati, 1},
};
INSTANTIATE_TEST_SUITE_P(Blocchi, StampaAttesa, testing::ValuesIn(CasiBlocchi), NomeCasoAtteso);

// Every total of the sales blocks is the sum of the fixture's amounts it describes.
TEST(BlocchiRegistri, TotaliDelleVenditeSpeciali)
{
    LiquidazioneProva p;
    VenditeSpeciali(p);
    const QStringList righe = Righe(p.Testo());
    // The kind total's heading leaves the intra-EU part out: 2.000 + 500 + 50 + 1.000 of ordinary and
    // intra-EU sales less 550 intra-EU; VAT 440 + 110 + 220 less 110.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("VENDITE "))), V({"3000", "660"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Debito iva da cessione di beni usati"))), V({"36.07"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Vendite compensative da Reverse Charge"))),
              V({"400", "76"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Esenti Reverse Charge"))), V({"70"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Vendite Intra-CEE"))), V({"550", "110"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Esenti Intra Cee"))), V({"90"}));
    // Non-EU 400 + San Marino 200 taxable, 88 + 20 VAT.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Vendite Autofatture"))), V({"600", "108"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Esenti Importaz./Autofatture"))), V({"60"}));
    // Ordinary and intra-EU 3.550, reverse charge 400, imports 600; VAT 770 + 76 + 108.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("VENDITE TOTALE"))), V({"4550", "954"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Totale Vendite (01)"))), V({"3550", "734"}));
    // The register that printed special labels gets no plain exempt summary; the kind total does.
    EXPECT_EQ(righe.filter(QStringLiteral("Riepilogo Esenti VENDITE")).size(), 1);
    // 3.550 + 400 + 600 with the exempt 60 + 90 + 70.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("** TOTALE VENDITE (+ Esenti)"))), V({"4770"}));
    // The used-goods line belongs to the kind total alone.
    EXPECT_EQ(righe.filter(QStringLiteral("Debito iva da cessione di beni usati")).size(), 1);
}

// The "of which" lines show parts of the sales; a rate with VAT and no taxable amount is not listed,
// and the entry's VAT, which holds it, still shows on the closing line.
TEST(BlocchiRegistri, DiCuiNonNascondeIlTotaleDellImposta)
{
    LiquidazioneProva p;
    VenditeDiCui(p);
    p.st.oiDetta = 1;
    const QStringList righe = Righe(p.Testo());
    const qsizetype trasporti = righe.indexOf(RigaCon(righe, QStringLiteral("di cui trasportatori")));
    ASSERT_GE(trasporti, 0);
    EXPECT_EQ(Importi(righe.at(trasporti)), V({"800", "176"}));
    EXPECT_TRUE(righe.at(trasporti).endsWith(QStringLiteral("22 %")));
    EXPECT_EQ(Importi(righe.at(trasporti + 1)), V({"800", "181"}));
    // Collected 1.000 less the lapsed 200: 800, VAT 184 - 44 = 140; by rate 500 and 300.
    const qsizetype cassa = righe.indexOf(RigaCon(righe, QStringLiteral("iva per cassa per incasso")));
    ASSERT_GE(cassa, 0);
    EXPECT_EQ(Importi(righe.at(cassa)), V({"500", "110"}));
    EXPECT_EQ(Importi(righe.at(cassa + 1)), V({"300", "30"}));
    EXPECT_EQ(Importi(righe.at(cassa + 2)), V({"800", "140"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("di cui incassata nell'anno di emissione"))),
              V({"500", "110"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("iva per cassa per decorrenza anno"))), V({"200", "44"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("di cui per incasso iva ad esigibilità differita"))),
              V({"250", "55"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("fatture emesse con iva ad esigibilità differita"))),
              V({"400", "88"}));
    // The agricultural compensation of art. 34 DPR 633/1972: 1.000 charged less 880.
    const QString agricolo = RigaCon(righe, QStringLiteral("calcolo pro rata agricolo"));
    EXPECT_TRUE(agricolo.contains(QStringLiteral("120,00 ( 1.000,00 - 880,00 )"))) << agricolo.toStdString();
}

// A detailed block whose rates carry VAT only: the label keeps the entry's amounts on its line and
// the next label starts a line of its own.
TEST(BlocchiRegistri, DiCuiSenzaRigheDiAliquota)
{
    LiquidazioneProva p;
    p.tot.Ordinarie(u'V', "01", 22, "1000", "220");
    p.tot.Trasporti("01", 22, "0", "12");
    p.tot.SplitPayment(u'V', "01", 22, "100", "22");
    p.st.oiDetta = 1;
    const QStringList righe = Righe(p.Testo());
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("di cui trasportatori"))), V({"0", "12"}));
    EXPECT_TRUE(
        RigaCon(righe, QStringLiteral("fatture emesse con split payment")).endsWith(QStringLiteral("22 %")));
}

// The deductible purchases: per-register percentages and the kind total with the period's VAT.
TEST(BlocchiRegistri, AcquistiDetraibiliPerRegistro)
{
    LiquidazioneProva p;
    AcquistiSpeciali(p);
    const QStringList righe = Righe(p.Testo());
    // Ordinary, deferred and cash-basis paid 1.000 + 150 + 500 + 200 + 100, intra-EU 600, reverse
    // charge 250, imports 300 + 100; VAT 220 + 33 + 50 + 20 + 22, 132, 55, 30 + 22.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("ACQUISTI TOTALE"))), V({"3200", "584"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("ACQUISTI DETRAIBILI (100%)"))), V({"492"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("ACQUISTI DETRAIBILI (prorata: 50%)"))), V({"46"}));
    const QString totale = RigaCon(righe, QStringLiteral("ACQUISTI DETRAIBILI"));
    EXPECT_EQ(totale.trimmed().section(QStringLiteral("  "), 0, 0), QStringLiteral("ACQUISTI DETRAIBILI"));
    EXPECT_EQ(Importi(totale), V({"538"}));
    // The first register printed special labels: no plain exempt summary of its own.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Esenti Intra Cee"))), V({"40"}));
    // San Marino imports keep the register's plain summary: the second register has none, the first
    // printed a marked label.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Importazioni RSM"))), V({"100", "22"}));
}

struct CasoProrata {
    double perc;
    bool percLibri;
    const char *etichetta;
};

// The pro-rata label of a single percentage for the kind, or of a register's own percentage,
// rounded as art. 19-bis c.1 DPR 633/1972: 12,5 gives 12.
TEST(BlocchiRegistri, EtichettaProrata)
{
    const CasoProrata casi[] = {
        {80, false, "ACQUISTI DETRAIBILI (prorata: 80%)"},
        {12.5, false, "ACQUISTI DETRAIBILI (prorata: 12%)"},
        {12.51, false, "ACQUISTI DETRAIBILI (prorata: 13%)"},
        {66.666, false, "ACQUISTI DETRAIBILI (prorata: 67%)"},
        {33.3, false, "ACQUISTI DETRAIBILI (prorata: 33%)"},
        {99.999, false, "ACQUISTI DETRAIBILI (prorata: 100%)"},
        {100, false, nullptr},
        {0, false, nullptr},
        {100, true, "ACQUISTI DETRAIBILI (prorata: 100%)"},
        {0, true, "ACQUISTI DETRAIBILI (prorata: 0%)"},
    };
    for (const CasoProrata &c : casi) {
        SCOPED_TRACE(testing::Message() << c.perc << " " << c.percLibri);
        LiquidazioneProva p;
        p.tot.Ordinarie(u'A', "01", 22, "1000", "220");
        if (c.percLibri) {
            // One register with a percentage of its own prints the kind total alone, labelled with it.
            p.ive->obPercDetrAcqLibri(QStringLiteral("A~ç~"), true);
            p.tot.Totale(u'A').odPercDetrAcqLibri = c.perc;
            p.st.oiUnicaDetraib = 1;
            p.st.odPercDetrAcqUnica = c.perc;
        } else {
            p.dati->odPercDetrAcq = c.perc;
        }
        const QStringList righe = Righe(p.Testo());
        const QString riga = RigaCon(righe, QStringLiteral("ACQUISTI DETRAIBILI"));
        if (!c.etichetta) {
            EXPECT_EQ(riga, QString());
            continue;
        }
        EXPECT_TRUE(riga.trimmed().startsWith(QString::fromUtf8(c.etichetta) + QStringLiteral("  ")))
            << riga.toStdString();
    }
}

// The ventilated rows add up to the receipts ventilated and to "CORRISPETTIVI VENTILATI"; the base
// rows to their total; each row's total is its taxable amount and VAT (DM 24/02/1973).
TEST(BlocchiRegistri, VentilazioneSommaIncassi)
{
    LiquidazioneProva p;
    CorrispettiviVentilati(p);
    const QStringList righe = Righe(p.Testo());
    const qsizetype intest = righe.indexOf(RigaCon(righe, QStringLiteral("Incassi Ventilati")));
    ASSERT_GE(intest, 0);
    Valuta imponibile, imposta;
    for (int i = 1; i <= 3; ++i) {
        const QList<Valuta> riga = Importi(righe.at(intest + i));
        ASSERT_EQ(riga.size(), 3) << righe.at(intest + i).toStdString();
        EXPECT_EQ(riga.at(0) + riga.at(1), riga.at(2));
        imponibile += riga.at(0);
        imposta += riga.at(1);
    }
    EXPECT_EQ(imponibile + imposta, E("12200"));
    EXPECT_EQ(Importi(righe.at(intest + 4)), (QList<Valuta>{imponibile, imposta, E("12200")}));
    EXPECT_TRUE(righe.at(intest + 4).trimmed().startsWith(QStringLiteral("CORRISPETTIVI VENTILATI")));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Totale Base ventilazione"))), V({"10000"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Totale incassi da ventilare"))), V({"12200"}));
    // The bare rate and the incidence with five decimals.
    const qsizetype base = righe.indexOf(RigaCon(righe, QStringLiteral("Base ventilazione")));
    ASSERT_GE(base, 0);
    EXPECT_EQ(righe.at(base + 1).simplified(), QStringLiteral("22 6.000,00 60,00000"));
    EXPECT_EQ(righe.at(base + 3).simplified(), QStringLiteral("4 1.000,00 10,00000"));
    // Two sales registers at the annual closing: the road haulage carried over in the kind total.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Iva trasportatori da rimandare all'anno successivo:"))),
              V({"700", "154"}));
    EXPECT_EQ(righe.filter(QStringLiteral("Iva trasportatori")).size(), 1);
}

// The two tables of the ventilation stay on one page, with the line that says they spread the
// receipts by the year before's purchases: a page too short for them under the receipts heading
// starts a new one before the table.
TEST(BlocchiRegistri, VentilazioneTuttaSuUnaPagina)
{
    for (const qint16 annoBase : {0, 2022})
        for (int righePagina = 26; righePagina <= 40; ++righePagina) {
            SCOPED_TRACE(testing::Message() << annoBase << " " << righePagina);
            LiquidazioneProva p;
            CorrispettiviVentilati(p);
            p.dati->oiAnnoBaseVent = annoBase;
            const auto u = p.Testo(132, righePagina);
            ASSERT_EQ(u.esito, EsitoStampa::Completata);
            for (const QStringList &pagina : u.pagine) {
                if (RigaCon(pagina, QStringLiteral("Totale incassi da ventilare")).isEmpty())
                    continue;
                EXPECT_TRUE(pagina.join(u'\n').contains(QStringLiteral("CORRISPETTIVI VENTILATI")));
            }
        }
}

// Receipts spread by the year before's purchases for resale: one line under the receipts names that
// year and says the settled year has none, up to the period or in the whole year. On a drawn page it
// stays inside the sheet's margins of 5 mm; in fixed-length text it is whole.
TEST(BlocchiRegistri, VentilazioneSugliAcquistiDellAnnoPrima)
{
    for (const bool annuale : {false, true}) {
        SCOPED_TRACE(annuale);
        const QString riga =
            QStringLiteral(
                "Corrispettivi ventilati sugli acquisti per la rivendita dell'anno 2022: l'anno 2023 non"
                " ne ha") +
            (annuale ? QString() : QStringLiteral(" fino al periodo"));
        LiquidazioneProva p;
        CorrispettiviVentilati(p);
        if (!annuale)
            p.st.oiTipoChiusura = ChiuIva::TipoChiusura::Periodica;
        p.dati->oiAnnoBaseVent = 2022;
        const QStringList righe = Righe(p.Testo());
        const qsizetype incassi =
            righe.indexOf(RigaCon(righe, QStringLiteral("Totale incassi da ventilare")));
        ASSERT_GE(incassi, 0);
        EXPECT_EQ(righe.value(incassi + 1).simplified(), riga);
        EXPECT_TRUE(righe.value(incassi + 2).trimmed().startsWith(QStringLiteral("Base ventilazione")));

        LiquidazioneProva g;
        CorrispettiviVentilati(g);
        if (!annuale)
            g.st.oiTipoChiusura = ChiuIva::TipoChiusura::Periodica;
        g.dati->oiAnnoBaseVent = 2022;
        g.opz.oiStaVid = OpzSta::Stampante;
        QList<PaginaStampa> pagine;
        ASSERT_EQ(g.Avvia(std::make_unique<UscitaCopiata>(&pagine)), EsitoStampa::Completata);
        int trovate = 0;
        for (const PaginaStampa &pagina : pagine)
            for (const OpDisegno &op : pagina.operazioni)
                if (op.tipo == OpDisegno::Testo && op.testo == riga) {
                    ++trovate;
                    EXPECT_GE(op.x1, 5.0);
                    EXPECT_LE(op.x2, pagina.larghezza - 5.0) << pagina.larghezza;
                }
        EXPECT_EQ(trovate, 1);
    }
}

// A rate whose purchases for resale add up below zero takes no share of the receipts: it prints no line of
// the base's table, whose total stays what was spread, and one line under that total names it with its
// amount. On a drawn page it stays inside the sheet's margins of 5 mm; in fixed-length text it is whole.
TEST(BlocchiRegistri, AliquotaSottoZeroEsclusaDallaVentilazione)
{
    const QString riga =
        QStringLiteral("Aliquota 5 esclusa dalla ventilazione: acquisti per la rivendita sotto zero (-610,00)");
    const auto sottoZero = [](LiquidazioneProva &p) {
        CorrispettiviVentilati(p);
        p.dati->odAliquotaXIncDaVent(4, 5);
        p.dati->ouSomBaseXAliq(4, E("-610"));
    };
    LiquidazioneProva p;
    sottoZero(p);
    const QStringList righe = Righe(p.Testo());
    const qsizetype totale = righe.indexOf(RigaCon(righe, QStringLiteral("Totale Base ventilazione")));
    ASSERT_GE(totale, 0);
    EXPECT_TRUE(righe.at(totale).contains(QStringLiteral("10.000,00"))) << righe.at(totale).toStdString();
    EXPECT_EQ(righe.value(totale + 1).simplified(), riga);
    EXPECT_EQ(righe.filter(QStringLiteral("-610,00")), QStringList{righe.value(totale + 1)});

    LiquidazioneProva g;
    sottoZero(g);
    g.opz.oiStaVid = OpzSta::Stampante;
    QList<PaginaStampa> pagine;
    ASSERT_EQ(g.Avvia(std::make_unique<UscitaCopiata>(&pagine)), EsitoStampa::Completata);
    int trovate = 0;
    for (const PaginaStampa &pagina : pagine)
        for (const OpDisegno &op : pagina.operazioni)
            if (op.tipo == OpDisegno::Testo && op.testo == riga) {
                ++trovate;
                EXPECT_GE(op.x1, 5.0);
                EXPECT_LE(op.x2, pagina.larghezza - 5.0) << pagina.larghezza;
            }
    EXPECT_EQ(trovate, 1);
}

// Whatever the page length, no line prints in the bottom margin and every page has its length.
TEST(BlocchiRegistri, NessunaRigaOltreIlPiedeDellaPagina)
{
    for (int righePagina = 20; righePagina <= 60; righePagina += 3) {
        for (void (*fixture)(LiquidazioneProva &) :
             {VenditeSpeciali, VenditeDiCui, AcquistiSpeciali, CorrispettiviVentilati}) {
            SCOPED_TRACE(righePagina);
            LiquidazioneProva p;
            fixture(p);
            p.st.oiDetta = 1;
            const auto u = p.Testo(132, righePagina);
            ASSERT_EQ(u.esito, EsitoStampa::Completata);
            ASSERT_EQ(u.testo.count(u'\n') % righePagina, 0);
            for (const QStringList &pagina : u.pagine) {
                EXPECT_EQ(pagina.value(righePagina - 1), QString());
                EXPECT_EQ(pagina.value(righePagina - 2), QString());
            }
        }
    }
}

// The recording back end, with the fonts the job used, kept by the test.
class UscitaFont : public UscitaRegistra
{
public:
    explicit UscitaFont(QList<std::pair<QString, FontSta>> *righe) : m_righe(righe) {}
    QString Pagina(const PaginaStampa &p, bool ultima) override
    {
        for (const OpDisegno &o : p.operazioni)
            if (o.tipo == OpDisegno::Testo)
                m_righe->append({o.testo, contesto.font->at(o.font)});
        return UscitaRegistra::Pagina(p, ultima);
    }

private:
    QList<std::pair<QString, FontSta>> *m_righe;
};

// The cash-basis lines of collections and of the lapsed year print in italics, restored after each
// block; the invoices issued and the lines after them print upright.
TEST(BlocchiRegistri, CassaInCorsivo)
{
    LiquidazioneProva p;
    VenditeDiCui(p);
    p.opz.oiStaVid = OpzSta::Stampante;
    QList<std::pair<QString, FontSta>> testi;
    ASSERT_EQ(p.Avvia(std::make_unique<UscitaFont>(&testi)), EsitoStampa::Completata);
    const auto font = [&](const char *testo) {
        for (const auto &[t, f] : testi)
            if (t == QString::fromUtf8(testo))
                return f;
        ADD_FAILURE() << "not printed: " << testo;
        return FontSta();
    };
    EXPECT_TRUE(font("iva per cassa per incasso").Italic);
    EXPECT_TRUE(font("di cui incassata nell'anno di emissione ").Italic);
    EXPECT_TRUE(font("iva per cassa per decorrenza anno").Italic);
    EXPECT_FALSE(font("fatture emesse con iva per cassa").Italic);
    EXPECT_FALSE(font("calcolo pro rata agricolo").Italic);
    EXPECT_FALSE(font("Totale operazioni Attive (al netto dell'iva):").Italic);
}

} // namespace

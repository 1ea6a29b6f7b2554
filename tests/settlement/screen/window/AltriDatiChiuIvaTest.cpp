// The other-data model: the lines of the period's return loaded from the period figures, the
// derived lines recomputed as the user edits, the payment block against the year's minimum
// payment, the checks of a field left and of the confirmation, and the figures written back.
// The fields are checked by the frame's own routines and the bank decoded by the lookup
// component over a real company.
#include "AltriDatiChiuIva.h"
#include "AziAiuto.h"
#include "AziendaChiuIva.h"
#include "AziendaProva.h"
#include "AziendaUtilAiuto.h"
#include "CampiAltriDati.h"
#include "Globali.h"
#include "StampaQt.h"
#include "UtilComuni.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using ChiuIva::TipoChiusura;

namespace
{

class ModelloAltriDati : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_az.Errore().isEmpty()) << m_az.Errore().toStdString();
        m_az.Esegui(
            QStringLiteral("INSERT INTO Banche (Banca, Descrizione, ABI, CAB) VALUES"
                           " ('B1', 'Banca Uno', '01005', '02400'), ('B2', 'Banca Due', '03069', '01600')"));
        m_aiuto.Inizializza(nullptr, nullptr, &m_az.db, m_az.conn, qint32(0x80000005), 255);
        AziendaUtil::Impostazioni() = {};
        AziendaUtil::Impostazioni().ggAziAiuti = &m_aiuto;
        gsArrotIvaEuro = QStringLiteral("A");
        gsDataMinima.clear();
        d->osFormVal = QStringLiteral("#,##0.00");
        d->osTipoLiq = QStringLiteral("M");
        d->oiPeriod = 5;
        d->ouImpMinVersIva = E("100");
        d->osLireEuroGen = QStringLiteral("E");
    }
    void TearDown() override { AziendaUtil::Impostazioni() = {}; }

    void Carica(TipoChiusura tipo = TipoChiusura::Periodica, int anno = 2024,
                const QString &tipoSta = QStringLiteral("Prova"))
    {
        m.ogChiuIvaDati = d;
        m.tipoChiusura = tipo;
        m.oiAnno = qint16(anno);
        m.osTipoSta = tipoSta;
        m.msFormVal = UtilComuni::MascheraNumero(2, QStringLiteral("#,###"));
        m.decimali = {0, 2, QStringLiteral("A")};
        m.Carica(QStringLiteral("Modello F24"));
    }
    // A field typed as the user does: it gets the focus, takes the text and is left.
    QStringList Digita(int indice, const QString &testo)
    {
        m.GotFocus(indice);
        m.Campo(indice).testo = testo;
        return m.LostFocus(indice);
    }
    QString T(int indice) { return m.Campo(indice).testo; }
    StatoControllo &C(const char *nome) { return m.Controllo(QString::fromLatin1(nome)); }
    bool BloccoVersamento() { return m.Campo(230).visibile; }

    AziendaProva m_az{Backend::SQLite};
    AziAiuto m_aiuto;
    QLineEdit m_banca;
    QLabel m_descrBanca;
    CampiAltriDati m_campi{&m_banca, &m_descrBanca};
    AltriDatiChiuIva m{m_campi};
    std::shared_ptr<scChiuIvaDati> d = std::make_shared<scChiuIvaDati>();
};

// ---- derived lines ----------------------------------------------------------------------------

TEST_F(ModelloAltriDati, VP12SuUnSoloLato)
{
    const struct {
        const char *vp10, *vp11;
        const char *debito, *credito;
    } casi[] = {
        {"1000", "300", "700,00", ""}, {"300", "1000", "", "700,00"}, {"1234.56", "0", "1.234,56", ""}};
    for (const auto &c : casi) {
        d->ouVP10 = E(c.vp10);
        d->ouVP11 = E(c.vp11);
        Carica();
        EXPECT_EQ(T(70), QString::fromLatin1(c.debito)) << c.vp10 << " " << c.vp11;
        EXPECT_EQ(T(80), QString::fromLatin1(c.credito)) << c.vp10 << " " << c.vp11;
    }
    // VP10 equal to VP11: the debit shows zero in the window's mask, the credit nothing.
    d->ouVP10 = d->ouVP11 = E("500");
    Carica();
    EXPECT_EQ(T(70), UtilComuni::Formatta(Variant(Valuta()), m.msFormVal));
    EXPECT_EQ(T(80), QString());
}

TEST_F(ModelloAltriDati, RisultatoZeroEUnCredito)
{
    d->ouVP10 = d->ouVP11 = E("1000");
    d->osVP22Banca = QStringLiteral("B1");
    Carica();
    EXPECT_TRUE(C("LabVP17Cre").visibile);
    EXPECT_EQ(C("LabVP17Cre").testo, QStringLiteral("0,00"));
    EXPECT_FALSE(C("LabVP17Deb").visibile);
    EXPECT_EQ(T(200), QString());
    EXPECT_EQ(T(202), QStringLiteral("0,00"));
    EXPECT_EQ(T(205), QString());
    EXPECT_EQ(T(240), QString());
    EXPECT_FALSE(BloccoVersamento());
}

TEST_F(ModelloAltriDati, VP16Proposto)
{
    // The yearly credit K offset in the first period: what the period owes after VP18, the EU
    // car payments and the advance, less what the previous credits already cover, never more
    // than K less the F24 use.
    const struct {
        const char *k, *vp10, *vp11, *vp15Cre, *vp18, *autoUE, *vp20, *f24;
        const char *vp16;
    } casi[] = {
        {"1000", "800", "0", "0", "0", "0", "0", "0", "800,00"},
        {"1000", "1500", "0", "0", "0", "0", "0", "0", "1.000,00"},
        {"1000", "1500", "0", "0", "0", "0", "0", "300", "700,00"},
        {"300", "1000", "0", "400", "0", "0", "0", "0", "300,00"},
        {"1000", "600", "0", "0", "100", "0", "200", "0", "300,00"},
        {"1000", "600", "0", "0", "0", "250", "0", "0", "350,00"},
        {"1000", "0", "500", "0", "0", "0", "0", "0", "0,00"},
    };
    for (const auto &c : casi) {
        d->oiPeriod = 1;
        d->ouCreditoCompensabile = E(c.k);
        d->ouVP10 = E(c.vp10);
        d->ouVP11 = E(c.vp11);
        d->ouVP15Cre = E(c.vp15Cre);
        d->ouVP18 = E(c.vp18);
        d->ouVersAutoUE = E(c.autoUE);
        d->ouVP20 = E(c.vp20);
        d->ouCredF24 = E(c.f24);
        Carica();
        EXPECT_EQ(T(140), QString::fromLatin1(c.vp16)) << c.k << " " << c.vp10 << " " << c.vp15Cre;
    }
}

TEST_F(ModelloAltriDati, VP16SbloccatoUsaLImportoDigitato)
{
    d->oiPeriod = 4;
    d->ouCreditoCompensabile = E("1000");
    d->ouVP10 = E("900");
    d->ouVP16 = E("250");
    d->obForzatoCredMesiPrec = true;
    d->obForzatoCredIniAnno = true;
    Carica();
    EXPECT_TRUE(C("CheAbilVP16").visibile);
    EXPECT_TRUE(C("CheAbilVP16").spuntato);
    EXPECT_TRUE(m.Campo(140).abilitato);
    // The typed VP16 enters the credits instead of K, and the F24 use is not subtracted.
    EXPECT_EQ(T(140), QStringLiteral("250,00"));
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("650,00"));
    Digita(140, QStringLiteral("400"));
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("500,00"));
    EXPECT_EQ(C("LabF24").testo, QStringLiteral("(Dispon.:600,00)"));
    m.CheAbilVP16_Click(false);
    EXPECT_FALSE(m.Campo(140).abilitato);
    EXPECT_EQ(T(140), QStringLiteral("900,00"));
}

TEST_F(ModelloAltriDati, InteressiTrimestraliCalcolatiEDigitati)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 2;
    d->odIncrIvaTrim = 1;
    d->ouVP10 = E("10000");
    d->ouVP11 = E("2000");
    d->ouVP15Deb = E("300");
    d->ouVP18 = E("500");
    d->ouVP20 = E("1000");
    Carica();
    // 1 % of what the quarter owes (art. 7 DPR 542/1999), by the settlement's one interest rule.
    const Valuta atteso = ChiuIva::CalcolaInteressiTrimestrali(
        {E("10000"), E("2000"), E("300"), {}, {}, E("500"), {}, E("1000")}, 1, u"E",
        {0, 2, QStringLiteral("A")});
    EXPECT_EQ(atteso, E("68"));
    EXPECT_EQ(T(180), QStringLiteral("68,00"));
    EXPECT_EQ(T(200), QStringLiteral("6.868,00"));
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("6.868,00"));

    // A typed VP19 survives the recomputation its own change starts...
    Digita(180, QStringLiteral("50"));
    EXPECT_EQ(T(180), QStringLiteral("50,00"));
    EXPECT_EQ(T(200), QStringLiteral("6.850,00"));
    // ...and the next change of any other line computes it again.
    Digita(170, QStringLiteral("600"));
    EXPECT_EQ(T(180), QStringLiteral("67,00"));
    EXPECT_EQ(T(200), QStringLiteral("6.767,00"));

    // In a credit period a typed VP19 is replaced by nothing.
    Digita(60, QStringLiteral("20000"));
    Digita(180, QStringLiteral("30"));
    EXPECT_EQ(T(180), QString());
}

TEST_F(ModelloAltriDati, InteressiSoloPerITrimestrali)
{
    d->ouVP10 = E("10000");
    d->odIncrIvaTrim = 1;
    Carica();
    EXPECT_EQ(T(180), QString());
    EXPECT_EQ(T(200), QStringLiteral("10.000,00"));

    // The annual closing of a quarterly payer shows the interest already paid in the year, and
    // adds that of the annual balance unless the fourth quarter's payment is taken into account.
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 0;
    d->ouVP19 = E("45");
    Carica(TipoChiusura::Annuale);
    EXPECT_EQ(T(180), QStringLiteral("45,00"));
    EXPECT_EQ(T(275), QStringLiteral("100,45"));
    EXPECT_EQ(T(200), QStringLiteral("10.145,45"));
    m.obTenerConto = true;
    m.RicalcolaCampi(false);
    EXPECT_EQ(T(275), QStringLiteral("0,00"));
    EXPECT_EQ(T(200), QStringLiteral("10.045,00"));
}

// A quarter carried under the minimum payment owes no interest; the third quarter of 2024 is paid
// whatever its amount, with its 1 % (art. 7 c.1 lett. a DPR 542/1999, art. 1 c.4 DPR 100/1998).
TEST_F(ModelloAltriDati, InteressiDelTrimestreRiportato)
{
    d->osTipoLiq = QStringLiteral("T");
    d->odIncrIvaTrim = 1;
    d->ouVP10 = E("260");
    d->ouVP11 = E("200");
    d->osVP22Banca = QStringLiteral("B1");
    // The amounts to pay as the computation leaves them.
    d->oiPeriod = 2;
    d->ouVP21 = E("60");
    Carica();
    EXPECT_EQ(T(180), QString());
    EXPECT_EQ(T(200), QStringLiteral("60,00"));
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("60,00"));
    EXPECT_FALSE(BloccoVersamento());
    EXPECT_EQ(T(205), QString());

    d->oiPeriod = 3;
    d->ouVP21 = E("60.6");
    Carica();
    EXPECT_EQ(T(180), QStringLiteral("0,60"));
    EXPECT_EQ(T(200), QStringLiteral("60,60"));
    EXPECT_TRUE(BloccoVersamento());
    EXPECT_EQ(T(205), QStringLiteral("60,60"));
}

// At the annual closing the interest already paid with the quarters counts before the year's
// outcome is taken for a debit or a credit: a credit of 3,00 with 3,90 of interest is a debit of
// 0,90, on which the annual return adds its 1 %.
TEST_F(ModelloAltriDati, AnnualeInteressiPrimaDelRisultato)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 0;
    d->odIncrIvaTrim = 1;
    d->ouVP10 = E("1000");
    d->ouVP11 = E("1003");
    d->ouVP19 = E("3.9");
    Carica(TipoChiusura::Annuale);
    EXPECT_EQ(T(180), QStringLiteral("3,90"));
    EXPECT_TRUE(C("LabVP17Deb").visibile);
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("0,90"));
    EXPECT_FALSE(C("LabVP17Cre").visibile);
    EXPECT_EQ(C("LabVP17Cre").testo, QString());
    EXPECT_EQ(T(202), QStringLiteral("0,90"));
    EXPECT_EQ(T(275), QStringLiteral("0,01"));
    EXPECT_EQ(T(200), QStringLiteral("0,91"));
    m.obTenerConto = true;
    m.RicalcolaCampi(false);
    EXPECT_EQ(T(275), QStringLiteral("0,00"));
    EXPECT_EQ(T(200), QStringLiteral("0,90"));

    // A credit larger than the interest stays a credit: 5,00 less 3,90 leaves 1,10.
    d->ouVP11 = E("1005");
    m.obTenerConto = false;
    Carica(TipoChiusura::Annuale);
    EXPECT_EQ(C("LabVP17Cre").testo, QStringLiteral("1,10"));
    EXPECT_FALSE(C("LabVP17Deb").visibile);
    EXPECT_EQ(T(202), QStringLiteral("-1,10"));
    EXPECT_EQ(T(200), QString());
}

// The signed result equals the periodic communication's VP14: VP6 (VP4 less VP5) plus the
// previous debt, less the previous credit, the yearly credit, the EU car payments and the tax
// credits, plus the interest, less the advance.
TEST_F(ModelloAltriDati, VP21ComeIlVP14DellaComunicazione)
{
    auto vp14 = [](const char *vp4, const char *vp5, const char *vp7, const char *vp8, const char *vp9,
                   const char *vp10, const char *vp11, const char *vp12, const char *vp13) {
        return E(vp4) - E(vp5) + E(vp7) - E(vp8) - E(vp9) - E(vp10) - E(vp11) + E(vp12) - E(vp13);
    };
    // A credit with VP18 and an advance.
    d->oiPeriod = 2;
    d->ouVP10 = E("1000");
    d->ouVP11 = E("300");
    d->ouVP15Cre = E("200");
    d->ouVP18 = E("600");
    d->ouVP20 = E("150");
    Carica();
    EXPECT_EQ(UtilComuni::AValuta(Variant(T(202))),
              vp14("1000", "300", "0", "200", "0", "0", "600", "0", "150"));
    EXPECT_EQ(UtilComuni::AValuta(Variant(T(202))), E("-250"));
    EXPECT_EQ(T(200), QString());
    EXPECT_EQ(C("LabVP17Cre").testo, QStringLiteral("250,00"));

    // A quarter's debt with its interest, VP18, the EU car payments and an advance.
    d->osTipoLiq = QStringLiteral("T");
    d->odIncrIvaTrim = 1;
    d->ouVP10 = E("5000");
    d->ouVP11 = E("1000");
    d->ouVP15Cre = Valuta();
    d->ouVP18 = E("500");
    d->ouVersAutoUE = E("100");
    d->ouVP20 = E("1000");
    Carica();
    EXPECT_EQ(T(180), QStringLiteral("24,00"));
    EXPECT_EQ(UtilComuni::AValuta(Variant(T(202))),
              vp14("5000", "1000", "0", "0", "0", "100", "500", "24", "1000"));
    EXPECT_EQ(T(200), T(202));
    EXPECT_EQ(T(200), QStringLiteral("2.424,00"));
}

TEST_F(ModelloAltriDati, DueRicalcoliDannoGliStessiCampi)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 1;
    d->odIncrIvaTrim = 1;
    d->ouCreditoCompensabile = E("700");
    d->ouVP10 = E("3000");
    d->ouVP11 = E("800");
    d->ouVP20 = E("200");
    d->ouCredF24 = E("50");
    d->osVP22Banca = QStringLiteral("B1");
    Carica();
    const QMap<QString, StatoControllo> primo = m.Controlli();
    m.RicalcolaCampi(false);
    m.RicalcolaCampi(false);
    for (auto it = primo.cbegin(); it != primo.cend(); ++it) {
        const StatoControllo &s = m.Controlli().value(it.key());
        EXPECT_EQ(s.testo, it->testo) << it.key().toStdString();
        EXPECT_EQ(s.visibile, it->visibile) << it.key().toStdString();
        EXPECT_EQ(s.abilitato, it->abilitato) << it.key().toStdString();
        EXPECT_EQ(s.spuntato, it->spuntato) << it.key().toStdString();
    }
}

// ---- the minimum payment ----------------------------------------------------------------------

// An amount to pay equal to the year's minimum is not paid (DPR 100/1998 art. 1 c.4): 25,82 euro
// up to 2023, 100 euro from 2024 (D.Lgs. 1/2024 art. 9), when November's amount of a monthly payer
// and the third quarter's are paid whatever they are. The payment block, the proposed VP22 and the
// date check follow the same boundary.
TEST_F(ModelloAltriDati, SogliaDelVersamentoMinimo)
{
    const struct {
        int anno;
        const char *tipoLiq;
        int periodo;
        const char *minimo, *vp21;
        bool versa;
    } casi[] = {
        {2023, "M", 3, "25.82", "25.82", false},
        {2023, "M", 3, "25.82", "25.83", true},
        {2024, "M", 3, "100", "100", false},
        {2024, "M", 3, "100", "100.01", true},
        {2024, "M", 11, "100", "60", true},
        {2023, "M", 11, "25.82", "20", false},
        {2024, "T", 3, "100", "60", true},
        {2024, "T", 2, "100", "60", false},
        // A stored minimum above the legal one raises nothing.
        {2024, "M", 3, "150", "120", true},
        {2023, "M", 3, "100", "30", true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.anno << " " << c.tipoLiq << c.periodo << " " << c.vp21);
        d->osTipoLiq = QString::fromLatin1(c.tipoLiq);
        d->oiPeriod = qint16(c.periodo);
        d->ouImpMinVersIva = E(c.minimo);
        d->ouVP10 = d->ouVP21 = E(c.vp21);
        d->osVP22Banca = QStringLiteral("B1");
        d->osVP22ABI = QStringLiteral("01005");
        d->osVP22CAB = QStringLiteral("02400");
        Carica(TipoChiusura::Periodica, c.anno);
        const QString importo = UtilComuni::Formatta(Variant(E(c.vp21)), d->osFormVal);
        EXPECT_EQ(T(200), importo);
        EXPECT_EQ(BloccoVersamento(), c.versa);
        EXPECT_EQ(T(205), c.versa ? importo : QString());
        EXPECT_EQ(T(240), c.versa ? QStringLiteral("B1") : QString());
        // The same once a line is left.
        Digita(60, QStringLiteral("0"));
        EXPECT_EQ(BloccoVersamento(), c.versa);
        EXPECT_EQ(T(205), c.versa ? importo : QString());
        // A wrong payment date refuses the confirmation only when the amount is paid.
        m.Campo(230).testo = QStringLiteral("31/02/2024");
        const AltriDatiChiuIva::EsitoConferma esito = m.Conferma();
        EXPECT_EQ(esito.ok, !c.versa);
        EXPECT_EQ(esito.messaggio, c.versa ? QStringLiteral("Data non valida") : QString());
    }
}

TEST_F(ModelloAltriDati, DataTroppoPiccola)
{
    gsDataMinima = QStringLiteral("01/01/2000");
    d->ouVP10 = d->ouVP21 = E("500");
    Carica();
    EXPECT_TRUE(Digita(230, QStringLiteral("31/12/1999")).isEmpty());
    EXPECT_TRUE(m.Campo(230).errore);
    const AltriDatiChiuIva::EsitoConferma esito = m.Conferma();
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, QStringLiteral("Data troppo piccola"));
    Digita(230, QStringLiteral("16/06/2024"));
    EXPECT_FALSE(m.Campo(230).errore);
    EXPECT_TRUE(m.Conferma().ok);
    EXPECT_EQ(d->ovDataVersam.toString(), QStringLiteral("16/06/2024"));
    gsDataMinima.clear();
}

// ---- the bank ---------------------------------------------------------------------------------

TEST_F(ModelloAltriDati, BancaDiVersamento)
{
    d->ouVP10 = d->ouVP21 = E("500");
    d->osVP22Banca = QStringLiteral("B1");
    d->osVP22ABI = QStringLiteral("01005");
    d->osVP22CAB = QStringLiteral("02400");
    Carica();
    EXPECT_EQ(C("Lab(240)").testo, QStringLiteral("Banca Uno"));

    // Another bank brings its own ABI and CAB.
    Digita(240, QStringLiteral("B2"));
    EXPECT_EQ(T(250), QStringLiteral("03069"));
    EXPECT_EQ(T(260), QStringLiteral("01600"));
    EXPECT_EQ(C("Lab(240)").testo, QStringLiteral("Banca Due"));
    // Leaving the bank unchanged keeps the ABI and CAB the user typed.
    Digita(250, QStringLiteral("99999"));
    Digita(240, QStringLiteral("B2"));
    EXPECT_EQ(T(250), QStringLiteral("99999"));

    // An emptied bank takes the general data's again when the lines change.
    Digita(240, QString());
    Digita(250, QString());
    Digita(260, QString());
    Digita(50, QStringLiteral("600"));
    EXPECT_EQ(T(240), QStringLiteral("B1"));
    EXPECT_EQ(T(250), QStringLiteral("01005"));
    EXPECT_EQ(C("Lab(240)").testo, QStringLiteral("Banca Uno"));

    // A bank the lookup cannot find is wrong, and the confirmation says so before any other
    // wrong field.
    Digita(240, QStringLiteral("ZZ"));
    EXPECT_TRUE(m.Campo(240).errore);
    EXPECT_EQ(C("Lab(240)").testo, QString::fromLatin1(AziAiuto::Inesistente));
    Digita(170, QStringLiteral("abc"));
    EXPECT_EQ(
        m.Conferma().messaggio,
        QStringLiteral("Codice banca di versamento errata. Correggere in Dati generali per iva annuali"));
}

TEST_F(ModelloAltriDati, BancaCompletataAllaConfermaSoloSeSiVersa)
{
    for (const char *vp21 : {"100", "100.01"}) {
        d->ouVP10 = d->ouVP21 = E(vp21);
        d->osVP22Banca = QStringLiteral("B1");
        d->osVP22ABI = QStringLiteral("01005");
        d->osVP22CAB = QStringLiteral("02400");
        Carica();
        m.Campo(240).testo.clear();
        m.Campo(250).testo.clear();
        ASSERT_TRUE(m.Conferma().ok);
        const bool versa = E(vp21) > E("100");
        EXPECT_EQ(d->osVP22Banca, versa ? QStringLiteral("B1") : QString()) << vp21;
        EXPECT_EQ(d->osVP22ABI, versa ? QStringLiteral("01005") : QString()) << vp21;
    }
}

// ---- fields left ------------------------------------------------------------------------------

TEST_F(ModelloAltriDati, CreditiInfrannuali)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 2;
    d->ouCreditoCompensabile = E("800");
    d->ouVP11 = E("1500");
    d->odCredInfraAccantTot = E("300");
    d->odCredF24InfraAnnTot = E("100");
    Carica();
    EXPECT_EQ(C("LabCreAccantTot").testo, QStringLiteral("Cred.Infr.accantonato RESIDUO: 200,00"));
    EXPECT_TRUE(m.Campo(164).abilitato);
    // Only the period's credit less the yearly credit still left can be set aside.
    EXPECT_EQ(C("LabVP17Cre").testo, QStringLiteral("1.500,00"));
    EXPECT_EQ(Digita(164, QStringLiteral("700,01")),
              QStringList{QStringLiteral(
                  "Nel campo: Credito infrannuale da accantonare nel periodo si può mettere un "
                  "importo non superiore al credito del periodo (escluso il credito "
                  "compensabile di inizio anno rimasto): 700,00")});
    EXPECT_TRUE(m.Campo(164).errore);
    EXPECT_TRUE(Digita(164, QStringLiteral("100")).isEmpty());
    EXPECT_FALSE(m.Campo(164).errore);
    EXPECT_EQ(T(164), QStringLiteral("100,00"));
    // The credit used in F24: up to what is set aside, now and before.
    EXPECT_EQ(
        Digita(165, QStringLiteral("300,01")),
        QStringList{QStringLiteral("Nel campo: Credito infrannuale da utilizzare per F24 si può mettere un "
                                   "importo non superiore al Totale del credito accantonato più il credito "
                                   "accantonato in questo periodo:300,00")});
    EXPECT_TRUE(m.Campo(165).errore);
    EXPECT_TRUE(Digita(165, QStringLiteral("300")).isEmpty());
    EXPECT_FALSE(m.Campo(165).errore);
}

TEST_F(ModelloAltriDati, MetodoDellAcconto)
{
    d->osMetodoAcconto = QStringLiteral("3");
    d->ouVP20 = E("400");
    Carica();
    EXPECT_EQ(C("Combo(182)").scelta, 2);
    Digita(190, QStringLiteral("0"));
    EXPECT_EQ(C("Combo(182)").scelta, -1);
    EXPECT_EQ(T(182), QString());
    Digita(190, QStringLiteral("250"));
    EXPECT_EQ(C("Combo(182)").scelta, 0);
    EXPECT_EQ(T(182), QStringLiteral("1"));
    m.Combo_Click(3);
    EXPECT_EQ(T(182), QStringLiteral("4"));
    m.Combo_Canc();
    EXPECT_EQ(T(182), QString());
    // A stored method other than 1 to 4 shows no choice.
    d->osMetodoAcconto = QStringLiteral("7");
    Carica();
    EXPECT_EQ(C("Combo(182)").scelta, -1);
}

// The advance belongs to December's settlement or to the fourth quarter's, where the annual
// closing reads it (art. 6 c.2 L. 405/1990): elsewhere it is refused and its line marked.
TEST_F(ModelloAltriDati, AccontoSoloNellUltimoPeriodo)
{
    const struct {
        const char *tipoLiq;
        int periodo;
        const char *messaggio; // empty: accepted
    } casi[] = {
        {"M", 11, "VP20 - L'acconto si indica solo nella liquidazione di dicembre (periodo 12)"},
        {"M", 12, ""},
        {"T", 3, "VP20 - L'acconto si indica solo nella liquidazione del quarto trimestre (periodo 4)"},
        {"T", 4, ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.tipoLiq << c.periodo);
        d->osTipoLiq = QString::fromLatin1(c.tipoLiq);
        d->oiPeriod = qint16(c.periodo);
        d->ouVP10 = E("5000");
        d->ouVP21 = E("4000");
        d->ouVP20 = Valuta();
        d->osVP22Banca = QStringLiteral("B1");
        Carica();
        Digita(190, QStringLiteral("1000"));
        m.Campo(230).testo = QStringLiteral("16/01/2025");
        const AltriDatiChiuIva::EsitoConferma esito = m.Conferma();
        EXPECT_EQ(esito.messaggio, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(esito.ok, !*c.messaggio);
        EXPECT_EQ(m.Campo(190).errore, bool(*c.messaggio));
        EXPECT_EQ(d->ouVP20, *c.messaggio ? Valuta() : E("1000"));
    }
}

TEST_F(ModelloAltriDati, TestoCheNonEUnImporto)
{
    Carica();
    Digita(50, QStringLiteral("mille"));
    EXPECT_TRUE(m.Campo(50).errore);
    EXPECT_EQ(T(50), QStringLiteral("mille"));
    EXPECT_EQ(T(70), UtilComuni::Formatta(Variant(Valuta()), m.msFormVal));
    Digita(50, QStringLiteral("1000"));
    EXPECT_FALSE(m.Campo(50).errore);
    EXPECT_EQ(T(50), QStringLiteral("1.000,00"));
}

// ---- confirmation and storing -----------------------------------------------------------------

TEST_F(ModelloAltriDati, ControlliDellaConfermaInOrdine)
{
    d->ouVP10 = d->ouVP21 = E("500");
    d->osVP22Banca = QStringLiteral("B1");
    Carica();
    // Every fault at once; each is reported only once those before it are put right.
    m.Campo(70).testo = QStringLiteral("10");
    m.Campo(80).testo = QStringLiteral("10");
    m.Campo(90).testo = QStringLiteral("5");
    m.Campo(100).testo = QStringLiteral("5");
    m.Campo(120).testo = QStringLiteral("1");
    m.Campo(130).testo = QStringLiteral("1");
    C("LabVP17Cre").testo = QStringLiteral("20,00");
    m.Campo(230).testo = QStringLiteral("40/01/2024");
    m.Campo(210).testo = QStringLiteral("20,01");
    m.Campo(190).testo = QStringLiteral("100");
    m.Campo(240).errore = true;
    m.Campo(175).errore = true;
    m.Campo(60).errore = true;

    const struct {
        const char *messaggio;
        std::function<void()> rimedio;
    } passi[] = {
        {"VP12 - Compilare solo il debito o solo il credito", [&] { m.Campo(80).testo.clear(); }},
        {"VP13 - Compilare solo il debito o solo il credito",
         [&] { m.Campo(100).testo = QStringLiteral("0"); }},
        {"VP15 - Compilare solo il debito o solo il credito", [&] { m.Campo(130).testo.clear(); }},
        {"VP17 - Compilare solo il debito o solo il credito", [&] { C("LabVP17Deb").testo.clear(); }},
        {"Data non valida", [&] { m.Campo(230).testo = QStringLiteral("16/06/2024"); }},
        {"VP30 - Credito chiesto a Rimborso (20,01) NON può essere maggiore del\r\n\r\n"
         "VP17 - Credito IVA del periodo (20,00)",
         [&] { m.Campo(210).testo = QStringLiteral("20"); }},
        {"Il campo METODO ACCONTO è obbligatorio se ACCONTO diverso da 0",
         [&] {
             m.Campo(190).testo = QStringLiteral("0");
             m.Combo_Click(1);
         }},
        {"Il campo METODO ACCONTO va impostato SOLO se ACCONTO diverso da 0", [&] { m.Combo_Canc(); }},
        {"Codice banca di versamento errata. Correggere in Dati generali per iva annuali",
         [&] { m.Campo(240).errore = false; }},
        {"Ci sono dei dati errati", [&] { m.Campo(60).errore = false; }},
        {"Ci sono dei dati errati", [&] { m.Campo(175).errore = false; }},
    };
    const int marcati[] = {70, 90, 120, -1, 230, 210};
    for (int i = 0; i < int(std::size(passi)); ++i) {
        const AltriDatiChiuIva::EsitoConferma esito = m.Conferma();
        ASSERT_FALSE(esito.ok) << i;
        EXPECT_EQ(esito.messaggio, QString::fromUtf8(passi[i].messaggio)) << i;
        if (i < int(std::size(marcati)) && marcati[i] > 0) {
            EXPECT_TRUE(m.Campo(marcati[i]).errore) << i;
        }
        if (i == 3) {
            EXPECT_TRUE(C("LabVP17Deb").errore);
        }
        if (i == 9) {
            EXPECT_EQ(esito.fuoco, 60);
        }
        if (i == 10) {
            EXPECT_EQ(esito.fuoco, 175);
        }
        // The record is written only on success.
        EXPECT_EQ(d->ouVP30, Valuta()) << i;
        passi[i].rimedio();
        for (int indice : {70, 90, 120, 210})
            m.Campo(indice).errore = false;
        if (i == 4)
            m.Campo(230).errore = false;
    }
    const AltriDatiChiuIva::EsitoConferma esito = m.Conferma();
    EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_EQ(d->ouVP30, E("20"));
    EXPECT_EQ(d->ouVP12Deb, E("10"));
}

TEST_F(ModelloAltriDati, VP30NelleChiusureEMetodoSoloPeriodica)
{
    d->ouVP11 = E("1500");
    Carica();
    // Equal to the period's credit: accepted; one cent more: refused and marked, except at the
    // annual closing.
    Digita(210, QStringLiteral("1.500,00"));
    EXPECT_TRUE(m.Conferma().ok);
    Digita(210, QStringLiteral("1.500,01"));
    EXPECT_FALSE(m.Conferma().ok);
    EXPECT_TRUE(m.Campo(210).errore);
    // The mark stays until the field is left again.
    m.tipoChiusura = TipoChiusura::Annuale;
    EXPECT_EQ(m.Conferma().messaggio, QStringLiteral("Ci sono dei dati errati"));
    Digita(210, QStringLiteral("1.500,01"));
    EXPECT_TRUE(m.Conferma().ok);
    // An advance without its method passes outside the periodic closing.
    m.Campo(190).testo = QStringLiteral("100");
    EXPECT_TRUE(m.Conferma().ok);
    m.tipoChiusura = TipoChiusura::Ricalcolo;
    Digita(210, QStringLiteral("0"));
    EXPECT_TRUE(m.Conferma().ok);
    // A debt period refuses any VP30.
    d->ouVP11 = Valuta();
    d->ouVP10 = E("50");
    Carica();
    Digita(210, QStringLiteral("0,01"));
    EXPECT_FALSE(m.Conferma().ok);
}

TEST_F(ModelloAltriDati, SalvaCampiCreditoARimborsoENuovoAnno)
{
    Carica();
    auto rimborso = [this](const char *vp17Cre) {
        m.Campo(210).testo = QStringLiteral("1.000,00");
        m.Campo(164).testo = QStringLiteral("0");
        C("LabVP17Cre").testo = QString::fromLatin1(vp17Cre);
        C("LabVP16").testo = QStringLiteral("800,00");
        m.SalvaCampi();
        return d->ouCreditoCompRimb;
    };
    EXPECT_EQ(rimborso("1.500,00"), E("300"));
    EXPECT_EQ(rimborso("2.000,00"), Valuta());
    m.Campo(210).testo = QStringLiteral("0");
    m.SalvaCampi();
    EXPECT_EQ(d->ouCreditoCompRimb, Valuta());

    // At the annual closing box 164 holds the credit set aside in the year.
    m.tipoChiusura = TipoChiusura::Annuale;
    auto nuovoAnno = [this](const char *vp21Neg) {
        m.Campo(202).testo = QString::fromLatin1(vp21Neg);
        m.Campo(164).testo = QStringLiteral("200,00");
        m.SalvaCampi();
        return d->odCredNuovoAnno;
    };
    EXPECT_EQ(nuovoAnno("-1.200,00"), E("1000"));
    EXPECT_EQ(nuovoAnno("0"), Valuta());
    m.tipoChiusura = TipoChiusura::Periodica;
    EXPECT_EQ(nuovoAnno("-1.200,00"), Valuta());
}

TEST_F(ModelloAltriDati, SalvaCampiScriveOgniRiga)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 2;
    d->odIncrIvaTrim = 1;
    d->ouVP10pAtt = E("20000");
    d->ouVP10 = E("4400");
    d->ouVP11 = E("1400");
    d->ouVP22 = E("777");
    d->ouVP20DiCuiAcconto = E("55");
    d->osVP22Banca = QStringLiteral("B1");
    d->osVP22ABI = QStringLiteral("01005");
    d->osVP22CAB = QStringLiteral("02400");
    Carica();
    Digita(170, QStringLiteral("200"));
    Digita(230, QStringLiteral("16/07/2024"));
    C("CheStaEstremi").spuntato = true;
    C("CheOpStraord").spuntato = true;
    m.Campo(118).testo = QStringLiteral("12,00");
    ASSERT_TRUE(m.Conferma().ok);
    EXPECT_EQ(d->ouVP10pAtt, E("20000"));
    EXPECT_EQ(d->ouVP12Deb, E("3000"));
    EXPECT_EQ(d->ouVP12Cre, Valuta());
    EXPECT_EQ(d->ouVP18, E("200"));
    EXPECT_EQ(d->ouVP17Deb, E("2828"));
    EXPECT_EQ(d->ouVP19, E("28"));
    EXPECT_EQ(d->ouVP21, E("2828"));
    EXPECT_EQ(d->ouVP21Neg, E("2828"));
    // VP22 is proposed as VP21, never as the value stored before.
    EXPECT_EQ(d->ouVP22, E("2828"));
    EXPECT_EQ(d->ouRavvedimento, E("12"));
    EXPECT_EQ(d->ouVP20DiCuiAcconto, E("55"));
    EXPECT_EQ(d->ovDataVersam.toString(), QStringLiteral("16/07/2024"));
    EXPECT_EQ(d->osVP22Banca, QStringLiteral("B1"));
    EXPECT_EQ(d->oiStaEstremi, 1);
    EXPECT_EQ(d->osAMezzo, QStringLiteral("Modello F24"));
    EXPECT_TRUE(d->obOpStraordinarie);
    EXPECT_FALSE(d->obForzatoCredIniAnno);
}

// ---- what each closing shows --------------------------------------------------------------------

TEST_F(ModelloAltriDati, VisibilitaPerChiusuraEPeriodo)
{
    for (int periodo : {1, 2, 3}) {
        d->oiPeriod = qint16(periodo);
        Carica();
        // A monthly payer sets infra-annual credit aside from the end of the first quarter.
        for (const char *nome : {"Txt(164)", "Txt(165)", "Lab(164)", "Lab(165)", "LabEsp"})
            EXPECT_EQ(C(nome).visibile, periodo >= 3) << nome << " " << periodo;
        EXPECT_EQ(C("LabTipoChiu").testo, QStringLiteral("Prova (Per.%1)").arg(periodo));
    }
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 1;
    d->ouCreditoCompensabile = E("500");
    Carica();
    EXPECT_TRUE(C("Txt(164)").visibile);
    EXPECT_EQ(C("LabCreditoComp").testo, QStringLiteral("Cred.anno prec.:"));
    EXPECT_EQ(C("LabVP16").testo, QStringLiteral("500,00"));
    EXPECT_TRUE(C("Combo(182)").visibile);
    EXPECT_FALSE(C("Txt(270)").visibile);
    EXPECT_FALSE(C("Txt(275)").visibile);

    d->oiPeriod = 0;
    d->ouCreditoInizioAnno = E("900");
    d->ouVP20DiCuiAcconto = E("300");
    Carica(TipoChiusura::Annuale, 2024, QStringLiteral("Definitiva"));
    EXPECT_EQ(C("LabTipoChiu").testo, QStringLiteral("Definitiva (Anno)"));
    EXPECT_FALSE(C("Combo(182)").visibile);
    EXPECT_EQ(C("Lab(190)").testo, QStringLiteral("Totale iva versata:"));
    EXPECT_EQ(C("Lab(164)").testo, QStringLiteral("Tot.Cred.infr.accantonato:"));
    for (const char *nome : {"Lab(270)", "Txt(270)", "Lab(180)", "Lab(275)", "Txt(275)"})
        EXPECT_TRUE(C(nome).visibile) << nome;
    EXPECT_FALSE(m.Campo(270).abilitato);
    EXPECT_EQ(T(270), QStringLiteral("300,00"));
    EXPECT_EQ(C("LabVP16").testo, QStringLiteral("900,00"));
    EXPECT_TRUE(C("Frame1").abilitato);
}

TEST_F(ModelloAltriDati, RistampaMostraIlVersamentoMemorizzato)
{
    d->ouVP10 = d->ouVP21 = E("500");
    d->ouVP22 = E("480");
    d->ovDataVersam = Variant(QDate(2024, 6, 14));
    Carica(TipoChiusura::Periodica, 2024, QStringLiteral("Ristampa"));
    EXPECT_FALSE(C("Frame1").abilitato);
    EXPECT_EQ(T(205), QStringLiteral("480,00"));
    EXPECT_EQ(T(230), QStringLiteral("14/06/2024"));
    EXPECT_TRUE(C("CheStaEstremi").spuntato);
    // An annual reprint shows its stored lines too: nothing can be changed.
    d->oiPeriod = 0;
    Carica(TipoChiusura::Annuale, 2024, QStringLiteral("Ristampa"));
    EXPECT_FALSE(C("Frame1").abilitato);
}

// A reprint shows and hands back the lines the period stored, not what today's yearly credit or
// quarterly rate would give: a quarter that owed 500,00 with no credit used and 5,00 of interest
// (1 %), reprinted while 330,00 of yearly credit and no rate are in the figures.
TEST_F(ModelloAltriDati, RistampaNonRicalcolaLeRigheMemorizzate)
{
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 1;
    d->ouVP10 = d->ouVP12Deb = d->ouVP17Deb = E("505");
    d->ouVP19 = E("5");
    d->ouVP21 = d->ouVP21Neg = d->ouVP22 = E("505");
    d->ouCreditoCompensabile = d->ouCreditoInizioAnno = E("330");
    d->odIncrIvaTrim = 0;
    Carica(TipoChiusura::Periodica, 2024, QStringLiteral("Ristampa"));
    EXPECT_EQ(T(140), QStringLiteral("0,00"));
    EXPECT_EQ(T(180), QStringLiteral("5,00"));
    EXPECT_EQ(T(200), QStringLiteral("505,00"));
    EXPECT_EQ(C("LabVP17Deb").testo, QStringLiteral("505,00"));
    ASSERT_TRUE(m.Conferma().ok);
    EXPECT_EQ(d->ouVP16, Valuta());
    EXPECT_EQ(d->ouVP19, E("5"));
    EXPECT_EQ(d->ouVP21, E("505"));
    EXPECT_EQ(d->ouVP17Deb, E("505"));
}

} // namespace

// The other-data window opened over the settlement window as the settlement run opens it: what
// each closing kind and period shows, the lines typed with the keyboard, the confirmation, the
// cancel button and the close box, and the cash-basis list of the period.
#include "FinestraChiuIvaProva.h"
#include "Globali.h"
#include "frmChiuIvaAltDat.h"
#include "frmEleIvaPerCassa.h"

#include <QComboBox>
#include <QFrame>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;

namespace
{

class FinestraAltriDati : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = ApriFinestra(az, pilota);
        ASSERT_TRUE(f);
        az.Esegui(
            QStringLiteral("INSERT INTO Banche (Banca, Descrizione, ABI, CAB) VALUES"
                           " ('B1', 'Banca Uno', '01005', '02400'), ('B2', 'Banca Due', '03069', '01600')"));
        d = f->ogChiuIvaDati();
        d->osFormVal = f->Stato().msFormVal;
        d->osTipoLiq = QStringLiteral("M");
        d->oiPeriod = 5;
        d->ouImpMinVersIva = E("100");
        d->osLireEuroGen = QStringLiteral("E");
        d->ouVP10 = E("4000");
        d->ouVP11 = E("1500");
        d->ouVP21 = E("2500");
        d->osVP22Banca = QStringLiteral("B1");
        d->osVP22ABI = QStringLiteral("01005");
        d->osVP22CAB = QStringLiteral("02400");
    }
    void TearDown() override
    {
        delete a;
        delete f;
    }

    // The hand-over of the run: the members, the load, the settlement window disabled, the other
    // data shown without waiting.
    void ApriAltriDati(const QString &tipoSta = QStringLiteral("Prova"))
    {
        f->oiAltriDati = 0;
        a = new frmChiuIvaAltDat(f);
        f->ogChiuIvaAltDat = a;
        a->ogChiuIvaDati = f->ogChiuIvaDati();
        a->osTipoSta = tipoSta;
        a->oiAnno = 2024;
        a->oiPeriodo = d->oiPeriod;
        a->osKeySec = f->osKeySec();
        f->oiInDett = 1;
        a->Form_Load();
        f->setEnabled(false);
        MostraAttiva(a);
    }
    QLineEdit *T(int indice) { return a->Txt(indice); }
    bool Visibile(const char *nome)
    {
        return !a->findChild<QWidget *>(QString::fromLatin1(nome))->isHidden();
    }
    QString Lab(const char *nome) { return a->findChild<QLabel *>(QString::fromLatin1(nome))->text(); }
    void Scrivi(int indice, const QString &testo) { Digita(a, T(indice), testo); }
    // The run has ended: the settlement window is given back.
    void FineElaborazione()
    {
        EXPECT_TRUE(Attendi([&] { return a.isNull(); }));
        EXPECT_TRUE(f->isEnabled());
        EXPECT_EQ(f->oiInDett, -1);
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    }

    AziendaChiuIva az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
    QPointer<frmChiuIvaAltDat> a;
    std::shared_ptr<scChiuIvaDati> d;
};

TEST_F(FinestraAltriDati, MostraLeRigheDelPeriodo)
{
    ApriAltriDati();
    EXPECT_EQ(a->windowTitle().left(12), QStringLiteral("Chiusura IVA"));
    EXPECT_EQ(a->property("HelpContextID").toInt(), 44800);
    EXPECT_EQ(Lab("LabTipoChiu"), QStringLiteral("Prova (Per.5)"));
    EXPECT_EQ(T(50)->text(), QStringLiteral("4.000,00"));
    EXPECT_EQ(T(70)->text(), QStringLiteral("2.500,00"));
    EXPECT_FALSE(T(70)->isEnabled());
    EXPECT_EQ(Lab("LabVP17Deb"), QStringLiteral("2.500,00"));
    EXPECT_TRUE(Visibile("LabVP17Deb"));
    EXPECT_FALSE(Visibile("LabVP17Cre"));
    EXPECT_EQ(T(200)->text(), QStringLiteral("2.500,00"));
    EXPECT_EQ(T(205)->text(), QStringLiteral("2.500,00"));
    // The amount is paid: the payment block shows the general data's bank.
    EXPECT_TRUE(Visibile("Txt(230)"));
    EXPECT_EQ(T(240)->text(), QStringLiteral("B1"));
    EXPECT_EQ(Lab("Lab(240)"), QStringLiteral("Banca Uno"));
    EXPECT_FALSE(Visibile("Frame2"));
    EXPECT_FALSE(Visibile("Txt(202)"));
    EXPECT_FALSE(PilotaModali::Fotografa(a, QStringLiteral("chiusura-iva-altri-dati")).isEmpty());
}

TEST_F(FinestraAltriDati, VisibilitaPerChiusuraEPeriodo)
{
    // A monthly payer's second month: no infra-annual credit yet.
    d->oiPeriod = 2;
    ApriAltriDati();
    for (const char *nome : {"Txt(164)", "Txt(165)", "Lab(164)", "Lab(165)", "LabEsp"})
        EXPECT_FALSE(Visibile(nome)) << nome;
    EXPECT_TRUE(Visibile("Combo(182)"));
    EXPECT_FALSE(Visibile("Txt(270)"));
    delete a;

    // A quarterly payer's first quarter shows it.
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 1;
    ApriAltriDati();
    for (const char *nome : {"Txt(164)", "Txt(165)", "LabEsp"})
        EXPECT_TRUE(Visibile(nome)) << nome;
    delete a;

    // The annual closing chosen in the settlement window: the advance's method goes, the paid
    // total and its interest come.
    f->setEnabled(true);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
    d->oiPeriod = 0;
    d->ouVP20DiCuiAcconto = E("300");
    ApriAltriDati(QStringLiteral("Definitiva"));
    EXPECT_EQ(Lab("LabTipoChiu"), QStringLiteral("Definitiva (Anno)"));
    EXPECT_FALSE(Visibile("Combo(182)"));
    EXPECT_EQ(Lab("Lab(190)"), QStringLiteral("Totale iva versata:"));
    for (const char *nome : {"Lab(270)", "Txt(270)", "Lab(180)", "Lab(275)", "Txt(275)"})
        EXPECT_TRUE(Visibile(nome)) << nome;
    EXPECT_FALSE(T(270)->isEnabled());
    EXPECT_EQ(T(270)->text(), QStringLiteral("300,00"));
    delete a;

    // A periodic reprint cannot be changed; its buttons still work.
    f->setEnabled(true);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->click();
    d->oiPeriod = 5;
    ApriAltriDati(QStringLiteral("Ristampa"));
    EXPECT_FALSE(a->findChild<QFrame *>(QStringLiteral("Frame1"))->isEnabled());
    EXPECT_FALSE(T(170)->isEnabled());
    EXPECT_TRUE(a->findChild<QPushButton *>(QStringLiteral("ComConfermi"))->isEnabled());
    EXPECT_TRUE(a->findChild<QPushButton *>(QStringLiteral("ComAnnulla"))->isEnabled());
}

TEST_F(FinestraAltriDati, RigheDigitateEConferma)
{
    // The fourth quarter, the one that takes the advance.
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 4;
    d->odIncrIvaTrim = 1;
    ApriAltriDati();
    EXPECT_EQ(T(180)->text(), QStringLiteral("25,00"));
    EXPECT_EQ(T(200)->text(), QStringLiteral("2.525,00"));
    Scrivi(170, QStringLiteral("500"));
    EXPECT_EQ(T(170)->text(), QStringLiteral("500,00"));
    // Tab went on to VP19, shown without its grouping for editing.
    EXPECT_EQ(UtilComuni::AValuta(Variant(T(180)->text())), E("20"));
    EXPECT_EQ(T(200)->text(), QStringLiteral("2.020,00"));
    // The advance needs its method.
    Scrivi(190, QStringLiteral("20"));
    EXPECT_EQ(a->findChild<QComboBox *>(QStringLiteral("Combo(182)"))->currentIndex(), 0);
    Scrivi(230, QStringLiteral("16/07/2024"));
    Premi(a, QStringLiteral("ComConfermi"));
    FineElaborazione();
    EXPECT_EQ(f->oiAltriDati, 1);
    EXPECT_EQ(d->ouVP18, E("500"));
    EXPECT_EQ(d->ouVP20, E("20"));
    EXPECT_EQ(d->osMetodoAcconto, QStringLiteral("1"));
    EXPECT_EQ(d->ouVP19, E("19.80"));
    EXPECT_EQ(d->ouVP21, E("1999.80"));
    EXPECT_EQ(d->ovDataVersam.toString(), QStringLiteral("16/07/2024"));
    EXPECT_EQ(d->osAMezzo, QString());
}

TEST_F(FinestraAltriDati, ConfermaRifiutataResta)
{
    ApriAltriDati();
    Scrivi(230, QStringLiteral("31/02/2024"));
    EXPECT_EQ(Colori::BackColor(T(230)), glColErrore);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(a, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Data non valida"));
    EXPECT_EQ(pilota.Titoli().last(), QStringLiteral("Chiusura IVA"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(d->ovDataVersam.toString(), QString());
}

// An amount beyond what an amount holds (922.337.203.685.477 and over) is refused like text that is
// no amount, in every amount box of the window: kept as typed and marked; the confirmation stops on
// it and stores nothing. The largest amounts a return can bear pass.
TEST_F(FinestraAltriDati, ImportoFuoriMisuraRifiutato)
{
    // The fourth quarter of a quarterly payer, where the most boxes are open.
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 4;
    d->odIncrIvaTrim = 1;
    ApriAltriDati();
    const QString troppo = QStringLiteral("922337203685477");
    int provati = 0;
    for (int i : AltriDatiChiuIva::IndiciCampi()) {
        if (i == 230 || i == 240 || i == 250 || i == 260 || i == 280 || !T(i)->isVisibleTo(a) ||
            !T(i)->isEnabled())
            continue;
        ++provati;
        const QString prima = T(i)->text();
        for (const QString &testo :
             {troppo, QStringLiteral("-922337203685477"), QStringLiteral("99999999999999999")}) {
            Scrivi(i, testo);
            EXPECT_EQ(T(i)->text(), testo) << i;
            EXPECT_EQ(Colori::BackColor(T(i)), glColErrore) << i << " " << testo.toStdString();
        }
        // Typed again, the box's own amount is taken.
        Scrivi(i, prima);
        EXPECT_NE(Colori::BackColor(T(i)), glColErrore) << i << " " << prima.toStdString();
    }
    EXPECT_GE(provati, 10);
    Scrivi(170, QStringLiteral("900000000000"));
    EXPECT_EQ(T(170)->text(), QStringLiteral("900.000.000.000,00"));
    EXPECT_NE(Colori::BackColor(T(170)), glColErrore);

    // "Crediti speciali di imposta detratti": refused at the confirmation, nothing stored.
    Scrivi(170, troppo);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(a, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Ci sono dei dati errati"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_EQ(d->ouVP18, Valuta());
    EXPECT_EQ(T(170)->text(), troppo);

    Scrivi(170, QStringLiteral("500"));
    EXPECT_EQ(T(170)->text(), QStringLiteral("500,00"));
    Scrivi(230, QStringLiteral("16/01/2025"));
    Premi(a, QStringLiteral("ComConfermi"));
    FineElaborazione();
    EXPECT_EQ(f->oiAltriDati, 1);
    EXPECT_EQ(d->ouVP18, E("500"));
}

// However the confirmation comes (its shortcut straight after typing, Enter then the shortcut, the
// mouse), the box being edited is checked as leaving it would check it: a wrong amount is marked,
// "Ci sono dei dati errati" is said, the box gets the focus back and nothing is stored.
TEST_F(FinestraAltriDati, ConfermaControllaIlCampoInModifica)
{
    enum class Via { AltC, InvioPoiAltC, Mouse };
    const struct {
        const char *testo;
        Via via;
    } casi[] = {
        {"abc", Via::AltC},
        {"922337203685477", Via::AltC},
        {"12abc", Via::InvioPoiAltC},
        {"abc", Via::Mouse},
    };
    for (const auto &c : casi) {
        const QString testo = QString::fromLatin1(c.testo);
        SCOPED_TRACE(testo.toStdString() + " via " + std::to_string(int(c.via)));
        ApriAltriDati();
        QLineEdit *vp18 = T(170);
        vp18->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        vp18->selectAll();
        QTest::keyClick(vp18, Qt::Key_Backspace);
        QTest::keyClicks(vp18, testo);
        pilota.Premi(QStringLiteral("Ok"));
        if (c.via == Via::InvioPoiAltC) {
            QTest::keyClick(vp18, Qt::Key_Return);
            EXPECT_NE(a->focusWidget(), vp18);
        }
        if (c.via == Via::Mouse)
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("ComConfermi")), Qt::LeftButton);
        else
            QTest::keyClick(a->focusWidget(), Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Ci sono dei dati errati"));
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(Colori::BackColor(vp18), glColErrore);
        EXPECT_EQ(vp18->text(), testo);
        EXPECT_EQ(a->focusWidget(), vp18);
        EXPECT_EQ(f->oiAltriDati, 0);
        EXPECT_EQ(d->ouVP18, Valuta());
        delete a;
    }
}

// Two amounts each beyond what an amount box takes (500.000.000.000.000): each box is marked and
// counts as empty, so no total of the window moves and no figure wraps round (their sum would
// have read as a debt of 853.121.151.447.189,71); the confirmation refuses them and stores nothing.
TEST_F(FinestraAltriDati, DueImportiOltreIlLimiteNonSiSommano)
{
    // The fourth quarter of a quarterly payer, where the advance (VP20) is open.
    d->osTipoLiq = QStringLiteral("T");
    d->oiPeriod = 4;
    d->odIncrIvaTrim = 1;
    ApriAltriDati();
    // The window's totals are its labels.
    const auto totali = [this] {
        QStringList t;
        for (const QLabel *l : a->findChildren<QLabel *>())
            t << l->objectName() + QLatin1Char('=') + l->text();
        return t;
    };
    const QStringList prima = totali();
    const QString enorme = QStringLiteral("500.000.000.000.000");
    Scrivi(170, enorme);
    Scrivi(190, enorme);
    for (int i : {170, 190}) {
        EXPECT_EQ(T(i)->text(), enorme) << i;
        EXPECT_EQ(Colori::BackColor(T(i)), glColErrore) << i;
    }
    QStringList cambiati;
    for (const QString &t : totali())
        if (!prima.contains(t))
            cambiati << t;
    EXPECT_EQ(cambiati, QStringList());
    QStringList caselle;
    for (const QLineEdit *e : a->findChildren<QLineEdit *>())
        caselle << e->text();
    EXPECT_FALSE((totali() + caselle).join(u'|').contains(QStringLiteral("853.121.151.447.189")));

    pilota.Premi(QStringLiteral("Ok"));
    Premi(a, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Ci sono dei dati errati"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_EQ(d->ouVP18, Valuta());
    EXPECT_EQ(d->ouVP20, Valuta());
}

// January of a monthly payer with a credit of 1.000,00 from the year before and 300,00 of VAT due:
// 1.200,00 typed in "Credito da utilizzare in compensazione per F24" was taken without a word, January
// stored with 500,00 to pay and its print saying "Credito iva compensabile alla fine del periodo:
// -200,00". The box now takes no more than the credit at the start of the period, naming it, as the
// two infra-annual credit boxes are limited; 900,00 is taken as before (VP16 100,00, 200,00 to pay).
TEST_F(FinestraAltriDati, CompensazioneF24OltreIlCreditoRifiutata)
{
    d->oiPeriod = 1;
    d->ouVP10 = E("300");
    d->ouVP11 = Valuta();
    d->ouVP12Deb = E("300");
    d->ouCreditoCompensabile = E("1000");
    d->obForzatoCredMesiPrec = true;
    d->ouVP16 = E("300");
    d->ouVP21 = Valuta();
    ApriAltriDati();
    EXPECT_EQ(Lab("LabVP16"), QStringLiteral("1.000,00"));
    EXPECT_EQ(T(140)->text(), QStringLiteral("300,00"));

    pilota.Premi(QStringLiteral("Ok"));
    Scrivi(220, QStringLiteral("1200"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(
        pilota.Testi().last(),
        QStringLiteral("Nel campo: Credito da utilizzare in compensazione per F24 si può mettere un importo"
                       " non superiore al credito IVA compensabile all'inizio del periodo: 1.000,00"));
    EXPECT_EQ(Colori::BackColor(T(220)), glColErrore);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(a, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Ci sono dei dati errati"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_EQ(d->ouCredF24, Valuta());

    // The whole credit, or less, is taken: what the form uses is no longer there for VP16.
    Scrivi(220, QStringLiteral("900"));
    EXPECT_NE(Colori::BackColor(T(220)), glColErrore);
    EXPECT_EQ(T(140)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(T(200)->text(), QStringLiteral("200,00"));
    Scrivi(230, QStringLiteral("16/02/2024"));
    Premi(a, QStringLiteral("ComConfermi"));
    FineElaborazione();
    EXPECT_EQ(f->oiAltriDati, 1);
    EXPECT_EQ(d->ouCredF24, E("900"));
    EXPECT_EQ(d->ouVP16, E("100"));
    EXPECT_EQ(d->ouVP21, E("200"));
}

TEST_F(FinestraAltriDati, AnnullaEChiusuraNonMemorizzanoNulla)
{
    ApriAltriDati();
    Scrivi(170, QStringLiteral("300"));
    Premi(a, QStringLiteral("ComAnnulla"));
    FineElaborazione();
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_EQ(d->ouVP18, Valuta());
    EXPECT_EQ(d->ouVP17Deb, Valuta());

    // The close box counts as a cancellation: the run had set the outcome to 0.
    ApriAltriDati();
    Scrivi(210, QStringLiteral("10"));
    T(170)->setFocus();
    QTest::keyClicks(T(170), QStringLiteral("7"));
    a->close();
    FineElaborazione();
    EXPECT_EQ(f->oiAltriDati, 0);
    EXPECT_EQ(d->ouVP30, Valuta());
    EXPECT_EQ(d->ouVP18, Valuta());
    // Escape never closes it.
    ApriAltriDati();
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(FinestraAltriDati, BancaDallAiuto)
{
    ApriAltriDati();
    SceltaAiuto scelta(az.aiuto, QStringLiteral("B2"));
    Premi(a, QStringLiteral("ComHlp(240)"));
    EXPECT_EQ(T(240)->text(), QStringLiteral("B2"));
    EXPECT_EQ(Lab("Lab(240)"), QStringLiteral("Banca Due"));
    // Leaving the field brings the chosen bank's ABI and CAB.
    MostraAttiva(a);
    QTest::keyClick(T(240), Qt::Key_Tab);
    EXPECT_EQ(T(250)->text(), QStringLiteral("03069"));
    EXPECT_EQ(T(260)->text(), QStringLiteral("01600"));
    Premi(a, QStringLiteral("ComConfermi"));
    FineElaborazione();
    EXPECT_EQ(d->osVP22Banca, QStringLiteral("B2"));
    EXPECT_EQ(d->osVP22ABI, QStringLiteral("03069"));
}

TEST_F(FinestraAltriDati, IvaPerCassaDelPeriodo)
{
    ApriAltriDati();
    Premi(a, QStringLiteral("ComEleIvaPerCassa"));
    ASSERT_FALSE(a->Lista().isNull());
    QPointer<frmEleIvaPerCassa> lista = a->Lista();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(lista->Txt(10)->text(), QStringLiteral("2024"));
    EXPECT_EQ(lista->Txt(20)->text(), QStringLiteral("5"));
    // The list of the settlement's own activity.
    EXPECT_EQ(lista->osAttivita, f->Txt(20)->text());
    EXPECT_EQ(lista->osAttivita, QStringLiteral("01"));
    Premi(lista, QStringLiteral("ComAnnulla"));
    EXPECT_TRUE(Attendi([&] { return a->isEnabled(); }));
    EXPECT_TRUE(a->Lista().isNull());
}

} // namespace

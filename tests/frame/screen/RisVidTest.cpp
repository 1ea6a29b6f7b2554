/*
 * Checks how RisVid picks a window's zoom factor and applies it to the window, its child controls
 * and their fonts. Screens are described by hand-built Schermo values, so the expected numbers
 * don't depend on the monitor. The factor comes from global settings, keys in an ini file,
 * properties set on the window, or the screen size, and the tests compare the resulting factor and
 * geometry. Those globals outlive a test, so the Scalatura fixture saves them before each one and
 * puts them back after. The last tests cover sizing a window to its layout's content and keeping a
 * secondary window within the one it serves.
 */
#include "RisVid.h"
#include "ApplicazioneTest.h"
#include "Globali.h"
#include "StampaQt.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Only side 3 gets a bar rectangle, running from altoBarra to the bottom edge: schermo(1024, 768,
// 3, 728) gives a bar 40 pixels high. For other sides the rectangle keeps its default, and -1 is
// the default side when no bar is asked for.
RisVid::Schermo schermo(int larghezza, int altezza, int latoBarra = -1, int altoBarra = 0,
                        bool nascosta = false)
{
    RisVid::Schermo s;
    s.larghezza = larghezza;
    s.altezza = altezza;
    s.barra.lato = latoBarra;
    s.barra.nascosta = nascosta;
    if (latoBarra == 3)
        s.barra.rettangolo = QRect(0, altoBarra, larghezza, altezza - altoBarra);
    return s;
}

TEST(RisVidDefault, FattoreDelloSchermo)
{
    // The expected factor is the smaller of width / 800 and height / 600: 1280 x 1024 gives
    // min(1.6, 1.706) = 1.6, and 1920 x 1080 gives min(2.4, 1.8) = 1.8. A screen of 0 x 0 must
    // give 1, not 0.
    struct Caso {
        int larghezza, altezza;
        double fattore;
    } casi[] = {
        {1024, 768, 1.28}, {1280, 1024, 1.6}, {640, 480, 0.8},
        {800, 600, 1.0},   {1920, 1080, 1.8}, {0, 0, 1.0},
    };
    for (const auto &c : casi)
        EXPECT_DOUBLE_EQ(FunVarie::RisVidDefaultDa(c.larghezza, c.altezza), c.fattore) << c.larghezza;
}

class Scalatura : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicazioneTest();
        // Saved before anything below changes them. The values follow the declaration order of
        // m_prima's fields, so a field added or moved there must be moved here too.
        m_prima = {gdRisVid, gdRisVidPers, gsKeyPrg, gsFileIni, gsFileIniCom};
        gsFileIniCom.clear();
        // The file doesn't exist until scriviIni creates it, so a test that skips that call runs
        // with no keys.
        gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
    }
    void TearDown() override
    {
        gdRisVid = m_prima.risVid;
        gdRisVidPers = m_prima.pers;
        gsKeyPrg = m_prima.keyPrg;
        gsFileIni = m_prima.ini;
        gsFileIniCom = m_prima.iniCom;
    }
    // The QFile destructor closes and flushes the file on return, so the text is on disk before
    // RisVid reads it. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void scriviIni(const QByteArray &testo)
    {
        QFile f(gsFileIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    // A window of 400 x 300 pixels at 10, 20 with a label, a button and a framed list.
    std::unique_ptr<QWidget> finestra()
    {
        // The window owns its children through Qt's parent links; the raw pointers die with the
        // returned unique_ptr.
        auto w = std::make_unique<QWidget>();
        w->setGeometry(10, 20, 400, 300);
        auto *lab = new QLabel(QStringLiteral("Anno"), w.get());
        lab->setObjectName(QStringLiteral("LabAnno"));
        lab->setGeometry(10, 10, 100, 20);
        QFont f = lab->font();
        // An explicit size gives the font check a known start: 10 points x 1.28 = 12.8.
        f.setPointSizeF(10);
        lab->setFont(f);
        auto *fra = new QGroupBox(w.get());
        fra->setObjectName(QStringLiteral("FraDati"));
        fra->setGeometry(20, 40, 200, 100);
        // Its parent is the group box, so its coordinates count from the frame and not from the
        // window.
        auto *b = new QPushButton(QStringLiteral("Ok"), fra);
        b->setObjectName(QStringLiteral("ComOk"));
        b->setGeometry(10, 20, 80, 30);
        auto *pic = new QWidget(w.get());
        pic->setObjectName(QStringLiteral("PicBrelto"));
        pic->setGeometry(250, 40, 100, 50);
        return w;
    }

    struct {
        double risVid, pers;
        QString keyPrg, ini, iniCom;
    } m_prima;
    QTemporaryDir m_dir;
};

TEST_F(Scalatura, GeneraleMenoUnoSpegneLaScalatura)
{
    gdRisVid = -1;
    auto w = finestra();
    // With -2 the settings choose the factor; the call writes the result back into f, so tests
    // that call again set it anew.
    double f = -2;
    const Variant r = RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1024, 768));
    // The type tells the two cases apart: switched off returns an Integer 1, while a general
    // factor of 1 returns a Double.
    EXPECT_EQ(r.tipo(), Variant::Tipo::Integer);
    EXPECT_EQ(r.toInteger(), 1);
    EXPECT_EQ(w->property("odRisVidVal").toDouble(), 1.0);
    EXPECT_EQ(w->size(), QSize(400, 300));
}

TEST_F(Scalatura, GeneraleUnoNonRidimensiona)
{
    gdRisVid = 1;
    auto w = finestra();
    double f = -2;
    const Variant r = RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1024, 768));
    EXPECT_EQ(r.tipo(), Variant::Tipo::Double);
    EXPECT_EQ(r.toDouble(), 1.0);
    EXPECT_EQ(w->size(), QSize(400, 300));
}

TEST_F(Scalatura, SenzaChiaviLoSchermoDaIlFattoreEScalaTutto)
{
    gdRisVid = 0;
    auto w = finestra();
    double f = -2;
    const Variant r = RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1024, 768));
    EXPECT_DOUBLE_EQ(r.toDouble(), 1.28);
    EXPECT_DOUBLE_EQ(f, 1.28);
    EXPECT_DOUBLE_EQ(w->property("odRisVidVal").toDouble(), 1.28);
    EXPECT_EQ(w->size(), QSize(512, 384));
    EXPECT_EQ(w->pos(), QPoint(10, 20)); // the window's place stays
    auto *lab = w->findChild<QLabel *>(QStringLiteral("LabAnno"));
    // Each value is scaled and rounded on its own: 10 x 1.28 = 12.8 becomes 13, 20 x 1.28 = 25.6
    // becomes 26.
    EXPECT_EQ(lab->geometry(), QRect(13, 13, 128, 26));
    EXPECT_DOUBLE_EQ(lab->font().pointSizeF(), 12.8);
    // Controls inside a frame are scaled too, relative to the frame.
    auto *b = w->findChild<QPushButton *>(QStringLiteral("ComOk"));
    EXPECT_EQ(b->geometry(), QRect(13, 26, 102, 38));
    // A picture box keeps its font.
    auto *pic = w->findChild<QWidget *>(QStringLiteral("PicBrelto"));
    EXPECT_EQ(pic->font().pointSizeF(), QApplication::font().pointSizeF());
}

TEST_F(Scalatura, IlFattoreDelloSchermoSiAdattaInAltezzaEInLarghezza)
{
    gdRisVid = 0;
    auto w = finestra();
    // The width just fits and doesn't limit the factor: (100 + 700) x 1.6 = 1280.
    w->setGeometry(100, 200, 700, 500);
    double f = -2;
    // 1.6 would take the window to 200 + 500 = 700 x 1.6 = 1120 > 1024 pixels of height.
    RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1280, 1024));
    EXPECT_DOUBLE_EQ(f, 1024.0 / 700.0);
    w->setGeometry(500, 0, 500, 100);
    f = -2;
    // 1.28 takes 500 + 500 = 1000 to 1280 > 1024 of width.
    RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1024, 768));
    EXPECT_DOUBLE_EQ(f, 1024.0 / 1000.0);
}

TEST_F(Scalatura, UnFattoreEsplicitoSiAdattaSoloAllaBarraInBasso)
{
    auto w = finestra();
    w->setGeometry(0, 100, 300, 300);
    // The window's bottom edge is at 100 + 300 = 400, and at factor 2 it reaches 800. A visible
    // bottom bar starting at 728 cuts the factor to 728 / 400 = 1.82. A hidden bar or one on
    // another side leaves 2, even though 800 is beyond the screen's 768.
    struct Caso {
        RisVid::Schermo s;
        double atteso;
    } casi[] = {
        {schermo(1024, 768, 3, 728), 728.0 / 400.0},
        {schermo(1024, 768, 3, 728, true), 2.0},
        {schermo(1024, 768, 1), 2.0},
        {schermo(1024, 768), 2.0},
    };
    for (const auto &c : casi) {
        double f = 2;
        EXPECT_DOUBLE_EQ(RisVid::AdattaFattore(f, 0, w->geometry(), c.s), c.atteso);
    }
}

TEST_F(Scalatura, PerFinestraLaChiaveEProgrammaTrattinoChiaveSecondaria)
{
    gdRisVid = -2;
    gdRisVidPers = 1.5;
    gsKeyPrg = QStringLiteral("StaFis");
    // The program name and the window's osKeySec form the key StaFis-REGIVA. Values use a decimal
    // comma, so 1,25 must be read as 1.25.
    scriviIni("[Risoluzione Video]\r\nStaFis-REGIVA=1,25\r\nStaVid=0,5\r\n");
    auto w = finestra();
    w->setProperty("osKeySec", QStringLiteral("REGIVA"));
    double f = -2;
    RisVid::CalcolaRisVid(w.get(), -1, f, {}, schermo(1024, 768));
    EXPECT_DOUBLE_EQ(f, 1.25);
    EXPECT_EQ(w->size(), QSize(400, 300)); // -1: worked out only

    // No StaFis-ALTRO key exists, so the factor falls back to gdRisVidPers.
    w->setProperty("osKeySec", QStringLiteral("ALTRO"));
    f = -2;
    RisVid::CalcolaRisVid(w.get(), -1, f, {}, schermo(1024, 768));
    EXPECT_DOUBLE_EQ(f, 1.5);

    // osRisVidKey names the whole key and wins over osKeySec, which is still set to ALTRO.
    w->setProperty("osRisVidKey", QStringLiteral("StaVid"));
    f = -2;
    RisVid::CalcolaRisVid(w.get(), -1, f, {}, schermo(1024, 768));
    EXPECT_DOUBLE_EQ(f, 0.5);
}

TEST_F(Scalatura, LEsclusioneTieneLaDimensioneESpostaIlControllo)
{
    auto w = finestra();
    // The name matches whatever its case. The position doubles from 250, 40 to 500, 80 while the
    // size stays 100 x 50.
    RisVid::RidimensionaForm(w.get(), 2, {{QStringLiteral("picbrelto"), -1, RisVid::TieniDimensione}});
    auto *pic = w->findChild<QWidget *>(QStringLiteral("PicBrelto"));
    EXPECT_EQ(pic->geometry(), QRect(500, 80, 100, 50));
    // This works on the window already doubled: the label is at 20, 20 and 200 x 40, so halving
    // brings its size back to 100 x 20 while its position is kept.
    RisVid::RidimensionaForm(w.get(), 0.5, {{QStringLiteral("LabAnno"), -1, RisVid::TieniPosizione}});
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("LabAnno"))->geometry(), QRect(20, 20, 100, 20));
}

TEST_F(Scalatura, ImmagineFissaELista)
{
    auto w = finestra();
    auto *img = new QLabel(w.get());
    img->setObjectName(QStringLiteral("imgLogo"));
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    img->setPixmap(pm);
    img->setGeometry(300, 200, 16, 16);
    auto *lista = new QListWidget(w.get());
    lista->setObjectName(QStringLiteral("lstCampi"));
    lista->setGeometry(10, 200, 100, 8);
    RisVid::RidimensionaForm(w.get(), 0.5);
    // A label showing a pixmap keeps both its place and its size.
    EXPECT_EQ(img->geometry(), QRect(300, 200, 16, 16));
    // Plain halving would make the list 4 high, and 4 x 15 = 60 fails the check, so the height
    // must stay above that; the width is halved as usual.
    EXPECT_GT(lista->height() * 15, 60);
    EXPECT_EQ(lista->width(), 50);
}

TEST_F(Scalatura, FattoreUnoONegativoNonTocca)
{
    auto w = finestra();
    for (const double f : {1.0, 0.0, -3.0}) {
        RisVid::RidimensionaForm(w.get(), f);
        EXPECT_EQ(w->size(), QSize(400, 300));
    }
    gdRisVid = 0;
    // With the same settings and screen, -2 would give 1.28.
    double f = -7; // any other value of 0 or less counts as 1
    EXPECT_EQ(RisVid::CalcolaRisVid(w.get(), 0, f, {}, schermo(1024, 768)).toDouble(), 1.0);
}

} // namespace

namespace
{

// A window laid out by a layout: a caption, a word-wrapped note and a framed pair of controls.
struct FinestraConLayout {
    // Declared first because members are initialised in order and the widgets below take it as
    // parent; riquadro must likewise come before riga. The window deletes them all.
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    QLabel *titolo = new QLabel(QStringLiteral("Dati obbligatori in caso di ristampa"), w.get());
    QLabel *nota = new QLabel(QStringLiteral("Inserire l'anno SOLO SE si vogliono stampare i movimenti con "
                                             "numerazione progressiva nell'anno cui appartengono"),
                              w.get());
    QGroupBox *riquadro = new QGroupBox(QStringLiteral("Ristampa"), w.get());
    QLabel *riga = new QLabel(QStringLiteral("Nr. ultima riga stampata bene:"), riquadro);

    FinestraConLayout()
    {
        nota->setWordWrap(true);
        auto *colonna = new QVBoxLayout(w.get());
        colonna->addWidget(titolo);
        colonna->addWidget(nota);
        colonna->addWidget(riquadro);
        (new QVBoxLayout(riquadro))->addWidget(riga);
    }
};

} // namespace

// A layout's window takes the size of what it shows: no larger than its design when it has one,
// its word-wrapped note given the lines it needs at the width the window gets.
TEST_F(Scalatura, LaFinestraConLayoutPrendeLaMisuraDelContenuto)
{
    FinestraConLayout grande;
    grande.w->resize(1600, 1200);
    RisVid::AdattaAlContenuto(grande.w.get());
    const QSize contenuto = grande.w->layout()->totalSizeHint();
    EXPECT_LE(grande.w->width(), contenuto.width());
    // Together with the next check this fixes the height exactly at what the layout needs for that
    // width.
    EXPECT_LE(grande.w->height(), grande.w->layout()->totalHeightForWidth(grande.w->width()));
    EXPECT_GE(grande.w->height(), grande.w->layout()->totalHeightForWidth(grande.w->width()));

    // A design narrower than the content: the note wraps on more lines and the window is taller.
    FinestraConLayout stretta;
    // The narrowest width the layout allows, so the design's width can be met and only the height
    // of 50 has to give way.
    const int minimo = stretta.w->layout()->totalMinimumSize().width();
    RisVid::AdattaAlContenuto(stretta.w.get(), QSize(minimo, 50));
    EXPECT_EQ(stretta.w->width(), minimo);
    EXPECT_EQ(stretta.w->height(), stretta.w->layout()->totalHeightForWidth(minimo));
    EXPECT_GT(stretta.w->height(), 50);

    // A window without a layout keeps its size.
    QWidget libera;
    libera.resize(300, 200);
    RisVid::AdattaAlContenuto(&libera);
    EXPECT_EQ(libera.size(), QSize(300, 200));
}

// A secondary window is kept no larger than the window it serves, but never below its design: a
// main window sized to its content may be smaller than the dialogs it opens.
TEST_F(Scalatura, LaSecondariaNonScendeSottoIlDisegno)
{
    QWidget servita;
    servita.resize(500, 200);
    QWidget secondaria;
    // A design of 400 x 300 shown at 1.28, so 512 x 384; dividing by odRisVidVal gives the design
    // back. The served window, 500 x 200, is lower than 300, so shrinking stops at the design and
    // the factor becomes 1.
    secondaria.resize(qRound(400 * 1.28), qRound(300 * 1.28));
    secondaria.setProperty("odRisVidVal", 1.28);
    RisVid::ContieniNellaServita(&secondaria, &servita);
    EXPECT_EQ(secondaria.size(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(secondaria.property("odRisVidVal").toDouble(), 1.0);

    // Within its design, it still shrinks to the window it serves.
    servita.resize(2000, 350);
    // Size and factor are set again because the first call changed both. Now 350 lies between the
    // design's 300 and the current 384, so the height can come down to it.
    secondaria.resize(qRound(400 * 1.28), qRound(300 * 1.28));
    secondaria.setProperty("odRisVidVal", 1.28);
    RisVid::ContieniNellaServita(&secondaria, &servita);
    EXPECT_EQ(secondaria.height(), 350);
}

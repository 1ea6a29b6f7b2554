// The preview, progress and preview-size windows on the offscreen platform, driven by a
// real print job sent to the screen.
#include "AziendaUtilStampe.h"
#include "CorniceFinestra.h"
#include "FrmVStampa.h"
#include "OpzSta.h"
#include "ProvaStampe.h"
#include "Stampa.h"
#include "StampaBase.h"
#include "StatoStampa.h"
#include "frmStampaInCorso.h"
#include "frmVStaPar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <deque>
#include <functional>

namespace
{

// A print of a given number of pages, each with its number in the body.
class StPagine : public StampaBase
{
public:
    int pagine = 12;

protected:
    QString Titolo() const override { return QStringLiteral("Prova anteprima"); }
    EsitoStampa StampaPagine(Stampa &s) override
    {
        if (!IniziaPagine(s))
            return EsitoStampa::Completata;
        for (int p = 1; p <= pagine; ++p) {
            if (p > 1)
                s.NuovaPagina();
            AziendaUtilStampe::StampaIntestStd(s, Titolo(), 0);
            s.osAllin = QStringLiteral("S");
            s.StampaTesto(0, QStringLiteral("Corpo della pagina %1").arg(p));
            s.NuovaRiga();
            if (s.Interrotta())
                break;
        }
        return EsitoStampa::Completata;
    }
};

// Plays the user's clicks, one each time the preview waits, and records what it shows.
class Copione
{
public:
    explicit Copione(std::deque<std::function<void(FrmVStampa &)>> passi) : m_passi(std::move(passi))
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            FrmVStampa *v = FrmVStampa::IstanzaEsistente();
            if (!v || !v->InAttesa() || m_passi.empty())
                return;
            auto passo = std::move(m_passi.front());
            m_passi.pop_front();
            passo(*v);
            visti.append(v->PaginaVisualizzata());
        });
        m_timer.start();
    }
    QList<int> visti;
    bool Finito() const { return m_passi.empty(); }

private:
    std::deque<std::function<void(FrmVStampa &)>> m_passi;
    QTimer m_timer;
};

void Clic(FrmVStampa &v, int freccia)
{
    QTest::mouseClick(v.findChild<QToolButton *>(QStringLiteral("imaMuovi(%1)").arg(freccia)),
                      Qt::LeftButton);
}

QString Etichetta(FrmVStampa &v)
{
    return v.findChild<QLabel *>(QStringLiteral("labPage"))->text();
}

class Anteprima : public ProvaStampe
{
protected:
    void SetUp() override
    {
        ProvaStampe::SetUp();
        m_opz.osChiaveSta = QStringLiteral("StampeFiscaliPROVA");
        m_opz.oiStaVid = OpzSta::Video;
        m_st.ogOpzSta = &m_opz;
    }
    void TearDown() override
    {
        if (FrmVStampa *v = FrmVStampa::IstanzaEsistente())
            v->close();
        ProvaStampe::TearDown();
    }
    OpzSta m_opz;
    StPagine m_st;
};

TEST_F(Anteprima, DodiciPagineConPagineMemorizzate)
{
    m_opz.obMemVid = 1;
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 2
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 3
    passi.push_back([](FrmVStampa &v) { Clic(v, 1); }); // first: 1, from its file
    passi.push_back([](FrmVStampa &v) { Clic(v, 2); }); // previous at 1: stays
    passi.push_back([](FrmVStampa &v) { Clic(v, 4); }); // last produced: 3
    for (int i = 0; i < 9; ++i)
        passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 4 .. 12
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_TRUE(copione.Finito());
    EXPECT_EQ(copione.visti, (QList<int>{2, 3, 1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("LabMsg"))->text(), QStringLiteral("Stampa Terminata"));
    EXPECT_EQ(Etichetta(*v), QStringLiteral("Pag.012"));
    EXPECT_EQ(GlobaliStampa::Attuale().giVisAttiva, -1);
    EXPECT_FALSE(PilotaModali::Fotografa(v, QStringLiteral("anteprima")).isEmpty());

    // After the end: next changes nothing, the kept pages can still be browsed.
    const QImage ultima = v->Immagine();
    Clic(*v, 3);
    EXPECT_EQ(v->PaginaVisualizzata(), 12);
    EXPECT_EQ(v->Immagine(), ultima);
    EXPECT_EQ(v->UltimaPaginaSalvata(), 12);
    const QDateTime scritto = QFileInfo(v->FilePagina(12)).lastModified();
    Clic(*v, 1);
    EXPECT_EQ(v->PaginaVisualizzata(), 1);
    EXPECT_EQ(Etichetta(*v), QStringLiteral("Pag.001"));
    Clic(*v, 4);
    EXPECT_EQ(v->PaginaVisualizzata(), 12);
    EXPECT_EQ(v->Immagine(), ultima);
    Clic(*v, 2);
    EXPECT_EQ(v->PaginaVisualizzata(), 11);
    EXPECT_EQ(QFileInfo(v->FilePagina(12)).lastModified(), scritto);
    for (int p = 1; p <= 12; ++p)
        EXPECT_TRUE(QFileInfo::exists(v->FilePagina(p))) << p;

    // No print runs: the exit button closes the window and takes its pages away.
    const QString cartella = v->CartellaPagine();
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("ComEsci")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmVStampa::IstanzaEsistente(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(cartella));
    EXPECT_EQ(GlobaliStampa::Attuale().giVisAttiva, 0);
}

TEST_F(Anteprima, DodiciPagineSenzaPagineMemorizzate)
{
    m_opz.obMemVid = 0;
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 2
    passi.push_back([](FrmVStampa &v) { Clic(v, 1); }); // no effect
    passi.push_back([](FrmVStampa &v) { Clic(v, 2); }); // no effect
    passi.push_back([](FrmVStampa &v) { Clic(v, 4); }); // no effect
    for (int i = 0; i < 10; ++i)
        passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 3 .. 12
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_EQ(copione.visti, (QList<int>{2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    ASSERT_NE(v, nullptr);
    Clic(*v, 1);
    EXPECT_EQ(v->PaginaVisualizzata(), 12);
    EXPECT_FALSE(QFileInfo::exists(v->FilePagina(1)));
}

TEST_F(Anteprima, IntervalloDaPaginaCinque)
{
    m_opz.ScriviValore(QStringLiteral("PaginaDa"), 12, Variant(qint32(5)));
    m_st.pagine = 8;
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 6
    passi.push_back([](FrmVStampa &v) { Clic(v, 2); }); // 5
    passi.push_back([](FrmVStampa &v) { Clic(v, 2); }); // stays at 5
    passi.push_back([](FrmVStampa &v) { Clic(v, 1); }); // 5
    passi.push_back([](FrmVStampa &v) { Clic(v, 4); }); // 6
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 7
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 8
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_EQ(copione.visti, (QList<int>{6, 5, 5, 5, 6, 7, 8}));
}

TEST_F(Anteprima, EsciDuranteLaStampaNonChiudeEFermaIlLavoro)
{
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); });
    passi.push_back([](FrmVStampa &v) {
        // Closing is refused while the print runs.
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("OK"));
        v.close();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(pilota.Testi(), QStringList{QStringLiteral("Non si puo' uscire\r\nStampa ancora attiva")});
        QTest::mouseClick(v.findChild<QPushButton *>(QStringLiteral("ComEsci")), Qt::LeftButton);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.ogStampa()->oiInterrompi, 2);
        EXPECT_TRUE(v.ogStampa()->obFineVis);
    });
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Interrotta);
    EXPECT_TRUE(copione.Finito());
    EXPECT_EQ(giStaAtt, 0);
    FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    // The preview says the print was stopped; no page is left to ask for.
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("LabMsg"))->text(), QStringLiteral("Stampa interrotta"));
    const QImage vista = v->Immagine();
    Clic(*v, 3);
    EXPECT_EQ(v->PaginaVisualizzata(), 2);
    EXPECT_EQ(v->Immagine(), vista);
    v->close();
    EXPECT_EQ(GlobaliStampa::Attuale().giVisAttiva, 0);
}

// "Interrompi la stampa" of the progress window stops a print shown on the screen at once: the
// preview's wait ends without a further click, the page shown stays, the preview says the print
// was stopped and the next-page arrow gives no empty page.
TEST_F(Anteprima, InterrompiDallAvanzamentoFermaSubitoLAnteprima)
{
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); }); // 2
    passi.push_back([](FrmVStampa &) {
        QTest::mouseClick(frmStampaInCorso::Istanza().findChild<QPushButton *>(QStringLiteral("ComSTampa")),
                          Qt::LeftButton);
    });
    // Reached only while the preview still waits after the stop: the user asks for the next page.
    passi.push_back([](FrmVStampa &v) { Clic(v, 3); });
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Interrotta);
    EXPECT_FALSE(copione.Finito()) << "the stop did not end the preview's wait";
    FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("LabMsg"))->text(), QStringLiteral("Stampa interrotta"));
    EXPECT_EQ(v->PaginaVisualizzata(), 2);
    EXPECT_EQ(v->UltimaPagina(), 2);
    EXPECT_FALSE(v->Immagine().isNull());
    const QImage vista = v->Immagine();
    Clic(*v, 3);
    EXPECT_EQ(v->PaginaVisualizzata(), 2);
    EXPECT_EQ(v->Immagine(), vista);
    EXPECT_FALSE(PilotaModali::Fotografa(v, QStringLiteral("anteprima_interrotta")).isEmpty());
}

TEST_F(Anteprima, DueAnteprimeNonCancellanoLePagineLUnaDellAltra)
{
    auto pagina = [](int n) {
        QImage img(200, 280, QImage::Format_RGB32);
        img.fill(QColor(n * 20, 255, 255));
        return img;
    };
    Stampa a, b;
    a.osIdTemp = b.osIdTemp = QStringLiteral("St1_1_"); // the same job name in both
    FrmVStampa va, vb;
    va.ImpostaStampa(&a);
    vb.ImpostaStampa(&b);
    va.MostraPagina(pagina(1), 1);
    vb.MostraPagina(pagina(2), 1);
    va.imaMuovi_Click(3);
    vb.imaMuovi_Click(3);
    ASSERT_TRUE(QFileInfo::exists(va.FilePagina(1)));
    ASSERT_TRUE(QFileInfo::exists(vb.FilePagina(1)));
    EXPECT_NE(va.CartellaPagine(), vb.CartellaPagine());
    va.close();
    EXPECT_FALSE(QFileInfo::exists(va.CartellaPagine()));
    EXPECT_TRUE(QFileInfo::exists(vb.FilePagina(1)));
    EXPECT_EQ(QImage(vb.FilePagina(1)).pixelColor(5, 5), pagina(2).pixelColor(5, 5));
    vb.close();
}

TEST_F(Anteprima, ChiusaSenzaLavoroNonCancellaNulla)
{
    FrmVStampa v;
    v.show();
    EXPECT_EQ(v.FilePagina(1), QString());
    EXPECT_TRUE(v.close());
}

TEST_F(Anteprima, EtichettaDiPaginaQuattroCifre)
{
    Stampa s;
    FrmVStampa v;
    v.ImpostaStampa(&s);
    v.MostraPagina(QImage(10, 10, QImage::Format_RGB32), 1000);
    EXPECT_EQ(Etichetta(v), QStringLiteral("Pag.1000"));
    EXPECT_TRUE(v.FilePagina(7).endsWith(QStringLiteral(".007")));
    EXPECT_TRUE(v.FilePagina(1234).endsWith(QStringLiteral(".1234")));
    // A page smaller than the area: no scroll bars.
    v.resize(800, 600);
    EXPECT_FALSE(v.findChild<QScrollBar *>(QStringLiteral("hscPosOri"))->isVisibleTo(&v));
    EXPECT_FALSE(v.findChild<QScrollBar *>(QStringLiteral("vscPosVert"))->isVisibleTo(&v));
    v.MostraPagina(QImage(2000, 3000, QImage::Format_RGB32), 1001);
    EXPECT_TRUE(v.findChild<QScrollBar *>(QStringLiteral("vscPosVert"))->isVisibleTo(&v));
    v.close();
}

// The preview as a user meets it: on the screen whole, its toolbar above the page, the page
// moved by the wheel and the keys, the progress window off the page, and closing
// asks the program to end when nothing else keeps it alive.
TEST_F(Anteprima, SchermoTastieraRotellinaEChiusura)
{
    int chiusure = 0;
    GlobaliStampa::Attuale().RichiestaChiusura = [&](int immediata) {
        EXPECT_EQ(immediata, 0);
        ++chiusure;
    };
    m_st.pagine = 2;
    std::deque<std::function<void(FrmVStampa &)>> passi;
    passi.push_back([](FrmVStampa &v) {
        const QRect schermo = v.screen()->availableGeometry();
        EXPECT_TRUE(schermo.contains(v.frameGeometry()))
            << "the bottom edge and the scroll bars in view: " << v.frameGeometry().bottom() << " "
            << v.frameGeometry().right() << " on " << schermo.bottom() << " " << schermo.right();
        auto *tasti = v.findChild<QWidget *>(QStringLiteral("PicTasti"));
        auto *area = v.findChild<QWidget *>(QStringLiteral("PicPrinc"));
        EXPECT_GE(area->y(), tasti->geometry().bottom() + 1) << "the page starts under the toolbar";
        for (QWidget *b : tasti->findChildren<QWidget *>())
            EXPECT_LE(b->geometry().bottom(), tasti->height()) << b->objectName().toStdString();
        // The progress window never covers the page: beside it, or out of sight while the page
        // shows, the preview's Esci stopping the print meanwhile.
        const frmStampaInCorso &avanz = frmStampaInCorso::Istanza();
        if (avanz.isVisible()) {
            EXPECT_FALSE(
                avanz.geometry().marginsAdded(CorniceFinestra::kStimata).intersects(v.PaginaSulloSchermo()));
        } else {
            EXPECT_TRUE(v.findChild<QPushButton *>(QStringLiteral("ComEsci"))->isEnabled());
        }

        // A page taller than the area: the wheel and the keys move it.
        v.resize(v.width(), 300);
        auto *barra = v.findChild<QScrollBar *>(QStringLiteral("vscPosVert"));
        ASSERT_TRUE(barra->isVisibleTo(&v));
        QWheelEvent giu(QPointF(50, 100), v.mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.findChild<QWidget *>(QStringLiteral("PicSec")), &giu);
        const int dopoRotella = barra->value();
        EXPECT_GT(dopoRotella, 0);
        QTest::keyClick(&v, Qt::Key_PageDown);
        EXPECT_GT(barra->value(), dopoRotella);
        QTest::keyClick(&v, Qt::Key_Home);
        EXPECT_EQ(barra->value(), barra->minimum());
        QTest::keyClick(&v, Qt::Key_End);
        EXPECT_EQ(barra->value(), barra->maximum());
        QTest::keyClick(&v, Qt::Key_PageUp);
        EXPECT_LT(barra->value(), barra->maximum());
        Clic(v, 3);
    });
    Copione copione(std::move(passi));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_TRUE(copione.Finito());
    FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(chiusure, 0);
    v->close();
    EXPECT_EQ(chiusure, 1);
}

// "Last page" pressed while the next page of a paced print is still being produced shows no
// box and changes nothing: there is no page to keep yet.
TEST_F(Anteprima, UltimaPaginaMentreLaProssimaSiPreparaNonMostraNulla)
{
    Stampa s;
    s.obMemVid = true;
    FrmVStampa v;
    v.ImpostaStampa(&s);
    v.MostraPagina(QImage(200, 280, QImage::Format_RGB32), 1);
    v.imaMuovi_Click(3); // the engine is asked for page 2
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    v.imaMuovi_Click(4);
    v.imaMuovi_Click(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(pilota.InAttesa(), 1) << "no box was shown";
    EXPECT_EQ(v.PaginaVisualizzata(), 2);
    v.MostraPagina(QImage(200, 280, QImage::Format_RGB32), 2);
    v.imaMuovi_Click(1);
    EXPECT_EQ(v.PaginaVisualizzata(), 1);
    v.close();
}

TEST(FinestraAvanzamento, SchermataEEmailSenzaServizio)
{
    GlobaliStampa::Attuale() = GlobaliStampa();
    frmStampaInCorso f;
    Stampa s;
    f.PreparaPerStampa(QStringLiteral("Stampa Registri IVA"), &s);
    f.MostraPagina(7);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblPag"))->text(), QStringLiteral("007"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa Registri IVA"));
    EXPECT_EQ(f.osRisVidKey, QStringLiteral("StaVid"));
    EXPECT_FALSE(f.ChiediEmailLogPwd());
    f.show();
    PilotaModali::Fotografa(&f, QStringLiteral("avanzamento"));
    f.Chiudi();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ogStampa, nullptr);
}

TEST(FinestraGrandezza, ValoriCampioneEDoppioClic)
{
    frmVStaPar &f = frmVStaPar::Istanza();
    f.ImpostaValore(100);
    f.show();
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LabProp"))->text(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(f.PuntiProva(), 10);
    PilotaModali::Fotografa(&f, QStringLiteral("grandezza"));

    f.ImpostaValore(150);
    f.ImpostaMemorizzaPagine(false);
    QTest::mouseDClick(f.findChild<QLabel *>(QStringLiteral("LabProp")), Qt::LeftButton);
    EXPECT_EQ(f.Valore(), 67);
    EXPECT_TRUE(f.MemorizzaPagine());
    EXPECT_NEAR(f.PuntiProva(), 6.7, 1e-9);

    f.ImpostaValore(20);
    EXPECT_EQ(f.Valore(), 50);
    EXPECT_DOUBLE_EQ(f.PuntiProva(), 5);
    f.ImpostaValore(400);
    EXPECT_EQ(f.Valore(), 180);
    EXPECT_DOUBLE_EQ(f.PuntiProva(), 18);

    QPointer<frmVStaPar> usata(&f);
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Valore(), 180) << "the caller reads the values once OK has hidden the window";
    // Then the window is unloaded: the next use starts from the design values.
    EXPECT_EQ(frmVStaPar::IstanzaEsistente(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(usata.isNull());
    EXPECT_EQ(frmVStaPar::Istanza().Valore(), 50);
    frmVStaPar::Scarica();
}

} // namespace

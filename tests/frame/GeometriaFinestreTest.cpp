// Every window of the program as a user sees it on the screens of the offices that use it (the
// test runs once on a 1366x768 and once on a 1920x1080 offscreen screen): each text whole, each
// control inside its window, no window much larger than what it shows, a screenshot under
// build/screenshots. The windows are the real ones, reached as a user reaches them.
#include "AggiornamentoIvaDemo.h"
#include "Attendi.h"
#include "AttesaCups.h"
#include "AziAiuto.h"
#include "AziendaUtilAiuto.h"
#include "AziendaUtilAvvio.h"
#include "DbConnessioni.h"
#include "EsitoStampa.h"
#include "FileIni.h"
#include "FinestraPrincipale.h"
#include "FinestreVere.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaGioBol.h"
#include "FrmStaRegIva.h"
#include "FrmStampaGrid.h"
#include "FrmVStampa.h"
#include "Geometria.h"
#include "GioBolla.h"
#include "Globali.h"
#include "MenuClient.h"
#include "OpzioniDemo.h"
#include "OsservaAnteprima.h"
#include "PilotaModali.h"
#include "RegistraLibro.h"
#include "RisVid.h"
#include "SelGioBolla.h"
#include "StatoStampa.h"
#include "frmAiuto.h"
#include "frmChiuIva.h"
#include "frmChiuIvaAltDat.h"
#include "frmEleIvaPerCassa.h"
#include "frmInElab.h"
#include "frmMsgCom.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaGioBolAltriDati.h"
#include "frmStaRegIvaAltDat.h"
#include "frmStaRegIvaRecupero.h"
#include "frmStampaInCorso.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class GeometriaFinestre : public FinestreVere
{
protected:
    void SetUp() override
    {
        // The company of scripts/demo, whose lists have rows to show.
        m_registrazioni = OpzioniDemo().registrazioni;
        FinestreVere::SetUp();
    }

    // The screen factors as start-up reads them from an ini without settings: each window takes
    // the factor that suits the screen.
    void FattoriSchermo() override
    {
        AziendaUtil::CaricaFattoriSchermo([] {
            int larghezza = 0;
            int altezza = 0;
            return FunVarie::RisVidDefault(larghezza, altezza);
        });
    }

public:
    // The window's screenshot and its faults, as a failure naming them.
    static void Controlla(QWidget *finestra, const QString &nome)
    {
        ASSERT_NE(finestra, nullptr) << nome.toStdString();
        const QStringList difetti = FotografaEControlla(finestra, nome);
        EXPECT_TRUE(difetti.isEmpty())
            << nome.toStdString() << ":\n  " << difetti.join(QStringLiteral("\n  ")).toStdString();
    }

protected:
    // The main window with its start notices, each checked as it shows.
    FinestraPrincipale *ApriEControlla(const QString &nome, const QString &keySec)
    {
        int avvisi = 0;
        FinestraPrincipale *f = Apri(nome, keySec, {}, [&](QWidget *w) {
            Controlla(w, QStringLiteral("frmMsgCom-%1-%2").arg(nome).arg(++avvisi));
        });
        Controlla(f, nome);
        return f;
    }
};

// What the program's progress window and the pointer showed while an engine ran: the window's
// phase captions and the pointer's shape; the window checked once, on its first sight.
struct Avanzamento {
    QStringList fasi;
    bool clessidra = true;
    bool visto = false;
    QTimer timer;

    explicit Avanzamento(const QString &nome);
};

void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

struct Principale {
    const char *nome;
    const char *keySec;
};

// The six windows the menu opens, with the keys of its entries.
const Principale Principali[] = {{"FrmStaRegIva", "REGIVA"},      {"FrmStaGioBol", "GIOBOL"},
                                 {"FrmRegIvaMargine", "REGMARG"}, {"frmChiuIva", "CHIUIVA"},
                                 {"FrmChiRiep", "CHIRIEP"},       {"frmStaIvaCassa", "IVACASSA"}};

TEST_F(GeometriaFinestre, LoSchermoEQuelloDellaProva)
{
    const QSize schermo = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(schermo == QSize(1366, 768) || schermo == QSize(1920, 1080))
        << "the test runs on the screens of its configuration files, not on " << schermo.width() << "x"
        << schermo.height();
}

// The main windows and their start notices, each scaled to the screen as the start-up's factors
// say.
TEST_F(GeometriaFinestre, FinestrePrincipali)
{
    int larghezza = 0;
    int altezza = 0;
    const double fattore = FunVarie::RisVidDefault(larghezza, altezza);
    for (const auto &[nome, keySec] : Principali) {
        FinestraPrincipale *f = ApriEControlla(QString::fromUtf8(nome), QString::fromUtf8(keySec));
        ASSERT_NE(f, nullptr) << nome;
        EXPECT_DOUBLE_EQ(f->property("odRisVidVal").toDouble(), fattore) << nome;
    }
}

// The loading notice each main window shows while it loads, checked as it shows: it names the
// window by its title, whole however long (the summary settlement's and the cash-basis
// situation's are the longest). The demo's parameters date no version: no line of a date shows.
TEST_F(GeometriaFinestre, AvvisoDiCaricamento)
{
    struct Avviso : QObject {
        QString finestra;
        QStringList testi;
        QStringList date;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == u"frmConn") {
                auto *avviso = static_cast<QWidget *>(o);
                testi
                    << avviso->findChild<QWidget *>(QStringLiteral("txtNomeDb"))->property("text").toString();
                if (auto *data = avviso->findChild<QLabel *>(QStringLiteral("LabDataVer"));
                    data && data->isVisibleTo(avviso))
                    date << data->text();
                Controlla(avviso, QStringLiteral("frmConn-%1").arg(finestra));
            }
            return false;
        }
    } avviso;
    qApp->installEventFilter(&avviso);
    for (const auto &[nome, keySec] : Principali) {
        avviso.finestra = QString::fromUtf8(nome);
        EXPECT_NE(Apri(avviso.finestra, QString::fromUtf8(keySec)), nullptr) << nome;
    }
    qApp->removeEventFilter(&avviso);
    EXPECT_EQ(avviso.testi,
              (QStringList{
                  QStringLiteral("Caricamento maschera Registri IVA"),
                  QStringLiteral("Caricamento maschera Giornale Bollato"),
                  QStringLiteral("Caricamento maschera Registri IVA Beni Usati"),
                  QStringLiteral("Caricamento maschera Chiusura IVA"),
                  QStringLiteral("Caricamento maschera Chiusura iva riepilogativa di più attività"),
                  QStringLiteral("Caricamento maschera Stampa situazione fatture iva per cassa"),
              }));
    EXPECT_EQ(avviso.date, QStringList());
}

// The destination dialog, opened from each main window.
TEST_F(GeometriaFinestre, DialogoDiDestinazione)
{
    for (const auto &[nome, keySec] : Principali) {
        FinestraPrincipale *f = Apri(QString::fromUtf8(nome), QString::fromUtf8(keySec));
        ASSERT_NE(f, nullptr) << nome;
        PilotaModali pilota;
        bool visto = false;
        pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) {
            visto = true;
            Controlla(w, QStringLiteral("FrmSceltaStam-%1").arg(QString::fromUtf8(nome)));
        });
        Premi(f, QStringLiteral("comSceStam"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; })) << nome;
        EXPECT_TRUE(visto) << nome;
    }
}

// The per-book windows of a preliminary print of the VAT and margin-scheme registers, as the
// print loop shows them, one per book.
TEST_F(GeometriaFinestre, FinestrePerRegistro)
{
    auto *registro =
        qobject_cast<FrmStaRegIva *>(Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA")));
    ASSERT_NE(registro, nullptr);
    registro->Txt(10)->setText(QStringLiteral("01/01/2024"));
    registro->Txt(20)->setText(QStringLiteral("31/12/2024"));
    Premi(registro, QStringLiteral("ComStampa"));
    int libri = 0;
    const auto prossimo = [](auto *f) {
        return Attendi([f] { return (f->AltDat() && f->AltDat()->isVisible()) || f->oiInDett == -1; }) &&
               f->AltDat();
    };
    while (prossimo(registro)) {
        QPointer<frmStaRegIvaAltDat> altDat = registro->AltDat();
        Controlla(altDat, QStringLiteral("frmStaRegIvaAltDat-%1").arg(++libri));
        Premi(altDat, QStringLiteral("ComPassa"));
        ASSERT_TRUE(Attendi([&] { return registro->AltDat() != altDat; }));
    }
    EXPECT_GT(libri, 0);

    auto *margine =
        qobject_cast<FrmRegIvaMargine *>(Apri(QStringLiteral("FrmRegIvaMargine"), QStringLiteral("REGMARG")));
    ASSERT_NE(margine, nullptr);
    margine->Txt(10)->setText(QStringLiteral("01/01/2024"));
    margine->Txt(20)->setText(QStringLiteral("31/12/2024"));
    Premi(margine, QStringLiteral("ComStampa"));
    libri = 0;
    while (prossimo(margine)) {
        QPointer<frmReIvaAltDatMarg> altDat = margine->AltDat();
        Controlla(altDat, QStringLiteral("frmReIvaAltDatMarg-%1").arg(++libri));
        Premi(altDat, QStringLiteral("ComPassa"));
        ASSERT_TRUE(Attendi([&] { return margine->AltDat() != altDat; }));
    }
    EXPECT_GT(libri, 0);
}

// A trial settlement of the first period: the other-data window the run opens and, from it, the list of
// the period's cash-basis collections and payments, with its grid.
TEST_F(GeometriaFinestre, ProvaDiChiusuraAltriDatiEIncassiPerCassa)
{
    auto *f = qobject_cast<frmChiuIva *>(Apri(QStringLiteral("frmChiuIva"), QStringLiteral("CHIUIVA")));
    ASSERT_NE(f, nullptr);
    // The demo's cash-basis invoices are all of its second activity: the user settles that one.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    f->Txt(20)->setFocus();
    QTest::keyClick(f->Txt(20), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->Txt(20), QStringLiteral("02"));
    QTest::keyClick(f->Txt(20), Qt::Key_Tab);
    ASSERT_EQ(f->Txt(20)->text(), QStringLiteral("02"));
    // It is a travel activity: its ordinary and 74-ter operations are settled together.
    auto *riepilogativa = f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura74Ter(2)"));
    ASSERT_NE(riepilogativa, nullptr);
    ASSERT_TRUE(riepilogativa->isVisibleTo(f));
    riepilogativa->click();
    PilotaModali pilota;
    // Its trial before the quarter's "Art. 74 Ter" closing says so, then asks to confirm.
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QStringLiteral("Ok"),
                 [](QWidget *w) { Controlla(w, QStringLiteral("frmMsgCom-conferma")); });
    auto avanzamento = std::make_unique<Avanzamento>(QStringLiteral("frmInElab-chiusura-iva"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->ogChiuIvaAltDat.isNull(); }))
        << pilota.Testi().join(u'|').toStdString();
    // The simulation of the days still open showed the engine's passes in the progress window,
    // under the hourglass, and took both away at its end.
    EXPECT_TRUE(avanzamento->visto);
    EXPECT_FALSE(avanzamento->fasi.filter(QStringLiteral("Chiusura IVA")).isEmpty())
        << avanzamento->fasi.join(u'|').toStdString();
    EXPECT_TRUE(avanzamento->clessidra);
    avanzamento.reset();
    EXPECT_FALSE(frmInElab::Istanza()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
    ASSERT_TRUE(Attendi([&] { return altri->isVisible(); }));
    Controlla(altri, QStringLiteral("frmChiuIvaAltDat"));

    Premi(altri, QStringLiteral("ComEleIvaPerCassa"));
    ASSERT_TRUE(Attendi([&] { return altri->Lista() && altri->Lista()->isVisible(); }));
    QPointer<frmEleIvaPerCassa> lista = altri->Lista();
    auto *griglia = lista->findChild<QTableView *>(QStringLiteral("dbgRiga"));
    ASSERT_NE(griglia, nullptr);
    EXPECT_TRUE(griglia->isVisible()) << "the demo's January has cash-basis collections to list";
    Controlla(lista, QStringLiteral("frmEleIvaPerCassa"));
    // The invoices without collections too: the list is rebuilt in the same grid.
    Premi(lista, QStringLiteral("ComFatNoInc"));
    Controlla(lista, QStringLiteral("frmEleIvaPerCassa-fatture-senza-incassi"));

    // Its print: the grid print's dialog, then the print-progress window while the list goes to
    // the printer.
    Premi(lista, QStringLiteral("comStampa"));
    ASSERT_TRUE(Attendi(
        [] { return FrmStampaGrid::IstanzaEsistente() && FrmStampaGrid::IstanzaEsistente()->isVisible(); }));
    QPointer<FrmStampaGrid> stampaGriglia = FrmStampaGrid::IstanzaEsistente();
    Controlla(stampaGriglia, QStringLiteral("FrmStampaGrid"));
    bool inCorso = false;
    QTimer stampa;
    QObject::connect(&stampa, &QTimer::timeout, [&] {
        frmStampaInCorso *avanz = frmStampaInCorso::IstanzaEsistente();
        if (inCorso || !avanz || !avanz->isVisible())
            return;
        inCorso = true;
        Controlla(avanz, QStringLiteral("frmStampaInCorso"));
    });
    stampa.start(1);
    // The end of the print names the queue and the job: the default printer, the scheduler's
    // graphic queue.
    PilotaModali fine;
    QString esito;
    fine.Premi(QStringLiteral("Ok"), [&](QWidget *w) {
        esito = PilotaModali::TestoDi(w);
        Controlla(w, QStringLiteral("frmMsgCom-stampa-lista"));
    });
    Premi(stampaGriglia, QStringLiteral("CmdStampa"));
    ASSERT_TRUE(Attendi([&] { return giStaAtt == 0 && fine.InAttesa() == 0; }));
    EXPECT_TRUE(inCorso);
    static const QRegularExpression lavoro(
        QStringLiteral("^La stampa è stata inviata alla stampante grafica \\(lavoro n\\. (\\d+)\\)\\.$"));
    const QRegularExpressionMatch m = lavoro.match(esito);
    ASSERT_TRUE(m.hasMatch()) << esito.toStdString();
    const AttesaCups::Esito e = AttesaCups::AttendiLavoro("grafica", m.captured(1).toInt());
    EXPECT_TRUE(e.consegnato) << e.motivo.toStdString();
    if (stampaGriglia)
        Premi(stampaGriglia, QStringLiteral("CmdEsci"));

    Premi(lista, QStringLiteral("ComAnnulla"));
    ASSERT_TRUE(Attendi([&] { return lista.isNull() && altri->isEnabled(); }));
    Premi(altri, QStringLiteral("ComAnnulla"));
    EXPECT_TRUE(Attendi([&] { return altri.isNull() && f->oiInDett == -1; }));
}

Avanzamento::Avanzamento(const QString &nome)
{
    QObject::connect(&timer, &QTimer::timeout, [this, nome] {
        frmInElab *f = frmInElab::Istanza();
        if (!f->isVisible())
            return;
        const QString fase = f->findChild<QLabel *>(QStringLiteral("LabMsgElab"))->text().trimmed();
        if (!fasi.contains(fase))
            fasi << fase;
        const QCursor *puntatore = QGuiApplication::overrideCursor();
        clessidra = clessidra && puntatore && puntatore->shape() == Qt::WaitCursor;
        if (!visto) {
            visto = true;
            GeometriaFinestre::Controlla(f, nome);
        }
    });
    timer.start(5);
}

// The cash-basis situation at the end of the year, to the preview: the day-by-day simulation
// shows the engine's passes in the progress window under the hourglass; then the preview of the
// print.
TEST_F(GeometriaFinestre, SituazioneIvaPerCassaAVideo)
{
    FinestraPrincipale *f = Apri(QStringLiteral("frmStaIvaCassa"), QStringLiteral("IVACASSA"));
    ASSERT_NE(f, nullptr);
    // The demo's cash-basis invoices belong to activity 02.
    f->Txt(20)->setText(QStringLiteral("02"));
    auto avanzamento = std::make_unique<Avanzamento>(QStringLiteral("frmInElab-situazione"));
    OsservaAnteprima anteprima([](FrmVStampa *v) { Controlla(v, QStringLiteral("FrmVStampa-situazione")); });
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return anteprima.Lasciata() && giStaAtt == 0; }));
    EXPECT_TRUE(avanzamento->visto);
    EXPECT_TRUE(avanzamento->fasi.contains(QStringLiteral("Situazione iva per cassa - Fatture")))
        << avanzamento->fasi.join(u'|').toStdString();
    EXPECT_TRUE(avanzamento->clessidra);
    avanzamento.reset();
    EXPECT_FALSE(frmInElab::Istanza()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A register of many pages to the preview, at its full size and at half of it (options saved with
// the size window's smallest choice): the preview fits the screen with its title bar and frame, and
// the print's progress window, while the print waits on the first page, lies beside the page or
// stays out of sight (the preview's page number and its Esci, which stops the print, do its work
// then): it never covers the page.
TEST_F(GeometriaFinestre, AnteprimaEAvanzamentoFuoriDallaPagina)
{
    auto *registro =
        qobject_cast<FrmStaRegIva *>(Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA")));
    ASSERT_NE(registro, nullptr);
    registro->Txt(10)->setText(QStringLiteral("01/01/2024"));
    registro->Txt(20)->setText(QStringLiteral("31/12/2024"));
    registro->Txt(40)->setText(QStringLiteral("V"));
    for (const int grandezza : {100, 50}) {
        SCOPED_TRACE(grandezza);
        // The preview's size as the options saved for this print give it.
        FileIni(gsFileIni).scrivi(registro->ogOpzSta->osChiaveSta, QStringLiteral("Fatt"),
                                  QString::number(grandezza / 100.0));
        // The print runs inside the book window's button: the user looks at the preview meanwhile.
        bool visto = false;
        QTimer utente;
        QObject::connect(&utente, &QTimer::timeout, [&] {
            FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente();
            // Once the print has stopped, a second Esci leaves the preview.
            if (visto && anteprima && anteprima->isVisible() && giStaAtt == 0)
                Premi(anteprima, QStringLiteral("ComEsci"));
            if (visto || !anteprima || !anteprima->isVisible() || !anteprima->InAttesa() ||
                anteprima->Immagine().isNull())
                return;
            visto = true;
            Controlla(anteprima, QStringLiteral("FrmVStampa-registro-%1").arg(grandezza));
            const QRect pagina = anteprima->PaginaSulloSchermo();
            EXPECT_FALSE(pagina.isEmpty());
            const frmStampaInCorso *avanzamento = frmStampaInCorso::IstanzaEsistente();
            EXPECT_NE(avanzamento, nullptr);
            // A portrait page at half size leaves it room beside the page on both screens.
            if (grandezza == 50) {
                EXPECT_TRUE(avanzamento && avanzamento->isVisible());
            }
            if (avanzamento && avanzamento->isVisible()) {
                Controlla(const_cast<frmStampaInCorso *>(avanzamento),
                          QStringLiteral("frmStampaInCorso-anteprima-%1").arg(grandezza));
                const QRect cornice = avanzamento->geometry().marginsAdded(kDecorazioni);
                EXPECT_FALSE(cornice.intersects(pagina))
                    << "the progress window at " << cornice.x() << "," << cornice.y() << " size "
                    << cornice.width() << "x" << cornice.height() << " covers the page at " << pagina.x()
                    << "," << pagina.y() << " size " << pagina.width() << "x" << pagina.height();
            } else {
                EXPECT_TRUE(anteprima->findChild<QPushButton *>(QStringLiteral("ComEsci"))->isEnabled());
            }
            // Esci stops the print.
            Premi(anteprima, QStringLiteral("ComEsci"));
        });
        utente.start(20);
        Premi(registro, QStringLiteral("cmdStaVid"));
        ASSERT_TRUE(Attendi([&] { return registro->AltDat() && registro->AltDat()->isVisible(); }));
        Premi(registro->AltDat(), QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return giStaAtt == 0 && registro->oiInDett == -1; }));
        EXPECT_TRUE(visto);
        EXPECT_EQ(FrmVStampa::IstanzaEsistente(), nullptr);
    }
}

// A message longer than the screen: the message window shows it in its scrolling box, each line
// across the box, the window with its title bar and frame on the screen.
TEST_F(GeometriaFinestre, MessaggioPiuLungoDelloSchermo)
{
    QStringList righe;
    for (int i = 1; i <= 80; ++i)
        righe << QStringLiteral("Registrazione %1 del 31/01/2024: manca la riga IVA del codice 22").arg(i);
    PilotaModali pilota;
    bool scorre = false;
    pilota.Premi(QStringLiteral("Ok"), [&](QWidget *w) {
        scorre = w->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"))->isVisible();
        Controlla(w, QStringLiteral("frmMsgCom-lungo"));
    });
    frmMsgCom::msgCom(righe.join(QStringLiteral("\r\n")));
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_TRUE(scorre);
}

// The destination dialog's pages, as its options show them: each destination, the preview's size
// window, the PDF and e-mail panel and the panel that saves the options.
TEST_F(GeometriaFinestre, PagineDelDialogoDiDestinazione)
{
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    PilotaModali pilota;
    bool fatto = false;
    pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) {
        const QStringList destinazioni = {QStringLiteral("stampante"), QStringLiteral("video"),
                                          QStringLiteral("file"), QStringLiteral("lunghezza-fissa")};
        for (int i = 0; i < destinazioni.size(); ++i) {
            w->findChild<QRadioButton *>(QStringLiteral("OptStampaSu(%1)").arg(i))->click();
            Controlla(w, QStringLiteral("FrmSceltaStam-%1").arg(destinazioni.at(i)));
        }
        w->findChild<QRadioButton *>(QStringLiteral("OptStampaSu(1)"))->click();
        {
            PilotaModali grandezza;
            grandezza.Premi(QStringLiteral("CmdOk"),
                            [](QWidget *g) { Controlla(g, QStringLiteral("frmVStaPar")); });
            Premi(w, QStringLiteral("ComOpz(1)"));
            EXPECT_TRUE(Attendi([&] { return grandezza.InAttesa() == 0; }));
        }
        w->findChild<QRadioButton *>(QStringLiteral("OptStampaSu(0)"))->click();
        Premi(w, QStringLiteral("ComParIniPE"));
        Controlla(w, QStringLiteral("FrmSceltaStam-pdf-email"));
        {
            PilotaModali conferma;
            conferma.Premi(QStringLiteral("Sì"));
            Premi(w, QStringLiteral("ComPEAnnulla"));
            EXPECT_TRUE(Attendi([&] { return conferma.InAttesa() == 0; }));
        }
        Premi(w, QStringLiteral("ComSalOpz"));
        Controlla(w, QStringLiteral("FrmSceltaStam-salva-opzioni"));
        Premi(w, QStringLiteral("ComAnnulla"));
        fatto = true;
    });
    Premi(f, QStringLiteral("comSceStam"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_TRUE(fatto);
}

// The recovery window of an interrupted final print of the VAT registers: a final print stopped
// by the user leaves its phase, and the next print request offers the recovery. The month printed is
// VAT-updated first, as a final print asks.
TEST_F(GeometriaFinestre, RecuperoDellaStampaDefinitiva)
{
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(m_db, gsConnAzie, OpzioniDemo(), QDate(2024, 1, 31)),
              QString());
    auto *f = qobject_cast<FrmStaRegIva *>(Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA")));
    ASSERT_NE(f, nullptr);
    f->Txt(10)->setText(QStringLiteral("01/01/2024"));
    f->Txt(20)->setText(QStringLiteral("31/01/2024"));
    f->Txt(40)->setText(QStringLiteral("V"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    f->ogLancio = [] { return EsitoStampa::Interrotta; };
    {
        // The stopped print says what the recovery will do.
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"),
                     [](QWidget *w) { Controlla(w, QStringLiteral("frmMsgCom-definitiva")); });
        Premi(f, QStringLiteral("ComStampa"));
        // The book's window is answered with "&Stampa"; the stopped print ends the loop.
        ASSERT_TRUE(Attendi([f] { return f->AltDat() && f->AltDat()->isVisible(); }));
        Premi(f->AltDat(), QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1 && pilota.InAttesa() == 0; }))
            << pilota.Testi().join(u'|').toStdString();
    }
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull() && f->Recupero()->isVisible(); }))
        << pilota.Testi().join(u'|').toStdString();
    Controlla(f->Recupero(), QStringLiteral("frmStaRegIvaRecupero"));
}

// The window of the registrations whose VAT lines are missing, before a trial settlement.
TEST_F(GeometriaFinestre, RigheIvaMancanti)
{
    // A January registration of receipts of the demo loses its VAT lines.
    const DbConnessioni::Esito esito = m_db.Esegui(
        gsConnAzie, QStringLiteral("DELETE FROM MovPnIva WHERE NumReg = (SELECT MIN(t.NumReg) FROM MovPnTes t"
                                   " JOIN Causali c ON c.Causale = t.Causale"
                                   " JOIN MovPnIva i ON i.Anno = t.Anno AND i.NumReg = t.NumReg"
                                   " WHERE c.TipoCausale = 'CV' AND t.DataReg >= '2024-01-01'"
                                   " AND t.DataReg <= '2024-01-31') AND Anno = 2024"));
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString();
    ASSERT_GT(esito.righe, 0);
    auto *f = qobject_cast<frmChiuIva *>(Apri(QStringLiteral("frmChiuIva"), QStringLiteral("CHIUIVA")));
    ASSERT_NE(f, nullptr);
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    bool visto = false;
    pilota.Premi(QStringLiteral("ComAnnulla"), [&](QWidget *w) {
        visto = w->objectName() == u"frmContrMancaIva";
        Controlla(w, QStringLiteral("frmContrMancaIva"));
    });
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_TRUE(visto) << pilota.Titoli().join(u'|').toStdString();
}

// The lookup window of the settlement's activity, from its "..." button.
TEST_F(GeometriaFinestre, RicercaDellAttivita)
{
    FinestraPrincipale *f = Apri(QStringLiteral("frmChiuIva"), QStringLiteral("CHIUIVA"));
    ASSERT_NE(f, nullptr);
    AziAiuto *aiuto = AziendaUtil::Impostazioni().ggAziAiuti;
    ASSERT_NE(aiuto, nullptr);
    bool visto = false;
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
        frmAiuto *ricerca = aiuto->FormAiuto();
        if (visto || !ricerca->InAttesa() || !ricerca->isVisible())
            return;
        visto = true;
        Controlla(ricerca, QStringLiteral("frmAiuto"));
        ricerca->ButtonComando(QStringLiteral("Annulla"));
    });
    utente.start(10);
    Premi(f, QStringLiteral("ComHlp(20)"));
    EXPECT_TRUE(Attendi([&] { return visto; }));
}

// The recovery window of the journal: a final print of January left at phase 2 by terminal T9,
// as a program that died while printing leaves it.
TEST_F(GeometriaFinestre, RecuperoDelGiornale)
{
    const ContestoGioBolla ctx = RegistraLibro::ContestoProgramma();
    SelGioBolla sel;
    sel.gsTerminaleGio = QStringLiteral("T9");
    sel.gsTermAppGio = sel.gsTerminaleGio;
    sel.gsIdPrgGio = SelGioBolla::ComponiIdPrg(ggMenuClient->SuffissoChiave(), QStringLiteral("GIOBOL"));
    sel.giTipoStaGio = 1;
    sel.giAnnoEseGio = 2024;
    sel.gtDataRegDaGio = QDate(2024, 1, 1);
    sel.gtDataRegAGio = QDate(2024, 1, 31);
    sel.giOrientGio = 1;
    QString errore;
    ASSERT_EQ(sel.Salva(m_db, gsConnAzie, &errore), 0) << errore.toStdString();
    ASSERT_EQ(sel.SalvaDefinitiva(m_db, gsConnAzie, &errore), 0) << errore.toStdString();
    ASSERT_EQ(GioBolla::ScriviFase(ctx, sel, 2), 0);

    auto *f = qobject_cast<FrmStaGioBol *>(Apri(QStringLiteral("FrmStaGioBol"), QStringLiteral("GIOBOL")));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull() && f->Recupero()->isVisible(); }));
    Controlla(f->Recupero(), QStringLiteral("frmStaGioBolAltriDati"));
}

} // namespace

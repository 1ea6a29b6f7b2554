/*
 * Runs the message, error and progress windows for real and checks what they show, where they lay
 * it out and what they return. A modal call blocks its caller, so a test first queues a click and,
 * where needed, a callback with PilotaModali, then makes the call; the callback inspects the
 * window while it is up, and the queued click closes it. Error tests follow an error from a thrown
 * exception or a DatiErrore through its text to the window. The progress tests drive frmInElab
 * through AvanzElab and AvanzamentoMotore and check its lifetime. Sound, taskbar height and
 * session functions are tested by value, without the fixture. Help and progress hooks are set
 * through static calls, so the tests that set them clear them before they end.
 */
#include "ApplicazioneTest.h"
#include "AvanzElab.h"
#include "AvanzamentoMotore.h"
#include "CorniceFinestra.h"
#include "DatiErrore.h"
#include "DbConnessioni.h"
#include "ErroreMenu.h"
#include "ErroreProgramma.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "PilotaModali.h"
#include "StampaQt.h"
#include "Twips.h"
#include "Valuta.h"
#include "Windll.h"
#include "frmInElab.h"
#include "frmMsgCom.h"
#include "modHTMLHelp.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{

// Base for the tests that open windows. The tests declared with plain TEST further down compute
// values only and do without it.
class Messaggi : public ::testing::Test
{
protected:
    // Runs before each test's body, so the application is prepared before the first widget is
    // built.
    void SetUp() override { ApplicazioneTest(); }
};

// What a message window looked like while it was up. The tests check it after msgCom has returned,
// when the window can no longer be asked. The lists grow by appending, so use a new one for each
// window.
struct Disposizione {
    QSize finestra;
    QPoint posizione;
    QList<QRect> bottoni;
    QRect etichetta;
    bool etichettaVisibile = false;
    bool testoVisibile = false;
    // Parallel to bottoni: entry i tells whether button i was the default one.
    QList<bool> predefiniti;
    QString fuoco;
};

// Builds the callback that fills d while the window is up. It keeps a reference, so d must outlive
// the modal call, and it casts without a check, so queue it only for a click on a frmMsgCom.
std::function<void(QWidget *)> leggi(Disposizione &d)
{
    return [&d](QWidget *w) {
        d.finestra = w->size();
        d.posizione = w->geometry().topLeft();
        auto *f = static_cast<frmMsgCom *>(w);
        for (QPushButton *b : f->ComEsegui()) {
            d.bottoni << b->geometry();
            d.predefiniti << b->isDefault();
        }
        d.etichetta = f->LabMessaggio()->geometry();
        // isVisible is true only while the parent window is shown too, which is why this is read
        // from inside the modal call.
        d.etichettaVisibile = f->LabMessaggio()->isVisible();
        d.testoVisibile = f->txtMessaggio()->isVisible();
        // QWidget::focusWidget gives the child that holds the focus within this window, even when
        // the window is not the active one. An empty name means that no child has it.
        d.fuoco = w->focusWidget() ? w->focusWidget()->objectName() : QString();
    };
}

// The result is the button's position counted from 1, not its index: clicking "&No", the second,
// gives 2. Each round has its own pilot, so its title list holds just that round's window.
TEST_F(Messaggi, TreBottoniRestituisconoIlNumeroPremuto)
{
    QString foto;
    for (const auto &[bottone, atteso] : {std::pair{"&Si", 1}, {"&No", 2}, {"&Annulla", 3}}) {
        PilotaModali pilota;
        pilota.Premi(QString::fromUtf8(bottone), [&foto](QWidget *w) {
            foto = PilotaModali::Fotografa(w, QStringLiteral("frmMsgCom-tre-bottoni"));
        });
        const int r =
            frmMsgCom::msgCom(QStringLiteral("Confermi la stampa definitiva?"), QStringLiteral("&Si"),
                              QStringLiteral("&No"), QStringLiteral("&Annulla"), QStringLiteral("Stampa"));
        EXPECT_EQ(r, atteso) << bottone;
        EXPECT_EQ(pilota.Titoli(), QStringList{QStringLiteral("Stampa")});
    }
    // Each round overwrites foto, so this checks the path from the last one.
    EXPECT_TRUE(foto.endsWith(QStringLiteral("/screenshots/frmMsgCom-tre-bottoni.png")))
        << foto.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foto));
}

// The callback calls msgCom again while the first window is still up. The inner call returns 0 at
// once and shows nothing, so the pilot records the text "primo" alone.
TEST_F(Messaggi, UnSecondoMessaggioMentreUnoEAVideoRestituisceZero)
{
    PilotaModali pilota;
    // Starts at -1 so that a callback that never ran cannot pass for the expected 0.
    int interno = -1;
    bool inMostra = false;
    pilota.Premi(QStringLiteral("Ok"), [&](QWidget *) {
        inMostra = frmMsgCom::InMostra();
        interno = frmMsgCom::msgCom(QStringLiteral("secondo"));
    });
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("primo")), 1);
    EXPECT_TRUE(inMostra);
    EXPECT_EQ(interno, 0);
    EXPECT_FALSE(frmMsgCom::InMostra());
    EXPECT_EQ(pilota.Testi(), QStringList{QStringLiteral("primo")});
}

// The expected sizes are in twips, at 15 to a pixel. A 1515 twip button is 101 px and the gap is
// 400 / 15 = 26.67, so one step is 127.67 and two buttons make a window of qRound(255.33) = 255
// px.
TEST_F(Messaggi, UnTestoCortoDaLaLarghezzaDellaFilaDiBottoni)
{
    PilotaModali pilota;
    Disposizione d;
    pilota.Premi(QStringLiteral("No"), leggi(d));
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Ok?"), QStringLiteral("&Si"), QStringLiteral("&No")), 2);
    const int bw = Twips::Px(1515);
    const double passo = bw + 400 / 15.0;
    ASSERT_EQ(d.bottoni.size(), 2);
    EXPECT_EQ(d.finestra.width(), qRound(2 * passo));
    // The left margin is half a gap: 200 / 15 = 13.33, cut to 13.
    EXPECT_EQ(d.bottoni[0].left(), int(200 / 15));
    // QRect::right is left + width - 1, hence the extra -1. The first button covers 13 to 113 and
    // the second starts at 13.33 + 127.67 = 141, which leaves 27 px; the right side gives
    // qRound(26.17) + 1 = 27 as well.
    EXPECT_EQ(d.bottoni[1].left() - d.bottoni[0].right() - 1, qRound(400 / 15.0 - 0.5) + 1);
    EXPECT_EQ(d.bottoni[0].width(), bw);
    // Text centred above the row; the first button is the default, Esc presses the second.
    EXPECT_NEAR(d.etichetta.center().x(), d.finestra.width() / 2, 1);
    EXPECT_EQ(d.predefiniti, (QList<bool>{true, false}));
    EXPECT_EQ(d.fuoco, QStringLiteral("ComEsegui(0)"));
}

// Keys reach the message window as a keyboard sends them: to the focused widget. Enter presses
// the focused button (the default one from the text box); Esc presses the second of exactly two
// buttons and otherwise leaves the window up. A key that leaves it up is followed by a click.
TEST_F(Messaggi, InvioEdEscSulWidgetColFuoco)
{
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
    // One row per key press. com2 and com3 left empty mean that the button is not given;
    // predefinito counts from 1 and picks the button that starts with the focus.
    struct Caso {
        const char *nome;
        std::optional<QString> com2, com3;
        int predefinito;
        bool sempreTxt;
        bool fuocoAlTesto;
        Qt::Key tasto;
        int atteso;   // button pressed by the key, 0 when the window stays up
        QString clic; // the button clicked afterwards when it stays up
    } casi[] = {
        {"due, Invio sul primo", b, {}, 1, false, false, Qt::Key_Return, 1, {}},
        {"due, Invio sul secondo", b, {}, 2, false, false, Qt::Key_Enter, 2, {}},
        {"due, Esc", b, {}, 1, false, false, Qt::Key_Escape, 2, {}},
        {"tre, Invio sul terzo", b, c, 3, false, false, Qt::Key_Return, 3, {}},
        {"tre, Esc", b, c, 1, false, false, Qt::Key_Escape, 0, a},
        {"terzo senza secondo, Esc", {}, c, 1, false, false, Qt::Key_Escape, 0, a},
        {"uno, Esc", {}, {}, 1, false, false, Qt::Key_Escape, 0, a},
        {"due, Invio dal riquadro", b, {}, 2, true, true, Qt::Key_Return, 1, {}},
        {"tre, Invio dal riquadro", b, c, 2, true, true, Qt::Key_Return, 0, c},
    };
    // The two text box rows separate focus from default. With two buttons Enter gives 1 although
    // predefinito is 2, because the first stays the default; with three there is no default, so
    // Enter does nothing and the click on C ends the call.
    for (const auto &caso : casi) {
        PilotaModali pilota;
        bool suUnBottone = false;
        bool aperta = false;
        // The pilot needs a button to click even when the key is expected to close the window; A
        // is named then. In that case aperta, read straight after the key, proves that the key and
        // not the click did it.
        pilota.Premi(caso.clic.isEmpty() ? a : caso.clic, [&](QWidget *w) {
            if (caso.fuocoAlTesto)
                static_cast<frmMsgCom *>(w)->txtMessaggio()->setFocus();
            QWidget *fuoco = w->focusWidget();
            // ASSERT leaves only this lambda, not the test, so the checks after msgCom still run.
            ASSERT_NE(fuoco, nullptr) << caso.nome;
            suUnBottone = qobject_cast<QPushButton *>(fuoco) != nullptr;
            QTest::keyClick(fuoco, caso.tasto);
            aperta = w->isVisible();
        });
        const int r = frmMsgCom::msgCom(QStringLiteral("Continuare?"), a, caso.com2, caso.com3, {}, 80, false,
                                        600, {}, caso.predefinito, {}, caso.sempreTxt);
        // Confirms the starting point: the key went to a button unless the row moved the focus to
        // the text box.
        EXPECT_EQ(suUnBottone, !caso.fuocoAlTesto) << caso.nome;
        if (caso.atteso != 0) {
            EXPECT_FALSE(aperta) << caso.nome;
            EXPECT_EQ(r, caso.atteso) << caso.nome;
        } else {
            EXPECT_TRUE(aperta) << caso.nome;
            // The window stayed up, so the result comes from the later click: A is button 1, C is
            // button 3.
            EXPECT_EQ(r, caso.clic == a ? 1 : 3) << caso.nome;
        }
    }
}

// F1 on the message window opens the help, whatever button has the focus; the window stays up.
TEST_F(Messaggi, F1ApreLAiuto)
{
    QStringList aperte;
    modHTMLHelp::ImpostaFileHelp(qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map"));
    // Replaces the real opener, so no browser starts; the file name of each requested page is
    // collected instead.
    modHTMLHelp::ImpostaApritore([&aperte](const QUrl &url) {
        aperte << url.fileName();
        return true;
    });
    PilotaModali pilota;
    bool aperta = false;
    pilota.Premi(QStringLiteral("No"), [&aperta](QWidget *w) {
        // The key goes to the focused button, not to the window, so this also shows that a button
        // lets F1 through to the help.
        QTest::keyClick(w->focusWidget(), Qt::Key_F1);
        aperta = w->isVisible();
    });
    // A result of 2 comes from the click on No, so F1 did not answer the question.
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Continuare?"), QStringLiteral("&Si"), QStringLiteral("&No")),
              2);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("sommario.html")});
    modHTMLHelp::ImpostaFileHelp({});
    // The opener holds a reference to the local list aperte, so it must be removed before this
    // test returns.
    modHTMLHelp::ImpostaApritore({});
}

// Focus and default are separate here too: predefinito 3 puts the focus on index 2, yet with three
// buttons none is marked as default.
TEST_F(Messaggi, TreBottoniNessunPredefinitoEFuocoSulTerzo)
{
    PilotaModali pilota;
    Disposizione d;
    pilota.Premi(QStringLiteral("C"), leggi(d));
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Scegli"), QStringLiteral("A"), QStringLiteral("B"),
                                QStringLiteral("C"), {}, 80, false, 600, {}, 3),
              3);
    EXPECT_EQ(d.fuoco, QStringLiteral("ComEsegui(2)"));
    EXPECT_EQ(d.predefiniti, (QList<bool>{false, false, false}));
}

// A third button counts only when there is a second, so "C" is dropped. A lone button is not
// marked as default either; in these tests only a pair has one.
TEST_F(Messaggi, TerzoBottoneSenzaSecondoMostraUnSoloBottone)
{
    PilotaModali pilota;
    Disposizione d;
    pilota.Premi(QStringLiteral("Ok"), leggi(d));
    EXPECT_EQ(
        frmMsgCom::msgCom(QStringLiteral("x"), QStringLiteral("&Ok"), std::nullopt, QStringLiteral("C")), 1);
    EXPECT_EQ(d.bottoni.size(), 1);
    EXPECT_EQ(d.predefiniti, QList<bool>{false});
}

// Valid values are 1 to 3, so 0 and 4 are the nearest ones outside. Neither moves the focus, which
// stays on the first button.
TEST_F(Messaggi, PiComDefaultFuoriDaiBottoniLasciaLOrdineDelDisegno)
{
    for (const int predefinito : {0, 4}) {
        PilotaModali pilota;
        Disposizione d;
        pilota.Premi(QStringLiteral("A"), leggi(d));
        frmMsgCom::msgCom(QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                          {}, 80, false, 600, {}, predefinito);
        EXPECT_EQ(d.fuoco, QStringLiteral("ComEsegui(0)")) << predefinito;
    }
}

TEST_F(Messaggi, UnaRigaCheStaNellOttantaPercentoPrendeLaSuaLarghezzaPiuIMargini)
{
    const QString testo = QStringLiteral("Nella lista delle stampanti non è disponibile la stampante");
    PilotaModali pilota;
    Disposizione d;
    pilota.Premi(QStringLiteral("Ok"), leggi(d));
    frmMsgCom::msgCom(testo);
    // An identical label measures the text with the font in use, so the expected width does not
    // depend on the machine's fonts. The margins add 600 / 15 = 40 px.
    QLabel prova(testo);
    EXPECT_EQ(d.finestra.width(), qRound(prova.sizeHint().width() + 600 / 15.0));
    EXPECT_TRUE(d.etichettaVisibile);
}

TEST_F(Messaggi, UnaRigaTroppoLungaVaACapoNellOttantaPercento)
{
    // 1400 characters, meant to exceed 80 percent of the screen's width on one line.
    const QString testo = QString(QStringLiteral("parola ")).repeated(200);
    PilotaModali pilota;
    Disposizione d;
    pilota.Premi(QStringLiteral("Ok"), leggi(d));
    frmMsgCom::msgCom(testo);
    const int ottanta = qRound(QGuiApplication::primaryScreen()->geometry().width() * 0.8);
    EXPECT_EQ(d.finestra.width(), ottanta);
    // Once the text wraps, the label spans the whole window from its left edge, with no margin
    // added outside it.
    EXPECT_EQ(d.etichetta.width(), ottanta);
    EXPECT_EQ(d.etichetta.left(), 0);
    // More than three lines of height shows that the text was wrapped and not cut off.
    EXPECT_GT(d.etichetta.height(), 3 * QFontMetrics(QApplication::font()).height());
}

// The window then takes the screen's free height, less the title bar and frame a window manager
// adds, and lies centred on it.
TEST_F(Messaggi, TestoPiuAltoDelloSchermoOSempreTxtUsaIlRiquadroScorrevole)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins cornice = CorniceFinestra::kStimata;
    const int utile = area.height() - cornice.top() - cornice.bottom();
    // Two ways to the scrolling box: 300 lines that do not fit the screen, and a short text with
    // the last argument set to true. Both must give the same layout.
    for (const bool sempre : {false, true}) {
        const QString testo =
            sempre ? QStringLiteral("breve") : QString(QStringLiteral("riga\r\n")).repeated(300);
        PilotaModali pilota;
        Disposizione d;
        pilota.Premi(QStringLiteral("Ok"), leggi(d));
        frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), {}, {}, {}, 80, false, 600, {}, 1, {}, sempre);
        EXPECT_TRUE(d.testoVisibile) << sempre;
        EXPECT_FALSE(d.etichettaVisibile) << sempre;
        EXPECT_EQ(d.finestra.height(), utile) << sempre;
        // geometry() leaves out the window frame, so the inner area starts one title bar below the
        // top of the free area.
        EXPECT_EQ(d.posizione.y(), area.top() + cornice.top()) << sempre;
        ASSERT_EQ(d.bottoni.size(), 1);
        // QRect::bottom is the last row inside the button, so +1 gives its lower edge. Below it
        // remain 290 / 15 = 19.33, rounded to 19 px.
        EXPECT_EQ(d.bottoni[0].bottom() + 1, utile - qRound(290 / 15.0)) << sempre;
    }
}

// Qt keeps override cursors on a stack. The message must show an arrow over the hourglass and
// leave the hourglass on top when it closes.
TEST_F(Messaggi, LaClessidraTornaDopoIlMessaggio)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PilotaModali pilota;
    // Starts with a shape that no check expects, so a callback that never ran makes the test fail.
    Qt::CursorShape durante = Qt::BlankCursor;
    pilota.Premi(QStringLiteral("Ok"),
                 [&](QWidget *) { durante = QGuiApplication::overrideCursor()->shape(); });
    frmMsgCom::msgCom(QStringLiteral("x"));
    EXPECT_EQ(durante, Qt::ArrowCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes off the hourglass pushed by this test, so later tests start without it.
    QGuiApplication::restoreOverrideCursor();
}

// The error text: leading text, "Errore(", number, "): ", the text, trailing text; the same on
// screen and for the menu.
TEST_F(Messaggi, TestoDellErroreConESenzaSorgente)
{
    const DatiErrore conSorgente{5, QStringLiteral("Chiamata di routine non valida"),
                                 QStringLiteral("MenuClient")};
    const DatiErrore senzaSorgente{13, QStringLiteral("Tipo non corrispondente"), {}};
    EXPECT_EQ(conSorgente.Testo({}, {}, {}, {}),
              QStringLiteral("Errore(5): Chiamata di routine non valida - MenuClient"));
    EXPECT_EQ(senzaSorgente.Testo({}, {}, {}, {}), QStringLiteral("Errore(13): Tipo non corrispondente"));
    // Arguments that are given replace the error's own values: 91 stands in for 5, and the source
    // "MenuClient" is left out along with the text it belonged to.
    EXPECT_EQ(conSorgente.Testo(QStringLiteral("testo"), 91, QStringLiteral("(Registro) "),
                                QStringLiteral(" fine")),
              QStringLiteral("(Registro) Errore(91): testo fine"));

    PilotaModali pilota;
    // One click queued for each of the two windows below, used in order.
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QStringLiteral("Ok"));
    EXPECT_EQ(frmMsgCom::MsgErrfrm({}, {}, {}, {}, {}, conSorgente), 1);
    EXPECT_EQ(frmMsgCom::MsgErrfrm({}, {}, {}, {}, {}, senzaSorgente), 1);
    EXPECT_EQ(pilota.Testi(),
              (QStringList{QStringLiteral("Errore(5): Chiamata di routine non valida - MenuClient"),
                           QStringLiteral("Errore(13): Tipo non corrispondente")}));
}

// An error without a number (a database refusal handed on as text, outside any handler) shows
// none: never "Errore(0)", its text between the leading and trailing texts; the company file busy
// with another terminal's write says so in its own words alone. A number keeps the standard form.
TEST_F(Messaggi, UnErroreSenzaNumeroNonNeMostraUno)
{
    const QString inUso = DbConnessioni::MsgInUso(QStringLiteral("/dati/ditta.sqlite"));
    struct Caso {
        const char *nome;
        QString testo;
        // Empty and 0 give the same result: both mean that there is no number to show.
        std::optional<qint32> numero;
        QString prima, dopo;
        QString atteso;
    };
    const Caso casi[] = {
        {"senza numero",
         QStringLiteral("no such table: LibriIva"),
         {},
         {},
         {},
         QStringLiteral("no such table: LibriIva")},
        {"numero 0",
         QStringLiteral("no such table: LibriIva"),
         0,
         {},
         {},
         QStringLiteral("no such table: LibriIva")},
        {"senza numero fra i testi",
         QStringLiteral("Disco pieno"),
         {},
         QStringLiteral("(Registro) Errore: "),
         QStringLiteral(" fine"),
         QStringLiteral("(Registro) Errore: Disco pieno fine")},
        {"ditta in uso", inUso, {}, {}, {}, inUso},
        {"ditta in uso fra i testi", inUso, 0, QStringLiteral("Giornale Bollato\r\n"), {}, inUso},
        {"con numero", QStringLiteral("Disco pieno"), 61, {}, {}, QStringLiteral("Errore(61): Disco pieno")},
    };
    // The error is passed as separate values here, without a DatiErrore. In the row "ditta in uso
    // fra i testi" the leading text is dropped, because the busy message is shown alone.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"));
        EXPECT_EQ(frmMsgCom::MsgErrfrm(c.testo, c.numero, c.prima, c.dopo), 1);
        EXPECT_EQ(pilota.Testi(), QStringList{c.atteso});
    }
}

TEST_F(Messaggi, LErroreCorrenteVieneDallEccezione)
{
    try {
        throw std::runtime_error("guasto");
    } catch (...) {
        // Corrente reads the exception being handled, so it must be called inside the catch block.
        // A plain standard exception gives its what() text and no source.
        const DatiErrore e = DatiErrore::Corrente();
        EXPECT_EQ(e.descrizione, QStringLiteral("guasto"));
        EXPECT_TRUE(e.sorgente.isEmpty());
    }
    // The frame's and the menu link's errors keep their number, text and the routine they came from.
    try {
        throw ErroreProgramma(3078, QStringLiteral("Lettura non riuscita"), QStringLiteral("CaricaParDitta"));
    } catch (...) {
        EXPECT_EQ(DatiErrore::Corrente().Testo({}, {}, {}, {}),
                  QStringLiteral("Errore(3078): Lettura non riuscita - CaricaParDitta"));
    }
    // ErroreMenu carries a code instead of a number; Rifiutato comes out as 5.
    try {
        throw ErroreMenu(ErroreMenu::Codice::Rifiutato, QStringLiteral("Parametro rifiutato"),
                         QStringLiteral("MenuClient.LeggiParam"));
    } catch (...) {
        EXPECT_EQ(DatiErrore::Corrente().Testo({}, {}, {}, {}),
                  QStringLiteral("Errore(5): Parametro rifiutato - MenuClient.LeggiParam"));
    }
    // Outside a handler there is no exception to read, and the number is 0.
    EXPECT_EQ(DatiErrore::Corrente().numero, 0);
}

// An amount computation that cannot go on reaches the error window with its own number and text,
// whichever way it failed.
TEST_F(Messaggi, ErroriDegliImportiConIlLoroNumero)
{
    // Results beyond the range and values that are not finite share number 6; both kinds of zero
    // divisor give 11. The sum starts from the largest raw value, so adding a single raw unit is
    // enough to overflow.
    const struct {
        const char *operazione;
        std::function<void()> calcola;
        const char *testo;
    } casi[] = {
        {"somma oltre i limiti",
         [] { (void)(Valuta::daGrezzo(std::numeric_limits<qint64>::max()) + Valuta::daGrezzo(1)); },
         "Errore(6): Importo oltre i limiti di calcolo: elaborazione interrotta"},
        {"divisione per zero", [] { (void)Valuta::daUnita(100).diviso(0); },
         "Errore(11): Divisione per zero nel calcolo di un importo: elaborazione interrotta"},
        {"proporzione su un totale zero",
         [] { (void)Valuta::proporzione(Valuta::daUnita(100), Valuta::daUnita(1), Valuta(), 2); },
         "Errore(11): Divisione per zero nel calcolo di un importo: elaborazione interrotta"},
        {"importo NaN", [] { (void)Valuta::daDouble(std::numeric_limits<double>::quiet_NaN()); },
         "Errore(6): Valore non numerico (indefinito o infinito) nel calcolo di un importo: elaborazione "
         "interrotta"},
        {"importo infinito", [] { (void)Valuta::daDouble(-std::numeric_limits<double>::infinity()); },
         "Errore(6): Valore non numerico (indefinito o infinito) nel calcolo di un importo: elaborazione "
         "interrotta"},
    };
    for (const auto &c : casi) {
        try {
            c.calcola();
            // Reached only when the calculation returned normally, which would mean that a wrong
            // amount went on unnoticed.
            ADD_FAILURE() << c.operazione << ": nessun errore";
        } catch (...) {
            EXPECT_EQ(DatiErrore::Corrente().Testo({}, {}, {}, {}), QString::fromUtf8(c.testo))
                << c.operazione;
        }
    }
}

TEST_F(Messaggi, MsgErroreMostraUnaFinestraDiAvviso)
{
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    const DatiErrore e{3059, QStringLiteral("Accesso negato"), {}};
    // The first two arguments are empty, so text and number come from e. Passing e also means that
    // no exception has to be in progress.
    EXPECT_EQ(FunVarie::MsgErrore({}, {}, QStringLiteral("(Giornale) "), {}, e), 1);
    EXPECT_EQ(pilota.Testi(), QStringList{QStringLiteral("(Giornale) Errore(3059): Accesso negato")});
}

// The setting's form selects the sound. Empty is the plain beep, "frequency;duration" a tone, and
// text that is not a number a file. A missing duration becomes 20, as in "440". A frequency of
// zero or below selects Onda and keeps its sign, as in "-880;150".
TEST(Suono, BeepComeSceglieIlSegnale)
{
    using M = FunVarie::Suono::Modo;
    struct Caso {
        const char *beep;
        M modo;
        double frequenza;
        qint32 durata;
        const char *file;
    } casi[] = {
        {"", M::Beep, 0, 0, ""},        {"880;150", M::Tono, 880, 150, ""},
        {"440", M::Tono, 440, 20, ""},  {"-880;150", M::Onda, -880, 150, ""},
        {"0;100", M::Onda, 0, 100, ""}, {"ding.wav", M::File, 0, 0, "ding.wav"},
    };
    for (const auto &c : casi) {
        const auto s = FunVarie::SuonoDa(QString::fromUtf8(c.beep));
        EXPECT_EQ(s.modo, c.modo) << c.beep;
        EXPECT_EQ(s.frequenza, c.frequenza) << c.beep;
        EXPECT_EQ(s.durata, c.durata) << c.beep;
        EXPECT_EQ(s.file, QString::fromUtf8(c.file)) << c.beep;
    }
}

// The sound is 8-bit mono at 11025 samples a second, one byte a sample after a 44-byte header. For
// 100 ms that makes 44 + 1102 = 1146 bytes.
TEST(Suono, CreaWavScriveLIntestazioneELeOnde)
{
    const QByteArray w = FunVarie::CreaWav(440, 100);
    // 100 ms are 1102.5 samples: the half goes to the even neighbour.
    ASSERT_EQ(w.size(), 1146);
    const QByteArray intestazione = QByteArray::fromHex("52494646"         // "RIFF"
                                                        "72040000"         // 1102 + 36
                                                        "57415645666d7420" // "WAVEfmt "
                                                        "10000000"         // 16
                                                        "0100"
                                                        "0100"     // PCM, mono
                                                        "112b0000" // 11025
                                                        "112b0000" // 11025
                                                        "0100"
                                                        "0800"       // 1 byte a frame, 8 bits
                                                        "64617461"   // "data"
                                                        "4e040000"); // 1102
    EXPECT_EQ(w.left(44), intestazione);
    // The first samples, the two around the first peak (a quarter wave is 11025 / 440 / 4 = 6.26
    // samples), one in the middle and the last.
    for (int i : {0, 1, 6, 7, 500, 1101}) {
        // 8 * atan(1) is 2 pi. The sine is shifted from -1..1 to 0..2 and scaled by 128, so the
        // rest level is 128, as sample 0 shows.
        const int atteso = int(std::floor((std::sin(8 * std::atan(1.0) * 440 * i / 11025.0) + 1) * 128));
        EXPECT_EQ(quint8(w.at(44 + i)), atteso) << i;
    }
    EXPECT_EQ(quint8(w.at(44)), 128);
    EXPECT_EQ(FunVarie::CreaWav(440, 300).size(), 44 + 3308); // 3307.5 rounds to 3308
    EXPECT_EQ(FunVarie::CreaWav(440, 0).size(), 44);
    // A peak that reaches 256 is kept as 255.
    const QByteArray picco = FunVarie::CreaWav(11025.0f / 4, 10);
    EXPECT_EQ(quint8(picco.at(45)), 255);
}

// BarraDa works out the bar's side from what the free area lacks of the screen: 0 left, 1 top, 2
// right, 3 bottom, -1 no bar. Only a bottom bar lowers the usable height, returned in twips: (768
// - 40) * 15 = 10920 instead of 768 * 15 = 11520.
TEST(AltezzaUtile, BarraInBassoNonNascostaRiduceLAltezza)
{
    const QRect schermo(0, 0, 1024, 768);
    struct Caso {
        QRect libera;
        int lato;
        qint32 altezza;
    } casi[] = {
        {QRect(0, 0, 1024, 728), 3, 728 * 15},
        {QRect(0, 40, 1024, 728), 1, 768 * 15},
        {QRect(60, 0, 964, 768), 0, 768 * 15},
        {QRect(0, 0, 964, 768), 2, 768 * 15},
        {schermo, -1, 768 * 15},
    };
    for (const auto &c : casi) {
        const Windll::BarraApp b = Windll::BarraDa(schermo, c.libera);
        EXPECT_EQ(b.lato, c.lato);
        EXPECT_EQ(Windll::AltezzaUtileDa(768, b), c.altezza);
    }
    Windll::BarraApp nascosta = Windll::BarraDa(schermo, QRect(0, 0, 1024, 728));
    // Same free area as the first row above, but a hidden bar takes no space, so the full height
    // comes back.
    nascosta.nascosta = true;
    EXPECT_EQ(Windll::AltezzaUtileDa(768, nascosta), 768 * 15);
}

TEST(Sessione, SenzaSessioniDiTerminaleZeroEIndirizzoVuoto)
{
    // Starts non-empty, so the check below proves that the call itself clears it.
    QString indirizzo = QStringLiteral("x");
    EXPECT_EQ(Windll::SessioneTerm(indirizzo), 0);
    EXPECT_TRUE(indirizzo.isEmpty());
}

TEST_F(Messaggi, FinestraDiAvanzamentoGuidataDallOggetto)
{
    frmInElab *f = frmInElab::Istanza();
    // AvanzElab reaches its window through this provider, so it must be set before the first
    // AvanzElab is built.
    AvanzElab::ImpostaFornitore([] { return static_cast<VistaElab *>(frmInElab::Istanza()); });
    {
        AvanzElab avanz;
        avanz.ImpostaForm(AvanzElab::FinestraProgramma());
        // Prepara already shows the window; Avvia then sets the caption and total of a pass, and
        // Avanza the rows done.
        avanz.Prepara();
        EXPECT_TRUE(f->isVisible());
        avanz.Avvia(QStringLiteral(" Aggiornamento progressivi IVA"), 250);
        avanz.Avanza(100);
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabMsgElab"))->text(),
                  QStringLiteral(" Aggiornamento progressivi IVA"));
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabFatti"))->text(), QStringLiteral("100"));
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labDaFare"))->text(), QStringLiteral("250"));
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabDi"))->text(), QStringLiteral("di"));
        EXPECT_EQ(f->findChild<QProgressBar *>(QStringLiteral("proDaFare"))->value(), 100);
        EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("frmInElab")).isEmpty());
    }
    EXPECT_FALSE(f->isVisible());
    // The provider is shared by the whole program, so it is removed for the tests that follow.
    AvanzElab::ImpostaFornitore(nullptr);
}

// The program's end unloads the progress window while an engine's run shows its passes in it (a
// simulation lets events through between its days): the window stays an object until the run
// ends, the run goes on showing its rows, and the next run has a loaded window of its own.
TEST_F(Messaggi, LaFinestraDiAvanzamentoScaricataDuranteLaCorsaRestaFinoAllaFine)
{
    AvanzElab::ImpostaFornitore([] { return static_cast<VistaElab *>(frmInElab::Istanza()); });
    const QString passo = QStringLiteral(" Aggiornamento IVA per cassa");
    // A QPointer turns null by itself when its object is deleted, so it can be asked about a
    // window that may be gone.
    QPointer<frmInElab> scaricata;
    {
        AvanzamentoMotore corsa;
        // The hook takes rows done, total and caption; its first call brings up the window, which
        // is why the pointer is taken after it.
        corsa.Gancio()(1, 10, passo);
        scaricata = frmInElab::Istanza();
        ASSERT_TRUE(scaricata->isVisible());
        EXPECT_TRUE(Forms::Scarica(scaricata));
        // deleteLater only posts an event, and no event loop runs here. Delivering those events by
        // hand makes the next check meaningful: the window is still there because the run holds
        // it, not because its deletion is waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(scaricata.isNull());
        corsa.Gancio()(5, 10, passo);
        EXPECT_EQ(scaricata->findChild<QLabel *>(QStringLiteral("LabFatti"))->text(), QStringLiteral("5"));
    }
    // The run has ended with the block above, so the window's postponed deletion can now take
    // place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scaricata.isNull());
    {
        AvanzamentoMotore corsa;
        corsa.Gancio()(1, 10, passo);
        // Istanza must not hand back the deleted window: the second run gets a new one, shown and
        // counted as loaded.
        EXPECT_TRUE(frmInElab::Istanza()->isVisible());
        EXPECT_TRUE(Forms::Caricata(frmInElab::Istanza()));
    }
    AvanzElab::ImpostaFornitore(nullptr);
}

} // namespace

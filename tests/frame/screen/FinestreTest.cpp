/*
 * Exercises the helpers that the program's windows share: preparing a window on load, colouring
 * and checking its fields, finding windows by name, showing them modally, and unloading them while
 * something still waits. FinestraProva plays the window and records what the helpers call on it,
 * while the fixture saves and restores the globals they read. Unloading and deletion are separate
 * steps: Forms::Scarica takes a window off the list, but the object goes only when its deferred
 * deletion is delivered. Tests that check a QPointer therefore deliver that event first.
 */
#include "ApplicazioneTest.h"
#include "AziendaUtilFinestre.h"
#include "Colori.h"
#include "FinestraBase.h"
#include "FinestraPrincipale.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "StampaQt.h"
#include "UtilComuniFinestre.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A window with a label, a button and three fields of the array Txt; it records its key-ups
// and may refuse to unload, or run something while it unloads.
class FinestraProva : public FinestraBase
{
public:
    explicit FinestraProva(const QString &nome = QStringLiteral("frmProva"),
                           const QString &caption = QStringLiteral("Prova"))
        : FinestraBase(nome)
    {
        setWindowTitle(caption);
        auto *lab = new QLabel(QStringLiteral("Da data"), this);
        lab->setObjectName(QStringLiteral("LabDa"));
        auto *b = new QPushButton(QStringLiteral("Stampa"), this);
        b->setObjectName(QStringLiteral("ComStampa"));
        for (int i : {1, 2, 3}) {
            auto *t = new QLineEdit(this);
            // The index between the brackets is what the fields are known by later: Txt(3) and the
            // first argument of txt_KeyUp both refer to it.
            t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
            t->setGeometry(10, 30 * i, 100, 20);
        }
        // Called last, when the three fields exist and already have their indexed names.
        CollegaTxt();
    }
    void txt_KeyUp(int indice, int keyCode, int shift) override
    {
        tasti << QList<int>{indice, keyCode, shift};
    }
    // The answer is fixed before scaricando runs. A change to rifiuta made inside that function
    // therefore affects only a later request to unload, not the one in progress, and the test of
    // the nested unload depends on this.
    void Form_Unload(bool &annulla) override
    {
        annulla = rifiuta;
        if (scaricando)
            scaricando();
    }

    QList<QList<int>> tasti;
    bool rifiuta = false;
    std::function<void()> scaricando;
};

class Finestre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicazioneTest();
        // Filled by position, so the values must follow the order of the members of m_prima:
        // colour, company, maximised, minimum date.
        m_prima = {glColBackForm, gsDescAzie, gsMassimizzato, gsDataMinima};
        gdRisVid = 1;
    }
    void TearDown() override
    {
        glColBackForm = m_prima.back;
        gsDescAzie = m_prima.desc;
        gsMassimizzato = m_prima.mass;
        gsDataMinima = m_prima.dataMin;
        // The notice holds lambdas that refer to the locals of a test, so it must not stay
        // installed after the test returns.
        AziendaUtil::ImpostaAvvisoCaricamento({});
        gdRisVid = 0;
    }
    struct {
        qint32 back;
        QString desc, mass, dataMin;
    } m_prima;
};

TEST_F(Finestre, InizioLoadColoriTitoloAvvisoESolaLettura)
{
    glColBackForm = 0x00C0FFC0;
    gsDescAzie = QStringLiteral("Rossi S.p.A.");
    QStringList avvisi;
    AziendaUtil::ImpostaAvvisoCaricamento({[&](const QString &c, const QString &t) { avvisi << c << t; },
                                           [&] { avvisi << QStringLiteral("chiuso"); }});
    FinestraProva f;
    AziendaUtil::InizioLoadForm(&f, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Prova - Rossi S.p.A."));
    // Two entries only: the notice is opened during the load and stays up until FineLoadForm adds
    // "chiuso".
    EXPECT_EQ(avvisi, (QStringList{QStringLiteral("Caricamento maschera"),
                                   QStringLiteral("Caricamento maschera Prova")}));
    EXPECT_EQ(Colori::BackColor(&f), 0x00C0FFC0);
    EXPECT_EQ(Colori::BackColor(f.findChild<QLabel *>(QStringLiteral("LabDa"))), 0x00C0FFC0);
    EXPECT_EQ(Colori::BackColor(f.findChild<QPushButton *>(QStringLiteral("ComStampa"))), 0x00C0FFC0);
    EXPECT_EQ(Colori::BackColor(f.Txt(1)), Colori::ColoreFinestra); // fields keep their own colour

    AziendaUtil::FineLoadForm(&f);
    EXPECT_EQ(avvisi.last(), QStringLiteral("chiuso"));
}

// The read-only switch of the launch parameter, read by the windows that ask for it, on a main
// window's own members.
TEST_F(Finestre, SolaLetturaDalParametroDiLancio)
{
    FinestraPrincipale f(QStringLiteral("frmEleIvaPerCassa"), QStringLiteral("Incassi e pagamenti"));
    f.osParam = QStringLiteral("/H guida.chm /RO");
    AziendaUtil::InizioLoadForm(&f, true);
    EXPECT_EQ(f.oiAbilRW, 0);
    f.osParam = QStringLiteral("/H guida.chm");
    AziendaUtil::InizioLoadForm(&f, true);
    EXPECT_EQ(f.oiAbilRW, 1);
    // Only the windows that ask read the switch.
    f.oiAbilRW = 7;
    f.osParam = QStringLiteral("/RO");
    // The 7 set just above is neither of the values the switch writes, 0 for read-only and 1
    // otherwise. Finding it again proves that the member was not touched, although the parameter
    // holds "/RO".
    AziendaUtil::InizioLoadForm(&f, false);
    EXPECT_EQ(f.oiAbilRW, 7);
}

TEST_F(Finestre, SenzaColoreDiSfondoEDescrizioneVuota)
{
    // A colour of 0 means none was chosen: the window gets no "BackColor" property at all, rather
    // than a black one. An empty company still leaves the separator in the title.
    glColBackForm = 0;
    gsDescAzie.clear();
    FinestraProva f;
    AziendaUtil::InizioLoadForm(&f, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Prova - "));
    EXPECT_FALSE(f.property("BackColor").isValid());
}

TEST_F(Finestre, MassimizzatoApreLaFinestraMassimizzata)
{
    for (const auto &[valore, massimizzata] : {std::pair{"2", true}, {"", false}}) {
        gsMassimizzato = QString::fromUtf8(valore);
        FinestraProva f;
        AziendaUtil::FineLoadForm(&f);
        EXPECT_EQ(f.windowState().testFlag(Qt::WindowMaximized), massimizzata) << valore;
    }
}

TEST_F(Finestre, UnSoloCampoColColoreDelFuocoEIlRossoResta)
{
    FinestraProva f;
    // The second call has to restore Txt(1) by itself, since no lost focus was reported for it.
    // Otherwise two fields would show the focus colour.
    AziendaUtil::ImpColGotFocus(f.Txt(1));
    AziendaUtil::ImpColGotFocus(f.Txt(2)); // the lost focus of Txt(1) went missing
    EXPECT_EQ(Colori::BackColor(f.Txt(1)), glColLostFocus);
    EXPECT_EQ(Colori::BackColor(f.Txt(2)), glColGotFocus);
    // The error colour outranks the other two: neither gaining nor losing the focus may hide that
    // the field is wrong.
    Colori::ImpostaBackColor(f.Txt(3), glColErrore);
    AziendaUtil::ImpColLostFocus(f.Txt(2));
    AziendaUtil::ImpColGotFocus(f.Txt(3));
    EXPECT_EQ(Colori::BackColor(f.Txt(3)), glColErrore);
    AziendaUtil::ImpColLostFocus(f.Txt(3));
    EXPECT_EQ(Colori::BackColor(f.Txt(3)), glColErrore);
    EXPECT_EQ(Colori::BackColor(f.Txt(2)), glColLostFocus);
    // The number keeps red in its lowest byte and blue in its highest, the reverse of the usual
    // hexadecimal notation. So 255 is pure red, and 0xFFFF80 gives red 0x80, green 0xFF and blue
    // 0xFF.
    EXPECT_EQ(Colori::DaLong(255), QColor(255, 0, 0));
    EXPECT_EQ(Colori::DaLong(0xFFFF80), QColor(0x80, 0xFF, 0xFF));
}

TEST_F(Finestre, CtrDataControllaLaDataMinima)
{
    gsDataMinima = QStringLiteral("01/01/1900");
    FinestraProva f;
    QLineEdit *t = f.Txt(1);
    // The minimum itself is accepted and the day before it is not. An empty field gives 0 and is
    // no error, an empty minimum sets no limit, and 31/02 fails because there is no such day.
    struct Caso {
        const char *minima, *testo;
        qint32 risultato;
        qint32 colore;
        const char *messaggio;
    } casi[] = {
        {"01/01/1900", "31/12/1899", UtilComuni::ValoreErrato, glColErrore, "Data troppo piccola"},
        {"01/01/1900", "01/01/1900", 1, glColFinestra, ""},
        {"01/01/1900", "15/03/2024", 1, glColFinestra, ""},
        {"01/01/1900", "", 0, glColFinestra, ""},
        {"", "31/12/1800", 1, glColFinestra, ""},
        {"01/01/1900", "31/02/2024", UtilComuni::ValoreErrato, glColErrore, "Data non valida"},
    };
    for (const auto &c : casi) {
        gsDataMinima = QString::fromUtf8(c.minima);
        t->setText(QString::fromUtf8(c.testo));
        QString msg;
        // The same field goes through all the cases, so the second one also proves that a valid
        // date removes the error colour left by the first.
        EXPECT_EQ(FunVarie::CtrData(t, -2, &msg), c.risultato) << c.testo;
        EXPECT_EQ(Colori::BackColor(t), c.colore) << c.testo;
        EXPECT_EQ(msg, QString::fromUtf8(c.messaggio)) << c.testo;
    }
}

TEST_F(Finestre, IlBottoneDiRicercaPremeF2NelCampoConLoStessoIndice)
{
    FinestraProva f;
    f.show();
    // 113 is the key code of F2. The call moves the focus to the field with that index and then
    // reaches the window's own txt_KeyUp, with no modifier, as if the user had pressed the key
    // there.
    FunVarie::TxtKeyUp(&f, 3, 113);
    EXPECT_EQ(f.focusWidget(), f.Txt(3));
    EXPECT_EQ(f.tasti, (QList<QList<int>>{{3, 113, 0}}));
    FunVarie::SelTesto();
}

TEST_F(Finestre, FinestreCaricatePerNomeEDidascalia)
{
    auto *a = new FinestraProva(QStringLiteral("frmChiuIvaAltDat"), QStringLiteral("Altri dati - periodo 1"));
    auto *b = new FinestraProva(QStringLiteral("frmChiuIvaAltDat"), QStringLiteral("Altri dati - periodo 2"));
    // Taken as the starting point because other windows may already be in the list. The second
    // window is then expected at ia + 1.
    const int ia = Forms::Elenco().indexOf(a);
    EXPECT_TRUE(FunVarie::FormCaricata(QStringLiteral("FRMCHIUIVAALTDAT")));
    EXPECT_EQ(FunVarie::IndiceForm(QStringLiteral("frmchiuivaaltdat")), ia);
    // The caption is matched on a part of it, ignoring case: "PERIODO 2" is found inside "Altri
    // dati - periodo 2". Without a caption the first window with the name is returned, and -1
    // means none.
    EXPECT_EQ(FunVarie::IndiceForm(QStringLiteral("frmChiuIvaAltDat"), QStringLiteral("PERIODO 2")), ia + 1);
    EXPECT_EQ(FunVarie::IndiceForm(QStringLiteral("frmChiuIvaAltDat"), QStringLiteral("periodo 3")), -1);
    EXPECT_TRUE(Forms::Scarica(a));
    EXPECT_TRUE(Forms::Scarica(b));
    EXPECT_FALSE(FunVarie::FormCaricata(QStringLiteral("frmChiuIvaAltDat")));
}

TEST_F(Finestre, UnaFinestraPuoRifiutareDiScaricarsi)
{
    QPointer<FinestraProva> f = new FinestraProva;
    f->rifiuta = true;
    EXPECT_FALSE(Forms::Scarica(f));
    EXPECT_TRUE(Forms::Caricata(f));
    f->rifiuta = false;
    EXPECT_TRUE(Forms::Scarica(f));
    EXPECT_FALSE(Forms::Caricata(f));
    // Unloading only queues the deletion, so the event has to be delivered before the pointer can
    // be seen to turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

// A window whose unload waits in an event loop of its own (the settlement's other-data window prints
// on closing and waits on the preview) and that the program's end unloads meanwhile, the deferred
// deletions running in the wait: the end asks the window again (QWidget::close alone would not, the
// window being already closing), and the window answers. Accepted, it is unloaded at once and stays
// an object until its close is over, then goes; refused, it stays loaded until its own close ends.
TEST_F(Finestre, UnoScaricoCheAttendeTieneLaFinestraFinoAllaFine)
{
    for (const bool rifiuta : {false, true}) {
        SCOPED_TRACE(rifiuta ? "rifiuta" : "accetta");
        QPointer<FinestraProva> f = new FinestraProva;
        int richieste = 0;
        bool scaricataDallaFine = false;
        bool caricataDopoLaFine = false;
        bool vivaDopoLAttesa = false;
        f->scaricando = [&] {
            // Asked again by the end while the first unload waits: it answers as rifiuta says.
            if (++richieste > 1)
                return;
            // This loop runs inside Form_Unload, so when its timer fires the close() that began
            // the unload is still on the stack.
            QEventLoop attesa;
            QTimer::singleShot(0, &attesa, [&] {
                // Affects only the second request: the first one has already copied its answer,
                // false, into annulla.
                f->rifiuta = rifiuta;
                scaricataDallaFine = Forms::Scarica(f);
                caricataDopoLaFine = Forms::Caricata(f);
                f->rifiuta = false;
                // Delivering the deletions here would destroy the window in the middle of its own
                // handler if it were not held until the close is over. vivaDopoLAttesa checks
                // exactly that.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                attesa.quit();
            });
            attesa.exec();
            vivaDopoLAttesa = !f.isNull();
        };
        EXPECT_TRUE(f->close());
        // One request comes from close() and the other from Forms::Scarica inside the wait.
        EXPECT_EQ(richieste, 2);
        // When the second request is accepted, Scarica gives true and the window is off the list
        // at once. When it is refused, Scarica gives false and the window is still loaded after
        // the call.
        EXPECT_EQ(scaricataDallaFine, !rifiuta);
        EXPECT_EQ(caricataDopoLaFine, rifiuta);
        EXPECT_TRUE(vivaDopoLAttesa);
        EXPECT_FALSE(Forms::Caricata(f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
    }
}

// The wait on a preview holds the window whose handler waits: unloaded meanwhile, it stays an
// object until the wait is over and the wait says so; a window still loaded is told so.
TEST_F(Finestre, LAttesaDellAnteprimaDiceSeLaFinestraEStataScaricata)
{
    QPointer<FinestraProva> f = new FinestraProva;
    int giri = 0;
    // The condition holds for the first two calls and fails at the third, which ends the wait. The
    // window is still loaded, so the result is true.
    EXPECT_TRUE(FunVarie::AttendiMentre(f, [&] { return ++giri < 3; }));
    bool aperta = true;
    // Fires inside the second wait: it unloads the window, tries to deliver its deletion, and only
    // then lets the condition fail.
    QTimer::singleShot(0, [&] {
        Forms::Scarica(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aperta = false;
    });
    EXPECT_FALSE(FunVarie::AttendiMentre(f, [&] { return aperta; }));
    // After a false result the object still exists, so the handler that was waiting can return
    // through it. It goes with the next delivery of deferred deletions, below.
    EXPECT_FALSE(f.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_F(Finestre, ClessidraAnnidata)
{
    // The checks below expect no cursor underneath, so one left over by another test must stop
    // this one.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    FunVarie::Clessidra(true);
    FunVarie::Clessidra(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // One call is enough to undo both: the hourglass is either on or off, and calls do not have to
    // be paired.
    FunVarie::Clessidra(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A cursor set by someone else lies under the hourglass and must come back when it is removed,
    // so only the hourglass itself may be taken off.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    FunVarie::Clessidra(true);
    FunVarie::Clessidra(false);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(Finestre, NascondiFormsNascondeSoloChiLoChiede)
{
    FinestraProva a(QStringLiteral("frmStaRegIvaAltDat"));
    FinestraProva b(QStringLiteral("frmStaRegIvaRecupero"));
    FinestraProva c(QStringLiteral("frmSenza"));
    // Three cases: 0 does not ask to be hidden, 1 does, and the third window lacks the property.
    // Only the second is hidden, and its value moves from 1 to 2, which tells it apart from a
    // window still waiting to be hidden.
    a.setProperty("oiNohelp", 0);
    b.setProperty("oiNohelp", 1);
    a.show();
    b.show();
    c.show();
    FunVarie::NascondiForms();
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.property("oiNohelp").toInt(), 2);
    EXPECT_TRUE(c.isVisible());
}

TEST_F(Finestre, CampiNormalizzatiEControllati)
{
    FinestraProva f;
    f.Txt(1)->setText(QStringLiteral("5/3/24"));
    // Leaving the field rewrites a valid date in full, so "5/3/24" becomes "05/03/2024". The 0
    // means that nothing was wrong.
    EXPECT_EQ(UtilComuni::EsciCampo(f.Txt(1), 7), 0);
    EXPECT_EQ(f.Txt(1)->text(), QStringLiteral("05/03/2024"));
    f.Txt(2)->setText(QStringLiteral("1234,5"));
    EXPECT_EQ(UtilComuni::EsciCampo(f.Txt(2), 5, QStringLiteral("#,##0.00")), 0);
    EXPECT_EQ(f.Txt(2)->text(), QStringLiteral("1.234,50"));
    // Entering the field undoes the format for editing: the thousands point and the padding zero
    // go, and "1.234,50" is "1234,5" again.
    UtilComuni::EntraCampo(f.Txt(2), 5);
    EXPECT_EQ(f.Txt(2)->text(), QStringLiteral("1234,5"));
    f.Txt(3)->setText(QStringLiteral("abc"));
    EXPECT_EQ(UtilComuni::EsciCampo(f.Txt(3), 3), UtilComuni::ValoreErrato);
    QString nome;
    int indice = 0;
    // Finds the field by the error colour that EsciCampo has just given it, and splits its name
    // "Txt(3)" into "Txt" and 3.
    EXPECT_TRUE(UtilComuni::ControllaForm(&f, glColErrore, &nome, &indice));
    EXPECT_EQ(nome, QStringLiteral("Txt"));
    EXPECT_EQ(indice, 3);
    f.Txt(3)->setText(QStringLiteral("12"));
    // A valid text takes the error colour off again, so the next check finds no wrong field.
    EXPECT_EQ(UtilComuni::EsciCampo(f.Txt(3), 3), 0);
    EXPECT_FALSE(UtilComuni::ControllaForm(&f, glColErrore));

    f.Txt(1)->setText(QStringLiteral("31/12/2024"));
    f.Txt(2)->setText(QStringLiteral("01/01/2024"));
    // The result is 1 when the first date is later than the second, as 31/12/2024 against
    // 01/01/2024. With the fields swapped it is 0, and so it is with the second one empty, since
    // there is nothing to compare.
    EXPECT_EQ(UtilComuni::ControllaDate(f.Txt(1), f.Txt(2), 7), 1);
    EXPECT_EQ(UtilComuni::ControllaDate(f.Txt(2), f.Txt(1), 7), 0);
    f.Txt(2)->clear();
    EXPECT_EQ(UtilComuni::ControllaDate(f.Txt(1), f.Txt(2), 7), 0);
}

// An amount field takes up to 999.999.999.999,99 either way; beyond it, or not a number, the
// field keeps the text as typed and is marked wrong.
TEST_F(Finestre, ImportoOltreIlLimiteSegnato)
{
    FinestraProva f;
    struct Caso {
        int tipo;
        const char *scritto;
        const char *atteso; // nullptr: wrong
    };
    // The limit applies to the value as written: "-999999999999,995" is only half a cent beyond it
    // and is already refused. Points between the thousands are accepted on input, and the same
    // limit holds for types 5 and 6.
    const Caso casi[] = {
        {6, "999999999999,99", "999.999.999.999,99"},
        {6, "-999.999.999.999,99", "-999.999.999.999,99"},
        {6, "1000000000000", nullptr},
        {6, "-999999999999,995", nullptr},
        {6, "922337203685477", nullptr},
        {6, "500.000.000.000.000", nullptr},
        {6, "99999999999999999999", nullptr},
        {6, "dieci", nullptr},
        {5, "999999999999,99", "999.999.999.999,99"},
        {5, "1000000000000", nullptr},
    };
    for (const Caso &c : casi) {
        f.Txt(2)->setText(QString::fromLatin1(c.scritto));
        const qint32 r = UtilComuni::EsciCampo(f.Txt(2), c.tipo, QStringLiteral("#,##0.00"));
        if (c.atteso) {
            EXPECT_EQ(r, 0) << c.scritto;
            EXPECT_EQ(f.Txt(2)->text(), QString::fromLatin1(c.atteso)) << c.scritto;
            // The first case of type 5 comes after several refused ones in the same field, so it
            // also proves that a good amount clears the error colour.
            EXPECT_NE(Colori::BackColor(f.Txt(2)), glColErrore) << c.scritto;
        } else {
            EXPECT_EQ(r, UtilComuni::ValoreErrato) << c.scritto;
            EXPECT_EQ(f.Txt(2)->text(), QString::fromLatin1(c.scritto)) << c.scritto;
            EXPECT_EQ(Colori::BackColor(f.Txt(2)), glColErrore) << c.scritto;
        }
    }
}

TEST_F(Finestre, MostraFormModaleTornaQuandoLaFinestraSiNasconde)
{
    FinestraProva f;
    // MostraForm does not return while the window is shown modally, so the check and the hiding
    // run from a timer inside its loop.
    QTimer::singleShot(20, &f, [&f] {
        EXPECT_EQ(QApplication::activeModalWidget(), &f);
        f.hide();
    });
    // Starts at 1 so that the 0 expected below can only have been written by the call.
    qint32 risposta = 1;
    UtilComuni::MostraForm(&f, -1, 1, -1, &risposta);
    EXPECT_EQ(risposta, 0);
    EXPECT_FALSE(f.isVisible());

    // Modeless while a modal window is open: refused.
    FinestraProva g(QStringLiteral("frmAltra"));
    // While f is shown modally, g is asked for without being modal. The refusal comes back through
    // risposta as -(100 + 401), that is -501, and g stays hidden.
    QTimer::singleShot(20, &f, [&] {
        UtilComuni::MostraForm(&g, -1, 0, -1, &risposta);
        f.hide();
    });
    // Called without risposta, so the value checked next is the one left by the refused call
    // inside the timer.
    UtilComuni::MostraForm(&f, -1, 1);
    EXPECT_EQ(risposta, -(100 + 401));
    EXPECT_FALSE(g.isVisible());
}

TEST_F(Finestre, FormChiudibiliContaLeFinestreAVideoOltreLaPrima)
{
    // The first window of the list is the main one and does not count, even on screen. The other
    // counts only while visible, so the answer turns true at lavoro.show() and not before.
    QWidget principale, lavoro;
    EXPECT_FALSE(UtilComuni::FormChiudibili({&principale}));
    principale.show();
    EXPECT_FALSE(UtilComuni::FormChiudibili({&principale, &lavoro}));
    lavoro.show();
    EXPECT_TRUE(UtilComuni::FormChiudibili({&principale, &lavoro}));
}

} // namespace

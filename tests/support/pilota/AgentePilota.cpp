// A Qt generic plugin that tests load into the real programs they start (QT_QPA_GENERIC_PLUGINS=
// "pilotaprogramma:<server>", QT_PLUGIN_PATH naming this plugin's folder). Each modal window the
// program shows and waits on (application modal: a window modal to its owner alone, as a book's
// recovery window, is one the program goes on beside) is told to the test's server (title, text,
// buttons, the one with the focus); the test answers which button to press, and the agent presses
// it as a user does on the keyboard: Tab to the button, then Enter to the widget that has the
// focus. The test may also have a control of a window clicked with the mouse (a print button, a
// preview's arrow), and ask when the program has become idle (see Quieto). A critical message the
// program logs (a programming error it recovered from) is told to the test as an error. The
// programs themselves know nothing of it. An agent that cannot reach its test ends the program at
// once, saying why, so that a test never runs a program whose messages nobody answers.
// A click may also hold the program where its handler lets events through (see Fermata): the
// program stays there, serving its events as that handler's own wait would, until the test lets it
// go, so that the test acts (the menu's "fine") at that very point of the run, however short.
#include "Attesa.h"
#include "FinestreModaliAperta.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGenericPlugin>
#include <QHash>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{

// A window of the program's modal display, which blocks the whole program (FinestreModali::Aperta).
bool DiAttesa(const QWidget *w)
{
    return w->isWindow() && w->windowModality() == Qt::ApplicationModal;
}

class AgentePilota : public QObject
{
public:
    explicit AgentePilota(const QString &server)
    {
        m_socket.connectToServer(server);
        if (!m_socket.waitForConnected(kAttesaMassimaMs)) {
            std::fprintf(stderr, "pilotaprogramma: no connection to the test's server %s: %s\n",
                         qPrintable(server), qPrintable(m_socket.errorString()));
            std::fflush(stderr);
            std::_Exit(kSenzaTest);
        }
        Invia(QJsonObject{{QStringLiteral("programma"), QCoreApplication::applicationName()},
                          {QStringLiteral("pid"), QCoreApplication::applicationPid()}});
        connect(&m_socket, &QLocalSocket::readyRead, this, &AgentePilota::Leggi);
        // A test that goes lets a held program go too.
        connect(&m_socket, &QLocalSocket::disconnected, this, [this] {
            if (m_attesa)
                m_attesa->quit();
        });
        QCoreApplication::instance()->installEventFilter(this);
        m_assestamento.setSingleShot(true);
        m_assestamento.setInterval(kAssestamento);
        connect(&m_assestamento, &QTimer::timeout, this, &AgentePilota::Quieto);
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &AgentePilota::Quieto);
        s_agente = this;
        s_gestore = qInstallMessageHandler(&AgentePilota::Registra);
    }

    ~AgentePilota() override
    {
        if (s_agente == this) {
            qInstallMessageHandler(s_gestore);
            s_agente = nullptr;
        }
        if (m_attesa)
            m_attesa->quit();
    }

    // The program's status when its agent cannot reach the test.
    static constexpr int kSenzaTest = 70;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A modal window shown (again, when a message window is reused) is told once it is laid out.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (DiAttesa(w)) {
                QPointer<QWidget> finestra = w;
                QTimer::singleShot(0, this, [this, finestra] {
                    if (finestra && finestra->isVisible())
                        Racconta(finestra);
                });
            }
        }
        // A hold waiting for a modal window to go looks again once it has gone.
        if (e->type() == QEvent::Hide && o->isWidgetType() && m_fermata.dopoModale) {
            auto *w = static_cast<QWidget *>(o);
            if (DiAttesa(w)) {
                m_fermata.dopoModale = false;
                ProvaFermata();
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // The program's log still goes where it went; a critical or fatal message is also sent to the
    // test, and written out at once: the program may be about to end. One from another thread is
    // sent by the agent's own.
    static void Registra(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
    {
        if (s_agente && (tipo == QtCriticalMsg || tipo == QtFatalMsg)) {
            AgentePilota *agente = s_agente;
            const QJsonObject errore{
                {QStringLiteral("errore"), QStringLiteral("messaggio critico del programma: ") + testo}};
            if (QThread::currentThread() == agente->thread()) {
                agente->Invia(errore);
                agente->m_socket.waitForBytesWritten(2000);
            } else {
                QMetaObject::invokeMethod(
                    agente, [agente, errore] { agente->Invia(errore); }, Qt::QueuedConnection);
            }
        }
        if (s_gestore)
            s_gestore(tipo, contesto, testo);
    }

    void Invia(const QJsonObject &o)
    {
        m_socket.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
    }

    // The visible push buttons of the window, left to right, then top to bottom.
    static QList<QAbstractButton *> Pulsanti(QWidget *finestra)
    {
        QList<QAbstractButton *> r;
        for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>())
            if (qobject_cast<QPushButton *>(b) && b->isVisibleTo(finestra) && b->window() == finestra)
                r << b;
        std::stable_sort(r.begin(), r.end(), [finestra](QAbstractButton *a, QAbstractButton *b) {
            const QPoint pa = a->mapTo(finestra, QPoint()), pb = b->mapTo(finestra, QPoint());
            return pa.y() / 8 != pb.y() / 8 ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return r;
    }

    static QString Testo(QWidget *finestra)
    {
        if (auto *m = qobject_cast<QMessageBox *>(finestra))
            return m->text();
        if (auto *d = qobject_cast<QInputDialog *>(finestra))
            return d->labelText();
        if (auto *t = finestra->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"));
            t && t->isVisibleTo(finestra))
            return t->toPlainText();
        if (auto *l = finestra->findChild<QLabel *>(QStringLiteral("LabMessaggio")))
            return l->text();
        QStringList testi;
        for (QLabel *l : finestra->findChildren<QLabel *>())
            if (l->isVisibleTo(finestra) && !l->text().isEmpty())
                testi << l->text();
        return testi.join(u'\n');
    }

    void Racconta(QWidget *finestra)
    {
        const int id = ++m_ultimoId;
        m_inAttesa.insert(id, finestra);
        QJsonArray testi;
        for (QAbstractButton *b : Pulsanti(finestra))
            testi << b->text();
        Invia(QJsonObject{{QStringLiteral("id"), id},
                          {QStringLiteral("titolo"), finestra->windowTitle()},
                          {QStringLiteral("nativa"), qint64(finestra->internalWinId())},
                          {QStringLiteral("testo"), Testo(finestra)},
                          {QStringLiteral("pulsanti"), testi}});
    }

    // What keeps the program from being idle, empty when nothing does: a modal window up (told to
    // the test or about to be, and not answered yet), a click asked and not done yet, or a timer
    // of the program still to run (a window's start-up timer, the closing timer). A timer that
    // repeats slower than once a second is no start-up work.
    QStringList Occupato() const
    {
        QStringList r;
        if (QWidget *m = FinestreModali::Aperta())
            r << QStringLiteral("the window \"%1\" is open").arg(m->windowTitle());
        if (m_clicInCorso > 0)
            r << QStringLiteral("a click still to do");
        QList<QObject *> radici{QCoreApplication::instance()};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                radici << w;
        for (QObject *radice : std::as_const(radici)) {
            for (const QTimer *t : radice->findChildren<QTimer *>()) {
                if (t->isActive() && (t->isSingleShot() || t->interval() < 1000))
                    r << QStringLiteral("timer %1 of %2 (%3 ms)")
                             .arg(t->objectName(), t->parent() ? t->parent()->objectName() : QString())
                             .arg(t->interval());
            }
        }
        return r;
    }

    // What the program shows, as a fingerprint: the texts of its windows on screen and where their
    // progress bars stand. A run that goes on changes it as it advances; a program that is stuck
    // does not.
    static QString Schermo()
    {
        QStringList testi;
        for (QWidget *finestra : QApplication::topLevelWidgets()) {
            if (!finestra->isVisible())
                continue;
            testi << finestra->windowTitle();
            for (QWidget *w : finestra->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(finestra))
                    continue;
                if (auto *l = qobject_cast<QLabel *>(w))
                    testi << l->text();
                else if (auto *e = qobject_cast<QLineEdit *>(w))
                    testi << e->text();
                else if (auto *b = qobject_cast<QProgressBar *>(w))
                    testi << QString::number(b->value());
            }
        }
        return QString::number(qHash(testi.join(u'\n')), 16);
    }

    // Run each time the event loop is about to wait, and once idleness has lasted kAssestamento: a
    // question of the test whether the program is idle is answered once nothing has been left to
    // run for that long (work posted for later, a zero timer, shows meanwhile). However long the
    // program stays busy on a slow machine: the test asks now and then what keeps it busy and what
    // it shows (see Leggi), and judges by that.
    void Quieto()
    {
        if (m_quiete < 0)
            return;
        if (!Occupato().isEmpty()) {
            m_assestamento.stop();
            return;
        }
        if (sender() != &m_assestamento) {
            if (!m_assestamento.isActive())
                m_assestamento.start();
            return;
        }
        Invia(QJsonObject{{QStringLiteral("quieto"), m_quiete}});
        m_quiete = -1;
    }
    static constexpr int kAssestamento = 200;

    // The test's answers: the window and its 0-based button to press, -1 for Esc; or a control
    // to click; or its question whether the program is idle, and while it is not, what keeps it
    // busy and what it shows.
    void Leggi()
    {
        while (m_socket.canReadLine()) {
            const QJsonObject r = QJsonDocument::fromJson(m_socket.readLine()).object();
            if (r.contains(QStringLiteral("quiete"))) {
                m_quiete = r.value(QStringLiteral("quiete")).toInt();
                continue;
            }
            if (r.contains(QStringLiteral("perche"))) {
                Invia(QJsonObject{{QStringLiteral("perche"), r.value(QStringLiteral("perche"))},
                                  {QStringLiteral("occupato"), Occupato().join(QStringLiteral("; "))},
                                  {QStringLiteral("schermo"), Schermo()}});
                continue;
            }
            if (r.contains(QStringLiteral("prosegui"))) {
                if (m_attesa)
                    m_attesa->quit();
                continue;
            }
            if (r.contains(QStringLiteral("clic"))) {
                // Once this reading is over: a click may not return before the program's next
                // modal window is answered, which is read here.
                const QString nome = r.value(QStringLiteral("clic")).toString();
                const QJsonValue testo = r.value(QStringLiteral("testo"));
                const QJsonValue ferma = r.value(QStringLiteral("ferma"));
                ++m_clicInCorso;
                const QDeadlineTimer scadenza(kAttesaMassimaMs);
                QTimer::singleShot(
                    0, this, [this, nome, testo, ferma, scadenza] { Clic(nome, testo, ferma, scadenza); });
                continue;
            }
            const QPointer<QWidget> finestra = m_inAttesa.take(r.value(QStringLiteral("id")).toInt());
            if (finestra && finestra->isVisible())
                Premi(finestra, r.value(QStringLiteral("premi")).toInt(-1));
        }
    }

    // The visible, enabled control of that name in a window on screen, not behind a modal
    // window; tried again until it is there (up to the tests' ceiling), then clicked with the mouse's left
    // button at its centre, as a user does, and, with a text, the text typed over what the field holds. The
    // test hears of the click before it happens: a click may open a modal window.
    void Clic(const QString &nome, const QJsonValue &testo, const QJsonValue &ferma, QDeadlineTimer scadenza)
    {
        // As for a user, nothing behind a modal window can be clicked while it is open.
        QWidget *modale = FinestreModali::Aperta();
        QWidget *bersaglio = nullptr;
        for (QWidget *finestra : QApplication::topLevelWidgets()) {
            if (!finestra->isVisible() || (modale && finestra != modale))
                continue;
            for (QWidget *w : finestra->findChildren<QWidget *>(nome))
                if (w->isVisible() && w->isEnabled())
                    bersaglio = w;
        }
        if (!bersaglio) {
            if (!scadenza.hasExpired())
                QTimer::singleShot(
                    50, this, [this, nome, testo, ferma, scadenza] { Clic(nome, testo, ferma, scadenza); });
            else {
                --m_clicInCorso;
                Invia(QJsonObject{
                    {QStringLiteral("errore"), QStringLiteral("%1: controllo non trovato").arg(nome)}});
            }
            return;
        }
        --m_clicInCorso;
        Invia(QJsonObject{{QStringLiteral("cliccato"), nome}});
        bersaglio->window()->activateWindow();
        // A radio button or check box answers a click on its indicator, at its left end.
        const bool casella = qobject_cast<QRadioButton *>(bersaglio) || qobject_cast<QCheckBox *>(bersaglio);
        const QPoint centro =
            casella ? QPoint(std::min(bersaglio->width(), bersaglio->height()) / 2, bersaglio->height() / 2)
                    : bersaglio->rect().center();
        QPointer<QWidget> w = bersaglio;
        QMouseEvent giu(QEvent::MouseButtonPress, centro, bersaglio->mapToGlobal(centro), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &giu);
        if (w) {
            // The click's handler runs inside the release: a hold asked for it is looked for at
            // the first turn of the event loop, which comes only from inside the handler while it
            // runs.
            if (ferma.isString()) {
                m_fermata = Fermata{nome, ferma.toString(), true};
                QMetaObject::invokeMethod(this, &AgentePilota::ProvaFermata, Qt::QueuedConnection);
            }
            QMouseEvent su(QEvent::MouseButtonRelease, centro, w->mapToGlobal(centro), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &su);
            if (std::exchange(m_fermata.nelClic, false) && !m_fermata.fatta)
                Invia(QJsonObject{
                    {QStringLiteral("errore"),
                     QStringLiteral("%1: il gestore del clic è finito senza lasciar passare eventi%2")
                         .arg(nome, m_fermata.finche.isEmpty()
                                        ? QString()
                                        : QStringLiteral(" con %1 visibile").arg(m_fermata.finche))}});
        }
        if (!w || !testo.isString())
            return;
        w->setFocus(Qt::MouseFocusReason);
        Tasto(w->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : testo.toString())
            Tasto(w->window(), Qt::Key(c.toUpper().unicode()), Qt::NoModifier, c);
    }

    // A hold asked with a click, looked for at each turn of the event loop inside the click's
    // handler: not while a modal window is up (the program's end would only hear of the dialog),
    // nor before the control finche shows, when named. Held, the program serves its events (the
    // test's answers, the menu's commands, its own windows) until the test lets it go.
    struct Fermata {
        QString clic;
        QString finche;
        bool nelClic = false;    // the click's handler is still running
        bool fatta = false;      // held once already
        bool dopoModale = false; // to look again once a modal window has gone
    };

    static bool Visibile(const QString &nome)
    {
        for (QWidget *finestra : QApplication::topLevelWidgets())
            if (finestra->isVisible())
                for (QWidget *w : finestra->findChildren<QWidget *>(nome))
                    if (w->isVisible())
                        return true;
        return false;
    }

    void ProvaFermata()
    {
        if (!m_fermata.nelClic || m_fermata.fatta)
            return;
        if (FinestreModali::Aperta()) {
            m_fermata.dopoModale = true;
            return;
        }
        if (!m_fermata.finche.isEmpty() && !Visibile(m_fermata.finche)) {
            QMetaObject::invokeMethod(this, &AgentePilota::ProvaFermata, Qt::QueuedConnection);
            return;
        }
        m_fermata.fatta = true;
        Invia(QJsonObject{{QStringLiteral("fermo"), m_fermata.clic}});
        QEventLoop attesa;
        m_attesa = &attesa;
        attesa.exec();
        m_attesa = nullptr;
    }

    // As a user does: the window made active, Tab until the button has the focus, then Enter.
    void Premi(QWidget *finestra, int premi)
    {
        finestra->activateWindow();
        const QList<QAbstractButton *> pulsanti = Pulsanti(finestra);
        if (premi < 0 || premi >= pulsanti.size()) {
            Tasto(finestra, Qt::Key_Escape);
            return;
        }
        QPointer<QAbstractButton> bersaglio = pulsanti.at(premi);
        for (int i = 0; i < 40 && bersaglio && finestra->focusWidget() != bersaglio; ++i)
            Tasto(finestra, Qt::Key_Tab);
        if (bersaglio && finestra->focusWidget() == bersaglio)
            Tasto(finestra, Qt::Key_Return);
        else
            Invia(QJsonObject{
                {QStringLiteral("errore"), QStringLiteral("%1: il pulsante %2 non prende il fuoco con Tab")
                                               .arg(finestra->windowTitle())
                                               .arg(premi)}});
    }

    // A key pressed and released on the window's widget that has the focus, as the keyboard
    // sends it to the active window.
    static void Tasto(QWidget *finestra, Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier,
                      QChar carattere = QChar())
    {
        QPointer<QWidget> destinatario = finestra->focusWidget() ? finestra->focusWidget() : finestra;
        const QString testo = carattere.isNull() ? QString() : QString(carattere);
        QKeyEvent giu(QEvent::KeyPress, tasto, modificatori, testo);
        QCoreApplication::sendEvent(destinatario, &giu);
        if (destinatario) {
            QKeyEvent su(QEvent::KeyRelease, tasto, modificatori, testo);
            QCoreApplication::sendEvent(destinatario, &su);
        }
    }

    QLocalSocket m_socket;
    int m_quiete = -1;     // the test's question whether the program is idle, -1 when none
    int m_clicInCorso = 0; // clicks asked and not done yet
    QTimer m_assestamento; // the agent's own: not among the program's timers it looks at
    int m_ultimoId = 0;
    QHash<int, QPointer<QWidget>> m_inAttesa;
    Fermata m_fermata;
    QEventLoop *m_attesa = nullptr; // the hold's, while the program is held

    static inline AgentePilota *s_agente = nullptr;
    static inline QtMessageHandler s_gestore = nullptr;
};

class PilotaProgrammaPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pilotaprogramma.json")

public:
    QObject *create(const QString &chiave, const QString &server) override
    {
        if (chiave.compare(QLatin1String("pilotaprogramma"), Qt::CaseInsensitive) != 0 || server.isEmpty())
            return nullptr;
        return new AgentePilota(server);
    }
};

} // namespace

#include "AgentePilota.moc"

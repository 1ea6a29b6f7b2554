#pragma once

#include "Attesa.h"

#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <optional>

class QJsonObject;
class QLocalSocket;

// The test's side of the agent that the real programs load as a Qt generic plugin: it hears of
// every modal window a started program shows and answers which button the agent presses, by
// keyboard, on the program's focused widget. Events are served by the test's event loop: wait
// with QCoreApplication::processEvents (or QTest::qWaitFor).
class PilotaProgramma : public QObject
{
    Q_OBJECT

public:
    struct Finestra {
        QString titolo;
        QString testo;
        QStringList pulsanti;
        // The window system's id of the window (an X window under xcb), 0 when it has none.
        quint64 nativa = 0;
    };
    // The 0-based button to press, -1 for Esc, Aspetta to leave the window open until
    // RispondiAspettate. By default the last one, the one that gives up, so that a program never
    // loops on a retry.
    static constexpr int Aspetta = -2;
    using Scelta = std::function<int(const Finestra &)>;

    // Made once the application exists: its agents are heard through the event loop.
    PilotaProgramma();
    ~PilotaProgramma() override;

    // The environment entries that make a started program load the agent.
    void Prepara(QProcessEnvironment &ambiente) const;
    // The same, for programs started by programs of this process (a menu that starts others).
    void PreparaProcesso() const;

    void ImpostaScelta(Scelta scelta) { m_scelta = std::move(scelta); }
    // Answers the windows left open, with the choice made now.
    void RispondiAspettate();
    // Has the programs click, with the mouse, the visible control of that name in one of their
    // windows (each program looks for it until it shows, up to kAttesaMassimaMs) and, with a text,
    // type it over what the field holds; Cliccati lists the clicks done, in order, and Errori a
    // control never found.
    void Clic(const QString &controllo, const std::optional<QString> &testo = std::nullopt);
    const QStringList &Cliccati() const { return m_cliccati; }
    // The same click, and the program held at the first turn of its event loop inside the click's
    // handler with no modal window up (and, given finche, with that control visible): where the
    // handler lets events through, as a simulation's day loop or the step after a window closed.
    // Held, the program serves its events (its windows, the menu's commands) as that turn would,
    // until Prosegui. AttendiFermo: true once the program is held; a handler that ended without
    // such a turn is an error (Errori).
    void ClicEFerma(const QString &controllo, const QString &finche = {});
    bool AttendiFermo(int ms = kAttesaMassimaMs);
    void Prosegui();

    // Waits until each program whose agent is connected is idle: every window it showed answered,
    // its start-up and closing timers run, its event loop waiting. A program still busy (a run on
    // a slow machine) is waited for as long as what it shows changes (its progress): true when
    // all said they are idle; false once one has shown nothing new for ms, and Errori() says what
    // kept it busy then. A check that a program showed no message (or no other) reads Testi()
    // after this, never right after the window registers.
    bool AttendiQuiete(int ms = kAttesaMassimaMs);
    // Waits until at least quanti agents have connected since the test began (one a program).
    bool AttendiProgrammi(int quanti, int ms = kAttesaMassimaMs);
    // Waits until every agent has gone (its program ended), all it sent read: what an ending
    // program reported (Errori) is known then. False when one is still connected after ms.
    bool AttendiCongedo(int ms = kAttesaMassimaMs);

    const QList<Finestra> &Finestre() const { return m_finestre; }
    // The texts of the windows answered, in order.
    QStringList Testi() const;
    void Azzera() { m_finestre.clear(); }
    // Agents that connected (one a program) and what they reported wrong: a control not found, a
    // button that does not take the focus, a program not idle, a critical message of the program.
    int Programmi() const { return m_programmi; }
    const QStringList &Errori() const { return m_errori; }

private:
    // A line to every connected agent.
    void Invia(const QJsonObject &o);
    void Leggi(QLocalSocket *s);
    void Rispondi(QLocalSocket *s, int id, int premi);

    int m_quiete = 0;               // the last question sent
    QList<QLocalSocket *> m_quieti; // the agents that answered it
    // The others' last word on what keeps them busy, and a fingerprint of what they show.
    struct Occupato {
        QString motivo;
        QString schermo;
    };
    QHash<QLocalSocket *, Occupato> m_occupati;

    struct Aspettata {
        QPointer<QLocalSocket> socket;
        int id;
        Finestra finestra;
    };
    QList<Aspettata> m_aspettate;

    QList<QPointer<QLocalSocket>> m_agenti;
    QStringList m_cliccati;
    int m_fermi = 0; // holds the programs reported
    QLocalServer m_server;
    Scelta m_scelta;
    QList<Finestra> m_finestre;
    QStringList m_errori;
    int m_programmi = 0;
};

#pragma once

#include "Variant.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class MenuAzienda;
struct ClienteMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The menu's window: the six prints, each launched as a run of stampe-fiscali, and the whole
// link with the programs running: their windows (registered on "preppassaa") to switch to, the
// commands they understand sent by hand, their messages ("MsgBox") shown in a message window,
// and their requests to show the menu or to start another program of the suite answered.
// The programs it starts are not its children: they outlive it. Closing the window asks each
// program to end ("fine") and closes once all have ended; a program that refuses (a print
// running) keeps the menu open, with its answer shown, and the menu comes forward unless the
// program has a dialog open, which keeps its place in front. Programs that have not ended after a few
// seconds are named: one still asking its user (a message of its own waiting for an answer, so
// that "fine" is answered once the user has answered) is told apart by its answer to "esiste",
// and the menu waits for it; those that do not answer at all (stopped, hung) may be left running
// by closing again.
class FinestraMenu : public QWidget
{
    Q_OBJECT

public:
    struct Voce {
        QString finestra; // switch "F"
        QString keySec;   // secondary key of the menu entry
        QString caption;
    };

    FinestraMenu(MenuAzienda &menu, QString istanza, QString programma, QWidget *parent = nullptr);

    static const QList<Voce> &Voci();
    static QString KeyPrg() { return QStringLiteral("STAMPEFISC"); }
    // The commands stampe-fiscali obeys, offered in the command box.
    static const QStringList &Comandi();
    // The arguments that start the program for an entry: "/M", "/P" key and secondary key, "/F".
    static QStringList Argomenti(const QString &istanza, const Voce &voce);
    // The help file handed to the program with "/H": its pages as installed beside it.
    static QString FileAiuto(const QString &programma);
    // A command's parameter as typed: parts separated by "|" make an array (whole numbers as
    // numbers), as the electronic-invoice notices expect; anything else is the text itself.
    static Variant Parametro(const QString &testo);

    // Starts the program for the entry of that index; false with the reason shown when it fails.
    bool Avvia(int indice);
    // Asks every linked program to list its windows again.
    void AggiornaFinestre();
    // Sends a command to the program of the chosen window (the last linked program when none is
    // chosen); its answer shows in the status line.
    void InviaComando(const QString &comando, const Variant &parametro);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    // The process ids of the programs started from this window, as long as they run.
    QList<qint64> Avviati();
    // The end of the menu: "fine" to every linked program, the window closed once none is left.
    void AvviaChiusura();
    void ControllaChiusura();
    // The programs the end still waits for: linked ones by their windows (else their keys) and
    // pid, and those started that never linked by pid.
    QStringList ProgrammiInAttesa(const QSet<quint32> &esclusi = {});
    // "esiste" to each program whose "fine" is unanswered, to tell those that answer (asking their
    // user) from those that do not; the programs are named once all have answered or a moment on.
    void Sonda();
    void NominaSenzaRisposta();
    // A program by its windows (else its keys) and pid.
    QString NomeProgramma(const ClienteMenu &c) const;
    void RispostaFine(quint32 idCliente, bool ok, const QString &risposta);
    void RichiestaEseguita(quint32 idCliente, const QString &operazione, const QList<Variant> &argomenti);
    void RispostaComando(quint32 idComando, bool ok, const Variant &risposta, const QString &errore);
    void Messaggio(const QString &titolo, const QString &testo);
    void TogliFinestre(quint32 idCliente);
    // The windows a program registered, as listed.
    QStringList FinestreDi(quint32 idCliente) const;
    quint32 ClienteScelto() const;
    // The program a command goes to: the one of the chosen window, else the last linked.
    quint32 Destinatario() const;
    bool Collegato(quint32 idCliente) const;
    // "fine" was sent to the program and it has not answered yet.
    bool FineSenzaRisposta(quint32 idCliente) const;
    // The programs named once the wait is over, again as they answer or end.
    void NominaDiNuovo();
    void ProgrammaScollegato(quint32 idCliente);

    MenuAzienda &m_menu;
    QString m_istanza;
    QString m_programma;
    QListWidget *m_lista;
    QListWidget *m_finestre;
    QComboBox *m_comando;
    QLineEdit *m_parametro;
    QLabel *m_stato;
    struct Inviato {
        QString comando;
        quint32 cliente = 0; // the program it went to
    };
    QHash<quint32, Inviato> m_inAttesa;  // commands sent from the window, by id
    QList<qint64> m_avviati;             // programs started, by process id
    bool m_inChiusura = false;           // "fine" sent, waiting for the programs to end
    bool m_chiudibile = false;           // no program left: the window may close
    QElapsedTimer m_inizioChiusura;      // since the end began, for the programs not linked yet
    QHash<quint32, quint32> m_fine;      // "fine" sent and not yet answered: command id, program
    QTimer m_attesaRisposta;             // since "fine" was sent, until the programs waited for are named
    bool m_nominati = false;             // the wait is over: the programs left are named
    QHash<quint32, quint32> m_sonde;     // "esiste" sent to a program whose "fine" waits: command id, program
    QSet<quint32> m_rispondono;          // programs that answered it: asking their user
    QTimer m_attesaSonda;                // how long the programs are given to answer "esiste"
    bool m_senzaRisposta = false;        // named to the user: a second close ends the menu
    QHash<quint32, QString> m_fineAMano; // "Chiudi programma" sent, by program: its name
};

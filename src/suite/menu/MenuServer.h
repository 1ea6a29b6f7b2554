#pragma once

#include "ComandoMenu.h"
#include "MessaggioMenu.h"
#include "Variant.h"

#include <QAtomicInteger>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLocalServer;
QT_END_NAMESPACE

// A program linked to the menu, as the menu knows it.
struct ClienteMenu {
    quint32 id = 0;
    QString keyPrg;   // program key given to Connetti
    QString keySec;   // secondary key given to Connetti
    QString procCorr; // identifier the menu gave the program ("PrepProcCorr", "AddSeg")
    qint32 pid = 0;
    Variant numPrg; // what the program registered with "AddSeg"
};

// The menu's answer to one request of a program.
struct EsitoMenu {
    Variant valore;
    Variant uscita; // out value, for the operations that have one
    QString errore; // not empty: the call fails in the program with this reason

    static EsitoMenu Errore(const QString &motivo)
    {
        EsitoMenu e;
        e.errore = motivo;
        return e;
    }
};

// The menu's side of the link: listens on the socket of a menu instance, keeps the parameter
// table, the terminal's name, ini path and working date, answers the programs' requests and
// sends them commands. Subclasses customise the answers by overriding gestisciRichiesta and
// calling the base for what they leave alone.
// The table setters, clienti() and the command calls may be used from any thread; the
// server's own work runs in the thread it lives in.
class MenuServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int AttesaPredefinita = 30000;

    explicit MenuServer(QObject *parent = nullptr);
    ~MenuServer() override;

    // Listens for the programs of the instance. Fails when another menu of that instance runs
    // or the socket folder cannot be trusted.
    bool avvia(const QString &istanza, QString *errore = nullptr);
    // Drops every program and stops listening.
    void ferma();
    bool attivo() const;
    QString percorso() const;

    // Parameters; names compare without case.
    void impostaParametro(const QString &nome, const Variant &valore);
    void impostaParametroPersonale(const QString &sezione, const QString &chiave, const Variant &valore);
    void cancellaParametro(const QString &nome);
    std::optional<Variant> parametro(const QString &nome) const;
    QHash<QString, Variant> parametri() const; // keys in lower case

    void impostaNomeTerminale(const QString &nome);
    QString nomeTerminale() const;
    void impostaDataLavoro(const QDate &data);
    QDate dataLavoro() const;
    void impostaPathIniTerminale(const QString &percorso);
    QString pathIniTerminale() const;
    void impostaSuffissoChiave(const QString &suffisso);
    QString suffissoChiave() const;
    void impostaInfoAggiuntiva(const Variant &info);
    Variant infoAggiuntiva() const;
    // The launch object given to programs that connect with keyPrg (any program when empty).
    void impostaComandoCorr(const ComandoMenu &comando, const QString &keyPrg = QString());
    ComandoMenu comandoCorr(const QString &keyPrg) const;

    QList<ClienteMenu> clienti() const;

    // Sends a command to a program (0: the one that connected last). Returns the command's
    // id; the answer comes as rispostaComando with that id.
    quint32 inviaComando(const QString &comando, const QString &keySec = QString(),
                         const Variant &parametro = Variant(), quint32 idCliente = 0,
                         const QString &idMenu = QString());
    // Sends a command and waits for its answer in a local event loop of the calling thread.
    std::optional<Variant> eseguiComando(const QString &comando, const QString &keySec = QString(),
                                         const Variant &parametro = Variant(), QString *errore = nullptr,
                                         int attesa = AttesaPredefinita, quint32 idCliente = 0);

signals:
    void clienteConnesso(quint32 idCliente);
    void clienteDisconnesso(quint32 idCliente);
    // A request answered successfully (for the menu's window and the tests).
    void richiestaEseguita(quint32 idCliente, const QString &operazione, const QList<Variant> &argomenti);
    void rispostaComando(quint32 idComando, bool ok, const Variant &risposta, const QString &errore);

protected:
    // Answers one request. The operations: "Richiesta" (request, target, value), "ComandoCorr",
    // "PathIniTerminale", "DataLavoro", "NomeTerminale", "LeggiParam" (name, default),
    // "ScriviParam" (name, text, value), "Attiva" (secondary key), "FineFunzione" (secondary key),
    // "LanciaPrg" (program key, secondary key, parameter), "MostraMenu" (target), "SuffissoChiave",
    // "RegistraFinestra" (caption, window, secondary key), "ProgInEsecuzione" (text, number),
    // "InfoAggiuntiva". Names compare without case. Runs in the server's thread.
    virtual EsitoMenu gestisciRichiesta(const ClienteMenu &cliente, const QString &operazione,
                                        const QList<Variant> &argomenti);
    // Answers the operation "Richiesta"; the default knows "PrepProcCorr", "AddSeg",
    // "TastiCtrl" (key not taken: "0") and "MsgBox" (answers "").
    virtual EsitoMenu gestisciRichiestaMenu(const ClienteMenu &cliente, const QString &richiesta,
                                            const QString &destinatario, const Variant &valore);

private:
    struct Connessione;

    void accetta();
    void leggi(quint32 idConnessione);
    void chiudiConnessione(quint32 idConnessione);
    void trattaRichiesta(quint32 idConnessione, const MessaggioMenu &m);
    void inviaOra(quint32 idComando, const QString &comando, const QString &keySec, const Variant &parametro,
                  quint32 idCliente, const QString &idMenu);
    Connessione *connessione(quint32 id);
    void aggiornaCliente(const ClienteMenu &c);

    QLocalServer *m_server = nullptr;
    QString m_percorso;
    QHash<quint32, Connessione *> m_connessioni;
    quint32 m_prossimaConnessione = 1;
    QAtomicInteger<quint32> m_prossimoComando = 1;

    mutable QMutex m_mutex;
    QHash<QString, Variant> m_parametri;
    QString m_nomeTerminale;
    QDate m_dataLavoro;
    QString m_pathIni;
    QString m_suffisso;
    Variant m_info;
    QHash<QString, ComandoMenu> m_comandiCorr;
    QList<ClienteMenu> m_clienti;
};

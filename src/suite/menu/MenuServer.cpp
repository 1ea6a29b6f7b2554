#include "MenuServer.h"

#include "CartellaMenu.h"
#include "ProtocolloMenu.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QTimer>

struct MenuServer::Connessione {
    QLocalSocket *socket = nullptr;
    QByteArray buffer;
    ClienteMenu cliente;
    bool presentato = false;
    QSet<quint32> comandiInSospeso;
};

namespace
{

bool uguali(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString chiave(const QString &nome)
{
    return nome.toLower();
}

} // namespace

MenuServer::MenuServer(QObject *parent) : QObject(parent), m_dataLavoro(QDate::currentDate())
{
}

MenuServer::~MenuServer()
{
    ferma();
}

bool MenuServer::avvia(const QString &istanza, QString *errore)
{
    ferma();
    QString motivo;
    const QString percorso = CartellaMenu::PercorsoSocket(istanza, &motivo);
    if (percorso.isEmpty()) {
        if (errore)
            *errore = motivo;
        return false;
    }
    {
        // A socket file left by a menu that died is removed; one that answers is in use.
        QLocalSocket prova;
        prova.connectToServer(percorso);
        if (prova.waitForConnected(1000)) {
            prova.abort();
            if (errore)
                *errore = QStringLiteral("Un menu con l'istanza \"%1\" è già in esecuzione").arg(istanza);
            return false;
        }
    }
    QLocalServer::removeServer(percorso);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(percorso)) {
        if (errore)
            *errore = server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &MenuServer::accetta);
    m_server = server;
    m_percorso = percorso;
    return true;
}

void MenuServer::ferma()
{
    const QList<quint32> ids = m_connessioni.keys();
    for (quint32 id : ids)
        chiudiConnessione(id);
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_percorso.clear();
}

bool MenuServer::attivo() const
{
    return m_server && m_server->isListening();
}

QString MenuServer::percorso() const
{
    return m_percorso;
}

void MenuServer::impostaParametro(const QString &nome, const Variant &valore)
{
    QMutexLocker l(&m_mutex);
    m_parametri.insert(chiave(nome), valore);
}

void MenuServer::impostaParametroPersonale(const QString &sezione, const QString &chiavePers,
                                           const Variant &valore)
{
    impostaParametro(ProtocolloMenu::PrefissoPersonale() + sezione + QStringLiteral(".§") + chiavePers,
                     valore);
}

void MenuServer::cancellaParametro(const QString &nome)
{
    QMutexLocker l(&m_mutex);
    m_parametri.remove(chiave(nome));
}

std::optional<Variant> MenuServer::parametro(const QString &nome) const
{
    QMutexLocker l(&m_mutex);
    const auto i = m_parametri.constFind(chiave(nome));
    if (i == m_parametri.constEnd())
        return std::nullopt;
    return *i;
}

QHash<QString, Variant> MenuServer::parametri() const
{
    QMutexLocker l(&m_mutex);
    return m_parametri;
}

void MenuServer::impostaNomeTerminale(const QString &nome)
{
    QMutexLocker l(&m_mutex);
    m_nomeTerminale = nome;
}

QString MenuServer::nomeTerminale() const
{
    QMutexLocker l(&m_mutex);
    return m_nomeTerminale;
}

void MenuServer::impostaDataLavoro(const QDate &data)
{
    QMutexLocker l(&m_mutex);
    m_dataLavoro = data;
}

QDate MenuServer::dataLavoro() const
{
    QMutexLocker l(&m_mutex);
    return m_dataLavoro;
}

void MenuServer::impostaPathIniTerminale(const QString &percorso)
{
    QMutexLocker l(&m_mutex);
    m_pathIni = percorso;
}

QString MenuServer::pathIniTerminale() const
{
    QMutexLocker l(&m_mutex);
    return m_pathIni;
}

void MenuServer::impostaSuffissoChiave(const QString &suffisso)
{
    QMutexLocker l(&m_mutex);
    m_suffisso = suffisso;
}

QString MenuServer::suffissoChiave() const
{
    QMutexLocker l(&m_mutex);
    return m_suffisso;
}

void MenuServer::impostaInfoAggiuntiva(const Variant &info)
{
    QMutexLocker l(&m_mutex);
    m_info = info;
}

Variant MenuServer::infoAggiuntiva() const
{
    QMutexLocker l(&m_mutex);
    return m_info;
}

void MenuServer::impostaComandoCorr(const ComandoMenu &comando, const QString &keyPrg)
{
    QMutexLocker l(&m_mutex);
    m_comandiCorr.insert(chiave(keyPrg), comando);
}

ComandoMenu MenuServer::comandoCorr(const QString &keyPrg) const
{
    QMutexLocker l(&m_mutex);
    const auto i = m_comandiCorr.constFind(chiave(keyPrg));
    if (i != m_comandiCorr.constEnd())
        return *i;
    return m_comandiCorr.value(QString());
}

QList<ClienteMenu> MenuServer::clienti() const
{
    QMutexLocker l(&m_mutex);
    return m_clienti;
}

void MenuServer::aggiornaCliente(const ClienteMenu &c)
{
    QMutexLocker l(&m_mutex);
    for (ClienteMenu &x : m_clienti) {
        if (x.id == c.id) {
            x = c;
            return;
        }
    }
    m_clienti.append(c);
}

MenuServer::Connessione *MenuServer::connessione(quint32 id)
{
    return m_connessioni.value(id, nullptr);
}

void MenuServer::accetta()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        const quint32 id = m_prossimaConnessione++;
        auto *c = new Connessione;
        c->socket = socket;
        c->cliente.id = id;
        m_connessioni.insert(id, c);
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { leggi(id); });
        connect(socket, &QLocalSocket::disconnected, this, [this, id] {
            leggi(id);
            chiudiConnessione(id);
        });
    }
}

void MenuServer::chiudiConnessione(quint32 idConnessione)
{
    Connessione *c = m_connessioni.take(idConnessione);
    if (!c)
        return;
    c->socket->disconnect(this);
    c->socket->abort();
    c->socket->deleteLater();
    const bool presentato = c->presentato;
    const QSet<quint32> sospesi = c->comandiInSospeso;
    delete c;
    if (presentato) {
        {
            QMutexLocker l(&m_mutex);
            m_clienti.removeIf([idConnessione](const ClienteMenu &x) { return x.id == idConnessione; });
        }
        emit clienteDisconnesso(idConnessione);
    }
    for (quint32 idComando : sospesi)
        emit rispostaComando(idComando, false, Variant(),
                             QStringLiteral("Il programma si è scollegato dal menu"));
}

void MenuServer::leggi(quint32 idConnessione)
{
    for (;;) {
        Connessione *c = connessione(idConnessione);
        if (!c)
            return;
        if (c->socket->isOpen() && c->socket->bytesAvailable() > 0)
            c->buffer += c->socket->readAll();
        MessaggioMenu m;
        switch (MessaggioMenu::estrai(c->buffer, m)) {
        case MessaggioMenu::Estrazione::Incompleto:
            return;
        case MessaggioMenu::Estrazione::Malformato:
            chiudiConnessione(idConnessione);
            return;
        case MessaggioMenu::Estrazione::Estratto:
            break;
        }
        switch (m.tipo) {
        case MessaggioMenu::Tipo::Richiesta:
            trattaRichiesta(idConnessione, m);
            break;
        case MessaggioMenu::Tipo::Risposta:
        case MessaggioMenu::Tipo::Errore:
            if (c->comandiInSospeso.remove(m.id)) {
                if (m.tipo == MessaggioMenu::Tipo::Risposta)
                    emit rispostaComando(m.id, true, m.argomento(0), QString());
                else
                    emit rispostaComando(m.id, false, Variant(), m.nome);
            }
            break;
        case MessaggioMenu::Tipo::Comando:
            chiudiConnessione(idConnessione);
            return;
        }
    }
}

void MenuServer::trattaRichiesta(quint32 idConnessione, const MessaggioMenu &m)
{
    Connessione *c = connessione(idConnessione);
    MessaggioMenu r;
    r.id = m.id;
    r.tipo = MessaggioMenu::Tipo::Risposta;
    bool eseguita = false;
    bool chiudi = false;

    if (uguali(m.nome, QStringLiteral("Connetti"))) {
        if (c->presentato || m.argomento(0).toLong() != ProtocolloMenu::Versione) {
            r.tipo = MessaggioMenu::Tipo::Errore;
            r.nome = QStringLiteral("Versione del collegamento al menu non supportata");
            chiudi = true;
        } else {
            c->presentato = true;
            c->cliente.keyPrg = m.argomento(1).toString();
            c->cliente.keySec = m.argomento(2).toString();
            c->cliente.pid = m.argomento(3).toLong();
            c->cliente.procCorr = QString::number(c->cliente.id);
            aggiornaCliente(c->cliente);
            r.argomenti = {c->cliente.procCorr};
        }
    } else if (!c->presentato) {
        r.tipo = MessaggioMenu::Tipo::Errore;
        r.nome = QStringLiteral("Programma non collegato al menu");
        chiudi = true;
    } else if (uguali(m.nome, QStringLiteral("Disconnetti"))) {
        // The program closes the socket itself after the answer.
    } else {
        const ClienteMenu cliente = c->cliente;
        EsitoMenu esito;
        try {
            esito = gestisciRichiesta(cliente, m.nome, m.argomenti);
        } catch (const std::exception &e) {
            esito = EsitoMenu::Errore(QString::fromUtf8(e.what()));
        }
        // The handler may have run an event loop in which the program went away.
        c = connessione(idConnessione);
        if (!c)
            return;
        if (!esito.errore.isEmpty()) {
            r.tipo = MessaggioMenu::Tipo::Errore;
            r.nome = esito.errore;
        } else {
            r.argomenti = {esito.valore, esito.uscita};
            eseguita = true;
        }
    }

    QByteArray f = r.frame();
    if (f.isEmpty()) {
        r.tipo = MessaggioMenu::Tipo::Errore;
        r.argomenti.clear();
        r.nome = QStringLiteral("Risposta del menu troppo grande");
        f = r.frame();
        eseguita = false;
    }
    c->socket->write(f);
    c->socket->flush();
    if (chiudi) {
        chiudiConnessione(idConnessione);
        return;
    }
    if (c->presentato && uguali(m.nome, QStringLiteral("Connetti")))
        emit clienteConnesso(idConnessione);
    if (eseguita)
        emit richiestaEseguita(idConnessione, m.nome, m.argomenti);
}

EsitoMenu MenuServer::gestisciRichiesta(const ClienteMenu &cliente, const QString &operazione,
                                        const QList<Variant> &argomenti)
{
    const auto arg = [&argomenti](qsizetype i) { return i < argomenti.size() ? argomenti.at(i) : Variant(); };
    const auto e = [&operazione](const char *nome) { return uguali(operazione, QLatin1String(nome)); };
    EsitoMenu esito;

    if (e("Richiesta"))
        return gestisciRichiestaMenu(cliente, arg(0).toString(), arg(1).toString(), arg(2));
    if (e("ComandoCorr")) {
        esito.valore = comandoCorr(cliente.keyPrg).aVariant();
    } else if (e("PathIniTerminale")) {
        esito.valore = pathIniTerminale();
    } else if (e("DataLavoro")) {
        esito.valore = dataLavoro();
    } else if (e("NomeTerminale")) {
        esito.valore = nomeTerminale();
    } else if (e("SuffissoChiave")) {
        esito.valore = suffissoChiave();
    } else if (e("InfoAggiuntiva")) {
        esito.valore = infoAggiuntiva();
    } else if (e("LeggiParam")) {
        const QString nome = arg(0).toString();
        if (const auto v = parametro(nome))
            esito.valore = *v;
        else if (nome.startsWith(ProtocolloMenu::PrefissoPersonale(), Qt::CaseInsensitive))
            esito.valore = ProtocolloMenu::NonImpostato();
        else
            esito.valore = arg(1);
    } else if (e("ScriviParam")) {
        const QString nome = arg(0).toString();
        if (nome.trimmed().isEmpty())
            return EsitoMenu::Errore(QStringLiteral("Nome del parametro mancante"));
        impostaParametro(nome, arg(2));
    } else if (e("Attiva")) {
        esito.valore = QString();
    } else if (e("FineFunzione") || e("LanciaPrg") || e("MostraMenu") || e("RegistraFinestra")) {
        // Nothing to keep: the menu's window acts on richiestaEseguita.
    } else if (e("ProgInEsecuzione")) {
        // The text ends with "~" and the window's secondary key: count the programs of the
        // same key linked under that secondary key, the asking one included.
        const QString testo = arg(0).toString();
        const qsizetype tilde = testo.lastIndexOf(QLatin1Char('~'));
        const QString keySec = tilde >= 0 ? testo.mid(tilde + 1) : cliente.keySec;
        qint32 n = 0;
        for (const ClienteMenu &x : clienti()) {
            if (uguali(x.keyPrg, cliente.keyPrg) && uguali(x.keySec, keySec))
                ++n;
        }
        if (!uguali(cliente.keySec, keySec))
            ++n;
        esito.valore = n;
        esito.uscita = n;
    } else {
        return EsitoMenu::Errore(QStringLiteral("Operazione sconosciuta al menu: %1").arg(operazione));
    }
    return esito;
}

EsitoMenu MenuServer::gestisciRichiestaMenu(const ClienteMenu &cliente, const QString &richiesta,
                                            const QString &, const Variant &valore)
{
    EsitoMenu esito;
    if (uguali(richiesta, QStringLiteral("PrepProcCorr"))) {
        esito.valore = cliente.procCorr;
    } else if (uguali(richiesta, QStringLiteral("AddSeg"))) {
        ClienteMenu aggiornato = cliente;
        aggiornato.numPrg =
            valore.isArray() ? (valore.toArray().isEmpty() ? Variant() : valore.toArray().first()) : valore;
        if (Connessione *c = connessione(cliente.id))
            c->cliente = aggiornato;
        aggiornaCliente(aggiornato);
        esito.valore = cliente.procCorr;
    } else if (uguali(richiesta, QStringLiteral("TastiCtrl"))) {
        esito.valore = QStringLiteral("0");
    } else {
        // "MsgBox" and the requests this menu does not know answer an empty text.
        esito.valore = QString();
    }
    return esito;
}

quint32 MenuServer::inviaComando(const QString &comando, const QString &keySec, const Variant &parametro,
                                 quint32 idCliente, const QString &idMenu)
{
    quint32 id = m_prossimoComando.fetchAndAddRelaxed(1);
    if (id == 0)
        id = m_prossimoComando.fetchAndAddRelaxed(1);
    // Always through the event loop, so that the caller holds the id before any answer.
    QMetaObject::invokeMethod(
        this, [=, this] { inviaOra(id, comando, keySec, parametro, idCliente, idMenu); },
        Qt::QueuedConnection);
    return id;
}

void MenuServer::inviaOra(quint32 idComando, const QString &comando, const QString &keySec,
                          const Variant &parametro, quint32 idCliente, const QString &idMenu)
{
    Connessione *c = nullptr;
    if (idCliente != 0) {
        c = connessione(idCliente);
    } else {
        quint32 ultimo = 0;
        for (auto i = m_connessioni.cbegin(); i != m_connessioni.cend(); ++i) {
            if (i.value()->presentato && i.key() > ultimo)
                ultimo = i.key();
        }
        c = connessione(ultimo);
    }
    if (!c || !c->presentato) {
        emit rispostaComando(idComando, false, Variant(), QStringLiteral("Nessun programma collegato"));
        return;
    }
    MessaggioMenu m;
    m.tipo = MessaggioMenu::Tipo::Comando;
    m.id = idComando;
    m.nome = comando;
    m.argomenti = {idMenu, keySec, parametro};
    const QByteArray f = m.frame();
    if (f.isEmpty()) {
        emit rispostaComando(idComando, false, Variant(), QStringLiteral("Comando troppo grande"));
        return;
    }
    c->comandiInSospeso.insert(idComando);
    c->socket->write(f);
    c->socket->flush();
}

std::optional<Variant> MenuServer::eseguiComando(const QString &comando, const QString &keySec,
                                                 const Variant &parametro, QString *errore, int attesa,
                                                 quint32 idCliente)
{
    QEventLoop ciclo;
    QObject contesto;
    bool finito = false;
    std::optional<Variant> risultato;
    QString motivo = QStringLiteral("Il programma non ha risposto al comando %1").arg(comando);
    quint32 atteso = 0;
    connect(this, &MenuServer::rispostaComando, &contesto,
            [&](quint32 id, bool ok, const Variant &risposta, const QString &err) {
                if (id != atteso || finito)
                    return;
                finito = true;
                if (ok)
                    risultato = risposta;
                else
                    motivo = err;
                ciclo.quit();
            });
    QTimer::singleShot(attesa, &contesto, [&] {
        finito = true;
        ciclo.quit();
    });
    atteso = inviaComando(comando, keySec, parametro, idCliente);
    if (!finito)
        ciclo.exec();
    if (!risultato && errore)
        *errore = motivo;
    return risultato;
}

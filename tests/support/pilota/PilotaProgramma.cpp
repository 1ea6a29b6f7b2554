#include "PilotaProgramma.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QUuid>

PilotaProgramma::PilotaProgramma()
{
    m_scelta = [](const Finestra &f) { return int(f.pulsanti.size()) - 1; };
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Without the application's event loop the server would take connections it never reads.
    if (!QCoreApplication::instance())
        m_errori << QStringLiteral("PilotaProgramma creato prima dell'applicazione: non sente i programmi");
    if (!m_server.listen(QStringLiteral("pilota-") + QUuid::createUuid().toString(QUuid::Id128).left(16)))
        m_errori << QStringLiteral("il server del pilota non ascolta: ") + m_server.errorString();
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server.nextPendingConnection()) {
            m_agenti << s;
            connect(s, &QLocalSocket::readyRead, this, [this, s] { Leggi(s); });
            // What an ending program wrote last is read before its socket goes.
            connect(s, &QLocalSocket::disconnected, this, [this, s] {
                Leggi(s);
                s->deleteLater();
            });
            Leggi(s);
        }
    });
}

PilotaProgramma::~PilotaProgramma() = default;

void PilotaProgramma::Prepara(QProcessEnvironment &ambiente) const
{
    ambiente.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(SF_PILOTA_PLUGIN_DIR));
    ambiente.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                    QStringLiteral("pilotaprogramma:") + m_server.fullServerName());
}

void PilotaProgramma::PreparaProcesso() const
{
    qputenv("QT_PLUGIN_PATH", SF_PILOTA_PLUGIN_DIR);
    qputenv("QT_QPA_GENERIC_PLUGINS", ("pilotaprogramma:" + m_server.fullServerName()).toLocal8Bit());
}

QStringList PilotaProgramma::Testi() const
{
    QStringList r;
    for (const Finestra &f : m_finestre)
        r << f.testo;
    return r;
}

void PilotaProgramma::Leggi(QLocalSocket *s)
{
    while (s->canReadLine()) {
        const QJsonObject o = QJsonDocument::fromJson(s->readLine()).object();
        if (o.contains(QStringLiteral("programma"))) {
            ++m_programmi;
            continue;
        }
        if (o.contains(QStringLiteral("quieto"))) {
            if (o.value(QStringLiteral("quieto")).toInt() == m_quiete && !m_quieti.contains(s))
                m_quieti << s;
            continue;
        }
        if (o.contains(QStringLiteral("perche"))) {
            if (o.value(QStringLiteral("perche")).toInt() == m_quiete)
                m_occupati.insert(s, {o.value(QStringLiteral("occupato")).toString(),
                                      o.value(QStringLiteral("schermo")).toString()});
            continue;
        }
        if (o.contains(QStringLiteral("fermo"))) {
            ++m_fermi;
            continue;
        }
        if (o.contains(QStringLiteral("cliccato"))) {
            m_cliccati << o.value(QStringLiteral("cliccato")).toString();
            continue;
        }
        if (o.contains(QStringLiteral("errore"))) {
            m_errori << o.value(QStringLiteral("errore")).toString();
            continue;
        }
        Finestra f;
        f.titolo = o.value(QStringLiteral("titolo")).toString();
        f.testo = o.value(QStringLiteral("testo")).toString();
        f.nativa = quint64(o.value(QStringLiteral("nativa")).toInteger());
        for (const QJsonValue &p : o.value(QStringLiteral("pulsanti")).toArray())
            f.pulsanti << p.toString();
        m_finestre << f;
        const int id = o.value(QStringLiteral("id")).toInt();
        const int premi = m_scelta(f);
        if (premi == Aspetta)
            m_aspettate << Aspettata{s, id, f};
        else
            Rispondi(s, id, premi);
    }
}

void PilotaProgramma::Rispondi(QLocalSocket *s, int id, int premi)
{
    s->write(QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("premi"), premi}})
                 .toJson(QJsonDocument::Compact) +
             '\n');
    s->flush();
}

void PilotaProgramma::Invia(const QJsonObject &o)
{
    const QByteArray riga = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    for (const QPointer<QLocalSocket> &s : std::as_const(m_agenti)) {
        if (s && s->state() == QLocalSocket::ConnectedState) {
            s->write(riga);
            s->flush();
        }
    }
}

void PilotaProgramma::Clic(const QString &controllo, const std::optional<QString> &testo)
{
    QJsonObject o{{QStringLiteral("clic"), controllo}};
    if (testo)
        o.insert(QStringLiteral("testo"), *testo);
    Invia(o);
}

void PilotaProgramma::ClicEFerma(const QString &controllo, const QString &finche)
{
    Invia(QJsonObject{{QStringLiteral("clic"), controllo}, {QStringLiteral("ferma"), finche}});
}

bool PilotaProgramma::AttendiFermo(int ms)
{
    QElapsedTimer t;
    t.start();
    while (m_fermi == 0 && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_fermi > 0;
}

void PilotaProgramma::Prosegui()
{
    Invia(QJsonObject{{QStringLiteral("prosegui"), true}});
}

void PilotaProgramma::RispondiAspettate()
{
    const QList<Aspettata> aspettate = std::exchange(m_aspettate, {});
    for (const Aspettata &a : aspettate)
        if (a.socket)
            Rispondi(a.socket, a.id, m_scelta(a.finestra));
}

bool PilotaProgramma::AttendiProgrammi(int quanti, int ms)
{
    QElapsedTimer t;
    t.start();
    while (m_programmi < quanti && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_programmi >= quanti;
}

bool PilotaProgramma::AttendiCongedo(int ms)
{
    const auto collegati = [this] {
        for (const QPointer<QLocalSocket> &s : std::as_const(m_agenti))
            if (s && s->state() != QLocalSocket::UnconnectedState)
                return true;
        return false;
    };
    QElapsedTimer t;
    t.start();
    while (collegati() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !collegati();
}

bool PilotaProgramma::AttendiQuiete(int ms)
{
    const int errori = int(m_errori.size());
    ++m_quiete;
    m_quieti.clear();
    m_occupati.clear();
    const QByteArray quiete =
        QJsonDocument(QJsonObject{{QStringLiteral("quiete"), m_quiete}}).toJson(QJsonDocument::Compact) +
        '\n';
    const QByteArray perche =
        QJsonDocument(QJsonObject{{QStringLiteral("perche"), m_quiete}}).toJson(QJsonDocument::Compact) +
        '\n';
    QList<QPointer<QLocalSocket>> chiesti;
    for (const QPointer<QLocalSocket> &s : std::as_const(m_agenti)) {
        if (s && s->state() == QLocalSocket::ConnectedState) {
            s->write(quiete);
            s->flush();
            chiesti << s;
        }
    }
    // A program that ended meanwhile has nothing left to show.
    const auto inAttesa = [&] {
        QList<QLocalSocket *> r;
        for (const QPointer<QLocalSocket> &s : std::as_const(chiesti))
            if (s && s->state() == QLocalSocket::ConnectedState && !m_quieti.contains(s.data()))
                r << s.data();
        return r;
    };
    // A program still busy is asked every second what it shows: a run that advances on a slow
    // machine keeps changing it, and the wait fails only once nothing new has shown for ms.
    QHash<QLocalSocket *, QString> visti;
    QElapsedTimer fermo, domanda;
    fermo.start();
    domanda.start();
    while (!inAttesa().isEmpty() && fermo.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (auto o = m_occupati.cbegin(); o != m_occupati.cend(); ++o) {
            if (!visti.contains(o.key()) || visti.value(o.key()) != o.value().schermo) {
                visti.insert(o.key(), o.value().schermo);
                fermo.restart();
            }
        }
        if (domanda.elapsed() >= 1000) {
            domanda.restart();
            for (QLocalSocket *s : inAttesa()) {
                s->write(perche);
                s->flush();
            }
        }
    }
    for (QLocalSocket *s : inAttesa())
        m_errori
            << (m_occupati.contains(s)
                    ? QStringLiteral("il programma non è diventato inattivo e non ha mostrato nulla di "
                                     "nuovo in %1 ms: %2")
                          .arg(ms)
                          .arg(m_occupati.value(s).motivo)
                    : QStringLiteral("nessuna risposta del programma sulla sua inattività in %1 ms").arg(ms));
    return inAttesa().isEmpty() && m_errori.size() == errori;
}

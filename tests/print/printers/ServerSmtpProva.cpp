/*
 * Runs a small SMTP server on the loopback address in a thread of its own and records what clients
 * send. Each accepted socket gets a session that cuts the incoming bytes into lines, answers them
 * as commands, credentials or message text, and stores the results through registra(). The test
 * thread reads them as a copy from ricevuto(), under the same mutex. Sockets and sessions are
 * created, used and destroyed in the server's thread, so the constructor and destructor run that
 * work there and wait for it.
 */
#include "ServerSmtpProva.h"
#include "Attesa.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

// One client connection, living in the server's thread.
class SessioneSmtp : public QObject
{
public:
    // The session is a child of its socket, which deletes itself on disconnection and takes the
    // session with it.
    SessioneSmtp(QSslSocket *socket, ServerSmtpProva *server)
        : QObject(socket), m_socket(socket), m_server(server)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { leggi(); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
        // Without a flag the greeting goes out at once. The lambda keeps its own shared pointer,
        // so the flag lives as long as the timer may read it.
        const std::shared_ptr<std::atomic<bool>> saluto = m_server->m_opzioni.saluto;
        if (!saluto) {
            scrivi("220 prova ESMTP");
            return;
        }
        // The flag is set from another thread without a signal, so it is polled every 10 ms
        // without blocking the other connections.
        auto *attesa = new QTimer(this);
        connect(attesa, &QTimer::timeout, this, [this, attesa, saluto] {
            if (!saluto->load())
                return;
            attesa->stop();
            scrivi("220 prova ESMTP");
        });
        attesa->start(10);
    }

private:
    void scrivi(const QByteArray &riga) { m_socket->write(riga + "\r\n"); }

    void leggi()
    {
        m_buffer += m_socket->readAll();
        qsizetype fine;
        // A read may bring part of a line or several lines. After "EHLO x\r\nMA" one line is
        // handled and "MA" waits for the next read.
        while ((fine = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray riga = m_buffer.left(fine);
            // The line is removed before it is handled, because handling STARTTLS clears the
            // buffer.
            m_buffer.remove(0, fine + 2);
            riga_(riga);
        }
    }

    void controllaCredenziali(const QByteArray &base64)
    {
        // PLAIN credentials are an identity, a login and a password separated by NUL bytes. With
        // an empty identity the split still gives 3 parts, so login and password are at 1 and 2.
        const QList<QByteArray> parti = QByteArray::fromBase64(base64).split('\0');
        const bool ok = parti.size() == 3 && QString::fromUtf8(parti.at(1)) == m_server->m_utente &&
                        QString::fromUtf8(parti.at(2)) == m_server->m_password;
        // An accepted login on an encrypted socket is recorded as "ok cifrata", which is how a
        // test tells that STARTTLS came first.
        const QString esito = QString::fromLatin1(ok ? "ok" : "rifiutata") +
                              (m_socket->isEncrypted() ? QStringLiteral(" cifrata") : QString());
        m_server->registra([esito](ServerSmtpProva::Ricevuto &r) { r.autenticazioni.append(esito); });
        scrivi(ok ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication credentials invalid");
    }

    // Once the socket is encrypted the offer is withdrawn, so the second EHLO no longer lists
    // STARTTLS.
    bool offreTls() const { return !m_server->m_opzioni.certificato.isEmpty() && !m_socket->isEncrypted(); }

    void avviaTls()
    {
        QFile cert(m_server->m_opzioni.certificato), chiave(m_server->m_opzioni.chiave);
        if (!cert.open(QIODevice::ReadOnly) || !chiave.open(QIODevice::ReadOnly)) {
            scrivi("454 4.7.0 TLS not available");
            return;
        }
        scrivi("220 2.0.0 Ready to start TLS");
        // The 220 reply must leave in clear text before the handshake starts, since the client
        // waits for it.
        m_socket->flush();
        m_socket->setLocalCertificate(QSslCertificate(cert.readAll()));
        m_socket->setPrivateKey(QSslKey(chiave.readAll(), QSsl::Rsa));
        // Anything received in clear after the STARTTLS line is dropped, so it cannot be taken for
        // a command of the encrypted session.
        m_buffer.clear();
        m_socket->startServerEncryption();
    }

    void riga_(const QByteArray &riga)
    {
        // The two states come before the command verbs, because a message line or a credentials
        // line may look like a command.
        if (m_dati) {
            if (riga == ".") {
                m_dati = false;
                const QByteArray messaggio = m_messaggio;
                m_server->registra([messaggio](ServerSmtpProva::Ricevuto &r) { r.messaggio = messaggio; });
                scrivi("250 2.0.0 OK");
            } else {
                // A leading dot is doubled by the sender, so "..x" is stored as ".x". The CRLF is
                // put back because the buffer loop removed it.
                m_messaggio += (riga.startsWith('.') ? riga.mid(1) : riga) + "\r\n";
            }
            return;
        }
        if (m_attesaAuth) {
            // Reset before the check, so that after a refused login the next line is read as a
            // command again.
            m_attesaAuth = false;
            controllaCredenziali(riga);
            return;
        }
        // Four letters are enough to tell the verbs apart; STARTTLS is therefore compared as STAR.
        const QByteArray comando = riga.left(4).toUpper();
        if (comando == "EHLO") {
            // A hyphen after the code means more lines follow; the last line of the reply must
            // have a space instead.
            scrivi("250-prova");
            if (offreTls())
                scrivi("250-STARTTLS");
            scrivi("250-AUTH PLAIN");
            scrivi("250 8BITMIME");
        } else if (comando == "HELO") {
            scrivi("250 prova");
        } else if (comando == "STAR" && offreTls()) {
            avviaTls();
        } else if (comando == "AUTH") {
            // "AUTH PLAIN" followed by the credentials gives 3 pieces. With 2 pieces the client
            // sends them on the next line, after the 334 reply.
            const QList<QByteArray> parti = riga.split(' ');
            if (parti.size() >= 3)
                controllaCredenziali(parti.at(2));
            else {
                m_attesaAuth = true;
                scrivi("334 ");
            }
        } else if (comando == "MAIL") {
            // "MAIL FROM:<a@b>" is stored as "<a@b>", angle brackets included, and the tests
            // compare it in that form.
            const QString da = QString::fromUtf8(riga.mid(riga.indexOf(':') + 1)).trimmed();
            m_server->registra([da](ServerSmtpProva::Ricevuto &r) { r.mittente = da; });
            scrivi("250 2.1.0 OK");
        } else if (comando == "RCPT") {
            const QString a = QString::fromUtf8(riga.mid(riga.indexOf(':') + 1)).trimmed();
            m_server->registra([a](ServerSmtpProva::Ricevuto &r) { r.destinatari.append(a); });
            scrivi("250 2.1.5 OK");
        } else if (comando == "DATA") {
            m_dati = true;
            m_messaggio.clear();
            scrivi("354 End data with <CR><LF>.<CR><LF>");
        } else if (comando == "QUIT") {
            scrivi("221 2.0.0 Bye");
            // Closing this way waits until the pending bytes are written, so the 221 reply still
            // goes out.
            m_socket->disconnectFromHost();
        } else {
            scrivi("250 OK");
        }
    }

    QSslSocket *m_socket;
    ServerSmtpProva *m_server;
    QByteArray m_buffer, m_messaggio;
    bool m_dati = false;
    bool m_attesaAuth = false;
};

namespace
{
// A server whose connections are TLS-capable sockets, for STARTTLS.
class ServerTcpSsl : public QTcpServer
{
public:
    explicit ServerTcpSsl(ServerSmtpProva *smtp) : m_smtp(smtp) {}

protected:
    // Replaces the default, which would create a plain QTcpSocket unable to switch to TLS.
    void incomingConnection(qintptr descrittore) override
    {
        auto *s = new QSslSocket(this);
        if (!s->setSocketDescriptor(descrittore)) {
            delete s;
            return;
        }
        // The session needs no stored pointer: the socket owns it, and the server owns the socket.
        new SessioneSmtp(s, m_smtp);
    }

private:
    ServerSmtpProva *m_smtp;
};
} // namespace

bool ServerSmtpProva::CreaCertificato(const QString &psCartella, QString &psCertificato, QString &psChiave)
{
    psCertificato = QDir(psCartella).filePath(QStringLiteral("smtp-cert.pem"));
    psChiave = QDir(psCartella).filePath(QStringLiteral("smtp-chiave.pem"));
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), psChiave, QStringLiteral("-out"), psCertificato});
    // waitForFinished also returns false when openssl could not be started, so a missing program
    // gives false here.
    return p.waitForFinished(kAttesaMassimaMs) && p.exitCode() == 0 && QFile::exists(psCertificato) &&
           QSslSocket::supportsSsl();
}

ServerSmtpProva::ServerSmtpProva(QString utente, QString password, Opzioni opzioni)
    : m_utente(std::move(utente)), m_password(std::move(password)), m_opzioni(std::move(opzioni))
{
    m_contesto = new QObject;
    m_contesto->moveToThread(&m_thread);
    m_thread.start();
    // The call blocks until the lambda has run in the new thread, so m_porta is set when the
    // constructor returns. It is 0 if listening failed.
    QMetaObject::invokeMethod(
        m_contesto,
        [this] {
            m_server = new ServerTcpSsl(this);
            m_server->listen(QHostAddress::LocalHost, 0);
            m_porta = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ServerSmtpProva::~ServerSmtpProva()
{
    // The thread's event loop must still be running to carry out this call, so quit() comes after
    // it. Deleting the server also deletes its open sockets and their sessions.
    QMetaObject::invokeMethod(
        m_contesto,
        [this] {
            delete m_server;
            delete m_contesto;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

ServerSmtpProva::Ricevuto ServerSmtpProva::ricevuto() const
{
    // The copy is made under the lock, so the caller can read it while sessions go on recording.
    QMutexLocker l(&m_mutex);
    return m_ricevuto;
}

void ServerSmtpProva::registra(const std::function<void(Ricevuto &)> &cambia)
{
    // The change runs with the lock held, so a reader never sees it half done.
    QMutexLocker l(&m_mutex);
    cambia(m_ricevuto);
}

#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QTcpServer;

// How the test SMTP server behaves.
struct OpzioniSmtpProva {
    QString certificato, chiave; // PEM files; empty: no STARTTLS offered
    // When given, the greeting waits until it turns true (a slow server, greeting only once the
    // client's side has shown what it does meanwhile).
    std::shared_ptr<std::atomic<bool>> saluto;
};

// A minimal SMTP server on 127.0.0.1 with a port of the system's choice, in a thread of
// its own. It takes AUTH PLAIN against one login and password and keeps the envelope and the
// message it received. With a certificate and key it offers STARTTLS.
class ServerSmtpProva
{
public:
    using Opzioni = OpzioniSmtpProva;
    ServerSmtpProva(QString utente, QString password, Opzioni opzioni = {});
    ~ServerSmtpProva();

    quint16 porta() const { return m_porta; }

    struct Ricevuto {
        QString mittente;
        QStringList destinatari;
        QByteArray messaggio;       // dot-unstuffed, CR LF line ends
        QStringList autenticazioni; // "ok" or "rifiutata", with " cifrata" when over TLS, in order
    };
    Ricevuto ricevuto() const;

    // A self-signed certificate for 127.0.0.1 and its key made in the folder with openssl;
    // false when openssl cannot make them.
    static bool CreaCertificato(const QString &psCartella, QString &psCertificato, QString &psChiave);

private:
    friend class SessioneSmtp;
    void registra(const std::function<void(Ricevuto &)> &cambia);

    QString m_utente, m_password;
    Opzioni m_opzioni;
    QThread m_thread;
    QObject *m_contesto = nullptr; // lives in the thread
    QTcpServer *m_server = nullptr;
    quint16 m_porta = 0;
    mutable QMutex m_mutex;
    Ricevuto m_ricevuto;
};

#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

class QTcpServer;

// A minimal SMTP server on 127.0.0.1 with a port of the system's choice, in a thread of
// its own (the sending blocks the test's thread). It takes AUTH PLAIN against one login
// and password and keeps the envelope and the message it received.
class ServerSmtpProva
{
public:
    ServerSmtpProva(QString utente, QString password);
    ~ServerSmtpProva();

    quint16 porta() const { return m_porta; }

    struct Ricevuto {
        QString mittente;
        QStringList destinatari;
        QByteArray messaggio;       // dot-unstuffed, CR LF line ends
        QStringList autenticazioni; // "ok" or "rifiutata", in order
    };
    Ricevuto ricevuto() const;

private:
    friend class SessioneSmtp;
    void registra(const std::function<void(Ricevuto &)> &cambia);

    QString m_utente, m_password;
    QThread m_thread;
    QObject *m_contesto = nullptr; // lives in the thread
    QTcpServer *m_server = nullptr;
    quint16 m_porta = 0;
    mutable QMutex m_mutex;
    Ricevuto m_ricevuto;
};

#pragma once

#include "MenuClient.h"
#include "MenuServerThread.h"

#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A menu in a thread of its own that answers "TastiCtrl" for one key code with a text the test
// chooses ("0", not taken, for the others) and records the key codes it was asked about.
class MenuTasti : public MenuServer
{
public:
    void impostaRisposta(qint32 codice, const QString &risposta)
    {
        QMutexLocker l(&m_m);
        m_codice = codice;
        m_risposta = risposta;
    }
    QList<qint32> codici() const
    {
        QMutexLocker l(&m_m);
        return m_codici;
    }

protected:
    EsitoMenu gestisciRichiestaMenu(const ClienteMenu &cliente, const QString &richiesta,
                                    const QString &destinatario, const Variant &valore) override
    {
        if (richiesta.compare(QStringLiteral("TastiCtrl"), Qt::CaseInsensitive) != 0)
            return MenuServer::gestisciRichiestaMenu(cliente, richiesta, destinatario, valore);
        QMutexLocker l(&m_m);
        m_codici << valore.toLong();
        EsitoMenu e;
        e.valore = valore.toLong() == m_codice ? m_risposta : QStringLiteral("0");
        return e;
    }

private:
    mutable QMutex m_m;
    qint32 m_codice = 0;
    QString m_risposta;
    QList<qint32> m_codici;
};

// The menu thread and a client linked to it, on a private runtime folder.
class CollegamentoMenu
{
public:
    CollegamentoMenu()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        auto server = std::make_unique<MenuTasti>();
        m_menu = server.get();
        m_thread = std::make_unique<MenuServerThread>(std::move(server));
        QString errore;
        EXPECT_TRUE(m_thread->avvia(QStringLiteral("ProvaTasti"), &errore)) << errore.toStdString();
        EXPECT_TRUE(
            m_client.Connetti(QStringLiteral("ProvaTasti"), QStringLiteral("StampeFiscali"), QString()));
    }
    ~CollegamentoMenu()
    {
        m_client.Disconnetti();
        m_thread->ferma();
    }
    MenuTasti &menu() { return *m_menu; }
    MenuClient &client() { return m_client; }

private:
    QTemporaryDir m_runtime;
    MenuTasti *m_menu;
    std::unique_ptr<MenuServerThread> m_thread;
    MenuClient m_client;
};

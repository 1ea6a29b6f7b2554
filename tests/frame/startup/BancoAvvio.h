/*
 * Gives each test a fresh environment: an in-process menu server, a client connected to it, and
 * ini paths inside a temporary folder. SetUp publishes the client and the paths through globals,
 * which the tested routines read, so two of these fixtures cannot be active at once in one
 * process.
 */
#pragma once

#include "Globali.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "Messaggi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

// A menu in this process, the program's client linked to it, and the messages the routines
// show, answered from a list.
class BancoAvvio : public ::testing::Test
{
protected:
    static QApplication *Applicazione()
    {
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char nome[] = "AvvioServiziTest";
        static char *argv[] = {nome, nullptr};
        static QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance())
                                       ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                       : new QApplication(argc, argv);
        return app;
    }

    void SetUp() override
    {
        Applicazione();
        ASSERT_TRUE(dir.isValid());
        QString errore;
        m_istanza = QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(menu.avvia(m_istanza, &errore)) << errore.toStdString();
        ASSERT_TRUE(client.Connetti(m_istanza, QStringLiteral("K"), QString()));
        ggMenuClient = &client;
        gsFileIni = dir.filePath(QStringLiteral("terminale.ini"));
        gsFileIniCom = dir.filePath(QStringLiteral("comune.ini"));
        Messaggi::ImpostaGestore([this](const Messaggi::Messaggio &m) {
            messaggi << m;
            // Answers are consumed from the front, one per message; with none left the reply is 0.
            return risposte.isEmpty() ? 0 : risposte.takeFirst();
        });
    }

    void TearDown() override
    {
        // The handler captures this, so it must go before the fixture is destroyed.
        Messaggi::ImpostaGestore({});
        Messaggi::ImpostaGestoreInput({});
        ggMenuClient = nullptr;
        client.Disconnetti();
        menu.ferma();
    }

    QString istanza() const { return m_istanza; }

    void Scrivi(const QString &nome, const QByteArray &testo)
    {
        // Opening WriteOnly truncates, so each call replaces the whole file.
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    QTemporaryDir dir;
    MenuServerThread menu;
    MenuClient client;
    QList<Messaggi::Messaggio> messaggi;
    QList<int> risposte;

private:
    QString m_istanza;
};

/*
 * Runs the client program as a real child process against a MenuServer living in the test process.
 * The waits use QTest::qWaitFor because it keeps this process's events running, which the server
 * needs to serve the child. "Figlio.Letto" is the meeting point: the child writes it as the last
 * step of its start-up, so commands are sent only once it exists. From there one test leads the
 * child to a clean exit and another kills it; the last starts it with no menu.
 */
#include "AmbienteMenu.h"
#include "Attesa.h"
#include "MenuServer.h"
#include "StampaQt.h"

#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

class ProgrammaFiglio : public AmbienteMenu
{
};

// The menu in this process, on its own thread's event loop; the program in a child process.
TEST_F(ProgrammaFiglio, CollegamentoComandiEFine)
{
    MenuServer menu;
    QString errore;
    ASSERT_TRUE(menu.avvia(QStringLiteral("Figlio"), &errore)) << errore.toStdString();
    menu.impostaParametro(QStringLiteral("Ditta.RagSoc"), QStringLiteral("Bianchi s.r.l."));
    int connessi = 0;
    int scollegati = 0;
    QObject::connect(&menu, &MenuServer::clienteConnesso, [&] { ++connessi; });
    QObject::connect(&menu, &MenuServer::clienteDisconnesso, [&] { ++scollegati; });

    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QStringLiteral(MENU_FIGLIO), {QStringLiteral("figlio")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));

    // By the time this parameter exists the child has linked and connected its command handler. It
    // writes "Figlio.Letto", so the lower-case lookup also shows that names ignore case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.parametro(QStringLiteral("figlio.letto")).has_value(); },
                                kAttesaMassimaMs));
    EXPECT_EQ(menu.parametro(QStringLiteral("Figlio.Letto"))->toString(),
              QStringLiteral("Bianchi s.r.l. letta"));
    EXPECT_EQ(connessi, 1);
    ASSERT_EQ(menu.clienti().size(), 1);
    EXPECT_EQ(menu.clienti().first().pid, static_cast<qint32>(figlio.processId()));

    auto r = menu.eseguiComando(QStringLiteral("ESISTE"), QStringLiteral("Figlio"), Variant(), &errore, 5000);
    ASSERT_TRUE(r) << errore.toStdString();
    EXPECT_TRUE(r->toBool());
    menu.impostaNomeTerminale(QStringLiteral("T07"));
    // The child calls Attiva and NomeTerminale back before answering, so the menu must serve
    // requests while eseguiComando waits. Attiva gives an empty string, which leaves just "T07".
    r = menu.eseguiComando(QStringLiteral("attiva"), QStringLiteral("Figlio"), Variant(), &errore, 5000);
    ASSERT_TRUE(r) << errore.toStdString();
    EXPECT_EQ(r->toString(), QStringLiteral("T07"));
    // The child answers first and disconnects from a zero timer, so the reply leaves before the
    // link closes.
    r = menu.eseguiComando(QStringLiteral("fine"), QStringLiteral("Figlio"), Variant(), &errore, 5000);
    ASSERT_TRUE(r) << errore.toStdString();
    EXPECT_EQ(r->toString(), QString());

    EXPECT_TRUE(QTest::qWaitFor([&] { return figlio.state() == QProcess::NotRunning; }, kAttesaMassimaMs));
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(figlio.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scollegati == 1; }, kAttesaMassimaMs));
}

// A program killed in the middle of the link leaves the menu working.
TEST_F(ProgrammaFiglio, ProgrammaUccisoIlMenuResta)
{
    MenuServer menu;
    ASSERT_TRUE(menu.avvia(QStringLiteral("Figlio")));
    QProcess figlio;
    figlio.start(QStringLiteral(MENU_FIGLIO), {QStringLiteral("figlio")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.parametro(QStringLiteral("figlio.letto")).has_value(); },
                                kAttesaMassimaMs));
    figlio.kill();
    // This wait does not run the event loop, so the menu may still list the dead program when the
    // next command is sent.
    figlio.waitForFinished(kAttesaMassimaMs);
    QString errore;
    EXPECT_FALSE(menu.eseguiComando(QStringLiteral("esiste"), QString(), Variant(), &errore, 5000));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.clienti().isEmpty(); }, kAttesaMassimaMs));
}

// The child alone, with no menu running: it ends reporting the menu's absence.
TEST_F(ProgrammaFiglio, SenzaMenuIlProgrammaLoDice)
{
    QProcess figlio;
    figlio.start(QStringLiteral(MENU_FIGLIO), {QStringLiteral("assente")});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(figlio.exitCode(), 3);
    EXPECT_TRUE(QString::fromUtf8(figlio.readAllStandardError())
                    .startsWith(QStringLiteral("Il menu principale non è in esecuzione")));
}

/*
 * Exercises the link between MenuClient and MenuServer over a local socket, with both ends in this
 * process. The fixture runs the server on a thread of its own and keeps the client on the test's
 * thread, so a request can block here while the menu answers there. Requests pass through
 * MenuProva, which records them and can replace the answer; commands go the other way and reach
 * the program through the EseguiComando signal. The tests cover normal traffic, commands that
 * cross requests or modal loops, timeouts, and either side vanishing or sending garbage. The ones
 * at the end do without the fixture, since they need no menu or a broken one.
 */
#include "AmbienteMenu.h"
#include "Attesa.h"
#include "CartellaMenu.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "ProtocolloMenu.h"
#include "StampaQt.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// One request as it reached gestisciRichiesta, with the arguments in the order they were sent.
struct Chiamata {
    QString operazione;
    QList<Variant> argomenti;
};

// A menu that records what it is asked and lets a test take over one operation.
class MenuProva : public MenuServer
{
public:
    using Gestore =
        std::function<std::optional<EsitoMenu>(MenuProva &, const QString &, const QList<Variant> &)>;

    // Called from the test's thread while the server may be handling a request, hence the lock. An
    // empty handler gives the operations back to MenuServer.
    void impostaGestore(Gestore g)
    {
        QMutexLocker l(&m_m);
        m_gestore = std::move(g);
    }
    // Returns a copy made under the lock, so a test can walk through it while the server goes on
    // recording.
    QList<Chiamata> chiamate() const
    {
        QMutexLocker l(&m_m);
        return m_chiamate;
    }

protected:
    // Runs on the server's thread. It records the request before anything can refuse it, then lets
    // the test's handler decide; a handler that returns nullopt passes the request on to
    // MenuServer.
    EsitoMenu gestisciRichiesta(const ClienteMenu &cliente, const QString &operazione,
                                const QList<Variant> &argomenti) override
    {
        Gestore g;
        {
            // The handler is copied out and called after the lock is released. Handlers here sleep
            // or process events, and holding the mutex meanwhile would block impostaGestore and
            // chiamate, or deadlock if a nested request came back to this method.
            QMutexLocker l(&m_m);
            m_chiamate.append({operazione, argomenti});
            g = m_gestore;
        }
        if (g) {
            if (auto esito = g(*this, operazione, argomenti))
                return *esito;
        }
        return MenuServer::gestisciRichiesta(cliente, operazione, argomenti);
    }

    // Takes over a single case, "TastiCtrl" with the value 114, and answers "1". The comparison of
    // the name ignores case; other requests go to MenuServer.
    EsitoMenu gestisciRichiestaMenu(const ClienteMenu &cliente, const QString &richiesta,
                                    const QString &destinatario, const Variant &valore) override
    {
        if (richiesta.compare(QStringLiteral("TastiCtrl"), Qt::CaseInsensitive) == 0 &&
            valore.toLong() == 114) {
            EsitoMenu e;
            e.valore = QStringLiteral("1");
            return e;
        }
        return MenuServer::gestisciRichiestaMenu(cliente, richiesta, destinatario, valore);
    }

private:
    // Guards the handler and the recorded calls, which the server's thread and the test's thread
    // share. It is mutable so that the const chiamate() can lock it.
    mutable QMutex m_m;
    Gestore m_gestore;
    QList<Chiamata> m_chiamate;
};

const QString Istanza = QStringLiteral("Prova");

class MenuLink : public AmbienteMenu
{
protected:
    void SetUp() override
    {
        AmbienteMenu::SetUp();
        // Ownership moves to the thread object two lines below, so the plain pointer is taken
        // first; it is the tests' way to MenuProva's own methods.
        auto server = std::make_unique<MenuProva>();
        m_menu = server.get();
        m_thread = std::make_unique<MenuServerThread>(std::move(server));
        QString errore;
        ASSERT_TRUE(m_thread->avvia(Istanza, &errore)) << errore.toStdString();
    }
    void TearDown() override
    {
        // The client goes first, so it closes its link while the menu is still running.
        m_client.reset();
        m_thread.reset();
    }

    // Links on the first call only, so a test can prepare the server's values beforehand. A failed
    // link is reported but still returns the object, because the function has to return a
    // reference.
    MenuClient &client()
    {
        if (!m_client) {
            m_client = std::make_unique<MenuClient>();
            EXPECT_TRUE(m_client->Connetti(Istanza, QStringLiteral("StampeFiscali"), QStringLiteral("Reg 1")))
                << m_client->ultimoErrore().descrizione().toStdString();
        }
        return *m_client;
    }

    MenuServer &server() { return m_thread->server(); }

    // Not owned: it points to the server handed over to m_thread.
    MenuProva *m_menu = nullptr;
    std::unique_ptr<MenuServerThread> m_thread;
    std::unique_ptr<MenuClient> m_client;
};

} // namespace

TEST_F(MenuLink, OgniOperazioneFaIlGiroCompleto)
{
    ComandoMenu lancio;
    lancio.osParam = QStringLiteral("/HGuida.chm /FFrmStaRegIva");
    lancio.osChiLancia = QStringLiteral("CoGe");
    lancio.osKeySecLancia = QStringLiteral("Sec");
    lancio.osParamLancia = QStringLiteral("/RO");
    lancio.osTipoForm = qint16(2);
    // The program key is in lower case while the client links as "StampeFiscali"; the command must
    // reach it all the same.
    server().impostaComandoCorr(lancio, QStringLiteral("stampefiscali"));
    server().impostaPathIniTerminale(QStringLiteral("/home/u/T01.ini"));
    server().impostaDataLavoro(QDate(2024, 3, 15));
    server().impostaNomeTerminale(QStringLiteral("T01"));
    server().impostaSuffissoChiave(QStringLiteral("~M1"));
    server().impostaInfoAggiuntiva(QStringLiteral("menu35"));

    MenuClient &c = client();
    ASSERT_TRUE(c.connesso());
    const QString proc = c.Richiesta(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti")).toString();
    EXPECT_FALSE(proc.isEmpty());
    // The answer of "PrepProcCorr" is sent back with a program number, and "AddSeg" must return
    // the same text. The 35 sent here is the number expected in the client's numPrg at the end of
    // the test.
    EXPECT_EQ(c.Richiesta(QStringLiteral("AddSeg"), QStringLiteral("Tutti"),
                          Variant(QList<Variant>{qint32(35), proc}))
                  .toString(),
              proc);
    EXPECT_EQ(c.Richiesta(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), qint32(114)).toString(),
              QStringLiteral("1"));
    // MenuProva takes over 114 alone, so 115 shows the plain answer of MenuServer.
    EXPECT_EQ(c.Richiesta(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), qint32(115)).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(c.Richiesta(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), QStringLiteral("Errore grave"))
                  .toString(),
              QString());

    const ComandoMenu letto = c.ComandoCorr();
    EXPECT_EQ(letto.osParam, lancio.osParam);
    EXPECT_EQ(letto.osChiLancia, lancio.osChiLancia);
    EXPECT_EQ(letto.osKeySecLancia, lancio.osKeySecLancia);
    EXPECT_EQ(letto.osParamLancia, lancio.osParamLancia);
    EXPECT_EQ(letto.osTipoForm.toInteger(), 2);
    EXPECT_EQ(c.PathIniTerminale(), QStringLiteral("/home/u/T01.ini"));
    EXPECT_EQ(c.DataLavoro(), QDate(2024, 3, 15));
    EXPECT_EQ(c.NomeTerminale(), QStringLiteral("T01"));
    EXPECT_EQ(c.SuffissoChiave(), QStringLiteral("~M1"));
    EXPECT_EQ(c.InfoAggiuntiva().toString(), QStringLiteral("menu35"));
    EXPECT_EQ(c.Attiva(QStringLiteral("Reg 1")).toString(), QString());
    c.FineFunzione(QStringLiteral("Reg 1"));
    c.LanciaPrg(QStringLiteral("CoGe"), QStringLiteral("Sec"), QStringLiteral("/RO"));
    c.MostraMenu(QStringLiteral("Tutti"));
    c.RegistraFinestra(QStringLiteral("Stampa Registri IVA"), QStringLiteral("frmStaRegIva"),
                       QStringLiteral("Reg 1"));
    Variant uscita;
    // The count comes back twice, as the return value and through the output argument, and both
    // must be 1.
    EXPECT_EQ(c.ProgInEsecuzione(QStringLiteral("tuttiprginesec|~M1~Reg 1"), 12, &uscita).toLong(), 1);
    EXPECT_EQ(uscita.toLong(), 1);
    c.ScriviParam(QStringLiteral("Ditta.RagSoc"), QString(), QStringLiteral("Rossi S.p.A."));
    EXPECT_EQ(c.LeggiParam(QStringLiteral("Ditta.RagSoc")).toString(), QStringLiteral("Rossi S.p.A."));

    // The menu saw every operation with its arguments as sent.
    const QList<Chiamata> ch = m_menu->chiamate();
    QStringList nomi;
    for (const Chiamata &x : ch)
        nomi << x.operazione;
    // The exact list also shows that one call on the client makes one request. "Connetti" is
    // absent although the client has linked, so the linking does not go through gestisciRichiesta.
    EXPECT_EQ(nomi,
              (QStringList{"Richiesta", "Richiesta", "Richiesta", "Richiesta", "Richiesta", "ComandoCorr",
                           "PathIniTerminale", "DataLavoro", "NomeTerminale", "SuffissoChiave",
                           "InfoAggiuntiva", "Attiva", "FineFunzione", "LanciaPrg", "MostraMenu",
                           "RegistraFinestra", "ProgInEsecuzione", "ScriviParam", "LeggiParam"}));
    // Gives the arguments of the first call with that name, or an empty list if there was none.
    const auto argomenti = [&ch](const QString &op) {
        for (const Chiamata &x : ch)
            if (x.operazione == op)
                return x.argomenti;
        return QList<Variant>();
    };
    EXPECT_EQ(argomenti("LanciaPrg").size(), 3);
    EXPECT_EQ(argomenti("LanciaPrg").at(2).toString(), QStringLiteral("/RO"));
    EXPECT_EQ(argomenti("RegistraFinestra").at(1).toString(), QStringLiteral("frmStaRegIva"));
    EXPECT_EQ(argomenti("FineFunzione").at(0).toString(), QStringLiteral("Reg 1"));
    // The second call is "AddSeg". Its arguments are the request name, the recipient and the
    // value, so index 2 is the array that starts with 35.
    EXPECT_EQ(ch.at(1).argomenti.at(2).toArray().at(0).toLong(), 35);

    const QList<ClienteMenu> clienti = server().clienti();
    ASSERT_EQ(clienti.size(), 1);
    EXPECT_EQ(clienti.first().keyPrg, QStringLiteral("StampeFiscali"));
    EXPECT_EQ(clienti.first().keySec, QStringLiteral("Reg 1"));
    EXPECT_EQ(clienti.first().numPrg.toLong(), 35);
    // Both ends live in this process, so the pid the client announced is our own.
    EXPECT_EQ(clienti.first().pid, static_cast<qint32>(QCoreApplication::applicationPid()));
}

TEST_F(MenuLink, ParametriSenzaMaiuscoleEImpostazioniPersonali)
{
    server().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("S"));
    server().impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"),
                                       QStringLiteral("T"));
    MenuClient &c = client();

    struct Caso {
        QString nome;
        Variant atteso;
    };
    // The same parameter is read under different spellings. The last three were never set: a
    // personal setting then gives the NonImpostato marker, an ordinary parameter an empty string.
    const QList<Caso> casi = {
        {QStringLiteral("coge.multiattivita"), QStringLiteral("S")},
        {QStringLiteral("COGE.MULTIATTIVITA"), QStringLiteral("S")},
        {QStringLiteral("personal.tutti.§arrotivaeuro"), QStringLiteral("T")},
        {QStringLiteral("Personal.Tutti.§ArrotIvaEuro"), QStringLiteral("T")},
        {QStringLiteral("Personal.Tutti.§DataMinima"), ProtocolloMenu::NonImpostato()},
        {QStringLiteral("PERSONAL.Help.§HlpSpost"), ProtocolloMenu::NonImpostato()},
        {QStringLiteral("CoGe.AnnoCorr"), QString()},
    };
    for (const Caso &caso : casi) {
        const Variant v = c.LeggiParam(caso.nome, QString());
        EXPECT_EQ(v.tipo(), caso.atteso.tipo()) << caso.nome.toStdString();
        EXPECT_EQ(v.toString(), caso.atteso.toString()) << caso.nome.toStdString();
    }
    EXPECT_EQ(ProtocolloMenu::NonImpostato(), QString::fromUtf8("\u00a7\u00e7~$!^"));

    // A write under one spelling replaces the value under another; values keep their type.
    c.ScriviParam(QStringLiteral("coge.MULTIATTIVITA"), QString(), QStringLiteral("N"));
    // Read back under the first spelling: had the write made a second entry, "S" would still be
    // here.
    EXPECT_EQ(c.LeggiParam(QStringLiteral("CoGe.MultiAttivita")).toString(), QStringLiteral("N"));
    c.ScriviParam(QStringLiteral("Personal.Tutti.§DataMinima"), QString(), QDate(1990, 1, 1));
    EXPECT_EQ(c.LeggiParam(QStringLiteral("personal.TUTTI.§dataminima")).toDate(), QDate(1990, 1, 1));
    c.ScriviParam(QStringLiteral("LeggiIniComuni"), QString(), qint32(1));
    // The number must arrive as a Long and not as text.
    EXPECT_EQ(server().parametro(QStringLiteral("leggiinicomuni"))->tipo(), Variant::Tipo::Long);
    // Two parameters were set on the server and two more were added by the client. Writing
    // "coge.MULTIATTIVITA" replaced an entry, and reading unset names created none.
    EXPECT_EQ(server().parametri().size(), 4);

    // An answer that is an array, as the menu gives for its database queries.
    server().impostaParametro(
        QStringLiteral("GetParamDbMenu§~SELECT§~Caption,DescPrg"),
        Variant(QList<Variant>{QString(), QStringLiteral("Registri"), QStringLiteral("Stampa")}));
    // The whole text, separators included, serves as the parameter's name and ignores case like
    // the others.
    const Variant a = c.LeggiParam(QStringLiteral("getparamdbmenu§~select§~caption,descprg"));
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.toArray().at(1).toString(), QStringLiteral("Registri"));
}

TEST_F(MenuLink, ComandoDuranteUnaRichiestaArrivaDopo)
{
    QStringList ricevuti;
    MenuClient &c = client();
    QObject::connect(
        &c, &MenuClient::EseguiComando,
        [&](const QString &, const QString &keySec, const QString &com, const Variant &, Variant &rit) {
            ricevuti << com + QLatin1Char('/') + keySec;
            rit = true;
        });
    std::optional<quint32> idComando;
    std::optional<Variant> risposta;
    // With the client as context object the lambda runs on the test's thread, so risposta is
    // written and read on one thread although the server emits the signal from another.
    QObject::connect(&server(), &MenuServer::rispostaComando, &c,
                     [&](quint32 id, bool ok, const Variant &v, const QString &) {
                         if (idComando && id == *idComando && ok)
                             risposta = v;
                     });
    // While the program waits for "CoGe.AnnoCorr" the menu sends it "esiste" first.
    m_menu->impostaGestore([&](MenuProva &menu, const QString &op,
                               const QList<Variant> &arg) -> std::optional<EsitoMenu> {
        if (op != QStringLiteral("LeggiParam") || arg.value(0).toString() != QStringLiteral("CoGe.AnnoCorr"))
            return std::nullopt;
        // Sends without waiting for the reply. The id returned is what later ties rispostaComando
        // to this command.
        idComando = menu.inviaComando(QStringLiteral("esiste"), QStringLiteral("Reg 1"));
        QCoreApplication::processEvents(); // writes the command before the answer
        EsitoMenu e;
        e.valore = QStringLiteral("2024");
        return e;
    });

    // The command reaches the client before this answer does. The client must set it aside and go
    // on waiting, or the program's handler would run in the middle of its own request.
    EXPECT_EQ(c.LeggiParam(QStringLiteral("CoGe.AnnoCorr")).toString(), QStringLiteral("2024"));
    EXPECT_TRUE(ricevuti.isEmpty());         // not inside the request
    EXPECT_EQ(c.NomeTerminale(), QString()); // further requests are not held up by it
    EXPECT_TRUE(ricevuti.isEmpty());

    // The command is delivered only when the program's event loop runs again, which qWaitFor does
    // here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return risposta.has_value(); }, kAttesaMassimaMs));
    EXPECT_EQ(ricevuti, QStringList{QStringLiteral("esiste/Reg 1")});
    ASSERT_TRUE(risposta);
    EXPECT_EQ(risposta->tipo(), Variant::Tipo::Boolean);
    EXPECT_TRUE(risposta->toBool());
}

TEST_F(MenuLink, ComandoConsegnatoDentroUnCicloModale)
{
    MenuClient &c = client();
    // Counts the modal loops now open. It is recorded with each command, so "fine:1" proves that
    // the command came in while the first handler was still running.
    int profondita = 0;
    QStringList ricevuti;
    std::optional<Variant> rispostaFine;
    quint32 idFine = 0;
    QObject::connect(&server(), &MenuServer::rispostaComando, &c,
                     [&](quint32 id, bool ok, const Variant &v, const QString &) {
                         if (id == idFine && ok)
                             rispostaFine = v;
                     });
    // Points to a loop on the handler's stack, so it is set back to null before that handler
    // returns.
    QEventLoop *modale = nullptr;
    QObject::connect(
        &c, &MenuClient::EseguiComando,
        [&](const QString &, const QString &, const QString &com, const Variant &par, Variant &rit) {
            ricevuti << com + QLatin1Char(':') + QString::number(profondita);
            if (com == QStringLiteral("passaa")) {
                // Stands for a modal dialog opened by the command.
                QEventLoop ciclo;
                modale = &ciclo;
                ++profondita;
                // The timer can fire only once the loop below is running, so "fine" is sent while
                // "passaa" is still being handled.
                QTimer::singleShot(0, [&] { idFine = server().inviaComando(QStringLiteral("fine")); });
                ciclo.exec();
                --profondita;
                modale = nullptr;
                // Set after the loop has ended, so "passaa" is answered only once "fine" has
                // closed the dialog. The parameter "FrmChiuIva" gives "aperta FrmChiuIva".
                rit = QStringLiteral("aperta ") + par.toString();
            } else if (com == QStringLiteral("fine")) {
                rit = QStringLiteral("Maschera Modal");
                if (modale)
                    modale->quit();
            }
        });

    QString errore;
    // The caller waits on the thread where the client lives, so this wait has to process events,
    // or the client could never handle the command.
    const std::optional<Variant> r = server().eseguiComando(QStringLiteral("passaa"), QStringLiteral("Reg 1"),
                                                            QStringLiteral("FrmChiuIva"), &errore, 5000);
    ASSERT_TRUE(r) << errore.toStdString();
    EXPECT_EQ(r->toString(), QStringLiteral("aperta FrmChiuIva"));
    EXPECT_EQ(ricevuti, (QStringList{QStringLiteral("passaa:0"), QStringLiteral("fine:1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rispostaFine.has_value(); }, kAttesaMassimaMs));
    EXPECT_EQ(rispostaFine->toString(), QStringLiteral("Maschera Modal"));
}

// Two commands read at once: the second is delivered inside the modal loop of the first.
TEST_F(MenuLink, SecondoComandoLettoInsiemeDentroIlCicloModale)
{
    MenuClient &c = client();
    QStringList ricevuti;
    QEventLoop *modale = nullptr;
    QObject::connect(&c, &MenuClient::EseguiComando,
                     [&](const QString &, const QString &, const QString &com, const Variant &, Variant &) {
                         // Each command with whether it came inside the first one's loop.
                         ricevuti << com + (modale ? QStringLiteral(":dentro") : QString());
                         if (com == QLatin1String("FEAttesa")) {
                             QEventLoop ciclo;
                             modale = &ciclo;
                             // Left by the second command; by itself only once the test has failed.
                             QTimer::singleShot(kAttesaMassimaMs, &ciclo, &QEventLoop::quit);
                             // The second command may already have been read from the socket
                             // together with the first. No new data would then announce it, so the
                             // client itself has to deliver it while this loop runs.
                             ciclo.exec();
                             modale = nullptr;
                         } else if (modale) {
                             modale->quit();
                         }
                     });
    server().inviaComando(QStringLiteral("FEAttesa"));
    server().inviaComando(QStringLiteral("passaa"));
    // Both wait in the socket before the program reads it.
    QThread::msleep(300);
    // qWaitFor tests the condition again only after the first handler has returned, so its loop is
    // closed by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ricevuti.size() == 2; }, kAttesaMassimaMs));
    EXPECT_EQ(ricevuti, (QStringList{QStringLiteral("FEAttesa"), QStringLiteral("passaa:dentro")}));
}

TEST_F(MenuLink, RisposteDelProgrammaAlMenu)
{
    MenuClient &c = client();
    QObject::connect(
        &c, &MenuClient::EseguiComando,
        [&](const QString &idMenu, const QString &, const QString &com, const Variant &par, Variant &rit) {
            // An exception thrown by the handler must become a failed answer that carries its
            // description, without ending the link.
            if (com == QStringLiteral("guasto"))
                throw ErroreMenu(ErroreMenu::Codice::Rifiutato, QStringLiteral("Finestra non trovata"));
            // Other commands leave rit untouched, which the menu receives as a valid but empty
            // answer.
            if (com == QStringLiteral("eco"))
                rit = Variant(QList<Variant>{idMenu, par});
        });
    QString errore;
    const Variant fe(
        QList<Variant>{QString(), QString(), qint32(0), QString(), QString(), QString(), qint32(1234)});
    auto r = server().eseguiComando(QStringLiteral("eco"), QString(), fe, &errore, 5000);
    ASSERT_TRUE(r) << errore.toStdString();
    ASSERT_TRUE(r->isArray());
    // The echo is the menu id followed by the parameter, so index 1 is the array sent and its
    // index 6 the 1234. Nested arrays thus survive the way there and back.
    EXPECT_EQ(r->toArray().at(1).toArray().at(6).toLong(), 1234);

    r = server().eseguiComando(QStringLiteral("sconosciuto"), QString(), Variant(), &errore, 5000);
    // A command the program does not know is no error: there is an answer, and it is empty.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isEmpty());

    r = server().eseguiComando(QStringLiteral("guasto"), QString(), Variant(), &errore, 5000);
    EXPECT_FALSE(r);
    EXPECT_EQ(errore, QStringLiteral("Finestra non trovata"));
    EXPECT_TRUE(c.connesso()); // the link survives a failed command

    // The menu refuses a request: the caller gets the error, the link stays up.
    m_menu->impostaGestore(
        [](MenuProva &, const QString &op, const QList<Variant> &) -> std::optional<EsitoMenu> {
            if (op == QStringLiteral("MostraMenu"))
                return EsitoMenu::Errore(QStringLiteral("Menu nascosto"));
            return std::nullopt;
        });
    try {
        c.MostraMenu(QStringLiteral("Tutti"));
        // Reached only if the refusal did not become an exception.
        ADD_FAILURE() << "MostraMenu non ha segnalato l'errore";
    } catch (const ErroreMenu &e) {
        EXPECT_EQ(e.codice(), ErroreMenu::Codice::Rifiutato);
        EXPECT_EQ(e.descrizione(), QStringLiteral("Menu nascosto"));
    }
    EXPECT_EQ(c.NomeTerminale(), QString());
}

TEST_F(MenuLink, RichiestaScadutaNonConfondeLaSeguente)
{
    MenuClient &c = client();
    // The client gives up after 200 ms while the handler below takes 600, so the answer arrives
    // about 400 ms after the request was abandoned.
    c.impostaAttesa(200);
    m_menu->impostaGestore(
        [](MenuProva &, const QString &op, const QList<Variant> &) -> std::optional<EsitoMenu> {
            if (op != QStringLiteral("NomeTerminale"))
                return std::nullopt;
            QThread::msleep(600);
            EsitoMenu e;
            e.valore = QStringLiteral("tardi");
            return e;
        });
    try {
        c.NomeTerminale();
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreMenu &e) {
        EXPECT_EQ(e.codice(), ErroreMenu::Codice::Scaduto);
    }
    // The server may still be sleeping in the old handler. That is harmless, because
    // gestisciRichiesta runs its own copy.
    m_menu->impostaGestore({});
    // The longer wait covers the time the server's thread stays busy with the first request,
    // before it can turn to the next one.
    c.impostaAttesa(5000);
    // The late answer to the first request must not be taken for this one.
    EXPECT_EQ(c.PathIniTerminale(), QString());
    server().impostaNomeTerminale(QStringLiteral("T02"));
    EXPECT_EQ(c.NomeTerminale(), QStringLiteral("T02"));
}

TEST_F(MenuLink, MenuCheSparisceNonFaCadereIlProgramma)
{
    MenuClient &c = client();
    bool avvisato = false;
    QObject::connect(&c, &MenuClient::menuDisconnesso, [&] { avvisato = true; });
    // Stops the server without telling the client, which has to find out from the link itself.
    m_thread->ferma();
    try {
        c.LeggiParam(QStringLiteral("Ditta.RagSoc"));
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreMenu &e) {
        EXPECT_EQ(e.codice(), ErroreMenu::Codice::Disconnesso);
    }
    EXPECT_FALSE(c.connesso());
    // The signal may come after the failed request, so it is waited for instead of checked at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return avvisato; }, kAttesaMassimaMs));
    EXPECT_THROW(c.MostraMenu(QStringLiteral("Tutti")), ErroreMenu);
    c.Disconnetti();

    // A new menu of the same instance takes over; the program can link again.
    QString errore;
    // The same thread object starts again under the same instance name, so stopping it must have
    // freed that name.
    ASSERT_TRUE(m_thread->avvia(Istanza, &errore)) << errore.toStdString();
    ASSERT_TRUE(c.Connetti(Istanza, QStringLiteral("StampeFiscali"), QString()));
    EXPECT_EQ(c.NomeTerminale(), QString());
}

TEST_F(MenuLink, ProgrammaCheSparisceNonFaCadereIlMenu)
{
    MenuClient &c = client();
    bool scollegato = false;
    QObject contesto;
    // The context object brings the lambda to the test's thread. It is declared after the flag and
    // so destroyed before it, which ends the connection while the flag still exists.
    QObject::connect(&server(), &MenuServer::clienteDisconnesso, &contesto, [&] { scollegato = true; });
    QObject::connect(&c, &MenuClient::EseguiComando,
                     [&](const QString &, const QString &, const QString &, const Variant &, Variant &) {
                         // Destroys the client inside its own signal, so MenuClient must not touch
                         // its members after emitting it. From here on c refers to a dead object
                         // and cannot be used.
                         m_client.reset(); // the program ends while handling the command
                     });
    QString errore;
    // No answer can come any more; the command must fail because the link has closed.
    EXPECT_FALSE(server().eseguiComando(QStringLiteral("fine"), QString(), Variant(), &errore, 5000));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return scollegato; }, kAttesaMassimaMs));
    EXPECT_TRUE(server().clienti().isEmpty());

    // No program left: a command fails at once.
    EXPECT_FALSE(server().eseguiComando(QStringLiteral("esiste"), QString(), Variant(), &errore, 5000));
    EXPECT_EQ(errore, QStringLiteral("Nessun programma collegato"));
}

TEST_F(MenuLink, UnSecondoMenuDellaStessaIstanzaERifiutato)
{
    MenuServer secondo;
    QString errore;
    // "PROVA" and "Prova" are the same instance, so the second menu must not take over the running
    // one.
    EXPECT_FALSE(secondo.avvia(Istanza.toUpper(), &errore));
    EXPECT_FALSE(errore.isEmpty());
    // The object stays usable after the refusal and can start under a free name.
    EXPECT_TRUE(secondo.avvia(QStringLiteral("Altra"), &errore)) << errore.toStdString();
}

TEST_F(MenuLink, FrameMalformatoChiudeSoloQuelCollegamento)
{
    MenuClient &c = client();
    // The first case announces a length beyond the bound, the second a body of 3 bytes that is no
    // message. The sizes are given because the data contains zero bytes, and the second literal is
    // split because a, b and c would otherwise be read as part of the hex escape.
    for (const QByteArray &sporco : {QByteArray("\xff\xff\xff\xff garbage", 13), QByteArray("\x00\x00\x00\x03"
                                                                                            "abc",
                                                                                            7)}) {
        QLocalSocket grezzo;
        grezzo.connectToServer(server().percorso());
        ASSERT_TRUE(grezzo.waitForConnected(kAttesaMassimaMs));
        grezzo.write(sporco);
        grezzo.flush();
        // The server may already have closed the link, in which case there is nothing left to wait
        // for; the state is therefore looked at first.
        EXPECT_TRUE(grezzo.state() == QLocalSocket::UnconnectedState ||
                    grezzo.waitForDisconnected(kAttesaMassimaMs));
    }
    // A raw socket that skips "Connetti" is refused too.
    {
        QLocalSocket grezzo;
        grezzo.connectToServer(server().percorso());
        ASSERT_TRUE(grezzo.waitForConnected(kAttesaMassimaMs));
        MessaggioMenu m;
        m.id = 1;
        m.nome = QStringLiteral("LeggiParam");
        m.argomenti = {QStringLiteral("PwdDbAzie")};
        // The frame itself is well formed. It is refused only because this socket has not
        // introduced itself, and the answer is an error message followed by the closing of the
        // link.
        grezzo.write(m.frame());
        grezzo.flush();
        ASSERT_TRUE(grezzo.waitForReadyRead(kAttesaMassimaMs));
        QByteArray b = grezzo.readAll();
        MessaggioMenu r;
        ASSERT_EQ(MessaggioMenu::estrai(b, r), MessaggioMenu::Estrazione::Estratto);
        EXPECT_EQ(r.tipo, MessaggioMenu::Tipo::Errore);
        EXPECT_TRUE(grezzo.state() == QLocalSocket::UnconnectedState ||
                    grezzo.waitForDisconnected(kAttesaMassimaMs));
    }
    EXPECT_EQ(c.NomeTerminale(), QString());
    // Only the linked client is counted: the raw sockets leave no entry behind and its own link
    // has not suffered.
    EXPECT_EQ(server().clienti().size(), 1);
}

TEST(MenuClientSenzaMenu, ConnettiFallisceEDiceCheIlMenuNonCe)
{
    applicazione();
    QTemporaryDir runtime;
    // An empty runtime folder keeps the search for the socket away from a menu that may be running
    // on this machine. It must be set before the path is worked out.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    MenuClient c;
    EXPECT_FALSE(c.Connetti(QStringLiteral("Nessuno"), QStringLiteral("StampeFiscali"), QString()));
    EXPECT_FALSE(c.connesso());
    EXPECT_EQ(c.ultimoErrore().codice(), ErroreMenu::Codice::MenuAssente);
    EXPECT_TRUE(
        c.ultimoErrore().descrizione().startsWith(QStringLiteral("Il menu principale non è in esecuzione")));
    try {
        c.LeggiParam(QStringLiteral("VersMenu"));
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreMenu &e) {
        // Without a successful Connetti a request reports the missing menu, unlike a link lost
        // later, which gives Disconnesso.
        EXPECT_EQ(e.codice(), ErroreMenu::Codice::MenuAssente);
    }
    c.Disconnetti(); // harmless

    // A stale socket file with nobody behind it counts as no menu, too.
    QLocalServer morto;
    const QString percorso = CartellaMenu::PercorsoSocket(QStringLiteral("Morto"));
    ASSERT_TRUE(morto.listen(percorso));
    // Closing a QLocalServer removes its socket file. Moving the file aside during close() and
    // putting it back leaves a socket with no listener, as a crashed menu would.
    QFile::rename(percorso, percorso + QStringLiteral(".x"));
    morto.close();
    QFile::rename(percorso + QStringLiteral(".x"), percorso);
    EXPECT_FALSE(c.Connetti(QStringLiteral("Morto"), QStringLiteral("StampeFiscali"), QString()));
    EXPECT_EQ(c.ultimoErrore().codice(), ErroreMenu::Codice::MenuAssente);
}

namespace
{

// A false menu that answers "Connetti" and then writes garbage.
class MenuGuasto : public QThread
{
public:
    explicit MenuGuasto(const QString &percorso) : m_percorso(percorso) {}
    void run() override
    {
        // Created inside run() so that it belongs to this thread. The thread has no event loop and
        // works through blocking waits alone.
        QLocalServer s;
        QLocalServer::removeServer(m_percorso);
        if (!s.listen(m_percorso))
            return;
        // Released only once the socket is listening, so the test cannot try to link too early. If
        // listen fails, the test's tryAcquire runs out instead.
        pronto.release();
        if (!s.waitForNewConnection(kAttesaMassimaMs))
            return;
        QLocalSocket *c = s.nextPendingConnection();
        QByteArray b;
        MessaggioMenu m;
        // Collects bytes until a whole message is there. The first try on the empty buffer finds
        // nothing and leads to the wait, and a timeout ends the loop too.
        while (MessaggioMenu::estrai(b, m) != MessaggioMenu::Estrazione::Estratto &&
               c->waitForReadyRead(kAttesaMassimaMs))
            b += c->readAll();
        MessaggioMenu r;
        r.tipo = MessaggioMenu::Tipo::Risposta;
        // The answer carries the id of the request, which is how the client knows it is meant for
        // its "Connetti".
        r.id = m.id;
        c->write(r.frame());
        c->waitForBytesWritten(kAttesaMassimaMs);
        b.clear();
        // Waits for the next request, so the garbage arrives while the client is expecting an
        // answer.
        while (MessaggioMenu::estrai(b, m) != MessaggioMenu::Estrazione::Estratto &&
               c->waitForReadyRead(kAttesaMassimaMs))
            b += c->readAll();
        // The length is right, 5 bytes after the 4 of the prefix, but the body is no message. The
        // client must therefore fail on the content and not wait for more.
        c->write(QByteArray("\x00\x00\x00\x05zzzzz", 9));
        c->waitForBytesWritten(kAttesaMassimaMs);
        // Keeps the socket open until the client leaves, so the client's error comes from the bad
        // frame and not from a link closed at this end.
        c->waitForDisconnected(kAttesaMassimaMs);
    }
    QSemaphore pronto;

private:
    QString m_percorso;
};

} // namespace

TEST(MenuClientSenzaMenu, MenuCheMandaSpazzaturaDaErrorePulito)
{
    applicazione();
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    MenuGuasto guasto(CartellaMenu::PercorsoSocket(QStringLiteral("Guasto")));
    guasto.start();
    ASSERT_TRUE(guasto.pronto.tryAcquire(1, 5000));
    MenuClient c;
    ASSERT_TRUE(c.Connetti(QStringLiteral("Guasto"), QStringLiteral("StampeFiscali"), QString()));
    try {
        c.NomeTerminale();
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreMenu &e) {
        EXPECT_EQ(e.codice(), ErroreMenu::Codice::Protocollo);
    }
    EXPECT_FALSE(c.connesso());
    // The thread must have ended before its object is destroyed. It does end, because the client
    // has dropped the link by now.
    guasto.wait();
}

/*
 * Runs both ends of the menu protocol in one process: a recording menu server sends commands to
 * the program, and the tests check the replies, the windows left open and the requests that come
 * back. A command goes out through comando(), is dispatched by mainStLumbra::SmistaComando and
 * acts on the windows listed in Forms. The end of the program is seen through m_finito, raised by
 * the callback given to frmPrincipale::Carica. Much of the state is global, so the fixture resets
 * it around each test. The server must be listening before the client connects, and the client
 * disconnects before the server goes.
 */
#include "ApplicazioneTest.h"
#include "Attesa.h"
#include "AziAiuto.h"
#include "ComandoMenu.h"
#include "FinestraAiutoLookup.h"
#include "FinestraPrincipale.h"
#include "Forms.h"
#include "Geometria.h"
#include "Globali.h"
#include "MenuClient.h"
#include "MenuServer.h"
#include "MenuServerThread.h"
#include "MessaggiFinestre.h"
#include "PilotaModali.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "UtilClient.h"
#include "UtilClientFrame.h"
#include "frmAiuto.h"
#include "frmPrincipale.h"
#include "mainStLumbraAvvio.h"
#include "mainStLumbraChiusura.h"
#include "scMenuComandiClie.h"

#include <QDialog>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The test menu: records every request of the program; "Attiva" fails when asked to.
class MenuProva : public MenuServer
{
public:
    // Returns a copy made under the lock, so that a test can read it while a request is being
    // recorded on another thread.
    QStringList operazioni()
    {
        QMutexLocker l(&m_mutex);
        return m_operazioni;
    }
    // Gives the arguments of the calls with this name, ignoring case, in order of arrival. The
    // size of the result is therefore the number of requests made.
    QList<QList<Variant>> argomenti(const QString &operazione)
    {
        QMutexLocker l(&m_mutex);
        QList<QList<Variant>> r;
        for (const auto &[op, arg] : m_chiamate)
            if (op.compare(operazione, Qt::CaseInsensitive) == 0)
                r << arg;
        return r;
    }
    // Atomic because the test sets it while requests may be handled on another thread.
    QAtomicInt attivaRifiutata = 0;

protected:
    // The request is recorded before it is answered, so a refused "Attiva" shows up in the lists
    // too. The inner block releases the mutex before the base class runs: QMutex is not recursive
    // by default, and a nested request would otherwise block on it.
    EsitoMenu gestisciRichiesta(const ClienteMenu &cliente, const QString &operazione,
                                const QList<Variant> &argomenti) override
    {
        {
            QMutexLocker l(&m_mutex);
            m_operazioni << operazione;
            m_chiamate << qMakePair(operazione, argomenti);
        }
        if (attivaRifiutata && operazione.compare(QLatin1String("Attiva"), Qt::CaseInsensitive) == 0)
            return EsitoMenu::Errore(QStringLiteral("Attivazione non riuscita"));
        return MenuServer::gestisciRichiesta(cliente, operazione, argomenti);
    }

private:
    QMutex m_mutex;
    QStringList m_operazioni;
    QList<QPair<QString, QList<Variant>>> m_chiamate;
};

// A main window whose load fails.
class FinestraGuasta : public FinestraPrincipale
{
public:
    FinestraGuasta() : FinestraPrincipale(QStringLiteral("FrmGuasta"), QStringLiteral("Guasta")) {}
    bool Carica() override { return false; }
};

class Comandi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicazioneTest();
        // Tests close their windows and then look at m_finito. Without this, Qt itself could quit
        // the application when the last one closes.
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_runtime.isValid());
        // Set before the server starts and the client connects, so that both see the same private
        // folder, which is removed with the fixture.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        svuota();
        gdRisVid = 1;
        gsMassimizzato.clear();
        gbNoRitorno = false;
        giStaAtt = 0;
        gsEsitoFine.clear();

        auto server = std::make_unique<MenuProva>();
        // The plain pointer is taken before ownership moves to MenuServerThread. It stays usable
        // until m_menu is reset in TearDown.
        m_server = server.get();
        m_menu = std::make_unique<MenuServerThread>(std::move(server));
        QString errore;
        ASSERT_TRUE(m_menu->avvia(QStringLiteral("prova"), &errore)) << errore.toStdString();
        ComandoMenu lancio;
        lancio.osParam = QStringLiteral("/FFrmStaRegIva /H guida.chm");
        m_server->impostaComandoCorr(lancio);

        m_comandi = std::make_unique<scMenuComandiClie>();
        m_comandi->ImpostaSmistatore(mainStLumbra::SmistaComando);
        // Borrowed from m_comandi, which owns the client. TearDown clears the global before
        // destroying its owner.
        ggMenuClient = m_comandi->ogMenuClient();
        ASSERT_TRUE(ggMenuClient->Connetti(QStringLiteral("prova"), QStringLiteral("STAMPEFISC"),
                                           QStringLiteral("REGIVA")));
        MessaggiFinestre::Installa();
        // Raises the counter that tests read: above 0 the program has ended, at 0 it is still
        // running.
        frmPrincipale::Carica([this] { ++m_finito; });
    }

    void TearDown() override
    {
        // The windows go first, while the client they may use is still connected. Then the client
        // disconnects, the global pointer is cleared, and only after that are the client's owner
        // and the server destroyed.
        svuota();
        if (m_comandi && m_comandi->ogMenuClient())
            m_comandi->ogMenuClient()->Disconnetti();
        ggMenuClient = nullptr;
        m_comandi.reset();
        m_menu.reset();
        giStaAtt = 0;
    }

    // Destroys the windows directly instead of unloading them through Forms::Scarica, so that none
    // left by a failed test can refuse. Each is taken off the list before its deletion, and the
    // last call delivers the deletions still queued by deleteLater.
    static void svuota()
    {
        for (QWidget *w : Forms::Elenco()) {
            Forms::Rimuovi(w);
            delete w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Sends a command as the menu would and returns the program's reply. Without errore a missing
    // reply fails the test; with it, the error text goes to the caller and an empty Variant comes
    // back.
    Variant comando(const QString &nome, const Variant &param = Variant(), QString *errore = nullptr)
    {
        QString e;
        const std::optional<Variant> r =
            m_menu->server().eseguiComando(nome, QStringLiteral("REGIVA"), param, &e, 10000);
        if (errore)
            *errore = e;
        EXPECT_TRUE(r.has_value() || errore) << nome.toStdString() << ": " << e.toStdString();
        return r.value_or(Variant());
    }

    // Opens a window by name, then looks it up among the open ones, so the result is null when it
    // did not open. Only the first launch key can be passed; tests set the other launch members on
    // the window.
    FinestraPrincipale *apri(const QString &nome, const QString &keyLancia = {})
    {
        mainStLumbra::ApriFormDaNome(nome, -1, QStringLiteral("REGIVA"), keyLancia, QString(), QString());
        return mainStLumbra::FinestraAperta(nome);
    }

    // Keeps the event loop turning while it waits, since the end of the program arrives through
    // events. False means the time ran out.
    bool attendiFine(int ms = kAttesaMassimaMs)
    {
        return QTest::qWaitFor([this] { return m_finito > 0; }, ms);
    }

    QTemporaryDir m_runtime;
    std::unique_ptr<MenuServerThread> m_menu;
    MenuProva *m_server = nullptr;
    std::unique_ptr<scMenuComandiClie> m_comandi;
    int m_finito = 0;
};

TEST_F(Comandi, RisposteDelleInterrogazioni)
{
    gsLanciaKeyPrim = QStringLiteral("CONTI");
    gsLanciaKeySec = QStringLiteral("CLIENTI");
    // Names match in any case, and an unknown command gets an empty string, not an error. The loop
    // compares type and value together, as Variant(true) for "esiste" shows.
    struct Caso {
        const char *comando;
        Variant risposta;
    } casi[] = {
        {"esiste", Variant(true)},
        {"ESISTE", Variant(true)},
        {"paramprgclie", Variant(QStringLiteral("$Default$"))},
        {"comandoprgclie", Variant(QString())},
        {"keyprgprim", Variant(QStringLiteral("CONTI"))},
        {"KeyPrgSec", Variant(QStringLiteral("CLIENTI"))},
        {"sconosciuto", Variant(QString())},
        {"FEInfo", Variant(QString())},
    };
    for (const auto &c : casi)
        EXPECT_EQ(comando(QString::fromUtf8(c.comando)), c.risposta) << c.comando;
    // The last command is kept spelt as it was sent, capitals included.
    EXPECT_EQ(m_comandi->UltCom(), QStringLiteral("FEInfo"));
    EXPECT_EQ(m_finito, 0);
}

TEST_F(Comandi, FineConUnaFinestraChiudeTuttoSenzaRitornoAlMenu)
{
    ASSERT_NE(apri(QStringLiteral("FrmStaRegIva")), nullptr);
    EXPECT_EQ(comando(QStringLiteral("FINE")), Variant(QString()));
    EXPECT_TRUE(attendiFine());
    EXPECT_EQ(Forms::Conta(), 0);
    EXPECT_FALSE(gbNoRitorno);
    const QStringList op = m_server->operazioni();
    // Closing by command still reports the end of the function but does not ask for the menu back.
    // Closing the last window directly does ask for it, as a later test shows.
    EXPECT_FALSE(op.contains(QStringLiteral("MostraMenu")));
    EXPECT_TRUE(op.contains(QStringLiteral("FineFunzione")));
}

// With two windows open, one launched by another program, "fine" hands control back to neither.
TEST_F(Comandi, FineConDueFinestreNonRilanciaIlChiamante)
{
    // The launch key marks this window as opened by "PRIMANOTA". Unloaded directly, such a window
    // would send "LanciaPrg" to return there.
    ASSERT_NE(apri(QStringLiteral("FrmStaGioBol"), QStringLiteral("PRIMANOTA")), nullptr);
    ASSERT_NE(apri(QStringLiteral("FrmStaRegIva")), nullptr);
    EXPECT_EQ(comando(QStringLiteral("fine")), Variant(QString()));
    EXPECT_TRUE(attendiFine());
    const QStringList op = m_server->operazioni();
    EXPECT_FALSE(op.contains(QStringLiteral("LanciaPrg")));
    EXPECT_FALSE(op.contains(QStringLiteral("MostraMenu")));
    // One report for each of the two windows, even though neither hands control back.
    EXPECT_EQ(m_server->argomenti(QStringLiteral("FineFunzione")).size(), 2);
    EXPECT_FALSE(gbNoRitorno);
}

TEST_F(Comandi, FineRifiutataDaUnaStampaInCorsoEDaUnaFinestraModale)
{
    FinestraPrincipale *f = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(f, nullptr);
    // A modal window open: nothing is closed.
    QDialog modale;
    Variant durante;
    // exec() blocks until the dialog closes, so the command has to be sent from a timer that fires
    // inside the dialog's own loop. Accepting the dialog afterwards lets exec() return.
    QTimer::singleShot(10, &modale, [&] {
        durante = comando(QStringLiteral("fine"));
        modale.accept();
    });
    modale.exec();
    EXPECT_EQ(durante, Variant(QStringLiteral("Maschera Modal")));
    EXPECT_TRUE(Forms::Caricata(f));

    // A print running: the window refuses, with its message; the reason of the earlier attempt
    // does not linger. "Chiusura in corso" shows whole while the end is tried, and goes once it is
    // refused.
    giStaAtt = 1;
    PilotaModali pilota;
    bool chiusuraMostrata = false;
    QStringList difetti;
    // comando() does not return until the message is answered, so the closing notice can only be
    // examined from here, while the message is up. The results are kept in locals and checked once
    // the command is over.
    pilota.Premi(QStringLiteral("Ok"), [&](QWidget *) {
        chiusuraMostrata = ggFormPrinc->isVisible();
        difetti = FotografaEControlla(ggFormPrinc, QStringLiteral("frmPrincipale"));
    });
    EXPECT_EQ(comando(QStringLiteral("fine")), Variant(QStringLiteral("No Chiudi")));
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma")});
    EXPECT_TRUE(Forms::Caricata(f));
    EXPECT_TRUE(chiusuraMostrata);
    EXPECT_EQ(ggFormPrinc->findChild<QLabel *>(QStringLiteral("lblChiusura"))->text(),
              QStringLiteral("Chiusura in corso"));
    EXPECT_EQ(difetti, QStringList());
    EXPECT_FALSE(ggFormPrinc->isVisible());
    EXPECT_FALSE(gbNoRitorno);
    // Gives a wrongly scheduled end the time to arrive before checking that none did.
    QTest::qWait(50);
    EXPECT_EQ(m_finito, 0);

    giStaAtt = 0;
    // The same command succeeds once no print is running, so the refusal left nothing behind that
    // blocks the end.
    EXPECT_EQ(comando(QStringLiteral("fine")), Variant(QString()));
    EXPECT_TRUE(attendiFine());
}

TEST_F(Comandi, AttivaSuUnaFinestraApertaLaPortaAvantiConIMembriNuovi)
{
    FinestraPrincipale *f = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(f, nullptr);
    // The new launch names the open window in lower case. It must be matched all the same: the
    // pointer found afterwards is still f, with its launch members replaced by the ones set here.
    ComandoMenu lancio;
    lancio.osParam = QStringLiteral("/F frmstaregiva /RO");
    lancio.osChiLancia = QStringLiteral("PRIMANOTA");
    lancio.osKeySecLancia = QStringLiteral("PN");
    lancio.osParamLancia = QStringLiteral("/X1");
    m_server->impostaComandoCorr(lancio);
    EXPECT_EQ(comando(QStringLiteral("attiva")), Variant(QString()));
    EXPECT_EQ(mainStLumbra::FinestraAperta(QStringLiteral("FrmStaRegIva")), f);
    EXPECT_EQ(f->osKeyLancia, QStringLiteral("PRIMANOTA"));
    EXPECT_EQ(f->osKeySecLancia, QStringLiteral("PN"));
    EXPECT_EQ(f->osParamLancia, QStringLiteral("/X1"));
    EXPECT_EQ(f->osParam, QStringLiteral("/F frmstaregiva /RO"));
    // value() returns an empty Variant when nothing was recorded, so a missing "Attiva" fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(m_server->argomenti(QStringLiteral("Attiva")).value(0).value(0).toString(),
              QStringLiteral("REGIVA"));
    EXPECT_EQ(Forms::Conta(), 2);
}

TEST_F(Comandi, PassaAPrepPassaAERitornoA)
{
    FinestraPrincipale *registro = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(registro, nullptr);
    // The lower-case name opens a window that was not there yet, whereas "ritornoa" further down
    // only goes back to one already loaded.
    EXPECT_EQ(comando(QStringLiteral("passaa"), Variant(QStringLiteral("frmstagiobol"))), Variant(QString()));
    FinestraPrincipale *giornale = mainStLumbra::FinestraAperta(QStringLiteral("FrmStaGioBol"));
    ASSERT_NE(giornale, nullptr);
    EXPECT_TRUE(giornale->isVisible());
    EXPECT_EQ(giornale->oiLoadOk(), 1);

    EXPECT_EQ(comando(QStringLiteral("preppassaa")), Variant(QString()));
    QStringList nomi, caption;
    // "preppassaa" makes the program register its windows with the menu, one request each, in the
    // order they were opened. The first argument is the caption and the second the name.
    for (const auto &a : m_server->argomenti(QStringLiteral("RegistraFinestra"))) {
        caption << a.value(0).toString();
        nomi << a.value(1).toString();
    }
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("FrmStaRegIva"), QStringLiteral("FrmStaGioBol")}));
    EXPECT_EQ(caption, (QStringList{QStringLiteral("Stampa Registri IVA"),
                                    QStringLiteral("Stampa Giornale Bollato")}));

    // Back to a loaded window: brought forward, its members untouched; an unknown name opens nothing.
    registro->osKeyLancia = QStringLiteral("INVARIATO");
    EXPECT_EQ(comando(QStringLiteral("ritornoa"), Variant(QStringLiteral("FRMSTAREGIVA"))),
              Variant(QString()));
    EXPECT_EQ(registro->osKeyLancia, QStringLiteral("INVARIATO"));
    const int prima = Forms::Conta();
    EXPECT_EQ(comando(QStringLiteral("ritornoa"), Variant(QStringLiteral("frmChiuIva"))), Variant(QString()));
    EXPECT_EQ(comando(QStringLiteral("ritornoa"), Variant(QString())), Variant(QString()));
    EXPECT_EQ(Forms::Conta(), prima);
}

TEST_F(Comandi, ChiudereLUltimaFinestraTornaAlMenuETerminaAlProssimoTick)
{
    FinestraPrincipale *f = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(f, nullptr);
    // A second window, such as a preview, keeps the program alive.
    QPointer<FinestraBase> anteprima = new FinestraBase(QStringLiteral("frmVStampa"));
    anteprima->show();
    ASSERT_TRUE(Forms::Scarica(f));
    // Long enough for the check for the end to come round with the preview still visible, so that
    // the 0 below means it held back.
    QTest::qWait(300);
    EXPECT_EQ(m_finito, 0);
    EXPECT_TRUE(m_server->operazioni().contains(QStringLiteral("MostraMenu")));
    EXPECT_EQ(m_server->argomenti(QStringLiteral("FineFunzione")).value(0).value(0).toString(),
              QStringLiteral("REGIVA"));
    // The immediate request does nothing while a window is open.
    mainStLumbra::RichiestaChiusura(-1);
    EXPECT_EQ(m_finito, 0);
    // Hiding is enough. What keeps the program alive is a window on screen, not one merely loaded,
    // and the end then unloads the hidden preview, leaving the count at 0.
    anteprima->hide();
    EXPECT_TRUE(attendiFine());
    EXPECT_EQ(Forms::Conta(), 0);
}

TEST_F(Comandi, UnaFinestraLanciataDaUnAltroProgrammaGliRidaIlControllo)
{
    FinestraPrincipale *f = apri(QStringLiteral("FrmStaGioBol"), QStringLiteral("PRIMANOTA"));
    ASSERT_NE(f, nullptr);
    // Set after opening because apri() passes only the first key. On unloading, the three values
    // are expected as the arguments of "LanciaPrg", in the order key, second key, parameter.
    f->osKeySecLancia = QStringLiteral("PN");
    f->osParamLancia = QStringLiteral("/R12");
    ASSERT_TRUE(Forms::Scarica(f));
    const auto lanci = m_server->argomenti(QStringLiteral("LanciaPrg"));
    // An assertion, not an expectation, because the lines below index the first element.
    ASSERT_EQ(lanci.size(), 1);
    EXPECT_EQ(lanci[0].value(0).toString(), QStringLiteral("PRIMANOTA"));
    EXPECT_EQ(lanci[0].value(1).toString(), QStringLiteral("PN"));
    EXPECT_EQ(lanci[0].value(2).toString(), QStringLiteral("/R12"));
    EXPECT_FALSE(m_server->operazioni().contains(QStringLiteral("MostraMenu")));
    EXPECT_TRUE(attendiFine());
}

TEST_F(Comandi, UnaPrimaFinestraCheNonSiCaricaTerminaIlProgramma)
{
    FinestraPrincipale *f = new FinestraGuasta;
    // f is passed by reference and comes back null, because a window that fails to load is not
    // kept. The caller must not use its old pointer after a false result.
    EXPECT_FALSE(UtilClient::ApriFormComando(f, QStringLiteral("FrmGuasta"), -1, QStringLiteral("X"),
                                             QString(), QString(), QString(), -1));
    EXPECT_EQ(f, nullptr);
    // The window's no-return flag went with the window.
    EXPECT_FALSE(gbNoRitorno);
    // The window that failed was the first, so nothing is left to run and the program ends by
    // itself.
    EXPECT_TRUE(attendiFine());
    // No end of function is reported for a window that never finished loading.
    EXPECT_FALSE(m_server->operazioni().contains(QStringLiteral("FineFunzione")));
}

TEST_F(Comandi, UnaFinestraCheNonSiCaricaNonTogleIlRitornoAllaSeguente)
{
    FinestraPrincipale *registro = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(registro, nullptr);
    FinestraPrincipale *g = new FinestraGuasta;
    EXPECT_FALSE(UtilClient::ApriFormComando(g, QStringLiteral("FrmGuasta"), 0, QString(), QString(),
                                             QString(), QString(), -1));
    // Unlike in the test before, another window is already open, so the failure must not end the
    // program.
    EXPECT_EQ(m_finito, 0);
    ASSERT_TRUE(Forms::Scarica(registro));
    // Had the failed window left its no-return flag set, closing this one would not ask for the
    // menu.
    EXPECT_TRUE(m_server->operazioni().contains(QStringLiteral("MostraMenu")));
    EXPECT_TRUE(attendiFine());
}

TEST_F(Comandi, UnErroreNelComandoTornaComeTestoEIlProgrammaContinua)
{
    ASSERT_NE(apri(QStringLiteral("FrmStaRegIva")), nullptr);
    m_server->attivaRifiutata = 1;
    const Variant r = comando(QStringLiteral("attiva"));
    // The error raised by the server comes back as the reply itself: number, text and source,
    // joined in one string. It is not a failed command, or comando() would have reported a missing
    // reply.
    EXPECT_EQ(r, Variant(QStringLiteral("Errore(5): Attivazione non riuscita - MenuClient.Attiva")));
    EXPECT_EQ(comando(QStringLiteral("esiste")), Variant(true));
    EXPECT_EQ(m_finito, 0);
}

TEST_F(Comandi, AvvisiDellaFatturazioneElettronica)
{
    // Builds the list of seven values these commands expect: the error code at index 2, the text
    // or the number waiting at index 3, and the number sent at index 6. The other places stay
    // empty.
    auto param = [](qint32 codice, const Variant &testo, qint32 inviate) {
        return Variant(QList<Variant>{Variant(), Variant(), Variant(codice), testo, Variant(), Variant(),
                                      Variant(inviate)});
    };
    PilotaModali pilota;
    // Four answers for the five commands below: "FEAttesa" with code 0 and nothing waiting shows
    // no message.
    for (int i = 0; i < 4; ++i)
        pilota.Premi(QStringLiteral("Ok"));
    // Code 0 means success. 1234 appears as "1.234", and the empty text adds no line about
    // rejected invoices, unlike the next command.
    comando(QStringLiteral("FEInvio"), param(0, Variant(QString()), 1234));
    comando(QStringLiteral("FEInvio"), param(0, Variant(QStringLiteral("3 scartate")), 2));
    comando(QStringLiteral("FEAttesa"), param(0, Variant(qint32(0)), 0));
    comando(QStringLiteral("FEAttesa"), param(0, Variant(qint32(5)), 0));
    comando(QStringLiteral("FEAttesa"), param(17, Variant(QStringLiteral("servizio assente")), 0));
    EXPECT_EQ(pilota.Testi(),
              (QStringList{
                  QStringLiteral("Inviate 1.234 fatture"),
                  QStringLiteral("Inviate 2 fatture\r\nFatture non inviate per errori3 scartate"),
                  QStringLiteral("Ci sono 5 fatture in attesa"),
                  QStringLiteral("Errore nella richiesta di fatture in attesa\r\nErr: 17 - "
                                 "servizio assente"),
              }));
}

// The lookup component's own window is one of the program's windows: on screen it keeps the
// program alive once the main window is gone; the end closes it too.
TEST_F(Comandi, LaFinestraDiAiutoAVideoTieneVivoIlProgramma)
{
    AziAiuto aiuto;
    FinestraAiutoLookup vista(&aiuto);
    // Points to a local object, so it has to be cleared before the test returns, or later tests
    // would find a dangling pointer.
    ggFormAiuto = &vista;
    QPointer<frmAiuto> lookup = aiuto.FormAiuto();
    EXPECT_TRUE(Forms::Caricata(lookup));

    FinestraPrincipale *f = apri(QStringLiteral("FrmStaRegIva"));
    ASSERT_NE(f, nullptr);
    lookup->show();
    // The only main window is gone, so from here on the lookup alone keeps the program running.
    ASSERT_TRUE(Forms::Scarica(f));
    QTest::qWait(300);
    EXPECT_EQ(m_finito, 0);
    lookup->hide();
    EXPECT_TRUE(attendiFine());
    // The lookup is deleted through the event queue. Without delivering that event here, the
    // QPointer could still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lookup.isNull());
    ggFormAiuto = nullptr;
}

// "fine" with a main window and the lookup on screen: the lookup is closed after the others.
TEST_F(Comandi, LaFinestraDiAiutoSiChiudePerUltima)
{
    AziAiuto aiuto;
    FinestraAiutoLookup vista(&aiuto);
    ggFormAiuto = &vista;
    frmAiuto *lookup = aiuto.FormAiuto();
    ASSERT_NE(apri(QStringLiteral("FrmStaGioBol")), nullptr);
    lookup->show();
    QStringList ordine;
    // Records, at the moment the lookup is unloaded, whether the journal window is still open. The
    // comparison with a list of one entry also proves that the lookup is unloaded only once.
    QObject::connect(lookup, &frmAiuto::Scaricata, [&ordine] {
        ordine << (mainStLumbra::FinestraAperta(QStringLiteral("FrmStaGioBol"))
                       ? QStringLiteral("giornale aperto")
                       : QStringLiteral("giornale chiuso"));
    });
    EXPECT_EQ(comando(QStringLiteral("fine")), Variant(QString()));
    EXPECT_TRUE(attendiFine());
    EXPECT_EQ(ordine, QStringList{QStringLiteral("giornale chiuso")});
    ggFormAiuto = nullptr;
}

TEST_F(Comandi, LErroreVaAlMenuConLaSorgente)
{
    const DatiErrore e{5, QStringLiteral("Chiamata di routine non valida"), QStringLiteral("MenuClient")};
    UtilClient::ErroreAlMenu({}, {}, {}, {}, e);
    // This form has no source, so the text ends after the message, without the " - MenuClient"
    // tail of the other one.
    UtilClient::ErroreAlMenu(QStringLiteral("Impossibile aprire il programma richiesto"), 401);
    QStringList testi;
    // The requests of this kind are told apart by their first argument. For "MsgBox" the second is
    // the recipient and the third the text, joined here with a bar.
    for (const auto &a : m_server->argomenti(QStringLiteral("Richiesta")))
        if (a.value(0).toString() == QLatin1String("MsgBox"))
            testi << a.value(1).toString() + QStringLiteral("|") + a.value(2).toString();
    EXPECT_EQ(testi,
              (QStringList{QStringLiteral("Tutti|Errore(5): Chiamata di routine non valida - MenuClient"),
                           QStringLiteral("Tutti|Errore(401): Impossibile aprire il programma richiesto")}));
}

TEST_F(Comandi, ChiusuraForzataAlPrimoTickAncheConFinestreAperte)
{
    ASSERT_NE(apri(QStringLiteral("FrmStaRegIva")), nullptr);
    // Ends the program with a window still open, where RichiestaChiusura(-1) was seen to do
    // nothing.
    EXPECT_TRUE(mainStLumbra::ChiusuraForzata());
    EXPECT_TRUE(attendiFine());
}

} // namespace

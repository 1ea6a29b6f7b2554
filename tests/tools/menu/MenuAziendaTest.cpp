#include "MenuAzienda.h"
#include "AggiornamentoIvaDemo.h"
#include "AltraScrittura.h"
#include "ApplicazioneTest.h"
#include "Attesa.h"
#include "DbConnessioni.h"
#include "FileParametri.h"
#include "FineProgramma.h"
#include "FinestraMenu.h"
#include "GeneraDemo.h"
#include "MenuClient.h"
#include "ParametriDemo.h"
#include "PilotaProgramma.h"
#include "StampaQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QRegion>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <tuple>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace
{

TEST(MenuAzienda, SoloUnaSelectSuMenuDett)
{
    const QList<std::pair<const char *, bool>> casi{
        {"SELECT * From MenuDett WHERE Chiave='A' AND ChiaveSec='B'", true},
        {"select Caption, DescPrg from menudett", true},
        {"SELECT * FROM MenuDett WHERE Chiave='x; DROP TABLE MenuDett'", true},
        {"SELECT * FROM MenuDett; DELETE FROM MenuDett", false},
        {"DELETE FROM MenuDett", false},
        {"SELECT * FROM Appoggio", false},
        {"SELECT * FROM MenuDett, Appoggio", false},
        {"SELECT * FROM MenuDett UNION SELECT * FROM StaLasFontPers", false},
        {"SELECT * FROM MenuDett WHERE Chiave IN (SELECT Chiave FROM Appoggio)", false},
        {"SELECT * FROM MenuDett -- commento", false},
        {"SELECT * FROM MenuDett WHERE Chiave='aperta", false},
    };
    for (const auto &[sql, atteso] : casi)
        EXPECT_EQ(MenuAzienda::SelectMenuDett(QString::fromUtf8(sql)), atteso) << sql;
}

TEST(MenuAzienda, FileParametriSenzaPassword)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# azienda\nCoGe.MultiAttivita=S\nNomeTerminale=T1\nDataLavoro=31/12/2024\nSqlPwd=x\n"
            "PwdDbAzie=y\nPersonal.Tutti.\xc2\xa7"
            "ArrotIvaEuro=S\nriga senza uguale\n");
    f.close();
    FileParametri p;
    ASSERT_TRUE(FileParametri::Leggi(file, p, nullptr));
    EXPECT_EQ(p.parametri.value(QStringLiteral("CoGe.MultiAttivita")), QStringLiteral("S"));
    EXPECT_EQ(p.parametri.value(QStringLiteral("Personal.Tutti.§ArrotIvaEuro")), QStringLiteral("S"));
    EXPECT_FALSE(p.parametri.contains(QStringLiteral("SqlPwd")));
    EXPECT_FALSE(p.parametri.contains(QStringLiteral("PwdDbAzie")));
    EXPECT_EQ(p.nomeTerminale, QStringLiteral("T1"));
    EXPECT_EQ(p.dataLavoro, QDate(2024, 12, 31));
    EXPECT_EQ(p.avvisi.size(), 3);
}

TEST(MenuAzienda, ArgomentiEFinestra)
{
    ApplicazioneTest();
    const FinestraMenu::Voce &v = FinestraMenu::Voci().first();
    EXPECT_EQ(FinestraMenu::Argomenti(QStringLiteral("az"), v),
              (QStringList{QStringLiteral("/Maz"), QStringLiteral("/PSTAMPEFISC REGIVA"),
                           QStringLiteral("/FFrmStaRegIva")}));
    MenuAzienda menu;
    menu.impostaParametro(QStringLiteral("DescAzie"), Variant(QStringLiteral("Azienda dimostrativa")));
    FinestraMenu finestra(menu, QStringLiteral("az"), QStringLiteral("/non/esiste"));
    finestra.show();
    EXPECT_FALSE(finestra.Avvia(0));
    const QString cartella =
        qEnvironmentVariable("SF_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    EXPECT_TRUE(finestra.grab().save(cartella + QStringLiteral("/menu-azienda.png")));
}

TEST(MenuAzienda, ParametroDeiComandiEFileDAiuto)
{
    EXPECT_EQ(FinestraMenu::Parametro(QStringLiteral("FrmStaGioBol")),
              Variant(QStringLiteral("FrmStaGioBol")));
    EXPECT_EQ(FinestraMenu::Parametro(QStringLiteral("||0|5")),
              Variant(QList<Variant>{Variant(QString()), Variant(QString()), Variant(qint32(0)),
                                     Variant(qint32(5))}));
    EXPECT_EQ(FinestraMenu::FileAiuto(QStringLiteral("/opt/sf/bin/stampe-fiscali")),
              QStringLiteral("/opt/sf/share/stampe-fiscali/help/aiuto.map"));
}

// menu-azienda's command line as a user reads it: its help, asked either way, in Italian and whole,
// the help option among the others; the toolkit's longer help is no option of this menu.
TEST(MenuAzienda, AiutoDellaRigaDiComando)
{
    const QString menu = QStringLiteral(SF_MENU_AZIENDA);
    const QString aiuto =
        QStringLiteral("Utilizzo: %1 [opzioni] parametri\n"
                       "Menu dell'azienda: avvia le stampe fiscali.\n"
                       "\n"
                       "Opzioni:\n"
                       "  -h, --help          Mostra l'aiuto sulle opzioni della riga di comando.\n"
                       "  --programma <file>  Percorso di stampe-fiscali (predefinito: accanto a questo\n"
                       "                      programma, poi quello della compilazione).\n"
                       "  --istanza <nome>    Nome dell'istanza del menu.\n"
                       "\n"
                       "Parametri:\n"
                       "  parametri           File dei parametri (chiave=valore).\n")
            .arg(menu);
    const struct {
        const char *opzione;
        int codice;
        QString uscita;
        QString errore; // a line of what it writes on the error output
    } casi[] = {
        {"--help", 0, aiuto, {}},
        {"-h", 0, aiuto, {}},
        {"--help-all", 1, {}, QStringLiteral("menu-azienda: Opzione sconosciuta 'help-all'.")},
    };
    for (const auto &c : casi) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(ambiente);
        p.start(menu, {QString::fromUtf8(c.opzione)});
        ASSERT_TRUE(p.waitForFinished(120000)) << c.opzione;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.opzione;
        EXPECT_EQ(p.exitCode(), c.codice) << c.opzione;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), c.uscita) << c.opzione;
        const QStringList errori = QString::fromUtf8(p.readAllStandardError()).split(u'\n');
        if (!c.errore.isEmpty()) {
            EXPECT_TRUE(errori.contains(c.errore)) << c.opzione << ": " << errori.join(u'|').toStdString();
        }
    }
}

// menu-azienda with the real stampe-fiscali over the real socket: the demo company, the program's
// messages answered by keyboard through the agent it loads, the menu's window driven as a user
// drives it.
class MenuEProgramma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicazioneTest();
        ASSERT_TRUE(m_dir.isValid());
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("dati")).toLocal8Bit());
        // The programs the menu starts inherit the environment that loads the agent; they are
        // started detached and this process adopts them, so that their end is read.
        m_pilota.PreparaProcesso();
        FineProgramma::AdottaProgrammi();
        // Every main window loads its print options and, on a terminal without printers, says so
        // in a message these tests do not expect: the program prints on the private scheduler's
        // queues.
        if (qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
            GTEST_SKIP() << "the private CUPS scheduler is not running (scripts/test starts it): "
                            "SF_CUPS_SERVER unset";
        qputenv("CUPS_SERVER", qgetenv("SF_CUPS_SERVER"));

        const QString db = m_dir.filePath(QStringLiteral("demo.sqlite"));
        OpzioniDemo opzioni;
        opzioni.registrazioni = m_registrazioni;
        QString errore;
        ASSERT_TRUE(GeneraDemo::CreaFileSqlite(db, opzioni, &errore)) << errore.toStdString();
        const QString comune = m_dir.filePath(QStringLiteral("comune.ini"));
        const QString terminale = m_dir.filePath(QStringLiteral("terminale.ini"));
        Scrivi(comune, "[Base]\nDirImmagini=immagini\n");
        Scrivi(terminale, "[Parametri Generali]\nOrdIniDBase=" + comune.toUtf8() + "\n");

        m_menu.impostaParametro(QStringLiteral("NomeDBAzie"), Variant(db));
        m_menu.impostaParametro(QStringLiteral("VersMenu"), Variant(QStringLiteral("1.07")));
        m_menu.impostaParametro(QStringLiteral("CoGe.MultiAttivita"), Variant(QStringLiteral("S")));
        m_menu.impostaParametro(QStringLiteral("DescAzie"), Variant(QStringLiteral("Azienda dimostrativa")));
        m_menu.impostaNomeTerminale(QStringLiteral("T1"));
        m_menu.impostaDataLavoro(QDate(2024, 12, 31));
        m_menu.impostaPathIniTerminale(terminale);
        m_istanza = QStringLiteral("menu-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(m_menu.avvia(m_istanza, &errore)) << errore.toStdString();
        m_finestra = std::make_unique<FinestraMenu>(m_menu, m_istanza, QStringLiteral(SF_PROGRAMMA));
        m_finestra->show();
    }

    void TearDown() override
    {
        if (!m_finestra && !m_menu.attivo())
            return;
        // The programs the menu started are not its children: a program a failed test left
        // running is ended here.
        for (const ClienteMenu &c : m_menu.clienti())
            FineProgramma::Uccidi(c.pid);
        m_finestra.reset();
        m_menu.ferma();
        qunsetenv("QT_QPA_GENERIC_PLUGINS");
        qunsetenv("QT_PLUGIN_PATH");
        qunsetenv("CUPS_SERVER");
    }

    static void Scrivi(const QString &percorso, const QByteArray &testo)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    template <typename T> T *Controllo(const char *nome)
    {
        return m_finestra->findChild<T *>(QString::fromLatin1(nome));
    }

    QStringList Finestre()
    {
        QStringList r;
        auto *lista = Controllo<QListWidget>("LstFinestre");
        for (int i = 0; i < lista->count(); ++i)
            r << lista->item(i)->text();
        return r;
    }

    QString Stato() { return Controllo<QLabel>("LabStato")->text(); }

    // Sends a command from the menu's command box and waits for its answer in the status line:
    // the value answered, empty for a command the program answered with nothing.
    QString Comando(const QString &comando, const QString &parametro = {})
    {
        Controllo<QComboBox>("CboComando")->setCurrentText(comando);
        Controllo<QLineEdit>("TxtParametro")->setText(parametro);
        Controllo<QPushButton>("ComInvia")->click();
        const QString risposta = QStringLiteral("Risposta a %1: ").arg(comando);
        const QString eseguito = QStringLiteral("Il programma ha eseguito il comando %1.").arg(comando);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Stato().startsWith(risposta) || Stato() == eseguito; },
                                    kAttesaMassimaMs))
            << Stato().toStdString();
        return Stato().startsWith(risposta) ? Stato().mid(risposta.size()) : QString();
    }

    // What the program told the menu and the user, for a failure's message.
    QString Messaggi()
    {
        QStringList testi{Stato()};
        for (const QMessageBox *b : m_finestra->findChildren<QMessageBox *>())
            testi << b->text();
        testi << m_pilota.Testi();
        return testi.join(u'|');
    }

    // The program's process id, once it has linked.
    qint64 Pid()
    {
        const QList<ClienteMenu> clienti = m_menu.clienti();
        return clienti.isEmpty() ? 0 : clienti.first().pid;
    }

    // Running: an ended program nobody has reaped yet (a zombie) counts as ended.
    static bool InVita(qint64 pid)
    {
        QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0 || !stato.open(QIODevice::ReadOnly))
            return false;
        const QByteArray riga = stato.readAll();
        return riga.mid(riga.lastIndexOf(')') + 2, 1) != "Z";
    }

    // The journal's entries of the demo's year not yet printed on the final journal.
    qint64 DaStampare()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("controllo"));
        qint64 n = -1;
        db.setDatabaseName(m_dir.filePath(QStringLiteral("demo.sqlite")));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE COALESCE(StatoGio, '') <> 'S'")) &&
                q.next())
                n = q.value(0).toLongLong();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("controllo"));
        return n;
    }

    // The program pid ended by itself with status 0, and its agent, read to its last word, reported
    // nothing wrong: no critical message of the program either (a window deleted though a handler
    // of it held it across the wait for its preview).
    void FinitoDaSe(qint64 pid)
    {
        int codice = -1;
        EXPECT_TRUE(FineProgramma::Terminato(pid, kAttesaMassimaMs, &codice)) << Messaggi().toStdString();
        EXPECT_EQ(codice, 0);
        EXPECT_TRUE(m_pilota.AttendiCongedo()) << "the program's agent is still connected";
        EXPECT_EQ(m_pilota.Errori(), QStringList());
    }

    // The application exists before the agent's server, whose socket needs its event loop.
    QApplication &m_applicazione = ApplicazioneTest();
    // The journal's window started from the menu, its two start notices answered (entries being
    // posted, a company in the simplified regime). Answers the program's process id.
    qint64 AvviaGiornale()
    {
        const int programmi = m_pilota.Programmi() + 1;
        EXPECT_TRUE(m_finestra->Avvia(1));
        EXPECT_TRUE(m_pilota.AttendiProgrammi(programmi))
            << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty() && m_pilota.Testi().size() == 2; },
                                    kAttesaMassimaMs))
            << Messaggi().toStdString();
        return Pid();
    }
    // As a user fills the journal's request: a print of the year to the screen, a final one when
    // asked, confirmed.
    void RichiestaGiornale(bool definitiva)
    {
        m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &f) {
            return f.testo.contains(QStringLiteral("stampa definitiva")) ? 0 : int(f.pulsanti.size()) - 1;
        });
        if (definitiva)
            m_pilota.Clic(QStringLiteral("OptTipoStampa(1)"));
        m_pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("01/01/2024"));
        m_pilota.Clic(QStringLiteral("Txt(30)"), QStringLiteral("31/12/2024"));
        m_pilota.Clic(QStringLiteral("OptOrdinamento(0)"));
        m_pilota.Clic(QStringLiteral("cmdStaVid"));
    }
    // The journal started and printed to the screen, shown in the preview. Answers the program's
    // process id.
    qint64 GiornaleAVideo(bool definitiva)
    {
        const qint64 pid = AvviaGiornale();
        RichiestaGiornale(definitiva);
        // The preview's arrows are enabled once it shows the first page, here the last one: the job
        // has ended then. The arrow to the first page does nothing more on a print of one page.
        m_pilota.Clic(QStringLiteral("imaMuovi(1)"));
        const int clic = definitiva ? 6 : 5;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_pilota.Cliccati().size() == clic; }, kAttesaMassimaMs))
            << m_pilota.Errori().join(u'|').toStdString() << Messaggi().toStdString();
        return pid;
    }

    int m_registrazioni = 5;
    QTemporaryDir m_dir;
    PilotaProgramma m_pilota;
    MenuAzienda m_menu;
    QString m_istanza;
    std::unique_ptr<FinestraMenu> m_finestra;
};

// The windows the program opens are listed; the user switches window, opens another by command
// and ends the program from the menu. The cash-basis situation and the summary settlement open
// without a word: once the program is idle after each, it has shown no message.
TEST_F(MenuEProgramma, FinestreDelProgrammaEComandiDalMenu)
{
    ASSERT_TRUE(m_finestra->Avvia(5));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(1))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    EXPECT_EQ(m_pilota.Testi(), QStringList());
    EXPECT_EQ(Finestre(),
              QStringList{QStringLiteral("Stampa situazione fatture iva per cassa (frmStaIvaCassa)")});
    // The program was given the help pages installed beside it.
    const QString lancio = m_menu.comandoCorr(FinestraMenu::KeyPrg()).osParam;
    const QString aiuto = FinestraMenu::FileAiuto(QStringLiteral(SF_PROGRAMMA));
    EXPECT_TRUE(lancio.startsWith(QStringLiteral("/H\"") + aiuto + u'"')) << lancio.toStdString();
    EXPECT_TRUE(QFileInfo::exists(aiuto)) << aiuto.toStdString();

    EXPECT_EQ(Comando(QStringLiteral("esiste")), QStringLiteral("True"));
    EXPECT_EQ(Comando(QStringLiteral("passaa"), QStringLiteral("FrmChiRiep")), QString());
    Controllo<QPushButton>("ComAggiorna")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Finestre().size() == 2; }, kAttesaMassimaMs))
        << Finestre().join(u'|').toStdString() << Messaggi().toStdString();
    EXPECT_EQ(Finestre().at(1), QStringLiteral("Stampa Chiusura Iva Riepilogativa (frmChiRiep)"));
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    EXPECT_EQ(m_pilota.Testi(), QStringList());

    // Back to the first window from the list.
    Controllo<QListWidget>("LstFinestre")->setCurrentRow(0);
    Controllo<QPushButton>("ComPassaA")->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Stato() == QLatin1String("Il programma ha eseguito il comando passaa."); },
        kAttesaMassimaMs))
        << Stato().toStdString();

    // "Chiudi programma": the status says which program ended, whole.
    const qint64 pid = Pid();
    Controllo<QPushButton>("ComFine")->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_menu.clienti().isEmpty() && Finestre().isEmpty(); },
                                kAttesaMassimaMs));
    EXPECT_EQ(Stato(),
              QStringLiteral("Chiudi programma: il programma Stampa situazione fatture iva per cassa "
                             "(frmStaIvaCassa), Stampa Chiusura Iva Riepilogativa (frmChiRiep), "
                             "pid %1, si è chiuso.")
                  .arg(pid));
    FinitoDaSe(pid);
}

// A message the program sends to the menu shows in a message window of the menu. Here a window
// cannot be shown while the program's own notice is up: the program says so to the menu, and
// "fine" answers that a modal window is open.
TEST_F(MenuEProgramma, IMessaggiDelProgrammaAppaiono)
{
    ASSERT_TRUE(m_finestra->Avvia(1));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(1))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs));
    // The window's start notices answered first: a notice asked for while another one is up is not
    // shown at all.
    ASSERT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    // The notice of invoices waiting stays up, unanswered: its command is answered once it is closed.
    const auto avviso = [](const QString &testo) {
        return testo.contains(QStringLiteral("fatture in attesa"));
    };
    m_pilota.ImpostaScelta([avviso](const PilotaProgramma::Finestra &f) {
        return avviso(f.testo) ? PilotaProgramma::Aspetta : int(f.pulsanti.size()) - 1;
    });
    Controllo<QComboBox>("CboComando")->setCurrentText(QStringLiteral("FEAttesa"));
    Controllo<QLineEdit>("TxtParametro")->setText(QStringLiteral("||0|5"));
    Controllo<QPushButton>("ComInvia")->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::ranges::any_of(m_pilota.Testi(), avviso); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    Comando(QStringLiteral("passaa"), QStringLiteral("frmChiuIva"));
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (box = m_finestra->findChild<QMessageBox *>(QStringLiteral("MsgProgramma"))) != nullptr;
        },
        kAttesaMassimaMs));
    EXPECT_EQ(box->text(), QStringLiteral("Errore(401): Impossibile aprire il programma richiesto"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(Comando(QStringLiteral("fine")), QStringLiteral("Maschera Modal"));
}

// A program's request to show the menu brings its window forward; a request to start another
// program of the suite is told to the user, since this package has only this program.
TEST_F(MenuEProgramma, MostraMenuELanciaPrg)
{
    m_finestra->showMinimized();
    QThread *programma = QThread::create([this] {
        MenuClient c;
        if (!c.Connetti(m_istanza, QStringLiteral("PRIMANOTA"), QStringLiteral("PN")))
            return;
        c.MostraMenu(QStringLiteral("Tutti"));
        c.LanciaPrg(QStringLiteral("CONTABIL"), QStringLiteral("PN"), QStringLiteral("/R12"));
        c.Disconnetti();
    });
    programma->start();
    EXPECT_TRUE(QTest::qWaitFor([programma] { return programma->isFinished(); }, kAttesaMassimaMs));
    delete programma;
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_finestra->isMinimized());
    EXPECT_EQ(Stato(), QStringLiteral("Il programma ha riportato al menu"));
    auto *box = m_finestra->findChild<QMessageBox *>(QStringLiteral("MsgProgramma"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("CONTABIL (voce PN, parametro /R12)")))
        << box->text().toStdString();
}

// The natural end of the demo: the menu closed while the program shows a print. The menu asks the
// program to end, the program closes its preview and window and ends by itself, and only then the
// menu's window closes; nothing of the menu runs once it is gone. The journal window stays an
// object until its print, waiting on the preview, has returned: the program reports no window
// deleted under that wait.
TEST_F(MenuEProgramma, ChiusoIlMenuIlProgrammaFinisceDaSe)
{
    const qint64 pid = GiornaleAVideo(false);
    ASSERT_TRUE(InVita(pid)) << Messaggi().toStdString();
    const QStringList testi = m_pilota.Testi();

    m_finestra->close();
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
    EXPECT_TRUE(m_menu.clienti().isEmpty());
    // Nothing asked the user: the print was over, its preview closed with the window.
    EXPECT_EQ(m_pilota.Testi(), testi);
    // As menu-azienda's main() ends: the window goes, the program it started is not touched.
    m_finestra.reset();
    QTest::qWait(200);
}

// With no program running, closing the menu's window ends it at once.
TEST_F(MenuEProgramma, SenzaProgrammiIlMenuSiChiudeSubito)
{
    EXPECT_TRUE(m_finestra->close());
    EXPECT_FALSE(m_finestra->isVisible());
}

// A program that does not answer "fine" (here stopped) keeps the menu waiting a few seconds, not
// for ever: a second close meanwhile still waits; then the status names the program by its window
// and pid, and a second close ends the menu and leaves the program running, never killed.
TEST_F(MenuEProgramma, UnProgrammaCheNonRispondeVieneNominato)
{
    ASSERT_TRUE(m_finestra->Avvia(5));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(1))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    const qint64 pid = Pid();
    ASSERT_TRUE(InVita(pid));
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);

    const QString attesa = QStringLiteral("Chiusura del menu: si attende la fine dei programmi aperti");
    m_finestra->close();
    EXPECT_EQ(Stato(), attesa);
    m_finestra->close();
    EXPECT_EQ(Stato(), attesa);
    EXPECT_TRUE(m_finestra->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stato() != attesa; }, kAttesaMassimaMs));
    EXPECT_EQ(Stato(),
              QStringLiteral("Chiusura del menu: non hanno finito entro 5 secondi: Stampa situazione "
                             "fatture iva per cassa (frmStaIvaCassa), pid %1. Chiudere di nuovo il menu "
                             "per chiuderlo lasciando in esecuzione questi programmi.")
                  .arg(pid));
    EXPECT_TRUE(m_finestra->isVisible());

    m_finestra->close();
    EXPECT_FALSE(m_finestra->isVisible());
    EXPECT_TRUE(InVita(pid));
    // As menu-azienda's main() ends: the window goes, the program stays.
    m_finestra.reset();
    EXPECT_TRUE(InVita(pid));
    // Stopped on purpose: ended and reaped here, so it leaves no zombie behind.
    FineProgramma::Uccidi(pid);
    EXPECT_FALSE(InVita(pid));
}

// The other roads to the program's end while the journal's preliminary print shows in its preview:
// "Chiudi programma" from the menu, and the journal window's own "Chiudi". The program closes the
// preview and the window and ends by itself, the window deleted only once its print has returned;
// the menu stays open and lists no window.
struct CasoFine {
    const char *nome;
    std::function<void(QWidget *menu, PilotaProgramma &pilota)> chiudi;
};

void PrintTo(const CasoFine &caso, std::ostream *os)
{
    *os << caso.nome;
}

class FineConAnteprima : public MenuEProgramma, public ::testing::WithParamInterface<CasoFine>
{
};

TEST_P(FineConAnteprima, IlProgrammaFinisceDaSe)
{
    const qint64 pid = GiornaleAVideo(false);
    ASSERT_TRUE(InVita(pid)) << Messaggi().toStdString();
    const QStringList testi = m_pilota.Testi();

    GetParam().chiudi(m_finestra.get(), m_pilota);
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_menu.clienti().isEmpty() && Finestre().isEmpty(); },
                                kAttesaMassimaMs))
        << Stato().toStdString();
    EXPECT_TRUE(m_finestra->isVisible());
    EXPECT_EQ(m_pilota.Testi(), testi);
}

INSTANTIATE_TEST_SUITE_P(
    Strade, FineConAnteprima,
    ::testing::Values(CasoFine{"ChiudiProgramma",
                               [](QWidget *menu, PilotaProgramma &) {
                                   menu->findChild<QPushButton *>(QStringLiteral("ComFine"))->click();
                               }},
                      CasoFine{"ChiudiFinestra",
                               [](QWidget *, PilotaProgramma &pilota) {
                                   pilota.Clic(QStringLiteral("ComChiudi"));
                               }}),
    [](const auto &info) { return std::string(info.param.nome); });

// The menu closed while a final print of the journal to the screen is still running (its preview
// open: the book's counters are written once it closes). The program refuses to end and says why,
// leaving its preview as it was; the menu stays open with its answer. The user leaves the preview:
// the final print completes and marks the journal; closed again, the menu closes once the program
// has ended by itself.
TEST_F(MenuEProgramma, UnaStampaDefinitivaInCorsoTieneApertoIlMenu)
{
    ASSERT_EQ(DaStampare(), m_registrazioni);
    const qint64 pid = GiornaleAVideo(true);
    ASSERT_TRUE(InVita(pid)) << Messaggi().toStdString();
    EXPECT_EQ(DaStampare(), m_registrazioni);

    m_finestra->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stato().startsWith(QStringLiteral("Il menu resta aperto")); },
                                kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    EXPECT_EQ(Stato(), QStringLiteral(
                           "Il menu resta aperto: il programma Stampa Giornale Bollato (frmStaGioBol) non si "
                           "è chiuso (No Chiudi: una sua finestra non si chiude, per esempio perché una "
                           "stampa è in corso). Chiudere il menu quando avrà finito."));
    EXPECT_EQ(m_pilota.Testi().last(),
              QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma"));
    EXPECT_TRUE(m_finestra->isVisible());
    EXPECT_TRUE(InVita(pid));
    // The refusal left the preview open: the book waits for the user to leave it.
    EXPECT_EQ(DaStampare(), m_registrazioni);
    m_pilota.Clic(QStringLiteral("ComEsci"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return DaStampare() == 0; }, kAttesaMassimaMs))
        << Messaggi().toStdString();

    m_finestra->close();
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
    m_finestra.reset();
    EXPECT_EQ(DaStampare(), 0);
}

// The same refusal while the program's message is still on screen, its user not having answered
// yet: the program answers "fine" only once its user has answered. After the wait the menu names
// it as waiting for its user, not as a program that does not answer, and closing the menu again
// does not leave it behind with its preview and its question; the user's answer reaches the menu,
// and the print writes the journal once the user leaves its preview.
TEST_F(MenuEProgramma, UnProgrammaCheChiedeAlSuoUtenteVieneAtteso)
{
    const qint64 pid = GiornaleAVideo(true);
    ASSERT_TRUE(InVita(pid)) << Messaggi().toStdString();
    const QString attiva = QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");
    m_pilota.ImpostaScelta([attiva](const PilotaProgramma::Finestra &f) {
        return f.testo == attiva ? PilotaProgramma::Aspetta : int(f.pulsanti.size()) - 1;
    });

    m_finestra->close();
    const QString chiede =
        QStringLiteral(
            "Chiusura del menu: il programma Stampa Giornale Bollato (frmStaGioBol), pid %1, aspetta "
            "una risposta dell'utente in una sua finestra: rispondere nel programma; il menu attende "
            "la sua risposta.")
            .arg(pid);
    // A program that answers the menu's probe late is named as not answering until its answer
    // comes: the menu then names it as asking its user.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stato() == chiede && m_pilota.Testi().contains(attiva); },
                                kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    EXPECT_EQ(m_pilota.Testi().last(), attiva);
    m_finestra->close();
    EXPECT_TRUE(m_finestra->isVisible());
    EXPECT_EQ(Stato(), chiede);
    EXPECT_TRUE(InVita(pid));

    m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &f) { return int(f.pulsanti.size()) - 1; });
    m_pilota.RispondiAspettate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stato().startsWith(QStringLiteral("Il menu resta aperto")); },
                                kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    EXPECT_TRUE(m_finestra->isVisible());
    EXPECT_EQ(DaStampare(), m_registrazioni);
    m_pilota.Clic(QStringLiteral("ComEsci"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return DaStampare() == 0; }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    m_finestra->close();
    int codice = -1;
    EXPECT_TRUE(FineProgramma::Terminato(pid, kAttesaMassimaMs, &codice)) << Messaggi().toStdString();
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
    m_finestra.reset();
}

// The menu gives the demo's own parameters: the cash-basis engine books its giro entries with
// the demo's causal.
class MenuEProgrammaConLaDemo : public MenuEProgramma
{
protected:
    void SetUp() override
    {
        MenuEProgramma::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[chiave, valore] : ParametriDemo::Elenco(OpzioniDemo()))
            m_menu.impostaParametro(chiave, Variant(valore));
    }
};

// The program's end asked where a window's run lets events through: the settlement's trial of July
// with cash-basis VAT in its simulation's day loop, the VAT register between its per-book window
// and the book's print, the VAT register's loop waiting on its per-book window, the cash-basis
// situation in its simulation's day loop (the engine's progress window up). The window refuses as
// while it prints: the user is told so and the menu hears "No Chiudi" ("Chiudi programma" shows
// the answer; the menu's close stays open with it). The run goes on to its end, and the next close
// of the menu ends the program by itself.
struct CasoCorsa {
    const char *nome;
    int voce;
    // The user's steps up to the point of the run where the program is held, or where the run
    // waits on the user.
    std::function<void(PilotaProgramma &)> fermaNellaCorsa;
    // How what the run says at its end begins, one text a message.
    QStringList fine = {};
    // Where the run waits on the user rather than being held: the user's step that lets it go on.
    std::function<void(PilotaProgramma &)> riprendi = {};
};

struct StradaFine {
    const char *nome;
    bool menuChiuso; // the menu's close, else its "Chiudi programma"
};

using FineInCorsa = std::tuple<CasoCorsa, StradaFine>;

class FineDuranteUnaCorsa : public MenuEProgrammaConLaDemo, public ::testing::WithParamInterface<FineInCorsa>
{
protected:
    // Enough entries for every register of the demo and cash-basis invoices in the simulated days.
    FineDuranteUnaCorsa() { m_registrazioni = 60; }
};

TEST_P(FineDuranteUnaCorsa, LaFinestraRifiutaELaCorsaVaAllaFine)
{
    const auto &[caso, strada] = GetParam();
    const int programmi = m_pilota.Programmi() + 1;
    ASSERT_TRUE(m_finestra->Avvia(caso.voce));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(programmi))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    ASSERT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    const qint64 pid = Pid();
    const QString finestre = Finestre().join(QStringLiteral(", "));

    caso.fermaNellaCorsa(m_pilota);
    if (caso.riprendi)
        ASSERT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    else
        ASSERT_TRUE(m_pilota.AttendiFermo())
            << m_pilota.Errori().join(u'|').toStdString() << Messaggi().toStdString();
    const qsizetype mostrati = m_pilota.Testi().size();
    QString inAttesa;
    if (strada.menuChiuso) {
        m_finestra->close();
        inAttesa = QStringLiteral("Chiusura del menu: si attende la fine dei programmi aperti");
    } else {
        Controllo<QPushButton>("ComFine")->click();
        inAttesa = QStringLiteral("Inviato: fine");
    }
    // Whatever the program answered, it is let go only then. While it has not, the menu's close
    // may name it as asking its user (its message is up): the menu waits on, and so does the test.
    const bool risposto = QTest::qWaitFor(
        [&] {
            return !m_finestra->isVisible() ||
                   (Stato() != inAttesa && !Stato().startsWith(QStringLiteral("Chiusura del menu:")));
        },
        kAttesaMassimaMs);
    const QString risposta = Stato();
    if (caso.riprendi)
        caso.riprendi(m_pilota);
    else
        m_pilota.Prosegui();
    ASSERT_TRUE(risposto) << Messaggi().toStdString();
    EXPECT_EQ(risposta,
              strada.menuChiuso
                  ? QStringLiteral("Il menu resta aperto: il programma %1 non si è chiuso (No Chiudi: "
                                   "una sua finestra non si chiude, per esempio perché una stampa è "
                                   "in corso). Chiudere il menu quando avrà finito.")
                        .arg(finestre)
                  : QStringLiteral("Risposta a fine: No Chiudi"));
    EXPECT_TRUE(m_finestra->isVisible());

    // The run went on to its end with nothing more to say than the refusal and its own last word.
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    EXPECT_TRUE(InVita(pid)) << Messaggi().toStdString();
    const QStringList dopo = m_pilota.Testi().mid(mostrati);
    ASSERT_EQ(dopo.size(), caso.fine.size() + 1) << dopo.join(u'|').toStdString();
    EXPECT_EQ(dopo.first(), QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma"));
    for (qsizetype i = 0; i < caso.fine.size(); ++i)
        EXPECT_TRUE(dopo.at(i + 1).startsWith(caso.fine.at(i))) << dopo.at(i + 1).toStdString();
    m_finestra->close();
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
    m_finestra.reset();
}

void PrintTo(const FineInCorsa &caso, std::ostream *os)
{
    *os << std::get<0>(caso).nome << ' ' << std::get<1>(caso).nome;
}

INSTANTIATE_TEST_SUITE_P(
    Corse, FineDuranteUnaCorsa,
    ::testing::Combine(
        ::testing::Values(CasoCorsa{"ProvaDiLuglioConIvaPerCassa", 3,
                                    [](PilotaProgramma &pilota) {
                                        pilota.ImpostaScelta([](const PilotaProgramma::Finestra &f) {
                                            return f.testo == QStringLiteral("Confermi la chiusura IVA ?")
                                                       ? 0
                                                       : int(f.pulsanti.size()) - 1;
                                        });
                                        pilota.Clic(QStringLiteral("Txt(30)"), QStringLiteral("7"));
                                        // Held in the day loop of the cash-basis simulation.
                                        pilota.ClicEFerma(QStringLiteral("ComStampa"),
                                                          QStringLiteral("txtInElab"));
                                    }},
                          CasoCorsa{"RegistroFraAltriDatiEStampa",
                                    0,
                                    [](PilotaProgramma &pilota) {
                                        pilota.Clic(QStringLiteral("Txt(10)"), QStringLiteral("01/01/2024"));
                                        pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("31/12/2024"));
                                        pilota.Clic(QStringLiteral("Txt(40)"), QStringLiteral("V"));
                                        pilota.Clic(QStringLiteral("ComStampa"));
                                        // The sales register's per-book window open, its "&Stampa" clicked:
                                        // held once that window has gone, before the book prints.
                                        EXPECT_TRUE(pilota.AttendiQuiete())
                                            << pilota.Errori().join(u'|').toStdString();
                                        pilota.ClicEFerma(QStringLiteral("ComStampa"));
                                    },
                                    {QStringLiteral("La stampa è stata inviata alla stampante grafica")}},
                          CasoCorsa{"SituazioneIvaPerCassa",
                                    5,
                                    [](PilotaProgramma &pilota) {
                                        // Held in the day loop of its simulation, the engine's progress
                                        // window up.
                                        pilota.ClicEFerma(QStringLiteral("ComStampa"),
                                                          QStringLiteral("txtInElab"));
                                    },
                                    // No invoice of the scheme is left open at the year's end.
                                    {QStringLiteral("Non ci sono dati nell'intervallo richiesto")}}),
        ::testing::Values(StradaFine{"ChiudiProgramma", false}, StradaFine{"ChiusuraDelMenu", true})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
    });

// The VAT register's loop waiting on its per-book window: the user lets the run go on with that
// window's "&Stampa" once the end was refused.
INSTANTIATE_TEST_SUITE_P(
    CorseInAttesa, FineDuranteUnaCorsa,
    ::testing::Combine(::testing::Values(CasoCorsa{
                           "RegistroInAttesaDellaFinestraDelLibro",
                           0,
                           [](PilotaProgramma &pilota) {
                               pilota.Clic(QStringLiteral("Txt(10)"), QStringLiteral("01/01/2024"));
                               pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("31/12/2024"));
                               pilota.Clic(QStringLiteral("Txt(40)"), QStringLiteral("V"));
                               pilota.Clic(QStringLiteral("ComStampa"));
                           },
                           {QStringLiteral("La stampa è stata inviata alla stampante grafica")},
                           [](PilotaProgramma &pilota) { pilota.Clic(QStringLiteral("ComStampa")); }}),
                       ::testing::Values(StradaFine{"ChiudiProgramma", false},
                                         StradaFine{"ChiusuraDelMenu", true})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
    });

// The windows of every program on the X display, as a user of the desktop sees them: the stack of
// the top-level windows on screen and the one the keyboard types into, by their titles. The queries
// go over the test's own connection to the display, so what the test's windows asked of it before
// (a window raised) is done when they are answered.
class SchermoX
{
public:
    SchermoX()
    {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            m_c = x11->connection();
    }
    ~SchermoX()
    {
        if (m_sonda) {
            xcb_destroy_window(m_c, m_sonda);
            xcb_flush(m_c);
        }
    }
    SchermoX(const SchermoX &) = delete;
    SchermoX &operator=(const SchermoX &) = delete;
    bool Collegato() const { return m_c != nullptr; }

    // The titles of the windows on screen, from the bottom of the stack to its top.
    QStringList Pila() const
    {
        QStringList titoli;
        const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, radice), nullptr), &free);
        if (!albero)
            return titoli;
        const xcb_window_t *figli = xcb_query_tree_children(albero.get());
        for (int i = 0; i < xcb_query_tree_children_length(albero.get()); ++i) {
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, figli[i]), nullptr),
                &free);
            if (attributi && attributi->map_state == XCB_MAP_STATE_VIEWABLE)
                titoli << Titolo(figli[i]);
        }
        return titoli;
    }
    // The title of the window the keyboard types into.
    QString Fuoco() const
    {
        const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> fuoco(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr), &free);
        return fuoco && fuoco->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? Titolo(fuoco->focus) : QString();
    }

    // Under a window manager: the windows it manages, from the bottom of its stack to its top, or
    // in the order they were mapped.
    QList<xcb_window_t> Gestite(bool pila) const
    {
        const QList<quint32> v =
            Valori(Radice(), Atomo(pila ? "_NET_CLIENT_LIST_STACKING" : "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        return QList<xcb_window_t>(v.begin(), v.end());
    }
    QString TitoloDi(xcb_window_t finestra) const { return Titolo(finestra); }
    // The window a window is transient for (WM_TRANSIENT_FOR), 0 when none.
    xcb_window_t TransitoriaPer(xcb_window_t finestra) const
    {
        const QList<quint32> v = Valori(finestra, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        return v.isEmpty() ? 0 : v.first();
    }
    // The names of the window's states (_NET_WM_STATE).
    QStringList Stati(xcb_window_t finestra) const
    {
        QStringList nomi;
        for (const quint32 a : Valori(finestra, Atomo("_NET_WM_STATE"), XCB_ATOM_ATOM)) {
            const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> n(
                xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr), &free);
            if (n)
                nomi << QString::fromLatin1(xcb_get_atom_name_name(n.get()),
                                            xcb_get_atom_name_name_length(n.get()));
        }
        return nomi;
    }
    // Where the window is on the screen with the frame the window manager draws around it.
    QRect ConCornice(xcb_window_t finestra) const
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, finestra), nullptr), &free);
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> t(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, finestra, Radice(), 0, 0),
                                            nullptr),
            &free);
        if (!g || !t)
            return {};
        const QList<quint32> c = Valori(finestra, Atomo("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        const QMargins cornice =
            c.size() == 4 ? QMargins(int(c[0]), int(c[2]), int(c[1]), int(c[3])) : QMargins();
        return QRect(t->dst_x, t->dst_y, g->width, g->height).marginsAdded(cornice);
    }
    // A click of the mouse's left button at a point of the screen, as the user's hand gives it to the
    // display (XTEST); true once the window manager has handled it.
    bool Clic(const QPoint &punto)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Radice(), int16_t(punto.x()),
                            int16_t(punto.y()), 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        return Sincronizza();
    }
    // True once the window manager has handled what the display gave it before: it answers, in
    // its turn, a request for the frame of a window of the test's own that it does not manage. A
    // window manager still starting drops such requests: the request goes again until answered.
    bool Sincronizza()
    {
        const xcb_atom_t cornice = Atomo("_NET_FRAME_EXTENTS");
        if (!m_sonda) {
            m_sonda = xcb_generate_id(m_c);
            xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_sonda, Radice(), 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        xcb_delete_property(m_c, m_sonda, cornice);
        const QDeadlineTimer scadenza(kAttesaMassimaMs);
        while (!scadenza.hasExpired()) {
            xcb_client_message_event_t richiesta{};
            richiesta.response_type = XCB_CLIENT_MESSAGE;
            richiesta.format = 32;
            richiesta.window = m_sonda;
            richiesta.type = Atomo("_NET_REQUEST_FRAME_EXTENTS");
            xcb_send_event(m_c, 0, Radice(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&richiesta));
            xcb_flush(m_c);
            if (QTest::qWaitFor([&] { return !Valori(m_sonda, cornice, XCB_ATOM_CARDINAL).isEmpty(); }, 200))
                return true;
        }
        return false;
    }
    // A window manager has taken the display: it names the window that proves it.
    bool ConGestore() const
    {
        return !Valori(Radice(), Atomo("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).isEmpty();
    }

private:
    xcb_window_t Radice() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    QList<quint32> Valori(xcb_window_t finestra, xcb_atom_t proprieta, xcb_atom_t tipo) const
    {
        QList<quint32> valori;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> p(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, finestra, proprieta, tipo, 0, 4096),
                                   nullptr),
            &free);
        if (!p || p->format != 32)
            return valori;
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(p.get()));
        for (int i = 0; i < xcb_get_property_value_length(p.get()) / 4; ++i)
            valori << v[i];
        return valori;
    }
    xcb_atom_t Atomo(const char *nome) const
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> a(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(nome)), nome), nullptr),
            &free);
        return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    QString Titolo(xcb_window_t finestra) const
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> p(
            xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, finestra, Atomo("_NET_WM_NAME"), Atomo("UTF8_STRING"), 0, 1024),
                nullptr),
            &free);
        if (!p)
            return QString();
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(p.get())),
                                 xcb_get_property_value_length(p.get()));
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_sonda = 0; // the window of Sincronizza's requests
};

// The whole demo company, whose activity 02 has cash-basis invoices to list.
class MenuEProgrammaSullaDemo : public MenuEProgrammaConLaDemo
{
protected:
    MenuEProgrammaSullaDemo() { m_registrazioni = OpzioniDemo().registrazioni; }
};

// The menu closed while the cash-basis situation waits on its preview: the program says in a
// message of its own that it cannot end ("Stampa ancora attiva..."), and once the menu names it as
// waiting for its user, that message is still the window in front and the keyboard still types
// into it: the menu's notice does not come over it. On a real X display (ctest runs it under
// xvfb-run), where the windows of different programs stack; under the offscreen platform each
// program has a screen of its own.
TEST_F(MenuEProgrammaSullaDemo, LaDomandaDelProgrammaRestaDavanti)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP()
            << "the programs' windows stack only on an X display: ctest runs this test under xvfb-run";
    SchermoX schermo;
    ASSERT_TRUE(schermo.Collegato());
    ASSERT_TRUE(m_finestra->Avvia(5));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(1))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    const qint64 pid = Pid();
    // The situation of activity 02 to the screen: the window waits on its preview, whose arrows
    // are enabled once it shows its page.
    m_pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("02"));
    m_pilota.Clic(QStringLiteral("cmdStaVid"));
    m_pilota.Clic(QStringLiteral("imaMuovi(1)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pilota.Cliccati().size() == 3; }, kAttesaMassimaMs))
        << m_pilota.Errori().join(u'|').toStdString() << Messaggi().toStdString();
    const QString attiva = QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");
    m_pilota.ImpostaScelta([attiva](const PilotaProgramma::Finestra &f) {
        return f.testo == attiva ? PilotaProgramma::Aspetta : int(f.pulsanti.size()) - 1;
    });

    m_finestra->close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Stato().startsWith(QStringLiteral("Chiusura del menu: il programma")) &&
                   m_pilota.Testi().contains(attiva);
        },
        kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    const PilotaProgramma::Finestra domanda = m_pilota.Finestre().last();
    ASSERT_EQ(domanda.testo, attiva);
    // On screen a title may carry the program's name after it.
    const QStringList pila = schermo.Pila();
    EXPECT_TRUE(!pila.isEmpty() && pila.last().startsWith(domanda.titolo))
        << "in front: " << pila.value(pila.size() - 1).toStdString()
        << "; the question: " << domanda.titolo.toStdString()
        << "; the stack: " << pila.join(u'|').toStdString();
    EXPECT_TRUE(schermo.Fuoco().startsWith(domanda.titolo)) << schermo.Fuoco().toStdString();

    // The user answers: the program stays with its preview. The user leaves the preview and, once
    // the window takes input again (its activity field enabled), closes the menu again: the
    // program ends by itself.
    m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &f) { return int(f.pulsanti.size()) - 1; });
    m_pilota.RispondiAspettate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stato().startsWith(QStringLiteral("Il menu resta aperto")); },
                                kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    m_pilota.Clic(QStringLiteral("ComEsci"));
    m_pilota.Clic(QStringLiteral("Txt(20)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pilota.Cliccati().size() == 5; }, kAttesaMassimaMs))
        << m_pilota.Errori().join(u'|').toStdString();
    m_finestra->close();
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
}

// The menu closed while the journal's print to the printer shows its end message: the program
// answers that a dialog is open ("Maschera Modal"), and the menu, which stays open saying so, does
// not come over that message: the message is still the window in front and the keyboard still
// types into it, so that Enter answers what the user sees. On a real X display, as above.
TEST_F(MenuEProgramma, IlDialogoDelProgrammaRestaDavanti)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP()
            << "the programs' windows stack only on an X display: ctest runs this test under xvfb-run";
    SchermoX schermo;
    ASSERT_TRUE(schermo.Collegato());
    const qint64 pid = AvviaGiornale();
    const auto fineStampa = [](const QString &testo) {
        return testo.startsWith(QStringLiteral("La stampa è stata inviata alla stampante"));
    };
    m_pilota.ImpostaScelta([fineStampa](const PilotaProgramma::Finestra &f) {
        return fineStampa(f.testo) ? PilotaProgramma::Aspetta : int(f.pulsanti.size()) - 1;
    });
    m_pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("01/01/2024"));
    m_pilota.Clic(QStringLiteral("Txt(30)"), QStringLiteral("31/12/2024"));
    m_pilota.Clic(QStringLiteral("OptOrdinamento(0)"));
    m_pilota.Clic(QStringLiteral("ComStampa"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::ranges::any_of(m_pilota.Testi(), fineStampa); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    const PilotaProgramma::Finestra messaggio = m_pilota.Finestre().last();
    ASSERT_TRUE(fineStampa(messaggio.testo)) << messaggio.testo.toStdString();

    m_finestra->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stato().startsWith(QStringLiteral("Il menu resta aperto")); },
                                kAttesaMassimaMs))
        << Stato().toStdString() << Messaggi().toStdString();
    EXPECT_EQ(Stato(),
              QStringLiteral("Il menu resta aperto: il programma Stampa Giornale Bollato (frmStaGioBol) "
                             "non si è chiuso (Maschera Modal: ha una finestra di dialogo aperta). "
                             "Chiudere il menu quando avrà finito."));
    EXPECT_TRUE(m_finestra->isVisible());
    // On screen a title may carry the program's name after it.
    const QStringList pila = schermo.Pila();
    EXPECT_TRUE(!pila.isEmpty() && pila.last().startsWith(messaggio.titolo))
        << "in front: " << pila.value(pila.size() - 1).toStdString()
        << "; the message: " << messaggio.titolo.toStdString()
        << "; the stack: " << pila.join(u'|').toStdString();
    EXPECT_TRUE(schermo.Fuoco().startsWith(messaggio.titolo)) << schermo.Fuoco().toStdString();

    // The user answers the message, then closes the menu again: the program ends by itself.
    m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &f) { return int(f.pulsanti.size()) - 1; });
    m_pilota.RispondiAspettate();
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    m_finestra->close();
    FinitoDaSe(pid);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_finestra->isVisible(); }, kAttesaMassimaMs))
        << Stato().toStdString();
}

// The program under the window manager of the offices' desktops (openbox) on a screen of theirs:
// ctest runs these tests under xvfb-run at 1366x768, naming the window manager in SF_OPENBOX. The
// window manager is started for the test and ended with it. The program's default printer is the
// private scheduler's queue that refuses every job.
class MenuEProgrammaSottoUnGestore : public MenuEProgrammaConLaDemo
{
protected:
    // Sales of the year on the register the test prints, VAT-updated as a final print needs them.
    MenuEProgrammaSottoUnGestore() { m_registrazioni = 60; }

    void SetUp() override
    {
        ApplicazioneTest();
        if (QGuiApplication::platformName() != u"xcb" || qEnvironmentVariableIsEmpty("SF_OPENBOX"))
            GTEST_SKIP() << "the windows stack under a window manager on an X display only: ctest runs this "
                            "test under xvfb-run with openbox (SF_OPENBOX)";
        m_schermo = std::make_unique<SchermoX>();
        ASSERT_TRUE(m_schermo->Collegato());
        m_gestore.setProcessChannelMode(QProcess::MergedChannels);
        m_gestore.start(qEnvironmentVariable("SF_OPENBOX"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(m_gestore.waitForStarted(kAttesaMassimaMs)) << m_gestore.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return m_schermo->ConGestore() || m_gestore.state() != QProcess::Running; },
            kAttesaMassimaMs));
        ASSERT_TRUE(m_schermo->ConGestore() && m_schermo->Sincronizza())
            << "the window manager did not take the display: " << m_gestore.readAll().toStdString();
        qputenv("PRINTER", "rifiuta");
        MenuEProgrammaConLaDemo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpzioniDemo opzioni;
        opzioni.registrazioni = m_registrazioni;
        const QString errore = AggiornamentoIvaDemo::Aggiorna(m_dir.filePath(QStringLiteral("demo.sqlite")),
                                                              opzioni, QDate(opzioni.anno, 12, 31));
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    }

    void TearDown() override
    {
        MenuEProgrammaConLaDemo::TearDown();
        qunsetenv("PRINTER");
        if (m_gestore.state() != QProcess::NotRunning) {
            m_gestore.terminate();
            if (!m_gestore.waitForFinished(kAttesaMassimaMs)) {
                m_gestore.kill();
                m_gestore.waitForFinished(kAttesaMassimaMs);
            }
        }
    }

    // The windows the window manager manages that bear the title titolo, in the order they were
    // mapped (on screen the title may carry the program's name after it).
    QList<xcb_window_t> ConTitolo(const QString &titolo) const
    {
        QList<xcb_window_t> r;
        for (const xcb_window_t w : m_schermo->Gestite(false)) {
            const QString t = m_schermo->TitoloDi(w);
            if (t == titolo || t.startsWith(titolo + QStringLiteral(" \u2014 ")))
                r << w;
        }
        return r;
    }

    // How the program's newest window titled titolo stands on screen over the window titled
    // bloccata that it blocks: "<nome>: sopra <the window it is transient for>, <modale | non
    // modale>, <resta davanti | va sotto> al clic su <the window clicked>". The click is the mouse's
    // left button on a point of the blocked window that no other window covers or, when a bigger
    // window in front of it covers it whole, of the window that one stands over.
    // The window is the one the agent named by its X id where it named one: a window of the same
    // title going away (the print's progress window, before the printer's refusal) may still be
    // managed when the agent tells of the new one.
    QString Osserva(const QString &nome, const QString &titolo, const QString &bloccata,
                    xcb_window_t nativa = 0)
    {
        xcb_window_t modale = 0;
        if (!QTest::qWaitFor(
                [&] {
                    if (nativa) {
                        modale = ConTitolo(titolo).contains(nativa) ? nativa : 0;
                        return modale != 0;
                    }
                    const QList<xcb_window_t> mappate = ConTitolo(titolo);
                    modale = mappate.isEmpty() ? 0 : mappate.last();
                    return modale && !m_osservate.contains(modale);
                },
                kAttesaMassimaMs))
            return nome + QStringLiteral(": non sullo schermo");
        m_osservate << modale;
        QList<xcb_window_t> candidate = ConTitolo(bloccata);
        candidate.removeAll(modale);
        if (candidate.isEmpty())
            return nome + QStringLiteral(": nessuna finestra ") + bloccata;
        const xcb_window_t sotto = candidate.first();
        const xcb_window_t transitoria = m_schermo->TransitoriaPer(modale);
        const QString sopra =
            transitoria == sotto ? bloccata
            : transitoria ? QStringLiteral("un'altra finestra \"%1\"").arg(m_schermo->TitoloDi(transitoria))
                          : QStringLiteral("nessuna finestra");
        const bool modaleAlGestore = m_schermo->Stati(modale).contains(u"_NET_WM_STATE_MODAL");

        // The blocked window, else the window it stands over, and so on: the first with a point free.
        QList<xcb_window_t> pila = m_schermo->Gestite(true);
        QRect bersaglio;
        xcb_window_t cliccata = sotto;
        while (cliccata && pila.contains(cliccata)) {
            QRegion libera(m_schermo->ConCornice(cliccata));
            for (qsizetype i = pila.indexOf(cliccata) + 1; i < pila.size(); ++i)
                libera -= m_schermo->ConCornice(pila.at(i));
            for (const QRect &r : libera)
                if (r.width() * r.height() > bersaglio.width() * bersaglio.height())
                    bersaglio = r;
            if (!bersaglio.isEmpty())
                break;
            cliccata = m_schermo->TransitoriaPer(cliccata);
        }
        if (bersaglio.isEmpty())
            return nome + QStringLiteral(": ") + bloccata + QStringLiteral(" tutta coperta");
        if (!m_schermo->Clic(bersaglio.center()))
            return nome + QStringLiteral(": il gestore delle finestre non risponde");
        pila = m_schermo->Gestite(true);
        const bool davanti =
            pila.indexOf(modale) > pila.indexOf(sotto) && pila.indexOf(modale) > pila.indexOf(cliccata);
        return QStringLiteral("%1: sopra %2, %3, %4 al clic su %5")
            .arg(nome, sopra, modaleAlGestore ? QStringLiteral("modale") : QStringLiteral("non modale"),
                 davanti ? QStringLiteral("resta davanti") : QStringLiteral("va sotto"),
                 m_schermo->TitoloDi(cliccata).section(QStringLiteral(" \u2014 "), 0, 0));
    }

    // The program's next modal display, told by its agent: its text begins with testo; looked at
    // on screen over the window titled bloccata (Osserva), then answered with the button premi or,
    // where the window takes no keys to close (the destination dialog), by a click of the mouse on
    // its control clic.
    QString Rispondi(const QString &nome, const QString &testo, const QString &bloccata, int premi,
                     const QString &clic = {})
    {
        if (!QTest::qWaitFor([this] { return m_pilota.Finestre().size() > m_servite; }, kAttesaMassimaMs))
            return nome + QStringLiteral(": non mostrata (") + Messaggi() + u')';
        const PilotaProgramma::Finestra f = m_pilota.Finestre().at(m_servite++);
        EXPECT_TRUE(f.testo.startsWith(testo)) << f.testo.toStdString();
        const QString visto = Osserva(nome, f.titolo, bloccata, xcb_window_t(f.nativa));
        if (!clic.isEmpty()) {
            m_pilota.Clic(clic);
            return visto;
        }
        m_pilota.ImpostaScelta([premi](const PilotaProgramma::Finestra &) { return premi; });
        m_pilota.RispondiAspettate();
        m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &) { return PilotaProgramma::Aspetta; });
        return visto;
    }

    std::unique_ptr<SchermoX> m_schermo;
    QProcess m_gestore;
    QList<xcb_window_t> m_osservate; // the windows Osserva has looked at
    qsizetype m_servite = 0;         // the agent's windows Rispondi has answered
};

// Under the window manager, each modal window of a run stays in front of the window it blocks: it is
// transient for that window and modal to the window manager, and a click of the mouse on the blocked
// window leaves it in front. The run: the register window's notice at its opening, the final print
// of book V with its per-book window, the printer's refusal and what it leaves to recover, the next
// print's notice and the recovery window it opens over the register window, and the destination
// dialog opened from the recovery window (its parent is the register window, but it blocks the
// recovery window the user is in).
TEST_F(MenuEProgrammaSottoUnGestore, OgniFinestraModaleRestaDavantiAQuellaCheBlocca)
{
    const QString registro = QStringLiteral("Registri IVA - Azienda dimostrativa");
    const QString recupero = QStringLiteral("Recupero Eaborazione Interrotta - Azienda dimostrativa");
    // Every window the program waits on waits for the test too, which looks at it on screen first.
    m_pilota.ImpostaScelta([](const PilotaProgramma::Finestra &) { return PilotaProgramma::Aspetta; });
    ASSERT_TRUE(m_finestra->Avvia(0));
    ASSERT_TRUE(m_pilota.AttendiProgrammi(1))
        << "the program's agent did not connect: " << m_pilota.Errori().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Finestre().isEmpty(); }, kAttesaMassimaMs))
        << Messaggi().toStdString();
    const qint64 pid = Pid();

    QStringList visti;
    visti << Rispondi(QStringLiteral("avviso all'apertura"),
                      QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI"), registro, 0);
    m_pilota.Clic(QStringLiteral("OptTipoStampa(1)"));
    m_pilota.Clic(QStringLiteral("Txt(10)"), QStringLiteral("01/01/2024"));
    m_pilota.Clic(QStringLiteral("Txt(20)"), QStringLiteral("31/12/2024"));
    m_pilota.Clic(QStringLiteral("Txt(40)"), QStringLiteral("V"));
    m_pilota.Clic(QStringLiteral("ComStampa"));
    visti << Osserva(QStringLiteral("finestra del libro"),
                     QStringLiteral("Registri IVAi - Azienda dimostrativa"), registro);
    m_pilota.Clic(QStringLiteral("ComStampa"));
    visti << Rispondi(QStringLiteral("rifiuto della stampante"),
                      QStringLiteral("(Registro delle fatture emesse) Errore durante la stampa"), registro,
                      0);
    visti << Rispondi(QStringLiteral("stampa non completata"),
                      QStringLiteral("La stampa definitiva del registro \"V\" non è stata completata"),
                      registro, 0);
    m_pilota.Clic(QStringLiteral("ComStampa"));
    visti << Rispondi(QStringLiteral("stampa interrotta"),
                      QStringLiteral("Una stampa definitiva dei registri IVA risulta interrotta"), registro,
                      0);
    visti << Osserva(QStringLiteral("finestra di recupero"), recupero, registro);
    m_pilota.Clic(QStringLiteral("comSceStam"));
    visti << Rispondi(QStringLiteral("scelta della destinazione"), QStringLiteral("Stampante: rifiuta"),
                      recupero, 0, QStringLiteral("ComChiudi"));
    // The destination dialog covers the recovery window whole: the click goes to the register window.
    const auto davanti = [](const char *nome, const QString &bloccata, const QString &cliccata) {
        return QStringLiteral("%1: sopra %2, modale, resta davanti al clic su %3")
            .arg(QString::fromUtf8(nome), bloccata, cliccata);
    };
    EXPECT_EQ(visti.join(u'\n'), QStringList({davanti("avviso all'apertura", registro, registro),
                                              davanti("finestra del libro", registro, registro),
                                              davanti("rifiuto della stampante", registro, registro),
                                              davanti("stampa non completata", registro, registro),
                                              davanti("stampa interrotta", registro, registro),
                                              davanti("finestra di recupero", registro, registro),
                                              davanti("scelta della destinazione", recupero, registro)})
                                     .join(u'\n'));

    // The user leaves the recovery for later: the register window closes with it, and the program
    // ends by itself.
    m_pilota.Clic(QStringLiteral("ComEsci"));
    FinitoDaSe(pid);
}

// Another terminal writes the company file when the journal's final print would write it: the
// program says that the company is in use in the words of the opening, alone (no error number, no
// error line of its own), and writes nothing; the program goes on.
TEST_F(MenuEProgramma, LaDittaInUsoSiDiceDaSola)
{
    m_menu.impostaParametro(QStringLiteral("ConnectDBAzie"),
                            Variant(QStringLiteral("QSQLITE_BUSY_TIMEOUT=300")));
    const qint64 pid = AvviaGiornale();
    const QString file = m_dir.filePath(QStringLiteral("demo.sqlite"));
    const QString inUso = DbConnessioni::MsgInUso(QFileInfo(file).absoluteFilePath());
    AltraScrittura altro(file);
    ASSERT_TRUE(altro.Attiva());
    const int prima = m_pilota.Testi().size();
    RichiestaGiornale(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_pilota.Testi().mid(prima).join(u'|').contains(QStringLiteral("La ditta è in uso")); },
        kAttesaMassimaMs))
        << Messaggi().toStdString();
    EXPECT_TRUE(m_pilota.AttendiQuiete()) << m_pilota.Errori().join(u'|').toStdString();
    const QStringList mostrati = m_pilota.Testi().mid(prima);
    ASSERT_EQ(mostrati.size(), 2) << mostrati.join(u'|').toStdString();
    EXPECT_TRUE(mostrati.first().contains(QStringLiteral("stampa definitiva")))
        << mostrati.first().toStdString();
    EXPECT_EQ(mostrati.last(), inUso);
    EXPECT_EQ(DaStampare(), m_registrazioni);
    EXPECT_TRUE(InVita(pid));
    EXPECT_EQ(Finestre(), QStringList{QStringLiteral("Stampa Giornale Bollato (frmStaGioBol)")});
}

} // namespace

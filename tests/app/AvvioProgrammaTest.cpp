// Starts the real stampe-fiscali against a menu running in this process.
#include "Attesa.h"
#include "FineProgramma.h"
#include "MenuServer.h"
#include "MenuServerThread.h"
#include "PilotaProgramma.h"
#include "SchemaDb.h"
#include "StampaQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace
{

QCoreApplication *Applicazione()
{
    static int argc = 1;
    static char nome[] = "AvvioProgrammaTest";
    static char *argv[] = {nome, nullptr};
    static QCoreApplication *app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return app;
}

// The notices the register, journal, margin-scheme and settlement windows give once they show
// (their start-up timer); the journal's second one on a company not in ordinary accounting, as
// the test's empty company is.
const QString kAvvisoRegistrazioni =
    QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");
const QString kAvvisoSemplificata = QStringLiteral(
    "ATTENZIONE: AZIENDA IN REGIME DI SEMPLIFICATA O FORFETTARIA. QUESTA STAMPA NON HA VALORE FISCALE");

struct Chiamata {
    QString operazione;
    QList<Variant> argomenti;
};

bool Attendi(const std::function<bool()> &condizione, int millisecondi = kAttesaMassimaMs)
{
    QElapsedTimer t;
    t.start();
    while (!condizione()) {
        if (t.elapsed() > millisecondi)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

class AvvioProgramma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Applicazione();
        ASSERT_TRUE(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("azienda.sqlite"));
        QString errore;
        ASSERT_TRUE(SchemaDb::CreaFileAzienda(m_db, &errore)) << errore.toStdString();
        const QString comune = m_dir.filePath(QStringLiteral("comune.ini"));
        m_ini = m_dir.filePath(QStringLiteral("terminale.ini"));
        Scrivi(comune, "[Base]\nDirImmagini=immagini\n");
        Scrivi(m_ini, "[Parametri Generali]\nOrdIniDBase=" + comune.toUtf8() + "\n");
        m_istanza = QStringLiteral("prova-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // A runtime folder of the user's own, as a desktop session gives (Qt warns without one);
        // the program inherits it and finds the menu's socket there.
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        m_pilota = std::make_unique<PilotaProgramma>();

        m_menu = std::make_unique<MenuServerThread>();
        MenuServer &s = m_menu->server();
        s.impostaParametro(QStringLiteral("NomeDBAzie"), Variant(m_db));
        s.impostaParametro(QStringLiteral("VersMenu"), Variant(QStringLiteral("1.07")));
        s.impostaNomeTerminale(QStringLiteral("T1"));
        s.impostaDataLavoro(QDate(2024, 12, 31));
        s.impostaPathIniTerminale(m_ini);
        QObject::connect(
            &s, &MenuServer::richiestaEseguita, &s,
            [this](quint32, const QString &operazione, const QList<Variant> &argomenti) {
                QMutexLocker l(&m_mutex);
                m_chiamate << Chiamata{operazione, argomenti};
            },
            Qt::DirectConnection);
    }

    void TearDown() override
    {
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
        if (m_menu)
            m_menu->ferma();
    }

    static void Scrivi(const QString &percorso, const QByteArray &testo)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    void AvviaMenu()
    {
        QString errore;
        ASSERT_TRUE(m_menu->avvia(m_istanza, &errore)) << errore.toStdString();
    }

    void Avvia(const QStringList &argomenti)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The program's message windows are answered by keyboard through the agent it loads.
        m_pilota->Prepara(env);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("dati")));
        // A terminal with printers: the private scheduler's queues, when it runs.
        if (!qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
            env.insert(QStringLiteral("CUPS_SERVER"), qEnvironmentVariable("SF_CUPS_SERVER"));

        m_processo.setProcessEnvironment(env);
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_errori.clear();
        m_processo.start(QStringLiteral(SF_PROGRAMMA), argomenti);
        ASSERT_TRUE(m_processo.waitForStarted(kAttesaMassimaMs));
        // A program whose agent did not connect would show its messages to nobody: the test stops.
        ASSERT_TRUE(m_pilota->AttendiProgrammi(++m_avviati))
            << "the program's agent did not connect; its standard error: "
            << Avvisi().join(u'|').toStdString();
    }

    QStringList Argomenti(const QString &finestra, const QString &p = QStringLiteral("STAMPEFISC REGIVA"))
    {
        return {QStringLiteral("/M") + m_istanza, QStringLiteral("/P") + p, QStringLiteral("/F") + finestra};
    }

    QList<Chiamata> Chiamate(const QString &operazione)
    {
        QMutexLocker l(&m_mutex);
        QList<Chiamata> r;
        for (const Chiamata &c : m_chiamate)
            if (c.operazione.compare(operazione, Qt::CaseInsensitive) == 0)
                r << c;
        return r;
    }

    // The texts of the message windows the program has shown so far.
    QStringList MessaggiOra()
    {
        QCoreApplication::processEvents();
        return m_pilota->Testi();
    }

    // The texts of the message windows the program showed, once it is idle: its window's start-up
    // timers run and every message answered, so that a message that comes late is among them.
    QStringList Messaggi()
    {
        EXPECT_TRUE(m_pilota->AttendiQuiete()) << m_pilota->Errori().join(u'|').toStdString();
        return MessaggiOra();
    }

    // Waits for the end of the program and answers its exit code; a program that did not end, or
    // ended by a signal, fails the test (-1).
    int Fine()
    {
        int codice = -1;
        EXPECT_TRUE(FineProgramma::Terminato(m_processo, kAttesaMassimaMs, &codice));
        return codice;
    }

    // What the program wrote on its standard error, without the notices of the offscreen platform.
    QStringList Avvisi()
    {
        m_errori += QString::fromLocal8Bit(m_processo.readAllStandardError());
        QStringList r;
        for (const QString &riga : m_errori.split(u'\n', Qt::SkipEmptyParts))
            if (!riga.startsWith(QLatin1String("This plugin does not support")))
                r << riga;
        return r;
    }

    // The window the program registers when the menu asks for window switching.
    QStringList FinestreRegistrate()
    {
        QStringList nomi;
        Attendi([this] {
            if (!Chiamate(QStringLiteral("AddSeg")).isEmpty() || m_processo.state() == QProcess::NotRunning)
                return true;
            for (const Chiamata &c : Chiamate(QStringLiteral("Richiesta")))
                if (c.argomenti.value(0).toString() == QLatin1String("AddSeg"))
                    return true;
            return false;
        });
        // Asked again only once the program has answered: a question asked again while the first
        // is still on its way would have the window registered twice.
        Attendi([&] {
            if (m_processo.state() == QProcess::NotRunning)
                return true;
            QString errore;
            m_menu->server().eseguiComando(QStringLiteral("preppassaa"), QString(), Variant(), &errore,
                                           kAttesaMassimaMs);
            nomi.clear();
            for (const Chiamata &c : Chiamate(QStringLiteral("RegistraFinestra")))
                nomi << c.argomenti.value(1).toString();
            return !nomi.isEmpty();
        });
        return nomi;
    }

    Variant ValoreAddSeg()
    {
        for (const Chiamata &c : Chiamate(QStringLiteral("Richiesta")))
            if (c.argomenti.value(0).toString() == QLatin1String("AddSeg"))
                return c.argomenti.value(2);
        return Variant();
    }

    QTemporaryDir m_dir;
    QString m_db, m_ini, m_istanza;
    std::unique_ptr<PilotaProgramma> m_pilota;
    std::unique_ptr<MenuServerThread> m_menu;
    QProcess m_processo;
    int m_avviati = 0; // programs started, each with its agent
    QString m_errori;
    QMutex m_mutex;
    QList<Chiamata> m_chiamate;
};

TEST_F(AvvioProgramma, SenzaMenuIlProgrammaTermina)
{
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    EXPECT_EQ(Fine(), 1);
    EXPECT_EQ(Messaggi(),
              QStringList{QStringLiteral("Il menu principale non è in esecuzione\r\n"
                                         "Questo programma non può essere eseguito autonomamente")});
}

TEST_F(AvvioProgramma, SwitchPDivideChiaveESecondaria)
{
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva"), QStringLiteral("  STAMPEFISC REG IVA ")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaRegIva")});
    const QList<ClienteMenu> clienti = m_menu->server().clienti();
    ASSERT_EQ(clienti.size(), 1);
    EXPECT_EQ(clienti.first().keyPrg, QStringLiteral("STAMPEFISC"));
    EXPECT_EQ(clienti.first().keySec, QStringLiteral("REG IVA"));
    // The first window is launched under the secondary key of the menu entry.
    EXPECT_EQ(Chiamate(QStringLiteral("RegistraFinestra")).first().argomenti.value(2).toString(),
              QStringLiteral("REG IVA"));
    EXPECT_EQ(Messaggi(), QStringList{kAvvisoRegistrazioni});
}

// The start hands its values to the print, dialog, lookup and help libraries: with a help file
// and the personal settings those read, the window opens and says only its start notice.
TEST_F(AvvioProgramma, AvvioCollegaIServiziDelleLibrerie)
{
    ComandoMenu lancio;
    lancio.osParam = QStringLiteral("/H") + m_dir.filePath(QStringLiteral("aiuto.map"));
    MenuServer &s = m_menu->server();
    s.impostaComandoCorr(lancio);
    s.impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("DecodHelpAbil"), Variant("S"));
    s.impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("TastierinoVirgola"), Variant("S"));
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaRegIva")});
    EXPECT_EQ(m_processo.state(), QProcess::Running);
    EXPECT_EQ(Messaggi(), QStringList{kAvvisoRegistrazioni});
}

struct CasoVersione {
    const char *versione;
    bool coppia;
};

class RegistrazioneMenu : public AvvioProgramma, public ::testing::WithParamInterface<CasoVersione>
{
};

TEST_P(RegistrazioneMenu, AddSegSecondoLaVersioneDelMenu)
{
    m_menu->server().impostaParametro(QStringLiteral("VersMenu"),
                                      Variant(QString::fromUtf8(GetParam().versione)));
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaGioBol")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaGioBol")});
    const Variant valore = ValoreAddSeg();
    const QString procCorr = m_menu->server().clienti().first().procCorr;
    if (GetParam().coppia) {
        ASSERT_TRUE(valore.isArray());
        ASSERT_EQ(valore.toArray().size(), 2);
        EXPECT_EQ(valore.toArray().at(0).toLong(), 35);
        EXPECT_EQ(valore.toArray().at(1).toString(), procCorr);
    } else {
        ASSERT_FALSE(valore.isArray());
        EXPECT_EQ(valore.toLong(), 35);
    }
    // The journal window says its start notices, whatever the menu's version.
    EXPECT_EQ(Messaggi(), (QStringList{kAvvisoRegistrazioni, kAvvisoSemplificata}));
}

INSTANTIATE_TEST_SUITE_P(Versioni, RegistrazioneMenu,
                         ::testing::Values(CasoVersione{"1.07", true}, CasoVersione{"1,07", true},
                                           CasoVersione{"1.06", false}, CasoVersione{"", false},
                                           CasoVersione{"nuova", false}));

struct CasoApertura {
    const char *chiesta;
    const char *registrata;
    // What the window says when it opens on the test's empty company, in order.
    QStringList messaggi;
};

class AperturaPerNome : public AvvioProgramma, public ::testing::WithParamInterface<CasoApertura>
{
};

TEST_P(AperturaPerNome, OgniFinestraSiApreSenzaRiguardoAlMaiuscolo)
{
    m_menu->server().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), Variant(QStringLiteral("s")));
    AvviaMenu();
    Avvia(Argomenti(QString::fromUtf8(GetParam().chiesta)));
    EXPECT_EQ(FinestreRegistrate(), QStringList{QString::fromUtf8(GetParam().registrata)});
    // The messages come as the window reads the year's data and once it shows: read once the
    // program is idle.
    EXPECT_EQ(Messaggi(), GetParam().messaggi);
}

// The settlement window finds no initial VAT data for the working year of an empty company; the
// summary settlement and the cash-basis situation open without a word.
INSTANTIATE_TEST_SUITE_P(
    Finestre, AperturaPerNome,
    ::testing::Values(
        CasoApertura{"frmstaregiva", "frmStaRegIva", {kAvvisoRegistrazioni}},
        CasoApertura{"FRMSTAGIOBOL", "frmStaGioBol", {kAvvisoRegistrazioni, kAvvisoSemplificata}},
        CasoApertura{"FrmRegIvaMargine", "frmRegIvaMargine", {kAvvisoRegistrazioni}},
        CasoApertura{"FrmChiuIva",
                     "frmChiuIva",
                     {QStringLiteral("Mancano i dati iniziali IVA dell'anno 2024 per l'attività \".\""),
                      kAvvisoRegistrazioni}},
        CasoApertura{"frmchiriep", "frmChiRiep", {}}, CasoApertura{"FrmStaIvaCassa", "frmStaIvaCassa", {}}),
    [](const auto &info) { return std::string(info.param.registrata); });

// The VAT register window is the real one of its subsystem, not the frame's shell: it registers
// with the menu under its own name and caption.
TEST_F(AvvioProgramma, RegistriIvaApreLaFinestraVera)
{
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaRegIva")});
    const QList<Chiamata> registrate = Chiamate(QStringLiteral("RegistraFinestra"));
    ASSERT_FALSE(registrate.isEmpty());
    EXPECT_EQ(registrate.first().argomenti.value(0).toString(), QStringLiteral("Stampa Registri IVA"));
    EXPECT_EQ(Messaggi(), QStringList{kAvvisoRegistrazioni});
}

// So is the journal window.
TEST_F(AvvioProgramma, GiornaleApreLaFinestraVera)
{
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaGioBol")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaGioBol")});
    const QList<Chiamata> registrate = Chiamate(QStringLiteral("RegistraFinestra"));
    ASSERT_FALSE(registrate.isEmpty());
    EXPECT_EQ(registrate.first().argomenti.value(0).toString(), QStringLiteral("Stampa Giornale Bollato"));
    EXPECT_EQ(Messaggi(), (QStringList{kAvvisoRegistrazioni, kAvvisoSemplificata}));
}

// "fine" from the menu ends the program with its status 0 and nothing on standard error. (The
// cash-basis situation opens with no notice of its own: no message window is up when "fine"
// comes, which would answer "Maschera Modal".)
TEST_F(AvvioProgramma, FineDalMenuTerminaSenzaAvvisiDiQt)
{
    // Without printers the window's load says so in a message of its own, which is not this test's
    // business: the program prints on the private scheduler's queues.
    if (qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("frmStaIvaCassa")));
    ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaIvaCassa")});
    QString errore;
    const auto r = m_menu->server().eseguiComando(QStringLiteral("fine"), QString(), Variant(), &errore,
                                                  kAttesaMassimaMs);
    ASSERT_TRUE(r.has_value()) << errore.toStdString();
    EXPECT_EQ(*r, Variant(QString()));
    EXPECT_EQ(Fine(), 0);
    EXPECT_EQ(Avvisi(), QStringList()) << Avvisi().join(u'|').toStdString();
}

TEST_F(AvvioProgramma, NomeSconosciutoOVuotoTermina)
{
    for (const QString &nome : {QStringLiteral("FrmNessuna"), QString()}) {
        m_chiamate.clear();
        m_pilota->Azzera();
        if (!m_menu->server().attivo())
            AvviaMenu();
        Avvia(Argomenti(nome));
        // The window the menu asked for did not open: the start failed.
        EXPECT_EQ(Fine(), 1);
        EXPECT_EQ(Messaggi(), QStringList{QStringLiteral("La form richiesta e' inesistente")})
            << nome.toStdString();
        EXPECT_EQ(Avvisi(), QStringList()) << Avvisi().join(u'|').toStdString();
    }
}

TEST_F(AvvioProgramma, RiepilogativaSenzaPiuAttivitaRifiutata)
{
    m_menu->server().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), Variant(QStringLiteral("N")));
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmChiRiep")));
    EXPECT_EQ(Fine(), 1);
    EXPECT_EQ(Messaggi(),
              QStringList{QStringLiteral("Programma abilitato solo in presenza di più attività iva")});
    EXPECT_TRUE(Chiamate(QStringLiteral("RegistraFinestra")).isEmpty());
}

TEST_F(AvvioProgramma, DatabaseMancanteFermaLAvvio)
{
    m_menu->server().impostaParametro(QStringLiteral("NomeDBAzie"),
                                      Variant(m_dir.filePath(QStringLiteral("no.sqlite"))));
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    EXPECT_EQ(Fine(), 1);
    const QStringList m = Messaggi();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.first().startsWith(QStringLiteral("Errore(3024): "))) << m.first().toStdString();
}

// A database file that is not the company's ends the start with that message alone.
TEST_F(AvvioProgramma, FileCheNonEDellaDittaFermaLAvvio)
{
    const QString vuoto = m_dir.filePath(QStringLiteral("vuoto.sqlite"));
    Scrivi(vuoto, QByteArray());
    m_menu->server().impostaParametro(QStringLiteral("NomeDBAzie"), Variant(vuoto));
    AvviaMenu();
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    EXPECT_EQ(Fine(), 1);
    EXPECT_EQ(Messaggi(), QStringList{QStringLiteral("Errore(3343): Il file ") + vuoto +
                                      QStringLiteral(" non è un archivio della ditta")});
    EXPECT_EQ(Avvisi(), QStringList()) << Avvisi().join(u'|').toStdString();
}

// A company file another terminal is writing (its write lock held beyond the busy time-out, here
// shortened by the connect text as a firm may set it) is said to be in use, not damaged; once the
// lock is given back the same file opens.
TEST_F(AvvioProgramma, DittaInUsoDaUnAltroTerminale)
{
    m_menu->server().impostaParametro(QStringLiteral("ConnectDBAzie"),
                                      Variant(QStringLiteral("QSQLITE_BUSY_TIMEOUT=300")));
    AvviaMenu();
    const QString altro = QStringLiteral("altro-terminale");
    {
        QSqlDatabase scrittore = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), altro);
        scrittore.setDatabaseName(m_db);
        ASSERT_TRUE(scrittore.open());
        QSqlQuery q(scrittore);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE LibriIva SET Anno = Anno")));
        Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
        EXPECT_EQ(Fine(), 1);
        EXPECT_EQ(Messaggi(),
                  QStringList{QStringLiteral("Errore(3045): La ditta è in uso da un altro terminale, "
                                             "che sta aggiornando il file ") +
                              m_db + QStringLiteral(": riprovare tra qualche istante")});
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
    }
    QSqlDatabase::removeDatabase(altro);
    m_pilota->Azzera();
    {
        QMutexLocker l(&m_mutex);
        m_chiamate.clear();
    }
    Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
    EXPECT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaRegIva")});
    // The window opens and says only its start notice.
    EXPECT_EQ(Messaggi(), QStringList{kAvvisoRegistrazioni});
}

// A company file made before the indexes the readings need gets them when the program opens it,
// its data unchanged, and says so in its log; a program launched read-only ("/RO") writes nothing
// to the file, and its log says why the indexes are missing.
TEST_F(AvvioProgramma, UnArchivioDiPrimaDegliIndiciLiRiceveAllApertura)
{
    const QStringList indici{QStringLiteral("MovPnTes_StatoIvaVuoto"), QStringLiteral("MovPnTes_AnnoIva")};
    const QString nome = QStringLiteral("archivio-vecchio");
    const auto esegui = [&](const QString &sql) {
        QSqlQuery q(QSqlDatabase::database(nome, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString() + u'|' + q.value(1).toString();
        return righe;
    };
    const QString trovaIndici = QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND name IN ('MovPnTes_StatoIvaVuoto', "
        "'MovPnTes_AnnoIva') ORDER BY name");
    QStringList definizioni;
    QStringList dati;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        file.setDatabaseName(m_db);
        ASSERT_TRUE(file.open());
        definizioni = esegui(trovaIndici);
        ASSERT_EQ(definizioni.size(), 2);
        for (const QString &indice : indici)
            esegui(QStringLiteral("DROP INDEX ") + indice);
        esegui(QStringLiteral(
            "INSERT INTO MovPnTes (Anno, NumReg, DataReg, AnnoIva, PeriodoIva, StatoIva) "
            "VALUES (2024, 1, '2024-03-04', 2024, 3, NULL), (2024, 2, '2024-03-05', 2024, 3, 'A')"));
        dati =
            esegui(QStringLiteral("SELECT NumReg, COALESCE(StatoIva, 'NULL') FROM MovPnTes ORDER BY NumReg"));
        ASSERT_EQ(dati.size(), 2);
    }
    AvviaMenu();
    struct Caso {
        const char *parametro;
        QStringList registro;
        bool aggiunti;
    };
    const QString senza =
        QStringLiteral("Indice %1 non aggiunto all'archivio della ditta (programma avviato in sola "
                       "lettura): le letture che lo usano saranno più lente");
    const QString aggiunto = QStringLiteral("Indice %1 aggiunto all'archivio della ditta");
    const Caso casi[] = {
        {"/FFrmStaRegIva /RO", {senza.arg(indici[0]), senza.arg(indici[1])}, false},
        {"/FFrmStaRegIva", {aggiunto.arg(indici[0]), aggiunto.arg(indici[1])}, true},
    };
    for (const Caso &c : casi) {
        ComandoMenu lancio;
        lancio.osParam = QString::fromUtf8(c.parametro);
        m_menu->server().impostaComandoCorr(lancio);
        m_pilota->Azzera();
        {
            QMutexLocker l(&m_mutex);
            m_chiamate.clear();
        }
        Avvia(Argomenti(QStringLiteral("FrmStaRegIva")));
        ASSERT_EQ(FinestreRegistrate(), QStringList{QStringLiteral("frmStaRegIva")}) << c.parametro;
        EXPECT_EQ(Messaggi(), QStringList{kAvvisoRegistrazioni}) << c.parametro;
        EXPECT_EQ(Avvisi(), c.registro) << c.parametro;
        EXPECT_EQ(esegui(trovaIndici), c.aggiunti ? definizioni : QStringList()) << c.parametro;
        EXPECT_EQ(
            esegui(QStringLiteral("SELECT NumReg, COALESCE(StatoIva, 'NULL') FROM MovPnTes ORDER BY NumReg")),
            dati)
            << c.parametro;
        m_processo.kill();
        ASSERT_TRUE(m_processo.waitForFinished(kAttesaMassimaMs));
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace

#include "AziOpenDbMenu.h"
#include "AziendaUtilApertura.h"
#include "AziendaUtilDitta.h"
#include "BancoAvvio.h"
#include "CollocazioneIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "GeneraDemo.h"
#include "IndiciDitta.h"
#include "RigaDelFiglio.h"
#include "SchemaDb.h"
#include "SolaLettura.h"
#include "StampaQt.h"
#include "UtilComuni.h"
#include "mainStLumbraRilascio.h"
#include "utilprgDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class AperturaDb : public BancoAvvio
{
protected:
    void SetUp() override
    {
        BancoAvvio::SetUp();
        db = std::make_unique<DbConnessioni>();
        ggDbase = db.get();
        rilasciato = false;
        mainStLumbra::ImpostaRilascio([this] { rilasciato = true; });
        Messaggi::ImpostaGestoreInput(
            [this](const QString &prompt, const QString &titolo, const QString &proposta) {
                prompts << prompt + u'|' + titolo + u'|' + proposta;
                return input.isEmpty() ? std::optional<QString>() : std::optional<QString>(input.takeFirst());
            });
    }

    void TearDown() override
    {
        mainStLumbra::ImpostaRilascio({});
        ggDbase = nullptr;
        db.reset();
        BancoAvvio::TearDown();
    }

    QString CreaAzienda()
    {
        const QString file = dir.filePath(QStringLiteral("azienda.sqlite"));
        QString errore;
        EXPECT_TRUE(SchemaDb::CreaFileAzienda(file, &errore)) << errore.toStdString();
        return file;
    }

    std::unique_ptr<DbConnessioni> db;
    bool rilasciato = false;
    QStringList prompts;
    QStringList input;
};

TEST_F(AperturaDb, SceltaDellIniComune)
{
    Scrivi(
        QStringLiteral("terminale.ini"),
        "[Parametri Generali]\nNumIni=2\nOrdIniDBase=" + dir.filePath(QStringLiteral("predef.ini")).toUtf8() +
            "\n[Lista File Ini]\nOrdIniDBase1=/a.ini\nOrdIniDBase2=/b.ini\n");
    struct Caso {
        std::optional<QString> risposta;
        QString atteso;
    };
    const QList<Caso> casi{{QStringLiteral("2"), QStringLiteral("/b.ini")},
                           {std::nullopt, dir.filePath(QStringLiteral("predef.ini"))},
                           {QStringLiteral("x"), dir.filePath(QStringLiteral("predef.ini"))},
                           {QStringLiteral("5"), dir.filePath(QStringLiteral("predef.ini"))}};
    for (const Caso &c : casi) {
        prompts.clear();
        input.clear();
        if (c.risposta)
            input << *c.risposta;
        QString conn;
        utilprg::ArgApriDbAzienda arg;
        arg.apri = false;
        EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn, arg), 0);
        EXPECT_EQ(gsFileIniCom, c.atteso);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_EQ(prompts.first(),
                  QStringLiteral("Numero di ini scelto\r\n(da 0 a  2)\r\n 1 -> /a.ini\r\n 2 -> "
                                 "/b.ini|Scelta dell'INI|0"));
    }
    EXPECT_TRUE(messaggi.isEmpty());
}

TEST_F(AperturaDb, SenzaIniComuneLAvvioFinisce)
{
    Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nNumIni=0\n");
    QString conn;
    EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn), -1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi.first().testo,
              QStringLiteral("File di inizializzazione non trovato\no con informazioni non "
                             "corrette.\nCorreggere e rieseguire il programma."));
    EXPECT_TRUE(rilasciato);
}

TEST_F(AperturaDb, VisParamConfermaRipeteOAnnulla)
{
    Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nVisParam=db1\nOrdIniDBase=/c.ini\n");
    gsNomeDBAzie = QStringLiteral("ODBC;DSN=x;UID=u;PWD=segreta");
    gsConnectDBAzie = QStringLiteral("ODBC;DSN=x;PWD={se;gr}}eta}");
    risposte = {2, 3};
    QString conn;
    EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn), -1);
    ASSERT_EQ(messaggi.size(), 2);
    for (const auto &m : messaggi) {
        EXPECT_TRUE(m.testo.startsWith(QStringLiteral("Parametri letti:\r\nFile dei parametri: /c.ini\r\n")));
        EXPECT_FALSE(m.testo.contains(QStringLiteral("segreta"))) << m.testo.toStdString();
        EXPECT_FALSE(m.testo.contains(QStringLiteral("eta"))) << m.testo.toStdString();
    }
    EXPECT_TRUE(rilasciato);
}

TEST_F(AperturaDb, AziendaSqliteDaiParametriEMonete)
{
    const QString file = CreaAzienda();
    {
        QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("monete"));
        s.setDatabaseName(file);
        ASSERT_TRUE(s.open());
        QSqlQuery q(s);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore, Cee) "
                                          "VALUES ('L.', 0, 0, '*', 'S'), ('Euro', 2, 4, '/', 'S')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("monete"));
    Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nOrdIniDBase=/c.ini\n");
    gsNomeDBAzie = file;
    gsConnectDBAzie.clear();
    QString conn;
    UtilComuni::ImpostaDialettoSql(UtilComuni::Dialetto::PostgreSQL);
    ASSERT_EQ(utilprg::ApriDbAzienda(*db, conn), 0);
    ASSERT_TRUE(db->Aperta(conn)) << conn.toStdString();
    EXPECT_EQ(UtilComuni::DialettoSql(), UtilComuni::Dialetto::SQLite);
    gsConnAzie = conn;

    menu.server().impostaParametro(QStringLiteral("Ditta.Moneta"), Variant(QStringLiteral("l.")));
    menu.server().impostaParametro(QStringLiteral("ColBackGotFocus"), Variant(QStringLiteral("255")));
    menu.server().impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("Massimizzato"),
                                            Variant(QStringLiteral("T0,TERM")));
    menu.server().impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("DecodHelpPersKey"),
                                            Variant(QStringLiteral("s")));
    menu.server().impostaNomeTerminale(QStringLiteral("term"));
    AziendaUtil::CaricaParDitta();
    EXPECT_EQ(giNumDecLira, 0);
    EXPECT_EQ(giNumDecEuro, 2);
    EXPECT_EQ(giNumDecMon, 0);
    EXPECT_EQ(glColGotFocus, 255);
    EXPECT_EQ(glColLostFocus, qint32(0x80000005));
    EXPECT_EQ(gsMassimizzato, QStringLiteral("2"));
    EXPECT_EQ(gsArrotIvaEuro, QStringLiteral("A"));
    EXPECT_TRUE(gbDecodHelpPersKey);
    EXPECT_EQ(gsFormatData, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(AziendaUtil::LeggiMoneta(QStringLiteral("USD")).numDec, 2);
    EXPECT_EQ(AziendaUtil::LeggiMoneta(QStringLiteral("USD")).operatore, QStringLiteral("/"));
}

// A file that is not the company's database says so, whatever it holds: nothing, another
// database of the suite, the first part of a company database, text.
TEST_F(AperturaDb, UnFileCheNonEUnArchivioDellaDitta)
{
    Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nOrdIniDBase=/c.ini\n");
    const QString azienda = CreaAzienda();
    QFile intera(azienda);
    ASSERT_TRUE(intera.open(QIODevice::ReadOnly));
    const QByteArray contenuto = intera.readAll();
    ASSERT_GT(contenuto.size(), 8192);
    QString errore;
    ASSERT_TRUE(SchemaDb::CreaFileComune(dir.filePath(QStringLiteral("comune.sqlite")), &errore))
        << errore.toStdString();
    Scrivi(QStringLiteral("vuoto.sqlite"), QByteArray());
    Scrivi(QStringLiteral("troncato.sqlite"), contenuto.left(contenuto.size() / 2));
    Scrivi(QStringLiteral("testo.sqlite"), "Appunti della segreteria\n");
    for (const char *nome : {"vuoto.sqlite", "comune.sqlite", "troncato.sqlite", "testo.sqlite"}) {
        messaggi.clear();
        gsNomeDBAzie = dir.filePath(QString::fromUtf8(nome));
        gsConnectDBAzie.clear();
        QString conn;
        EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn), 0) << nome;
        EXPECT_EQ(conn, QStringLiteral("Err: 3343")) << nome;
        ASSERT_EQ(messaggi.size(), 1) << nome;
        EXPECT_EQ(messaggi.first().testo, QStringLiteral("Errore(3343): Il file ") + gsNomeDBAzie +
                                              QStringLiteral(" non è un archivio della ditta"))
            << nome;
    }
    // The whole company database opens.
    messaggi.clear();
    gsNomeDBAzie = azienda;
    QString conn;
    EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn), 0);
    EXPECT_TRUE(db->Aperta(conn)) << conn.toStdString();
    EXPECT_TRUE(messaggi.isEmpty());
}

TEST_F(AperturaDb, ComuneNonApertoNonRilasciaNulla)
{
    Scrivi(QStringLiteral("terminale.ini"),
           "[Menu]\nNomeDB=" + dir.filePath(QStringLiteral("manca.sqlite")).toUtf8() + "\n");
    const QString file = CreaAzienda();
    const QString conn = db->ApriConnessione(file);
    ASSERT_FALSE(conn.isEmpty());
    // The opener reported the failure itself; its key, "Err: ", tells the callers.
    EXPECT_EQ(AziOpenDbMenu::ApriDbMenu(), 0);
    EXPECT_TRUE(gsConnMenu.startsWith(QStringLiteral("Err: "))) << gsConnMenu.toStdString();
    EXPECT_EQ(messaggi.size(), 1);
    EXPECT_FALSE(rilasciato);
    EXPECT_TRUE(db->Aperta(conn));
    EXPECT_TRUE(client.connesso());
    gsConnMenu.clear();
}

// A company database of its own on the test server, with the company's tables (or what carica
// writes in the empty database), reached through a data source name that carries no login (in a
// user odbc.ini of this process); dropped at the end of the test.
class AziendaPostgres
{
public:
    using Caricatore = std::function<bool(QSqlDatabase &, QString *)>;

    explicit AziendaPostgres(const QString &cartella, const Caricatore &carica = SchemaDb::CreaAzienda)
        : m_nome(QStringLiteral("sf_ap_%1").arg(QCoreApplication::applicationPid())),
          m_iniPrima(qgetenv("ODBCINI"))
    {
        const QString ini = cartella + QStringLiteral("/odbc.ini");
        QFile f(ini);
        m_ok = f.open(QIODevice::WriteOnly) &&
               f.write(QStringLiteral("[%1]\nDriver = PostgreSQL Unicode\nServername = 127.0.0.1\nPort = %2\n"
                                      "Database = %1\n")
                           .arg(m_nome, qEnvironmentVariable("SF_PG_PORT"))
                           .toUtf8()) > 0;
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
        m_ok = m_ok && Esegui(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nome) &&
               Esegui(QStringLiteral("CREATE DATABASE ") + m_nome);
        {
            QSqlDatabase nuovo =
                QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("nuovo_ap"));
            QString connect = qEnvironmentVariable("SF_ODBC_CONNECT");
            connect.replace(QRegularExpression(QStringLiteral("DATABASE=[^;]*")),
                            QStringLiteral("DATABASE=") + m_nome);
            nuovo.setDatabaseName(connect);
            m_ok = m_ok && nuovo.open() && carica(nuovo, &m_errore);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nuovo_ap"));
    }
    ~AziendaPostgres()
    {
        Esegui(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nome);
        qputenv("ODBCINI", m_iniPrima);
    }
    bool ok() const { return m_ok; }
    QString errore() const { return m_errore; }
    QString dsn() const { return m_nome; }

private:
    bool Esegui(const QString &sql)
    {
        bool ok = false;
        {
            QSqlDatabase amm = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("amm_ap"));
            amm.setDatabaseName(qEnvironmentVariable("SF_ODBC_CONNECT"));
            if (amm.open()) {
                QSqlQuery q(amm);
                ok = q.exec(sql);
                if (!ok)
                    m_errore = q.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("amm_ap"));
        return ok;
    }

    QString m_nome;
    QByteArray m_iniPrima;
    QString m_errore;
    bool m_ok = false;
};

TEST_F(AperturaDb, PostgresViaOdbcConLoginRifiutatoERiprova)
{
    if (qEnvironmentVariableIsEmpty("SF_ODBC_DSN") || qEnvironmentVariableIsEmpty("SF_ODBC_CONNECT"))
        GTEST_SKIP() << "SF_ODBC_CONNECT non impostata: PostgreSQL non disponibile";
    const AziendaPostgres azienda(dir.path());
    ASSERT_TRUE(azienda.ok()) << azienda.errore().toStdString();
    const QString dsn = azienda.dsn();
    MenuServer &s = menu.server();
    s.impostaParametro(QStringLiteral("SqlLogin"), Variant(qEnvironmentVariable("SF_PG_USER")));
    s.impostaParametro(QStringLiteral("SqlPwd"), Variant(QStringLiteral("sbagliata;}x")));
    Messaggi::ImpostaGestore([&](const Messaggi::Messaggio &m) {
        messaggi << m;
        // The user types the right password when asked again.
        s.impostaParametro(QStringLiteral("SqlPwd"), Variant(qEnvironmentVariable("SF_PG_PASSWORD")));
        return 1;
    });
    Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nOrdIniDBase=/c.ini\n");
    gsNomeDBAzie = dsn;
    gsConnectDBAzie.clear();
    QString conn;
    ASSERT_EQ(utilprg::ApriDbAzienda(*db, conn), 0);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi.first().testo, QStringLiteral("Utente o password non validi per SQL"));
    EXPECT_EQ(messaggi.first().pulsanti,
              (QStringList{QStringLiteral("&Riprovare"), QStringLiteral("&Annulla")}));
    ASSERT_TRUE(db->Aperta(conn)) << conn.toStdString();
    QSqlQuery q(db->DatabaseDao(conn));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1")));
    // Statements assembled as text now write PostgreSQL's literals.
    EXPECT_EQ(UtilComuni::DialettoSql(), UtilComuni::Dialetto::PostgreSQL);
    EXPECT_EQ(UtilComuni::LiteraleSql(Variant(QDate(2024, 2, 29)), UtilComuni::TipoData),
              QStringLiteral("DATE '2024-02-29'"));
    UtilComuni::ImpostaDialettoSql(UtilComuni::Dialetto::SQLite);

    // "&Annulla" leaves the key empty.
    DbConnessioni altro;
    s.impostaParametro(QStringLiteral("SqlPwd"), Variant(QStringLiteral("sbagliata")));
    Messaggi::ImpostaGestore([&](const Messaggi::Messaggio &m) {
        messaggi << m;
        return 2;
    });
    EXPECT_EQ(AziendaUtil::ApriDatabase(altro, dsn, QString(), QString()), QString());
    db->ChiudiConnessione(conn);
}

// The lines logged while it lives.
class Registro
{
public:
    Registro()
    {
        Righe().clear();
        // Another terminal's opening in a thread of its own logs here too.
        m_prima = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &testo) {
            const std::lock_guard<std::mutex> l(Mutex());
            Righe() << testo;
        });
    }
    ~Registro() { qInstallMessageHandler(m_prima); }
    Registro(const Registro &) = delete;
    Registro &operator=(const Registro &) = delete;

    // Those about the company's indexes (the driver logs the statements the server refuses too).
    static QStringList Indici() { return Che(QStringLiteral("Indice ")); }
    // Those about the program's own tables.
    static QStringList Tabelle() { return Che(QStringLiteral("Tabella ")); }
    static void Azzera()
    {
        const std::lock_guard<std::mutex> l(Mutex());
        Righe().clear();
    }

private:
    static QStringList Che(const QString &inizio)
    {
        const std::lock_guard<std::mutex> l(Mutex());
        QStringList r;
        for (const QString &riga : std::as_const(Righe()))
            if (riga.startsWith(inizio))
                r << riga;
        return r;
    }
    static std::mutex &Mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &Righe()
    {
        static QStringList righe;
        return righe;
    }
    QtMessageHandler m_prima;
};

// Another terminal's writer, tried again and again from a thread of its own while it lives, each
// time without waiting and given back at once: on SQLite the company file's write lock, on
// PostgreSQL the lock every writer of MovPnTes takes, which waits behind any request queued before
// it. Trattenuto: one try could not have it; at the first, allaPrima runs (in the writer's thread).
class ScrittoreAltroTerminale
{
public:
    ScrittoreAltroTerminale(bool postgres, const QString &database, std::function<void()> allaPrima = {})
        : m_allaPrima(std::move(allaPrima))
    {
        std::promise<bool> pronto;
        std::future<bool> aperto = pronto.get_future();
        m_filo = std::thread([this, postgres, database, &pronto] { Prova(postgres, database, pronto); });
        m_aperto = aperto.get();
    }
    ~ScrittoreAltroTerminale() { Ferma(); }
    ScrittoreAltroTerminale(const ScrittoreAltroTerminale &) = delete;
    ScrittoreAltroTerminale &operator=(const ScrittoreAltroTerminale &) = delete;

    bool Aperto() const { return m_aperto; }
    void Ferma()
    {
        m_fine = true;
        if (m_filo.joinable())
            m_filo.join();
    }
    bool Trattenuto() const { return m_trattenuto; }
    // Why the first try was refused.
    QString Motivo() const
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        return m_motivo;
    }

private:
    void Prova(bool postgres, const QString &database, std::promise<bool> &pronto)
    {
        const QString nome = QStringLiteral("scrittore-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(
                postgres ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), nome);
            c.setDatabaseName(database);
            if (!postgres)
                c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            const bool aperto = c.open();
            pronto.set_value(aperto);
            while (aperto && !m_fine) {
                QSqlQuery q(c);
                bool preso = false;
                if (postgres) {
                    preso = c.transaction() &&
                            q.exec(QStringLiteral("LOCK TABLE MovPnTes IN ROW EXCLUSIVE MODE NOWAIT"));
                    c.rollback();
                } else {
                    preso = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                    if (preso)
                        q.exec(QStringLiteral("ROLLBACK"));
                }
                if (!preso && !m_trattenuto.exchange(true)) {
                    {
                        const std::lock_guard<std::mutex> l(m_mutex);
                        m_motivo = q.lastError().text();
                    }
                    if (m_allaPrima)
                        m_allaPrima();
                }
                // Room for the others' own tries of the lock between two of these.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }

    std::function<void()> m_allaPrima;
    std::thread m_filo;
    bool m_aperto = false;
    std::atomic<bool> m_fine{false};
    std::atomic<bool> m_trattenuto{false};
    mutable std::mutex m_mutex;
    QString m_motivo;
};

const QStringList kIndiciNuovi{QStringLiteral("MovPnTes_StatoIvaVuoto"), QStringLiteral("MovPnTes_AnnoIva")};

// A company made before the indexes its readings need: built from the schema, those two dropped,
// with registrations in every VAT state and two currencies. On SQLite a file; on PostgreSQL a
// database of its own reached through a data source name, with the login the menu gives. The
// opening is the program's own (utilprg::ApriDbAzienda); another connection plays the other
// terminal, or the administrator.
class ArchivioVecchio : public AperturaDb, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        AperturaDb::SetUp();
        if (Postgres() &&
            (qEnvironmentVariableIsEmpty("SF_ODBC_DSN") || qEnvironmentVariableIsEmpty("SF_ODBC_CONNECT")))
            GTEST_SKIP() << "SF_ODBC_CONNECT non impostata: PostgreSQL non disponibile";
        Scrivi(QStringLiteral("terminale.ini"), "[Parametri Generali]\nOrdIniDBase=/c.ini\n");
        gsConnectDBAzie.clear();
        m_altro = QStringLiteral("altro-") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase altro;
        if (!Postgres()) {
            if (Demo()) {
                gsNomeDBAzie = dir.filePath(QStringLiteral("demo.sqlite"));
                QString errore;
                ASSERT_TRUE(GeneraDemo::CreaFileSqlite(gsNomeDBAzie, OpzioniDemo{}, &errore))
                    << errore.toStdString();
            } else {
                gsNomeDBAzie = CreaAzienda();
            }
            altro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_altro);
            altro.setDatabaseName(gsNomeDBAzie);
        } else {
            if (Demo())
                m_pg = std::make_unique<AziendaPostgres>(dir.path(), [](QSqlDatabase &db, QString *errore) {
                    return GeneraDemo::Carica(db, OpzioniDemo{}, errore);
                });
            else if (TipiAParte())
                m_pg = std::make_unique<AziendaPostgres>(dir.path(), [](QSqlDatabase &db, QString *errore) {
                    QSqlQuery q(db);
                    return q.exec(QStringLiteral("CREATE SCHEMA sf_tipi")) &&
                           q.exec(QStringLiteral("CREATE EXTENSION citext SCHEMA sf_tipi")) &&
                           SchemaDb::CreaAzienda(db, errore);
                });
            else
                m_pg = std::make_unique<AziendaPostgres>(dir.path());
            ASSERT_TRUE(m_pg->ok()) << m_pg->errore().toStdString();
            gsNomeDBAzie = m_pg->dsn();
            menu.server().impostaParametro(QStringLiteral("SqlLogin"),
                                           Variant(qEnvironmentVariable("SF_PG_USER")));
            menu.server().impostaParametro(QStringLiteral("SqlPwd"),
                                           Variant(qEnvironmentVariable("SF_PG_PASSWORD")));
            altro = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_altro);
            altro.setDatabaseName(ConDatabase(m_pg->dsn()));
        }
        ASSERT_TRUE(altro.open()) << altro.lastError().text().toStdString();
        m_definizioni = Definizioni();
        ASSERT_EQ(m_definizioni.size(), kIndiciNuovi.size());
        for (const QString &indice : kIndiciNuovi)
            ASSERT_TRUE(Esegui(QStringLiteral("DROP INDEX ") + indice));
        if (Demo()) {
            ASSERT_TRUE(Definizioni().isEmpty());
            return;
        }
        ASSERT_TRUE(Esegui(QStringLiteral("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore, Cee) "
                                          "VALUES ('L.', 0, 0, '*', 'S'), ('Euro', 2, 4, '/', 'S')")));
        // Not updated: Null, empty, blanks; updated or printed: the rest.
        const QList<std::tuple<int, QDate, QVariant, QVariant, QVariant>> registrazioni{
            {1, QDate(2024, 3, 4), 2024, 3, QVariant(QMetaType::fromType<QString>())},
            {2, QDate(2024, 3, 5), 2024, 3, QStringLiteral("")},
            {3, QDate(2024, 3, 6), QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<int>()),
             QStringLiteral("  ")},
            {4, QDate(2024, 4, 2), 2024, 4, QStringLiteral("A")},
            {5, QDate(2024, 3, 7), 2024, 3, QStringLiteral("S")},
        };
        for (const auto &[numero, data, anno, periodo, stato] : registrazioni)
            ASSERT_TRUE(
                Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, AnnoIva, PeriodoIva, "
                                      "StatoIva) VALUES (?, ?, ?, ?, ?, ?)"),
                       {2024, numero, data, anno, periodo, stato}));
        ASSERT_TRUE(Definizioni().isEmpty());
        m_dati = Dati();
    }

    void TearDown() override
    {
        QSqlDatabase::removeDatabase(m_altro);
        for (const QString &ruolo : std::as_const(m_ruoli)) {
            EseguiSu(ConDatabase(m_pg->dsn()), QStringLiteral("DROP OWNED BY ") + ruolo);
            EseguiSu(qEnvironmentVariable("SF_ODBC_CONNECT"), QStringLiteral("DROP ROLE ") + ruolo);
        }
        AperturaDb::TearDown();
        m_pg.reset();
    }

    bool Postgres() const { return GetParam(); }
    // The demo company (db/demo), whose year a real VAT update can run on, in place of the few
    // registrations above.
    virtual bool Demo() const { return false; }
    // On PostgreSQL the codes' type in a schema of its own (sf_tipi), which holds no table.
    virtual bool TipiAParte() const { return false; }
    DbDialetto::Motore Motore() const
    {
        return Postgres() ? DbDialetto::Motore::PostgreSQL : DbDialetto::Motore::SQLite;
    }

    // The administrator's connect text on the company's database.
    static QString ConDatabase(const QString &database)
    {
        return qEnvironmentVariable("SF_ODBC_CONNECT")
            .replace(QRegularExpression(QStringLiteral("DATABASE=[^;]*")),
                     QStringLiteral("DATABASE=") + database);
    }
    static bool EseguiSu(const QString &connect, const QString &sql)
    {
        const QString nome = QStringLiteral("amm-") + QUuid::createUuid().toString(QUuid::Id128);
        bool ok = false;
        {
            QSqlDatabase amm = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
            amm.setDatabaseName(connect);
            ok = amm.open() && QSqlQuery(amm).exec(sql);
        }
        QSqlDatabase::removeDatabase(nome);
        return ok;
    }

    // A statement of the other connection.
    bool Esegui(const QString &sql, const QVariantList &valori = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_altro, false));
        bool ok = q.prepare(sql);
        for (const QVariant &v : valori)
            q.addBindValue(v);
        ok = ok && q.exec();
        EXPECT_TRUE(ok) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        return ok;
    }
    QStringList Leggi(const QString &sql, const QString &conn = {})
    {
        QSqlQuery q(conn.isEmpty() ? QSqlDatabase::database(m_altro, false) : db->DatabaseDao(conn));
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QStringList righe;
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i)
                campi << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            righe << campi.join(u'|');
        }
        return righe;
    }

    // The two indexes as the company has them: name and definition.
    QMap<QString, QString> Definizioni()
    {
        const QString sql =
            Postgres() ? QStringLiteral("SELECT CAST(indexname AS TEXT), indexdef FROM pg_indexes WHERE "
                                        "indexname IN ('movpntes_statoivavuoto', 'movpntes_annoiva')")
                       : QStringLiteral("SELECT lower(name), sql FROM sqlite_master WHERE type = 'index' AND "
                                        "lower(name) IN ('movpntes_statoivavuoto', 'movpntes_annoiva')");
        QMap<QString, QString> r;
        for (const QString &riga : Leggi(sql))
            r.insert(riga.section(u'|', 0, 0), riga.section(u'|', 1));
        return r;
    }
    QStringList Dati()
    {
        return Leggi(
                   QStringLiteral("SELECT Anno, NumReg, DataReg, AnnoIva, PeriodoIva, StatoIva FROM MovPnTes "
                                  "ORDER BY Anno, NumReg")) +
               Leggi(QStringLiteral(
                   "SELECT Moneta, NumDec, NumDecGest, Operatore, Cee FROM Monete ORDER BY Moneta"));
    }

    // The company opened as the program opens it at its start (read-only: launched with "/RO").
    QString Apri(bool soloLettura = false)
    {
        QString conn;
        utilprg::ArgApriDbAzienda arg;
        arg.soloLettura = soloLettura;
        EXPECT_EQ(utilprg::ApriDbAzienda(*db, conn, arg), 0);
        EXPECT_TRUE(db->Aperta(conn)) << conn.toStdString();
        EXPECT_TRUE(messaggi.isEmpty());
        return conn;
    }

    // The registrations a reading takes, on the opened connection.
    QStringList Prese(const QString &conn, const QString &condizione, const QVariantList &valori = {})
    {
        QSqlQuery q(db->DatabaseDao(conn));
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT NumReg FROM MovPnTes WHERE ") + condizione +
                              QStringLiteral(" ORDER BY NumReg")));
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList numeri;
        while (q.next())
            numeri << q.value(0).toString();
        return numeri;
    }
    // Its plan: on PostgreSQL with sequential scans discouraged, so that a plan that can use an
    // index shows it on a small table.
    QString Piano(const QString &conn, const QString &condizione, const QVariantList &valori = {})
    {
        if (Postgres()) {
            EXPECT_TRUE(db->Esegui(conn, QStringLiteral("SET enable_seqscan = off")).ok());
        }
        QSqlQuery q(db->DatabaseDao(conn));
        EXPECT_TRUE(
            q.prepare((Postgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                      QStringLiteral("SELECT NumReg FROM MovPnTes WHERE ") + condizione));
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList righe;
        while (q.next())
            righe << q.value(Postgres() ? 0 : 3).toString();
        if (Postgres()) {
            EXPECT_TRUE(db->Esegui(conn, QStringLiteral("RESET enable_seqscan")).ok());
        }
        return righe.join(u'\n');
    }
    // What the searches for registrations not VAT-updated and the selections of a range of VAT
    // months read, on the opened connection: the rows, and whether the index serves them.
    void LettureSulleTabelle(const QString &conn, bool conIndici)
    {
        const QString vuoto = DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QString()},
                                                        DbDialetto::FormaIndicatore::Indice);
        EXPECT_EQ(Prese(conn, vuoto), (QStringList{"1", "2", "3"}));
        const CollocazioneIva::Condizione marzo =
            CollocazioneIva::ProprioPeriodoNei(Motore(), CollocazioneIva::Mesi::DellAnno(2024, 3, 3));
        EXPECT_EQ(Prese(conn, marzo.sql, marzo.valori), (QStringList{"1", "2", "5"}));
        const QString pianoVuoto = Piano(conn, vuoto);
        const QString pianoMarzo = Piano(conn, marzo.sql, marzo.valori);
        EXPECT_EQ(pianoVuoto.contains(QLatin1String("MovPnTes_StatoIvaVuoto"), Qt::CaseInsensitive),
                  conIndici)
            << pianoVuoto.toStdString();
        EXPECT_EQ(pianoMarzo.contains(QLatin1String("MovPnTes_AnnoIva"), Qt::CaseInsensitive), conIndici)
            << pianoMarzo.toStdString();
    }

    // A login of the server allowed to read and write the company's tables, which it does not own.
    std::pair<QString, QString> LoginNonProprietario()
    {
        const QString ruolo =
            QStringLiteral("sf_indici_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        EXPECT_TRUE(Esegui(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(ruolo, password)));
        m_ruoli << ruolo;
        EXPECT_TRUE(Esegui(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ruolo)));
        EXPECT_TRUE(Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + ruolo));
        return {ruolo, password};
    }
    // A clerk's login of the server: it reads and writes the company's tables, owns none, may create
    // none.
    std::pair<QString, QString> LoginImpiegato()
    {
        const QString ruolo =
            QStringLiteral("sf_impiegato_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        EXPECT_TRUE(Esegui(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(ruolo, password)));
        m_ruoli << ruolo;
        EXPECT_TRUE(
            Esegui(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO ") +
                   ruolo));
        return {ruolo, password};
    }

    // The program's table as the company has it (empty when it has none): on PostgreSQL its schema,
    // owner, columns with their types and key.
    QStringList Tabella(const char *nome = "ivadichperiodstampa")
    {
        const QString n = QString::fromLatin1(nome);
        if (!Postgres())
            return Leggi(QStringLiteral("SELECT sql, NULL FROM sqlite_master WHERE type = 'table' AND "
                                        "lower(name) = '%1'")
                             .arg(n));
        QStringList r = Leggi(
            QStringLiteral(
                "SELECT n.nspname || ' ' || pg_get_userbyid(c.relowner) || ' ' || a.attname || ' ' ||"
                " format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END"
                " || COALESCE(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), ''), NULL"
                " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
                " LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum"
                " WHERE c.relname = '%1' AND c.relkind = 'r' ORDER BY n.nspname, a.attnum")
                .arg(n));
        if (r.isEmpty())
            return r;
        return r + Leggi(QStringLiteral("SELECT pg_get_constraintdef(k.oid), NULL FROM pg_constraint k"
                                        " JOIN pg_class c ON c.oid = k.conrelid WHERE c.relname = '%1'")
                             .arg(n));
    }
    // What each login may do on a table of the company, as its rights list says.
    QStringList Diritti(const char *nome)
    {
        return Leggi(QStringLiteral("SELECT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE"
                                    " pg_get_userbyid(a.grantee) END || ' ' || a.privilege_type ||"
                                    " CASE WHEN a.is_grantable THEN ' con opzione' ELSE '' END, NULL"
                                    " FROM pg_class c, aclexplode(c.relacl) a WHERE c.relname = '%1'"
                                    " AND c.relkind = 'r' ORDER BY 1")
                         .arg(QString::fromLatin1(nome)));
    }
    // How many tables of that name the database holds, in any schema.
    int QuanteTabelle(const char *nome = "ivadichperiodstampa")
    {
        return Leggi(Postgres()
                         ? QStringLiteral("SELECT COUNT(*), NULL FROM pg_class WHERE relname = '%1'")
                               .arg(QString::fromLatin1(nome))
                         : QStringLiteral("SELECT COUNT(*), NULL FROM sqlite_master WHERE type = 'table'"
                                          " AND lower(name) = '%1'")
                               .arg(QString::fromLatin1(nome)))
            .value(0)
            .section(u'|', 0, 0)
            .toInt();
    }

    void Login(const QString &utente, const QString &password)
    {
        db->ScriviProp(QStringLiteral("DbSqlPubUID"), Variant(utente));
        db->ScriviProp(QStringLiteral("DbSqlPubPWD"), Variant(password));
    }

    std::unique_ptr<AziendaPostgres> m_pg;
    QString m_altro;
    QStringList m_ruoli;
    QMap<QString, QString> m_definizioni;
    QStringList m_dati;
};

// The program's opening adds to a company made before them the indexes its readings need, as the
// schema defines them, changing no data: the readings then run on them. A second opening finds
// them there and adds nothing.
TEST_P(ArchivioVecchio, LAperturaAggiungeGliIndiciDelleLetture)
{
    Registro registro;
    const QString conn = Apri();
    EXPECT_EQ(Definizioni(), m_definizioni);
    EXPECT_EQ(Dati(), m_dati);
    EXPECT_EQ(Registro::Indici(),
              (QStringList{QStringLiteral("Indice MovPnTes_StatoIvaVuoto aggiunto all'archivio della ditta"),
                           QStringLiteral("Indice MovPnTes_AnnoIva aggiunto all'archivio della ditta")}));
    LettureSulleTabelle(conn, true);

    Registro::Azzera();
    db->ChiudiConnessione(conn);
    const QString ancora = Apri();
    EXPECT_EQ(Registro::Indici(), QStringList());
    EXPECT_EQ(Definizioni(), m_definizioni);
    db->ChiudiConnessione(ancora);
}

// Where the database refuses the index the opening goes on without it, bounded in its wait, and
// the log says why; the readings give the same rows on the whole table, the session works on, and
// the next opening free of the refusal adds it.
TEST_P(ArchivioVecchio, UnRifiutoLasciaProseguireLApertura)
{
    struct Rifiuto {
        const char *caso;
        // What refuses, for as long as the returned object lives.
        std::function<std::shared_ptr<void>()> prepara;
        // Part of the reason the database gives.
        QString motivo;
        // The session writes once the refusal is gone (an SQLite file opened read-only stays so).
        bool scrive;
        // Another terminal's writer never waits on the opening meanwhile (watched where the refusal
        // is neither such a writer itself nor a file nobody may write, nor one the opening reaches
        // only when no other session holds the table, as any such writer does for an instant).
        bool altriScrivono;
    };
    QList<Rifiuto> casi;
    if (!Postgres()) {
        casi << Rifiuto{"un file che l'utente non può scrivere",
                        [this] { return std::make_shared<SolaLettura>(gsNomeDBAzie); },
                        QStringLiteral("readonly"), false, false};
        casi << Rifiuto{"un file che un altro terminale sta scrivendo",
                        [this]() -> std::shared_ptr<void> {
                            EXPECT_TRUE(Esegui(QStringLiteral("BEGIN IMMEDIATE")));
                            return std::shared_ptr<void>(
                                nullptr, [this](void *) { Esegui(QStringLiteral("ROLLBACK")); });
                        },
                        QStringLiteral("locked"), true, false};
    } else {
        casi << Rifiuto{"un login che non possiede la tabella",
                        [this]() -> std::shared_ptr<void> {
                            const auto [utente, password] = LoginNonProprietario();
                            Login(utente, password);
                            return std::shared_ptr<void>(nullptr, [this](void *) {
                                Login(qEnvironmentVariable("SF_PG_USER"),
                                      qEnvironmentVariable("SF_PG_PASSWORD"));
                            });
                        },
                        QStringLiteral("owner"), true, false};
        casi << Rifiuto{"la tabella bloccata da un altro terminale",
                        [this]() -> std::shared_ptr<void> {
                            QSqlDatabase altro = QSqlDatabase::database(m_altro, false);
                            EXPECT_TRUE(altro.transaction());
                            EXPECT_TRUE(Esegui(
                                QStringLiteral("UPDATE MovPnTes SET StatoIva = StatoIva WHERE NumReg = 4")));
                            return std::shared_ptr<void>(nullptr, [this](void *) {
                                EXPECT_TRUE(QSqlDatabase::database(m_altro, false).rollback());
                            });
                        },
                        QStringLiteral("la tabella MovPnTes è in uso su un altro terminale; si riproverà "
                                       "alla prossima apertura"),
                        true, true};
    }
    for (const Rifiuto &r : casi) {
        Registro registro;
        QString conn;
        {
            const std::shared_ptr<void> rifiuto = r.prepara();
            if (r.altriScrivono) {
                ScrittoreAltroTerminale scrittore(Postgres(), ConDatabase(m_pg->dsn()));
                ASSERT_TRUE(scrittore.Aperto()) << r.caso;
                conn = Apri();
                scrittore.Ferma();
                EXPECT_FALSE(scrittore.Trattenuto()) << r.caso << ": " << scrittore.Motivo().toStdString();
            } else {
                conn = Apri();
            }
            EXPECT_TRUE(Definizioni().isEmpty()) << r.caso;
            const QStringList righe = Registro::Indici();
            ASSERT_EQ(righe.size(), kIndiciNuovi.size()) << r.caso << ": " << righe.join(u'\n').toStdString();
            for (int i = 0; i < righe.size(); ++i) {
                EXPECT_TRUE(righe[i].startsWith(
                    QStringLiteral("Indice %1 non aggiunto all'archivio della ditta (").arg(kIndiciNuovi[i])))
                    << r.caso << ": " << righe[i].toStdString();
                EXPECT_TRUE(righe[i].contains(r.motivo, Qt::CaseInsensitive))
                    << r.caso << ": " << righe[i].toStdString();
            }
            LettureSulleTabelle(conn, false);
        }
        EXPECT_EQ(Dati(), m_dati) << r.caso;
        if (!Postgres()) {
            EXPECT_EQ(Leggi(QStringLiteral("PRAGMA busy_timeout"), conn), QStringList{"10000"}) << r.caso;
        }
        if (r.scrive) {
            // Written for good: no transaction of the opening left open, nor aborted.
            ASSERT_TRUE(
                db->Esegui(conn, QStringLiteral("UPDATE Monete SET Cee = 'N' WHERE Moneta = 'L.'")).ok())
                << r.caso << ": " << db->UltimoErrore().toStdString();
            EXPECT_EQ(Leggi(QStringLiteral("SELECT Cee FROM Monete WHERE Moneta = 'L.'")), QStringList{"N"})
                << r.caso;
            ASSERT_TRUE(
                db->Esegui(conn, QStringLiteral("UPDATE Monete SET Cee = 'S' WHERE Moneta = 'L.'")).ok());
        }
        db->ChiudiConnessione(conn);
    }

    Registro registro;
    const QString conn = Apri();
    EXPECT_EQ(Definizioni(), m_definizioni);
    EXPECT_EQ(Registro::Indici().size(), kIndiciNuovi.size());
    LettureSulleTabelle(conn, true);
    EXPECT_EQ(Dati(), m_dati);
    db->ChiudiConnessione(conn);
}

const QString kTabellaAggiunta =
    QStringLiteral("Tabella IvaDichPeriodStampa aggiunta all'archivio della ditta");

QString TabellaNonAggiunta(const QString &perche)
{
    return QStringLiteral(
               "Tabella IvaDichPeriodStampa non aggiunta all'archivio della ditta (%1): le chiusure "
               "IVA definitive non conserveranno le cifre della loro stampa, che le ristampe "
               "ricaveranno dai dati del momento")
        .arg(perche);
}

const QString kRiepilogoAggiunta =
    QStringLiteral("Tabella IvaDichPeriodRiepStampa aggiunta all'archivio della ditta");

QString RiepilogoNonAggiunta(const QString &perche)
{
    return QStringLiteral(
               "Tabella IvaDichPeriodRiepStampa non aggiunta all'archivio della ditta (%1): le "
               "chiusure riepilogative non conserveranno le cifre che la loro stampa riporta oltre "
               "le righe, che le ristampe ricaveranno dalle chiusure memorizzate in quel momento")
        .arg(perche);
}

class ArchivioTipiAParte : public ArchivioVecchio
{
protected:
    bool TipiAParte() const override { return true; }
};

// A company file without the program's own tables, as the suite's other programs make it: a read-only
// launch leaves it so and says why; the first opening that may write adds them as the schema makes them
// for a new file, its data unchanged, and the next adds nothing. On PostgreSQL they go where the company's
// tables are, with the codes' type from the schema that holds it (none of the session's path), owned and
// granted as the suite's table each goes beside.
TEST_P(ArchivioTipiAParte, LAperturaAggiungeLaTabellaDelProgramma)
{
    if (Postgres()) {
        const QString impiegato = LoginImpiegato().first;
        ASSERT_TRUE(Esegui(QStringLiteral("GRANT SELECT ON IvaDichPeriod TO PUBLIC")));
        ASSERT_TRUE(
            Esegui(QStringLiteral("GRANT SELECT ON IvaDichPeriod TO %1 WITH GRANT OPTION").arg(impiegato)));
        ASSERT_TRUE(Esegui(QStringLiteral("GRANT SELECT, UPDATE ON IvaDichPeriodRiep TO %1").arg(impiegato)));
    }
    const QStringList tabella = Tabella();
    ASSERT_FALSE(tabella.isEmpty());
    const QStringList riepilogo = Tabella("ivadichperiodriepstampa");
    ASSERT_FALSE(riepilogo.isEmpty());
    if (Postgres()) {
        ASSERT_TRUE(tabella.join(u'\n').contains(QStringLiteral("public ") +
                                                 qEnvironmentVariable("SF_PG_USER") +
                                                 QStringLiteral(" ditattivita sf_tipi.citext NOT NULL")))
            << tabella.join(u'\n').toStdString();
    }
    ASSERT_TRUE(Esegui(QStringLiteral("DROP TABLE IvaDichPeriodStampa")));
    ASSERT_TRUE(Esegui(QStringLiteral("DROP TABLE IvaDichPeriodRiepStampa")));

    {
        Registro registro;
        const QString conn = Apri(true);
        const QString perche = QStringLiteral("programma avviato in sola lettura");
        EXPECT_EQ(Registro::Tabelle(),
                  (QStringList{TabellaNonAggiunta(perche), RiepilogoNonAggiunta(perche)}));
        EXPECT_EQ(QuanteTabelle(), 0);
        EXPECT_EQ(QuanteTabelle("ivadichperiodriepstampa"), 0);
        db->ChiudiConnessione(conn);
    }
    {
        Registro registro;
        const QString conn = Apri();
        EXPECT_EQ(Registro::Tabelle(), (QStringList{kTabellaAggiunta, kRiepilogoAggiunta}));
        EXPECT_EQ(Tabella().join(u'\n').toStdString(), tabella.join(u'\n').toStdString());
        EXPECT_EQ(Tabella("ivadichperiodriepstampa").join(u'\n').toStdString(),
                  riepilogo.join(u'\n').toStdString());
        EXPECT_EQ(Dati(), m_dati);
        db->ChiudiConnessione(conn);
    }
    if (Postgres()) {
        // The rights are those of the suite's table each goes beside, its owner's included.
        EXPECT_EQ(Diritti("ivadichperiodstampa"), Diritti("ivadichperiod"));
        EXPECT_GT(Diritti("ivadichperiod").size(), 7);
        EXPECT_EQ(Diritti("ivadichperiodriepstampa"), Diritti("ivadichperiodriep"));
        EXPECT_NE(Diritti("ivadichperiodriep"), Diritti("ivadichperiod"));
    }
    Registro registro;
    const QString conn = Apri();
    EXPECT_EQ(Registro::Tabelle(), QStringList());
    EXPECT_EQ(QuanteTabelle(), 1);
    EXPECT_EQ(QuanteTabelle("ivadichperiodriepstampa"), 1);
    db->ChiudiConnessione(conn);
}

INSTANTIATE_TEST_SUITE_P(Backend, ArchivioTipiAParte, ::testing::Values(false, true), [](const auto &info) {
    return info.param ? std::string("Postgres") : std::string("Sqlite");
});

// On PostgreSQL only a login that can give the table IvaDichPeriod's rights adds it: a clerk's login,
// which writes the company's tables and owns none, leaves it and says why (the settlement then keeps no
// figures); a login that is a member of the owner's role adds it, owned by that role, and the clerk then
// writes it.
TEST_P(ArchivioVecchio, SoloChiPuoDarleIDirittiAggiungeLaTabella)
{
    if (!Postgres())
        GTEST_SKIP() << "on SQLite whoever writes the file writes every table";
    const auto [impiegato, passImpiegato] = LoginImpiegato();
    const QString membro = QStringLiteral("sf_membro_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString passMembro = QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(Esegui(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(membro, passMembro)));
    m_ruoli << membro;
    ASSERT_TRUE(Esegui(QStringLiteral("GRANT %1 TO %2").arg(qEnvironmentVariable("SF_PG_USER"), membro)));
    ASSERT_TRUE(Esegui(QStringLiteral("DROP TABLE IvaDichPeriodStampa")));
    const std::shared_ptr<void> ripristina(nullptr, [this](void *) {
        Login(qEnvironmentVariable("SF_PG_USER"), qEnvironmentVariable("SF_PG_PASSWORD"));
    });

    Login(impiegato, passImpiegato);
    {
        Registro registro;
        const QString conn = Apri();
        EXPECT_EQ(Registro::Tabelle(), QStringList{TabellaNonAggiunta(
                                           QStringLiteral("l'utente del database non può darle i permessi "
                                                          "della tabella IvaDichPeriod, che è dell'utente ") +
                                           qEnvironmentVariable("SF_PG_USER"))});
        EXPECT_EQ(QuanteTabelle(), 0);
        db->ChiudiConnessione(conn);
    }
    Login(membro, passMembro);
    {
        Registro registro;
        const QString conn = Apri();
        EXPECT_EQ(Registro::Tabelle(), QStringList{kTabellaAggiunta});
        db->ChiudiConnessione(conn);
    }
    EXPECT_EQ(Leggi(QStringLiteral("SELECT pg_get_userbyid(relowner), NULL FROM pg_class"
                                   " WHERE relname = 'ivadichperiodstampa'")),
              QStringList{qEnvironmentVariable("SF_PG_USER") + QStringLiteral("|NULL")});
    const auto puo = [this](const QString &utente, const char *diritto) {
        return Leggi(QStringLiteral("SELECT CASE WHEN has_table_privilege('%1', 'ivadichperiodstampa', '%2')"
                                    " THEN 'si' ELSE 'no' END, NULL")
                         .arg(utente, QLatin1String(diritto)))
            .value(0)
            .section(u'|', 0, 0);
    };
    for (const char *diritto : {"SELECT", "INSERT", "DELETE"})
        EXPECT_EQ(puo(impiegato, diritto), QStringLiteral("si")) << diritto;
}

// Two terminals open a company without the table at the same moment: both go on, and the table is there
// once, added by one of them; the other says nothing of it.
TEST_P(ArchivioVecchio, DueTerminaliApronoInsieme)
{
    ASSERT_TRUE(Esegui(QStringLiteral("DROP TABLE IvaDichPeriodStampa")));
    const QString altroTerminale =
        Postgres() ? QStringLiteral("ODBC;") + ConDatabase(m_pg->dsn()) : gsNomeDBAzie;
    Registro registro;
    std::promise<void> via;
    std::shared_future<void> partenza = via.get_future().share();
    QStringList altro;
    QString erroreAltro;
    std::thread t2([&] {
        DbConnessioni db2;
        const QString conn2 = db2.ApriConnessione(altroTerminale);
        partenza.wait();
        if (conn2.isEmpty()) {
            erroreAltro = db2.UltimoErrore();
            return;
        }
        altro = IndiciDitta::Aggiungi(db2, conn2, false);
        db2.ChiudiConnessione(conn2);
    });
    via.set_value();
    const QString conn = Apri();
    t2.join();
    EXPECT_EQ(erroreAltro, QString());
    EXPECT_EQ(Registro::Tabelle(), QStringList{kTabellaAggiunta});
    EXPECT_EQ(QuanteTabelle(), 1);
    EXPECT_EQ(Dati(), m_dati);
    db->ChiudiConnessione(conn);
}

// On PostgreSQL another terminal adding the table in a transaction not yet committed holds this opening's
// own adding up until it commits: this opening then finds it there and goes on, saying nothing of it.
TEST_P(ArchivioVecchio, UnAltroTerminaleLaStaAggiungendo)
{
    if (!Postgres())
        GTEST_SKIP() << "on SQLite the company's turn keeps the two openings apart";
    // The other terminal commits once it sees the opening wait, which lasts a couple of seconds at most:
    // on a busy machine it may not be seen in time, and the try is made again from the start.
    constexpr int kProve = 3;
    for (int prova = 1; prova <= kProve; ++prova) {
        ASSERT_TRUE(Esegui(QStringLiteral("DROP TABLE IF EXISTS IvaDichPeriodStampa")));
        std::promise<bool> pronto;
        std::future<bool> aggiunta = pronto.get_future();
        std::atomic<bool> visto{false};
        std::atomic<bool> finita{false};
        std::thread t2([&] {
            const QString nome = QStringLiteral("t2-") + QUuid::createUuid().toString(QUuid::Id128);
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
                c.setDatabaseName(ConDatabase(m_pg->dsn()));
                QSqlQuery q(c);
                const bool ok = c.open() && c.transaction() && q.exec(IndiciDitta::Tabelle().first().postgres);
                pronto.set_value(ok);
                // Committed once this opening waits for it, or once the opening is over should the wait
                // never be seen.
                QSqlQuery attesa(c);
                QElapsedTimer t;
                t.start();
                while (ok && !visto && !finita && t.elapsed() < kAttesaMassimaMs) {
                    visto = attesa.exec(QStringLiteral(
                                "SELECT 1 FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
                                " WHERE NOT l.granted AND a.datname = current_database()")) &&
                            attesa.next();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (ok)
                    c.commit();
            }
            QSqlDatabase::removeDatabase(nome);
        });
        if (!aggiunta.get()) {
            t2.join();
            FAIL() << "the other terminal could not begin adding the table";
        }
        Registro registro;
        const QString conn = Apri();
        finita = true;
        t2.join();
        db->ChiudiConnessione(conn);
        if (!visto && prova < kProve)
            continue;
        EXPECT_TRUE(visto) << "the opening's wait was never seen, " << prova << " tries";
        EXPECT_EQ(Registro::Tabelle(), QStringList());
        EXPECT_EQ(QuanteTabelle(), 1);
        break;
    }
}

// On PostgreSQL a table's number is its database's own: a company's database copied from this one
// (CREATE DATABASE ... TEMPLATE) has MovPnTes under the same number, and a terminal writing it there holds
// nothing of this company. The opening adds the indexes as with nobody at work, and names no terminal of
// the other company.
TEST_P(ArchivioVecchio, UnaDittaCopiataDaQuestaNonNeTieneLaTabella)
{
    if (!Postgres())
        GTEST_SKIP() << "a company file shares no table numbers with another";
    QSqlDatabase::database(m_altro, false).close();
    const QString copia = QStringLiteral("sf_copia_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    ASSERT_TRUE(EseguiSu(qEnvironmentVariable("SF_ODBC_CONNECT"),
                         QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copia, m_pg->dsn())));
    ASSERT_TRUE(QSqlDatabase::database(m_altro, false).open());
    const QString nome = QStringLiteral("copia-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase altra = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        altra.setDatabaseName(ConDatabase(copia));
        ASSERT_TRUE(altra.open()) << altra.lastError().text().toStdString();
        QSqlQuery q(altra);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT set_config('application_name', 'T9', false)")));
        ASSERT_TRUE(altra.transaction());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MovPnTes SET StatoIva = StatoIva WHERE NumReg = 4")))
            << q.lastError().text().toStdString();
        {
            Registro registro;
            const QString conn = Apri();
            EXPECT_EQ(Registro::Indici(),
                      (QStringList{
                          QStringLiteral("Indice MovPnTes_StatoIvaVuoto aggiunto all'archivio della ditta"),
                          QStringLiteral("Indice MovPnTes_AnnoIva aggiunto all'archivio della ditta")}));
            EXPECT_EQ(Definizioni(), m_definizioni);
            db->ChiudiConnessione(conn);
        }
        altra.rollback();
        altra.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_TRUE(EseguiSu(qEnvironmentVariable("SF_ODBC_CONNECT"),
                         QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(copia)));
}

// On PostgreSQL the index is built concurrently, so that no writer waits for it; a build cancelled
// (its bound reached, its terminal gone) leaves it invalid, which no reading uses and the writers
// still keep up: the next opening takes it away and builds it whole.
TEST_P(ArchivioVecchio, UnIndiceLasciatoAMetaVieneRifatto)
{
    if (!Postgres())
        GTEST_SKIP() << "SQLite builds an index whole or not at all";
    const auto stato = [this] {
        return Leggi(
            QStringLiteral("SELECT CAST(c.relname AS TEXT), CASE WHEN i.indisvalid THEN 'valido' ELSE"
                           " 'non valido' END FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                           " WHERE c.relname IN ('movpntes_statoivavuoto', 'movpntes_annoiva')"
                           " ORDER BY c.relname"));
    };
    {
        // A build that waits for a transaction of another terminal, cancelled once it is seen
        // waiting: its index is then in the catalog, not yet valid.
        const QString nome = QStringLiteral("vecchia-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase vecchia = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
            vecchia.setDatabaseName(ConDatabase(m_pg->dsn()));
            ASSERT_TRUE(vecchia.open()) << vecchia.lastError().text().toStdString();
            ASSERT_TRUE(vecchia.transaction());
            ASSERT_TRUE(QSqlQuery(vecchia).exec(
                QStringLiteral("UPDATE MovPnTes SET StatoIva = StatoIva WHERE NumReg = 4")));
            const QStringList pid = Leggi(QStringLiteral("SELECT pg_backend_pid()"));
            ASSERT_EQ(pid.size(), 1);
            std::atomic<bool> annullato{false};
            std::thread annulla([this, &annullato, pid = pid.first().toInt()] {
                const QString nome = QStringLiteral("annulla-") + QUuid::createUuid().toString(QUuid::Id128);
                {
                    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
                    c.setDatabaseName(ConDatabase(m_pg->dsn()));
                    if (c.open()) {
                        QSqlQuery q(c);
                        const bool pronta = q.prepare(
                            QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_catalog.pg_locks"
                                           " WHERE pid = ? AND locktype = 'virtualxid' AND NOT granted"));
                        QElapsedTimer t;
                        t.start();
                        while (pronta && !annullato && t.elapsed() < kAttesaMassimaMs) {
                            q.addBindValue(pid);
                            annullato = q.exec() && q.next() && q.value(0).toBool();
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                    }
                }
                QSqlDatabase::removeDatabase(nome);
            });
            QSqlQuery q(QSqlDatabase::database(m_altro, false));
            // Bounded by the ceiling only, should the wait never be seen.
            EXPECT_TRUE(q.exec(QStringLiteral("SET statement_timeout = %1").arg(kAttesaMassimaMs)));
            EXPECT_FALSE(
                q.exec(QStringLiteral("CREATE INDEX CONCURRENTLY MovPnTes_AnnoIva ON MovPnTes (AnnoIva, "
                                      "PeriodoIva)")));
            annulla.join();
            EXPECT_TRUE(annullato);
            ASSERT_TRUE(q.exec(QStringLiteral("RESET statement_timeout")));
            vecchia.rollback();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    ASSERT_EQ(stato(), QStringList{QStringLiteral("movpntes_annoiva|non valido")});

    Registro registro;
    const QString conn = Apri();
    EXPECT_EQ(Registro::Indici(),
              (QStringList{QStringLiteral("Indice MovPnTes_StatoIvaVuoto aggiunto all'archivio della ditta"),
                           QStringLiteral("Indice MovPnTes_AnnoIva aggiunto all'archivio della ditta")}));
    EXPECT_EQ(stato(), (QStringList{QStringLiteral("movpntes_annoiva|valido"),
                                    QStringLiteral("movpntes_statoivavuoto|valido")}));
    EXPECT_EQ(Definizioni(), m_definizioni);
    LettureSulleTabelle(conn, true);
    EXPECT_EQ(Dati(), m_dati);
    db->ChiudiConnessione(conn);
}

INSTANTIATE_TEST_SUITE_P(Backend, ArchivioVecchio, ::testing::Values(false, true), [](const auto &info) {
    return info.param ? std::string("Postgres") : std::string("Sqlite");
});

// The demo company made before the two indexes, whose year another terminal VAT-updates.
class ArchivioVecchioDemo : public ArchivioVecchio
{
protected:
    bool Demo() const override { return true; }

    // The company as another program of the suite opens it.
    QString AltroTerminale() const
    {
        return Postgres() ? QStringLiteral("ODBC;") + ConDatabase(m_pg->dsn()) : gsNomeDBAzie;
    }
    QString Database() const { return Postgres() ? ConDatabase(m_pg->dsn()) : gsNomeDBAzie; }

    // What a VAT update of the year leaves: the registrations it marked and its progressives.
    QStringList Aggiornato()
    {
        return Leggi(QStringLiteral("SELECT COUNT(*), NULL FROM MovPnTes WHERE StatoIva = 'A'")) +
               Leggi(
                   QStringLiteral("SELECT Anno, Periodo, TipoReg, Pref, Iva, Imponibile, Imposta FROM IvaProg"
                                  " ORDER BY Anno, Periodo, TipoReg, Pref, Iva"));
    }
};

// Another terminal's real VAT update of the year runs while the program opens the company: the
// opening keeps none of the update's writes waiting, leaves the indexes to a later opening and says
// why, and the update runs to its end (the index built between two of its batches made it stop
// with "La ditta è in uso da un altro terminale…" on SQLite). Once nobody works on the company, the
// next opening adds them.
TEST_P(ArchivioVecchioDemo, UnAggiornamentoIvaInCorsoFinisceIntero)
{
    // The update's input, written from the other terminal's writer: a line lets it go on.
    const QByteArray ingresso = QFile::encodeName(dir.filePath(QStringLiteral("t2.ingresso")));
    ASSERT_EQ(::mkfifo(ingresso.constData(), 0600), 0);
    const int ingressoT2 = ::open(ingresso.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(ingressoT2, 0);
    const std::shared_ptr<void> chiudi(nullptr, [ingressoT2](void *) { ::close(ingressoT2); });
    std::atomic<bool> andata{false};
    const auto prosegui = [&andata, ingressoT2] {
        if (!andata.exchange(true)) {
            EXPECT_EQ(::write(ingressoT2, "vai\n", 4), 4);
        }
    };
    const auto aggiorna = [this, &ingresso](QProcess &t2) {
        t2.setStandardInputFile(QFile::decodeName(ingresso));
        t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
                 {AltroTerminale(), QStringLiteral("T2"), QStringLiteral("01/01/2024"),
                  QStringLiteral("31/12/2024")});
        return t2.waitForStarted(kAttesaMassimaMs);
    };

    // Held after its first line: its lock taken, its reading under way, a batch open.
    QProcess t2;
    ASSERT_TRUE(aggiorna(t2));
    ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();
    Registro registro;
    {
        // The update goes on as soon as the opening keeps another terminal's writer out.
        ScrittoreAltroTerminale scrittore(Postgres(), Database(), prosegui);
        ASSERT_TRUE(scrittore.Aperto());
        const QString conn = Apri();
        scrittore.Ferma();
        EXPECT_FALSE(scrittore.Trattenuto()) << scrittore.Motivo().toStdString();
        db->ChiudiConnessione(conn);
    }
    prosegui();
    EXPECT_EQ(RigaDelFiglio(t2), QStringLiteral("fatto"));
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    QStringList lasciati;
    for (const QString &indice : kIndiciNuovi)
        lasciati << QStringLiteral(
                        "Indice %1 non aggiunto all'archivio della ditta (un'elaborazione della ditta "
                        "è in corso sul terminale \"T2\"; si riproverà alla prossima apertura): le "
                        "letture che lo usano saranno più lente")
                        .arg(indice);
    EXPECT_EQ(Registro::Indici(), lasciati);
    EXPECT_TRUE(Definizioni().isEmpty());

    // Whole: the same update again finds nothing left to add.
    const QStringList aggiornato = Aggiornato();
    ASSERT_GT(aggiornato.first().section(u'|', 0, 0).toInt(), 0);
    QProcess ancora;
    ASSERT_TRUE(aggiorna(ancora));
    EXPECT_EQ(RigaDelFiglio(ancora), QStringLiteral("fatto"));
    if (!ancora.waitForFinished(kAttesaMassimaMs))
        ancora.kill();
    EXPECT_EQ(Aggiornato(), aggiornato);

    Registro::Azzera();
    const QString conn = Apri();
    EXPECT_EQ(Registro::Indici(),
              (QStringList{QStringLiteral("Indice MovPnTes_StatoIvaVuoto aggiunto all'archivio della ditta"),
                           QStringLiteral("Indice MovPnTes_AnnoIva aggiunto all'archivio della ditta")}));
    EXPECT_EQ(Definizioni(), m_definizioni);
    db->ChiudiConnessione(conn);
}

INSTANTIATE_TEST_SUITE_P(Backend, ArchivioVecchioDemo, ::testing::Values(false, true), [](const auto &info) {
    return info.param ? std::string("Postgres") : std::string("Sqlite");
});

} // namespace

#include "AziOpenDbMenu.h"
#include "AziendaUtilApertura.h"
#include "AziendaUtilDitta.h"
#include "BancoAvvio.h"
#include "DbConnessioni.h"
#include "SchemaDb.h"
#include "StampaQt.h"
#include "UtilComuni.h"
#include "mainStLumbraRilascio.h"
#include "utilprgDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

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

// A company database of its own on the test server, with the company's tables, reached through
// a data source name that carries no login (in a user odbc.ini of this process); dropped at the
// end of the test.
class AziendaPostgres
{
public:
    explicit AziendaPostgres(const QString &cartella)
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
            m_ok = m_ok && nuovo.open() && SchemaDb::CreaAzienda(nuovo, &m_errore);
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

} // namespace

#include "AziOpenDbMenu.h"
#include "AziendaUtilApertura.h"
#include "AziendaUtilDitta.h"
#include "BancoAvvio.h"
#include "DbConnessioni.h"
#include "SchemaDb.h"
#include "StampaQt.h"
#include "mainStLumbraRilascio.h"
#include "utilprgDb.h"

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
    ASSERT_EQ(utilprg::ApriDbAzienda(*db, conn), 0);
    ASSERT_TRUE(db->Aperta(conn)) << conn.toStdString();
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
    EXPECT_TRUE(db->Aperta(ggDbDao));
    EXPECT_EQ(AziendaUtil::LeggiMoneta(QStringLiteral("USD")).numDec, 2);
    EXPECT_EQ(AziendaUtil::LeggiMoneta(QStringLiteral("USD")).operatore, QStringLiteral("/"));
}

TEST_F(AperturaDb, ComuneNonApertoNonRilasciaNulla)
{
    Scrivi(QStringLiteral("terminale.ini"),
           "[Menu]\nNomeDB=" + dir.filePath(QStringLiteral("manca.sqlite")).toUtf8() + "\n");
    const QString file = CreaAzienda();
    const QString conn = db->ApriConnessione(file);
    ASSERT_FALSE(conn.isEmpty());
    EXPECT_EQ(AziOpenDbMenu::ApriDbMenu(), -1);
    EXPECT_TRUE(gsConnMenu.startsWith(QStringLiteral("Err: "))) << gsConnMenu.toStdString();
    EXPECT_FALSE(rilasciato);
    EXPECT_TRUE(db->Aperta(conn));
    EXPECT_TRUE(client.connesso());
    gsConnMenu.clear();
}

TEST_F(AperturaDb, PostgresViaOdbcConLoginRifiutatoERiprova)
{
    if (qEnvironmentVariableIsEmpty("SF_ODBC_DSN") || qEnvironmentVariableIsEmpty("SF_ODBC_CONNECT"))
        GTEST_SKIP() << "SF_ODBC_CONNECT non impostata: PostgreSQL non disponibile";
    const QString dsn = qEnvironmentVariable("SF_ODBC_DSN");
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
    // The direct connection quotes the login's password, which holds ";" and "}".
    const QString dao = utilprg::ApriDbDao(*db, dsn, qEnvironmentVariable("SF_PG_USER"),
                                           qEnvironmentVariable("SF_PG_PASSWORD"), QString());
    EXPECT_TRUE(db->Aperta(dao));

    // "&Annulla" leaves the key empty.
    DbConnessioni altro;
    s.impostaParametro(QStringLiteral("SqlPwd"), Variant(QStringLiteral("sbagliata")));
    Messaggi::ImpostaGestore([&](const Messaggi::Messaggio &m) {
        messaggi << m;
        return 2;
    });
    EXPECT_EQ(AziendaUtil::ApriDatabase(altro, dsn, QString(), QString()), QString());
}

} // namespace

// Opening by name form, and the errors a user meets, on both backends.
#include "Attesa.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "StampaQt.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DbApertura, ClassificaIlNome)
{
    struct Caso
    {
        const char *nome;
        bool odbc;
    };
    for (const Caso &c : {Caso{"ODBC;DSN=x;UID=y", true}, Caso{"/srv/ditta/azienda.DSN", true}, Caso{"Ditta01", true},
                          Caso{"/srv/ditta/azienda.db", false}, Caso{"azienda.mdb", false}})
        EXPECT_EQ(DbConnessioni::NomeOdbc(QString::fromUtf8(c.nome)), c.odbc) << c.nome;
}

TEST(DbApertura, FileMancanteNonVieneCreato)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("manca.db"));
    DbConnessioni db;
    EXPECT_TRUE(db.ApriConnessione(file).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrFileNonTrovato);
    EXPECT_TRUE(db.UltimoErrore().startsWith(QStringLiteral("Database non trovato"))) << db.UltimoErrore().toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(DbApertura, FileCheNonEUnDatabase)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testo.db"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    DbConnessioni db;
    EXPECT_TRUE(db.ApriConnessione(file).isEmpty());
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("non è un database valido"))) << db.UltimoErrore().toStdString();
}

// Another terminal commits while this one opens the company: a file grown meanwhile is whole,
// every opening goes through; a file cut short is still refused.
TEST(DbApertura, FileCheCresceMentreSiApreEFileTagliato)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("azienda.db"));
    QProcess scrittore;
    scrittore.start(QStringLiteral(SF_FIGLIO_SCRITTORE), {file});
    ASSERT_TRUE(scrittore.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(scrittore.waitForReadyRead(kAttesaMassimaMs))
        << scrittore.readAllStandardError().toStdString();
    ASSERT_EQ(QString::fromLocal8Bit(scrittore.readLine()).trimmed(), QStringLiteral("pronto"));

    const qint64 prima = QFileInfo(file).size();
    QStringList rifiuti;
    DbConnessioni db;
    for (int i = 0; i < 300; ++i) {
        const QString conn = db.ApriConnessione(file);
        if (conn.isEmpty())
            rifiuti << db.UltimoErrore();
        else
            db.ChiudiConnessione(conn);
    }
    const qint64 dopo = QFileInfo(file).size();
    scrittore.write("fine\n");
    scrittore.closeWriteChannel();
    ASSERT_TRUE(scrittore.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(scrittore.exitCode(), 0) << scrittore.readAllStandardError().toStdString();
    EXPECT_EQ(rifiuti, QStringList()) << rifiuti.size() << " of 300";
    // The file grew all along the openings.
    EXPECT_GT(dopo, prima);

    // The same file cut short is refused; whole, it opens.
    QFile intero(file);
    ASSERT_TRUE(intero.open(QIODevice::ReadOnly));
    const QByteArray contenuto = intero.readAll();
    ASSERT_GT(contenuto.size(), 8 * 4096);
    const QString tagliato = dir.filePath(QStringLiteral("tagliato.db"));
    QFile t(tagliato);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(contenuto.left(contenuto.size() - 4096));
    t.close();
    EXPECT_TRUE(db.ApriConnessione(tagliato).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrDatabaseNonValido);
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("non è un database valido")))
        << db.UltimoErrore().toStdString();
    EXPECT_FALSE(db.ApriConnessione(file).isEmpty()) << db.UltimoErrore().toStdString();
}

TEST(DbApertura, DsnInesistenteSenzaPassword)
{
    DbConnessioni db;
    db.ScriviProp(QStringLiteral("DbSqlPubUID"), QStringLiteral("utente"));
    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), QStringLiteral("Segreta;Pwd}"));
    EXPECT_TRUE(db.ApriConnessione(QStringLiteral("DsnCheNonEsiste")).isEmpty());
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("Origine dati ODBC"))) << db.UltimoErrore().toStdString();
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("Segreta"))) << db.UltimoErrore().toStdString();

    EXPECT_TRUE(db.ApriConnessione(QStringLiteral("ODBC;DRIVER={Driver Che Manca};PWD=AltraSegreta")).isEmpty());
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("AltraSegreta"))) << db.UltimoErrore().toStdString();
}

class DbServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connect = qEnvironmentVariable("SF_ODBC_CONNECT");
        if (connect.isEmpty())
            GTEST_SKIP() << "SF_ODBC_CONNECT not set: no PostgreSQL for the server path";
    }
    QString connect;
};

TEST_F(DbServer, LoginRifiutatoSenzaPassword)
{
    QString sbagliato = connect;
    sbagliato.replace(QRegularExpression(QStringLiteral("PWD=(\\{(?:[^}]|\\}\\})*\\}|[^;]*)")),
                      QStringLiteral("PWD=NonQuesta"));
    DbConnessioni db;
    EXPECT_TRUE(db.ApriConnessione(QStringLiteral("ODBC;") + sbagliato).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrLoginRifiutato) << db.UltimoErrore().toStdString();
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("utente o password non validi"))) << db.UltimoErrore().toStdString();
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("NonQuesta"))) << db.UltimoErrore().toStdString();
}

TEST_F(DbServer, DsnConLoginDalleProprieta)
{
    const QString dsn = qEnvironmentVariable("SF_ODBC_DSN");
    if (dsn.isEmpty())
        GTEST_SKIP() << "SF_ODBC_DSN not set";
    DbConnessioni db;
    // The password holds ";" and "}": only a quoted attribute keeps it whole.
    db.ScriviProp(QStringLiteral("DbSqlPubUID"), qEnvironmentVariable("SF_PG_USER"));
    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), qEnvironmentVariable("SF_PG_PASSWORD"));
    const QString chiave = db.ApriConnessione(dsn);
    ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
    EXPECT_EQ(db.MotoreDi(chiave), DbConnessioni::Motore::PostgreSQL);
    EXPECT_FALSE(db.LeggiProp(chiave + QStringLiteral(":DbTipoSql")).value().toBool());
    DbRecordset rs;
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT 1 + 1 AS due"));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("due")).toLong(), 2);

    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), QStringLiteral("NonQuesta"));
    EXPECT_TRUE(db.ApriConnessione(dsn).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrLoginRifiutato) << db.UltimoErrore().toStdString();
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("NonQuesta"))) << db.UltimoErrore().toStdString();
}

} // namespace

// genera-demo as scripts/demo runs it: the demo company VAT-updated up to a date of its year.
#include "Attesa.h"
#include "SchemaProvaPg.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace
{

// Runs the generator as a child process and returns its exit code, with the text it printed copied
// to uscita if a pointer is given. An empty ambiente leaves the child the environment of the test
// itself.
int Esegui(const QStringList &argomenti, QString *uscita = nullptr, const QProcessEnvironment &ambiente = {})
{
    QProcess p;
    if (!ambiente.isEmpty())
        p.setProcessEnvironment(ambiente);
    // Both output streams go into one buffer, so a caller finds an error message in uscita
    // whichever stream it was written to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SF_GENERA_DEMO), argomenti);
    EXPECT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    if (uscita)
        *uscita = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

TEST(GeneraDemoProgramma, AggiornaLIvaFinoAllaDataDellAnno)
{
    // The temporary folder takes the database with it when the test ends, so the connection below
    // has to be gone by then.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    QString uscita;
    ASSERT_EQ(Esegui({QStringLiteral("--sqlite"), file, QStringLiteral("--aggiorna-iva-al"),
                      QStringLiteral("30/09/2024")},
                     &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("IVA aggiornata fino al 30/09/2024"))) << uscita.toStdString();
    {
        // db and q live in a scope of their own: Qt wants no object left on a connection when
        // removeDatabase drops it after the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // A query that fails or gives no row yields -1, which fails the comparisons with zero
        // below as well, both the equal and the greater ones.
        const auto numero = [&q](const char *sql) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        // Every entry with VAT lines up to the date is updated, ordinary or cash-basis, none after it.
        const char *conIva =
            " AND EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)";
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnTes t WHERE StatoIva = 'A'"), 0);
        // Dates are ISO text in SQLite, so comparing them as text follows the calendar. The joined
        // QByteArray lives until the end of the whole expression, long enough for the pointer from
        // constData.
        EXPECT_EQ(numero((QByteArray("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg <= '2024-09-30' AND "
                                     "StatoIva IS NULL") +
                          conIva)
                             .constData()),
                  0);
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg > '2024-09-30' AND StatoIva IS NOT NULL"),
            0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND DataUltAgg <> '2024-09-30'"), 0);
        // The cash-basis update went with it: collections and payments updated, the VAT they made
        // due moved by giro entries, the last cash-basis update at the date.
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg <= '2024-09-30' AND StatoIva IS NULL"
                   " AND EXISTS (SELECT 1 FROM MovPnDett d WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg"
                   " AND d.IvaPerCassa = 'S')"),
            0);
        // Something must have been booked: with no cash-basis invoice at all, the check for
        // entries left behind would find zero too.
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnCassaTes"), 0);
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnTes WHERE Causale = 'GIV'"), 0);
        // NULL is asked for by name because in SQL a comparison with NULL is not true: an activity
        // that was never updated would otherwise not be counted.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND"
                         " (IvaPerCassaUltAgg IS NULL OR IvaPerCassaUltAgg <> '2024-09-30')"),
                  0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM MovPnCassaTesApp"), 0);
        EXPECT_GT(numero("SELECT COUNT(*) FROM IvaProg WHERE Anno = 2024"), 0);
        // The progressives are the real ones: the working twins stay empty.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaProgApp"), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
}

// genera-demo --odbc-env into the tests' own database, where the codes' type (citext) lives in a schema
// of its own that the connection's search path does not name: the company is made all the same, its
// codes of that type.
TEST(GeneraDemoProgramma, OdbcNelDatabaseDeiTest)
{
    if (!PostgresDisponibile())
        GTEST_SKIP() << SenzaPostgres;
    // Twelve hexadecimal digits of a random UUID keep apart runs that share the database, and the
    // prefix lets the name begin with a letter, so it needs no quotes.
    const QString schema = QStringLiteral("sf_gd_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString base = qEnvironmentVariable("SF_ODBC_CONNECT");
    // Runs one administrative statement on a short-lived connection and returns false if either
    // the opening or the statement fails. The inner block ends the handle before the connection
    // name is removed.
    const auto amministra = [&](const QString &sql) {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("amm"));
            db.setDatabaseName(base);
            ok = db.open() && QSqlQuery(db).exec(sql);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("amm"));
        return ok;
    };
    // The schema must exist before the program starts, since its connection names it as the only
    // place to create tables in.
    ASSERT_TRUE(amministra(QStringLiteral("CREATE SCHEMA ") + schema));
    QString connect = base;
    if (!connect.endsWith(u';'))
        connect += u';';
    // ConnSettings is SQL that the PostgreSQL ODBC driver runs as it connects, so the child
    // process works in the new schema without knowing of it.
    connect += QStringLiteral("ConnSettings={SET search_path TO %1};").arg(schema);
    // Esegui hands over a non-empty environment in place of the inherited one, so it starts as a
    // full copy and only the connection string is changed.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("SF_ODBC_CONNECT"), connect);
    QString uscita;
    // A failure here is recorded without leaving the test, so the schema can still be dropped at
    // the end.
    EXPECT_EQ(Esegui({QStringLiteral("--odbc-env"), QStringLiteral("--registrazioni"), QStringLiteral("40")},
                     &uscita, ambiente),
              0)
        << uscita.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("demo"));
        // The check reads through the path given by Percorso instead of the bare schema. The text
        // to replace must match the one put into connect above, or the path stays as it was.
        db.setDatabaseName(
            QString(connect).replace(QStringLiteral("search_path TO ") + schema,
                                     QStringLiteral("search_path TO ") + SchemaProvaPg::Percorso(schema)));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Causali")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toInt(), 0) << q.value(0).toString().toStdString() << uscita.toStdString();
        // Its codes are of the type that compares without case.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(udt_name AS TEXT) FROM information_schema.columns"
                                          " WHERE table_schema = '%1' AND table_name = 'causali'"
                                          " AND column_name = 'causale'")
                               .arg(schema)));
        // The catalogue was asked for lower-case names because PostgreSQL folds unquoted
        // identifiers to lower case.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("citext"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    EXPECT_TRUE(amministra(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema)));
}

TEST(GeneraDemoProgramma, DataFuoriDallAnnoRifiutata)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    // A real date of another year, a day that February does not have and a word that is no date at
    // all: the three are refused with the same exit code and message.
    for (const char *data : {"30/09/2023", "31/02/2024", "settembre"}) {
        QString uscita;
        EXPECT_EQ(Esegui({QStringLiteral("--sqlite"), file, QStringLiteral("--aggiorna-iva-al"),
                          QString::fromUtf8(data)},
                         &uscita),
                  2)
            << data;
        EXPECT_TRUE(uscita.contains(QStringLiteral("Data dell'aggiornamento IVA non valida")))
            << uscita.toStdString();
    }
}

} // namespace

/*
 * Checks LiteraleSql, which writes a value as a literal to be placed directly in an SQL statement.
 * The fixture opens an in-memory SQLite database for each test, runs the literals in real
 * statements and reads them back, so a literal passes only if the database itself understands it
 * as the intended value. Row counts after the statements show that nothing but the intended row
 * was touched. A last test without a database compares the exact text for each SQL dialect.
 */
#include "StampaQt.h"
#include "UtilComuni.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace UtilComuni;

namespace
{

// Expects text that daTesto accepts; its result is used directly.
Valuta V(const char *testo)
{
    return *Valuta::daTesto(QString::fromLatin1(testo));
}

// An in-memory SQLite database with one table; every literal runs in real statements.
class LiteraliSqlite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // The database lives only as long as this connection, so every test starts with an
            // empty table. The handle stays inside the block, and the queries look the connection
            // up again by name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConnessione());
            db.setDatabaseName(QStringLiteral(":memory:"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        esegui("CREATE TABLE t (id INTEGER, testo TEXT, numero REAL, data TEXT)");
    }
    // Qt expects no query or database handle on the connection to be left when it is removed,
    // which is why the tests keep theirs in inner scopes or temporaries.
    void TearDown() override { QSqlDatabase::removeDatabase(nomeConnessione()); }

    static QString nomeConnessione() { return QStringLiteral("util_literali"); }

    QSqlQuery esegui(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nomeConnessione()));
        // A failed statement is reported together with its SQL but does not stop the test, so the
        // later checks still run.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q;
    }

    QVariant uno(const QString &sql)
    {
        QSqlQuery q = esegui(sql);
        EXPECT_TRUE(q.next()) << sql.toStdString();
        // The value is copied before the second next(), which leaves this row. That second call
        // must fail, as exactly one row is allowed.
        const QVariant v = q.value(0);
        EXPECT_FALSE(q.next()) << "more than one row: " << sql.toStdString();
        return v;
    }

    // The table still has exactly the rows it should: no statement was added or cut.
    void tabellaIntatta(int righe) { EXPECT_EQ(uno("SELECT COUNT(*) FROM t").toInt(), righe); }
};

} // namespace

TEST_F(LiteraliSqlite, TestiConTentativiDiIniezione)
{
    struct Caso {
        QString valore;
        QString letto;
    };
    // Each text must come back character for character; a quote inside it, as in O'Brien, may not
    // end the literal. Only the row with the NUL expects something other than what went in.
    const QList<Caso> casi = {
        {"O'Brien", "O'Brien"},
        {"'; DROP TABLE t; --", "'; DROP TABLE t; --"},
        {"' OR '1'='1", "' OR '1'='1"},
        {"x' UNION SELECT 1, 2, 3, 4 --", "x' UNION SELECT 1, 2, 3, 4 --"},
        {"back\\slash\\'", "back\\slash\\'"},
        {"\\", "\\"},
        {"semi;colon", "semi;colon"},
        {QString("a") + QChar(u'\0') + "' OR 1=1 --", "a' OR 1=1 --"}, // NUL dropped
        {"/* commento", "/* commento"},
        {"-- commento", "-- commento"},
        {"\"doppi\"", "\"doppi\""},
        {"riga\nnuova\r\n", "riga\nnuova\r\n"},
        {"€ àèìòù", "€ àèìòù"},
        {"''", "''"},
        {"", ""},
    };
    for (const Caso &c : casi) {
        const QString l = LiteraleSql(c.valore, TipoTesto);
        SCOPED_TRACE(l.toStdString());
        EXPECT_EQ(uno("SELECT " + l).toString(), c.letto);
        esegui("INSERT INTO t (id, testo) VALUES (1, " + l + ")");
        tabellaIntatta(1);
        // Uses the literal in a condition too: it has to equal the stored text, and the rest of
        // the line, "AND id = 1", must still count.
        EXPECT_EQ(uno("SELECT testo FROM t WHERE testo = " + l + " AND id = 1").toString(), c.letto);
        // If the literal did not match the row just inserted, the row would stay and the count of
        // 0 would fail.
        esegui("DELETE FROM t WHERE testo = " + l);
        tabellaIntatta(0);
    }
}

TEST_F(LiteraliSqlite, NumeriIntatti)
{
    struct Caso {
        Variant valore;
        int tipo;
        double letto;
    };
    // For a numeric type only a number may reach the statement: "7 OR 1=1" gives 0, not 7. 2.5 as
    // an integer gives 2, since halves go to the even neighbour.
    const QList<Caso> casi = {
        {Variant(1234.56), TipoDouble, 1234.56},
        {Variant(-0.05), TipoDouble, -0.05},
        {Variant(1e-7), TipoDouble, 1e-7},
        {Variant(1e20), TipoDouble, 1e20},
        {"1.234,56", TipoDouble, 1234.56},
        {"abc; DROP TABLE t", TipoDouble, 0},
        {Variant(V("-1234.5678")), TipoValuta, -1234.5678},
        {Variant(V("-1234.5678")), TipoDouble, -1234.5678},
        {"0,10", TipoValuta, 0.1},
        {"7 OR 1=1", TipoLong, 0},
        {Variant(qint32(-5)), TipoLong, -5},
        {Variant(qint16(-5)), TipoInteger, -5},
        {Variant(2.5), TipoInteger, 2},
        {Variant(40000.0), TipoInteger, 40000}, // no silent narrowing in a statement
        {"-12", TipoInteger, -12},
    };
    for (const Caso &c : casi) {
        const QString l = LiteraleSql(c.valore, c.tipo);
        SCOPED_TRACE(l.toStdString());
        EXPECT_DOUBLE_EQ(uno("SELECT " + l).toDouble(), c.letto);
        // "10 - -5" would turn the rest of the line into a comment.
        EXPECT_DOUBLE_EQ(uno("SELECT 10 - " + l + " + 0").toDouble(), 10 - c.letto);
        esegui("INSERT INTO t (id, numero) VALUES (2, " + l + ")");
        tabellaIntatta(1);
        esegui("DELETE FROM t WHERE id = 2");
    }
}

TEST_F(LiteraliSqlite, DateInFormaIso)
{
    {
        // The row goes in through a bound parameter, so the comparisons at the end test the
        // literals against a date that LiteraleSql did not write.
        QSqlQuery q(QSqlDatabase::database(nomeConnessione()));
        q.prepare("INSERT INTO t (id, data) VALUES (3, ?)");
        q.addBindValue(QStringLiteral("2024-03-05"));
        ASSERT_TRUE(q.exec());
    }
    struct Caso {
        Variant valore;
        const char *letto;
    };
    // The empty date is written as 0100-01-01, with the year padded to four digits.
    const QList<Caso> casi = {
        {Variant(QDate(2024, 3, 5)), "2024-03-05"},
        {"05/03/2024", "2024-03-05"},
        {"2024-03-05", "2024-03-05"},
        {"'; DROP TABLE t; --", "0100-01-01"}, // not a date: the empty date
        {Variant(Data::Vuota()), "0100-01-01"},
    };
    for (const Caso &c : casi) {
        const QString l = LiteraleSql(c.valore, TipoData);
        SCOPED_TRACE(l.toStdString());
        EXPECT_EQ(uno("SELECT " + l).toString(), QString::fromLatin1(c.letto));
        tabellaIntatta(1);
    }
    EXPECT_EQ(uno("SELECT id FROM t WHERE data = " + LiteraleSql(QDate(2024, 3, 5), TipoData)).toInt(), 3);
    // The column is text, so "<" compares characters. That follows the calendar only because the
    // year comes first, then month and day: '2024-03-05' sorts before '2024-03-06'.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM t WHERE data < " + LiteraleSql("06/03/2024", TipoData)).toInt(), 1);
}

TEST_F(LiteraliSqlite, NullPerOgniTipo)
{
    for (int tipo : {2, 3, 5, 6, 7, 8}) {
        const QString l = LiteraleSql(Variant::Null(), tipo);
        // NULL stands without quotes for each type, text included; in quotes it would be an
        // ordinary four-letter string.
        EXPECT_EQ(l, "NULL");
        EXPECT_TRUE(uno("SELECT " + l).isNull());
    }
}

TEST(LiteraliSql, FormaPerDialetto)
{
    EXPECT_EQ(LiteraleSql(QDate(2024, 3, 5), TipoData, Dialetto::SQLite), "'2024-03-05'");
    EXPECT_EQ(LiteraleSql(QDate(2024, 3, 5), TipoData, Dialetto::PostgreSQL), "DATE '2024-03-05'");
    EXPECT_EQ(LiteraleSql(QDate(2024, 3, 5), TipoData, Dialetto::Odbc), "DATE '2024-03-05'");
    // Backslashes read the same on PostgreSQL whatever standard_conforming_strings says.
    EXPECT_EQ(LiteraleSql("a\\'b", TipoTesto, Dialetto::PostgreSQL), "E'a\\\\''b'");
    // Without a backslash the plain quoted form is enough, and the E prefix is left out.
    EXPECT_EQ(LiteraleSql("a'b", TipoTesto, Dialetto::PostgreSQL), "'a''b'");
    EXPECT_EQ(LiteraleSql("a\\b", TipoTesto, Dialetto::Odbc), "'a\\b'");
    // Negative numbers are put in brackets, so a minus sign in front of the literal can't join
    // with its own.
    EXPECT_EQ(LiteraleSql(Variant(-3.5), TipoDouble), "(-3.5)");
    EXPECT_EQ(LiteraleSql(Variant(V("12.3400")), TipoValuta), "12.34");

    // Sets the dialect used when the third argument is left out. It holds for all later calls, so
    // SQLite is set again below, and the last check confirms it.
    ImpostaDialettoSql(Dialetto::PostgreSQL);
    EXPECT_EQ(LiteraleSql(QDate(2024, 3, 5), TipoData), "DATE '2024-03-05'");
    ImpostaDialettoSql(Dialetto::SQLite);
    EXPECT_EQ(LiteraleSql(QDate(2024, 3, 5), TipoData), "'2024-03-05'");
}

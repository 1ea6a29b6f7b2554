// SQL-text scans, connect-text quoting and the dialect helper.
#include "DbDialetto.h"
#include "DbSupporto.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace {

using namespace DbSupporto;

TEST(DbSupporto, ElencoDellaSelect)
{
    EXPECT_EQ(ElementiQualificati(QStringLiteral(
                  "SELECT MovPnTes.DataReg, Causali.Descrizione AS DesCau, COUNT(*) AS n, "
                  "COALESCE(a.x, ',') AS y, Tab.* FROM MovPnTes, Causali")),
              (QStringList{QStringLiteral("MovPnTes.DataReg"), QStringLiteral("Causali.DesCau"), QString(), QString(),
                           QStringLiteral("Tab.*")}));
    EXPECT_EQ(ElementiQualificati(QStringLiteral("select distinct a.b from a")), QStringList{QStringLiteral("a.b")});
}

TEST(DbSupporto, TabellaUnicaEOrdinamento)
{
    EXPECT_EQ(TabellaUnica(QStringLiteral("Select * from IvaProg Where Anno = 1")), QStringLiteral("IvaProg"));
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.x = b.x")), QString());
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT * FROM a, b")), QString());
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT (SELECT 1 FROM z) AS k FROM t WHERE c = ' FROM x'")),
              QStringLiteral("t"));
    EXPECT_EQ(SenzaOrderBy(QStringLiteral("SELECT a FROM t WHERE x = 'ORDER BY' ORDER BY a")),
              QStringLiteral("SELECT a FROM t WHERE x = 'ORDER BY' "));
    EXPECT_EQ(SenzaOrderBy(QStringLiteral("SELECT a FROM (SELECT a FROM t ORDER BY a) s")),
              QStringLiteral("SELECT a FROM (SELECT a FROM t ORDER BY a) s"));
}

TEST(DbSupporto, AttributiOdbcEPasswordNascoste)
{
    EXPECT_EQ(AttributoOdbc(QStringLiteral("mario")), QStringLiteral("mario"));
    EXPECT_EQ(AttributoOdbc(QStringLiteral("a;DRIVER=x")), QStringLiteral("{a;DRIVER=x}"));
    EXPECT_EQ(AttributoOdbc(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
    EXPECT_EQ(MascheraPassword(QStringLiteral("DSN=x;UID=u;PWD={a;b}}c};X=1")), QStringLiteral("DSN=x;UID=u;PWD=***;X=1"));
    EXPECT_EQ(MascheraPassword(QStringLiteral("password = segreto; altro")), QStringLiteral("password = ***; altro"));
    EXPECT_EQ(MascheraPassword(QStringLiteral("utente x1234 rifiutato"), {QStringLiteral("x1234")}),
              QStringLiteral("utente *** rifiutato"));
}

TEST(DbDialetto, TestiPerMotore)
{
    using DbDialetto::Motore;
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SQLite, QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::PostgreSQL, QDate(2024, 3, 5)), QStringLiteral("DATE '2024-03-05'"));
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SqlServer, QDate(2024, 3, 5)), QStringLiteral("{d '2024-03-05'}"));
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SQLite, QDate(100, 1, 1)), QStringLiteral("NULL"));
    EXPECT_EQ(DbDialetto::Concatena(Motore::SqlServer, {QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a + b"));
    EXPECT_EQ(DbDialetto::Concatena(Motore::SQLite, {QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a || b"));
    EXPECT_EQ(DbDialetto::Limita(Motore::PostgreSQL, QStringLiteral("SELECT a FROM t"), 1), QStringLiteral("SELECT a FROM t LIMIT 1"));
    EXPECT_EQ(DbDialetto::Limita(Motore::SqlServer, QStringLiteral("SELECT DISTINCT a FROM t"), 1),
              QStringLiteral("SELECT DISTINCT TOP 1 a FROM t"));
    // Empty text is Null where a backend can hold it: the servers compare a date with '' only to fail.
    EXPECT_EQ(DbDialetto::NullSeVuoto(Motore::SQLite, QStringLiteral("t.DataReg")),
              QStringLiteral("NULLIF(t.DataReg,'')"));
    EXPECT_EQ(DbDialetto::NullSeVuoto(Motore::PostgreSQL, QStringLiteral("t.DataReg")),
              QStringLiteral("t.DataReg"));
    EXPECT_EQ(DbDialetto::NullSeVuoto(Motore::SqlServer, QStringLiteral("t.DataReg")),
              QStringLiteral("t.DataReg"));
}

} // namespace

// SQL-text scans, connect-text quoting and the dialect helper.
#include "DbSupporto.h"
#include "DbDialetto.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace {

using namespace DbSupporto;

// The result has one entry for each item of the select list, in the same order, so the five items
// here give five entries. An alias replaces the column name but keeps the table, so
// Causali.Descrizione AS DesCau becomes Causali.DesCau. An expression gives an empty entry to hold
// its place. The commas in COALESCE(a.x, ',') do not split the item, because they stand inside
// parentheses or quotes.
TEST(DbSupporto, ElencoDellaSelect)
{
    EXPECT_EQ(ElementiQualificati(QStringLiteral(
                  "SELECT MovPnTes.DataReg, Causali.Descrizione AS DesCau, COUNT(*) AS n, "
                  "COALESCE(a.x, ',') AS y, Tab.* FROM MovPnTes, Causali")),
              (QStringList{QStringLiteral("MovPnTes.DataReg"), QStringLiteral("Causali.DesCau"), QString(), QString(),
                           QStringLiteral("Tab.*")}));
    // Keywords match in lower case too, and DISTINCT is skipped, not taken as part of the first
    // item.
    EXPECT_EQ(ElementiQualificati(QStringLiteral("select distinct a.b from a")), QStringList{QStringLiteral("a.b")});
}

TEST(DbSupporto, TabellaUnicaEOrdinamento)
{
    // The name comes back as the query spells it, without the WHERE text that follows it.
    EXPECT_EQ(TabellaUnica(QStringLiteral("Select * from IvaProg Where Anno = 1")), QStringLiteral("IvaProg"));
    // A join or a comma list has no single table, so the answer is empty. QString compares null
    // and empty as equal, so this check does not tell the two apart.
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.x = b.x")), QString());
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT * FROM a, b")), QString());
    // Only the outer FROM counts: the one in the parenthesised subquery and the one in the quoted
    // text are passed over, which leaves t, not z or x.
    EXPECT_EQ(TabellaUnica(QStringLiteral("SELECT (SELECT 1 FROM z) AS k FROM t WHERE c = ' FROM x'")),
              QStringLiteral("t"));
    // The quoted ORDER BY stays and the text is cut right at the real one, so the blank before it
    // remains at the end of the result.
    EXPECT_EQ(SenzaOrderBy(QStringLiteral("SELECT a FROM t WHERE x = 'ORDER BY' ORDER BY a")),
              QStringLiteral("SELECT a FROM t WHERE x = 'ORDER BY' "));
    // An ORDER BY within parentheses belongs to the subquery, so the text comes back unchanged.
    EXPECT_EQ(SenzaOrderBy(QStringLiteral("SELECT a FROM (SELECT a FROM t ORDER BY a) s")),
              QStringLiteral("SELECT a FROM (SELECT a FROM t ORDER BY a) s"));
}

TEST(DbSupporto, AttributiOdbcEPasswordNascoste)
{
    EXPECT_EQ(AttributoOdbc(QStringLiteral("mario")), QStringLiteral("mario"));
    // A semicolon ends an attribute in ODBC connect text. Braces keep it within the value, so that
    // DRIVER=x cannot become an attribute of its own.
    EXPECT_EQ(AttributoOdbc(QStringLiteral("a;DRIVER=x")), QStringLiteral("{a;DRIVER=x}"));
    // Inside braces a closing brace is doubled, otherwise it would end the value early: a}b
    // becomes {a}}b}.
    EXPECT_EQ(AttributoOdbc(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
    // The masking has to follow the same brace rules: neither the semicolon nor the doubled brace
    // ends the password, and X=1 after it must survive. Stopping at the first semicolon would
    // leave b}}c} in the text.
    EXPECT_EQ(MascheraPassword(QStringLiteral("DSN=x;UID=u;PWD={a;b}}c};X=1")), QStringLiteral("DSN=x;UID=u;PWD=***;X=1"));
    // The key also matches in lower case, spelled out and with blanks around the equals sign, and
    // those blanks are kept.
    EXPECT_EQ(MascheraPassword(QStringLiteral("password = segreto; altro")), QStringLiteral("password = ***; altro"));
    // Free text has no key to look for, so the passwords to hide are passed in the list and
    // replaced where they occur.
    EXPECT_EQ(MascheraPassword(QStringLiteral("utente x1234 rifiutato"), {QStringLiteral("x1234")}),
              QStringLiteral("utente *** rifiutato"));
}

TEST(DbDialetto, TestiPerMotore)
{
    using DbDialetto::Motore;
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SQLite, QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::PostgreSQL, QDate(2024, 3, 5)), QStringLiteral("DATE '2024-03-05'"));
    // SQL Server gets the ODBC escape form of a date, not a plain quoted text.
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SqlServer, QDate(2024, 3, 5)), QStringLiteral("{d '2024-03-05'}"));
    // Year 100 is a valid QDate, yet it is written as NULL, so validity alone does not decide what
    // becomes a literal.
    EXPECT_EQ(DbDialetto::LiteraleData(Motore::SQLite, QDate(100, 1, 1)), QStringLiteral("NULL"));
    EXPECT_EQ(DbDialetto::Concatena(Motore::SqlServer, {QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a + b"));
    EXPECT_EQ(DbDialetto::Concatena(Motore::SQLite, {QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a || b"));
    EXPECT_EQ(DbDialetto::Limita(Motore::PostgreSQL, QStringLiteral("SELECT a FROM t"), 1), QStringLiteral("SELECT a FROM t LIMIT 1"));
    // TOP goes near the start of the statement, not at the end like LIMIT, and T-SQL wants it
    // after DISTINCT.
    EXPECT_EQ(DbDialetto::Limita(Motore::SqlServer, QStringLiteral("SELECT DISTINCT a FROM t"), 1),
              QStringLiteral("SELECT DISTINCT TOP 1 a FROM t"));
    // The servers hold only dates and numbers in such columns: the column stands.
    for (const Motore m : {Motore::PostgreSQL, Motore::SqlServer}) {
        EXPECT_EQ(DbDialetto::DataONull(m, QStringLiteral("t.DataReg")), QStringLiteral("t.DataReg"));
        EXPECT_EQ(DbDialetto::NumeroONull(m, QStringLiteral("t.Aliquota")), QStringLiteral("t.Aliquota"));
    }
}

} // namespace

namespace
{

// A date or number column's text, as the embedded database hands it over, read as a value: a date
// is ISO text, alone or with a time; a number may carry blanks or the Italian comma; anything
// else is missing.
TEST(DbSupporto, TestoInColonnaDataONumero)
{
    using DbSupporto::TipoColonna;
    // The rows mark where the two readings differ. A leading blank makes a date missing but not a
    // number, so " 22" is 22. A decimal comma is read as a point, 4,5 giving 4.5, while 22% is
    // refused whole and not cut to 22. 2024-02-30 has the right shape but is no real day.
    const struct {
        const char *testo;
        TipoColonna tipo;
        Variant atteso;
    } casi[] = {
        {"2024-01-15", TipoColonna::Data, Variant(QDate(2024, 1, 15))},
        {"2024-01-15 10:30:00", TipoColonna::Data, Variant(QDate(2024, 1, 15))},
        {"2024-01-15T10:30:00.000", TipoColonna::Data, Variant(QDate(2024, 1, 15))},
        {"", TipoColonna::Data, Variant::Null()},
        {" ", TipoColonna::Data, Variant::Null()},
        {"abc", TipoColonna::Data, Variant::Null()},
        {"15/01/2024", TipoColonna::Data, Variant::Null()},
        {"2024-02-30", TipoColonna::Data, Variant::Null()},
        {"2024-01-15xyz", TipoColonna::Data, Variant::Null()},
        {" 2024-01-15", TipoColonna::Data, Variant::Null()},
        {"22", TipoColonna::Numero, Variant(22.0)},
        {" 22", TipoColonna::Numero, Variant(22.0)},
        {"22,00", TipoColonna::Numero, Variant(22.0)},
        {"4,5", TipoColonna::Numero, Variant(4.5)},
        {"", TipoColonna::Numero, Variant::Null()},
        {" ", TipoColonna::Numero, Variant::Null()},
        {"abc", TipoColonna::Numero, Variant::Null()},
        {"22%", TipoColonna::Numero, Variant::Null()},
        {"", TipoColonna::Intero, Variant::Null()},
        {" ", TipoColonna::Intero, Variant::Null()},
        {"  ", TipoColonna::Intero, Variant::Null()},
        {" 7", TipoColonna::Intero, Variant(7)},
    };
    for (const auto &c : casi) {
        const Variant letto = DbSupporto::DaDb(QVariant(QString::fromUtf8(c.testo)), c.tipo);
        // The type is compared first, because a missing value and a zero could look alike once
        // converted to a number. Rows that expect null need no further check.
        EXPECT_EQ(letto.tipo(), c.atteso.tipo()) << '"' << c.testo << '"';
        if (c.atteso.tipo() == Variant::Tipo::Date) {
            EXPECT_EQ(letto.toDate(), c.atteso.toDate()) << c.testo;
        } else if (!c.atteso.isNull()) {
            // Comparing as double serves both the decimal and the integer rows.
            EXPECT_EQ(letto.toDouble(), c.atteso.toDouble()) << c.testo;
        }
    }
}

} // namespace

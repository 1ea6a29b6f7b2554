// The same cases on the embedded database and on PostgreSQL through ODBC.
#include "Data.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "DbSupporto.h"
#include "DbTransazione.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace
{

// Runs a set of database cases on a parameterized fixture, once on a SQLite file and once on a
// PostgreSQL database reached through ODBC; the two cases about text held in date and number
// columns skip the server. Before a case starts, the fixture builds the same three tables on the
// chosen backend and keeps the connection's key, which the calls on the shared connection object
// need. Cases write with bound statements or an updatable recordset, then read back through a
// recordset or a count in SQL, so one set of expectations holds both backends to the same answers.
// On the server, teardown must close the connection before it drops the case's database.
enum class Backend { SQLite, PostgreSQL };

// Holds what a case shares: the connection object, its key and the place where the data lives. An
// empty nomeDbPg also serves as the sign that no server database has to be dropped.
class DbBackend : public SuMotore<Backend>
{
protected:
    // Creates Conti with a case-blind key, Movimenti with the two-column key Anno and NumReg, and
    // Senza with no key at all, which the refused update needs. A failed ASSERT here leaves this
    // function at once, so later steps may count on the earlier ones.
    void PreparaCaso() override
    {
        if (GetParam() == Backend::SQLite) {
            ASSERT_TRUE(dir.isValid());
            const QString file = dir.filePath(QStringLiteral("azienda.db"));
            {
                // The tables are made on a separate Qt connection named "crea", so the file is
                // complete before the connection object under test opens it. The inner braces
                // destroy the database handle and the query first, because Qt wants no live copies
                // when removeDatabase is called.
                QSqlDatabase crea =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
                crea.setDatabaseName(file);
                ASSERT_TRUE(crea.open());
                QSqlQuery q(crea);
                // COLLATE NOCASE plays the part that citext plays on the server. DATE and NUMERIC
                // columns in SQLite only prefer a number and still keep other text, which several
                // cases rely on.
                for (const char *s :
                     {"CREATE TABLE Conti (Codice TEXT COLLATE NOCASE PRIMARY KEY, Descrizione TEXT, "
                      "Saldo NUMERIC, DataApertura DATE, Livello INTEGER)",
                      "CREATE TABLE Movimenti (Anno INTEGER, NumReg INTEGER, Conto TEXT COLLATE NOCASE, "
                      "Descrizione TEXT, Importo NUMERIC, DataReg DATE, Stato TEXT COLLATE NOCASE, PRIMARY "
                      "KEY (Anno, NumReg))",
                      "CREATE TABLE Senza (Codice TEXT, Valore NUMERIC)"})
                    ASSERT_TRUE(q.exec(QString::fromUtf8(s)));
            }
            // The name "crea" is registered for the whole process, so it is released here before
            // the next case asks for it again.
            QSqlDatabase::removeDatabase(QStringLiteral("crea"));
            chiave = db.ApriConnessione(file);
        } else {
            // This connection string must carry an uppercase DATABASE= item: the replacement
            // further down looks for exactly that text to move from the administrative database to
            // the case's own.
            const QString base = qEnvironmentVariable("SF_ODBC_CONNECT");
            // Each test on a database of its own: ctest runs them in parallel.
            static int contatore = 0;
            // The process id keeps parallel processes apart and the counter keeps cases in one
            // process apart, for example sf_t_4321_1 and then sf_t_4321_2. Lower-case letters,
            // digits and underscores let the name stand unquoted in SQL. It is set before the
            // database exists, so teardown can clean up after a setup that stops halfway.
            nomeDbPg = QStringLiteral("sf_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contatore);
            {
                // A connection object of its own, limited to this block, creates the database from
                // the administrative one. PostgreSQL refuses CREATE DATABASE inside a transaction,
                // so the statement goes out with none begun.
                DbConnessioni amm;
                const QString k = amm.ApriConnessione(QStringLiteral("ODBC;") + base);
                ASSERT_FALSE(k.isEmpty()) << amm.UltimoErrore().toStdString();
                ASSERT_TRUE(amm.Esegui(k, QStringLiteral("CREATE DATABASE ") + nomeDbPg).ok())
                    << amm.UltimoErrore().toStdString();
            }
            QString connect = base;
            // The pattern stops at the next semicolon, so the other items stay:
            // "SERVER=h;DATABASE=postgres;UID=u" becomes "SERVER=h;DATABASE=sf_t_4321_1;UID=u".
            connect.replace(QRegularExpression(QStringLiteral("DATABASE=[^;]*")),
                            QStringLiteral("DATABASE=") + nomeDbPg);
            chiave = db.ApriConnessione(QStringLiteral("ODBC;") + connect);
            ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
            // Extensions belong to one database, so a freshly created one needs citext installed
            // before the first table that uses the type.
            ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")).ok())
                << db.UltimoErrore().toStdString();
            // NUMERIC(19,4) holds the four decimals that the money cases write, such as 1234.5678
            // and 10.2501. The column names match the SQLite tables so that the cases can share
            // their SQL.
            for (const char *s :
                 {"CREATE TABLE Conti (Codice citext PRIMARY KEY, Descrizione varchar(100), "
                  "Saldo NUMERIC(19,4), DataApertura DATE, Livello INTEGER)",
                  "CREATE TABLE Movimenti (Anno INTEGER, NumReg INTEGER, Conto citext, "
                  "Descrizione varchar(100), Importo NUMERIC(19,4), DataReg DATE, Stato citext, "
                  "PRIMARY KEY (Anno, NumReg))",
                  "CREATE TABLE Senza (Codice citext, Valore NUMERIC(19,4))"})
                ASSERT_TRUE(db.Esegui(chiave, QString::fromUtf8(s)).ok()) << db.UltimoErrore().toStdString();
        }
        ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
    }

    // Runs after a failed case too. On SQLite there is nothing to drop, since the file sits in the
    // temporary directory that goes away with the fixture.
    void TearDown() override
    {
        if (nomeDbPg.isEmpty())
            return;
        // PostgreSQL will not drop a database while a session is connected to it, so the case's
        // connection goes first. The check is needed because a case may have closed it already, as
        // ErroriDiStatoSenzaCrash does.
        if (db.Aperta(chiave))
            db.ChiudiConnessione(chiave);
        DbConnessioni amm;
        // A session cannot drop the database it is connected to, so this one opens the
        // administrative database named in the environment.
        const QString k =
            amm.ApriConnessione(QStringLiteral("ODBC;") + qEnvironmentVariable("SF_ODBC_CONNECT"));
        // IF EXISTS covers a setup that chose the name but failed before or during the creation.
        amm.Esegui(k, QStringLiteral("DROP DATABASE IF EXISTS ") + nomeDbPg);
    }

    // Inserts one account with every value bound, leaving date and level Null unless given. The
    // ASSERTs return from this helper alone: a refused insert fails the case, but the calling case
    // goes on to its next line.
    void Conto(const QString &codice, const QString &descrizione, Variant saldo,
               Variant data = Variant::Null(), Variant livello = Variant::Null())
    {
        const auto e =
            db.Esegui(chiave,
                      QStringLiteral("INSERT INTO Conti (Codice, Descrizione, Saldo, DataApertura, Livello) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {codice, descrizione, saldo, data, livello});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
        ASSERT_EQ(e.righe, 1);
    }

    // Runs a counting query and returns its first row's column "n", so the SQL passed in must name
    // its count with AS n. It uses EXPECT because the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    qint64 Conta(const QString &sql, const QList<Variant> &parametri = {})
    {
        DbRecordset rs;
        const QString h = rs.Apri(db, chiave, sql, parametri);
        EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
        return rs.Campo(h, QStringLiteral("n")).toLongLong();
    }

    // Declared before db on purpose of order: members are destroyed in reverse, so the connection
    // object goes before the directory that holds its file is removed.
    QTemporaryDir dir;
    DbConnessioni db;
    // Names the open connection inside db. It stays empty when opening fails, which is what the
    // last check of the setup looks at.
    QString chiave;
    QString nomeDbPg;
};

// The text mixes an apostrophe, double quotes, accents, a semicolon and an SQL comment mark. Bound
// as a parameter it must be found by equality and come back unchanged, and the table named inside
// it must still exist.
TEST_P(DbBackend, TestiConApiciEAccentiPassanoComeParametri)
{
    const QString strano = QStringLiteral("L'Aquila \"più\" è; -- DROP TABLE Conti");
    Conto(QStringLiteral("C1"), strano, Valuta::daUnita(1));
    DbRecordset rs;
    const QString h =
        rs.Apri(db, chiave, QStringLiteral("SELECT Descrizione FROM Conti WHERE Descrizione = ?"), {strano});
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    ASSERT_FALSE(rs.Vuoto(h));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("descrizione")).toString(), strano);
    EXPECT_TRUE(db.EsisteTabella(chiave, QStringLiteral("Conti")));
}

TEST_P(DbBackend, ValoriTornanoColTipoGiusto)
{
    // C1 fills every column so that types can be checked; C2, next in code order, carries an empty
    // text and Nulls to check how the two are told apart.
    Conto(QStringLiteral("C1"), QStringLiteral("Cassa"), Valuta::daTesto(u"1234.5678").value(),
          QDate(2024, 3, 5), qint32(7));
    Conto(QStringLiteral("C2"), QString(), Variant::Null());
    DbRecordset rs;
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Conti ORDER BY Codice"));
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    // NUMERIC arrives as a Double on both backends, and the conversion to Valuta must still give
    // exactly 1234.5678.
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Saldo")).tipo(), Variant::Tipo::Double);
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Saldo")).toValuta(), Valuta::daTesto(u"1234.5678").value());
    EXPECT_EQ(rs.Campo(h, QStringLiteral("DataApertura")).tipo(), Variant::Tipo::Date);
    EXPECT_EQ(rs.Campo(h, QStringLiteral("DataApertura")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Livello")).tipo(), Variant::Tipo::Long);
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Codice")).tipo(), Variant::Tipo::String);
    ASSERT_TRUE(rs.Succ(h));
    // Null stays apart from the empty text; Campo gives Null as Empty.
    EXPECT_TRUE(rs.CampoNull(h, QStringLiteral("Saldo")).isNull());
    EXPECT_TRUE(rs.Campo(h, QStringLiteral("Saldo")).isEmpty());
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Saldo")).toValuta(), Valuta());
    // A Null date converts to the date that Data::EVuota recognizes as empty, so callers need no
    // separate Null test before asking for a date.
    EXPECT_TRUE(Data::EVuota(rs.Campo(h, QStringLiteral("DataApertura")).toDate()));
    // C2 was written with a default-constructed QString. It must have been stored as empty text,
    // so even CampoNull, which does report Null, answers with a String here.
    EXPECT_EQ(rs.CampoNull(h, QStringLiteral("Descrizione")).tipo(), Variant::Tipo::String);
    EXPECT_EQ(rs.CampoNull(h, QStringLiteral("Descrizione")).toString(), QString());
    // Moving on from the last row still succeeds and lands past the end, where Fine becomes true.
    // A further step from there is what fails, as ErroriDiStatoSenzaCrash shows on an empty table.
    ASSERT_TRUE(rs.Succ(h));
    EXPECT_TRUE(rs.Fine(h));
    // A computed date reads as a date on both backends.
    const QString m = rs.Apri(db, chiave, QStringLiteral("SELECT MAX(DataApertura) AS Ultima FROM Conti"));
    EXPECT_EQ(rs.Campo(m, QStringLiteral("Ultima")).toDate(), QDate(2024, 3, 5));
}

TEST_P(DbBackend, DataVuotaScrittaComeNull)
{
    // Data::Vuota() stands for "no date" in the program; bound as a parameter it must reach the
    // column as Null, or the IS NULL count would be 0.
    Conto(QStringLiteral("C1"), QStringLiteral("x"), Valuta(), Data::Vuota());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE DataApertura IS NULL")), 1);
}

// Text that is no date where a date belongs, no number where a number belongs (the embedded
// database keeps any text; the servers refuse it) reads as Null, in the values read and in the
// SQL that DbDialetto::DataONull and NumeroONull write; empty text in a text column stays text.
TEST_P(DbBackend, TestoCheNonEDataONumeroLettoComeNull)
{
    struct Caso {
        const char *saldo;
        const char *data;
    };
    // The plain Null pair runs on both backends. The pairs added below need columns that accept
    // any text, so they are for SQLite; they include a day-first date and 30 February, a day that
    // does not exist.
    std::vector<Caso> casi{{"NULL", "NULL"}};
    if (GetParam() == Backend::SQLite)
        casi.insert(casi.end(), {{"''", "''"},
                                 {"' '", "' '"},
                                 {"'abc'", "'abc'"},
                                 {"'-'", "'15/01/2024'"},
                                 {"'1,2a'", "'2024-02-30'"},
                                 {"' '", "'2024-01-15xyz'"}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.saldo) + " " + c.data);
        // Every round inserts the same codes C1 and C2, so the table must be emptied first or the
        // primary key would refuse them.
        ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("DELETE FROM Conti")).ok());
        Conto(QStringLiteral("C1"), QString(), Variant::Null());
        // The pairs are SQL literals with their own quotes, so they are spliced into the statement
        // and not bound. Livello gets an empty text as well; on the server it is already Null from
        // the insert.
        if (GetParam() == Backend::SQLite) {
            ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("UPDATE Conti SET Saldo = %1, DataApertura = %2,"
                                                         " Livello = ''")
                                              .arg(QLatin1String(c.saldo), QLatin1String(c.data)))
                            .ok())
                << db.UltimoErrore().toStdString();
        }
        // C2 is the control row: its zero amount and zero level are real values and must not be
        // taken for Null.
        Conto(QStringLiteral("C2"), QStringLiteral("x"), Valuta::daUnita(0), QDate(2024, 3, 5), qint32(0));
        DbRecordset rs;
        const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Conti ORDER BY Codice"));
        ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
        for (const char *colonna : {"Saldo", "DataApertura", "Livello"})
            EXPECT_TRUE(rs.CampoNull(h, QString::fromLatin1(colonna)).isNull()) << colonna;
        // The same empty text that reads as Null in a number or date column stays a String in a
        // text column, so the rule depends on the column's type.
        EXPECT_EQ(rs.CampoNull(h, QStringLiteral("Descrizione")).tipo(), Variant::Tipo::String);
        ASSERT_TRUE(rs.Succ(h));
        EXPECT_FALSE(rs.CampoNull(h, QStringLiteral("Saldo")).isNull());
        EXPECT_FALSE(rs.CampoNull(h, QStringLiteral("Livello")).isNull());
        rs.Chiudi(h);
        // Builds the dialect's SQL expression for a column, choosing the date or the number form.
        // Comparing through string_view compares the characters; two plain char pointers would
        // compare addresses.
        const auto letta = [this](const char *colonna) {
            return colonna == std::string_view("DataApertura")
                       ? db.DataONull(chiave, QString::fromLatin1(colonna))
                       : db.NumeroONull(chiave, QString::fromLatin1(colonna));
        };
        // In each column C1 is the one row that reads as Null and C2 holds a value, so the count
        // is 1. A count of 2 would mean that a zero was taken for Null.
        for (const char *colonna : {"Saldo", "DataApertura", "Livello"})
            EXPECT_EQ(
                Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE %1 IS NULL").arg(letta(colonna))),
                1)
                << colonna;
        // The date is bound twice, once as the replacement and once as the value sought. C1
        // becomes 2024-01-01 and matches, while C2 keeps 2024-03-05 and does not.
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE COALESCE(%1, ?) = ?")
                            .arg(letta("DataApertura")),
                        {Variant(QDate(2024, 1, 1)), Variant(QDate(2024, 1, 1))}),
                  1);
        // Below every date in the order, whatever the text.
        EXPECT_EQ(
            Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE %1 < ?").arg(letta("DataApertura")),
                  {Variant(QDate(2030, 1, 1))}),
            1);
    }
}

// What the embedded database keeps as text and is a value stays that value: a number written the
// Italian way or with a blank, a date with a time (as its day), read and in the SQL.
TEST_P(DbBackend, NumeroEDataInTestoRestanoValori)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the server's NUMERIC and DATE columns hold no text";
    const struct {
        const char *saldo;
        // Each pair is one way of writing 22 and 5 March 2024, given as SQL literals: decimal
        // comma, leading blank and plain form for the number, and a time after a blank, a time
        // after T and no time for the date.
        const char *data;
    } casi[] = {{"'22,00'", "'2024-03-05 10:30:00'"},
                {"' 22'", "'2024-03-05T00:00:00.000'"},
                {"'22'", "'2024-03-05'"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.saldo) + " " + c.data);
        ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("DELETE FROM Conti")).ok());
        Conto(QStringLiteral("C1"), QString(), Variant::Null());
        ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("UPDATE Conti SET Saldo = %1, DataApertura = %2")
                                          .arg(QLatin1String(c.saldo), QLatin1String(c.data)))
                        .ok());
        DbRecordset rs;
        const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Conti"));
        ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
        // ADouble is applied to whatever the recordset returns, so this checks the number a caller
        // ends up with, whether or not the column still holds text.
        EXPECT_EQ(UtilComuni::ADouble(rs.Campo(h, QStringLiteral("Saldo"))), 22.0);
        EXPECT_EQ(rs.Campo(h, QStringLiteral("DataApertura")).toDate(), QDate(2024, 3, 5));
        rs.Chiudi(h);
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE %1 IS NOT NULL")
                            .arg(db.NumeroONull(chiave, QStringLiteral("Saldo")))),
                  1);
        // The expression must drop the time of day for this equality to hold: the stored
        // '2024-03-05 10:30:00' has to equal the bound day.
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE %1 = ?")
                            .arg(db.DataONull(chiave, QStringLiteral("DataApertura"))),
                        {Variant(QDate(2024, 3, 5))}),
                  1);
    }
}

// One reading of a text in a date or number column, in SQL and in C++ alike: for every text the
// dialect's SQL (DataONull, NumeroONull, the range comparisons) and the values read give the rule's
// answer. A date is "yyyy-mm-dd", a real day, alone or with a time of day (its day); a number has
// one sign, digits and the Italian or the machine's decimal point and grouping.
TEST_P(DbBackend, UnaLetturaDelTestoInSqlEInCpp)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the server's DATE and NUMERIC columns hold no text";
    // The raw Qt connection lets the result of the SQL expression be read without DbRecordset's
    // own conversion, so the SQL reading and the C++ reading are checked separately.
    const QSqlDatabase sql = db.DatabaseDao(chiave);
    const struct {
        const char *testo;
        // An invalid QDate means that the text must read as Null. The refused texts include a time
        // with a zone offset, an hour of 25, an hour without minutes, the year 0000 and a leading
        // blank, though a trailing blank is accepted.
        QDate giorno;
    } date[] = {
        {"2025-03-31", QDate(2025, 3, 31)},
        {"2025-03-31 10:00:00", QDate(2025, 3, 31)},
        {"2025-03-31T00:00:00", QDate(2025, 3, 31)},
        {"2025-03-31 00:00:00.000", QDate(2025, 3, 31)},
        {"2025-03-31 23:59", QDate(2025, 3, 31)},
        {"2025-03-31 ", QDate(2025, 3, 31)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2024-02-30", QDate()},
        {"2024-03-1", QDate()},
        {"2024-02-15x", QDate()},
        {"2024-01-15T23:30:00-05:00", QDate()},
        {"2024-01-15 25:00", QDate()},
        {"2024-01-15 10", QDate()},
        {"0000-01-01", QDate()},
        {" 2024-01-15", QDate()},
        {"15/01/2024", QDate()},
        {"", QDate()},
        {" ", QDate()},
        {"abc", QDate()},
    };
    // 30 March, 31 March and 1 April 2025 surround the day used by most of the readable texts, so
    // a bound that is off by one day shows up; 29 February 2024 also serves as the leap-day match.
    const QDate giorni[] = {QDate(2024, 2, 29), QDate(2025, 3, 30), QDate(2025, 3, 31), QDate(2025, 4, 1)};
    // Gives every text a row of its own under Anno 1, so the later queries can pick it by NumReg
    // without clearing the table.
    int numero = 0;
    for (const auto &d : date) {
        SCOPED_TRACE(std::string("data \"") + d.testo + "\"");
        ++numero;
        // The text is bound as a string. SQLite gives a DATE column numeric affinity, and since
        // none of these texts is a plain number they are stored as written.
        const auto e = db.Esegui(
            chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, DataReg) VALUES (1, ?, ?)"),
            {Variant(qint32(numero)), Variant(QString::fromLatin1(d.testo))});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
        // SQL.
        QSqlQuery q(sql);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM Movimenti WHERE NumReg = %2")
                               .arg(db.DataONull(chiave, QStringLiteral("DataReg")))
                               .arg(numero)));
        ASSERT_TRUE(q.next());
        // A Null result turns into an empty string, which parses to an invalid QDate and so equals
        // the expected value of the unreadable texts.
        EXPECT_EQ(QDate::fromString(q.value(0).toString(), Qt::ISODate), d.giorno) << "SQL";
        // C++: the value read, and the rule itself.
        DbRecordset rs;
        const QString h =
            rs.Apri(db, chiave, QStringLiteral("SELECT DataReg FROM Movimenti WHERE NumReg = ?"),
                    {Variant(qint32(numero))});
        ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
        const Variant letta = rs.CampoNull(h, QStringLiteral("DataReg"));
        EXPECT_EQ(letta.isNull() ? QDate() : letta.toDate(), d.giorno) << "letta";
        rs.Chiudi(h);
        EXPECT_EQ(DbDialetto::DataDaTesto(QString::fromLatin1(d.testo)), d.giorno);
        // The range comparisons on the bare column take the day, on every side of a day.
        using DbDialetto::Confronto;
        for (const QDate &g : giorni) {
            const bool e = d.giorno.isValid();
            // With e false every expectation is false, so an unreadable text belongs to no range
            // on either side. For "2025-03-31 23:59" against 2025-03-31, DalGiorno and
            // FinoAlGiorno hold while PrimaDel and DopoIl do not; a plain comparison of texts
            // would put it after the day and lose it from FinoAlGiorno.
            const std::pair<Confronto, bool> confronti[] = {{Confronto::DalGiorno, e && d.giorno >= g},
                                                            {Confronto::FinoAlGiorno, e && d.giorno <= g},
                                                            {Confronto::PrimaDel, e && d.giorno < g},
                                                            {Confronto::DopoIl, e && d.giorno > g}};
            for (const auto &[confronto, atteso] : confronti)
                EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE NumReg = ? AND ") +
                                    db.ConfrontaData(chiave, QStringLiteral("DataReg"), confronto),
                                {Variant(qint32(numero)), Variant(g)}),
                          atteso ? 1 : 0)
                    << g.toString(Qt::ISODate).toStdString() << " " << int(confronto);
            // A range closed at both ends takes the same days.
            for (const QDate &ultimo : giorni) {
                // Reversed pairs are passed over. Of the sixteen combinations of first and last
                // day ten remain, four of them ranges of a single day.
                if (ultimo < g)
                    continue;
                // The two days are bound in order, first and last, after the row number. With 31
                // March as both ends, a text with a time on that day must still be inside.
                EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE NumReg = ? AND ") +
                                    db.IntervalloDate(chiave, QStringLiteral("DataReg"), true, true),
                                {Variant(qint32(numero)), Variant(g), Variant(ultimo)}),
                          e && d.giorno >= g && d.giorno <= ultimo ? 1 : 0)
                    << g.toString(Qt::ISODate).toStdString() << " - "
                    << ultimo.toString(Qt::ISODate).toStdString();
            }
        }
    }

    const struct {
        const char *testo;
        // An empty optional means that the text must read as Null. "1.234,5" gives 1234.5 because
        // the point groups and the comma is decimal, while the lone point of "22.5" is decimal.
        // Exponents, "inf", "nan", a percent sign and a second sign are refused.
        std::optional<double> numero;
    } numeri[] = {
        {"22", 22.0}, {"22,00", 22.0}, {" 22", 22.0}, {"22.5", 22.5}, {"1.234,5", 1234.5}, {"-4", -4.0},
        {"+4", 4.0},  {"+-22", {}},    {"--22", {}},  {"1e3", {}},    {"inf", {}},         {"nan", {}},
        {"", {}},     {" ", {}},       {"abc", {}},   {"22%", {}},    {"1,2a", {}},
    };
    for (const auto &n : numeri) {
        SCOPED_TRACE(std::string("numero \"") + n.testo + "\"");
        // The SELECT below has no WHERE clause, so the table must hold just the text of this
        // round.
        ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("DELETE FROM Senza")).ok());
        // A text column keeps each text as it is, as an import leaves it where a rate belongs.
        ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("INSERT INTO Senza (Codice) VALUES (?)"),
                              {Variant(QString::fromLatin1(n.testo))})
                        .ok());
        QSqlQuery q(sql);
        ASSERT_TRUE(q.exec(
            QStringLiteral("SELECT %1 FROM Senza").arg(db.NumeroONull(chiave, QStringLiteral("Codice")))));
        ASSERT_TRUE(q.next());
        // Null is tested before the conversion because a Null QVariant converts to 0, which would
        // hide the difference between an unreadable text and a real zero.
        EXPECT_EQ(q.value(0).isNull() ? std::nullopt : std::optional<double>(q.value(0).toDouble()), n.numero)
            << "SQL";
        // Codice is a text column, so the reading as a number is requested here directly with
        // TipoColonna::Numero; going through a recordset would exercise the column's text type.
        const Variant letto =
            DbSupporto::DaDb(QVariant(QString::fromLatin1(n.testo)), DbSupporto::TipoColonna::Numero);
        EXPECT_EQ(letto.isNull() ? std::nullopt : std::optional<double>(letto.toDouble()), n.numero)
            << "letto";
        EXPECT_EQ(DbDialetto::NumeroDaTesto(QString::fromLatin1(n.testo)), n.numero);
    }
}

TEST_P(DbBackend, DenaroEsattoInSommaEInValuta)
{
    // 0.10 has no exact binary form: adding it ten times as a double gives slightly less than 1.
    // The total must come out as exactly one unit both when the database adds and when Valuta
    // does.
    const Valuta dieciCent = Valuta::daTesto(u"0.10").value();
    for (int i = 0; i < 10; ++i) {
        const auto e = db.Esegui(
            chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, Importo) VALUES (?, ?, ?)"),
            {qint32(2024), qint32(i + 1), dieciCent});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    }
    DbRecordset rs;
    const QString s = rs.Apri(db, chiave, QStringLiteral("SELECT SUM(Importo) AS Totale FROM Movimenti"));
    EXPECT_EQ(rs.Campo(s, QStringLiteral("Totale")).toValuta(), Valuta::daUnita(1));
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT Importo FROM Movimenti ORDER BY NumReg"));
    Valuta totale;
    // The usual walk over a recordset: Primo, test Fine, then Succ. The amounts are added as
    // Valuta, so no rounding error can build up between rows.
    for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
        totale += rs.Campo(h, QStringLiteral("Importo")).toValuta();
    EXPECT_EQ(totale, Valuta::daUnita(1));
    // The number of rows is still 10 after the walk has gone past the last one, so NumRec does not
    // depend on the current position.
    EXPECT_EQ(rs.NumRec(h), 10);
}

TEST_P(DbBackend, RigheInteressate)
{
    Conto(QStringLiteral("C1"), QStringLiteral("a"), Valuta());
    Conto(QStringLiteral("C2"), QStringLiteral("b"), Valuta());
    Conto(QStringLiteral("C3"), QStringLiteral("c"), Valuta());
    // The code is given as "c1" and the column compares without case, so C1 is the row left out
    // and two rows change. A comparison that minded case would report 3.
    auto e = db.Esegui(chiave, QStringLiteral("UPDATE Conti SET Livello = ? WHERE Codice <> ?"),
                       {qint32(2), QStringLiteral("c1")});
    EXPECT_EQ(e.righe, 2);
    // RecordsAffected repeats the count of the last statement on this connection, so it has to be
    // read before another one runs.
    EXPECT_EQ(db.RecordsAffected(chiave), 2);
    e = db.Esegui(chiave, QStringLiteral("DELETE FROM Conti WHERE Codice = ?"), {QStringLiteral("C3")});
    EXPECT_EQ(e.righe, 1);
    // The portable refused-duplicate insert answers 0, and the key compares without case.
    const QString insert =
        QStringLiteral("INSERT INTO Conti (Codice, Descrizione) SELECT ?, ? WHERE NOT EXISTS "
                       "(SELECT 1 FROM Conti WHERE Codice = ?)");
    // "c2" already exists as C2, so the inner SELECT finds it and nothing is inserted. The
    // statement itself succeeds: a caller learns of the duplicate from the count of 0 and not from
    // an error.
    e = db.Esegui(chiave, insert, {QStringLiteral("c2"), QStringLiteral("doppio"), QStringLiteral("c2")});
    ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    EXPECT_EQ(db.RecordsAffected(chiave), 0);
    e = db.Esegui(chiave, insert, {QStringLiteral("C9"), QStringLiteral("nuovo"), QStringLiteral("C9")});
    EXPECT_EQ(db.RecordsAffected(chiave), 1);
    // A failed statement must leave -1, which keeps it apart from a statement that ran and touched
    // 0 rows.
    e = db.Esegui(chiave, QStringLiteral("UPDATE NonEsiste SET x = 1"));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(db.RecordsAffected(chiave), -1);
}

TEST_P(DbBackend, ConfermaEAnnullamento)
{
    // The insert of A is undone explicitly, and a second transaction on the same connection must
    // then start normally and keep B.
    ASSERT_TRUE(db.IniziaTransazione(chiave));
    Conto(QStringLiteral("A"), QStringLiteral("annullato"), Valuta());
    ASSERT_TRUE(db.AnnullaTransazione(chiave));
    ASSERT_TRUE(db.IniziaTransazione(chiave));
    Conto(QStringLiteral("B"), QStringLiteral("confermato"), Valuta());
    ASSERT_TRUE(db.ConfermaTransazione(chiave));
    {
        // Leaving the block without calling Conferma makes the guard roll back in its destructor,
        // so C must not remain.
        DbTransazione t(db, chiave);
        ASSERT_TRUE(t.Attiva()) << t.Errore().toStdString();
        Conto(QStringLiteral("C"), QStringLiteral("uscita senza conferma"), Valuta());
    }
    {
        DbTransazione t(db, chiave);
        Conto(QStringLiteral("D"), QStringLiteral("confermato dalla guardia"), Valuta());
        EXPECT_TRUE(t.Conferma());
    }
    // Four rows were inserted and two survive. The second count names B and D, so that the right
    // two are known to be there and not just the right number.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti")), 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE Codice IN ('B', 'D')")), 2);
}

TEST_P(DbBackend, RecordsetAggiornabileScriveLeRighe)
{
    DbRecordset rs;
    // A new row goes through a selection that picks nothing.
    QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Movimenti WHERE 1 = 0"), {},
                        DbRecordset::Aggiornabile);
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    EXPECT_TRUE(rs.Vuoto(h));
    // A row is added by Nuovo, then the fields one by one, then Aggiorna, which sends it. The same
    // open recordset takes all three rows, although its selection matched none.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(rs.Nuovo(h));
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Anno"), qint32(2024)));
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("NumReg"), qint32(n)));
        // The field may carry its table's name in front; here it must reach the same column as
        // plain Importo.
        ASSERT_TRUE(
            rs.ScriviCampo(h, QStringLiteral("Movimenti.Importo"), Valuta::daTesto(u"10.25").value()));
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("DataReg"), QDate(2024, 1, n)));
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Descrizione"), QStringLiteral("Fattura n° %1").arg(n)));
        ASSERT_TRUE(rs.Aggiorna(h)) << rs.UltimoErrore().toStdString();
    }
    rs.Chiudi(h);

    // Edit in place, reading the current value, as a progressive is updated.
    h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Movimenti WHERE Anno = ? ORDER BY NumReg"),
                {qint32(2024)}, DbRecordset::Aggiornabile);
    ASSERT_FALSE(rs.Vuoto(h));
    EXPECT_EQ(rs.NumRec(h), 3);
    // Aggiorna must leave the current row where it is, since the loop goes on with Succ from there
    // until all three rows are done.
    for (rs.Primo(h); !rs.Fine(h); rs.Succ(h)) {
        ASSERT_TRUE(rs.Modifica(h));
        // One ten-thousandth is the last of the four decimals, so 10.25 becomes 10.2501. A write
        // that rounded to cents would lose the change, and the count below would find nothing.
        const Valuta nuovo =
            rs.Campo(h, QStringLiteral("Importo")).toValuta() + Valuta::daTesto(u"0.0001").value();
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Importo"), nuovo));
        // Row 2 gets Null and rows 1 and 3 get "A", so the counts below can tell a written Null
        // from a written text.
        ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Stato"),
                                   rs.Campo(h, QStringLiteral("NumReg")).toLong() == 2 ? Variant::Null()
                                                                                       : Variant("A")));
        ASSERT_TRUE(rs.Aggiorna(h)) << rs.UltimoErrore().toStdString();
        // Once Aggiorna has run, the recordset shows the new value without being opened again.
        EXPECT_EQ(rs.Campo(h, QStringLiteral("Importo")).toValuta(), nuovo);
    }
    rs.Chiudi(h);
    // Stato was written as "A" and is sought as 'a', which the case-blind column accepts. Rows 1
    // and 3 match; row 2 has the same amount but a Null state.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE Importo = ? AND Stato = 'a'"),
                    {Valuta::daTesto(u"10.2501").value()}),
              2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE Stato IS NULL AND DataReg = ?"),
                    {QDate(2024, 1, 2)}),
              1);

    // Delete through the recordset.
    h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Movimenti WHERE NumReg = ?"), {qint32(3)},
                DbRecordset::Aggiornabile);
    ASSERT_TRUE(rs.Cancella(h)) << rs.UltimoErrore().toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti")), 2);

    // Read-only recordsets and tables without a key refuse to write.
    h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Movimenti"));
    // Without the Aggiornabile option the refusal comes at Modifica, before any field can be
    // written.
    EXPECT_FALSE(rs.Modifica(h));
    db.Esegui(chiave, QStringLiteral("INSERT INTO Senza (Codice, Valore) VALUES ('x', 1)"));
    h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Senza"), {}, DbRecordset::Aggiornabile);
    // On a table with no primary key the edit may begin and a field may be set. The refusal comes
    // at Aggiorna, with a message that names the missing primary key, so a caller must check that
    // result.
    ASSERT_TRUE(rs.Modifica(h));
    ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Valore"), qint32(2)));
    EXPECT_FALSE(rs.Aggiorna(h));
    EXPECT_TRUE(rs.UltimoErrore().contains(QStringLiteral("chiave primaria")))
        << rs.UltimoErrore().toStdString();
}

TEST_P(DbBackend, CampoQualificatoLeggeLaColonnaDelJoinEScriveLaSuaTabella)
{
    Conto(QStringLiteral("C1"), QStringLiteral("Descrizione del conto"), Valuta());
    // The account is written as 'c1' while Conti holds C1, so the join below also depends on the
    // case-blind comparison.
    db.Esegui(chiave, QStringLiteral(
                          "INSERT INTO Movimenti (Anno, NumReg, Conto, Descrizione) VALUES (2024, 1, 'c1', "
                          "'Descrizione del movimento')"));
    DbRecordset rs;
    // The selection has two columns called Descrizione, so the plain name alone would not say
    // which one is meant. Anno and NumReg are included because they are the key that identifies
    // the Movimenti row to write.
    const QString h = rs.Apri(
        db, chiave,
        QStringLiteral("SELECT Movimenti.Anno, Movimenti.NumReg, Conti.Descrizione, Movimenti.Descrizione, "
                       "Movimenti.Stato FROM Movimenti INNER JOIN Conti ON Movimenti.Conto = Conti.Codice"),
        {}, DbRecordset::Aggiornabile);
    ASSERT_FALSE(rs.Vuoto(h)) << rs.UltimoErrore().toStdString();
    EXPECT_EQ(rs.Campo(h, QStringLiteral("Conti.Descrizione")).toString(),
              QStringLiteral("Descrizione del conto"));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("MOVIMENTI.descrizione")).toString(),
              QStringLiteral("Descrizione del movimento"));
    // Stato was selected from Movimenti, so asking for it under Conti must give Empty and an
    // error. It must not fall back to the column that happens to have the same last name.
    EXPECT_TRUE(rs.Campo(h, QStringLiteral("Conti.Stato")).isEmpty());
    EXPECT_FALSE(rs.UltimoErrore().isEmpty());
    // A mark written through the join goes to the table named by the field.
    ASSERT_TRUE(rs.Modifica(h));
    ASSERT_TRUE(rs.ScriviCampo(h, QStringLiteral("Movimenti.Stato"), QStringLiteral("A")));
    ASSERT_TRUE(rs.Aggiorna(h)) << rs.UltimoErrore().toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE Stato = 'A'")), 1);
}

// A name resolved once gives the position the rows are then read by; a name asked again in another
// case, and a second recordset open on the same object, still read their own columns.
TEST_P(DbBackend, CampoPerPosizioneComePerNome)
{
    Conto(QStringLiteral("C1"), QStringLiteral("Primo"), Valuta());
    Conto(QStringLiteral("C2"), QStringLiteral("Secondo"), Valuta());
    DbRecordset rs;
    const QString h =
        rs.Apri(db, chiave, QStringLiteral("SELECT Codice, Descrizione, Saldo FROM Conti ORDER BY Codice"));
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    // The position is resolved once, before the walk, and then used for all rows. The qualified
    // name in another case must lead to the same position, and an unknown name gives -1.
    const int descrizione = rs.Posizione(h, QStringLiteral("Descrizione"));
    EXPECT_EQ(descrizione, rs.Posizione(h, QStringLiteral("conti.DESCRIZIONE")));
    EXPECT_EQ(rs.Posizione(h, QStringLiteral("NonEsiste")), -1);
    QStringList letti;
    for (rs.Primo(h); !rs.Fine(h); rs.Succ(h)) {
        letti << rs.Campo(h, descrizione).toString();
        EXPECT_EQ(rs.Campo(h, descrizione), rs.Campo(h, QStringLiteral("DESCRIZIONE")));
        // This second recordset opens while the first is being walked, and its columns come in
        // another order: Codice is at position 0 in the first and at 1 here. A position remembered
        // by name alone, without its recordset, would return the description.
        const QString h2 =
            rs.Apri(db, chiave, QStringLiteral("SELECT Descrizione, Codice FROM Conti WHERE Codice = 'C2'"));
        EXPECT_EQ(rs.Campo(h2, QStringLiteral("Codice")).toString(), QStringLiteral("C2"));
        rs.Chiudi(h2);
    }
    EXPECT_EQ(letti, QStringList({QStringLiteral("Primo"), QStringLiteral("Secondo")}));
    EXPECT_TRUE(rs.CampoNull(h, descrizione).isEmpty()); // past the last row
    // Reading past the last row gives Empty and also sets an error, so a caller can tell it from a
    // field that holds no value.
    EXPECT_FALSE(rs.UltimoErrore().isEmpty());
    rs.Primo(h);
    // The selection has three columns, so position 99 is outside it. The answer is Empty with an
    // error, as for an unknown name.
    EXPECT_TRUE(rs.Campo(h, 99).isEmpty());
    EXPECT_FALSE(rs.UltimoErrore().isEmpty());
}

TEST_P(DbBackend, TestoSenzaMaiuscoleUgualeSuEntrambi)
{
    // The code is stored in mixed case and sought first as a bound "abc", then as a literal 'ABC'.
    // Both must match, since a backend may type a parameter and a literal differently.
    Conto(QStringLiteral("AbC"), QStringLiteral("x"), Valuta());
    EXPECT_EQ(
        Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE Codice = ?"), {QStringLiteral("abc")}),
        1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Conti WHERE Codice = 'ABC'")), 1);
    // The unique key refuses the same code in another case.
    EXPECT_FALSE(db.Esegui(chiave, QStringLiteral("INSERT INTO Conti (Codice) VALUES ('abc')")).ok());
}

// A key compares one way in SQL and in C++: without case, a blank before or after part of it, Null
// read as ''. Each form of the rule takes exactly the rows the C++ form takes, on a case-blind column
// that may be Null, against a bound key and against the key column of another table; a flag reads as
// SQL's TRIM and UPPER read it, no tab taken for a blank, and each test of a flag against known
// values takes the rows the C++ reading places among them.
TEST_P(DbBackend, ChiaviEIndicatoriLettiComeInCpp)
{
    // The index of each entry becomes its NumReg, so lists of row numbers from SQL can be compared
    // with lists of indexes from C++. Entry 5 is Null and entry 4 is empty text; the rule must
    // treat them alike.
    const std::optional<QString> conti[] = {
        QStringLiteral("VX"), QStringLiteral("vx"), QStringLiteral("VX "), QStringLiteral(" VX"),
        QStringLiteral(""),   std::nullopt,         QStringLiteral("V X")};
    // Stato gets the same text with a tab added, which gives the flag test further down values
    // where a trim of blanks must stop at the tab.
    for (int i = 0; i < int(std::size(conti)); ++i) {
        const auto e = db.Esegui(
            chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, Conto, Stato) VALUES (1, ?, ?, ?)"),
            {Variant(qint32(i)), conti[i] ? Variant(*conti[i]) : Variant::Null(),
             conti[i] ? Variant(*conti[i] + QStringLiteral("\t")) : Variant::Null()});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    }
    Conto(QStringLiteral("Vx"), QStringLiteral("x"), Valuta());
    Conto(QStringLiteral(""), QStringLiteral("y"), Valuta());
    // Returns the row numbers a query selects, in the query's order, so the SQL must select NumReg
    // and sort by it. If opening fails, the loop is skipped and an empty list comes back along
    // with the reported failure.
    const auto righe = [this](const QString &sql, const QList<Variant> &parametri = {}) {
        DbRecordset rs;
        const QString h = rs.Apri(db, chiave, sql, parametri);
        EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString() << sql.toStdString();
        QList<int> n;
        for (; !h.isEmpty() && !rs.Fine(h); rs.Succ(h))
            n << int(rs.Campo(h, QStringLiteral("NumReg")).toLongLong());
        return n;
    };
    // The C++ side of the comparison: Null becomes an empty string before StessaChiave sees it.
    // "VX" gives 0 and 1, "VX " gives 2, " vx" gives 3 and the empty key gives 4 and 5.
    const auto inCpp = [&conti](const QString &cercata) {
        QList<int> n;
        for (int i = 0; i < int(std::size(conti)); ++i)
            if (DbDialetto::StessaChiave(conti[i].value_or(QString()), cercata))
                n << i;
        return n;
    };
    for (const QString &cercata : {QStringLiteral("VX"), QStringLiteral("vX"), QStringLiteral("VX "),
                                   QStringLiteral(" vx"), QStringLiteral("")}) {
        SCOPED_TRACE(("'" + cercata + "'").toStdString());
        EXPECT_EQ(righe(QStringLiteral("SELECT NumReg FROM Movimenti WHERE ") +
                            DbDialetto::ChiaveUguale(QStringLiteral("Conto")) +
                            QStringLiteral(" ORDER BY NumReg"),
                        {Variant(cercata)}),
                  inCpp(cercata));
        // The column's own comparison is the rule for a key that is not empty.
        if (!cercata.isEmpty()) {
            // The empty key is left out because a plain equality with '' does not select the Null
            // row, which the rule counts as empty.
            EXPECT_EQ(righe(QStringLiteral("SELECT NumReg FROM Movimenti WHERE Conto = ? ORDER BY NumReg"),
                            {Variant(cercata)}),
                      inCpp(cercata));
        }
    }
    // The row "Vx" of Conti joins rows 0 and 1, and its empty code joins rows 4 and 5, the Null
    // one included. The two C++ lists put together are already in ascending order, as the SQL
    // sorts them.
    EXPECT_EQ(
        righe(QStringLiteral("SELECT Movimenti.NumReg FROM Movimenti INNER JOIN Conti ON ") +
              DbDialetto::ChiaviUguali(QStringLiteral("Movimenti.Conto"), QStringLiteral("Conti.Codice")) +
              QStringLiteral(" ORDER BY Movimenti.NumReg")),
        inCpp(QStringLiteral("VX")) + inCpp(QString()));
    // The key form raises the ASCII letters, leaves the accented one as it is and keeps the
    // trailing blank as part of the key.
    EXPECT_EQ(DbDialetto::ChiaveDi(QStringLiteral("vX è ")), QStringLiteral("VX è "));

    DbRecordset rs;
    const QString h =
        rs.Apri(db, chiave,
                QStringLiteral("SELECT NumReg, Stato, ") + DbDialetto::Indicatore(QStringLiteral("Stato")) +
                    QStringLiteral(" AS Letto FROM Movimenti ORDER BY NumReg"));
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    for (; !rs.Fine(h); rs.Succ(h)) {
        // The stored text and its SQL reading come from the same row, so IndicatoreDi can be
        // applied to the first and compared with the second. A Null state is read as empty text.
        const QString stato = rs.Campo(h, QStringLiteral("Stato")).toString();
        EXPECT_EQ(rs.Campo(h, QStringLiteral("Letto")).toString(), DbDialetto::IndicatoreDi(stato))
            << "'" << stato.toStdString() << "'";
    }
    // The outer blanks go, but trimming stops at the tab, so the blank just before it stays: two
    // blanks, s, blank, tab, blank becomes S, blank, tab.
    EXPECT_EQ(DbDialetto::IndicatoreDi(QStringLiteral("  s \t ")), QStringLiteral("S \t"));
    // What the rule keeps of a value it reads: the blanks around it go, a tab or a line break stays,
    // and no flag or kind is written with one.
    for (const char *v : {"", " ", "CV", " cv ", "A"})
        EXPECT_TRUE(DbDialetto::IndicatoreLeggibile(QString::fromLatin1(v))) << "'" << v << "'";
    // A blank inside the value makes it unreadable too, as does the control character 0x7F; blanks
    // at the ends alone do not.
    for (const char *v : {"CV\t", "\tA", "V\r\n", "C V", "S\x7f"})
        EXPECT_FALSE(DbDialetto::IndicatoreLeggibile(QString::fromLatin1(v))) << "'" << v << "'";

    // The tests against known values, in both forms and turned over, on a column declared case-blind
    // as every flag column is. A long s or a dotless i is no ASCII letter, though UPPER would take
    // them for "S" and "I".
    const char *const flag[] = {nullptr, "",  " ",  "   ", "S", "s",  " S",  "S ", " s  ",   "S\t",
                                "\tS",   "N", "n",  " n",  "X", "SS", "S S", "IS", "iS",     " Is ",
                                "I S",   "0", " 0", "1 ",  "T", " t", "A",   "e ", "\u017f", "\u0131S"};
    // These rows go under Anno 2, apart from the Anno 1 rows above, and the array index is again
    // the row number. The null pointer at index 0 is stored as Null.
    for (int i = 0; i < int(std::size(flag)); ++i) {
        const Variant v = flag[i] ? Variant(QString::fromUtf8(flag[i])) : Variant::Null();
        const auto e =
            db.Esegui(chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, Stato) VALUES (2, ?, ?)"),
                      {Variant(qint32(i)), v});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    }
    const QString s = QStringLiteral("S"), n = QStringLiteral("N");
    // The sets cover a single value, several values, a two-letter value and the empty value alone
    // or with others. The empty value matters most, because it must also take in the Null row and
    // the rows of blanks.
    const QStringList insiemi[] = {{s},
                                   {QString(), n},
                                   {QString()},
                                   {QStringLiteral("A"), QStringLiteral("E"), s},
                                   {QStringLiteral("IS")},
                                   {QString(), QStringLiteral("0"), QStringLiteral("1")},
                                   {QString(), QStringLiteral("T")}};
    for (const QStringList &valori : insiemi) {
        QList<int> dentro, fuori;
        // The C++ reading puts each index in exactly one of the two lists. For the set with just
        // S, the inside list is 4 to 8: "S", "s", " S", "S " and " s  ". The null pointer becomes
        // an empty string and so goes with the empty value.
        for (int i = 0; i < int(std::size(flag)); ++i)
            (valori.contains(DbDialetto::IndicatoreDi(QString::fromUtf8(flag[i]))) ? dentro : fuori) << i;
        // Both forms of the expression must select the same rows; the choice between them may
        // change how the query runs but not its answer.
        for (const auto forma :
             {DbDialetto::FormaIndicatore::Indice, DbDialetto::FormaIndicatore::RigaPerRiga}) {
            const QString tra = DbDialetto::IndicatoreTra(QStringLiteral("Stato"), valori, forma);
            SCOPED_TRACE(tra.toStdString());
            const QString da = QStringLiteral("SELECT NumReg FROM Movimenti WHERE Anno = 2 AND ");
            const QString ordine = QStringLiteral(" ORDER BY NumReg");
            EXPECT_EQ(righe(da + tra + ordine), dentro);
            EXPECT_EQ(
                righe(da + DbDialetto::IndicatoreFuori(QStringLiteral("Stato"), valori, forma) + ordine),
                fuori);
            // Negating the test must give the same rows as IndicatoreFuori. This fails if the test
            // yields Null for a Null flag, because NOT of Null is still not true and row 0 would
            // vanish from both sides.
            EXPECT_EQ(righe(da + QStringLiteral("NOT (") + tra + QLatin1Char(')') + ordine), fuori);
            // No UPPER on a row: on the embedded database it is a call into this program.
            EXPECT_FALSE(tra.contains(QStringLiteral("UPPER"), Qt::CaseInsensitive));
        }
    }
}

TEST_P(DbBackend, SegnalibroERitorno)
{
    for (int i = 1; i <= 5; ++i)
        db.Esegui(chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg) VALUES (2024, ?)"),
                  {qint32(i)});
    DbRecordset rs;
    const QString h =
        rs.Apri(db, chiave, QStringLiteral("SELECT Anno, NumReg FROM Movimenti ORDER BY NumReg"), {},
                DbRecordset::Aggiornabile);
    // Two steps from the first row lead to the third. Bookmarks count from 0, so the value is 2
    // while the row's NumReg is 3.
    rs.Succ(h);
    rs.Succ(h);
    const qint64 segno = rs.LeggiSegnalibro(h);
    EXPECT_EQ(segno, 2);
    // A rolled-back write in the middle of a walk leaves the walk where it was.
    ASSERT_TRUE(db.IniziaTransazione(chiave));
    ASSERT_TRUE(rs.Modifica(h));
    // The edit changes part of the primary key itself, from 3 to 99, inside the transaction that
    // is then undone.
    rs.ScriviCampo(h, QStringLiteral("NumReg"), qint32(99));
    ASSERT_TRUE(rs.Aggiorna(h)) << rs.UltimoErrore().toStdString();
    ASSERT_TRUE(db.AnnullaTransazione(chiave));
    // After the rollback the bookmark must show 3 again and not the 99 written in between, and the
    // next step must reach row 4.
    ASSERT_TRUE(rs.VaiSegnalibro(h, segno));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("NumReg")).toLong(), 3);
    rs.Succ(h);
    EXPECT_EQ(rs.Campo(h, QStringLiteral("NumReg")).toLong(), 4);
    ASSERT_TRUE(rs.VaiSegnalibro(h, 1));
    EXPECT_EQ(rs.Campo(h, QStringLiteral("NumReg")).toLong(), 2);
    // The five rows have bookmarks 0 to 4, so 10 is refused.
    EXPECT_FALSE(rs.VaiSegnalibro(h, 10));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE NumReg = 99")), 0);
}

TEST_P(DbBackend, CopiaRigheNelGemello)
{
    // The twin table has the same column names and key as Movimenti, so a row can be copied field
    // by field. Its text columns are plain TEXT, which both backends accept.
    for (const char *s :
         {"CREATE TABLE MovimentiApp (Anno INTEGER, NumReg INTEGER, Conto TEXT, Descrizione TEXT, "
          "Importo NUMERIC, DataReg DATE, Stato TEXT, PRIMARY KEY (Anno, NumReg))"})
        ASSERT_TRUE(db.Esegui(chiave, QString::fromUtf8(s)).ok()) << db.UltimoErrore().toStdString();
    for (int i = 1; i <= 3; ++i)
        db.Esegui(
            chiave,
            QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, Importo, DataReg) VALUES (2024, ?, ?, ?)"),
            {qint32(i), Valuta::daTesto(u"1.5").value(), QDate(2024, 2, i)});
    DbRecordset origine, copia;
    const QString o = origine.Apri(db, chiave, QStringLiteral("SELECT * FROM Movimenti ORDER BY NumReg"));
    // No row has the number -1000, so the recordset opens empty but still knows the columns that
    // the copied rows will fill.
    QString d = copia.Apri(db, chiave, QStringLiteral("SELECT * FROM MovimentiApp WHERE NumReg = -1000"), {},
                           DbRecordset::Aggiornabile);
    // One row, left open so a column can change before it is written.
    ASSERT_TRUE(copia.CopiaRec(d, origine, o)) << copia.UltimoErrore().toStdString();
    // CopiaRec leaves the new row pending, so the amount can be set to zero here before Aggiorna
    // sends it.
    copia.ScriviCampo(d, QStringLiteral("Importo"), Valuta());
    ASSERT_TRUE(copia.Aggiorna(d)) << copia.UltimoErrore().toStdString();
    // The single copy has the key 2024 and 1, which the full copy is about to insert again, so it
    // must go first.
    db.Esegui(chiave, QStringLiteral("DELETE FROM MovimentiApp"));
    // CopiaTutti writes the rows by itself, with no Aggiorna from the caller. It must deliver all
    // three rows although the source was already used for the single copy.
    ASSERT_TRUE(copia.CopiaTutti(d, origine, o)) << copia.UltimoErrore().toStdString();
    // The count of 3 also shows that the zero amount set on the single copy changed neither the
    // source rows nor the later copies.
    EXPECT_EQ(
        Conta(QStringLiteral("SELECT COUNT(*) AS n FROM MovimentiApp WHERE Importo = 1.5 AND DataReg >= ?"),
              {QDate(2024, 2, 1)}),
        3);
    db.Esegui(chiave, QStringLiteral("DROP TABLE MovimentiApp"));
}

// Codes with accented letters compare alike on both backends through UPPER on both sides: the
// embedded database folds every letter as the server does under its UTF-8 LC_CTYPE.
TEST_P(DbBackend, CodiciAccentatiUgualiConUpper)
{
    // The codes end in accented letters. The case-blind column types are not relied on here: the
    // query below folds both sides with UPPER.
    for (const char *conto : {"và", "cò", "ab"}) {
        const auto e = db.Esegui(
            chiave, QStringLiteral("INSERT INTO Movimenti (Anno, NumReg, Conto) VALUES (2024, ?, ?)"),
            {Variant(qint32(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti")) + 1)),
             Variant(QString::fromUtf8(conto))});
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM Movimenti WHERE UPPER(Conto) = UPPER(?)");
    // Upper-case and mixed-case spellings find their code, but "VA" finds nothing: folding changes
    // the case and does not drop the accent.
    for (const auto &[cercato, attesi] : {std::pair{"VÀ", 1}, std::pair{"vÀ", 1}, std::pair{"CÒ", 1},
                                          std::pair{"AB", 1}, std::pair{"VA", 0}}) {
        EXPECT_EQ(Conta(sql, {QString::fromUtf8(cercato)}), attesi) << cercato;
    }
    DbRecordset rs;
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT UPPER(?) AS u, UPPER(?) AS s"),
                              {QStringLiteral("àèìòùç e ñ"), QStringLiteral("straße")});
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    EXPECT_EQ(rs.Campo(h, QStringLiteral("u")).toString(), QStringLiteral("ÀÈÌÒÙÇ E Ñ"));
    // One letter for one letter: no "SS" for "ß".
    EXPECT_EQ(rs.Campo(h, QStringLiteral("s")).toString(), QStringLiteral("STRAßE"));
}

TEST_P(DbBackend, CatalogoNonSollevaErrori)
{
    // Table and column names are looked up without regard to case. A missing name is an ordinary
    // false, not an error.
    EXPECT_TRUE(db.EsisteTabella(chiave, QStringLiteral("conti")));
    EXPECT_TRUE(db.EsisteCampo(chiave, QStringLiteral("CONTI"), QStringLiteral("dataapertura")));
    EXPECT_FALSE(db.EsisteCampo(chiave, QStringLiteral("Conti"), QStringLiteral("PercDetrAcq")));
    EXPECT_FALSE(db.EsisteTabella(chiave, QStringLiteral("NonEsiste")));
    // A text that is no table name, with a statement attached, must simply be reported as not
    // existing, and so must a table asked for under an unknown connection key.
    EXPECT_FALSE(db.EsisteTabella(chiave, QStringLiteral("x; DROP TABLE Conti")));
    EXPECT_FALSE(db.EsisteTabella(QStringLiteral("ChiaveIgnota"), QStringLiteral("Conti")));
    EXPECT_EQ(db.LeggiProp(chiave + QStringLiteral(":DbTipoSql")).value_or(Variant()).toBool(), false);
    // A property under an unknown key gives no value at all, which a caller can tell from a
    // property that is false.
    EXPECT_FALSE(db.LeggiProp(QStringLiteral("ChiaveIgnota:DbTipoSql")).has_value());
}

TEST_P(DbBackend, ErroriDiStatoSenzaCrash)
{
    DbRecordset rs;
    // A failed opening is told by an empty handle, with the reason in UltimoErrore.
    EXPECT_TRUE(rs.Apri(db, chiave, QStringLiteral("SELECT * FROM NonEsiste")).isEmpty());
    EXPECT_FALSE(rs.UltimoErrore().isEmpty());
    EXPECT_TRUE(rs.Apri(db, QStringLiteral("ChiaveIgnota"), QStringLiteral("SELECT 1")).isEmpty());
    // An unknown handle counts as empty and at its end, so a loop that tests Fine stops at once,
    // and closing such a handle does nothing harmful.
    EXPECT_TRUE(rs.Vuoto(QStringLiteral("Rs-ignoto")));
    EXPECT_TRUE(rs.Fine(QStringLiteral("Rs-ignoto")));
    EXPECT_FALSE(rs.Succ(QStringLiteral("Rs-ignoto")));
    rs.Chiudi(QStringLiteral("Rs-ignoto"));
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Conti"));
    // On an empty table the recordset opens already at its end: Succ fails and a field reads as
    // Empty.
    EXPECT_TRUE(rs.Fine(h));
    EXPECT_FALSE(rs.Succ(h));
    EXPECT_TRUE(rs.Campo(h, QStringLiteral("Codice")).isEmpty());
    // Closing the connection under an open recordset is reported, not a crash.
    ASSERT_TRUE(db.ChiudiConnessione(chiave));
    // The key of a closed connection behaves like an unknown one: opening a recordset on it
    // returns an empty handle.
    EXPECT_TRUE(rs.Apri(db, chiave, QStringLiteral("SELECT 1")).isEmpty());
}

// The empty first argument gives the suite no prefix, and NomeDelMotore supplies the suffix that
// tells the two backends apart in the test names.
INSTANTIATE_TEST_SUITE_P(, DbBackend, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace

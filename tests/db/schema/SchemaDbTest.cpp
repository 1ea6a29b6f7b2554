/*
 * Checks the schema that SchemaDb gives for two archives in two SQL dialects, and the databases
 * built from it. The text tests parse the statements into Ddl objects and compare them position by
 * position, so a column that moved is a difference even when the set of columns is the same. The
 * database tests work on SQLite, through a file in a temporary folder or a BancoProva connection,
 * and then read back the catalogue, the error text or the bytes of the file. Loops that walk two
 * lists by one index assert equal sizes first, so the index stays valid in both.
 */
#include "SchemaDb.h"
#include "BancoProva.h"
#include "Ddl.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using SchemaDb::Archivio;
using SchemaDb::Dialetto;
using namespace SchemaLetto;

namespace
{

// The declared type of each kind of value in the two dialects.
const QMap<QString, QString> kTipoPostgresDiSqlite = {
    {QStringLiteral("SMALLINT"), QStringLiteral("SMALLINT")},
    {QStringLiteral("INTEGER"), QStringLiteral("INTEGER")},
    {QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC(19,4)")},
    {QStringLiteral("DATE"), QStringLiteral("DATE")},
    {QStringLiteral("TEXT COLLATE NOCASE"), QStringLiteral("CITEXT")},
    {QStringLiteral("TEXT"), QStringLiteral("TEXT")},
    {QStringLiteral("REAL"), QStringLiteral("DOUBLE PRECISION")},
};

// Table first, twin second: the file test copies from the first name into the second, so swapping
// a pair would reverse the copy. A pair added here enters both the text comparison and the copy.
const QList<std::pair<QString, QString>> kGemelli = {
    {QStringLiteral("IvaProg"), QStringLiteral("IvaProgApp")},
    {QStringLiteral("IvaProgPeriod"), QStringLiteral("IvaProgPeriodApp")},
    {QStringLiteral("MovPnCassaTes"), QStringLiteral("MovPnCassaTesApp")},
    {QStringLiteral("MovPnCassaDet"), QStringLiteral("MovPnCassaDetApp")},
    {QStringLiteral("MovPnCassaIncassi"), QStringLiteral("MovPnCassaIncassiApp")},
    {QStringLiteral("MovPnCassaIncDet"), QStringLiteral("MovPnCassaIncDetApp")},
};

// Keeps the order of ddl.tabelle, so comparing two results compares the order of the tables as
// well as their names.
QStringList NomiTabelle(const Ddl &ddl)
{
    QStringList nomi;
    for (const Tabella &t : ddl.tabelle)
        nomi << t.nome;
    return nomi;
}

// The parameter is the archive alone: both dialects are read inside the test, since they are
// compared with each other.
class DialettiTest : public ::testing::TestWithParam<Archivio>
{
};

TEST_P(DialettiTest, StesseTabelleColonneEChiavi)
{
    const Ddl lite(SchemaDb::Istruzioni(GetParam(), Dialetto::Sqlite));
    const Ddl pg(SchemaDb::Istruzioni(GetParam(), Dialetto::Postgres));
    // Two empty parses would compare equal and the test would pass with nothing checked.
    ASSERT_FALSE(lite.tabelle.isEmpty());
    // Equal lists have equal sizes, so the index taken from lite is valid in pg too.
    ASSERT_EQ(NomiTabelle(lite), NomiTabelle(pg));
    for (qsizetype i = 0; i < lite.tabelle.size(); ++i) {
        const Tabella &a = lite.tabelle[i];
        const Tabella &b = pg.tabelle[i];
        SCOPED_TRACE(a.nome.toStdString());
        ASSERT_EQ(a.colonne.size(), b.colonne.size());
        for (qsizetype j = 0; j < a.colonne.size(); ++j) {
            EXPECT_EQ(a.colonne[j].nome, b.colonne[j].nome);
            // A SQLite NUMERIC must be NUMERIC(19,4) on the other side. A type missing from the
            // map looks up as an empty string and so fails against a declared type: a new type
            // needs its row in the map first.
            EXPECT_EQ(kTipoPostgresDiSqlite.value(a.colonne[j].tipo), b.colonne[j].tipo)
                << a.colonne[j].nome.toStdString();
            // Compared with no translation, unlike the type: this part of a column has to be the
            // same text in both dialects.
            EXPECT_EQ(a.colonne[j].resto, b.colonne[j].resto) << a.colonne[j].nome.toStdString();
        }
        EXPECT_EQ(a.vincoli, b.vincoli);
    }
    EXPECT_EQ(lite.indici, pg.indici);
}

INSTANTIATE_TEST_SUITE_P(Archivi, DialettiTest, ::testing::Values(Archivio::Azienda, Archivio::Comune),
                         [](const auto &info) {
                             // The name ends the test's full name, as in
                             // Archivi/DialettiTest.StesseTabelleColonneEChiavi/Azienda. Whatever
                             // is not Azienda is called Comune, so a third archive needs a branch
                             // of its own: GoogleTest refuses duplicate names.
                             return info.param == Archivio::Azienda ? std::string("Azienda")
                                                                    : std::string("Comune");
                         });

TEST(SchemaDb, OgniTabellaHaUnCommento)
{
    for (Archivio archivio : {Archivio::Azienda, Archivio::Comune}) {
        const QStringList righe = SchemaDb::Testo(archivio, Dialetto::Sqlite).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < righe.size(); ++i) {
            if (righe[i].startsWith(QLatin1String("CREATE TABLE"))) {
                EXPECT_TRUE(i > 0 && righe[i - 1].startsWith(QLatin1String("-- "))) << righe[i].toStdString();
            }
        }
    }
}

TEST(SchemaDb, GemelliConLeStesseColonneEChiaviDelleTabelle)
{
    const Ddl ddl(SchemaDb::Istruzioni(Archivio::Azienda, Dialetto::Sqlite));
    for (const auto &[nome, gemello] : kGemelli) {
        SCOPED_TRACE(gemello.toStdString());
        const Tabella *t = ddl.Trova(nome);
        const Tabella *g = ddl.Trova(gemello);
        // Both pointers are dereferenced below, so a null one has to stop the test here.
        ASSERT_TRUE(t && g);
        ASSERT_EQ(t->colonne.size(), g->colonne.size());
        for (qsizetype j = 0; j < t->colonne.size(); ++j) {
            EXPECT_EQ(t->colonne[j].nome, g->colonne[j].nome);
            EXPECT_EQ(t->colonne[j].tipo, g->colonne[j].tipo);
            EXPECT_EQ(t->colonne[j].resto, g->colonne[j].resto);
        }
        EXPECT_EQ(t->vincoli, g->vincoli);
    }
}

// The catalogue SQLite builds from the file agrees with the text: same column order in
// every twin, which is what "INSERT INTO twin SELECT * FROM table" relies on.
TEST(SchemaDb, FileSqliteCreatoConTutteLeTabelle)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("azienda.db"));
    QString errore;
    ASSERT_TRUE(SchemaDb::CreaFileAzienda(percorso, &errore)) << errore.toStdString();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogo"));
    {
        db.setDatabaseName(percorso);
        ASSERT_TRUE(db.open());
        const Ddl ddl(SchemaDb::Istruzioni(Archivio::Azienda, Dialetto::Sqlite));
        for (const Tabella &t : ddl.tabelle) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.nome)));
            // Field 1 of a table_info row is the column's name, field 0 its position. Rows come in
            // column order, so the list is compared unsorted.
            QStringList nomi;
            while (q.next())
                nomi << q.value(1).toString();
            QStringList attesi;
            for (const Colonna &c : t.colonne)
                attesi << c.nome;
            EXPECT_EQ(nomi, attesi) << t.nome.toStdString();
        }
        for (const auto &[nome, gemello] : kGemelli) {
            QSqlQuery q(db);
            // SQLite refuses this statement when the column counts differ, even with no rows to
            // copy. It does not match names, so a wrong order would pass here and is left to the
            // comparison of the twins.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(gemello, nome)))
                << q.lastError().text().toStdString();
        }
        db.close();
    }
    // removeDatabase expects no handle on the connection. The queries ended with their loops, and
    // this assignment drops the copy held by db.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("catalogo"));
}

TEST(SchemaDb, FileEsistenteNonSovrascritto)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("azienda.db"));
    {
        // The enclosing braces close this file, and so flush its bytes, before CreaFileAzienda
        // meets it.
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dati dell'utente");
    }
    QString errore;
    EXPECT_FALSE(SchemaDb::CreaFileAzienda(percorso, &errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("esiste già")));
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Refusing is not enough: a file opened for writing and then given up would already have lost
    // its content.
    EXPECT_EQ(file.readAll(), QByteArray("dati dell'utente"));
}

// A second creation on the same database fails and leaves the first one whole.
TEST(SchemaDb, CreazioneTuttoONiente)
{
    BancoProva banco(Dialetto::Sqlite);
    QSqlDatabase db = banco.Db();
    ASSERT_TRUE(db.isOpen()) << banco.Errore().toStdString();
    {
        // The query ends with its block, so it holds no statement open on the connection when
        // CreaAzienda runs.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE AppoggioTemp (Utente TEXT)")));
    }
    QString errore;
    EXPECT_FALSE(SchemaDb::CreaAzienda(db, &errore));
    EXPECT_FALSE(errore.isEmpty());
    // The table made by hand is the one expected to remain: tables left behind by the failed
    // creation would raise the count above 1.
    EXPECT_EQ(db.tables().size(), 1) << db.tables().join(QLatin1Char(',')).toStdString();
}

TEST(SchemaDb, DatabaseChiusoORifiutato)
{
    QString errore;
    // A default-constructed QSqlDatabase has no driver and is not open, so creation must fail with
    // a text and no dialect can be told.
    QSqlDatabase chiuso;
    EXPECT_FALSE(SchemaDb::CreaAzienda(chiuso, &errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(SchemaDb::DialettoDi(chiuso).has_value());
}

TEST(SchemaDb, ComuneSuSqlite)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("comune.db"));
    QString errore;
    ASSERT_TRUE(SchemaDb::CreaFileComune(percorso, &errore)) << errore.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("comune"));
        db.setDatabaseName(percorso);
        ASSERT_TRUE(db.open());
        QStringList tabelle = db.tables();
        tabelle.sort();
        // Sorting makes the comparison independent of the order the driver lists tables in, so the
        // expected names must stay alphabetical. An extra table fails as a missing one does.
        EXPECT_EQ(tabelle, QStringList({QStringLiteral("Appoggio"), QStringLiteral("MenuDett"),
                                        QStringLiteral("StaLasFontPers")}));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("comune"));
}

} // namespace

/*
 * Lays the company schema on SQLite and on PostgreSQL and checks that the program's SQL gets the
 * same answers from both. Each parameterised case opens its own BancoProva for one dialect,
 * creates the tables, fills them through one helper that tells whether a statement was accepted,
 * and reads them back through another that returns a single column. Expected rows and counts are
 * written by hand, so they hold only if the tables start empty. Two cases also read the query
 * plan, to see that an index is really used. The last test leaves the fixture and compares the
 * column catalogues of two databases held open together.
 */
#include "BancoProva.h"
#include "DbDialetto.h"
#include "SchemaDb.h"
#include "StampaQt.h"
#include "StatoIva.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

using SchemaDb::Archivio;
using SchemaDb::Dialetto;

// The backend of a dialect, found next to the dialect by the fixture over both.
namespace SchemaDb
{
// Must stay in the namespace of Dialetto: an unqualified call made from a template finds it there
// through the type of its argument, even though it is declared after the header that holds the
// template.
inline MotoreProva MotoreDi(Dialetto dialetto)
{
    // Any dialect other than Postgres counts as SQLite, so a third one would need its own branch
    // here.
    return dialetto == Dialetto::Postgres ? MotoreProva::PostgreSQL : MotoreProva::SQLite;
}
} // namespace SchemaDb

namespace
{

// The same checks on SQLite and on PostgreSQL: the program's SQL must behave alike.
class ComportamentoTest : public SuMotore<Dialetto>
{
protected:
    // Opens the backend named by the test parameter and creates the company tables. The open check
    // comes first, so that a connection that failed is reported with BancoProva's own message and
    // not as a table that could not be created.
    void PreparaCaso() override
    {
        m_banco = std::make_unique<BancoProva>(GetParam());
        ASSERT_TRUE(m_banco->Db().isOpen()) << m_banco->Errore().toStdString();
        // A copy of the handle, which still refers to the same connection: the tables created
        // through it are there for the helpers, which ask m_banco again each time.
        QSqlDatabase db = m_banco->Db();
        QString errore;
        ASSERT_TRUE(SchemaDb::CreaAzienda(db, &errore)) << errore.toStdString();
    }

    // Releases the database after every case. The queries of a test body are locals and are gone
    // by now, and resetting a pointer that was never filled does nothing.
    void TearDown() override { m_banco.reset(); }

    // Runs a statement with bound values; answers whether the database accepted it.
    bool Esegui(const QString &sql, const QVariantList &valori = {}, int *righe = nullptr)
    {
        QSqlQuery q(m_banco->Db());
        // A statement that cannot be prepared is a mistake in the test or the schema and is
        // recorded as a failure. A refusal at execution is only answered with false, because the
        // unique key test expects it.
        if (!q.prepare(sql)) {
            ADD_FAILURE() << "prepare: " << q.lastError().text().toStdString() << " " << sql.toStdString();
            return false;
        }
        for (const QVariant &v : valori)
            q.addBindValue(v);
        const bool ok = q.exec();
        // Read while the query is still alive, and also after a failed execution, where Qt answers
        // -1 rather than a count.
        if (righe)
            *righe = q.numRowsAffected();
        return ok;
    }

    // Returns the first column of every row, in the order the query gives them; further columns
    // are dropped. A failed query records a test failure and returns an empty list, from which
    // value(0) gives an invalid QVariant that reads as 0, so the recorded failure is what tells it
    // from a real zero.
    QVariantList Righe(const QString &sql, const QVariantList &valori = {})
    {
        QSqlQuery q(m_banco->Db());
        q.prepare(sql);
        for (const QVariant &v : valori)
            q.addBindValue(v);
        QVariantList out;
        if (!q.exec()) {
            // ADD_FAILURE and not an ASSERT_ macro, which returns without a value and so does not
            // compile in a method that returns a list.
            ADD_FAILURE() << q.lastError().text().toStdString() << " " << sql.toStdString();
            return out;
        }
        while (q.next())
            out << q.value(0);
        return out;
    }

    // Held by pointer so that its life follows the case: filled in PreparaCaso, emptied in
    // TearDown.
    std::unique_ptr<BancoProva> m_banco;
};

// One insert run with two sets of values, of which the second must be refused. Columns outside the
// key under test may differ: the document case uses Identif 1 and then 2, so that only the
// document key can refuse the second row, while the Identif case repeats 5 with document numbers
// "1" and "2".
struct Duplicato {
    const char *caso;
    const char *sql;
    QVariantList primo;
    QVariantList secondo; // differs from the first only by letter case, or not at all
};

// Tries each unique key with a pair of rows that are equal once letter case is ignored.
TEST_P(ComportamentoTest, ChiaviUnicheIgnoranoLeMaiuscole)
{
    const QVariant data(QDate(2024, 3, 15));
    // All cases run in the same database and the accepted rows stay there, so a new case must not
    // collide with an earlier one. The case on Identif uses 5 because 1 is already taken in
    // MovPnCassaTes by the document case.
    const QList<Duplicato> casi = {
        {"prefisso del libro iva",
         "INSERT INTO LibriIva (Anno, TipoReg, Pref) VALUES (?, ?, ?)",
         {2024, "V", "v"},
         {2024, "v", "V"}},
        {"testata iva per cassa per documento",
         "INSERT INTO MovPnCassaTes (Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, "
         "ContoPartita)"
         " VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, "fa", "12/b", data, "04", "01", "c001"},
         {2, "FA", "12/B", data, "04", "01", "C001"}},
        {"gemello della testata per documento",
         "INSERT INTO MovPnCassaTesApp (Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, "
         "ContoPartita)"
         " VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, "", "7", data, "04", "01", "c001"},
         {1000000000, "", "7", data, "04", "01", "C001"}},
        {"testata iva per cassa per Identif",
         "INSERT INTO MovPnCassaTes (Identif, NumDoc, DataDoc) VALUES (?, ?, ?)",
         {5, "1", data},
         {5, "2", data}},
        {"riga iva per cassa",
         "INSERT INTO MovPnCassaDet (Identif, Iva) VALUES (?, ?)",
         {1, "a22"},
         {1, "A22"}},
        {"gemello della riga iva per cassa",
         "INSERT INTO MovPnCassaDetApp (Identif, Iva) VALUES (?, ?)",
         {1, "22"},
         {1, "22"}},
        {"incasso su testata",
         "INSERT INTO MovPnCassaIncassi (Identif, AnnoReg, NumReg, RigReg) VALUES (?, ?, ?, ?)",
         {1, 2024, 10, 2},
         {1, 2024, 10, 2}},
        {"riga di appoggio",
         "INSERT INTO AppoggioTemp (Utente, IdProgramma, IdCampo, ValoreNumero) VALUES (?, ?, ?, ?)",
         {"term1", "RegIva1", "Fase", 1},
         {"TERM1", "regiva1", "FASE", 2}},
        {"progressivo iva",
         "INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo) VALUES (?, ?, ?, ?, ?)",
         {2024, "es", "v", "a", 3},
         {2024, "ES", "V", "A", 3}},
        {"causale", "INSERT INTO Causali (Causale, TipoReg) VALUES (?, ?)", {"fv", "V"}, {"FV", "V"}},
    };
    // No transaction is opened around the loop: in PostgreSQL a refused insert aborts the
    // transaction it is in, and every case after the first would then fail.
    for (const Duplicato &c : casi) {
        SCOPED_TRACE(c.caso);
        // The first insert has to succeed, otherwise the refusal of the second could come from a
        // wrong statement instead of the key.
        EXPECT_TRUE(Esegui(QString::fromLatin1(c.sql), c.primo));
        EXPECT_FALSE(Esegui(QString::fromLatin1(c.sql), c.secondo));
    }
}

// The writers of the cash-basis register insert with NOT EXISTS and read the affected
// rows: 0 means the header (or VAT row) is already there.
TEST_P(ComportamentoTest, InserimentoCondizionatoRifiutatoNonTocca)
{
    const QVariant data(QDate(2024, 1, 31));
    // The placeholders are positional, so the document key is bound twice: seven values for the
    // new row, then its six key values again for the NOT EXISTS search, thirteen in all.
    const QString sql =
        QStringLiteral("INSERT INTO MovPnCassaTes (Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, "
                       "MastroPartita, ContoPartita)"
                       " SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM MovPnCassaTes WHERE "
                       "PreDoc = ? AND NumDoc = ?"
                       " AND DataDoc = ? AND GruppoPartita = ? AND MastroPartita = ? AND ContoPartita = ?)");
    // Starts at a value that is neither of the expected counts, so a count that was never written
    // cannot pass.
    int righe = -1;
    ASSERT_TRUE(Esegui(sql, {1, "a", "5", data, "04", "01", "c9", "a", "5", data, "04", "01", "c9"}, &righe));
    EXPECT_EQ(righe, 1);
    // Same document in other letter case, with a new Identif. The statement must still be accepted
    // and insert nothing: if the search told "a" from "A", the insert would go on and meet the
    // unique key instead of giving 0 rows.
    ASSERT_TRUE(Esegui(sql, {2, "A", "5", data, "04", "01", "C9", "A", "5", data, "04", "01", "C9"}, &righe));
    EXPECT_EQ(righe, 0);
}

// Checks that equality, joins, DISTINCT and ORDER BY all ignore letter case on text columns, using
// three registrations whose causal, prefix and state are written in mixed case.
TEST_P(ComportamentoTest, ConfrontiJoinDistinctEOrdinamentoSenzaMaiuscole)
{
    const QVariant data(QDate(2024, 2, 10));
    ASSERT_TRUE(Esegui("INSERT INTO Causali (Causale, TipoReg) VALUES (?, ?)", {"FV", "v"}));
    ASSERT_TRUE(Esegui("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita) VALUES (?, ?, ?, ?)",
                       {2024, "V", "B", "att1"}));
    const QString tes =
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, StatoIva)"
                       " VALUES (?, ?, ?, ?, ?, ?)");
    ASSERT_TRUE(Esegui(tes, {2024, 1, data, "fv", "b", "a"}));
    ASSERT_TRUE(Esegui(tes, {2024, 2, data, "Fv", "B", "A"}));
    ASSERT_TRUE(Esegui(tes, {2024, 3, data, "fv", "a", "A"}));

    // Registrations 1 and 2, with prefixes "b" and "B", both reach the book "B" through causal
    // "FV" and register kind "v" against "V". Registration 3 has prefix "a", for which there is no
    // book, so the count is 2.
    EXPECT_EQ(
        Righe("SELECT COUNT(*) FROM (MovPnTes INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale)"
              " INNER JOIN LibriIva ON MovPnTes.Anno = LibriIva.Anno AND Causali.TipoReg = LibriIva.TipoReg"
              " AND MovPnTes.PreProt = LibriIva.Pref")
            .value(0)
            .toInt(),
        2);
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = ?", {"A"}).value(0).toInt(), 3);
    // "b" and "B" fall into one group and "a" is the other.
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM (SELECT DISTINCT PreProt FROM MovPnTes) x").value(0).toInt(), 2);
    QStringList ordine;
    for (const QVariant &v : Righe("SELECT PreProt FROM MovPnTes ORDER BY PreProt, NumReg"))
        ordine << v.toString();
    // "b" and "B" tie in the ordering, so NumReg decides and registration 1 comes before 2. A byte
    // order would put "B" first of all. The values come back as they were written, not folded.
    EXPECT_EQ(ordine, QStringList({"a", "b", "B"}));
}

// Amount columns of the progressives and of the cash-basis register start at zero, so
// that the SQL sums (ImpTotale + ImpNotaVar) never meet a Null; empty prefixes are "".
TEST_P(ComportamentoTest, ValoriPredefiniti)
{
    ASSERT_TRUE(Esegui("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo) VALUES (?, ?, ?, ?, ?)",
                       {2024, "22", "V", "", 1}));
    EXPECT_EQ(Righe("SELECT Imponibile + Imposta + BaseVentilaz + ImpostaIvaCassaIncPagScad FROM IvaProg")
                  .value(0)
                  .toDouble(),
              0.0);
    ASSERT_TRUE(
        Esegui("INSERT INTO IvaProgPeriod (Anno, DitAttivita, Periodo) VALUES (?, ?, ?)", {2024, "A1", 1}));
    EXPECT_EQ(Righe("SELECT IncassiDaVent FROM IvaProgPeriod").value(0).toDouble(), 0.0);
    ASSERT_TRUE(
        Esegui("INSERT INTO PdcProgIva (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, CliCoint)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               {2024, "3", "04", "01", "c1", "N"}));
    EXPECT_EQ(
        Righe("SELECT NumFat + CFImpon + FornImpSenzaSepDicAnnoPrec FROM PdcProgIva").value(0).toDouble(),
        0.0);

    ASSERT_TRUE(Esegui("INSERT INTO MovPnCassaTes (Identif, NumDoc, DataDoc, ImpTotale) VALUES (?, ?, ?, ?)",
                       {1, "9", QDate(2024, 5, 2), 122.5}));
    // ImpNotaVar was left out of the insert. Had it been Null, the sum would be Null and read as 0
    // instead of 122.5.
    EXPECT_EQ(Righe("SELECT ImpTotale + ImpNotaVar FROM MovPnCassaTes").value(0).toDouble(), 122.5);
    // PreDoc was left out too. A Null never equals '', so finding the row shows that the default
    // is an empty text.
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM MovPnCassaTes WHERE PreDoc = ''").value(0).toInt(), 1);
    ASSERT_TRUE(Esegui("INSERT INTO MovPnCassaDet (Identif, Iva) VALUES (?, ?)", {1, "22"}));
    EXPECT_EQ(Righe("SELECT Imponibile + Imposta + ImponibileVar + ImpostaVar FROM MovPnCassaDet")
                  .value(0)
                  .toDouble(),
              0.0);
    // Settlement rows keep Null for what a store does not write.
    ASSERT_TRUE(
        Esegui("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo) VALUES (?, ?, ?)", {2024, "A1", 1}));
    EXPECT_TRUE(Righe("SELECT OpAttive FROM IvaDichPeriod").value(0).isNull());
}

// Dates go in as dates and compare as dates; money keeps four decimals.
TEST_P(ComportamentoTest, DateEImporti)
{
    ASSERT_TRUE(Esegui("INSERT INTO MovPnTes (Anno, NumReg, DataReg) VALUES (?, ?, ?)",
                       {2024, 1, QDate(2024, 12, 31)}));
    ASSERT_TRUE(Esegui("INSERT INTO MovPnTes (Anno, NumReg, DataReg) VALUES (?, ?, ?)",
                       {2024, 2, QDate(2024, 2, 9)}));
    // Registration 2, of 9 February, falls one day short of the limit; registration 1, of 31
    // December, is the only one left.
    EXPECT_EQ(Righe("SELECT NumReg FROM MovPnTes WHERE DataReg >= ? ORDER BY DataReg", {QDate(2024, 2, 10)}),
              QVariantList({1}));
    EXPECT_EQ(Righe("SELECT DataReg FROM MovPnTes ORDER BY DataReg").value(0).toDate(), QDate(2024, 2, 9));
    // A SQLite aggregate has no declared column type, so this checks that the result can still be
    // read as a date.
    EXPECT_EQ(Righe("SELECT MAX(DataReg) FROM MovPnTes").value(0).toDate(), QDate(2024, 12, 31));

    // The amount is bound as text, so its four decimals reach the database without passing through
    // a double.
    ASSERT_TRUE(Esegui("INSERT INTO MovPnDett (Anno, NumReg, RigReg, Importo) VALUES (?, ?, ?, ?)",
                       {2024, 1, 1, QStringLiteral("1234567.8912")}));
    EXPECT_DOUBLE_EQ(Righe("SELECT Importo FROM MovPnDett").value(0).toDouble(), 1234567.8912);
}

// A state that is none (Null, '' or blanks) is what the searches for registrations not VAT-updated
// look for: the condition DbDialetto writes finds exactly those, the planner reads them on the
// schema's index, and a company file made before that index answers the same.
TEST_P(ComportamentoTest, StatoIvaVuotoLettoSullIndice)
{
    // The first state is a Null that carries the text type, unlike an empty QVariant with no type.
    // Of the others, 2 and 3 must read as no state, while " a " must not, since it still holds a
    // letter once trimmed.
    const QList<std::pair<int, QVariant>> stati = {
        {1, QVariant(QMetaType::fromType<QString>())},
        {2, QStringLiteral("")},
        {3, QStringLiteral("   ")},
        {4, QStringLiteral("A")},
        {5, QStringLiteral(" a ")},
        {6, QStringLiteral("S")},
    };
    for (const auto &[numero, stato] : stati)
        ASSERT_TRUE(
            Esegui("INSERT INTO MovPnTes (Anno, NumReg, StatoIva) VALUES (?, ?, ?)", {2024, numero, stato}));
    // The set of accepted values holds only the empty one, and the form asked for is the one meant
    // for the index.
    const QString vuoto = DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QString()},
                                                    DbDialetto::FormaIndicatore::Indice);
    const QString sql = QStringLiteral("SELECT MovPnTes.NumReg FROM MovPnTes WHERE ") + vuoto +
                        QStringLiteral(" ORDER BY MovPnTes.NumReg");
    const QVariantList senzaStato{1, 2, 3};
    EXPECT_EQ(Righe(sql), senzaStato);
    // The plain form of the same question, the indicator compared with '', has to find the same
    // registrations as the index form.
    EXPECT_EQ(Righe(QStringLiteral("SELECT MovPnTes.NumReg FROM MovPnTes WHERE ") +
                    DbDialetto::Indicatore(QStringLiteral("MovPnTes.StatoIva")) +
                    QStringLiteral(" = '' ORDER BY MovPnTes.NumReg")),
              senzaStato);

    // The plan, on a table too small to be worth an index: the planner is told to read no table
    // whole where it can, so that it shows whether it can serve the condition from the index.
    const bool sqlite = GetParam() == Dialetto::Sqlite;
    if (!sqlite) {
        // Holds for the session, so it has to run on the same connection as the EXPLAIN below. It
        // makes whole-table reads very costly for the planner without forbidding them.
        ASSERT_TRUE(Esegui("SET enable_seqscan = off"));
    }
    QSqlQuery piano(m_banco->Db());
    ASSERT_TRUE(
        piano.exec((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql))
        << piano.lastError().text().toStdString();
    QStringList righe;
    // SQLite gives each step of the plan as a row with its description in the fourth column;
    // PostgreSQL gives lines of text in a single column.
    while (piano.next())
        righe << piano.value(sqlite ? 3 : 0).toString();
    // Letter case is ignored because PostgreSQL folds unquoted names to lower case.
    EXPECT_TRUE(righe.join(u'\n').contains(QLatin1String("MovPnTes_StatoIvaVuoto"), Qt::CaseInsensitive))
        << righe.join(u'\n').toStdString();

    // With the index gone the same SQL must give the same rows: the index may change the speed,
    // not the answer.
    ASSERT_TRUE(Esegui("DROP INDEX MovPnTes_StatoIvaVuoto"));
    EXPECT_EQ(Righe(sql), senzaStato);
}

// "Not VAT-updated" has one reading: both SQL forms (the index's, for a search across dates; row by
// row, for a selection on its date range) take exactly the registrations the C++ reading takes, a
// simulation's mark "T" among them where a check decides what is updated and out of them elsewhere.
// The index's form is served by the schema's index.
TEST_P(ComportamentoTest, NonAggiornataUnaLetturaInSqlEInCpp)
{
    // The position in this list becomes the NumReg, and the expected lists below are made of these
    // positions: a state added in the middle shifts them. The entries with a tab are there because
    // a tab is not trimmed as a blank is, so "T\t" is not the mark "T" and "\t" is not empty.
    const QList<QVariant> stati = {QVariant(QMetaType::fromType<QString>()),
                                   QStringLiteral(""),
                                   QStringLiteral(" "),
                                   QStringLiteral("T"),
                                   QStringLiteral(" t"),
                                   QStringLiteral("t "),
                                   QStringLiteral("A"),
                                   QStringLiteral(" A"),
                                   QStringLiteral("a"),
                                   QStringLiteral("A\t"),
                                   QStringLiteral("\t"),
                                   QStringLiteral("T\t"),
                                   QStringLiteral("X"),
                                   QStringLiteral("S"),
                                   QStringLiteral("E")};
    for (int i = 0; i < stati.size(); ++i)
        ASSERT_TRUE(
            Esegui("INSERT INTO MovPnTes (Anno, NumReg, StatoIva) VALUES (?, ?, ?)", {2024, i, stati[i]}));

    const bool sqlite = GetParam() == Dialetto::Sqlite;
    using Forma = DbDialetto::FormaIndicatore;
    using StatoIva::Marca;
    for (const Marca marca : {Marca::NonAggiornata, Marca::Esclusa}) {
        QVariantList attese;
        for (int i = 0; i < stati.size(); ++i)
            if (StatoIva::NonAggiornata(stati[i].toString(), marca))
                attese << i;
        // Written by hand beside the C++ result, so that the C++ and SQL readings cannot drift
        // together unnoticed. Positions 0 to 2 are the empty states; 3 to 5 are "T" with or
        // without blanks, taken only when the mark counts as not updated.
        const QVariantList previste =
            marca == Marca::NonAggiornata ? QVariantList{0, 1, 2, 3, 4, 5} : QVariantList{0, 1, 2};
        EXPECT_EQ(attese, previste);
        for (const Forma forma : {Forma::Indice, Forma::RigaPerRiga}) {
            SCOPED_TRACE(QStringLiteral("marca %1 forma %2").arg(int(marca)).arg(int(forma)).toStdString());
            const QString sql =
                QStringLiteral("SELECT MovPnTes.NumReg FROM MovPnTes WHERE ") +
                StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), marca, forma) +
                QStringLiteral(" ORDER BY MovPnTes.NumReg");
            QVariantList righe;
            // Brought to int, the type of the expected positions, whatever integer type the driver
            // returns.
            for (const QVariant &v : Righe(sql))
                righe << v.toInt();
            EXPECT_EQ(righe, attese) << sql.toStdString();
            // Only the index form has to be served by the index; for the row by row form the rows
            // found are all that is checked.
            if (forma != Forma::Indice)
                continue;
            if (!sqlite) {
                ASSERT_TRUE(Esegui("SET enable_seqscan = off"));
            }
            QSqlQuery piano(m_banco->Db());
            ASSERT_TRUE(piano.exec(
                (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql))
                << piano.lastError().text().toStdString();
            QStringList passi;
            while (piano.next())
                passi << piano.value(sqlite ? 3 : 0).toString();
            EXPECT_TRUE(
                passi.join(u'\n').contains(QLatin1String("MovPnTes_StatoIvaVuoto"), Qt::CaseInsensitive))
                << passi.join(u'\n').toStdString();
        }
    }
    // The marks a simulation leaves, as the rule reads them, on the same index.
    QVariantList marcate;
    for (const QVariant &v :
         Righe(QStringLiteral("SELECT NumReg FROM MovPnTes WHERE ") +
               StatoIva::MarcataSql(QStringLiteral("StatoIva")) + QStringLiteral(" ORDER BY NumReg")))
        marcate << v.toInt();
    // Position 11, "T\t", stays out. The extra parentheses keep the macro from taking the commas
    // in the braces as separators of its arguments.
    EXPECT_EQ(marcate, (QVariantList{3, 4, 5}));
}

// Runs every case once per dialect. The suffix becomes part of the test name, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backend, ComportamentoTest, ::testing::Values(Dialetto::Sqlite, Dialetto::Postgres),
                         [](const auto &info) {
                             return info.param == Dialetto::Sqlite ? std::string("Sqlite")
                                                                   : std::string("Postgres");
                         });

using SchemaPostgres = ConPostgres;

// The PostgreSQL catalogue holds the columns of the SQLite file, in the same order.
TEST_F(SchemaPostgres, CatalogoUgualeASqlite)
{
    BancoProva pg(Dialetto::Postgres);
    BancoProva lite(Dialetto::Sqlite);
    QSqlDatabase dbPg = pg.Db();
    QSqlDatabase dbLite = lite.Db();
    ASSERT_TRUE(dbPg.isOpen()) << pg.Errore().toStdString();
    ASSERT_TRUE(dbLite.isOpen()) << lite.Errore().toStdString();
    EXPECT_EQ(SchemaDb::DialettoDi(dbPg), Dialetto::Postgres);
    // Both archives are created in the same database on each side, so the comparison below covers
    // the company tables and the common ones in one pass.
    for (Archivio archivio : {Archivio::Azienda, Archivio::Comune}) {
        QString errore;
        ASSERT_TRUE(archivio == Archivio::Azienda ? SchemaDb::CreaAzienda(dbPg, &errore)
                                                  : SchemaDb::CreaComune(dbPg, &errore))
            << errore.toStdString();
        ASSERT_TRUE(archivio == Archivio::Azienda ? SchemaDb::CreaAzienda(dbLite, &errore)
                                                  : SchemaDb::CreaComune(dbLite, &errore))
            << errore.toStdString();
    }
    // The tables of the SQLite file drive the comparison, each looked up by name in the PostgreSQL
    // catalogue.
    QSqlQuery tabelle(dbLite);
    ASSERT_TRUE(
        tabelle.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
    int contate = 0;
    while (tabelle.next()) {
        const QString tabella = tabelle.value(0).toString();
        QStringList colLite;
        QSqlQuery info(dbLite);
        ASSERT_TRUE(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabella)));
        while (info.next())
            colLite << info.value(1).toString().toLower();
        QStringList colPg;
        QSqlQuery cat(dbPg);
        // Limited to the current schema, so that a table of the same name in another schema adds
        // no columns, and sorted by position, because the order is compared too.
        ASSERT_TRUE(cat.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns"
                                               " WHERE table_schema = current_schema() AND table_name = ?"
                                               " ORDER BY ordinal_position")));
        cat.addBindValue(tabella.toLower());
        ASSERT_TRUE(cat.exec()) << cat.lastError().text().toStdString();
        while (cat.next())
            colPg << cat.value(0).toString();
        // A table that PostgreSQL does not have gives an empty list here and fails under its own
        // name.
        EXPECT_EQ(colLite, colPg) << tabella.toStdString();
        ++contate;
    }
    // Without this, a table list that came back empty would pass with nothing compared.
    EXPECT_GT(contate, 30);
}

} // namespace

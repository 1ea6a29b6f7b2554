/*
 * Exercises the personal fonts and memo slots of AziOpenDbMenu against a real SQLite file created
 * anew for each test. The fixture builds the schema, opens a connection and replaces the message
 * hooks with lambdas that record questions and errors and press a preset button. Each test calls
 * the code, then checks the returned values, the rows read back with plain SQL and the two
 * recorded lists, so silence is tested as strictly as a message. A test that wants another answer
 * sets m_risposta before the call.
 */
#include "AziOpenDbMenuMemo.h"
#include "DbConnessioni.h"
#include "DittaProva.h"
#include "SchemaDb.h"
#include "Stampa.h"
#include "StampaQt.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace
{

class DatabaseComune : public ::testing::Test
{
protected:
    void SetUp() override
    {
        applicazione();
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("comune.sqlite"));
        QString errore;
        ASSERT_TRUE(SchemaDb::CreaFileComune(m_file, &errore)) << errore.toStdString();
        m_conn = m_db.ApriConnessione(m_file);
        ASSERT_FALSE(m_conn.isEmpty());
        // Installed again in each SetUp because the lambdas write into the lists of this fixture
        // object.
        AziOpenDbMenu::ImpostaMessaggi(
            [this](const QString &testo, const QStringList &bottoni) {
                m_domande << testo;
                // Buttons are numbered from 1: an answer in second place gives 2, and one that is
                // not offered gives 0 (indexOf returns -1).
                return bottoni.indexOf(m_risposta) + 1;
            },
            [this](const QString &descrizione) { m_errori << descrizione; });
    }

    void Esegui(const QString &sql, const QList<Variant> &parametri = {})
    {
        // A failed ASSERT leaves only this helper; the test goes on with its next statement.
        const auto e = m_db.Esegui(m_conn, sql, parametri);
        ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    }
    // Gives the first column of the first row as text, so a count compares as "1". A failing
    // query, no row and a NULL column all give Null and can't be told apart.
    Variant Valore(const QString &sql)
    {
        QSqlQuery q(m_db.DatabaseDao(m_conn));
        if (!q.exec(sql) || !q.next())
            return Variant::Null();
        return q.value(0).isNull() ? Variant::Null() : Variant(q.value(0).toString());
    }

    // Declared before m_db so that it is destroyed after it: the folder goes only once the
    // connection object is gone.
    QTemporaryDir m_dir;
    QString m_file;
    DbConnessioni m_db;
    QString m_conn;
    QStringList m_domande;
    QStringList m_errori;
    QString m_risposta = QStringLiteral("&Sì");
};

TEST_F(DatabaseComune, FontPersonaliInOrdineDiProgressivo)
{
    const QString ins = QStringLiteral("INSERT INTO StaLasFontPers (Nome, Size, Bold, Italic, Strike, "
                                       "Underline, Progressivo) VALUES (?,?,?,?,?,?,?)");
    // The rows go in as 100, 3, 99, not in number order. Their flags mix "s", "S", "N", "Si" and
    // NULL; only "s" and "S" count as true.
    Esegui(ins, {QStringLiteral("Courier New"), 9.5, QStringLiteral("Si"), QStringLiteral("s"),
                 Variant::Null(), QStringLiteral("N"), qint32(100)});
    Esegui(ins, {QStringLiteral("Arial"), 10.0, QStringLiteral("s"), QStringLiteral("N"), QStringLiteral("S"),
                 QStringLiteral("S"), qint32(3)});
    Esegui(ins, {QStringLiteral("Times"), 12.0, Variant::Null(), Variant::Null(), Variant::Null(),
                 Variant::Null(), qint32(99)});

    Stampa job;
    AziOpenDbMenu::CaricaFontPers(job, m_db, m_conn);
    EXPECT_TRUE(m_errori.isEmpty());

    // Numbers below 100 are padded to two digits, so 3 gives 03, while 100 is looked up with four,
    // as 0100.
    const StileSta &s03 = job.Stile(QStringLiteral("FFPers-§-03"));
    EXPECT_TRUE(s03.obDefinito);
    EXPECT_EQ(s03.ogFont, (FontSta{QStringLiteral("Arial"), 10.0, true, false, true, true}));
    const StileSta &s99 = job.Stile(QStringLiteral("FFPers-§-99"));
    EXPECT_EQ(s99.ogFont, (FontSta{QStringLiteral("Times"), 12.0, false, false, false, false}));
    // "Si" is not "S": not bold.
    const StileSta &s100 = job.Stile(QStringLiteral("FFPers-§-0100"));
    EXPECT_EQ(s100.ogFont, (FontSta{QStringLiteral("Courier New"), 9.5, false, true, false, false}));

    EXPECT_EQ(AziOpenDbMenu::NomeFontPers(7), QStringLiteral("FFPers-§-07"));
}

TEST_F(DatabaseComune, SenzaTabellaOConnessioneNessunFontInSilenzio)
{
    Stampa job;
    // The empty connection is tried while the table still exists, then the table is dropped and
    // the valid connection used, so each cause is tested on its own.
    AziOpenDbMenu::CaricaFontPers(job, m_db, QString());
    Esegui(QStringLiteral("DROP TABLE StaLasFontPers"));
    AziOpenDbMenu::CaricaFontPers(job, m_db, m_conn);
    EXPECT_FALSE(job.Stile(QStringLiteral("FFPers-§-01")).obDefinito);
    EXPECT_TRUE(m_errori.isEmpty());
    EXPECT_TRUE(m_domande.isEmpty());
}

TEST_F(DatabaseComune, MemoFuoriDaUnoACinqueSvuotaSenzaLeggere)
{
    // 0 and 6 lie just outside the slots 1 to 5. The connection is empty on purpose: a slot in
    // range would report an error with it, so the empty m_errori shows that the range is checked
    // before the database is used.
    for (int n : {0, 6}) {
        QString memo = QStringLiteral("x"), descr = QStringLiteral("y");
        EXPECT_FALSE(AziOpenDbMenu::MemoAppoggio(m_db, QString(), QStringLiteral("PdfEmail"), n, memo, false,
                                                 true, descr, true));
        EXPECT_EQ(memo, QString());
        EXPECT_EQ(descr, QString());
    }
    EXPECT_TRUE(m_errori.isEmpty());
    EXPECT_TRUE(m_domande.isEmpty());
}

TEST_F(DatabaseComune, MemoCaricaSalvaEChiedePrimaDiSovrascrivere)
{
    QString memo, descr;
    // No row: silent without the message flag, "Dati non trovati" with it.
    memo = QStringLiteral("x");
    // The two flags after the memo are save and message; the one after the description lets a save
    // write the description too.
    EXPECT_FALSE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 2, memo, false, false,
                                             descr, false));
    EXPECT_EQ(memo, QString());
    EXPECT_TRUE(m_domande.isEmpty());
    EXPECT_FALSE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 2, memo, false, true,
                                             descr, false));
    // This notice arrives through the question hook, so it lands in m_domande and not in m_errori.
    EXPECT_EQ(m_domande, QStringList{QStringLiteral("Dati non trovati")});
    m_domande.clear();

    // A new row; then an empty slot of it is written without a question.
    memo = QStringLiteral("Testo della mail");
    descr = QStringLiteral("Oggetto");
    EXPECT_TRUE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 2, memo, true, false,
                                            descr, true));
    // Slot 3 now has a description but no memo. The save must not ask, since only an existing memo
    // counts, and must keep 'vecchia' because its last flag is false.
    Esegui(QStringLiteral("UPDATE Appoggio SET Descr3 = 'vecchia' WHERE Codice = 'PdfEmail'"));
    memo = QStringLiteral("Terzo");
    descr = QStringLiteral("nuova");
    EXPECT_TRUE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 3, memo, true, false,
                                            descr, false));
    EXPECT_TRUE(m_domande.isEmpty());
    EXPECT_EQ(Valore(QStringLiteral("SELECT Descr3 FROM Appoggio")).toString(), QStringLiteral("vecchia"));

    // Over a memo that holds a text: the question; "&No" leaves the row as it was.
    m_risposta = QStringLiteral("&No");
    memo = QStringLiteral("Altro");
    // The lower-case code must still find the row saved as PdfEmail. The question comes even
    // though the message flag is false.
    EXPECT_FALSE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("pdfemail"), 2, memo, true, false,
                                             descr, true));
    EXPECT_EQ(m_domande, QStringList{QStringLiteral("Dati già esistenti: confermi sovrascrittura")});
    EXPECT_EQ(Valore(QStringLiteral("SELECT Memo2 FROM Appoggio")).toString(),
              QStringLiteral("Testo della mail"));
    m_risposta = QStringLiteral("&Sì");
    // memo and descr are not set again: the refused save must have left "Altro" and "nuova" in
    // them.
    EXPECT_TRUE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 2, memo, true, false,
                                            descr, true));
    EXPECT_EQ(Valore(QStringLiteral("SELECT Memo2 FROM Appoggio")).toString(), QStringLiteral("Altro"));

    // Emptied so that the texts checked below can only come from the row.
    memo.clear();
    descr.clear();
    EXPECT_TRUE(AziOpenDbMenu::MemoAppoggio(m_db, m_conn, QStringLiteral("PdfEmail"), 2, memo, false, true,
                                            descr, false));
    EXPECT_EQ(memo, QStringLiteral("Altro"));
    EXPECT_EQ(descr, QStringLiteral("nuova"));
    // Slots are columns of one row per code, so saves to slots 2 and 3 leave a single row.
    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM Appoggio")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(m_errori.isEmpty());
}

TEST_F(DatabaseComune, MemoSenzaConnessioneMostraLErrore)
{
    QString memo, descr;
    // Slot 1 is in range, so the missing connection is reached and reported, even with the message
    // flag off.
    EXPECT_FALSE(AziOpenDbMenu::MemoAppoggio(m_db, QString(), QStringLiteral("PdfEmail"), 1, memo, false,
                                             false, descr, false));
    EXPECT_EQ(m_errori.size(), 1);
}

} // namespace

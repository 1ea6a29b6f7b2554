// Opening by name form, and the errors a user meets, on both backends.
#include "Attesa.h"
#include "DbConnessioni.h"
#include "DbLettura.h"
#include "DbRecordset.h"
#include "DbSupporto.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A name counts as ODBC with the "ODBC;" prefix, with a .DSN ending even behind a path, or as a
// bare word with no extension. A path ending in .db or .mdb is a file, so "Ditta01" goes to ODBC
// and "azienda.mdb" does not.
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

// SQLite creates a missing file when it opens one, so a mistyped path would give the user a new
// empty company. The opening has to notice the absence first and report it as its own error
// number.
TEST(DbApertura, FileMancanteNonVieneCreato)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("manca.db"));
    DbConnessioni db;
    // An empty key is how a failed opening shows; the number and the text of the error are then
    // read from the same object.
    EXPECT_TRUE(db.ApriConnessione(file).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrFileNonTrovato);
    EXPECT_TRUE(db.UltimoErrore().startsWith(QStringLiteral("Database non trovato"))) << db.UltimoErrore().toStdString();
    // Catches an opening that reports the error but has already left an empty file behind.
    EXPECT_FALSE(QFile::exists(file));
}

// SQLite reads the header at the first access to the data and not at the opening, so 4096 bytes of
// "x" can pass a bare open. The refusal therefore needs a real read of the file before the key is
// handed out.
TEST(DbApertura, FileCheNonEUnDatabase)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testo.db"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // QFile buffers its writes; closing puts all 4096 bytes on disk before the opening looks at
    // them.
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
    // The writer is a process of its own, so its locks and commits meet this one's as another
    // terminal's would. It gets the path as its argument, and the test does not create the file
    // itself.
    scrittore.start(QStringLiteral(SF_FIGLIO_SCRITTORE), {file});
    ASSERT_TRUE(scrittore.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(scrittore.waitForReadyRead(kAttesaMassimaMs))
        << scrittore.readAllStandardError().toStdString();
    // The first line from the child is the signal to start: from here on the file exists. Without
    // this wait the first openings could fail because the file is missing, which is another error
    // than the one looked for.
    ASSERT_EQ(QString::fromLocal8Bit(scrittore.readLine()).trimmed(), QStringLiteral("pronto"));

    const qint64 prima = QFileInfo(file).size();
    QStringList rifiuti;
    DbConnessioni db;
    // Refusals are gathered instead of stopping at the first, so a failure shows how many of the
    // 300 openings went wrong and with which texts. Successful openings are closed at once, or up
    // to 300 connections would pile up.
    for (int i = 0; i < 300; ++i) {
        const QString conn = db.ApriConnessione(file);
        if (conn.isEmpty())
            rifiuti << db.UltimoErrore();
        else
            db.ChiudiConnessione(conn);
    }
    // Measured before the writer is told to stop: the growth from "prima" to here then belongs to
    // the time of the openings, and the check below proves that the two really overlapped.
    const qint64 dopo = QFileInfo(file).size();
    // The line asks the child to end, and closing the channel gives it the end of its input as
    // well. Waiting for its exit matters, because the file is read whole further down and must no
    // longer be changing.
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
    // The file must be longer than 32768 bytes, so that taking 4096 off its end still leaves a
    // database of some size and not a stump.
    ASSERT_GT(contenuto.size(), 8 * 4096);
    const QString tagliato = dir.filePath(QStringLiteral("tagliato.db"));
    QFile t(tagliato);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The cut falls on the end, so the header stays valid and still declares the full number of
    // pages. Unlike the file of "x", this one can be refused only by comparing its length with
    // what it declares.
    t.write(contenuto.left(contenuto.size() - 4096));
    t.close();
    EXPECT_TRUE(db.ApriConnessione(tagliato).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrDatabaseNonValido);
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("non è un database valido")))
        << db.UltimoErrore().toStdString();
    // The same object opens the whole file right after a refusal, so a failed opening leaves
    // nothing behind that blocks the next.
    EXPECT_FALSE(db.ApriConnessione(file).isEmpty()) << db.UltimoErrore().toStdString();
}

// The login comes from the two properties here, and from the connection text in the second half.
// Both openings fail, and drivers may repeat the connection text in their messages, so the error
// shown to the user is searched for the password each time.
TEST(DbApertura, DsnInesistenteSenzaPassword)
{
    DbConnessioni db;
    db.ScriviProp(QStringLiteral("DbSqlPubUID"), QStringLiteral("utente"));
    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), QStringLiteral("Segreta;Pwd}"));
    EXPECT_TRUE(db.ApriConnessione(QStringLiteral("DsnCheNonEsiste")).isEmpty());
    EXPECT_TRUE(db.UltimoErrore().contains(QStringLiteral("Origine dati ODBC"))) << db.UltimoErrore().toStdString();
    // Looks for the part of the password before its ";", so that a password cut at the separator
    // is found too.
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("Segreta"))) << db.UltimoErrore().toStdString();

    EXPECT_TRUE(db.ApriConnessione(QStringLiteral("ODBC;DRIVER={Driver Che Manca};PWD=AltraSegreta")).isEmpty());
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("AltraSegreta"))) << db.UltimoErrore().toStdString();
}

// PostgreSQL's driver reads by cursor only where the text reaches that driver alone: named in the
// text, by its library, by a file DSN or by a DSN of the user's odbc.ini. The keys go in unless the
// user set them.
TEST(DbApertura, LetturaACursoreSoloPerIlDriverDiPostgreSQL)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the path of the file just written; the QFile closes as the lambda ends, so the
    // content is on disk before a case reads it. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    auto scrivi = [&dir](const QString &nome, const QByteArray &testo) {
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
        return dir.filePath(nome);
    };
    const QString pgDsn = scrivi(QStringLiteral("pg.dsn"), "[ODBC]\nDRIVER=PostgreSQL Unicode\nSERVER=h\n");
    const QString pgDsnFetch =
        scrivi(QStringLiteral("pgfetch.dsn"), "[ODBC]\nDRIVER=PostgreSQL Unicode\nFetch=100\n");
    const QString tdsDsn = scrivi(QStringLiteral("tds.dsn"), "[ODBC]\nDRIVER=FreeTDS\nSERVER=h\n");
    const QString odbcIni = scrivi(QStringLiteral("odbc.ini"),
                                   "[pg_mio]\nDriver = PostgreSQL ANSI\nServername = h\n"
                                   "[pg_senza_cursore]\nDriver = PostgreSQL Unicode\nUseDeclareFetch = 0\n"
                                   "[tds_mio]\nDriver = FreeTDS\nServer = h\n");
    const QByteArray odbcIniPrima = qgetenv("ODBCINI");
    // unixODBC takes the user's data sources from the file named here. The variable belongs to the
    // whole process, so the old value is kept above and put back after the cases; other tests open
    // DSNs as well.
    qputenv("ODBCINI", odbcIni.toLocal8Bit());
    // Three outcomes are told apart: the keys to add, an empty text when the driver is
    // PostgreSQL's but the user has already chosen, and no value when the driver is another or
    // unknown. The last two differ although neither adds anything.
    const std::optional<QString> chiavi = QStringLiteral("UseDeclareFetch=1;Fetch=2000;");
    const std::optional<QString> impostate = QString();
    const struct {
        QString testo;
        std::optional<QString> atteso;
    } casi[] = {
        {QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=h;DATABASE=d;"), chiavi},
        {QStringLiteral("driver = {PostgreSQL ANSI} ; SERVER=h"), chiavi},
        {QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so;SERVER=h"), chiavi},
        {QStringLiteral("DRIVER={PostgreSQL Unicode};PWD={a;Fetch=1}};UID=u"), chiavi},
        {QStringLiteral("FILEDSN=") + pgDsn + QStringLiteral(";UID=u;"), chiavi},
        {QStringLiteral("DSN=pg_mio;UID=u;"), chiavi},
        // What the user set stands.
        {QStringLiteral("DRIVER={PostgreSQL Unicode};UseDeclareFetch=0"), impostate},
        {QStringLiteral("DRIVER={PostgreSQL Unicode};fetch=500;"), impostate},
        {QStringLiteral("DRIVER={PostgreSQL Unicode};B6=0;"), impostate},
        {QStringLiteral("FILEDSN=") + pgDsnFetch, impostate},
        {QStringLiteral("DSN=pg_senza_cursore;"), impostate},
        // Another driver, or one that cannot be told, gets nothing.
        {QStringLiteral("DRIVER={FreeTDS};SERVER=h;TDS_Version=7.4;"), std::nullopt},
        {QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so;SERVER=h"), std::nullopt},
        {QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=h"), std::nullopt},
        {QStringLiteral("FILEDSN=") + tdsDsn, std::nullopt},
        {QStringLiteral("DSN=tds_mio;"), std::nullopt},
        {QStringLiteral("DSN=DsnCheNonEsiste;"), std::nullopt},
        {QStringLiteral("DSN=pg_mio;DRIVER={FreeTDS};"), std::nullopt},
        {QStringLiteral("SERVER=h;DATABASE=d"), std::nullopt},
    };
    // Two cases are easy to break. In "PWD={a;Fetch=1}}" the braces quote the value and "}}"
    // stands for one brace, so Fetch there is part of a password and the keys still go in. In
    // "DSN=pg_mio;DRIVER={FreeTDS}" the two disagree, and nothing is added although the DSN alone
    // would get the keys.
    for (const auto &caso : casi)
        EXPECT_EQ(DbSupporto::ChiaviLetturaACursore(caso.testo), caso.atteso) << caso.testo.toStdString();
    // A null value means the variable was not set, which is not the same as set to empty, so it is
    // removed and not written back as "".
    if (odbcIniPrima.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", odbcIniPrima);
}

// A company file is read row by row already: its long readings go through its own connection, and
// a second one would wait behind the run's writes.
TEST(DbApertura, LetturaDelFileSullaSuaConnessione)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("azienda.db"));
    {
        // The block ends the life of the connection object before removeDatabase, which Qt wants
        // free of users. The table is there because SQLite writes nothing to disk for an empty
        // database, and a missing file would be refused.
        QSqlDatabase crea =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea_lettura"));
        crea.setDatabaseName(file);
        ASSERT_TRUE(crea.open());
        ASSERT_TRUE(QSqlQuery(crea).exec(QStringLiteral("CREATE TABLE t (n INTEGER)")));
        crea.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crea_lettura"));
    DbConnessioni db;
    const QString chiave = db.ApriConnessione(file);
    ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
    // The count is taken after the company is open, so it must stay equal: the reading has to hand
    // back the company's own key and register no other connection, not even a failed one.
    const qsizetype connessioni = QSqlDatabase::connectionNames().size();
    const DbLettura lettura(db, chiave);
    EXPECT_EQ(lettura.Conn(), chiave);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni);
    EXPECT_TRUE(db.UltimoErrore().isEmpty()) << db.UltimoErrore().toStdString();
}

// Holds the connection attributes of the test server for the cases below. The text comes without
// the "ODBC;" prefix, which the tests put in front when they open it.
class DbServer : public ConPostgres
{
protected:
    void PreparaCaso() override { connect = qEnvironmentVariable("SF_ODBC_CONNECT"); }
    QString connect;
};

TEST_F(DbServer, LoginRifiutatoSenzaPassword)
{
    QString sbagliato = connect;
    // The braced form is tried first, since a quoted password may hold ";" and the plain form
    // would stop there and leave its tail in the text. With PWD={a;b}}c}; the match runs to the
    // last brace, "}}" being taken as one escaped brace.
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

    // The first connection is still open with the right password. The second opening must be
    // refused all the same, so it has to use the property as it stands now and not the login that
    // worked before.
    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), QStringLiteral("NonQuesta"));
    EXPECT_TRUE(db.ApriConnessione(dsn).isEmpty());
    EXPECT_EQ(db.UltimoNumeroErrore(), DbConnessioni::ErrLoginRifiutato) << db.UltimoErrore().toStdString();
    EXPECT_FALSE(db.UltimoErrore().contains(QStringLiteral("NonQuesta"))) << db.UltimoErrore().toStdString();
}

// A long reading reaches the program a block at a time, by a cursor of the driver's, on a connection
// of its own that the company's commits do not end: the company's connection reads as it always did
// (a walk there outlives a rollback). The reading's session finds the tables where the company's
// does and bears its name. The same through a DSN; a text that says otherwise keeps it.
TEST_F(DbServer, LeRigheArrivanoPerCursore)
{
    const QString dsn = qEnvironmentVariable("SF_ODBC_DSN");
    // "cursori" is the number of cursors expected in the reading's session while its rows are
    // still being read; "proprieta" says that the login comes from the properties and not from the
    // text.
    const struct {
        QString nome;
        bool proprieta;
        int cursori;
    } casi[] = {
        {QStringLiteral("ODBC;") + connect, false, 1},
        {dsn, true, 1},
        {QStringLiteral("ODBC;") + connect + QStringLiteral(";UseDeclareFetch=0"), false, 0},
    };
    for (const auto &caso : casi) {
        if (caso.nome.isEmpty())
            continue;
        // The trace is printed when a check fails, so the password in the text is masked first.
        SCOPED_TRACE(caso.proprieta ? "DSN" : DbSupporto::MascheraPassword(caso.nome).toStdString());
        DbConnessioni db;
        if (caso.proprieta) {
            db.ScriviProp(QStringLiteral("DbSqlPubUID"), qEnvironmentVariable("SF_PG_USER"));
            db.ScriviProp(QStringLiteral("DbSqlPubPWD"), qEnvironmentVariable("SF_PG_PASSWORD"));
        }
        const QString chiave = db.ApriConnessione(caso.nome);
        ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
        // The false makes both settings last for the session and not just for the transaction.
        // They are made after the opening, so the reading's connection can have them only by
        // taking them from the live session.
        ASSERT_TRUE(
            db.Esegui(chiave, QStringLiteral("SELECT set_config('search_path', 'sf_ditta, public', false),"
                                             " set_config('application_name', 'T7', false)"))
                .ok())
            << db.UltimoErrore().toStdString();
        const qsizetype connessioni = QSqlDatabase::connectionNames().size();
        {
            const DbLettura lettura(db, chiave);
            ASSERT_NE(lettura.Conn(), chiave) << db.UltimoErrore().toStdString();
            EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni + 1);
            // pg_cursors shows the cursors of the session that asks, hence the connection as
            // parameter. The count may itself be read through a cursor, so statements naming
            // pg_cursors are left out. A failed query gives -1, which cannot pass for "no
            // cursors".
            auto conta = [](const QSqlDatabase &d) {
                QSqlQuery q(d);
                return q.exec(QStringLiteral(
                           "SELECT COUNT(*) FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%'")) &&
                               q.next()
                           ? q.value(0).toInt()
                           : -1;
            };
            QSqlQuery righe(lettura.Db());
            // Must come before exec: it tells Qt that the rows are walked once and forwards, so no
            // scrollable result is asked of the driver.
            righe.setForwardOnly(true);
            ASSERT_TRUE(righe.exec(QStringLiteral("SELECT g FROM generate_series(1, 10000) g ORDER BY g")));
            ASSERT_TRUE(righe.next());
            EXPECT_EQ(conta(lettura.Db()), caso.cursori);
            QSqlQuery sessione(lettura.Db());
            ASSERT_TRUE(sessione.exec(QStringLiteral(
                            "SELECT current_setting('search_path'), current_setting('application_name')")) &&
                        sessione.next());
            EXPECT_EQ(sessione.value(0).toString(), QStringLiteral("sf_ditta, public"));
            EXPECT_EQ(sessione.value(1).toString(), QStringLiteral("T7"));
            sessione.finish();
            // The company's connection reads a result set whole, by no cursor.
            QSqlQuery sue(db.DatabaseDao(chiave));
            sue.setForwardOnly(true);
            ASSERT_TRUE(sue.exec(QStringLiteral("SELECT g FROM generate_series(1, 10000) g")) && sue.next());
            // Counted while "sue" stands on its first row with the rest unread; after finish() a
            // zero would prove nothing.
            EXPECT_EQ(conta(db.DatabaseDao(chiave)), 0);
            sue.finish();
            // The company's connection writes and commits, then rolls back, meanwhile.
            for (const bool conferma : {true, false}) {
                // The first round commits and the second rolls back. PostgreSQL closes an ordinary
                // cursor when its transaction ends, so "righe", still on its first row, would lose
                // the rest if it shared this connection.
                ASSERT_TRUE(db.IniziaTransazione(chiave));
                ASSERT_TRUE(
                    db.Esegui(chiave, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS sf_t (n INTEGER)"))
                        .ok());
                ASSERT_TRUE(db.Esegui(chiave, QStringLiteral("INSERT INTO sf_t VALUES (1)")).ok());
                ASSERT_TRUE(conferma ? db.ConfermaTransazione(chiave) : db.AnnullaTransazione(chiave));
            }
            EXPECT_EQ(conta(db.DatabaseDao(chiave)), 0);
            // Starts from 1 because the first row was taken before the writes; the loop must bring
            // the other 9999, fetched after the commit and the rollback.
            int letti = 1;
            while (righe.next())
                ++letti;
            EXPECT_EQ(letti, 10000);
        }
        // Closed with its reading.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni);
    }
}

// A login the server lets in once (its limit of sessions, or the server's) reads on its own
// connection, as the driver reads there, and the log says why.
TEST_F(DbServer, SenzaSecondaSessioneLaLetturaVaSullaConnessione)
{
    DbConnessioni admin;
    const QString amministra = admin.ApriConnessione(QStringLiteral("ODBC;") + connect);
    ASSERT_FALSE(amministra.isEmpty()) << admin.UltimoErrore().toStdString();
    // Roles belong to the whole server, so a random ending keeps two runs from meeting. The Id128
    // form is plain hexadecimal digits: neither the name nor the password needs quoting or
    // escaping in the SQL or in the connection text.
    const QString ruolo = QStringLiteral("sf_una_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString password = QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(
        admin
            .Esegui(
                amministra,
                QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 1 PASSWORD '%2'").arg(ruolo, password))
            .ok())
        << admin.UltimoErrore().toStdString();
    // Static because Qt's message handler is a plain function pointer, and a lambda that captures
    // cannot become one. It outlives the test, so it is emptied in case the test is repeated in
    // the same process.
    static QStringList registro;
    registro.clear();
    {
        DbConnessioni db;
        QString suo = connect;
        suo.replace(
            QRegularExpression(QStringLiteral("UID=[^;]*"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("UID=") + ruolo);
        suo.replace(QRegularExpression(QStringLiteral("PWD=(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("PWD={") + password + u'}');
        // This opening uses up the one session the role is allowed, so the reading's attempt at a
        // second one is bound to be refused.
        const QString chiave = db.ApriConnessione(QStringLiteral("ODBC;") + suo);
        ASSERT_FALSE(chiave.isEmpty()) << db.UltimoErrore().toStdString();
        const qsizetype connessioni = QSqlDatabase::connectionNames().size();
        // The handler covers just the construction of the reading and is put back on the first
        // line after it. The log then holds that step's messages alone, which is what makes the
        // count of one below meaningful.
        const QtMessageHandler prima = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &testo) { registro << testo; });
        {
            const DbLettura lettura(db, chiave);
            qInstallMessageHandler(prima);
            EXPECT_EQ(lettura.Conn(), chiave);
            // The refused second connection must also be gone from Qt's list, or each such reading
            // would leave one behind.
            EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni);
            QSqlQuery righe(lettura.Db());
            righe.setForwardOnly(true);
            ASSERT_TRUE(righe.exec(QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 10000)")) &&
                        righe.next());
            EXPECT_EQ(righe.value(0).toInt(), 10000);
        }
        // The query and the reading have ended with their block, so nothing uses the connection
        // any more when it closes.
        db.ChiudiConnessione(chiave);
    }
    ASSERT_EQ(registro.size(), 1) << registro.join(u'\n').toStdString();
    EXPECT_TRUE(registro.first().startsWith(
        QStringLiteral("Impossibile aprire la connessione di lettura del database: ")))
        << registro.first().toStdString();
    // The message has to name the login, so that whoever reads the log knows which role met its
    // limit, but it must not carry the password.
    EXPECT_TRUE(registro.first().contains(ruolo)) << registro.first().toStdString();
    EXPECT_FALSE(registro.first().contains(password)) << registro.first().toStdString();
    // Dropped through the administrator's connection, since a role would otherwise stay on the
    // server after the test.
    admin.Esegui(amministra, QStringLiteral("DROP ROLE ") + ruolo);
}

} // namespace

/*
 * Opens SQLite files and ODBC sources, and runs statements, transactions and schema checks on them
 * through text keys. ApriConnessione chooses ApriSqlite or ApriOdbc; both open a Qt connection
 * under a fresh name, and Registra enters it in the shared state and hands out the key. The other
 * methods find the connection again by that key. The same state holds the named properties, from
 * which an ODBC login may be taken, and the last error, which failing calls write through Errore
 * and callers read with UltimoErrore and UltimoNumeroErrore.
 */
#include "DbConnessioni.h"

#include "DbSupporto.h"
#include "FunzioniSqlite.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

using DbSupporto::MascheraPassword;

namespace
{

// Qt keeps its connections by name for the whole process, and adding a name already in use
// replaces the old connection. The shared atomic counter gives sf_db_1, sf_db_2 and so on,
// distinct across objects and threads.
QString NuovoNomeQt()
{
    static std::atomic<int> contatore{0};
    return QStringLiteral("sf_db_%1").arg(++contatore);
}

// The database's own words come first; the driver's text serves when the database gave none.
QString TestoDriver(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

// Every PWD value written in a connect text, to hide it even where a driver repeats it bare.
QStringList PasswordIn(const QString &connect)
{
    QStringList segreti;
    // A value in braces may hold semicolons, and a closing brace in it is written twice, so the
    // braced form is tried before the plain one. PWD={a}}b;c} is captured whole and becomes a}b;c
    // below; the plain form alone would stop at the first semicolon.
    static const QRegularExpression pwd(
        QStringLiteral("\\b(?:PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = pwd.globalMatch(connect);
    while (it.hasNext()) {
        QString v = it.next().captured(1);
        if (v.startsWith(u'{') && v.endsWith(u'}'))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
        segreti << v;
    }
    return segreti;
}

// Troncato also stands for a file that cannot be read for a reason other than a lock; Occupato
// means that another connection holds it.
enum class Integrita { Intero, Troncato, Occupato };

// A file shorter than the pages its header counts was cut: its last tables would read as damaged
// only when a print reaches them. Pages still in a write-ahead log may lie beyond the file.
// The count and the size are read under one read transaction: its shared lock keeps the other
// terminals' commits out of the file, so a file that grows meanwhile is not taken for a cut one
// (the size is read afresh, QFileInfo keeps what it read before).
Integrita StatoFile(QSqlDatabase &db, const QString &percorso)
{
    if (QFileInfo::exists(percorso + QStringLiteral("-wal")))
        return Integrita::Intero;
    if (!db.transaction())
        return DbConnessioni::Occupato(db.lastError()) ? Integrita::Occupato : Integrita::Troncato;
    Integrita esito = Integrita::Troncato;
    {
        // The query lives in its own block, so it is gone before the rollback ends the transaction
        // it reads in.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA page_count")) && q.next()) {
            // With 100 pages of 4096 bytes the file must hold at least 409600 bytes; a longer file
            // is accepted.
            const qint64 pagine = q.value(0).toLongLong();
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next() &&
                QFileInfo(percorso).size() >= pagine * q.value(0).toLongLong())
                esito = Integrita::Intero;
        } else if (DbConnessioni::Occupato(q.lastError())) {
            esito = Integrita::Occupato;
        }
    }
    // Nothing was written: the rollback just gives back the shared lock.
    db.rollback();
    return esito;
}

// The busy time-out of an SQLite file: 10 s, or QSQLITE_BUSY_TIMEOUT=ms of its connect text.
int AttesaOccupato(const QString &connect)
{
    // In "A=1; QSQLITE_BUSY_TIMEOUT = 3000" the second part gives 3000. A negative value or one
    // that is no number is passed over and the search goes on; 0 is accepted and means no waiting.
    for (const QString &parte : connect.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype uguale = parte.indexOf(u'=');
        if (uguale <= 0 || parte.left(uguale).trimmed().compare(QLatin1String("QSQLITE_BUSY_TIMEOUT"),
                                                                Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int ms = parte.mid(uguale + 1).trimmed().toInt(&ok);
        if (ok && ms >= 0)
            return ms;
    }
    return 10000;
}

// Qt wants no QSqlDatabase object of a connection alive when the connection is removed, so the
// handle is confined to the inner block. The false keeps the lookup from opening a closed
// connection.
void RimuoviQt(const QString &nomeQt)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nomeQt, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(nomeQt);
}

} // namespace

DbConnessioni::DbConnessioni() : m_stato(std::make_shared<DbSupporto::Stato>())
{
}

DbConnessioni::~DbConnessioni()
{
    // The keys are copied first because ChiudiConnessione erases from the map this loop would
    // otherwise be walking.
    const QStringList chiavi = m_stato->connessioni.keys();
    for (const QString &k : chiavi)
        ChiudiConnessione(k);
}

// A name without a dot is taken for an ODBC source: "ditta" and "ditta.dsn" go to ODBC, "ditta.db"
// is a file. A path with no dot anywhere therefore counts as ODBC too.
bool DbConnessioni::NomeOdbc(const QString &nomeDb)
{
    const QString n = nomeDb.trimmed();
    return n.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ||
           n.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive) || !n.contains(u'.');
}

bool DbConnessioni::Occupato(const QSqlError &e)
{
    // The driver's text tells another connection's lock from SQLite's own refusals of the same
    // codes ("cannot commit transaction - SQL statements in progress").
    bool ok = false;
    // The low byte of an extended SQLite code is its primary code: 517 & 255 is 5, busy, while 6
    // is locked. A code that is no number, as ODBC states can be, leaves ok false.
    const int codice = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (codice == 5 || codice == 6) && e.databaseText().contains(QLatin1String("locked"));
}

// EMsgInUso takes its fixed words from this text, so a new wording is followed there without
// further changes.
QString DbConnessioni::MsgInUso(const QString &file)
{
    return QStringLiteral("La ditta è in uso da un altro terminale, che sta aggiornando il file %1: "
                          "riprovare tra qualche istante")
        .arg(file);
}

// The codes tested by Occupato have this meaning in SQLite alone, so for another driver the answer
// is empty.
QString DbConnessioni::MsgInUso(const QSqlDatabase &db, const QSqlError &e)
{
    return db.driverName() == QLatin1String("QSQLITE") && Occupato(e) ? MsgInUso(db.databaseName())
                                                                      : QString();
}

QString DbConnessioni::MsgInUso(const QSqlQuery &q)
{
    const QSqlDriver *driver = q.driver();
    if (!driver || !Occupato(q.lastError()))
        return {};
    // The statement's connection is the one that shares its driver.
    const QStringList nomi = QSqlDatabase::connectionNames();
    for (const QString &nome : nomi) {
        // The false matters here: looking through the connections must not open one that is
        // closed.
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.driver() == driver)
            return MsgInUso(db, q.lastError());
    }
    return {};
}

// Recognises the message of MsgInUso whatever file it names, by comparing its beginning and its
// end.
bool DbConnessioni::EMsgInUso(const QString &testo)
{
    // The file's name between the message's fixed words.
    static const QString modello = MsgInUso(QStringLiteral("%1"));
    static const qsizetype posto = modello.indexOf(QLatin1String("%1"));
    // The two characters of the marker are skipped, which leaves the words before and after the
    // file's name.
    const QString prima = modello.left(posto);
    const QString dopo = modello.mid(posto + 2);
    // The strict comparison asks for at least one character of file name, and also keeps the
    // beginning and the end from matching the same characters.
    return testo.size() > prima.size() + dopo.size() && testo.startsWith(prima) && testo.endsWith(dopo);
}

// A lock held by another connection takes precedence and gets its own number; otherwise the
// driver's text, with passwords masked, fills the %1 of testo. The answer is false, so a caller
// can return it directly.
bool DbConnessioni::ErroreDb(const QSqlDatabase &db, const QSqlError &e, const QString &testo)
{
    if (const QString inUso = MsgInUso(db, e); !inUso.isEmpty())
        return Errore(inUso, ErrDatabaseInUso);
    return Errore(testo.arg(MascheraPassword(TestoDriver(e))));
}

// Records the last error and answers false, so a failing method can report and return in one
// statement. An empty text clears the error, as the opening methods and Esegui do.
bool DbConnessioni::Errore(const QString &testo, int numero)
{
    m_stato->errore = testo;
    m_stato->numeroErrore = numero;
    return false;
}

// Answers the key of the new connection, or an empty text with the error set. The old error is
// cleared first, so what UltimoErrore holds afterwards belongs to this opening.
QString DbConnessioni::ApriConnessione(const QString &nomeDb, const QString &connect)
{
    Errore(QString());
    const QString nome = nomeDb.trimmed();
    if (nome.isEmpty()) {
        Errore(QStringLiteral("Nome del database non indicato"), ErrFileNonTrovato);
        return {};
    }
    const QString conn = connect.trimmed();
    // Either argument can ask for ODBC: even a name that looks like a file goes there when the
    // connect text starts with "ODBC;".
    if (NomeOdbc(nome) || conn.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        return ApriOdbc(nome, conn);
    return ApriSqlite(nome, conn);
}

QString DbConnessioni::ApriSqlite(const QString &nomeDb, const QString &connect)
{
    const QFileInfo file(nomeDb);
    // Qt's SQLite driver creates a missing file on opening, so without this test a mistyped name
    // would leave a new empty database behind.
    if (!file.exists() || !file.isFile()) {
        Errore(QStringLiteral("Database non trovato: %1").arg(nomeDb), ErrFileNonTrovato);
        return {};
    }
    const QString nomeQt = NuovoNomeQt();
    QString errore;
    // The number for the failures below, replaced only when the file turns out to be locked.
    int numero = ErrDatabaseNonValido;
    {
        // db and the query on it stay in this block, so both are gone when RimuoviQt runs after a
        // failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeQt);
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(AttesaOccupato(connect)));
        if (!db.open()) {
            errore = QStringLiteral("Impossibile aprire il database %1: %2")
                         .arg(nomeDb, TestoDriver(db.lastError()));
        } else {
            // Functions are registered before any statement runs (SQLite refuses it meanwhile).
            // Opening is lazy: a file that is not a database fails only at the first read, and a
            // file another terminal is writing only once its lock outlasts the busy time-out.
            QString motivo;
            QSqlQuery prova(db);
            Integrita integrita = Integrita::Intero;
            if (!FunzioniSqlite::Registra(db, &motivo))
                errore = QStringLiteral("Impossibile preparare il database %1: %2").arg(nomeDb, motivo);
            else if (!prova.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                integrita = Occupato(prova.lastError()) ? Integrita::Occupato : Integrita::Troncato;
            else
                integrita = StatoFile(db, file.absoluteFilePath());
            // When registering the functions fails, integrita is still Intero, so neither branch
            // overwrites the reason already written.
            if (integrita == Integrita::Occupato) {
                numero = ErrDatabaseInUso;
                errore = MsgInUso(nomeDb);
            } else if (integrita == Integrita::Troncato) {
                errore = QStringLiteral("Il file %1 non è un database valido").arg(nomeDb);
            }
        }
        // An empty error text is the sign of success. The connection stays open under its Qt name
        // after db goes out of scope.
        if (errore.isEmpty())
            return Registra(db, Motore::SQLite);
    }
    // Reached on failure alone: the Qt connection is removed so that no unregistered one is left
    // behind.
    RimuoviQt(nomeQt);
    Errore(errore, numero);
    return {};
}

// Builds the connect text, adapts it to what Qt's driver expects, opens the connection and sorts
// failures by the driver's text. The text comes from connect if it starts with "ODBC;", else from
// the name if that does, else from the name as a data source plus the login kept in the
// properties.
QString DbConnessioni::ApriOdbc(const QString &nomeDb, const QString &connect)
{
    QString testo;
    QStringList segreti;
    if (connect.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) {
        testo = connect.mid(5);
    } else if (nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) {
        testo = nomeDb.mid(5);
    } else {
        // The login must be stored with ScriviProp before the opening. Without a user nothing is
        // added, not even a password.
        const QString uid = LeggiProp(QStringLiteral("DbSqlPubUID")).value_or(Variant()).toString();
        const QString pwd = LeggiProp(QStringLiteral("DbSqlPubPWD")).value_or(Variant()).toString();
        // The password is kept apart as well, because a driver may repeat it outside any PWD=
        // attribute.
        segreti << pwd;
        QString login;
        if (!uid.isEmpty()) {
            login = QStringLiteral("UID=") + DbSupporto::AttributoOdbc(uid) + u';';
            if (!pwd.isEmpty())
                login += QStringLiteral("PWD=") + DbSupporto::AttributoOdbc(pwd) + u';';
        }
        const bool fileDsn = nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive);
        // "ditta" gives DSN=ditta; and "ditta.dsn" gives FILEDSN=ditta.dsn; each followed by the
        // login, if any. AttributoOdbc writes the value in the form the connect text needs.
        testo = (fileDsn ? QStringLiteral("FILEDSN=") : QStringLiteral("DSN=")) +
                DbSupporto::AttributoOdbc(nomeDb) + u';' + login;
    }
    // Collected before any message is built, so the texts below can hide these values.
    segreti << PasswordIn(testo);
    const QString nomeVisibile = MascheraPassword(nomeDb, segreti);

    // Qt's ODBC driver passes a text holding DRIVER= or SERVER= unchanged, and otherwise puts
    // "DSN=" (or "FILEDSN=" when it sees ".dsn") in front of it.
    QString perQt = testo;
    const bool completo = testo.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
                          testo.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
    if (!completo) {
        // The prefix Qt will add is taken off here, or it would appear twice: "DSN=ditta;UID=x;"
        // is passed as "ditta;UID=x;". A DSN= text that has ".dsn" somewhere would get the wrong
        // prefix, so it is refused, as is a text with neither prefix.
        const bool haDsnNelTesto = testo.contains(QLatin1String(".dsn"), Qt::CaseInsensitive);
        if (testo.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive) && !haDsnNelTesto)
            perQt = testo.mid(4);
        else if (testo.startsWith(QLatin1String("FILEDSN="), Qt::CaseInsensitive) && haDsnNelTesto)
            perQt = testo.mid(8);
        else {
            Errore(QStringLiteral("Testo di connessione ODBC non utilizzabile: %1").arg(nomeVisibile),
                   ErrOdbc);
            return {};
        }
    }

    const QString nomeQt = NuovoNomeQt();
    QString errore;
    int numero = ErrOdbc;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nomeQt);
        db.setDatabaseName(perQt);
        if (db.open()) {
            // An engine the driver does not recognise as PostgreSQL or SQL Server remains
            // AltroOdbc.
            Motore motore = Motore::AltroOdbc;
            if (db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
                motore = Motore::PostgreSQL;
            else if (db.driver()->dbmsType() == QSqlDriver::MSSqlServer)
                motore = Motore::SqlServer;
            const QString chiave = Registra(db, motore);
            DbSupporto::Connessione &c = m_stato->connessioni[chiave];
            // Kept so that ApriLettura can open a second connection to the same source.
            c.testoOdbc = perQt;
            // Other engines keep chiaviCursore unset, and that is how ApriLettura knows it has
            // nothing to open for them.
            if (motore == Motore::PostgreSQL)
                c.chiaviCursore = DbSupporto::ChiaviLetturaACursore(testo);
            return chiave;
        }
        const QString driver = MascheraPassword(TestoDriver(db.lastError()), segreti);
        // Drivers differ in wording and language, so the standard states 28000 and 28P01 are
        // looked for along with the usual words.
        static const QRegularExpression login(
            QStringLiteral("authentication failed|login failed|28000|28P01|password|autenticazione"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression senzaDsn(
            QStringLiteral("IM002|data source name not found|can't open lib"),
            QRegularExpression::CaseInsensitiveOption);
        // A text matching both patterns counts as a refused login, the one case here with its own
        // number; the other two keep ErrOdbc.
        if (driver.contains(login)) {
            numero = ErrLoginRifiutato;
            errore = QStringLiteral("Accesso negato al database %1: utente o password non validi (%2)")
                         .arg(nomeVisibile, driver);
        } else if (driver.contains(senzaDsn)) {
            errore = QStringLiteral("Origine dati ODBC o driver non trovato per %1 (%2)")
                         .arg(nomeVisibile, driver);
        } else {
            errore = QStringLiteral("Impossibile connettersi al database %1 (%2)").arg(nomeVisibile, driver);
        }
    }
    RimuoviQt(nomeQt);
    Errore(errore, numero);
    return {};
}

// Opens a second PostgreSQL connection like that of chiave, with the cursor keys added to its
// text, and answers its own key, to be closed separately. An empty answer has two meanings: with
// no error set, the connection has no use for one; with an error set, the opening failed.
QString DbConnessioni::ApriLettura(const QString &chiave)
{
    Errore(QString());
    const auto it = m_stato->connessioni.constFind(chiave);
    if (it == m_stato->connessioni.constEnd()) {
        Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
        return {};
    }
    if (it->motore != Motore::PostgreSQL || !it->chiaviCursore)
        return {};
    QString perQt = it->testoOdbc;
    // Keys that are present but empty still lead to a second connection, opened with the text
    // unchanged.
    if (!it->chiaviCursore->isEmpty()) {
        if (!perQt.trimmed().endsWith(u';'))
            perQt += u';';
        perQt += *it->chiaviCursore;
    }
    // The company's tables are where chiave's search path finds them, which the program or the
    // connect text may have set after the login.
    QString percorso, applicazione;
    {
        // The settings are read on the existing connection, in a block that ends the query before
        // the new one is opened.
        QSqlQuery q(DatabaseDao(chiave));
        if (!q.exec(QStringLiteral(
                "SELECT current_setting('search_path'), current_setting('application_name')")) ||
            !q.next()) {
            ErroreDb(DatabaseDao(chiave), q.lastError(),
                     QStringLiteral("Impossibile leggere la sessione della connessione: %1"));
            return {};
        }
        percorso = q.value(0).toString();
        applicazione = q.value(1).toString();
    }
    const QStringList segreti = PasswordIn(perQt);
    const QString nomeQt = NuovoNomeQt();
    QString errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nomeQt);
        db.setDatabaseName(perQt);
        if (db.open()) {
            QSqlQuery q(db);
            // PostgreSQL's SET takes no bound parameters, while set_config does. Its last
            // argument, false, makes the value last for the session and not just for the current
            // transaction.
            if (q.prepare(QStringLiteral("SELECT set_config('search_path', ?, false), "
                                         "set_config('application_name', ?, false)"))) {
                q.addBindValue(percorso);
                q.addBindValue(applicazione);
                if (q.exec()) {
                    q.finish();
                    return Registra(db, Motore::PostgreSQL);
                }
            }
            // Covers a failed prepare as well as a failed execution. The connection is then
            // dropped, since it might look for the tables in another schema.
            errore = TestoDriver(q.lastError());
        } else {
            errore = TestoDriver(db.lastError());
        }
    }
    RimuoviQt(nomeQt);
    Errore(QStringLiteral("Impossibile aprire la connessione di lettura del database: %1")
               .arg(MascheraPassword(errore, segreti)),
           ErrOdbc);
    return {};
}

// Enters an open connection in the shared state. The counter goes up at each call, so a key
// already closed is not handed out again here. The property beside it is true for SQL Server and
// false for the other engines.
QString DbConnessioni::Registra(QSqlDatabase &db, Motore motore)
{
    const QString chiave = QStringLiteral("Conn%1").arg(m_stato->prossimaChiave++);
    DbSupporto::Connessione c;
    c.nomeQt = db.connectionName();
    c.motore = motore;
    m_stato->connessioni.insert(chiave, c);
    ScriviProp(chiave + QStringLiteral(":DbTipoSql"), Variant(motore == Motore::SqlServer));
    return chiave;
}

bool DbConnessioni::ChiudiConnessione(const QString &chiave)
{
    auto it = m_stato->connessioni.find(chiave);
    if (it == m_stato->connessioni.end())
        return Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
    // The name is copied before the erase, which makes the iterator invalid.
    const QString nomeQt = it->nomeQt;
    m_stato->connessioni.erase(it);
    // ScriviProp stores names in lower case, so the removal must use the same form to find the
    // entry.
    m_stato->proprieta.remove((chiave + QStringLiteral(":DbTipoSql")).toLower());
    RimuoviQt(nomeQt);
    return true;
}

bool DbConnessioni::Aperta(const QString &chiave) const
{
    return m_stato->connessioni.contains(chiave);
}

std::optional<DbConnessioni::Motore> DbConnessioni::MotoreDi(const QString &chiave) const
{
    auto it = m_stato->connessioni.constFind(chiave);
    if (it == m_stato->connessioni.constEnd())
        return std::nullopt;
    return it->motore;
}

// For an unknown key this and the three methods below write the SQL in SQLite's dialect and report
// no error; the mistake shows up when the statement is run with that key.
QString DbConnessioni::DataONull(const QString &chiave, const QString &colonna) const
{
    return DbDialetto::DataONull(MotoreDi(chiave).value_or(Motore::SQLite), colonna);
}

QString DbConnessioni::NumeroONull(const QString &chiave, const QString &colonna) const
{
    return DbDialetto::NumeroONull(MotoreDi(chiave).value_or(Motore::SQLite), colonna);
}

QString DbConnessioni::ConfrontaData(const QString &chiave, const QString &colonna,
                                     DbDialetto::Confronto confronto) const
{
    return DbDialetto::ConfrontaData(MotoreDi(chiave).value_or(Motore::SQLite), colonna, confronto);
}

QString DbConnessioni::IntervalloDate(const QString &chiave, const QString &colonna, bool dal, bool al) const
{
    return DbDialetto::IntervalloDate(MotoreDi(chiave).value_or(Motore::SQLite), colonna, dal, al);
}

// An unknown key gives an invalid object whose isOpen() is false, which is what the transaction
// methods test. Callers must let go of the copy before ChiudiConnessione, because Qt wants none in
// use at the removal.
QSqlDatabase DbConnessioni::DatabaseDao(const QString &chiave) const
{
    auto it = m_stato->connessioni.constFind(chiave);
    if (it == m_stato->connessioni.constEnd())
        return QSqlDatabase();
    return QSqlDatabase::database(it->nomeQt, false);
}

// Prepares the text, binds the values by position and runs it. Failures are reported twice, in the
// result and as the last error.
DbConnessioni::Esito DbConnessioni::Esegui(const QString &chiave, const QString &sql,
                                           const QList<Variant> &parametri, int opzioni)
{
    Q_UNUSED(opzioni) // pass-through changes nothing: the text always reaches the database as written
    Esito esito;
    auto it = m_stato->connessioni.find(chiave);
    if (it == m_stato->connessioni.end()) {
        esito.errore = QStringLiteral("Connessione sconosciuta: %1").arg(chiave);
        Errore(esito.errore);
        return esito;
    }
    // Reset before anything can fail, so after a failed statement RecordsAffected answers -1 and
    // not the count of an earlier one.
    it->righe = -1;
    const QSqlDatabase db = QSqlDatabase::database(it->nomeQt, false);
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        ErroreDb(db, q.lastError(), QStringLiteral("Istruzione non valida: %1"));
        // Read back from the state because ErroreDb may have put the in-use message in place of
        // the one passed to it.
        esito.errore = UltimoErrore();
        return esito;
    }
    for (qsizetype i = 0; i < parametri.size(); ++i) {
        QVariant v;
        // The value is converted for the connection's engine. One that cannot be converted stops
        // the call before execution, and the message counts from 1: index 2 is reported as
        // parameter 3.
        if (!DbSupporto::PerBind(parametri.at(i), it->motore, v)) {
            esito.errore = QStringLiteral("Valore non ammesso per il parametro %1").arg(i + 1);
            Errore(esito.errore);
            return esito;
        }
        q.addBindValue(v);
    }
    if (!q.exec()) {
        ErroreDb(db, q.lastError(), QStringLiteral("Errore nell'esecuzione dell'istruzione: %1"));
        esito.errore = UltimoErrore();
        return esito;
    }
    // The driver answers -1 when it cannot tell how many rows were touched.
    esito.righe = q.numRowsAffected();
    it->righe = esito.righe;
    Errore(QString());
    return esito;
}

// -1 covers an unknown key, a failed statement and a count the driver could not give; 0 means that
// the statement ran and touched nothing.
qint64 DbConnessioni::RecordsAffected(const QString &chiave) const
{
    auto it = m_stato->connessioni.constFind(chiave);
    return it == m_stato->connessioni.constEnd() ? -1 : it->righe;
}

bool DbConnessioni::IniziaTransazione(const QString &chiave)
{
    QSqlDatabase db = DatabaseDao(chiave);
    if (!db.isOpen())
        return Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
    // SQLite does not nest transactions: a second start before a commit or a rollback fails here.
    if (!db.transaction())
        return ErroreDb(db, db.lastError(), QStringLiteral("Impossibile iniziare la transazione: %1"));
    return true;
}

bool DbConnessioni::ConfermaTransazione(const QString &chiave)
{
    QSqlDatabase db = DatabaseDao(chiave);
    if (!db.isOpen())
        return Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
    // When SQLite refuses a commit because of a lock, the transaction stays open: the caller can
    // try again or give up with AnnullaTransazione.
    if (!db.commit())
        return ErroreDb(db, db.lastError(), QStringLiteral("Impossibile confermare la transazione: %1"));
    return true;
}

bool DbConnessioni::AnnullaTransazione(const QString &chiave)
{
    QSqlDatabase db = DatabaseDao(chiave);
    if (!db.isOpen())
        return Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
    if (!db.rollback())
        return ErroreDb(db, db.lastError(), QStringLiteral("Impossibile annullare la transazione: %1"));
    return true;
}

// An unknown key and a missing table both answer false, without setting an error.
bool DbConnessioni::EsisteTabella(const QString &chiave, const QString &tabella) const
{
    auto it = m_stato->connessioni.find(chiave);
    return it != m_stato->connessioni.end() && DbSupporto::Tabella(*it, tabella).trovata;
}

// The column is looked for in the table's description without regard to case; an unknown key or a
// missing table answers false here too.
bool DbConnessioni::EsisteCampo(const QString &chiave, const QString &tabella, const QString &campo) const
{
    auto it = m_stato->connessioni.find(chiave);
    if (it == m_stato->connessioni.end())
        return false;
    const DbSupporto::InfoTabella &info = DbSupporto::Tabella(*it, tabella);
    return info.trovata && info.colonne.contains(campo, Qt::CaseInsensitive);
}

// Names are lowered both here and in ScriviProp, so DbSqlPubUID and dbsqlpubuid are one property.
// No value at all means that the name was not written, which differs from a stored empty value.
std::optional<Variant> DbConnessioni::LeggiProp(const QString &nome) const
{
    auto it = m_stato->proprieta.constFind(nome.toLower());
    if (it == m_stato->proprieta.constEnd())
        return std::nullopt;
    return *it;
}

// Writing an existing name replaces its value.
void DbConnessioni::ScriviProp(const QString &nome, const Variant &valore)
{
    m_stato->proprieta.insert(nome.toLower(), valore);
}

// Look at this after a call has failed: the transaction methods leave an earlier text in place
// when they succeed.
QString DbConnessioni::UltimoErrore() const
{
    return m_stato->errore;
}

// The number goes with the text of UltimoErrore, as Errore writes both together; it tells a locked
// file or a refused login from other failures without reading the words.
int DbConnessioni::UltimoNumeroErrore() const
{
    return m_stato->numeroErrore;
}

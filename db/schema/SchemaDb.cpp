/*
 * Turns the embedded schema text into single statements and runs them on a connection inside one
 * transaction. The public creators only choose the archive; Crea finds the dialect with
 * DialettoDi, takes the list from Istruzioni and runs it. The file variants pass through CreaFile,
 * which opens a temporary SQLite connection around the same Crea. Failures come back as false plus
 * a text, and no state is kept between calls.
 */
#include "SchemaDb.h"

#include "SchemaSql.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace SchemaDb
{

namespace
{

// Callers that need only the bool may pass null, so the failure texts go through this one check.
void ImpostaErrore(QString *errore, const QString &testo)
{
    if (errore)
        *errore = testo;
}

// Once the transaction is open, each failure path copies the error, finishes the query and rolls
// back before returning. The connection stays open and belongs to the caller.
bool Crea(QSqlDatabase &db, Archivio archivio, QString *errore)
{
    if (!db.isOpen()) {
        ImpostaErrore(errore, QStringLiteral("Database non aperto"));
        return false;
    }
    // A closed ODBC connection gives no dialect either, so the open check comes first and reports
    // the real cause.
    const auto dialetto = DialettoDi(db);
    if (!dialetto) {
        ImpostaErrore(errore, QStringLiteral("Tipo di database non supportato: %1").arg(db.driverName()));
        return false;
    }
    QStringList istruzioni = Istruzioni(archivio, *dialetto);
    // Put first because the tables use the type it brings; it is taken off the list again below.
    if (*dialetto == Dialetto::Postgres)
        istruzioni.prepend(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));

    if (!db.transaction()) {
        ImpostaErrore(errore,
                      QStringLiteral("Impossibile aprire la transazione: %1").arg(db.lastError().text()));
        return false;
    }
    // On PostgreSQL takeFirst() removes the extension statement as it is run, so the loop below
    // does not repeat it. The path query runs only if that succeeded, and its SELECT calls
    // set_config only when citext is installed but cannot be resolved: a path "public" then
    // becomes "public, sf_estensioni" if the extension lives there. The closing false makes the
    // new path last for the session, not just this transaction.
    QSqlQuery query(db);
    // The codes' type where the extension already lives in a schema the session's path does not name
    // (a database whose extensions have a schema of their own): the path takes that schema too.
    if (*dialetto == Dialetto::Postgres &&
        (!query.exec(istruzioni.takeFirst()) ||
         !query.exec(QStringLiteral(
             "SELECT set_config('search_path', current_setting('search_path') || ', ' || "
             "quote_ident(n.nspname),"
             " false) FROM pg_catalog.pg_extension e JOIN pg_catalog.pg_namespace n ON n.oid = e.extnamespace"
             " WHERE e.extname = 'citext' AND to_regtype('citext') IS NULL")))) {
        // Copied before finish() and rollback(), which may change what lastError() gives.
        const QString testo =
            QStringLiteral("Errore nella creazione dello schema: %1").arg(query.lastError().text());
        // An active query can make a rollback or commit fail on some databases, so it is closed
        // first.
        query.finish();
        db.rollback();
        ImpostaErrore(errore, testo);
        return false;
    }
    for (const QString &istruzione : std::as_const(istruzioni)) {
        if (!query.exec(istruzione)) {
            // Only the first line of the failing statement is quoted, enough to name the table
            // without printing its whole definition.
            const QString testo =
                QStringLiteral("Errore nella creazione dello schema: %1\n%2")
                    .arg(query.lastError().text(), istruzione.section(QLatin1Char('\n'), 0, 0));
            query.finish();
            db.rollback();
            ImpostaErrore(errore, testo);
            return false;
        }
    }
    query.finish();
    if (!db.commit()) {
        const QString testo =
            QStringLiteral("Errore nella conferma dello schema: %1").arg(db.lastError().text());
        db.rollback();
        ImpostaErrore(errore, testo);
        return false;
    }
    return true;
}

bool CreaFile(const QString &percorso, Archivio archivio, QString *errore)
{
    // SQLite opens an existing file without complaint, so this test is what keeps the tables out
    // of it.
    if (QFileInfo::exists(percorso)) {
        ImpostaErrore(errore, QStringLiteral("Il file %1 esiste già").arg(percorso));
        return false;
    }
    // addDatabase replaces a connection of the same name; a fresh UUID keeps this one apart from
    // any other in the program.
    const QString nome = QStringLiteral("SchemaDb-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool esito = false;
    {
        // The handle lives in its own block because removeDatabase must run after the last
        // QSqlDatabase copy is gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        if (!db.open())
            ImpostaErrore(errore,
                          QStringLiteral("Impossibile creare %1: %2").arg(percorso, db.lastError().text()));
        else
            esito = Crea(db, archivio, errore);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return esito;
}

} // namespace

QString Testo(Archivio archivio, Dialetto dialetto)
{
    if (archivio == Archivio::Azienda)
        return QString::fromUtf8(dialetto == Dialetto::Sqlite ? SchemaSql::k_azienda_sqlite_sql
                                                              : SchemaSql::k_azienda_postgres_sql);
    return QString::fromUtf8(dialetto == Dialetto::Sqlite ? SchemaSql::k_comune_sqlite_sql
                                                          : SchemaSql::k_comune_postgres_sql);
}

// Comments go before the split, so a ';' inside one does not cut a statement: "a INT, -- x; y"
// becomes "a INT, ". Neither step knows about quotes, so the schema text must not hold "--" or ';'
// inside a literal or a function body.
QStringList Istruzioni(Archivio archivio, Dialetto dialetto)
{
    QString senzaCommenti;
    const QStringList righe = Testo(archivio, dialetto).split(QLatin1Char('\n'));
    for (const QString &riga : righe) {
        const qsizetype commento = riga.indexOf(QStringLiteral("--"));
        senzaCommenti += (commento < 0 ? riga : riga.left(commento)) + QLatin1Char('\n');
    }
    QStringList istruzioni;
    for (const QString &pezzo : senzaCommenti.split(QLatin1Char(';'))) {
        const QString istruzione = pezzo.trimmed();
        // "A;\nB;\n" splits into "A", "\nB" and "\n"; the blank tail is dropped, leaving two
        // statements.
        if (!istruzione.isEmpty())
            istruzioni << istruzione;
    }
    return istruzioni;
}

std::optional<Dialetto> DialettoDi(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return Dialetto::Sqlite;
    if (driver == QLatin1String("QPSQL"))
        return Dialetto::Postgres;
    // ODBC can lead to any server, so the driver name is not enough and the server is asked. One
    // that rejects version() or answers with another name falls through to no dialect.
    if (driver == QLatin1String("QODBC") && db.isOpen()) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT version()")) && query.next() &&
            query.value(0).toString().contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
            return Dialetto::Postgres;
    }
    return std::nullopt;
}

bool CreaAzienda(QSqlDatabase &db, QString *errore)
{
    return Crea(db, Archivio::Azienda, errore);
}

bool CreaComune(QSqlDatabase &db, QString *errore)
{
    return Crea(db, Archivio::Comune, errore);
}

bool CreaFileAzienda(const QString &percorso, QString *errore)
{
    return CreaFile(percorso, Archivio::Azienda, errore);
}

bool CreaFileComune(const QString &percorso, QString *errore)
{
    return CreaFile(percorso, Archivio::Comune, errore);
}

} // namespace SchemaDb

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Builds the company and common databases from the schema in this folder.
// The program itself never creates tables: tests, fixtures and the demo do.
namespace SchemaDb
{

enum class Archivio { Azienda, Comune };
enum class Dialetto { Sqlite, Postgres };

// The DDL text of one database in one dialect, as written in the .sql file.
QString Testo(Archivio archivio, Dialetto dialetto);

// The statements of that text, comments removed, one per ';'.
QStringList Istruzioni(Archivio archivio, Dialetto dialetto);

// Dialect of an open connection: QSQLITE is SQLite; QPSQL, and QODBC when the
// server answers as PostgreSQL, are PostgreSQL. Anything else has no schema here.
std::optional<Dialetto> DialettoDi(const QSqlDatabase &db);

// Creates every table on an open, empty database, in one transaction: either all
// tables exist afterwards or none. On PostgreSQL the citext extension is created first; when it
// already lives in a schema the session's search path does not name (the tests' database keeps it
// in "sf_estensioni"), that schema is added to the session's path, so that the tables find the type.
bool CreaAzienda(QSqlDatabase &db, QString *errore = nullptr);
bool CreaComune(QSqlDatabase &db, QString *errore = nullptr);

// Creates a new SQLite file holding the empty company (or common) database.
// An existing file is left untouched and reported as an error.
bool CreaFileAzienda(const QString &percorso, QString *errore = nullptr);
bool CreaFileComune(const QString &percorso, QString *errore = nullptr);

} // namespace SchemaDb

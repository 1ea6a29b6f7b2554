#pragma once

#include <QString>

class QSqlDatabase;

// Functions the embedded database gets on every connection, so that SQL written for both
// backends behaves as on the server.
namespace FunzioniSqlite
{

// Replaces SQLite's upper(), which folds ASCII letters only, with one that folds every letter
// one character at a time, as PostgreSQL's upper() does under a UTF-8 LC_CTYPE: codes compared
// as UPPER(a) = UPPER(b) then agree on both ("và" and "VÀ"). The NOCASE collation of the schema
// is left as it is (indexes and unique keys were built with it). Also data_o_null() and
// numero_o_null(), the rules of DbDialetto::DataONull and NumeroONull run by their own C++
// readers, so that SQL and the values read agree on every text. False, with the reason in
// errore, when the driver gives no SQLite handle or the function cannot be registered.
bool Registra(const QSqlDatabase &db, QString *errore);

} // namespace FunzioniSqlite

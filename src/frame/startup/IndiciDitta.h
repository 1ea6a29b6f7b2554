#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbConnessioni;

// The indexes the program's readings are written for, which a company file made before them
// lacks: added when the program opens the company, once, as the schema defines them, changing no
// data. Where the database refuses (a server login that does not own the table, another
// terminal's lock past a short wait, a file that cannot be written) the opening goes on without
// them: the readings give the same rows, more slowly, and the log says why.
namespace IndiciDitta
{

struct Indice {
    QString nome;
    QString definizione; // what follows ON in the schema's CREATE INDEX, the same on both backends
};

// The indexes, as db/schema creates them.
const QList<Indice> &Elenco();

// How long the creation waits for another terminal's lock before the opening goes on without it.
inline constexpr int kAttesaBloccoMs = 2000;

// Adds to the company of conn the indexes it lacks; with soloLettura (the read-only launch)
// it adds none. Only SQLite and PostgreSQL, whose schema db/ holds. The lines it logged: one per
// index added or left out.
QStringList Aggiungi(DbConnessioni &db, const QString &conn, bool soloLettura);

} // namespace IndiciDitta

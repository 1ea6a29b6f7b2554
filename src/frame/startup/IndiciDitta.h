#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbConnessioni;

// The indexes the program's readings are written for, which a company file made before them
// lacks, and the program's own tables, which the suite's other programs never make: added when the
// program opens the company, once, as the schema defines them, changing no data. The indexes are
// added only while no run of the company holds a book on any terminal (BloccoLibro::DittaLibera):
// building one takes the whole SQLite file, and a run caught between two of its batches would then
// fail; on PostgreSQL they are built concurrently, so that no other terminal's writer waits for them.
// A table is added on SQLite under the same rule, on PostgreSQL whoever works on the company (a new
// table holds nobody up). Where that cannot be (another terminal at work, a server login that does
// not own the table, a file that cannot be written, the time below running out) the opening goes on
// without them: the readings give the same rows, more slowly, what needs a table says what it could
// not keep, the log says why, and a later opening adds them.
namespace IndiciDitta
{

struct Indice {
    QString nome;
    QString definizione; // what follows ON in the schema's CREATE INDEX, the same on both backends
};

// The indexes, as db/schema creates them.
const QList<Indice> &Elenco();

// A table of the program's own.
struct Tabella {
    QString nome;
    QString sqlite;   // its CREATE TABLE as db/schema/azienda.sqlite.sql writes it
    QString postgres; // the same, as db/schema/azienda.postgres.sql writes it
    // The suite's table it goes beside: on PostgreSQL it is added in that table's schema, owned and
    // granted as that table is, so that every login writing one writes the other.
    QString dirittiDa;
    QString senza; // what the program does not keep while the company lacks it
};

// The program's own tables, as db/schema creates them.
const QList<Tabella> &Tabelle();

// Whether this login reads and writes one of the program's own tables (nome, one of Tabelle()): a company
// file may lack it (the opening adds it when it can), and on a server the login may not be granted it. On
// PostgreSQL it is looked for only in the schema of the suite's table it goes beside: another company's,
// which the search path may name after this one's, is never read nor written.
struct Accesso {
    bool leggibile = false;
    QString nonScrivibile; // why what needs it cannot keep anything there; empty when it can
    QString errore;        // the check itself failed (nonScrivibile says so too)
    QString tabella;       // the table as the statements name it (on PostgreSQL with its schema); empty
                           // when the company has none
    QString utente;        // the login (on PostgreSQL; empty on a file)
};
Accesso AccessoTabella(DbConnessioni &db, const QString &conn, const QString &nome);

// The most one wait of the step for another terminal's lock lasts.
inline constexpr int kAttesaBloccoMs = 2000;
// The most the whole step lasts, its waits and the building included: on SQLite a run another
// terminal starts meanwhile waits for it (BloccoLibro::DittaLibera), at most this long.
inline constexpr int kDurataMassimaMs = 5000;

// Adds to the company of conn the tables and indexes it lacks; with soloLettura (the read-only
// launch) it adds none. Only SQLite and PostgreSQL, whose schema db/ holds. The lines it logged:
// one per table or index added or left out.
QStringList Aggiungi(DbConnessioni &db, const QString &conn, bool soloLettura);

} // namespace IndiciDitta

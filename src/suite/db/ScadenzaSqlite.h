#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>

struct sqlite3;

// While it lives, the statements of an SQLite connection end by one deadline, and each of their
// waits for another connection's lock lasts at most attesaMs: a statement still running then fails
// as interrupted, one still waiting as busy ("database is locked"), and is rolled back. The
// connection's busy time-out is given back at the end. A driver that gives no SQLite handle is left
// unbounded.
class ScadenzaSqlite
{
public:
    ScadenzaSqlite(const QSqlDatabase &db, QDeadlineTimer scadenza, int attesaMs);
    ~ScadenzaSqlite();
    ScadenzaSqlite(const ScadenzaSqlite &) = delete;
    ScadenzaSqlite &operator=(const ScadenzaSqlite &) = delete;

private:
    static int Occupato(void *scadenza, int volte);
    static int Progresso(void *scadenza);

    sqlite3 *m_sqlite = nullptr;
    QDeadlineTimer m_scadenza;
    int m_attesaMs = 0;
    QElapsedTimer m_attesa; // since the present wait began
    int m_attesaPrima = 0;
};

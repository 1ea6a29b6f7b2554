#pragma once

#include <QString>

class DbConnessioni;

// A transaction on the company connection that no path leaves open or at a lowered isolation
// level: begun by the constructor, rolled back by the destructor unless Conferma was called.
class TransAzienda
{
public:
    enum class Inizio {
        Differito,
        // For a transaction that reads and then writes what another terminal may write too (book
        // counters): on the embedded database it takes the write lock as it begins (BEGIN
        // IMMEDIATE), so it waits its turn instead of failing with "database is locked" at its
        // first write. Servers begin as usual.
        Immediato
    };

    TransAzienda(DbConnessioni &db, const QString &conn, Inizio inizio = Inizio::Differito);
    ~TransAzienda();
    TransAzienda(const TransAzienda &) = delete;
    TransAzienda &operator=(const TransAzienda &) = delete;

    // False when the transaction could not begin (Errore says why); nothing may be written then.
    bool Attiva() const { return m_attiva; }
    // Commits; on failure the work is rolled back and Errore says why.
    bool Conferma();
    bool Annulla();
    QString Errore() const { return m_errore; }

private:
    DbConnessioni &m_db;
    QString m_conn;
    bool m_attiva = false;
    QString m_errore;
};

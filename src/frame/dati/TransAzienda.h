#pragma once

#include <QString>

class DbConnessioni;

// A transaction on the company connection that no path leaves open or at a lowered isolation
// level: begun by the constructor, rolled back by the destructor unless Conferma was called.
class TransAzienda
{
public:
    TransAzienda(DbConnessioni &db, const QString &conn);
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

#pragma once

#include <QString>

class DbConnessioni;

// A transaction on one connection that no path leaves open: rolled back on scope exit unless
// Conferma succeeded.
class DbTransazione
{
public:
    DbTransazione(DbConnessioni &db, const QString &chiave);
    ~DbTransazione();
    DbTransazione(const DbTransazione &) = delete;
    DbTransazione &operator=(const DbTransazione &) = delete;

    bool Attiva() const { return m_attiva; }
    bool Conferma();
    bool Annulla();
    QString Errore() const { return m_errore; }

private:
    DbConnessioni &m_db;
    QString m_chiave;
    bool m_attiva = false;
    QString m_errore;
};

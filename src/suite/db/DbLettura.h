#pragma once

#include <QSqlDatabase>
#include <QString>

class DbConnessioni;

// The connection one long reading of a run goes through, for as long as this object lives: on
// PostgreSQL through its own ODBC driver, a connection of its own that reads by cursor and that no
// commit of the run's connection ends (DbConnessioni::ApriLettura), closed with this object;
// elsewhere the run's connection itself. When that connection cannot be opened (the server's or the
// login's limit of sessions) the reading goes through the run's connection, as the driver reads
// there: the same rows, kept whole in memory; the reason goes to the log.
class DbLettura
{
public:
    DbLettura(DbConnessioni &db, const QString &conn);
    ~DbLettura();
    DbLettura(const DbLettura &) = delete;
    DbLettura &operator=(const DbLettura &) = delete;

    // The key the reading goes through.
    const QString &Conn() const { return m_propria.isEmpty() ? m_conn : m_propria; }
    QSqlDatabase Db() const;

private:
    DbConnessioni &m_db;
    QString m_conn;
    QString m_propria;
};

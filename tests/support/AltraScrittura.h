#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

// Another terminal writing the company file: a connection of its own holding the file's write
// lock (BEGIN IMMEDIATE) until Conferma, or its end. Readers go on; a writer of this process
// waits its busy time-out and is refused.
class AltraScrittura
{
public:
    explicit AltraScrittura(const QString &file)
        : m_nome(QStringLiteral("altra_scrittura_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(file);
        m_attiva = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~AltraScrittura()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (m_attiva)
                db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    AltraScrittura(const AltraScrittura &) = delete;
    AltraScrittura &operator=(const AltraScrittura &) = delete;

    bool Attiva() const { return m_attiva; }
    bool Conferma()
    {
        m_attiva = !QSqlQuery(QSqlDatabase::database(m_nome, false)).exec(QStringLiteral("COMMIT"));
        return !m_attiva;
    }

private:
    QString m_nome;
    bool m_attiva = false;
};

/*
 * Each object opens its own named Qt connection in the constructor and tears it down in the
 * destructor, so its lifetime is the lifetime of the database. A failed open does not throw: the
 * driver's text is kept, and a test should check that it is empty before using the connection. On
 * PostgreSQL a second, administrative connection stays open alongside, because it creates the
 * database and later drops it. The functions at the end give GoogleTest readable names for enum
 * parameters.
 */
#pragma once

#include "SchemaDb.h"
#include "SuDueMotori.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <ostream>

// A fresh, empty database for one test: an SQLite file in a temporary folder, or a
// uniquely named PostgreSQL database reached through ODBC (SF_ODBC_CONNECT), dropped
// at the end so that parallel runs never meet.
class BancoProva
{
public:
    explicit BancoProva(SchemaDb::Dialetto dialetto)
        : m_dialetto(dialetto),
          m_nomeConnessione(QStringLiteral("prova-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        if (dialetto == SchemaDb::Dialetto::Sqlite)
            ApriSqlite();
        else
            ApriPostgres();
    }

    // The inner blocks matter: Qt requires every QSqlDatabase and QSqlQuery on a connection to be
    // gone before removeDatabase, or it warns that the connection is still in use. The SQLite
    // folder is deleted after this body, when m_dir is destroyed, so the file is already closed by
    // then.
    ~BancoProva()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nomeConnessione, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nomeConnessione);
        if (!m_nomeDbPg.isEmpty()) {
            {
                QSqlDatabase admin = QSqlDatabase::database(m_nomeAdmin, false);
                // PostgreSQL cannot drop the database a session is connected to, hence the
                // administrative connection; FORCE ends sessions still attached.
                QSqlQuery(admin).exec(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nomeDbPg));
                admin.close();
            }
            QSqlDatabase::removeDatabase(m_nomeAdmin);
        }
    }

    BancoProva(const BancoProva &) = delete;
    BancoProva &operator=(const BancoProva &) = delete;

    // Passing false returns the handle without trying to open it. Callers must let go of their
    // copies before this object is destroyed.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_nomeConnessione, false); }
    const QString &Errore() const { return m_errore; }
    // Empty for PostgreSQL, where no folder is created.
    QString PercorsoSqlite() const
    {
        return m_dir ? m_dir->filePath(QStringLiteral("azienda.db")) : QString();
    }

private:
    void ApriSqlite()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConnessione);
        db.setDatabaseName(PercorsoSqlite());
        if (!db.open())
            m_errore = db.lastError().text();
    }

    void ApriPostgres()
    {
        const QString connessione = qEnvironmentVariable("SF_ODBC_CONNECT");
        m_nomeAdmin = m_nomeConnessione + QStringLiteral("-admin");
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeAdmin);
        admin.setDatabaseName(connessione);
        if (!admin.open()) {
            m_errore = admin.lastError().text();
            return;
        }
        // Id128 gives 32 hex digits without braces or hyphens, so the name works as an unquoted
        // identifier.
        const QString nome = QStringLiteral("sfschema_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlQuery crea(admin);
        if (!crea.exec(QStringLiteral("CREATE DATABASE %1").arg(nome))) {
            m_errore = crea.lastError().text();
            return;
        }
        // Set only once CREATE DATABASE has succeeded, since a non-empty name is what tells the
        // destructor to drop it.
        m_nomeDbPg = nome;
        static const QRegularExpression database(QStringLiteral("DATABASE=[^;]*"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // Points the same connection string at the new database: "DSN=x;Database=a;UID=u" becomes
        // "DSN=x;DATABASE=sfschema_...;UID=u", while a string with no such key gets it appended.
        QString propria = connessione;
        if (propria.contains(database))
            propria.replace(database, QStringLiteral("DATABASE=") + nome);
        else
            propria += QStringLiteral(";DATABASE=") + nome;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeConnessione);
        db.setDatabaseName(propria);
        if (!db.open())
            m_errore = db.lastError().text();
    }

    SchemaDb::Dialetto m_dialetto;
    QString m_nomeConnessione;
    QString m_nomeAdmin;
    QString m_nomeDbPg;
    QString m_errore;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace SchemaDb
{
// Readable parameter names in test output.
inline void PrintTo(Dialetto d, std::ostream *os)
{
    *os << (d == Dialetto::Sqlite ? "Sqlite" : "Postgres");
}
// Any value other than Azienda prints as Comune.
inline void PrintTo(Archivio a, std::ostream *os)
{
    *os << (a == Archivio::Azienda ? "Azienda" : "Comune");
}
} // namespace SchemaDb

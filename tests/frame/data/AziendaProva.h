#pragma once

#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "SchemaDb.h"
#include "SchemaProvaPg.h"
#include "SuDueMotori.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

using Backend = MotoreProva;

// A fresh company database built from the schema: an SQLite file in a temporary folder, or a
// schema of its own in the PostgreSQL database of SF_ODBC_CONNECT (dropped at the end), so that
// tests running in parallel never meet.
class AziendaProva
{
public:
    explicit AziendaProva(Backend backend)
    {
        if (backend == Backend::SQLite)
            ApriSqlite();
        else
            ApriPostgres();
    }

    ~AziendaProva()
    {
        if (conn.isEmpty())
            return;
        if (!m_schemaPg.isEmpty()) {
            db.AnnullaTransazione(conn);
            db.Esegui(conn, QStringLiteral("SET search_path TO public"));
            db.Esegui(conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schemaPg));
        }
        db.ChiudiConnessione(conn);
    }

    AziendaProva(const AziendaProva &) = delete;
    AziendaProva &operator=(const AziendaProva &) = delete;

    const QString &Errore() const { return m_errore; }

    void Esegui(const QString &sql, const QList<Variant> &parametri = {})
    {
        const auto esito = db.Esegui(conn, sql, parametri);
        ASSERT_TRUE(esito.ok()) << esito.errore.toStdString() << "\n" << sql.toStdString();
    }

    // What another terminal opens this company with: its SQLite file, or the server's connect text
    // that names the company's schema.
    QString NomeAltroTerminale() const
    {
        return m_schemaPg.isEmpty() ? db.DatabaseDao(conn).databaseName() : NomeSchema(m_schemaPg);
    }
    // A company in a schema of the PostgreSQL database of SF_ODBC_CONNECT: the ODBC driver sets
    // the search path as it connects (ConnSettings), as a firm's terminals name their company.
    static QString NomeSchema(const QString &schema) { return SchemaProvaPg::Connessione(schema); }

    // The first column of the first row of a query (Empty when there is no row).
    Variant Valore(const QString &sql, const QList<Variant> &parametri = {})
    {
        DbRecordset rs;
        const QString h = rs.Apri(db, conn, sql, parametri);
        EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString() << "\n" << sql.toStdString();
        if (h.isEmpty() || rs.Vuoto(h))
            return {};
        const Variant v = rs.CampoNull(h, QStringLiteral("v"));
        rs.Chiudi(h);
        return v;
    }

    DbConnessioni db;
    QString conn;

private:
    void ApriSqlite()
    {
        const QString file = m_dir.filePath(QStringLiteral("azienda.db"));
        if (!SchemaDb::CreaFileAzienda(file, &m_errore))
            return;
        conn = db.ApriConnessione(file);
        if (conn.isEmpty())
            m_errore = db.UltimoErrore();
    }

    void ApriPostgres()
    {
        conn = db.ApriConnessione(QStringLiteral("ODBC;") + qEnvironmentVariable("SF_ODBC_CONNECT"));
        if (conn.isEmpty()) {
            m_errore = db.UltimoErrore();
            return;
        }
        const QString schema = QStringLiteral("sf_frame_") + QUuid::createUuid().toString(QUuid::Id128);
        for (const QString &sql :
             {QStringLiteral("CREATE SCHEMA %1").arg(schema),
              QStringLiteral("SET search_path TO %1").arg(SchemaProvaPg::Percorso(schema))}) {
            const auto esito = db.Esegui(conn, sql);
            if (!esito.ok()) {
                m_errore = esito.errore;
                return;
            }
            m_schemaPg = schema;
        }
        QSqlDatabase qdb = db.DatabaseDao(conn);
        SchemaDb::CreaAzienda(qdb, &m_errore);
    }

    QTemporaryDir m_dir;
    QString m_schemaPg;
    QString m_errore;
};

// Parameterised fixture over both backends; the PostgreSQL cases skip without SF_ODBC_CONNECT.
class SuAzienda : public SuMotore<Backend>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaProva>(GetParam());
        ASSERT_TRUE(az->Errore().isEmpty()) << az->Errore().toStdString();
    }

    std::unique_ptr<AziendaProva> az;
};

#pragma once

#include <QString>
#include <QtGlobal>

// A test's company in a schema of its own of the PostgreSQL database of SF_ODBC_CONNECT reads that
// schema only: its search path names no schema that may hold tables, so a company left in the
// database's public schema never answers for a table the test dropped or renamed. The type of the
// codes (the citext extension), which every company table needs, lives in a schema that holds none,
// which scripts/pg-test creates with the database.
namespace SchemaProvaPg
{

inline const QString Estensioni = QStringLiteral("sf_estensioni");

// The search path of a test's schema.
inline QString Percorso(const QString &schema)
{
    return schema + QStringLiteral(", ") + Estensioni;
}

// What a terminal of the test's company connects with: the ODBC driver sets the search path as it
// connects, as a firm's terminals name their company.
inline QString Connessione(const QString &schema)
{
    QString connect = qEnvironmentVariable("SF_ODBC_CONNECT");
    if (!connect.endsWith(u';'))
        connect += u';';
    return QStringLiteral("ODBC;") + connect +
           QStringLiteral("ConnSettings={SET search_path TO %1};").arg(Percorso(schema));
}

} // namespace SchemaProvaPg

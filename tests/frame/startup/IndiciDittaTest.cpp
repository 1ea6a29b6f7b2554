#include "IndiciDitta.h"
#include "SchemaDb.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// What the opening adds to a company file made before them is what the schema gives a new one,
// on both backends.
TEST(IndiciDitta, DefinitiComeNelloSchema)
{
    ASSERT_FALSE(IndiciDitta::Elenco().isEmpty());
    for (const SchemaDb::Dialetto dialetto : {SchemaDb::Dialetto::Sqlite, SchemaDb::Dialetto::Postgres}) {
        const QStringList istruzioni = SchemaDb::Istruzioni(SchemaDb::Archivio::Azienda, dialetto);
        for (const IndiciDitta::Indice &indice : IndiciDitta::Elenco()) {
            const QString schema =
                QStringLiteral("CREATE INDEX %1 ON %2").arg(indice.nome, indice.definizione);
            EXPECT_TRUE(istruzioni.contains(schema)) << schema.toStdString();
        }
    }
}

// The program's own tables are added as the schema makes them for a new company file, on both backends.
TEST(IndiciDitta, TabelleComeNelloSchema)
{
    ASSERT_FALSE(IndiciDitta::Tabelle().isEmpty());
    const QStringList sqlite = SchemaDb::Istruzioni(SchemaDb::Archivio::Azienda, SchemaDb::Dialetto::Sqlite);
    const QStringList postgres =
        SchemaDb::Istruzioni(SchemaDb::Archivio::Azienda, SchemaDb::Dialetto::Postgres);
    for (const IndiciDitta::Tabella &t : IndiciDitta::Tabelle()) {
        EXPECT_TRUE(sqlite.contains(t.sqlite)) << t.sqlite.toStdString();
        EXPECT_TRUE(postgres.contains(t.postgres)) << t.postgres.toStdString();
        // The opening names the table in its statement the way the schema's first line does.
        for (const QString &ddl : {t.sqlite, t.postgres})
            EXPECT_TRUE(ddl.startsWith(QStringLiteral("CREATE TABLE ") + t.nome + QStringLiteral(" (")))
                << ddl.toStdString();
        // The suite's table whose rights it takes is one of the schema's.
        EXPECT_TRUE(std::any_of(sqlite.cbegin(), sqlite.cend(), [&t](const QString &i) {
            return i.startsWith(QStringLiteral("CREATE TABLE ") + t.dirittiDa + QStringLiteral(" ("));
        })) << t.dirittiDa.toStdString();
    }
}

} // namespace

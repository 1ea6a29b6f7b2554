#include "IndiciDitta.h"
#include "SchemaDb.h"

#include <gtest/gtest.h>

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

} // namespace

#pragma once

#include <QString>

class DbConnessioni;

// Transactions on the company connection. On SQL Server the transaction runs at READ UNCOMMITTED
// and READ COMMITTED is set back when it ends, whether the commit or roll back succeeded or not;
// PostgreSQL runs it at its default, READ COMMITTED, which is what it makes of READ UNCOMMITTED. Each returns
// false with the reason in errore when the begin, commit or roll back fails; a failed isolation statement is
// not a failure of the transaction. Prefer TransAzienda, which pairs them on every path.
namespace utilprg
{

bool IniziaTrans(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
// A commit that fails is rolled back, so the connection is never left inside a transaction.
bool ConfermaTrans(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
bool AnnullaTrans(DbConnessioni &db, const QString &conn, QString *errore = nullptr);

} // namespace utilprg

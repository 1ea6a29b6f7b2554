#include "utilprg.h"

#include "DbConnessioni.h"

namespace utilprg
{

namespace
{

enum class Momento { Inizio, Fine };

// The isolation statements of a SQL Server connection. PostgreSQL gets none: its READ UNCOMMITTED
// is READ COMMITTED, its default, and through ODBC the statement fails inside the driver's
// per-statement savepoints. The embedded database has none either.
QString IstruzioneIsolamento(DbConnessioni &db, const QString &conn, Momento momento)
{
    const auto motore = db.MotoreDi(conn);
    if (!motore || *motore != DbDialetto::Motore::SqlServer)
        return {};
    return momento == Momento::Inizio ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                                      : QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
}

void Isolamento(DbConnessioni &db, const QString &conn, Momento momento)
{
    const QString sql = IstruzioneIsolamento(db, conn, momento);
    if (!sql.isEmpty())
        db.Esegui(conn, sql, {},
                  DbConnessioni::PassThrough); // a failure here does not undo the transaction call
}

bool Fallito(DbConnessioni &db, QString *errore)
{
    if (errore)
        *errore = db.UltimoErrore();
    return false;
}

} // namespace

bool IniziaTrans(DbConnessioni &db, const QString &conn, QString *errore)
{
    if (!db.IniziaTransazione(conn))
        return Fallito(db, errore);
    Isolamento(db, conn, Momento::Inizio);
    return true;
}

bool ConfermaTrans(DbConnessioni &db, const QString &conn, QString *errore)
{
    bool ok = db.ConfermaTransazione(conn);
    if (!ok) {
        const QString motivo = db.UltimoErrore();
        db.AnnullaTransazione(conn);
        if (errore)
            *errore = motivo;
    }
    Isolamento(db, conn, Momento::Fine);
    return ok;
}

bool AnnullaTrans(DbConnessioni &db, const QString &conn, QString *errore)
{
    const bool ok = db.AnnullaTransazione(conn);
    if (!ok && errore)
        *errore = db.UltimoErrore();
    Isolamento(db, conn, Momento::Fine);
    return ok;
}

} // namespace utilprg

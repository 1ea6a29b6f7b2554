#include "utilprg.h"

#include "DbConnessioni.h"

namespace utilprg
{

namespace
{

enum class Momento { Inizio, Fine };

// The isolation statements of a server connection; the embedded database has none.
QString IstruzioneIsolamento(DbConnessioni &db, const QString &conn, Momento momento)
{
    const auto motore = db.MotoreDi(conn);
    if (!motore)
        return {};
    switch (*motore) {
    case DbDialetto::Motore::SqlServer:
        return momento == Momento::Inizio ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                                          : QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
    case DbDialetto::Motore::PostgreSQL:
        // SET TRANSACTION lasts for the open transaction only; the session default is set back
        // explicitly so that nothing else on the connection can have left it lowered.
        return momento == Momento::Inizio
                   ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                   : QStringLiteral(
                         "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED");
    default:
        return {};
    }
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

#include "LettureRiep.h"

#include "DbRecordset.h"
#include "ErroreEsecuzione.h"

namespace LettureRiep
{

QList<Riga> Righe(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri,
                  const QStringList &campi)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, parametri);
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    QList<Riga> righe;
    QString errore;
    while (!rs.Vuoto(h) && !rs.Fine(h)) {
        Riga r;
        for (const QString &campo : campi)
            r.insert(campo, rs.CampoNull(h, campo));
        righe << r;
        if (!rs.Succ(h)) {
            errore = rs.UltimoErrore();
            break;
        }
    }
    rs.Chiudi(h);
    if (!errore.isEmpty())
        throw ErroreEsecuzione(0, errore);
    return righe;
}

std::optional<Riga> PrimaRiga(DbConnessioni &db, const QString &conn, const QString &sql,
                              const QList<Variant> &parametri, const QStringList &campi)
{
    const QList<Riga> righe = Righe(db, conn, sql, parametri, campi);
    return righe.isEmpty() ? std::nullopt : std::optional<Riga>(righe.first());
}

} // namespace LettureRiep

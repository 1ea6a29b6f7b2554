#include "ErroreIva.h"

#include "DbConnessioni.h"

#include <QSqlError>

ErroreIva ErroreIva::DaSql(const QSqlQuery &q, const QString &contesto)
{
    const QSqlError errore = q.lastError();
    bool ok = false;
    const int numero = errore.nativeErrorCode().toInt(&ok);
    const QString inUso = DbConnessioni::MsgInUso(q);
    if (!inUso.isEmpty()) {
        ErroreIva e(DbConnessioni::ErrDatabaseInUso, inUso);
        e.m_inUso = true;
        return e;
    }
    QString testo = errore.text().simplified();
    if (!contesto.isEmpty())
        testo = contesto + QStringLiteral(": ") + testo;
    return ErroreIva(ok ? numero : 0, testo);
}

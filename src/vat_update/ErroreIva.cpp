#include "ErroreIva.h"

ErroreIva ErroreIva::DaSql(const QSqlError &errore, const QString &contesto)
{
    bool ok = false;
    const int numero = errore.nativeErrorCode().toInt(&ok);
    QString testo = errore.text().simplified();
    if (!contesto.isEmpty())
        testo = contesto + QStringLiteral(": ") + testo;
    return ErroreIva(ok ? numero : 0, testo);
}

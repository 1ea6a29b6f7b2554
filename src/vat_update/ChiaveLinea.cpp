#include "ChiaveLinea.h"

#include "DbIva.h"
#include "ErroreIva.h"

#include <QSqlQuery>

namespace
{
const QString TestoErroreAttivita =
    QStringLiteral("Errore durante la ricerca del codice attivita abbinato al libro iva");
} // namespace

QString ChiaveLinea::CercaAttivita(const QSqlDatabase &db, qint16 anno, const QString &tipoReg,
                                   const QString &pref)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    DbIva::Prepara(
        q, QStringLiteral("SELECT Attivita FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?"));
    for (int a = anno; a <= anno + 2; ++a) {
        q.bindValue(0, a);
        q.bindValue(1, tipoReg);
        q.bindValue(2, pref);
        DbIva::Esegui(q);
        if (q.next())
            return DbIva::ATesto(q.value(0));
        q.finish();
    }
    return {};
}

ErroreIva ChiaveLinea::ErroreRicercaLibro(const ErroreIva &e)
{
    // The line names the error's number, when it has one.
    return e.ConDettaglio(e.numero() != 0 ? TestoErroreAttivita + QStringLiteral(": errore ") +
                                                QString::number(e.numero())
                                          : TestoErroreAttivita);
}

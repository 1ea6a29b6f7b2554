#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// A company without the cash-basis scheme ("CoGe.IvaCassaAttiva" "N") has no cash-basis invoices:
// the demo's are taken away with their lines and the cash-basis register, so that the demo stays the
// company the tests describe. The VAT of those invoices was never in such a company's figures.
// Answers the failure's text, empty when done.
inline QString SenzaFattureIvaPerCassa(const QSqlDatabase &db)
{
    const QString fatture = QStringLiteral("(SELECT t.NumReg FROM MovPnTes t WHERE t.Anno = %1.Anno"
                                           " AND t.NumReg = %1.NumReg AND t.IvaPerCassa = 'S')");
    const QString istruzioni[] = {
        QStringLiteral("DELETE FROM MovPnIva WHERE EXISTS ") + fatture.arg(QStringLiteral("MovPnIva")),
        QStringLiteral("DELETE FROM MovPnDett WHERE EXISTS ") + fatture.arg(QStringLiteral("MovPnDett")),
        QStringLiteral("DELETE FROM MovPnTes WHERE IvaPerCassa = 'S'"),
        QStringLiteral("DELETE FROM MovPnCassaIncDet"),
        QStringLiteral("DELETE FROM MovPnCassaIncassi"),
        QStringLiteral("DELETE FROM MovPnCassaDet"),
        QStringLiteral("DELETE FROM MovPnCassaTes"),
    };
    for (const QString &sql : istruzioni) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return sql + QStringLiteral(": ") + q.lastError().text();
    }
    return {};
}

#include "Data.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "IvaPerCassa.h"
#include "MotoreCassa.h"
#include "StatoIva.h"

#include <QSqlQuery>
#include <vector>

// The working twins of the cash register, as the callers that frame a simulation prepare and
// clear them.
namespace IvaPerCassa
{

int SvuotaMovPnCassaApp(DbConnessioni &dbc, const QString &conn, QString *errore)
{
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        for (const char *tabella :
             {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
            DbIva::Esegui(db, QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        return 0;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return 1;
    }
}

int CopiaTesApertiInApp(DbConnessioni &dbc, const QString &conn, const LettoreParametri &leggiParam,
                        const QString &data, bool soloAperti, QString *errore)
{
    try {
        const QDate limite = DbIva::DaTestoData(data);
        if (!limite.isValid())
            throw ErroreIva(0, QStringLiteral("Data non valida: \"%1\"").arg(data));
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        QString sql = QStringLiteral("SELECT Identif FROM MovPnCassaTes WHERE DataSaldo <= ?");
        QVariantList valori = {limite};
        // Once the scheme has ended every header is due.
        if (const auto fine = FineRegime(leggiParam); fine && *fine <= limite) {
            sql = QStringLiteral("SELECT Identif FROM MovPnCassaTes WHERE 1 = 1");
            valori.clear();
        }
        if (soloAperti)
            sql += QStringLiteral(" AND ") + DbDialetto::Indicatore(QStringLiteral("Saldato")) +
                   QStringLiteral(" = 'N'");
        sql += QStringLiteral(" ORDER BY Identif");
        QSqlQuery q = DbIva::Esegui(db, sql, valori);
        std::vector<qint32> chiavi;
        while (q.next())
            chiavi.push_back(q.value(0).toInt());
        q.finish();
        DbIva::Istruzioni ist(db);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        for (qint32 identif : chiavi)
            MotoreCassa::CopiaTesCassaInApp(ist, motore, identif, std::nullopt);
        return 0;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return 1;
    }
}

bool AzzeraStatoIvaSimul(DbConnessioni &dbc, const QString &conn, QString *errore)
{
    try {
        StatoIva::AzzeraMarche(dbc.DatabaseDao(conn));
        return true;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return false;
    }
}

} // namespace IvaPerCassa

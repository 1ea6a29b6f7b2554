/*
 * Empties the simulation's twin tables, fills them again from the real cash headers and clears the
 * simulation marks on the registrations. Each function resolves the connection by name and turns
 * an ErroreIva into a failure result, with its text in errore when the caller passed one. Filling
 * does not empty the twins first, so a caller that wants a fresh set empties them beforehand.
 */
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

// Returns 0 when every selected header was copied and 1 on a fault. A date that does not parse
// raises inside the try, so it too comes back as 1 with its text.
int CopiaTesApertiInApp(DbConnessioni &dbc, const QString &conn, const LettoreParametri &leggiParam,
                        const QString &data, bool soloAperti, QString *errore)
{
    try {
        const QDate limite = DbIva::DaTestoData(data);
        if (!limite.isValid())
            throw ErroreIva(0, QStringLiteral("Data non valida: \"%1\"").arg(data));
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        QString sql = QStringLiteral("SELECT ") + TestataCassa::Colonne() +
                      QStringLiteral(" FROM MovPnCassaTes WHERE DataSaldo <= ?");
        // The limit day is included. A header whose DataSaldo is Null fails this comparison and is
        // taken only by the query without a date.
        QVariantList valori = {limite};
        // Once the scheme has ended every header is due.
        if (const auto fine = FineRegime(leggiParam); fine && *fine <= limite) {
            // The condition that is always true keeps a WHERE for the open-header test to extend
            // with AND.
            sql = QStringLiteral("SELECT ") + TestataCassa::Colonne() +
                  QStringLiteral(" FROM MovPnCassaTes WHERE 1 = 1");
            // The new statement has no placeholder, so the bound date must go with the old one.
            valori.clear();
        }
        // The open ones by the flag rule, and those whose flag it cannot read: these are named
        // before anything is copied, rather than left out as closed.
        if (soloAperti)
            sql += QStringLiteral(" AND ") + TestataCassa::SqlNonChiusa(QStringLiteral("Saldato"));
        sql += QStringLiteral(" ORDER BY Identif");
        QSqlQuery q = DbIva::Esegui(db, sql, valori);
        std::vector<qint32> chiavi;
        while (q.next()) {
            const TestataCassa t = TestataCassa::Da(q);
            if (const QString motivo = t.NonLeggibile(); !motivo.isEmpty())
                throw ErroreIva(0,
                                QStringLiteral("Fattura ") + t.Documento() + QStringLiteral(": ") + motivo);
            chiavi.push_back(t.identif);
        }
        // The read is closed before the copies start writing on the same connection.
        q.finish();
        DbIva::Istruzioni ist(db);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        // With nullopt each header is copied as it stands now, not as it stood before some 1
        // January.
        for (qint32 identif : chiavi)
            MotoreCassa::CopiaTesCassaInApp(ist, motore, identif, std::nullopt);
        return 0;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return 1;
    }
}

// Success is true here, while the two functions above return 0 for it. AggiornaIvaCassa calls this
// before a real run and stops if it fails.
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

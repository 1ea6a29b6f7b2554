/*
 * Sorts the stored VAT state of a registration into not updated, marked by a simulation, updated
 * or unknown, both for C++ values and as SQL conditions. The two forms share the constants
 * Simulazione and Aggiornati, so a change there reaches both; AzzeraMarche alone writes to the
 * database.
 */
#include "StatoIva.h"

#include "DbIva.h"
#include "UtilComuni.h"

#include <QSqlQuery>

namespace StatoIva
{

// For "T" the answer is true with Marca::NonAggiornata and false with Marca::Esclusa; for "A" it
// is false with both.
bool NonAggiornata(const QString &stato, Marca marca)
{
    const QString letto = DbDialetto::IndicatoreDi(stato);
    return letto.isEmpty() || (marca == Marca::NonAggiornata && letto == Simulazione);
}

QString NonAggiornataSql(const QString &colonna, Marca marca, DbDialetto::FormaIndicatore forma)
{
    return DbDialetto::IndicatoreTra(
        colonna, marca == Marca::NonAggiornata ? QStringList{QString(), Simulazione} : QStringList{QString()},
        forma);
}

bool Aggiornata(const QString &stato)
{
    return Aggiornati.contains(DbDialetto::IndicatoreDi(stato));
}

QString AggiornataSql(const QString &colonna, DbDialetto::FormaIndicatore forma)
{
    return DbDialetto::IndicatoreTra(colonna, Aggiornati, forma);
}

QString IgnotaSql(const QString &colonna, DbDialetto::FormaIndicatore forma)
{
    return QStringLiteral("NOT ") +
           DbDialetto::IndicatoreTra(colonna, QStringList{QString(), Simulazione} + Aggiornati, forma);
}

QString MotivoIgnota(const QString &stato)
{
    return QStringLiteral("lo stato IVA '%1' non è uno di quelli previsti (nessuno, 'A', 'E', 'S')")
        .arg(UtilComuni::ValoreVisibile(stato));
}

QString MarcataSql(const QString &colonna)
{
    return DbDialetto::IndicatoreTra(colonna, {Simulazione}, DbDialetto::FormaIndicatore::Indice);
}

void AzzeraMarche(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Null reads as none, so these registrations count as not updated under either Marca; states
    // A, E and S stay as they are.
    DbIva::Prepara(q, QStringLiteral("UPDATE MovPnTes SET StatoIva = NULL WHERE ") +
                          MarcataSql(QStringLiteral("StatoIva")));
    DbIva::Esegui(q);
}

} // namespace StatoIva

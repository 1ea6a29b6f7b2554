#include "FiltroRegistro.h"

#include "DbDialetto.h"
#include "PeriodiStampati.h"
#include "SqlLibri.h"

namespace FiltroRegistro
{

QString Causali(const QString &tipoRegistro)
{
    return PeriodiStampati::CausaliDelRegistro(tipoRegistro);
}

QString Libro(const SelRegIva &sel, QList<Variant> &parametri)
{
    parametri << Variant(sel.gsTipoRegistro);
    parametri << Variant(sel.gsPrefCorr);
    // The register kind is never empty: the column's own comparison is the key rule.
    return QStringLiteral(
               "MovPnTes.Causale IN (SELECT Causali.Causale FROM Causali WHERE Causali.TipoReg = ?)"
               " AND ") +
           DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt"));
}

QString MovimentiLibro(DbDialetto::Motore motore, const SelRegIva &sel, QList<Variant> &parametri)
{
    QString sql = Libro(sel, parametri);
    sql += SqlLibri::DateRegistrazione(motore, sel.gtDataRegDa, sel.gtDataRegA, parametri);
    return sql;
}

} // namespace FiltroRegistro

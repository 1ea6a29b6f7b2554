#include "FiltroRegistro.h"

#include "DbDialetto.h"
#include "SqlLibri.h"

namespace FiltroRegistro
{

QString Causali(const QString &tipoRegistro)
{
    const QString tipo = DbDialetto::ChiaveDi(tipoRegistro);
    // Flags as the decision reads them: trimmed, upper case, Null none.
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    if (tipo == u"V")
        return QStringLiteral(" AND ") +
               DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("IS")},
                                           forma) +
               QStringLiteral(" AND ") +
               DbDialetto::IndicatoreFuori(QStringLiteral("Causali.FattDett"), {QStringLiteral("S")}, forma);
    if (tipo == u"A")
        return QStringLiteral(" AND ") + DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"),
                                                                     {QStringLiteral("PS")}, forma);
    return QString();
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

#include "FiltroRegistro.h"

#include "DbDialetto.h"
#include "SqlLibri.h"

namespace FiltroRegistro
{

QString Causali(const QString &tipoRegistro, QList<Variant> &parametri)
{
    const QString tipo = DbDialetto::ChiaveDi(tipoRegistro);
    if (tipo == u"V") {
        // Flags as the decision reads them: trimmed, upper case, Null none.
        parametri << Variant(QStringLiteral("IS")) << Variant(QStringLiteral("S"));
        return QStringLiteral(" AND ") + DbDialetto::Indicatore(QStringLiteral("Causali.TipoCausale")) +
               QStringLiteral(" <> ? AND ") + DbDialetto::Indicatore(QStringLiteral("Causali.FattDett")) +
               QStringLiteral(" <> ?");
    }
    if (tipo == u"A") {
        parametri << Variant(QStringLiteral("PS"));
        return QStringLiteral(" AND ") + DbDialetto::Indicatore(QStringLiteral("Causali.TipoCausale")) +
               QStringLiteral(" <> ?");
    }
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

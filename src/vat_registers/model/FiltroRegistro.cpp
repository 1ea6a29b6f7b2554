#include "FiltroRegistro.h"

#include "SqlLibri.h"

namespace FiltroRegistro
{

QString Causali(const QString &tipoRegistro, QList<Variant> &parametri)
{
    const QString tipo = tipoRegistro.toUpper();
    if (tipo == u"V") {
        parametri << Variant(QStringLiteral("IS")) << Variant(QStringLiteral("S"));
        // Upper case on both sides: COALESCE drops the case-blind collation on SQLite.
        return QStringLiteral(" AND UPPER(COALESCE(Causali.TipoCausale,'')) <> UPPER(?)"
                              " AND UPPER(COALESCE(Causali.FattDett,'')) <> UPPER(?)");
    }
    if (tipo == u"A") {
        parametri << Variant(QStringLiteral("PS"));
        return QStringLiteral(" AND UPPER(COALESCE(Causali.TipoCausale,'')) <> UPPER(?)");
    }
    return QString();
}

QString Libro(const SelRegIva &sel, QList<Variant> &parametri)
{
    parametri << Variant(sel.gsTipoRegistro);
    parametri << Variant(sel.gsPrefCorr);
    return QStringLiteral(
        "MovPnTes.Causale IN (SELECT Causali.Causale FROM Causali WHERE Causali.TipoReg = ?)"
        " AND UPPER(COALESCE(MovPnTes.PreProt,'')) = UPPER(?)");
}

QString MovimentiLibro(DbDialetto::Motore motore, const SelRegIva &sel, QList<Variant> &parametri)
{
    QString sql = Libro(sel, parametri);
    sql += SqlLibri::DateRegistrazione(motore, sel.gtDataRegDa, sel.gtDataRegA, parametri);
    return sql;
}

} // namespace FiltroRegistro

/*
 * Builds the pieces of SQL that select and sort the journal's registrations. Testate gives
 * conditions that each begin with AND, so they follow an existing WHERE, and adds their values to
 * parametri in the order of the question marks. Filter and sorting both take the date from
 * DataRegistrazione, so a registration is sorted by the same date that selected it.
 */
#include "FiltroGiornale.h"

namespace FiltroGiornale
{

namespace
{
QString Anno(const SelGioBolla &sel, QList<Variant> &parametri)
{
    if (sel.giAnnoGio == 0)
        return QString();
    parametri << Variant(sel.giAnnoGio);
    return QStringLiteral(" AND MovPnTes.Anno = ?");
}

QString Intervallo(const SelGioBolla &sel, const QString &data, QList<Variant> &parametri)
{
    QString c;
    // Each bound is optional and included in the range. Once one is set, a registration whose date
    // is Null matches no comparison and drops out.
    if (!Data::EVuota(sel.gtDataRegDaGio)) {
        c += QStringLiteral(" AND ") + data + QStringLiteral(" >= ?");
        parametri << Variant(sel.gtDataRegDaGio);
    }
    if (!Data::EVuota(sel.gtDataRegAGio)) {
        c += QStringLiteral(" AND ") + data + QStringLiteral(" <= ?");
        parametri << Variant(sel.gtDataRegAGio);
    }
    return c;
}

// SQLite sorts Null first, PostgreSQL last: the date's own CASE makes them agree.
QString PrimaSenzaData(const QString &data)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END,%1").arg(data);
}
} // namespace

QString ProtocolloRegistrazione()
{
    // MIN gives one date for the whole registration, whatever its rows hold, and skips Null ones.
    // The query around it must name MovPnTes.
    return QStringLiteral("(SELECT MIN(DettProt.DataProt) FROM MovPnDett DettProt"
                          " WHERE DettProt.Anno = MovPnTes.Anno AND DettProt.NumReg = MovPnTes.NumReg)");
}

QString DataRegistrazione(const SelGioBolla &sel)
{
    if (!sel.DataProtocollo())
        return QStringLiteral("MovPnTes.DataReg");
    // Every operation goes in the journal (art. 2216 c.c.), those without a protocol too.
    return QStringLiteral("COALESCE(") + ProtocolloRegistrazione() + QStringLiteral(",MovPnTes.DataReg)");
}

QString Testate(const SelGioBolla &sel, QList<Variant> &parametri)
{
    // The year is built in its own statement because C++ does not fix which operand of + runs
    // first, and the values must follow the question marks.
    const QString anno = Anno(sel, parametri);
    return anno + Intervallo(sel, DataRegistrazione(sel), parametri);
}

QString Ordine(const SelGioBolla &sel)
{
    // The year goes before the registration number: numbers start again every year.
    if (!sel.DataProtocollo() && sel.giOrdinamentoGio == 1)
        return QStringLiteral(" ORDER BY ") + PrimaSenzaData(QStringLiteral("MovPnTes.DataReg")) + u',' +
               PrimaSenzaData(QStringLiteral("MovPnDett.DataProt")) +
               QStringLiteral(
                   ",MovPnDett.PreProt,MovPnDett.NumProt,MovPnTes.Anno,MovPnTes.NumReg,MovPnDett.RigReg");
    // The row number comes last, so a registration's rows stay together and in order.
    return QStringLiteral(" ORDER BY ") + PrimaSenzaData(DataRegistrazione(sel)) +
           QStringLiteral(",MovPnTes.Anno,MovPnTes.NumReg,MovPnDett.RigReg");
}

} // namespace FiltroGiornale

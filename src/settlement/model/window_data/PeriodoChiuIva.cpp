/*
 * Maps a settlement kind and period number to calendar dates, and proposes or range-checks period
 * numbers; the functions share no state and match kind codes in either case.
 */
#include "PeriodoChiuIva.h"

namespace PeriodoChiuIva
{

bool Mensile(QStringView tipoLiq)
{
    return tipoLiq.compare(u"M", Qt::CaseInsensitive) == 0;
}

int UltimoPeriodo(QStringView tipoLiq)
{
    return Mensile(tipoLiq) ? 12 : 4;
}

int PeriodoProposto(QStringView tipoLiq, int ultimoChiuso)
{
    const bool trimestrale = tipoLiq.compare(u"T", Qt::CaseInsensitive) == 0;
    // With "T", 3 proposes 4, while 4 falls through to 1.
    if ((Mensile(tipoLiq) && ultimoChiuso != 12) || (trimestrale && ultimoChiuso != 4))
        return ultimoChiuso + 1;
    return 1;
}

bool FuoriIntervallo(QStringView tipoLiq, int periodo)
{
    return periodo < 1 || periodo > UltimoPeriodo(tipoLiq);
}

Date CalcolaDate(ChiuIva::TipoChiusura tipo, QStringView tipoLiq, int periodo, int anno)
{
    Date d;
    if (tipo == ChiuIva::TipoChiusura::Annuale) {
        d.dataIni = QDate(anno, 1, 1);
        d.dataFin = QDate(anno, 12, 31);
        return d;
    }
    if (periodo < 1 || periodo > 12)
        return d;
    // Any kind but "T", even an empty one, is dated as a month.
    if (tipoLiq.compare(u"T", Qt::CaseInsensitive) != 0) {
        d.dataIni = QDate(anno, periodo, 1);
        d.meseIni = d.meseFin = periodo;
        // Stepping back from the next month's first day handles leap years: February 2024 ends on
        // the 29th.
        d.dataFin = d.dataIni.addMonths(1).addDays(-1);
        return d;
    }
    // The check above lets 5 to 12 through, which no quarter has.
    if (periodo > 4)
        return d;
    // Quarter 3 gives months 7 to 9, so 1 July to 30 September.
    d.meseIni = (periodo - 1) * 3 + 1;
    d.meseFin = d.meseIni + 2;
    d.dataIni = QDate(anno, d.meseIni, 1);
    d.dataFin = d.dataIni.addMonths(3).addDays(-1);
    return d;
}

} // namespace PeriodoChiuIva

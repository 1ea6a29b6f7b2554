#pragma once

#include "LiquidazioneIva.h"

#include <QDate>
#include <QStringView>

// Settlement periods: months 1 to 12 for a monthly payer ("M"), quarters 1 to 4 for any other.
namespace PeriodoChiuIva
{

// The first and last day of a period, with its first and last month; dates not valid and months
// 0 when the period has none.
struct Date {
    QDate dataIni;
    QDate dataFin;
    int meseIni = 0;
    int meseFin = 0;

    bool Impostate() const { return dataIni.isValid() && dataFin.isValid(); }
};

// The days of a periodic closing or recalculation (a period out of its range has none), or of
// the whole year at the annual closing, whose months are not set.
Date CalcolaDate(ChiuIva::TipoChiusura tipo, QStringView tipoLiq, int periodo, int anno);

// True for a monthly payer.
bool Mensile(QStringView tipoLiq);
// The last period of the year: 12 for a monthly payer, 4 for a quarterly one (or an unknown kind).
int UltimoPeriodo(QStringView tipoLiq);
// The period after the last one closed; 1 after the year's last period, and for a kind of
// settlement that is neither monthly nor quarterly.
int PeriodoProposto(QStringView tipoLiq, int ultimoChiuso);
// True when the period lies outside 1 to the year's last period of that kind.
bool FuoriIntervallo(QStringView tipoLiq, int periodo);

} // namespace PeriodoChiuIva

#pragma once

#include "LettoreParametri.h"
#include "Valuta.h"
#include "Variant.h"

#include <QDate>
#include <QString>
#include <QStringView>

// VAT arithmetic, settlement periods and the accounting year.
namespace AziendaUtil
{

// VAT of an amount at a rate (percent), rounded to numDec decimals. With "ArrotIvaEuro" other than
// "S" and at least two decimals it rounds to the nearest (halves away from zero, the cent rule);
// otherwise (setting "S", or lire) it rounds away from zero on any remainder.
Valuta CalcIva(Valuta importo, double aliquota, int numDec, QStringView arrotIvaEuro);

// Taxable part of a VAT-inclusive amount (art. 27 DPR 633/1972): gross x 100 / (100 + rate),
// rounded as CalcIva's setting says (to the nearest cent, truncated with "S" and for lire); the
// VAT is the gross less it. A rate of 0 returns the amount itself.
Valuta ScorporaIva(Valuta importo, double aliquota, int numDec, QStringView arrotIvaEuro);

// The number of decimals of the currency in use; the amount is not looked at.
int NumDecVar(const Variant &importo, int numDec);

// "Gennaio".."Dicembre" for a monthly settlement ("M", any case), "1^ trimestre".."4^ trimestre"
// otherwise; an empty text for a period out of range.
QString DescPeriodo(QStringView tipoLiq, int periodo);

// Accounting year of a date: the calendar year, minus one before the start day of the accounting
// year read from the menu parameter "CoGe.DataInizCont" (unset or unreadable: 1 January).
int AnnoContabile(const QDate &data, const LettoreParametri &leggiParam);

} // namespace AziendaUtil

#pragma once

#include <QString>

// The year's initial VAT data of an activity (IvaRiep) as every reader reads them: the update's
// decision, the cash-basis engine, the settlement, the summary settlement, the registers.
namespace DatiInizialiIva
{

// The settlement kind (TipoLiq), read as a flag (DbDialetto::IndicatoreDi): "M" monthly, "T"
// quarterly, whatever blanks or case around them ('T ', ' t'); any other value, Null and blanks
// included, is none, and a reader names it rather than settle by one kind or the other.
enum class TipoLiq { Nessuno, Mensile, Trimestrale };
TipoLiq LeggiTipoLiq(const QString &valore);
// "M" or "T", the letter the settlement carries; "" for none.
QString Lettera(TipoLiq tipo);
// Why a stored kind is none, the value quoted as stored: "il tipo di liquidazione 'X' non è né …".
QString CausaTipoLiq(const QString &valore);

// "Mancano i dati iniziali IVA" with the year and the activity asked for (either left out when
// not given).
QString MsgMancanti(int anno, const QString &attivita);
// The same, for data whose kind is none, followed by its cause.
QString MsgTipoLiqNonValido(int anno, const QString &attivita, const QString &valore);

} // namespace DatiInizialiIva

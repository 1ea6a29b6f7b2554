#pragma once

#include <QJsonObject>
#include <QJsonValue>

class scChiuIvaDati;

// The receipts' ventilation among the figures a definitive keeps: the base it was spread by is read from
// the progressives, which a late VAT update of that year may change after the sheet was printed.
namespace FigureStampa
{

inline constexpr char ChiaveVentilazione[] = "Ventilazione";

// What the sheet printed of the ventilation: the receipts, the year whose purchases spread them when the
// year before's (else 0), and each printed rate's base, incidence, taxable and VAT.
QJsonObject Ventilazione(const scChiuIvaDati &d);
// Puts a kept ventilation back into d in place of the one derived; false, with d as it was, when v does
// not read as one.
bool RipristinaVentilazione(const QJsonValue &v, scChiuIvaDati &d);

} // namespace FigureStampa

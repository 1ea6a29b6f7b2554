#pragma once

#include <QString>

namespace TotaliChiuIva
{

// The key of a rate line and of an agricultural compensation line: the percentage with two
// decimals and the Italian decimal comma ("4,00", "22,00"), whatever the machine's locale.
QString ChiaveAliquota(double percentuale);

} // namespace TotaliChiuIva

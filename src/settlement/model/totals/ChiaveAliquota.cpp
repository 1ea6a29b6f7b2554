/*
 * Formats a percentage so that rates equal to two decimals share one key.
 */
#include "ChiaveAliquota.h"

#include "UtilComuni.h"

namespace TotaliChiuIva
{

QString ChiaveAliquota(double percentuale)
{
    return UtilComuni::Formatta(Variant(percentuale), QStringLiteral("#0.00"));
}

} // namespace TotaliChiuIva

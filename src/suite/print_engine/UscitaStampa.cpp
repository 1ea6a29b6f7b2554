#include "UscitaStampa.h"

QSizeF UscitaStampa::FormatoPagina(bool pbOrizzontale) const
{
    // A4
    return pbOrizzontale ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

// The recalculation of the operations of the stored periods.
#include "frmChiuIva.h"

void frmChiuIva::RicalcolaOperazioni()
{
    Msg(QStringLiteral("Ricalcolo non disponibile"));
    Pulizia();
}

bool frmChiuIva::TuttiPeriodiElab(int)
{
    return false;
}

#include "RegistraChiRiep.h"

#include "ContestoMenu.h"
#include "Globali.h"
#include "RegistraLibro.h"
#include "mainStLumbraAvvio.h"

namespace RegistraChiRiep
{

ContestoChiRiep ContestoProgramma()
{
    ContestoChiRiep c;
    c.libro = RegistraLibro::ContestoProgramma().libro;
    c.decimali = {giNumDecLira, giNumDecEuro, gsArrotIvaEuro};
    // Without the menu another terminal is told only that the summary is being written.
    c.terminale = ContestoMenu::Terminale();
    return c;
}

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmChiRiep"),
                                   [] { return new FrmChiRiep(ContestoProgramma()); });
}

} // namespace RegistraChiRiep

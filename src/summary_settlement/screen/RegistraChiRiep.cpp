#include "RegistraChiRiep.h"

#include "ErroreMenu.h"
#include "Globali.h"
#include "MenuClient.h"
#include "RegistraLibro.h"
#include "mainStLumbraAvvio.h"

namespace RegistraChiRiep
{

ContestoChiRiep ContestoProgramma()
{
    ContestoChiRiep c;
    c.libro = RegistraLibro::ContestoProgramma().libro;
    c.decimali = {giNumDecLira, giNumDecEuro, gsArrotIvaEuro};
    if (ggMenuClient) {
        try {
            c.terminale = ggMenuClient->NomeTerminale();
        } catch (const ErroreMenu &) {
            // Without the menu another terminal is told only that the summary is being written.
        }
    }
    return c;
}

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmChiRiep"),
                                   [] { return new FrmChiRiep(ContestoProgramma()); });
}

} // namespace RegistraChiRiep

#include "RegistraGioBol.h"

#include "FrmStaGioBol.h"
#include "RegistraLibro.h"
#include "mainStLumbraAvvio.h"

namespace RegistraGioBol
{

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmStaGioBol"), [] {
        // The same company database, menu parameters and message window as every book print.
        auto *f = new FrmStaGioBol(RegistraLibro::ContestoProgramma());
        RegistraLibro::DatiDelMenu(*f);
        return f;
    });
}

} // namespace RegistraGioBol

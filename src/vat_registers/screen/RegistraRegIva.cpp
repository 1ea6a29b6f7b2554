/*
 * Registers a factory with the frame: each call of it builds a new window on the program's
 * context.
 */
#include "RegistraRegIva.h"

#include "FrmStaRegIva.h"
#include "RegistraLibro.h"
#include "mainStLumbraAvvio.h"

namespace RegistraRegIva
{

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmStaRegIva"), [] {
        auto *f = new FrmStaRegIva(RegistraLibro::ContestoProgramma());
        RegistraLibro::DatiDelMenu(*f);
        return f;
    });
}

} // namespace RegistraRegIva

#include "RegistraRegIvaMargine.h"

#include "FrmRegIvaMargine.h"
#include "RegistraLibro.h"
#include "mainStLumbraAvvio.h"

namespace RegistraRegIvaMargine
{

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmRegIvaMargine"), [] {
        auto *f = new FrmRegIvaMargine(RegistraLibro::ContestoProgramma());
        RegistraLibro::DatiDelMenu(*f);
        return f;
    });
}

} // namespace RegistraRegIvaMargine

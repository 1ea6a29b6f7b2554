#include "RegistraRegIvaMargine.h"

#include "FrmRegIvaMargine.h"
#include "RegistraRegIva.h"
#include "mainStLumbraAvvio.h"

namespace RegistraRegIvaMargine
{

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmRegIvaMargine"), [] {
        auto *f = new FrmRegIvaMargine(RegistraRegIva::ContestoProgramma());
        RegistraRegIva::DatiDelMenu(*f);
        return f;
    });
}

} // namespace RegistraRegIvaMargine

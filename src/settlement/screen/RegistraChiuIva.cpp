#include "RegistraChiuIva.h"

#include "ContestoMenu.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "frmChiuIva.h"
#include "mainStLumbraAvvio.h"

namespace RegistraChiuIva
{

ContestoChiuIva ContestoProgramma()
{
    ContestoChiuIva c;
    c.db = ggDbase;
    c.conn = gsConnAzie;
    c.leggiParam = ContestoMenu::Parametri();
    c.cercaPrimaDataNonAggCassa = [leggi = c.leggiParam](QDate &data, const QString &limite,
                                                         QString *errore) {
        return ggDbase &&
               IvaPerCassa::CercaPrimaDataNonAgg(*ggDbase, gsConnAzie, leggi, data, limite, errore);
    };
    c.dataLav = gtDataLav;
    c.numDecMon = giNumDecMon;
    c.numDecEuro = giNumDecEuro;
    c.arrotIvaEuro = gsArrotIvaEuro;
    c.plafPeriodoDa = c.ParPers(QStringLiteral("PN"), QStringLiteral("PlafPeriodoDa"), QString());
    // Without the menu the locks name no terminal.
    c.terminale = ContestoMenu::Terminale();
    return c;
}

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmChiuIva"),
                                   [] { return new frmChiuIva(ContestoProgramma()); });
}

} // namespace RegistraChiuIva

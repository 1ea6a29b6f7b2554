#include "RegistraChiuIva.h"

#include "ErroreMenu.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "MenuClient.h"
#include "frmChiuIva.h"
#include "mainStLumbraAvvio.h"

namespace RegistraChiuIva
{

ContestoChiuIva ContestoProgramma()
{
    ContestoChiuIva c;
    c.db = ggDbase;
    c.conn = gsConnAzie;
    c.leggiParam = [](const QString &nome, const QString &predefinito) {
        if (!ggMenuClient)
            return predefinito;
        try {
            return ggMenuClient->LeggiParam(nome, predefinito).toString();
        } catch (const ErroreMenu &) {
            return predefinito;
        }
    };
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
    if (ggMenuClient) {
        try {
            c.terminale = ggMenuClient->NomeTerminale();
        } catch (const ErroreMenu &) {
            // Without the menu the locks name no terminal.
        }
    }
    return c;
}

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("FrmChiuIva"),
                                   [] { return new frmChiuIva(ContestoProgramma()); });
}

} // namespace RegistraChiuIva

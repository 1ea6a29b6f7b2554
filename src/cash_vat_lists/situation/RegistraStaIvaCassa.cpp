/*
 * Builds the situation window's context from the program's globals, menu parameters and personal
 * settings, and gives the frame a factory for the window. The context is read when a window is
 * created, not at registration, so each window starts from the values of that moment.
 */
#include "RegistraStaIvaCassa.h"

#include "AziendaUtilParametri.h"
#include "ContestoMenu.h"
#include "ErroreMenu.h"
#include "Globali.h"
#include "MenuClient.h"
#include "frmStaIvaCassa.h"
#include "mainStLumbraAvvio.h"

namespace RegistraStaIvaCassa
{

namespace
{
// A personal setting; its default without a menu.
QString ParPers(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    if (!ggMenuClient)
        return predefinito;
    try {
        return AziendaUtil::LeggiParPers(sezione, chiave, Variant(predefinito)).toString();
    } catch (const ErroreMenu &) {
        // A failed reading gives the same default as a missing menu, so the window still opens and
        // the caller cannot tell the two apart.
        return predefinito;
    }
}
} // namespace

ContestoStaIvaCassa ContestoProgramma()
{
    ContestoStaIvaCassa c;
    c.db = ggDbase;
    c.conn = gsConnAzie;
    c.leggiParam = ContestoMenu::Parametri();
    c.dataLav = gtDataLav;
    c.numDecMon = giNumDecMon;
    c.numDecEuro = giNumDecEuro;
    c.arrotIvaEuro = gsArrotIvaEuro;
    c.plafPeriodoDa = ParPers(QStringLiteral("PN"), QStringLiteral("PlafPeriodoDa"), QString());
    // Without the menu the lock names no terminal.
    c.terminale = ContestoMenu::Terminale();
    return c;
}

frmStaIvaCassa *Crea()
{
    return new frmStaIvaCassa(ContestoProgramma());
}

void Registra()
{
    mainStLumbra::RegistraFinestra(QStringLiteral("frmStaIvaCassa"), [] { return Crea(); });
}

} // namespace RegistraStaIvaCassa

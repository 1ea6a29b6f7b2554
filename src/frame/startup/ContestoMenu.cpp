/*
 * Gives windows their menu parameters and terminal code, turning a null ggMenuClient or an
 * ErroreMenu into a fallback value.
 */
#include "ContestoMenu.h"

#include "ErroreMenu.h"
#include "Globali.h"
#include "MenuClient.h"

namespace ContestoMenu
{

std::function<QString(const QString &nome, const QString &predefinito)> Parametri()
{
    // Nothing is captured: ggMenuClient is looked up at each call, so a reader made before the
    // menu is connected uses it afterwards.
    return [](const QString &nome, const QString &predefinito) {
        if (!ggMenuClient)
            return predefinito;
        try {
            return ggMenuClient->LeggiParam(nome, predefinito).toString();
        } catch (const ErroreMenu &) {
            return predefinito;
        }
    };
}

QString Terminale()
{
    if (!ggMenuClient)
        return {};
    try {
        return ggMenuClient->NomeTerminale();
    } catch (const ErroreMenu &) {
        return {};
    }
}

} // namespace ContestoMenu

#pragma once

#include "Variant.h"

#include <QString>
#include <functional>

class FinestraPrincipale;

namespace AziendaUtil
{

// The program's start: links to the menu, opens the company database, loads the settings,
// registers with the menu and opens the window of switch "F". False when the start failed
// (after at most one message) or its first window did not open: the program ends at once, with
// its objects released.
bool AvvioProgramma(qint32 numPrg, const QString &nomePrg);

} // namespace AziendaUtil

namespace mainStLumbra
{

// The program's start procedure: number 35 in the suite.
bool Main();

// Opens one of the six main windows by name, compared without case. A wrong name, or the
// summary settlement without several VAT activities, shows its message and asks to close.
// True when the window was brought forward or shown.
bool ApriFormDaNome(const QString &nomeForm, int usaTipoForm, const QString &keySec, const QString &keyLancia,
                    const QString &keySecLancia, const QString &paramLancia);

// The program's wiring of the services that sit above the frame (printers, e-mail, print
// services, destination dialog, lookup): collega runs once the company database is open and its
// settings are read, rilascia when the program ends. Set before Main.
void ImpostaCablaggio(std::function<void()> collega, std::function<void()> rilascia);

// Makes ApriFormDaNome create the window of that name (without case) with crea: a subsystem
// registers its real window in place of the frame's shell.
void RegistraFinestra(const QString &nomeForm, std::function<FinestraPrincipale *()> crea);

// The loaded main window of that name (without case), or nullptr.
FinestraPrincipale *FinestraAperta(const QString &nome);

// Asks the program to end once no main window keeps it alive.
void RichiestaChiusura(int immediata);

// The commands of the menu that this program obeys now: "preppassaa" registers every loaded
// main window with the menu; the others are ignored.
void SmistaComando(const QString &idMenu, const QString &keySec, const QString &comando,
                   const Variant &parametro, Variant &ritComando);

// Releases the database connections and the menu link.
void Rilascia();

} // namespace mainStLumbra

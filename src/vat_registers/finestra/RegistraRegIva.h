#pragma once

#include "ContestoRegIva.h"

// The VAT register window in the program: its context from the program-wide values of the
// start-up, and its registration with the frame, which then opens it by name.
namespace RegistraRegIva
{

// The company database, the menu's parameters and the message window of the running program.
ContestoRegIva ContestoProgramma();

// Makes the frame open the real VAT register window for "FrmStaRegIva". Call once at start.
void Registra();

} // namespace RegistraRegIva

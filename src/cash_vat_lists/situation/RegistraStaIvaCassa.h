#pragma once

#include "ContestoStaIvaCassa.h"

class frmStaIvaCassa;

// The cash-basis situation window in the program: its context from the start-up values, and
// its registration with the frame, which then opens it by name.
namespace RegistraStaIvaCassa
{

// The company database, the menu's parameters and personal settings, the working date and the
// currency of the running program.
ContestoStaIvaCassa ContestoProgramma();

// A new window over the program's context.
frmStaIvaCassa *Crea();

// Makes the frame open this window for "frmStaIvaCassa". Call once at start.
void Registra();

} // namespace RegistraStaIvaCassa

#pragma once

#include "FrmChiRiep.h"

// The summary settlement window in the program: its context from the program-wide values of the
// start-up, and its registration with the frame, which then opens it by name.
namespace RegistraChiRiep
{

// The company database, the menu's parameters, this terminal and the company's decimals.
ContestoChiRiep ContestoProgramma();

// Makes the frame open the real summary settlement window for "FrmChiRiep". Call once at start.
void Registra();

} // namespace RegistraChiRiep

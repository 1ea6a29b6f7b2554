#pragma once

#include "ContestoRegIva.h"

class FinestraLibro;

// The VAT register window in the program: its context from the program-wide values of the
// start-up, and its registration with the frame, which then opens it by name.
namespace RegistraRegIva
{

// The company database, the menu's parameters and the message window of the running program.
ContestoRegIva ContestoProgramma();

// This terminal's code and the menu's key suffix, into a book window before its load.
void DatiDelMenu(FinestraLibro &finestra);

// Makes the frame open the real VAT register window for "FrmStaRegIva". Call once at start.
void Registra();

} // namespace RegistraRegIva

#pragma once

#include "ContestoLibro.h"

class FinestraLibro;

// What every book window takes from the running program before its load: its context from the
// program-wide values of the start-up, and the menu's data.
namespace RegistraLibro
{

// The company database, the menu's parameters and the message window of the running program.
ContestoLibro ContestoProgramma();

// This terminal's code and the menu's key suffix, into a book window before its load.
void DatiDelMenu(FinestraLibro &finestra);

} // namespace RegistraLibro

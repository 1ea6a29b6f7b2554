#pragma once

#include "ContestoLibro.h"

class FinestraLibro;

// What every book window takes from the running program before its load: its context from the
// program-wide values of the start-up, and the menu's data.
namespace RegistraLibro
{

// The company database, the menu's parameters and the message window of the running program.
ContestoLibro ContestoProgramma();

// A book print's context on a company database, menu parameters and currency decimals, telling
// the user through the message window; the program's own (ContestoProgramma) is one of them.
ContestoStampaLibro ContestoStampa(DbConnessioni *db, const QString &conn, const LettoreParametri &leggiParam,
                                   int decimaliMoneta);

// This terminal's code and the menu's key suffix, into a book window before its load.
void DatiDelMenu(FinestraLibro &finestra);

} // namespace RegistraLibro

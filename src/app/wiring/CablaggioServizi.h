#pragma once

class scAziUtilPrg;

// The start-up's hand-over to the libraries that read program-wide environments: printers and
// e-mail, print services, the destination dialog and grid print, lookup, keys and help.
namespace CablaggioServizi
{

// Fills every environment and hook from the start-up's values (menu link, databases, ini files,
// company settings, screen factors, help file). Called once the company database is open and
// its settings are read; calling it again refreshes the values and keeps the lookup component.
void Collega();

// The owner of the lookup component; null before Collega and after Rilascia.
scAziUtilPrg *AziUtilPrg();

// Releases the lookup component and its window, at the end of the program (while the
// application object still runs its windows).
void Rilascia();

} // namespace CablaggioServizi

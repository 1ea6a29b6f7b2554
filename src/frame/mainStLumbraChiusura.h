#pragma once

#include <QString>
#include <optional>

// The end of the program. The close request itself (RichiestaChiusura) and the commands' hook
// (SmistaComando) are declared with the start-up in mainStLumbraAvvio.h.
namespace mainStLumbra
{

// Tries the end: piChiudi 0 ends without asking; otherwise the end happens only when no loaded
// window keeps the program alive. True when the end was attempted; piChiudi becomes 0.
bool TentaChiusura(int &piChiudi);
// Ends the program now if every window agrees: the answer of UtilClient::TerminaProgramma.
bool FineProgramma();
// Unloads every window but the one captioned pvCaptionEscl, newest first, the lookup's windows
// ("Aiuto") last; false when one refused.
bool ChiudiForms(const std::optional<QString> &pvCaptionEscl = {});
void RilasciaOggetti();
// Releases the objects when pbRilascia, ignoring every error.
void RilasciaSicuro(bool pbRilascia);
// The end at the closing timer's first tick, whatever is open.
bool ChiusuraForzata();
// Brings the menu forward.
void RitornaMenu();

} // namespace mainStLumbra

#pragma once

// Installs the windows behind the Messaggi hooks: message boxes with the caller's buttons, the
// input dialog and the splash window.
namespace MessaggiFinestre
{

void Installa();

} // namespace MessaggiFinestre

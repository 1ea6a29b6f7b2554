#pragma once

// The VAT register window in the program: its registration with the frame, which then opens it
// by name.
namespace RegistraRegIva
{

// Makes the frame open the real VAT register window for "FrmStaRegIva". Call once at start.
void Registra();

} // namespace RegistraRegIva

#pragma once

// The journal window in the program: its registration with the frame, which then opens it by
// name.
namespace RegistraGioBol
{

// Makes the frame open the real journal window for "FrmStaGioBol". Call once at start.
void Registra();

} // namespace RegistraGioBol

#pragma once

// The margin-scheme register window in the program: its registration with the frame, which then
// opens it by name.
namespace RegistraRegIvaMargine
{

// Makes the frame open the real margin-scheme register window for "FrmRegIvaMargine". Call once
// at start.
void Registra();

} // namespace RegistraRegIvaMargine

#pragma once

#include <functional>

namespace mainStLumbra
{

// The routine that releases the program's database and menu objects; set by the program.
void ImpostaRilascio(std::function<void()> rilascio);
// Gives up the start: releases the program's objects when rilascia is true, ignoring errors.
void AbbandonaAvvio(bool rilascia);

} // namespace mainStLumbra

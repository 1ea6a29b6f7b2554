#pragma once

#include "ContestoLibro.h"

// The journal's protocol works with what the register protocol does: the company database and
// the menu's parameters, the message window for notices and errors, and the test seam that
// names each step.
using ContestoGioBolla = ContestoLibro;

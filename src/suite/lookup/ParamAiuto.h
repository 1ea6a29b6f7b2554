#pragma once

#include "OpzioniAiuto.h"

// Options of the lookup window itself; after a choice it also holds the answers "RetField"
// (the column of the cell the user stood on) and "Text" (that cell's text).
class ParamAiuto : public OpzioniAiuto
{
public:
    OpzioniAiuto ogComlin; // options of the list's query and layout ("MargSopra", "ForzaPassThrough", ...)
};

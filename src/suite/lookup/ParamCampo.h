#pragma once

#include "OpzioniAiuto.h"

// Options of the field a lookup fills.
class ParamCampo : public OpzioniAiuto
{
public:
    // Colour (the suite's 0x00BBGGRR form, or a system colour with the high bit) given to a
    // field whose code is right.
    qint32 olColBackOk = qint32(0x80000005);
};

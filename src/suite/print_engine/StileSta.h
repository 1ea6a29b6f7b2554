#pragma once

#include "FontSta.h"

// A text style of a job. The job keeps its own copy when the style is registered,
// so the caller may reuse one style object for every registration.
class StileSta
{
public:
    FontSta ogFont;
    bool obDefinito = false; // True when the job holds a style of this name
    QString osNome;
};

#pragma once

#include "FontSta.h"

#include <QString>

class Stampa;

// The caller of FrmComlinStampa: an object that owns a print job and runs the print itself.
class IComlinStampa
{
public:
    virtual ~IComlinStampa() = default;
    // The caller's job, on which the dialog sets windows, printer and options.
    virtual Stampa &ogSta() = 0;
    // Prints on that job and frees the one-print flag through the job's owner, as every
    // print does. piOrientamento 1 portrait, 2 landscape, -1 none; psTipoSta "T", "V" or empty
    // when the kind frame is disabled. The font the caller leaves becomes the dialog's.
    virtual void AvviaStampa(FontSta &pgFont, int piOrientamento, const QString &psTipoSta) = 0;
};

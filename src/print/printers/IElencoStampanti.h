#pragma once

#include "StampanteInstallata.h"

#include <QList>
#include <QString>

// Where the installed printers come from: the print system of the machine, or a fixed
// list where no print system runs.
class IElencoStampanti
{
public:
    virtual ~IElencoStampanti() = default;
    virtual QList<StampanteInstallata> Stampanti() = 0;
    // The system's own default queue, empty when there is none.
    virtual QString Predefinita() = 0;
};

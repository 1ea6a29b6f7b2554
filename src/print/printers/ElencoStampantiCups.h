#pragma once

#include "IElencoStampanti.h"

// The CUPS queues through Qt's printer support, each with the device address CUPS
// gives for it. A machine without a CUPS server has no printers.
class ElencoStampantiCups : public IElencoStampanti
{
public:
    QList<StampanteInstallata> Stampanti() override;
    QString Predefinita() override;
};

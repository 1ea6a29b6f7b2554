#pragma once

#include <QString>

// One installed printer as the printer routines see it: the queue name, the driver
// (make and model) and the port (the queue's device address, empty when unknown).
struct StampanteInstallata {
    QString DeviceName;
    QString Driver;
    QString Port;
};

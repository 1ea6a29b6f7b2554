#pragma once

#include <QString>

// One printer as the dialog lists it: the device name and the port.
struct StampanteDialogo {
    QString nome;
    QString porta;
};

// One tray or paper size offered by a printer's driver: its number (the Windows DMBIN and
// DMPAPER numbers, as stored in the ini files) and its name.
struct VoceDriver {
    int numero = 0;
    QString nome;
};

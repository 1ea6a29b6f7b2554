#pragma once

#include <QtGlobal>

// What the demo company generator is asked for: the same options always give the same company.
struct OpzioniDemo {
    quint64 seme = 20240917;
    int anno = 2024;
    // Operations of the year, one registration (MovPnTes row) each; a reverse-charge or intra-EU
    // purchase adds a second one, its integration in the sales register.
    int registrazioni = 400;
};

#pragma once

#include <QtGlobal>

// What the demo company generator is asked for: the same options always give the same company.
struct OpzioniDemo {
    quint64 seme = 20240917;
    int anno = 2024;
    // Accounting registrations (MovPnTes rows) of the year.
    int registrazioni = 400;
};

#pragma once

#include "RigaSelIva.h"
#include "Valuta.h"

#include <QString>

// The list totals of the registration being walked, written to the customer and supplier
// progressives once the registration is finished. Totals carry the run's sign.
struct TotPdcProgIva {
    QString tipoCausale;
    qint32 numReg = 0;
    qint16 anno = 0;
    qint16 annoDataReg = 0;
    qint16 annoDataDoc = 0;
    bool rifAnniPrec = false;
    QString tipoPartita, gruppoPartita, mastroPartita, contoPartita;

    Valuta imponibile, imposta, esente;
    Valuta cfImpon, cfImposta, cfEsente, cfNonImpon, cfImpNonEsposto, fornImpSenzaSepDic;

    // Takes up a new registration from its first line, with zero totals.
    static TotPdcProgIva Da(const RigaSelIva &primaRiga);
    // Adds one line (or takes it back) with the rounding of the progressives.
    void AggiornaTotPdcProgIva(const RigaSelIva &r, bool piu, int numDec);
};

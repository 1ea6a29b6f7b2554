#pragma once

#include "Valuta.h"

#include <QString>

// The summary of one VAT code in a register book: deductible and non-deductible taxable
// amounts and VAT, for ordinary, deferred, cash-basis and split-payment lines.
class ScRIIva
{
public:
    QString osIva;
    QString osTipoIva;
    QString osDesIva;
    Valuta odImponibile, odImposta;
    Valuta odImponibileND, odImpostaND;
    Valuta odImponibileEsigDiff, odImpostaEsigDiff;
    Valuta odImponibileEsigDiffND, odImpostaEsigDiffND;
    Valuta odImponibileIvaCassa, odImpostaIvaCassa;
    Valuta odImponibileIvaCassaND, odImpostaIvaCassaND;
    Valuta odImponibileIvaSplit, odImpostaIvaSplit;
    Valuta odImponibileIvaSplitND, odImpostaIvaSplitND;
};

#pragma once

#include "IControlloRighe.h"
#include "mainStLumbraMargine.h"

#include <QString>

class Stampa;

// The columns of the margin-scheme summary, defined by the calling print class on its job.
struct ColonneRiepMargine {
    int piColTitolo = 0;     // the block's title and the heading of the split
    int piColDescr = 0;      // labels of the amount lines
    int piColImporto = 0;    // their amounts
    int piColValore = 0;     // each rate's sales value; the sales total
    int piColDescrAliq = 0;  // description of each rate with its share of the sales
    int piColMargine = 0;    // each rate's share of the margin; the gross margin
    int piColImponibile = 0; // each rate's taxable part; the taxable total
    int piColPercIva = 0;    // each rate's VAT rate
    int piColImposta = 0;    // each rate's VAT; the VAT total
};

namespace mainStLumbra
{

// Prints "RIEPILOGO REGIME DEL MARGINE" with the figures of a period on the running job: sales,
// costs, difference, previous credit, for a year's figures the credit carried into the next year
// ("Credito Riportato"), gross margin and cost credit, then, for a positive margin,
// its split over the margin VAT rates with a totals line. Amounts are formatted with psMaschera.
// Asks pgClasseStampa for room before each part and returns at once when the user has stopped the
// print. Never opens, closes or ends the job; the same calls serve text and graphic output.
void StampaRiepMargine(Stampa &pgSta, const ColonneRiepMargine &pgColonne, const QString &psMaschera,
                       const FigureMargine &pgFigure, IControlloRighe &pgClasseStampa);

} // namespace mainStLumbra

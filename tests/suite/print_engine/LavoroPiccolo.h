#pragma once

class Stampa;

// A small two-page job as a print class makes it: styles, a header, columns, rows
// filled out of order, a rule and a totals line. The same calls in both modes.
void StampaLavoroPiccolo(Stampa &pgStampa);

#pragma once

#include <QString>

namespace AggioIva
{

// The book-lock key (BloccoLibro) of the company-wide working twins of the VAT progressives and
// of the cash-basis register. Every live simulation on the twins (a trial settlement, the
// cash-basis situation) holds it from the moment it first empties the twins to the moment it
// has emptied them again, so that a second simulation, on this terminal or another, never
// empties or fills them meanwhile; twins that hold rows while the lock is free were left by a
// simulation that died.
QString ChiaveBloccoGemelle();

// The question a simulation asks, holding the twins' lock, before it empties twins that hold rows.
// Counted without error, the rows were left by a run that died, and the question says so; a count
// that failed may hide a live run, and the question is the one of a run in progress.
QString DomandaGemelleOccupate(bool lasciateDaUnaCorsaMorta);

} // namespace AggioIva

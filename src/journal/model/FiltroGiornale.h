#pragma once

#include "DbDialetto.h"
#include "SelGioBolla.h"
#include "Variant.h"

#include <QList>
#include <QString>

// The entries of one journal print, shared by the print, the marking of a final print and its
// declaration, so that what is marked and declared printed is exactly what the print takes.
namespace FiltroGiornale
{

// Text that is no date (the embedded database keeps any) counts as a missing date throughout, as
// DbDialetto::DataONull reads it on the backend given.

// The test that a header (MovPnTes) is in the journal state given, as the flag rule reads states
// (blanks around a letter, or alone, go): "" not printed, "E" being printed, "S" printed.
QString InStato(const char *stato);

// The registration's protocol date: the earliest of its lines' (an SQL expression on MovPnTes).
QString ProtocolloRegistrazione(DbDialetto::Motore motore);

// The date that places a registration (MovPnTes) in the journal: its registration date, or on
// the protocol date basis the earliest protocol date of its lines, and its registration date
// when none of them has one. An SQL expression on MovPnTes; Null when there is no date at all.
QString DataRegistrazione(const SelGioBolla &sel, DbDialetto::Motore motore);

// " AND ..." conditions on MovPnTes (empty when there are none): the registration year when
// one was given, then the range on DataRegistrazione. Every line of a registration goes with it.
QString Testate(const SelGioBolla &sel, DbDialetto::Motore motore, QList<Variant> &parametri);

// " ORDER BY ..." of the journal's rows: by DataRegistrazione (registrations without a date
// first on every backend), year, number and line; or, when asked, by registration date, then
// protocol date and numbers.
QString Ordine(const SelGioBolla &sel, DbDialetto::Motore motore);

} // namespace FiltroGiornale

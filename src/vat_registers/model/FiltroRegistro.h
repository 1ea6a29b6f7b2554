#pragma once

#include "DbDialetto.h"
#include "SelRegIva.h"
#include "Variant.h"

#include <QList>
#include <QString>

// The conditions that select the entries of a VAT register, shared by the list of books, the
// marking and declaring of a final print and the sequence check.
namespace FiltroRegistro
{

// " AND ..." leaving out the causals a register does not print: for sales those of kind "IS"
// and the retail invoices, for purchases those of kind "PS". A causal without kind or flag is
// an ordinary one (an unset flag is not "S").
QString Causali(const QString &tipoRegistro);

// The entries of the book being printed, whatever their date (no leading " AND "): register kind
// and the prefix gsPrefCorr compared without case.
QString Libro(const SelRegIva &sel, QList<Variant> &parametri);

// The entries of the book being printed (no leading " AND "): register kind, the prefix gsPrefCorr
// compared without case, and the registration-date range. The causals the print leaves out are
// in: a final period is closed for every entry of the book.
QString MovimentiLibro(DbDialetto::Motore motore, const SelRegIva &sel, QList<Variant> &parametri);

} // namespace FiltroRegistro

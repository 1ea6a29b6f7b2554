#pragma once

#include "ContestoLibro.h"
#include "SelRegIva.h"

#include <QDate>
#include <QString>

// Where a register print starts in its book and the order it takes the book's lines in: a reprint and
// a recovery start after the last protocol printed (on a receipts register also its date), a final print
// from the first document. The prints, the recovery's window and its page guard read them alike.
namespace RipresaRegIva
{

// Whether a print of a book of the register kind that starts after the protocol ultimo (on a receipts
// register also after its date dataUltimo) prints the document of protocol numProt dated dataProt. One
// without a protocol prints only when the print starts from the first document, and never on a
// margin-scheme book.
bool Stampato(const QString &tipoRegistro, bool regimeMargine, qint32 numProt, const QDate &dataProt,
              qint32 ultimo, const QDate &dataUltimo);

// Whether a receipts register prints a day's receipts of one code and one causal kind as one line (the
// personal setting "CorriRaggGio").
bool PerGiorno(const ContestoStampaLibro &ctx, const QString &tipoRegistro);

// The ORDER BY of a register print's lines (a margin-scheme book's, or receipts by day, perGiorno).
QString Ordine(const SelRegIva &sel, bool regimeMargine, bool perGiorno);

// Whether the recovery of sel, from its last protocol printed (glNumRistampa, gtDataRistampa), leaves out
// the first document the dead print printed: that print started after its own (glNumInterrotta and
// gtDataInterrotta; from the first document when it kept none) and took the book's marked documents in
// the print's order. The firm then keeps the dead print's first sheet (PagineLibro::PrimaPagina). False
// after a reading error (errore says why).
bool LasciaPrimoDocumento(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, bool &lascia,
                          QString *errore);

} // namespace RipresaRegIva

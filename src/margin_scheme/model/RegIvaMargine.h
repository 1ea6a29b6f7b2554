#pragma once

#include "ContestoLibro.h"
#include "RegIva.h"
#include "SelRegIva.h"

#include <QList>
#include <QString>
#include <QStringList>

// The books of the margin-scheme registers (used goods); they are printed on the road of the
// register prints' final-print protocol (RegIva::StampaLibro, the pages continuing the book's own
// counter).
namespace RegIva
{

// Heading and activity of the book of giAnnoReg, gsTipoRegistro and the prefix, whatever its
// margin flag; a missing book leaves libro as it was. False after a reading error (reported).
bool LeggiLibroIvaMargine(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                          LibroRegIva &libro);

// The books of a request without a prefix: the prefixes, in upper case and ascending order, of the
// margin-scheme entries still to print in the date range that have a margin-scheme book of the
// year and kind. A reading error is reported and the books read so far are kept.
QList<LibroRegIva> CaricaPrefissiMargine(const ContestoLibro &ctx, const SelRegIva &sel);

// The road of one margin-scheme book (RegIva::StampaLibro), every print kind, with the book's own checks
// before it writes: the documents of other causals and the causals whose margin kind no reading places,
// the used goods of its lines, and for a sales book the purchases first: its summary counts as costs
// only the purchases already on a final register (RichiestaMargine::FiltroRegistroDefinitivo), so the
// period's margin-scheme purchases of the book's prefix and activity that no final print has taken yet
// stop its final print, named. 0: go on with the next book; 1: the request stops here.
int StampaLibroMargine(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                       const QString &prefPagine);

// The recovery of an interrupted final print of a margin-scheme book (RecuperoRegIva::Recupera), the
// used goods of its lines read again before it prints. The purchases are not asked for again: the print
// it resumes asked for them before it wrote, and the window starts no other final print until this one
// is recovered. 0 done; 1 stopped where the phase row shows.
int RecuperaMargine(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                    const QString &prefPagine);
QString MsgAcquistiNonStampati(const QString &prefisso, const QStringList &documenti);

} // namespace RegIva

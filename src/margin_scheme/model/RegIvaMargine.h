#pragma once

#include "ContestoLibro.h"
#include "RegIva.h"
#include "SelRegIva.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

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

// The margin-scheme book's own checks of a final print (RegIva::StampaLibro). A sales book's summary counts
// as costs only the purchases already on a final register (RichiestaMargine::FiltroRegistroDefinitivo): the
// period's margin-scheme purchases of the book's prefix and activity that no final print has taken yet stop
// it, so that the purchases book is printed first.
std::vector<ControlloProprio> ControlliMargine(const ContestoLibro &ctx, const SelRegIva &sel);
QString MsgAcquistiNonStampati(const QString &prefisso, const QStringList &documenti);

} // namespace RegIva

#pragma once

#include "ContestoGioBolla.h"
#include "SegnoRegola.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <limits>

// Where the journal of an accounting year (TabEseCoge.Anno, the year its lines are numbered in) starts
// keeping a registration's heading on the sheet of its first line (StGioBolla). Lines before that mark were
// printed by earlier versions, which let a heading end a sheet: a reprint, a recovery or a preliminary print
// lays each line out as the final print that printed it (or will print it) did. One mark per year, in the
// program's own table beside TabEseCoge, written once by the journal's model and never moved.
namespace RegolaIntestazione
{

// The program's own table of the marks.
inline constexpr const char *Tabella = "TabEseCogeStampa";

// No line of the year is laid out by the rule.
inline constexpr qint32 Nessuna = std::numeric_limits<qint32>::max();

// The first line of the year laid out by the rule: the year's mark; without one, the line after the year's
// stored last line (every printed line an earlier version's, every line still to print this version's) where
// this login can keep a mark, else none (Nessuna: a final print that cannot keep it prints as before the
// rule, and so do its reprints). False when the mark cannot be read (errore says why): never read as none.
bool PrimaRiga(const ContestoGioBolla &ctx, qint16 anno, qint32 &riga, QString *errore);

// What keeping the mark of a year did.
using Segno = SegnoRegola::Segno;
// Keeps the mark of anno, at the line riga gives, when the year has none: never replaces one, and asks for
// the line only then. False after a reading or writing error (errore says why).
bool Scrivi(const ContestoGioBolla &ctx, qint16 anno,
            const std::function<bool(qint32 &riga, QString *errore)> &riga, Segno &segno, QString *errore);
// Takes back the mark this run wrote (segno.scritto), as the run found the year. False after a writing error.
bool Togli(const ContestoGioBolla &ctx, qint16 anno, const Segno &segno, QString *errore);

// The notice of a final print of the journal whose year keeps no mark, and why.
QString MsgNonConservato(qint16 anno, const QString &perche);

} // namespace RegolaIntestazione

#pragma once

#include "AziendaGiornale.h"
#include "ContestoGioBolla.h"
#include "GioBolla.h"

// The journal protocol over the demo company: its context (notices and errors go to the
// company's lists) and the selections of a final print as the window prepares them.
namespace ProvaGiornale
{

inline const QString IdPrg = QStringLiteral("~1GIOBOL");

ContestoGioBolla Contesto(AziendaGiornale &az);

// A final print by terminale of the range, continuing from the year's stored counters.
SelGioBolla Definitiva(AziendaGiornale &az, const QString &terminale, const QDate &da, const QDate &a);

// The selections of the recovery by terminale of utente's interrupted final print, as the recovery window
// prepares them (page numbers on); the counters of its year into es. RecuperoGioBolla::Prepara's answer.
int SelezioniRecupero(const ContestoGioBolla &ctx, const QString &terminale, const QString &utente,
                      SelGioBolla &rec, GioBolla::Esercizio &es);

// What an uninterrupted final print of the whole year leaves on a fresh company: the entries'
// journal states, the counters and the phase rows (by T1).
QString LibriAttesi();
QString Libri(AziendaGiornale &az);

// What a reprint of the journal of 2023 says, after its stop's colon, when the previous period's last line
// typed (precedente) and the righe lines it takes would number past the year's stored last line (ultima).
QString RistampaOltreLUltimaRiga(qint32 precedente, qint32 righe, qint32 ultima);

} // namespace ProvaGiornale

#pragma once

#include "RegIva.h"

#include <QString>

// The recovery of an interrupted final register print: the start check over every terminal's
// phase rows, the preparation from the interrupted print's own saved selections, and the
// resumption from the phase found with the writers of the final-print protocol.
namespace RecuperoRegIva
{

struct StampaInterrotta {
    qint16 fase = 0; // 0 none
    QString utente;  // terminal whose phase row it is
};

// The first non-zero phase row of the program key, of any terminal. False after a reading
// error (errore says why): a caller must not take that for "nothing interrupted".
bool CercaFase(const ContestoRegIva &ctx, const QString &idPrg, StampaInterrotta &trovata, QString *errore);
// True when the terminal has saved rows for the program key.
bool SelezioniSalvate(const ContestoRegIva &ctx, const QString &idPrg, const QString &terminale);

// Makes sel describe the interrupted print of utente: every later phase write goes to its row,
// and its saved selections (print kind, register kind, date range, the book being printed)
// are read back. 0 done; 1 when they could not be read (errore says why).
int Prepara(const ContestoRegIva &ctx, SelRegIva &sel, const QString &utente, QString *errore);

// Resumes from the phase found: phase 1 marks the book again and writes phase 2; phases 1 and
// 2 print (leaving out the documents up to glNumRistampa) and, when the print completed, write
// the counters with phase 3; every phase then declares the book's marked entries printed and
// writes phase 0. A print that does not complete keeps phase 2, as the print itself does.
// 0 done; 1 stopped where the phase row shows.
int Recupera(const ContestoRegIva &ctx, SelRegIva &sel, qint16 fase, const RegIva::LancioStampa &stampa,
             const QString &prefPagine);

} // namespace RecuperoRegIva

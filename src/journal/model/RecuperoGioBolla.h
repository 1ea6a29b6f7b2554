#pragma once

#include "GioBolla.h"

#include <QString>

// The recovery of an interrupted final journal print: the start check over every terminal's
// phase rows, telling a print still running (its year's journal locked) from an interrupted one,
// and the preparation from the interrupted print's own saved selections.
namespace RecuperoGioBolla
{

struct StampaInterrotta {
    qint16 fase = 0;      // 0 none
    QString utente;       // terminal whose phase row it is
    qint16 anno = 0;      // the accounting year of its journal
    bool inCorso = false; // its journal is locked: it is running now
    QString detentore;    // the terminal holding the lock, when known
};

// The first phase row of the program key, of any terminal, whose journal is not locked
// (interrupted); failing that, the first whose journal is locked (running), with inCorso set.
// annoBloccato: the year whose journal the caller holds locked itself, whose rows are therefore
// interrupted (0: none). A lock that cannot be probed counts as held. False after a reading
// error (errore says why): a caller must not take that for "nothing interrupted".
bool CercaFase(const ContestoGioBolla &ctx, const QString &idPrg, qint16 annoBloccato,
               StampaInterrotta &trovata, QString *errore);

// Makes sel describe the interrupted print of utente: every later phase write goes to its row,
// its saved selections (print kind, range, date basis, years) are read back, and the counters of
// its year, read into esercizio, are where its print restarts from (every line printed again).
// 0 done; 1 when they could not be read (errore says why).
int Prepara(const ContestoGioBolla &ctx, SelGioBolla &sel, const QString &utente,
            GioBolla::Esercizio &esercizio, QString *errore);

} // namespace RecuperoGioBolla

#pragma once

#include "ContestoRiep.h"
#include "RichiestaRiep.h"
#include "RigaRiep.h"
#include "StatoRiep.h"

#include <QList>
#include <QString>

// The summary settlement of a firm with several VAT activities: adds up the settlements each
// activity stored (IvaDichPeriod) for a month, a quarter or the year, carries debts and credits
// over from the previous summary row, works out the quarterly interest and stores the result as
// IvaDichPeriodRiep rows.
namespace ChiRiep
{

// The text of the summary's lock: one communication of a year ("IvaDichPeriodRiep|2024|2").
QString ChiaveBlocco(qint16 anno, qint16 numCom);

// The rows of a request, as a condition on IvaDichPeriodRiep with its bound values: the ones a
// computation finds, deletes and writes again, and the print reads. With monthly activities
// (mensile) a month takes its own module, a quarter's last month the modules from 3 up.
struct Selezione {
    QString condizione;
    QList<Variant> parametri;
};
Selezione SelezioneRichiesta(const RichiestaRiep &richiesta, bool mensile);

// Computes and stores the rows of the request. True when they are ready to print: computed now,
// or kept as stored when the user chose to reprint them (stato.mbRistampa); the context's
// primaDiScrivere may stop a computation before it writes. False when the computation stopped (a
// missing settlement, nothing to add up, the summary being written on another terminal, an
// error), after its message; then the stored rows are as they were. The old rows of the request
// are replaced in one transaction, under the lock of the request's communication.
bool ElaboraDati(const ContestoRiep &ctx, const RichiestaRiep &richiesta, StatoRiep &stato);

// What the previous stored row hands to a periodic computation: the debt carried under the
// minimum, the previous credit, the offsettable credit left and the previous year's credit already
// used, with the part of the firm's opening credit that enters now and the earlier F24 offsets charged
// now, as the state holds them (CreditoRiep::Calcola), set into the state's carried amounts. Throws
// ErroreEsecuzione when a read fails or the row's forced-credit mark is none the flag rule reads.
void CercaDatiPrec(DbConnessioni &db, const QString &conn, const RichiestaRiep &richiesta,
                   bool pbTrimestraleRec2, StatoRiep &stato);

// Adds the year's stored periodic rows into slot 1 (pbMese: the monthly rows, those with a
// month) or slot 2 (the quarterly rows): credits, payments, interest and VAT paid.
void CalcRiepAnn(DbConnessioni &db, const QString &conn, qint16 anno, bool pbMese, StatoRiep &stato);

// Writes the row of one slot and hands its carried amounts to the state; false with the
// database's text in errore.
bool InserisciRec(DbConnessioni &db, const QString &conn, const RichiestaRiep &richiesta, StatoRiep &stato,
                  const PosizioneRiga &posizione, const ChiuIva::DecimaliValuta &decimali, QString *errore);

} // namespace ChiRiep

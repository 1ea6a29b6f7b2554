#pragma once

#include "CensimentoIva.h"
#include "DbDialetto.h"
#include "StatoRunIva.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class DbConnessioni;

// The VAT update: adds the VAT lines of the ordinary registrations of a date range to the VAT
// progressives (or takes them back), for real or as a simulation on the working twins, and the
// routines that prepare, test and empty the twins. Nothing here shows a window: every routine
// answers with a value and an error text.
namespace AggioIva
{

// The arguments of one run, as the callers give them.
struct RichiestaAggiornaIva {
    QString dataDa;                                   // "dd/mm/yyyy"
    QString dataA;                                    // "dd/mm/yyyy"
    qint16 simula = 1;                                // 0 real run, anything else a simulation
    QString titolo;                                   // caption for the progress
    QString dataUltAgg = QStringLiteral("01/01/100"); // last update known to the caller; "01/01/100" none
    QString numRegDa;                                 // empty = no bound
    QString numRegA;                                  // empty = no bound
    QString segno = QStringLiteral("+");              // "+" adds, anything else takes back
    qint16 tuttiStati = 0;                            // not 0: every entry whatever its VAT state
    // An adding run stops, naming them, on the registrations of its range it would leave out of the
    // settlements (their lines without a destination, DestinazioneIva). A trial settlement's
    // simulation leaves them to the settlement, which names those of its period and goes on: the
    // simulation writes none of them.
    bool censisci = true;
};

// The text of a stop for VAT codes without a rate that lines carrying VAT or feeding the
// ventilation base would bring into the settlement, which sums by rate.
QString MsgCodiciSenzaAliquota(const QStringList &codici);

// The text of a stop for the registrations of the range that the run would leave out of the
// settlements, named with their reasons.
QString MsgRegistrazioniFuori(bool simula, const CensimentoIva::Elenco &voci);

// The lock (BloccoLibro) a real run holds for its whole length: two real runs of one company would
// add the same lines to the progressives twice.
QString ChiaveBloccoAggiornamento();

// Runs the update. An adding run whose lines would bring taxable VAT codes without a rate into the
// settlement (MsgCodiciSenzaAliquota), or that would leave registrations of its range out of the
// settlements (MsgRegistrazioniFuori), stops before it writes anything. stato gives the company connection
// (connessioni and conn), the optional progress and test hooks and, for a caller without the program's frame,
// the currency decimals and the plafond setting (else the run takes them from the start-up settings and the
// menu); the run sets its table set, mode and sign from the request. Returns an empty text on success, else
// the error text (after rolling back the open batch; earlier batches stay committed). A real adding run that
// went to its end tells stato.avviso, when set, of the VAT-updated registrations of its range that their
// register's final prints leave out, registered in a period already printed (PeriodiStampati).
QString AggiornaIva(const RichiestaAggiornaIva &richiesta, StatoRunIva stato);

// The selection of a run in the order the run reads it, one statement each (after RigaSelIva's
// SELECT list and FROM, ordered by date, number, year and VAT line), so that each runs on its
// index: the registrations whose own VAT year or month places them in the range's months
// (CollocazioneIva) dated before it, those registered in it, those so placed dated after it, and,
// where the backend sorts a registration without a date, those without one so placed or of the
// range's years. Dates as DbDialetto::ConfrontaData reads them.
struct ParteSelezione {
    QString where;
    QVariantList valori;
};
std::vector<ParteSelezione> Selezione(const RichiestaAggiornaIva &rq, const QDate &da, const QDate &a,
                                      bool piu, bool tuttiStati, DbDialetto::Motore motore);

// The VAT activity of a VAT book, looked for in the year and in the two years after; empty
// when no book is found. A database failure leaves its text in errore and answers empty.
QString CercaAttivitaLibroIva(DbConnessioni &db, const QString &conn, qint16 anno, const QString &tipoReg,
                              const QString &pref, QString *errore = nullptr);

// Working twins. The copies and the emptying answer 0 when done and 1 after an error, whose
// standard text goes to errore.
int CopiaIvaProgInApp(DbConnessioni &db, const QString &conn, const QString &anno, const QString &attivita,
                      qint16 soloAttivita, QString *errore = nullptr);
int CopiaIvaProgPeriodInApp(DbConnessioni &db, const QString &conn, const QString &anno,
                            const QString &attivita, qint16 soloAttivita, QString *errore = nullptr);
int SvuotaIvaProgApp(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
int SvuotaIvaProgPeriodApp(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
// 1 when the twin holds rows (another simulation is in progress), 0 when it is empty. A failed
// test answers 1, "in use", with its text in errore: a twin that cannot be read is never free.
int EsisteIvaProgApp(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
int EsisteMovPnCassaTesApp(DbConnessioni &db, const QString &conn, QString *errore = nullptr);

} // namespace AggioIva

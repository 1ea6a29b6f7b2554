#pragma once

#include "AnnualiDaRielaborare.h"
#include "Valuta.h"

#include <QList>
#include <QString>

class DbConnessioni;
class LetturaDichPeriod;

// The year's opening credit (IvaRiep.CreditoInizioAnno) as the stored periods of the year took it. It
// enters a period's credits once, whole: in the first period, or in the first one settled after the
// annual closing of the year before wrote it; the periods record what they used of it (VP16, the F24
// forms, a refund). What a stored period entered is read back from its own lines: its result is its
// debits less its credits, the opening credit it entered among them.
namespace CreditoAnno
{

// What one stored period did with the opening credit.
struct Periodo {
    qint16 periodo = 0;
    // The part it entered into its credits, less what it dropped of the credit carried to it (the part
    // of an opening credit lowered after it was entered).
    Valuta entrato;
    Valuta usato; // for VAT, in F24 forms and with a refund (CreditIvaComp, CredF24, IvaDichPerImp14)
};

// The stored periods of the year before primaDi, in order. A forced-credit mark no rule reads is
// named (ErroreEsecuzione), as a failed read is.
QList<Periodo> Periodi(const LetturaDichPeriod &lettura, qint16 primaDi);
Valuta Entrato(const QList<Periodo> &periodi);
Valuta Usato(const QList<Periodo> &periodi);
// The opening credit as the stored periods of the year up to fino (included) took it: what they entered,
// never less than what they used (a period that forced VP16 entered only that). A reprint counts it in
// place of the initial VAT data, which may have changed since the periods were stored.
Valuta Memorizzato(const LetturaDichPeriod &lettura, qint16 fino);

// The run of the next year that takes what the annual closing of the year before changes in its initial
// VAT data: its next period still to settle; its annual closing still to run, every period closed; or its
// annual closing already stored by a definitive run, which counts the data it found and is to be run again.
enum class Seguito { Periodo, Annuale, AnnualeMemorizzata };
// The next year as the annual closing of the year before finds it before it writes.
struct AnnoSeguente {
    qint16 anno = 0;
    bool art74Ter = false; // a travel activity: the closings are its "Riepilogativa" ones
    Seguito seguito = Seguito::Periodo;
    // The opening credit its stored annual closing counted: as its definitive kept it, else the one its
    // initial VAT data hold before the annual closing of the year before writes.
    Valuta creditoContato;
    // What the sheet of its stored annual closing asked to pay or carried as credit.
    AnnualiDaRielaborare::Saldo saldo;
    // The opening debit and margin credit its initial VAT data hold before the annual closing of the year
    // before writes, and what it writes (the same until the caller says otherwise): a stored annual
    // closing counted them as they were.
    Valuta debitoPrima, debitoScritto;
    Valuta margineDiPrima, margineScritto;
};
// For the year anno (the next one) and the activity. A failed read throws ErroreEsecuzione.
AnnoSeguente LeggiAnnoSeguente(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                               bool art74Ter);

// The annual closing of anno writes credito as the next year's opening credit while periods of that
// year are stored: before it writes, the periods that used more than it, with the excess; after, the
// rest of it when they used less, said as going to the run that takes it. The excess is said as owed with
// the next year's annual balance, not carried by a period. A stored annual closing of the next year that
// counted another opening credit is named to be run again, with what it counted and the balance its sheet
// printed; one that counted this one is said to count it already, and named to run again all the same when
// it counted another opening debit or margin credit than those written. Empty when there is nothing to say.
QString MsgUsatoOltre(qint16 anno, const QList<Periodo> &periodi, Valuta credito, const QString &formato,
                      const AnnoSeguente &seguente);
QString MsgResto(qint16 anno, const QList<Periodo> &periodi, Valuta credito, const QString &formato,
                 const AnnoSeguente &seguente);

// A period of anno (the first or a later one) settled while the year before ended in credit and its
// annual closing is not stored: the words that say it starts from a provisional opening credit (credito);
// empty otherwise. A failed read throws ErroreEsecuzione.
QString AvvisoProvvisorio(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                          Valuta credito, const QString &formato);

} // namespace CreditoAnno

#pragma once

#include "AggioIva.h"
#include "CensimentoIva.h"
#include "LettoreParametri.h"
#include "StatoRunCassa.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DbConnessioni;

// The cash-basis VAT engine (art. 32-bis D.L. 83/2012): the VAT of an invoice of the scheme falls
// due when it is collected or paid, and at the latest one year after the operation. The engine
// keeps, per invoice, a cash register (header, VAT rows, collections and their split over VAT
// rates and periods) and the cash-basis columns of the VAT progressives, for real or as a
// simulation on the working twins. Nothing here shows a window: every routine answers with a
// value and an error text.
namespace IvaPerCassa
{

// The arguments of one run, as the callers give them: those of the VAT update (dates, mode,
// caption, last update, registration numbers, sign, all states; a lower registration number also
// keeps the expiry pass from running) and the variation-note mode.
struct RichiestaIvaCassa : AggioIva::RichiestaAggiornaIva {
    qint16 modoNote = 0; // 1 invoices only, 2 variation notes only, else both
};

// Runs the cash-basis update. stato gives the company connection, the currency decimals, the
// settings and the company parameters (leggiParam: "CauCon.*", "CoGe.*"); the run sets its table
// set, mode and sign from the request. Returns the run's error text: empty when every pass went
// through; the driver's own message alone when a common causal or account is missing; otherwise
// the lines the passes appended, each beginning with CRLF. A failing registration is rolled back
// alone, the others stay committed. A real adding run with no failure tells stato.avviso, when set,
// of the VAT-updated registrations of its range that their register's final prints leave out,
// registered in a period already printed (PeriodiStampati), as the ordinary update does.
QString AggiornaIvaCassa(const RichiestaIvaCassa &richiesta, StatoRunCassa stato);

// A simulation's state for its runs (StatoRunCassa::simulazione): a caller that runs the
// simulation over a range and then day by day on the working twins makes one before the first
// run and hands it to every run of that simulation, so that each day reads only its own entries.
// On the embedded database a simulation works in a transaction of its own that several days
// share (its registrations still go back one by one on failure): ConcludiSimulazione commits
// what is left once the caller's last run is over; false with the reason in errore when it fails.
// A caller that drives a real update the same way may hand one to its runs too: they then read
// once what their invoice pass takes by the VAT period or year (SimulazioneCassa).
std::shared_ptr<SimulazioneCassa> NuovaSimulazione();
bool ConcludiSimulazione(SimulazioneCassa &simulazione, QString *errore);

// The date of the last real cash-basis update of the company's default VAT activity, in the
// current accounting year or else in the one before; predefinita when neither has one. tipoLiq,
// when given, receives the settlement kind of the current year's row when there is one ("M", "T",
// "" for a kind that is neither, as DatiInizialiIva reads it). A
// failure answers the value reached so far and leaves its text in errore.
QDate LeggiUltAggIvaCassa(DbConnessioni &db, const QString &conn, const LettoreParametri &leggiParam,
                          const QDate &dataLav, const QDate &predefinita, QString *tipoLiq = nullptr,
                          QString *errore = nullptr);

// The earliest date before dataLimite (exclusive, "dd/mm/yyyy"; empty = no bound) on which
// something of the scheme is still to be processed in the real tables: an invoice or note not
// VAT-updated, a collection or payment not updated, an open header whose effective one-year date
// has come. True with the date in data when found; data is left as it was otherwise. A failure
// answers what was found so far and leaves its text in errore.
bool CercaPrimaDataNonAgg(DbConnessioni &db, const QString &conn, const LettoreParametri &leggiParam,
                          QDate &data, const QString &dataLimite, QString *errore = nullptr);

// The open headers that CercaPrimaDataNonAgg finds with the day after fino as its limit: those whose
// effective one-year date (the customer's insolvency window, the scheme's end) has come by fino and
// that the expiry pass has not yet made due. Each goes to nomina, named by its document as the engine
// names an invoice ("Fattura A 1 01/08/2023 Conto 20-01-0001") with the day it falls due, in the
// order of that day. The answer is empty, or the text of a failed reading.
QString TestateScadute(DbConnessioni &db, const QString &conn, const LettoreParametri &leggiParam,
                       const QDate &fino, const std::function<void(CensimentoIva::Voce &&)> &nomina);

// The headers of the cash register tables given (MovPnCassaTes, its working twin), table by table in
// the order of their key, whose settled flag, side or register kind no rule reads
// (TestataCassa::NonLeggibile), or with soloTipoReg whose register kind no rule reads, each named once as
// the engine names it, one a line: "Fattura A 1 … (Reg.Nr. 1 Anno 2024): l'indicatore di saldo …" (the
// first 20, then how many more). A list of the register reads no further. Empty when every header
// reads; the text of a failed reading otherwise.
QString TestataNonLeggibile(DbConnessioni &db, const QString &conn, const QStringList &tabelle,
                            bool soloTipoReg = false);

// The first header of the cash register (tabTes and tabIncDet: the real tables, or their twins),
// in the order of its key, whose allocation rows stand twice (TestataCassa::QuoteDoppie), named as
// the engine names it: "Fattura A 1 … (Reg.Nr. 1 Anno 2024): la quota del codice IVA …". A list or
// the situation, which sum the allocation rows, shows nothing then. Empty when none stands twice;
// the text of a failed reading otherwise.
QString QuoteDoppie(DbConnessioni &db, const QString &conn, const QString &tabTes, const QString &tabIncDet);

// The first header of the cash register (tabTes and tabIncDet: the real tables, or their twins), in the
// order of its key, with a value the engine writes on every row that does not read (ElencoValori): an
// allocation row's VAT code, period or amounts (TestataCassa::QuoteIllegibili), or an open header's
// one-year date (DataSaldo), without which its VAT would never fall due. Named as the engine names the
// header: "Fattura A 1 … (Reg.Nr. 1 Anno 2024): la data DataSaldo '' non è una data". A list or the
// situation, which sum those rows and show what falls due, shows nothing then. One statement per
// table. Empty when every value reads; the text of a failed reading otherwise.
QString ValoriCassaNonLeggibili(DbConnessioni &db, const QString &conn, const QString &tabTes,
                                const QString &tabIncDet);

// Working twins of the cash register. Each answers 0 (true) when done, 1 (false) after a
// failure, whose standard text goes to errore; what was done before the failure stays done.

// Empties the four twins.
int SvuotaMovPnCassaApp(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
// Copies into the twins, with their VAT rows, collections and allocation rows, the real headers
// whose one-year date is on or before data ("dd/mm/yyyy"), or every header once the scheme has
// ended by then; soloAperti: only the open ones.
int CopiaTesApertiInApp(DbConnessioni &db, const QString &conn, const LettoreParametri &leggiParam,
                        const QString &data, bool soloAperti, QString *errore = nullptr);
// Clears every simulation mark ("T") of the company database, whatever run left it.
bool AzzeraStatoIvaSimul(DbConnessioni &db, const QString &conn, QString *errore = nullptr);

// The end of the company's cash-basis scheme: "CoGe.IvaPerCassaA" when "CoGe.IvaCassaAttiva" is
// "S" and the end holds a date. An empty or unreadable end is no end.
std::optional<QDate> FineRegime(const LettoreParametri &leggiParam);

} // namespace IvaPerCassa

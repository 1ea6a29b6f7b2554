#pragma once

#include "ChiuIva.h"
#include "LiquidazioneIva.h"
#include "RigaProgressivo.h"
#include "Valuta.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DbConnessioni;

// The totals of a VAT settlement: the period's progressives gathered by register kind, register
// and rate, the ventilation of receipts, the VAT due on sales, the deductible purchase VAT and the
// plafond. Every step answers with its outcome; nothing here shows a window or writes the
// database.
namespace TotaliChiuIva
{

using ChiuIva::TipoChiusura;
using ChiuIva::TipoChiusura74Ter;

// What the settlement window hands to the totals: its fields, check boxes and the year's initial
// VAT data it read at load.
struct RichiestaTotali {
    DbConnessioni *db = nullptr;
    QString conn;                          // key of the company connection
    ChiuIva::PeriodoLiquidazione chiusura; // year, activity, period, closing kinds, article 74-ter flag
    bool gemelle = false;    // trial and recalculation: read the working twins of the progressives
    bool dettRevCha = false; // "Iva Reverse Charge in dettaglio"
    bool dettRSM = false;    // "Iva San Marino in dettaglio"
    QString lireEuro;        // currency of the periodic return: "L" lire, else euro
    ChiuIva::DecimaliValuta decimali;
    double percDetrAcq = 0; // IvaRiep.PercDetrAcq: the activity's purchase deduction percentage
    double percRecVend = 0; // IvaRiep.PercRecVend
    QString plafond;        // IvaRiep.Plafond: "S" when the activity keeps a plafond
    Valuta impostaMarg;     // VAT on the margin of the period's margin-scheme registers

    bool Annuale() const { return chiusura.Annuale(); }
    // "IvaProg" or its working twin "IvaProgApp".
    QString TabIvaProg() const;
    // "IvaProgPeriod" or its working twin "IvaProgPeriodApp".
    QString TabIvaProgPeriod() const;
    // Decimals of the return's currency.
    int Decimali() const;
};

// The totals of one run, kept by the settlement window between the steps and read by the
// computation of the return lines, the other-data window, the print and the storing.
struct TotaliLiquidazione {
    std::shared_ptr<scChiuIve> ogChiuIve = std::make_shared<scChiuIve>();
    std::shared_ptr<scChiuIvaDati> ogChiuIvaDati = std::make_shared<scChiuIvaDati>();
    QList<ChiuIva::AliquotaVentilata> ventilazione; // by ascending rate: base, incidence, taxable, VAT
    Valuta muIncassiDaVent;                         // receipts ventilated
    Valuta muProRataAgricola;                       // agricultural compensation (art. 34 DPR 633/1972)
    Valuta muProRataAgriImpon;                      // VAT charged on the sales with a compensation percentage
    Valuta muIvaDebito;                             // VAT due on sales and receipts, margin VAT included
    Valuta muIvaDebitoNoArrot;                      // the same before the rounding of lire
    Valuta muIvaCredito;                            // deductible purchase VAT
    Valuta muIvaCreditoNoArrot;                     // the same before the rounding of lire
    Valuta muPlafDisp;                              // plafond available
    Valuta muPlafUtil;                              // plafond used
    Valuta muImponibTrasp;                          // road haulage of period 1 of next year (annual closing)
    Valuta muImpostaTrasp;
    qint16 miUnicaDetraib = 0;     // how many times a deduction percentage was applied
    double mdPercDetrAcqUnica = 0; // the first percentage applied
    QStringList osAvvisi;          // lines that could not be added, for the window to show
    // The year before, when its purchases spread the receipts (the year has none up to the period);
    // else 0.
    qint16 miAnnoBaseVent = 0;

    qint16 miNumAliqVent() const { return static_cast<qint16>(ventilazione.size()); }
};

// The totals that the computation of the return lines reads, copied into its request.
void RiportaTotali(const TotaliLiquidazione &t, ChiuIva::RichiestaLiquidazione &richiesta);

// The outcome of a step: 0 done, 1 failed with the text to show (title "Chiusura IVA").
struct EsitoPasso {
    qint16 piEsito = 0;
    QString psMsgErrore;

    bool Ok() const { return piEsito == 0; }
    static EsitoPasso Errore(QString testo) { return {1, std::move(testo)}; }
};

// The last step of the ordinary driver: the computation of the return lines from the totals.
using CalcoloLiquidazione = std::function<EsitoPasso(const TotaliLiquidazione &)>;

// Empties the totals, the return lines and the accumulators before a run.
void AzzeraTotali(TotaliLiquidazione &t);

// The totals of an ordinary settlement: every progressive row of the activity's registers (the
// margin-scheme registers left out) into its kind total and its register total (taxable codes
// without a rate whose rows carry VAT stop it, MsgCodiciSenzaAliquota, as one below 0 does), then the
// ventilation, the VAT due, the deductible VAT, the plafond, next year's road haulage at the
// annual closing and the return lines. Each step reads the amounts it sums and the rates it computes
// by as the VAT update does, and stops naming any that is none before it sums. Stops at the first
// step that fails and answers its text.
EsitoPasso CalcolaTotaliTipoReg(const RichiestaTotali &r, TotaliLiquidazione &t,
                                const CalcoloLiquidazione &calcolaLiquidazione);

// The stop of a settlement whose taxable VAT codes without a rate have VAT in the period or feed
// its ventilation base: summed by rate, they would count at rate 0.
QString MsgCodiciSenzaAliquota(QStringList codici);

// The totals of the article 74-ter closing: the rows of the travel-agency VAT codes, into the kind
// totals only. No further step runs.
EsitoPasso CalcolaTotaliTipoReg74Ter(const RichiestaTotali &r, TotaliLiquidazione &t);

// The steps of the ordinary driver, in the order it runs them.
EsitoPasso CalcolaCorrispettivi(const RichiestaTotali &r, TotaliLiquidazione &t);
EsitoPasso CalcolaVendite(const RichiestaTotali &r, TotaliLiquidazione &t);
EsitoPasso CalcolaAcquisti(const RichiestaTotali &r, TotaliLiquidazione &t);
EsitoPasso CalcolaPlafond(const RichiestaTotali &r, TotaliLiquidazione &t);
EsitoPasso CalcolaTrasportatori(const RichiestaTotali &r, TotaliLiquidazione &t);

// Adds one progressive row into the total held under the row's kind letter followed by suffisso
// ("~ç~" for the kind total, the prefix for the register's), creating the total and its lines as
// needed. With percLibri the register's own deduction percentages of the row are taken. Throws
// ErroreEsecuzione or UtilComuni::ErroreConversione (a VAT kind that is not a number); what was
// added before the failure stays.
void SommaRigaProgressivi(const RichiestaTotali &r, TotaliLiquidazione &t, const RigaProgressivo &riga,
                          const QString &suffisso, bool percLibri);

} // namespace TotaliChiuIva

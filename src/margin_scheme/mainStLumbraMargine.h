#pragma once

#include "ScIvaMargine.h"
#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnessioni;

// What a computation of the margin-scheme figures reads: the company database and its settings,
// and the period, entries and books to count.
struct RichiestaMargine {
    // Which entries a computation counts, by their MovPnTes.StatoIva read as the VAT update's decision
    // reads it (blanks around it and the case do not count).
    enum FiltroStato : int {
        // Not yet on a final register (Null or "A"): the register's preliminary print.
        FiltroNonStampate = 0,
        // Printed on the final register or being printed ("S" or "E"): its final print and
        // reprint. Any value not listed here filters the same way.
        FiltroRegistroDefinitivo = 1,
        // Every entry: the settlement's trial run and its recalculation.
        FiltroTutte = 9,
        // VAT-updated (StatoIva::Aggiornata: "A", "E" or "S"), so that an entry a final print left
        // marked for its recovery is counted: the settlement's definitive run, its reprint and the
        // annual closing. An entry whose state the rule cannot read is named (osErrore).
        FiltroAggiornateOStampate = 10,
    };

    DbConnessioni *db = nullptr;
    QString conn;         // key of the company connection
    int numDecMon = 2;    // decimals of the company's currency
    QString arrotIvaEuro; // personal setting "ArrotIvaEuro" (how ScorporaIva rounds)
    QDate dataDa, dataA;  // registration dates, both included
    int filtroStato = FiltroNonStampate;
    // The purchases' filter where it is not the sales' one: the register's preliminary print counts
    // every purchase of the period (FiltroTutte), since its final print follows the purchases' own.
    std::optional<int> filtroStatoCosti;
    QString attivita; // VAT activity (LibriIva.Attivita, IvaRiep and IvaDichPeriod rows)
    int anno = 0;     // year of the IvaRiep and IvaDichPeriod rows
    QString prefisso; // protocol prefix of one book; empty: every book of the activity
};

// The margin-scheme figures of a period (art. 36 D.L. 41/1995): sales less costs less the credit
// carried from the previous period gives the gross margin; a positive margin is split over the
// margin VAT rates and its VAT extracted, a negative one becomes a cost credit for the next period.
struct FigureMargine {
    QList<ScIvaMargine> ocCollIvaMarg; // one record per margin rate, in ascending rate order
    Valuta odTotValCessioni;           // normal margin-scheme sales (MargNormExp "N"), taxable plus VAT
    Valuta odTotValCessioniExp;        // export margin-scheme sales ("E")
    Valuta odTotGenAcquisti;           // normal margin-scheme purchases, the costs ("N")
    Valuta odTotGenAcquistiExpo;       // margin-scheme purchases "E", printed as imports
    Valuta odTotImponAcquisti;         // taxable amount of the margin-scheme purchases, "N" and "E"
    Valuta odCredIniMargine;           // the year's initial margin credit (IvaRiep.CredIniMargine)
    Valuta odCredPrecMargine;          // the credit carried from the previous period
    Valuta odDifferenza;               // sales less costs
    Valuta odMargineLordo;             // the difference less the previous credit
    Valuta odCreditoDiCosto;           // minus a negative gross margin, else 0
    Valuta odImponibileMarg;           // sum of the records' taxable parts
    Valuta odImpostaMarg;              // sum of the records' VAT: the margin VAT of the period

    // The figures of a year (CalcMargineAnno): its margin is the sum of the margins its periods taxed,
    // so the excess of costs carried into the next year (odCreditoDiCosto) is netted against none of
    // it, and the margin is the difference less the previous credit plus that excess.
    bool obAnno = false;
    // No IvaRiep row for the year and activity: the credits, the difference, the margin and its
    // split are 0 and must not be stored as the period's figures.
    bool obDatiInizialiMancanti = false;
    QStringList osAvvisi; // notices for the user, in Italian
    // A database failure, or the entries of the settlement's filter whose state the rule cannot read:
    // the figures stop where it happened.
    QString osErrore;

    // The figures are complete and may be stored with the period.
    bool Memorizzabili() const { return osErrore.isEmpty() && !obDatiInizialiMancanti; }
};

namespace mainStLumbra
{

// The key of a margin rate: the rate in the locale-independent form without blanks (22, 4, 10.5).
QString ChiaveAliqMargine(double pdAliquota);

// Computes the margin-scheme figures of the period, activity and entries of the request. Reads
// the company database and writes nothing; shows no window.
FigureMargine CalcMarginePeriodo(const RichiestaMargine &pgRichiesta);
// The figures of the annual closing over the request's dates (the year): computed period by period
// (months, or quarters for a quarterly payer) with each period's credit of cost carried into the
// next, as the year's settlements computed them (art. 36 c. 6 D.L. 41/1995). The margin and its VAT
// are the sums of the periods' positive margins and of their VAT; the credit of cost is the last
// period's, carried into the next year; the difference and the previous credit are the year's.
FigureMargine CalcMargineAnno(const RichiestaMargine &pgRichiesta);

// The margin-scheme purchases that the costs of the request count, but for their state: those that
// no final print of their register has taken yet (neither "S" nor "E"), which the costs of a final
// print (FiltroRegistroDefinitivo) leave out. "Reg.Nr. 40 Anno 2024, protocollo BU/3" each, by
// protocol. Empty on success, else the reading error.
QString AcquistiNonStampati(const RichiestaMargine &pgRichiesta, QStringList &documenti);

} // namespace mainStLumbra

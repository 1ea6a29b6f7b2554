#pragma once

#include "LetturaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "scChiuIvaDati.h"

// What the steps of one computation share: the request, the figures being filled and the reads
// of the stored rows of the year.
struct ContestoCalcolo {
    const ChiuIva::RichiestaLiquidazione &r;
    scChiuIvaDati &d;
    LetturaDichPeriod lettura;
    QStringList avvisi; // what the run says once the period is computed
    // The year's opening credit the steps count: the initial VAT data's, or on a reprint the one the
    // stored periods took (CreditoAnno::Memorizzato), whatever the data say now.
    Valuta creditoInizioAnno;

    qint16 Periodo() const { return r.periodo.periodo; }
    bool Annuale() const { return r.periodo.Annuale(); }
    bool Mensile() const { return r.tipoLiq.compare(u"M", Qt::CaseInsensitive) == 0; }
    bool Trimestrale() const { return r.tipoLiq.compare(u"T", Qt::CaseInsensitive) == 0; }
    Valuta Lire(Valuta importo) const { return ChiuIva::ArrotondaLire(importo, r.lireEuro); }
    // A reprint of a stored settlement: every kind but the recalculation and the ordinary side of a
    // 74-ter activity, which stores nothing of its own.
    bool Ristampa() const
    {
        return r.periodo.tipoElab == ChiuIva::TipoElab::Ristampa &&
               r.periodo.tipoChiusura != ChiuIva::TipoChiusura::Ricalcolo && !r.periodo.LatoNormale74Ter();
    }
};

// A stored value the computation cannot read (a flag no rule reads), or a request set against what
// was stored, named: the computation stops and says it alone, with no step's words before it.
struct DatoIlleggibile {
    QString testo;
};

// The lines carried from the earlier periods of the year (steps of the computation).
namespace RigheRiportate
{

void DebitoCreditoPrecedente(ContestoCalcolo &c); // VP15
void CreditiInfrannualiPrecedenti(ContestoCalcolo &c);
void CreditoCompensabile(ContestoCalcolo &c);  // the yearly credit and VP16, or the annual sums
void AccontoEVersato(ContestoCalcolo &c);      // VP20
void InteressiTrimestrali(ContestoCalcolo &c); // VP19
void CreditoRimborso(ContestoCalcolo &c);      // VP30
void CreditiF24Infrannuali(ContestoCalcolo &c);
void CreditoF24(ContestoCalcolo &c);

} // namespace RigheRiportate

#pragma once

#include "Valuta.h"
#include "Variant.h"

#include <QDate>
#include <QString>

// The state the settlement window keeps for the steps of a run: filled by its load, its options
// and the readers of the year's data, read and filled by the run.
struct StatoChiuIva {
    QString msTitoloForm;

    // Print destination: a settlement print went to the preview, whose window closes with this
    // one; the destination switched to the preview by "&Stampa a Video" and the one to give back.
    bool mbVStampaCaricata = false;
    bool mbStaVidTemp = false;
    int miStaVidPrec = 0;

    // Year, activity and period as they were when their field got the focus.
    qint16 miAnnoPrec = 0;
    QString msAttivitaPrec;
    qint16 miPeriodoPrec = 0;

    QString msFormVal; // amount mask of the company currency
    QString msChiaveTotAcq;
    QString msChiaveTotVen;
    QString msChiaveTotCor;
    QString msIvaCassaAttiva; // "CoGe.IvaCassaAttiva": "N" no cash-basis VAT
    QString msStaPagFisc;     // personal setting "StaPagFisc": "Stampa numero pagina" starts ticked

    // General data of the periodic return (IvaDichPeriodGen).
    QString msLireEuro; // "L" lire, "E" euro
    QString msBanca;
    QString msAbiVersam;
    QString msCabVersam;

    // The year's initial VAT data of the activity (IvaRiep); msTipoLiq is "" until read, and
    // msDatiInizialiMancanti then says why no run can settle by them: the row is missing, or its
    // kind is neither "M" nor "T".
    QString msPlafond;
    QString msTipoLiq; // "M" monthly, "T" quarterly
    QString msDatiInizialiMancanti;
    // The general data of the return (IvaDichPeriodGen) hold a flag that its one reading places
    // nowhere: why no run settles by them, empty when none.
    QString msDatiGeneraliIgnoti;
    double mdPercDetrAcq = 0;
    double mdPercRecVend = 0;
    Variant mvDataUltAgg;
    Variant mvDataUltChius;
    qint16 miUltPerElab = 0;
    Valuta muImpMinVersIva;
    Valuta muCreditoInizioAnno;
    double mdIncrIvaTrim = 0;
    QString msArt74Ter; // "S": article 74-ter activity
    qint16 miArt74UltPerElab = 0;
    double mdArt74TerCredCosIni = 0;

    // The VAT register that carries the settlement's pages: its last page, kind ("V" or "C",
    // empty when none) and prefix.
    qint32 mlUltPagRegIva = 0;
    QString msTipoRegUltPag;
    QString msPrefUltPag;

    // The period's first and last day (of the year at the annual closing), and the first date the
    // cash-basis update has not processed (31/12/2999 when none).
    QDate mtDataIniPer;
    QDate mtDataFinPer;
    QDate mtPrimaDataNonAggCassa;

    // The progressives the totals read: the real tables or their working twins.
    QString msTabIvaProg;
    QString msTabIvaProgPeriod;
};

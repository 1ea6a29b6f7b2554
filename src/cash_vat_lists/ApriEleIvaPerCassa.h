#pragma once

#include "EleIvaPerCassaSql.h"
#include "Globali.h"

#include <QString>

class DbConnessioni;
class IApritoreEleIvaPerCassa;
class frmEleIvaPerCassa;

// What the settlement's other data hand to the collections list.
struct DatiEleIvaPerCassa {
    qint16 oiAnno = 0;
    qint16 oiPeriodo = 0; // the settlement period: a month, or a quarter when osTipoLiq is "T"
    QString osTipoLiq;    // the settlement kind of the activity's year ("T" quarterly)
    QString osAttivita;   // the settlement's VAT activity
    // A trial settlement: the tables are the working twins, and the real rows of the invoices
    // without a working copy are listed with them.
    bool obAppo = false;
    QString osMovPnCassaTes = EleIvaPerCassaSql::TabTes;
    QString osMovPnCassaIncassi = EleIvaPerCassaSql::TabIncassi;
    QString osMovPnCassaIncDet = EleIvaPerCassaSql::TabIncDet;
    QString osKeySec;
    DbConnessioni *db = ggDbase;
    QString conn = gsConnAzie;
};

// Opens the collections list ("&Mostra iva per cassa del periodo"): creates the window unless
// the program has one, sets its members with both toggles off, builds the list and shows the
// window without waiting. The opener then disables itself; the list calls its
// DopoMostraEleIvaPerCassa once when it closes. The window, or nullptr without an opener.
frmEleIvaPerCassa *ApriEleIvaPerCassa(const DatiEleIvaPerCassa &dati, IApritoreEleIvaPerCassa *apritore);
// The list window now open, nullptr when none.
frmEleIvaPerCassa *EleIvaPerCassaAperto();

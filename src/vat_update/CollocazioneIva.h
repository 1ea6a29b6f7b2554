#pragma once

#include "DbDialetto.h"

#include <QDate>
#include <QString>
#include <QVariantList>

// Which VAT year and month a registration falls in: its own VAT year (MovPnTes.AnnoIva) when set
// and not 0, else the year of its registration date; its own VAT month (PeriodoIva) when set and
// not 0, else the month of that date. The one rule of the decision (DestinazioneIva, through
// RigaSelIva), written here in C++ and in SQL, so that a range's selection, a period's census and
// the searches for what is not updated take the rows the decision places in their months.
//
// A registration falls in no month when the rule gives no year from 1 on or no month 1 to 12 (a
// VAT period that is no month, a negative VAT year, no date where the date is asked): its readers
// name it by its registration date, or by its year when it has no date.
namespace CollocazioneIva
{

// A VAT year and month as the rule gives them; 0 when it gives none.
struct Mese {
    int anno = 0;
    int mese = 0;

    bool Valido() const { return anno >= 1 && mese >= 1 && mese <= 12; }
    int Chiave() const { return anno * 100 + mese; }
};

Mese Di(int annoIva, int periodoIva, const QDate &dataReg);

// Whether its own VAT year or month places it (the date then gives at most the other half): a
// VAT year from 1 on with a VAT month that is none or a month, or a VAT month alone. Else its date
// alone places it, or it falls in no month and is named by its date.
bool PerProprioPeriodo(int annoIva, int periodoIva);

// The year a registration without a registration date is named in: its VAT year from 1 on, else
// its own year.
int AnnoSenzaData(int annoIva, int anno);

// A range of VAT months, both ends included.
struct Mesi {
    int annoDa = 1, meseDa = 1;
    int annoA = 1, meseA = 1;

    // The months of the days from da to a.
    static Mesi DelleDate(const QDate &da, const QDate &a);
    // From meseDa to meseA of one year.
    static Mesi DellAnno(int anno, int meseDa, int meseA);
    // Every month up to the given one.
    static Mesi FinoA(int anno, int mese);
    QDate PrimoGiorno() const { return QDate(annoDa, meseDa, 1); }
    QDate UltimoGiorno() const { return QDate(annoA, meseA, 1).addMonths(1).addDays(-1); }
    bool Contiene(const Mese &m) const
    {
        return m.Valido() && m.Chiave() >= annoDa * 100 + meseDa && m.Chiave() <= annoA * 100 + meseA;
    }
};

// A condition on MovPnTes and its bound values, in order.
struct Condizione {
    QString sql;
    QVariantList valori;
};

// SQL, on MovPnTes. The registrations whose own VAT year or month places them in the months: one
// disjunct for each way, each on the index of AnnoIva and PeriodoIva.
Condizione ProprioPeriodoNei(DbDialetto::Motore motore, const Mesi &mesi);
// The registrations whose own VAT year and month do not place them (PerProprioPeriodo false)
// registered on the days from da to a (an invalid end is open): their date places them, or names
// them. On the date index.
Condizione PerDataNeiGiorni(DbDialetto::Motore motore, const QDate &da, const QDate &a);
// The registrations the rule places in the months: the two above over the months' days.
Condizione Nei(DbDialetto::Motore motore, const Mesi &mesi);
// The registrations without a registration date that the rule places in no month, by the year
// they are named in (AnnoSenzaData) from annoDa to annoA.
Condizione SenzaDataNegliAnni(DbDialetto::Motore motore, int annoDa, int annoA);
// The month a registration falls in as year * 100 + month, on the rows ProprioPeriodoNei takes.
QString ChiaveProprioPeriodo(DbDialetto::Motore motore);

} // namespace CollocazioneIva

#pragma once

#include "Valuta.h"

#include <QString>

class DbConnessioni;
class scChiuIve;

// The taxable base of a travel agency's trips inside the EU, or its credit of cost (art. 74-ter
// DPR 633/1972), from the trip amounts of the article 74-ter closing's totals: the print shows
// these lines, and the settlement window checks the base before it prints.
namespace ChiuIva
{

struct FigureArt74Ter {
    Valuta r1, c1;  // receipts and costs of trips entirely inside the EU
    Valuta r2, c2;  // entirely outside the EU
    Valuta r3, c3;  // mixed trips
    Valuta m1, m2;  // costs of mixed trips, EU and non-EU part
    double p = 0;   // percentage of EU costs in the mixed costs, a whole number
    Valuta rm;      // receipts of mixed trips attributed to the EU
    Valuta t8;      // receipts in the EU
    Valuta t8bis;   // receipts outside the EU
    Valuta t9;      // deductible costs
    Valuta k;       // credit of cost carried in
    Valuta lordo;   // gross base (VAT included), 0 when costs exceed receipts
    Valuta credito; // credit of cost of the period
};

// Receipts come from the sales and receipts totals, costs from the purchases totals; k is the
// credit of cost carried in. decimali and perEccesso round the receipts attributed to the EU.
FigureArt74Ter CalcolaArt74Ter(const scChiuIve &totali, Valuta k, int decimali, bool perEccesso);

// The rate of the VAT code marked as the travel agencies' (TabIva.A74IvaArt74Ter "S"; the first
// by its code when several are), and whether there is one; without one, the first taxable code
// at the ordinary rate of 22 %, the one to mark. A marked code whose rate is Null or no number has
// no rate (senzaAliquota, codice names it), one below 0 no rate the margin's VAT can be computed by
// (negativa). errore holds a failed read.
struct AliquotaArt74Ter {
    bool trovata = false;
    double aliquota = 0;
    bool senzaAliquota = false;
    bool negativa = false;
    QString codice;
    QString codiceOrdinario;
    QString errore;
};
AliquotaArt74Ter LeggiAliquotaArt74Ter(DbConnessioni &db, const QString &conn);

// The credit of cost stored with a period's article 74-ter settlement (0 without the row).
struct CreditoCostoArt74Ter {
    Valuta credito;
    QString errore;
};
CreditoCostoArt74Ter LeggiCreditoCostoArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno,
                                               const QString &attivita, qint16 periodo);

// Whether the "Art. 74 Ter" closing whose figures the summary closing of a period reads has run
// definitively: a period's (1 to 12) once the activity's last 74-ter period closed
// (IvaRiep.Art74UltPerElab) reaches it; the year's (periodo 0) once its row (period 13) was
// stored by a definitive run or transmitted. errore holds a failed read.
struct ChiusuraArt74Ter {
    bool definitiva = false;
    QString errore;
};
ChiusuraArt74Ter LeggiChiusuraArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno,
                                       const QString &attivita, qint16 periodo);

} // namespace ChiuIva

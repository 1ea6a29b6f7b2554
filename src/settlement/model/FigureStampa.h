#pragma once

#include "IndiciDitta.h"
#include "Valuta.h"
#include "mainStLumbraMargine.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbConnessioni;
class scChiuIvaDati;
class scChiuIve;

namespace ChiuIva
{
struct PeriodoLiquidazione;
}

// What the definitive print of a stored settlement printed beyond the columns of its row: the opening
// credit it counted, the compensable credit, whether the credit came from the earlier periods, the
// year's VAT paid and its interest, the infra-annual totals, the minimum payment, the plafond available,
// the purchases' pro-rata percentage (the activity's, and each purchase register's with its deductible
// VAT), the margin-scheme block, the credit of cost carried into an "Art. 74 Ter" closing and the
// payment's words. The definitive keeps them with its row, in the same transaction
// (IvaDichPeriodStampa), with the row's return lines as a reprint reads them back; the reprint prints
// them again instead of deriving them from data that may have changed since.
namespace FigureStampa
{

// How a reprint found what its definitive kept.
enum class Stato {
    Conservate, // kept, with the row as it was stored: printed as kept
    Mancanti,   // a row stored by an earlier build, which kept nothing
    Cambiate,   // the row's return lines differ from those the figures were kept with
};

// The purchases' deduction as the sheet prints it beside the kind totals (art. 19-bis DPR 633/1972): each
// purchase entry's percentage (the kind total's and each register's), whether it is the register's own,
// and the deductible VAT its line prints; how many percentages the deduction took and the first of them,
// which the total line prints when it took one.
struct Detrazione {
    struct Voce {
        QString chiave; // the entry's key in the totals
        bool propria = false;
        double percentuale = 0;
        Valuta detraibile;
    };
    QList<Voce> voci;
    qint16 unica = 0;
    double percUnica = 0;
};
// The purchase entries' deduction in the totals, with the count and the first of the percentages applied.
Detrazione DetrazioneDi(const scChiuIve &totali, qint16 unica, double percUnica);
// Puts a deduction back into the purchase entries the totals hold.
void Riporta(const Detrazione &detrazione, scChiuIve &totali);

// What an ordinary closing's sheet prints from its totals rather than from the closing's data: the
// purchases' deduction by register, and the margin-scheme block (art. 36 D.L. 41/1995): the credit
// carried in, the gross margin, its taxable part and VAT by rate, the credit carried on.
struct Foglio {
    Detrazione detrazione;
    FigureMargine margine;
};

// The kept figures of the run's data, as text; art74Ter for an "Art. 74 Ter" closing, whose sheet takes
// nothing from foglio (none may be given).
QString Figure(const scChiuIvaDati &d, bool art74Ter, const Foglio *foglio);
// Puts the kept figures back into d and, where the text holds them, into foglio (what the run derived).
// A text kept before the deduction by register or the margin block was kept leaves that part as it is.
// Empty when they all went back, else the words that name the text no reading places.
QString Ripristina(const QString &figure, bool art74Ter, scChiuIvaDati &d, Foglio *foglio = nullptr);

struct Conservate {
    bool trovate = false;
    QString figure; // Figure()'s text
    QString righe;  // the row's return lines as the reprint read them when they were kept
};
// Whether this login keeps the figures and reads them back: a company file may lack the table (the
// opening adds it when it can), and on a server the login may not be granted it.
using Accesso = IndiciDitta::Accesso;
Accesso Verifica(DbConnessioni &db, const QString &conn);

// The figures kept with the period's row; none where this login cannot read them. A failed read throws
// ErroreEsecuzione.
Conservate Leggi(DbConnessioni &db, const QString &conn, const ChiuIva::PeriodoLiquidazione &periodo);
// Replaces the figures kept with the period's row (figure empty: removes them). A failed write throws
// ErroreEsecuzione.
void Scrivi(DbConnessioni &db, const QString &conn, const ChiuIva::PeriodoLiquidazione &periodo,
            const QString &figure, const QString &righe);
// A definitive run stored without its figures, as Verifica said why: the last words of the run.
QString MsgNonConservate(const QString &perche);

// The lines a reprint's sheet prints when it could not print the kept figures; none when it did.
QStringList Nota(Stato stato, bool art74Ter);

} // namespace FigureStampa

#pragma once

#include "IndiciDitta.h"

#include <QString>
#include <QStringList>

class DbConnessioni;
class scChiuIvaDati;

namespace ChiuIva
{
struct PeriodoLiquidazione;
}

// What the definitive print of a stored settlement printed beyond the columns of its row: the opening
// credit it counted, the compensable credit, whether the credit came from the earlier periods, the
// year's VAT paid and its interest, the infra-annual totals, the minimum payment, the plafond available,
// the purchases' pro-rata percentage, the credit of cost carried into an "Art. 74 Ter" closing and the
// payment's words. The definitive keeps them with its row, in the same transaction (IvaDichPeriodStampa),
// with the row's return lines as a reprint reads them back; the reprint prints them again instead of
// deriving them from data that may have changed since.
namespace FigureStampa
{

// How a reprint found what its definitive kept.
enum class Stato {
    Conservate, // kept, with the row as it was stored: printed as kept
    Mancanti,   // a row stored by an earlier build, which kept nothing
    Cambiate,   // the row's return lines differ from those the figures were kept with
};

// The kept figures of the run's data, as text; art74Ter for an "Art. 74 Ter" closing.
QString Figure(const scChiuIvaDati &d, bool art74Ter);
// Puts the kept figures back into d. Empty when they all went back, else the words that name the text
// no reading places.
QString Ripristina(const QString &figure, bool art74Ter, scChiuIvaDati &d);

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

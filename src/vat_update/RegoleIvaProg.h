#pragma once

#include "RigaSelIva.h"
#include "Valuta.h"

#include <QStringList>
#include <array>
#include <optional>

// Where the amounts of one VAT line go in its VAT progressive row (IvaProg and its twin):
// the thirteen ordered column rules, kept free of the database so that the cash-basis
// invoice pass applies exactly the same routing.
namespace RegoleIvaProg
{

// Amount columns of IvaProg that the rules write, in this order.
enum Colonna {
    Imponibile,
    Imposta,
    ImponibileND,
    ImpostaND,
    ImponibCee,
    ImpostaCee,
    ImponibRevCharge,
    ImpostaRevCharge,
    ImponibAutImpNoCee,
    ImpostaAutImpNoCee,
    ImponibAutImpRSM,
    ImpostaAutImpRSM,
    ImponibSosp,
    ImpostaSosp,
    ImponibSplitPayIncSosp,
    ImpostaSplitPayIncSosp,
    ImponibSplitPay,
    ImpostaSplitPay,
    ImponibSospIncPag,
    ImpostaSospIncPag,
    ImponibSospIncPagAnno,
    ImpostaSospIncPagAnno,
    ImponibTrasp,
    ImpostaTrasp,
    BaseVentilaz,
    ImponibIvaCassa,
    ImpostaIvaCassa,
    NumColonne
};

// Column names, indexed by Colonna.
const QStringList &NomiColonne();

// The amount each column receives from a line (nullopt = the column is not touched).
using Importi = std::array<std::optional<Valuta>, NumColonne>;

// The ordered rules for one line. With cassa set (the cash-basis invoice pass) an ordinary
// line carrying VAT goes to the cash-basis pair instead of Imponibile/Imposta.
Importi Ripartisci(const RigaSelIva &r, bool cassa = false);

} // namespace RegoleIvaProg

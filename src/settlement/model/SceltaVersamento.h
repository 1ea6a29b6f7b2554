#pragma once

#include "Valuta.h"

#include <QString>
#include <optional>

class LetturaDichPeriod;

namespace ChiuIva
{
struct PeriodoLiquidazione;
}

// The choice a stored period keeps in IvaDichPerCamp2: its payment made with it ("N") or left to the
// annual closing ("S", "Non aggiornare l'iva versata", its payment block stored empty). A quarterly
// payer's annual closing counts the fourth quarter as it was stored, and the settlement window
// proposes its boxes from it.
namespace SceltaVersamento
{

struct Memorizzata {
    // The period's row holds its result: a settlement of the period stored it.
    bool riga = false;
    // True when left to the annual closing; nullopt when the row's value is none the reading places
    // (Null and blanks included), named in illeggibile.
    std::optional<bool> conLAnnuale;
    QString illeggibile;
    Valuta ivaDovuta; // IvaDovutaPer
    Valuta versato;   // ImpVersato
    Valuta interessi; // Interessi
};

// The period's stored choice; a failed read throws ErroreEsecuzione.
Memorizzata Leggi(const LetturaDichPeriod &lettura, qint16 anno, qint16 periodo);

// A quarterly payer's trial or definitive annual closing of anno with "Tener conto dell'IVA versata nel
// 4o trimestre" ticked or not (tenerConto) against its stored fourth quarter: the words that stop it when
// the box says otherwise than the quarter, or the quarter cannot say; empty when they agree or no fourth
// quarter is stored.
QString ControllaTenerConto(const Memorizzata &quarto, qint16 anno, bool tenerConto, const QString &formato);

// The same for a run of any kind: only a quarterly payer's trial or definitive annual closing that takes the
// year's payments (not its reprint, nor the "Art. 74 Ter" closing's own run) is checked. A failed read throws
// ErroreEsecuzione.
QString ControllaAnnuale(const LetturaDichPeriod &lettura, const ChiuIva::PeriodoLiquidazione &periodo,
                         const QString &tipoLiq, bool tenerConto, const QString &formato);

} // namespace SceltaVersamento

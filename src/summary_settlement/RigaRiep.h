#pragma once

#include "RichiestaRiep.h"
#include "StatoRiep.h"
#include "Valuta.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

class DbConnessioni;

namespace ChiuIva
{
struct DecimaliValuta;
}

// One stored row of the summary settlement (IvaDichPeriodRiep). A column a row kind does not
// write stays without a value (Null). CreditoAnnoPrec: on the annual row the firm's credit of the year;
// on a periodic row the part of it taken in up to its period, Null when summed while the credit was not
// known (CreditoRiep).
struct RigaRiep {
    qint16 Anno = 0;
    qint16 NumCom = 0;
    std::optional<qint16> Modulo;
    std::optional<qint16> Mese;
    std::optional<double> Trimestre;
    std::optional<Valuta> OpAttive, OpPass, IvaDebPeriodo, IvaCredPeriodo, DebRisultPeriodo,
        CredRisultPeriodo;
    std::optional<Valuta> CreditoAnnoPrec, IvaDichPerImp13;
    std::optional<QString> IvaDichPerCamp3;
    std::optional<Valuta> CreditIvaComp;
    std::optional<QString> IvaDichPerCamp4, IvaDichPerCamp6, IvaDichPerCamp7;
    std::optional<Valuta> CredSpecDetr, CreditoCompRimasto, IvaNonVersMin, CreditoPrec, Interessi;
    std::optional<Valuta> IvaDovutaPer, IvaCreditoPer, ImpVersato, IvaDichPerImp8, ImpDaVersare;
    std::optional<Valuta> AccontoVers, CredRimb, CredF24, IvaDichPerImp6;

    // Every column with its value in the table's order; Null where the row has none.
    QList<std::pair<QString, Variant>> Colonne() const;
};

// Where a row stands in its computation.
struct PosizioneRiga {
    int piEleVet = 1;             // the slot, 1 to 3
    qint16 piNumCom = 0;          // the quarter of the month (not read for the annual row)
    qint16 piMese = 0;            // the requested month
    bool pbMensile = false;       // monthly activities took part
    bool pbMeseTrimUnico = false; // the slot-1 row carries the quarterly activities too
    Valuta puInteressi;           // annual row: the year's interest on the quarterly activities
};

struct RigaComposta {
    RigaRiep riga;
    RiportatiRiep riportati; // what the next row of the same computation starts from
    // A payment kept from the row summed before that differs from what the row would pay now: that amount.
    std::optional<Valuta> versatoCalcolato;
    // A periodic row: what its sheet prints beyond its columns.
    FigureRiep figure;
};

namespace ChiRiep
{

// The summary communication is kept in euro: its minimum payment and its interest are the euro
// ones.
inline constexpr QStringView LireEuro = u"E";

// The row of one slot: a function of the request, the summary state (the slot, the marks, the
// parameters and the amounts carried in) and the row's place; nothing is read or written.
RigaComposta ComponiRiga(const RichiestaRiep &richiesta, const StatoRiep &stato,
                         const PosizioneRiga &posizione, const ChiuIva::DecimaliValuta &decimali);

// Writes the row; false with the database's text in errore.
bool InserisciRiga(DbConnessioni &db, const QString &conn, const RigaRiep &riga, QString *errore);

} // namespace ChiRiep

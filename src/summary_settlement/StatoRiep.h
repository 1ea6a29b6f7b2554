#pragma once

#include "FigureStampaRiep.h"
#include "Valuta.h"

#include <QHash>
#include <QString>
#include <array>

// The amounts one summary slot collects from the activities' stored settlements: slot 1 the
// monthly activities, slot 2 the quarterly ones, slot 3 the quarterly ones whose fourth quarter
// was stored without updating the VAT paid.
struct SlotRiep {
    Valuta muOpAttive;
    Valuta muOpPass;
    Valuta muIvaDebPeriodo;
    Valuta muIvaCredPeriodo;
    Valuta muDebRisultPeriodo;
    Valuta muCredRisultPeriodo;
    Valuta muCredSpecDetr;
    Valuta muAccontoVers;
    Valuta muIvaDichPerImp13;
    Valuta muIvaDichPerImp6;
    Valuta muCredF24;
    Valuta muCredRimb;
    Valuta muCreditIvaComp;
    Valuta muInteressi;  // annual only: interest of the year's stored rows
    Valuta muImpVersato; // annual only: VAT paid in the year's stored rows

    // Adds the operations and the VAT of the period, then works the period's result out again
    // from the running sums: debit when the VAT due is above the deductible VAT, else credit.
    void SommaOperazioni(Valuta opAttive, Valuta opPass, Valuta ivaDeb, Valuta ivaCred);
    void SommaOperazioni(const SlotRiep &altro);
    // Adds the credits and payments of another slot: with the previous year's credit used in a
    // period, with the year's interest and VAT paid in the annual summary.
    void SommaVersamenti(const SlotRiep &altro, bool annuale);
};

// What one written row hands to the next row of the same computation.
struct RiportatiRiep {
    Valuta muIvaNonVersMin;      // debt carried because it was not above the minimum payment
    Valuta muCreditoPrec;        // credit of the previous row
    Valuta muCreditoCompRimasto; // offsettable credit left
    // The part of the firm's opening credit that enters with the next row, known since the rows before
    // it were summed (negative: taken off what is left of it, the credit lowered since).
    Valuta muCreditoAnnoNuovo;
    // The F24 offsets of the credit that earlier periods made while it was not known beyond what it held:
    // charged to the next row, as offsets beyond the credit are.
    Valuta muF24Oltre;
    // Those the credit took: printed by the next row.
    Valuta muF24Tolti;
};

// The summary state of one window: the slots, the marks of the period, the parameters read from
// IvaRiep and the amounts carried from row to row. A computation resets it at its start.
struct StatoRiep {
    std::array<SlotRiep, 3> mSlot;
    bool mbMensile = false; // monthly activities took part
    bool mbIvaDichPerCamp3 = false;
    bool mbIvaDichPerCamp6 = false;
    QString msIvaDichPerCamp7;
    bool mbPrimoNoForz = false;       // first period after the mark "previous year's credit forced"
    Valuta muImpMinVersIva;           // minimum payment of the reference activity
    double mdIncrIvaTrim = 0;         // interest percentage of the quarterly settlements
    Valuta muCreditoAnnoPrec;         // the firm's opening credit of the year
    bool mbCreditoAnnoIgnoto = false; // not known: the year before has summary rows, not its annual
    bool mbCreditoAnnoEntra = false;  // the opening credit enters with this computation's rows
    // The periodic rows: the part of the firm's credit taken in up to them (CreditoAnnoPrec); summed without
    // the credit (mbSenzaCredito) they keep none, and their F24 offsets of it are not charged to them: the
    // row that takes the credit in takes them off it.
    Valuta muCreditoAnnoRiga;
    bool mbSenzaCredito = false;
    // What the request takes in of the credit (entering with its first row) and the earlier offsets
    // beyond it, charged to that row.
    Valuta muCreditoAnnoNuovo;
    Valuta muF24Oltre;
    Valuta muF24Tolti; // the earlier offsets the credit took
    // The payments the request's rows stored, by module (-1 the row without one): a request summed again
    // with the paid field empty keeps them.
    QHash<int, Valuta> mVersati;
    RiportatiRiep mRiportati;
    // What the sheets of the rows written print beyond their columns, by module (FigureStampaRiep::Modulo).
    QHash<qint16, FigureRiep> mFigure;
    Valuta muCreditIvaCompPrec; // previous year's credit already used in the year
    bool mbRistampa = false;    // the user chose to print again the rows stored, as they are

    // Slot 1, 2 or 3.
    SlotRiep &Slot(int p) { return mSlot.at(std::size_t(p - 1)); }
    const SlotRiep &Slot(int p) const { return mSlot.at(std::size_t(p - 1)); }
};

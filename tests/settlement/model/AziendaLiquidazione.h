#pragma once

#include "AziendaProva.h"

#include <QMap>
#include <QVariant>

// A company database for the settlement: the year's initial VAT data of an activity and the
// stored settlement rows of its periods, written as the bookkeeping would leave them.
class AziendaLiquidazione : public AziendaProva
{
public:
    using AziendaProva::AziendaProva;

    inline static const QString Att = QStringLiteral("01");

    // IvaRiep of the year for activity "01", with the further columns given.
    void DatiIva(int anno, const QString &tipoLiq, const QMap<QString, QVariant> &colonne = {});
    // A stored settlement row (IvaDichPeriod) with the columns given; the others stay Null.
    void Riga(int anno, int periodo, const QMap<QString, QVariant> &colonne);
    // The row as a store of the period's figures leaves it: every amount it writes 0 and the payment
    // block written ("IvaDichPerCamp2" "N"), but for the columns given.
    void RigaMemorizzata(int anno, int periodo, const QMap<QString, QVariant> &colonne);
    // One value of a query (an invalid QVariant when there is no row).
    QVariant Valore(const QString &sql);
    QVariant Colonna(int anno, int periodo, const QString &colonna);
    QVariant ColonnaRiep(int anno, const QString &colonna);

    static QVariant M(const char *euro) { return QVariant(E(euro).aDouble()); }
};

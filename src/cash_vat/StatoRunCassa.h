#pragma once

#include "Data.h"
#include "LettoreParametri.h"
#include "StatoRunIva.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace IvaPerCassa
{
class SimulazioneCassa;
}

// The journal host's hooks of the VAT giro entry. This program numbers, stores, posts and
// deletes no journal registration: by default the numbering answers 0 (none), so no giro entry
// is ever written, and the deletion refuses.
struct GanciPrimaNota {
    // Next registration number of the year (0: none can be given).
    std::function<qint32(qint16 anno, bool azzera)> proxNumReg;
    // Stores the prepared header row (MovPnTes fields by name) under its number.
    std::function<void(const QVariantMap &testata)> scriviNumReg;
    // Posts the registration; errori counts its errors, avviso and errore explain.
    std::function<void(qint16 anno, qint32 numReg, QString &avviso, int &errori, QString &errore)>
        registraMovimento;
    // Deletes a registration: false with its reason.
    std::function<bool(qint16 anno, qint32 numReg, QString &errore)> cancRegPrimaNota;

    // The program's own hooks.
    static GanciPrimaNota Programma();
};

// What one run of the cash-basis engine works with: the VAT update's run state (connection,
// progressive tables, mode, sign, currency decimals, plafond setting, progress) with the
// cash-basis tables of the run, the date up to which the run brings the cash register, the
// settings the caller reads for it and the run's error text. Passed to every routine of the
// engine instead of living in program-wide variables.
struct StatoRunCassa : StatoRunIva {
    // Cash-basis register of the run: the real tables, or their working twins in a simulation.
    QString tabCassaTes = QStringLiteral("MovPnCassaTes");
    QString tabCassaDet = QStringLiteral("MovPnCassaDet");
    QString tabCassaInc = QStringLiteral("MovPnCassaIncassi");
    QString tabCassaIncDet = QStringLiteral("MovPnCassaIncDet");
    // The last cash-basis update, moved to the end of the range before the expiry pass of an
    // update: a residual falls due when its effective expiry date is on or before it.
    QDate dataUltAggCassa = Data::Vuota();
    // A run with every state replays this year from 1 January (a recalculation): headers copied
    // from the real table bring only what was dated before it. 0 for any other run.
    qint16 annoRicalcolo = 0;
    // Decimals of the euro: balances, residuals and allocations are rounded to them.
    int numDecEuro = 2;
    // Personal settings: "ArrotIvaEuro" (VAT rounded away from zero when "S", used by the
    // scorporo) and "ArrotPercInc" of section "PN" (kept with the run; no routine rounds by it).
    QString arrotIvaEuro;
    QString arrotPercInc = QStringLiteral("N");
    // Company parameters of the menu ("CauCon.*", "CoGe.*").
    LettoreParametri leggiParam;
    // The working date the menu gives the program.
    QDate dataLav;
    // The journal hooks of the giro entry.
    GanciPrimaNota ganci = GanciPrimaNota::Programma();
    // The run's error text: every routine appends its lines, each beginning with CRLF.
    QString msgErr;
    // A simulation's own reads kept from one run to the next (IvaPerCassa::NuovaSimulazione); a
    // real run keeps only those of its invoice pass.
    std::shared_ptr<IvaPerCassa::SimulazioneCassa> simulazione;
    // Set by the driver: the run works inside its one transaction of a simulation.
    bool nelGiorno = false;

    QString Parametro(const QString &nome) const
    {
        return leggiParam ? leggiParam(nome, QString()) : QString();
    }

    // The table set of a run: the working twins in a simulation.
    void ImpostaTabelleCassa(bool simulazione)
    {
        ImpostaTabelle(simulazione);
        tabCassaTes = simulazione ? QStringLiteral("MovPnCassaTesApp") : QStringLiteral("MovPnCassaTes");
        tabCassaDet = simulazione ? QStringLiteral("MovPnCassaDetApp") : QStringLiteral("MovPnCassaDet");
        tabCassaInc =
            simulazione ? QStringLiteral("MovPnCassaIncassiApp") : QStringLiteral("MovPnCassaIncassi");
        tabCassaIncDet =
            simulazione ? QStringLiteral("MovPnCassaIncDetApp") : QStringLiteral("MovPnCassaIncDet");
    }
};

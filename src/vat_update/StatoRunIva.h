#pragma once

#include "CensimentoIva.h"
#include "DestinazioneIva.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class DbConnessioni;

// What one run of the VAT update (or of the cash-basis invoice pass) works with: the
// connection, the table set, the mode, the sign and the settings. Passed explicitly to every
// step instead of living in program-wide variables.
struct StatoRunIva {
    // The company connection: transactions go through it, statements through its database
    // (db, which AggioIva::AggiornaIva fills from connessioni and conn).
    DbConnessioni *connessioni = nullptr;
    QString conn;
    // The terminal, named to another terminal that finds a real run's lock held.
    QString terminale;
    QSqlDatabase db;
    // Table set: the real progressives, or their working twins in a simulation.
    QString tabIvaProg = QStringLiteral("IvaProg");
    QString tabIvaProgPeriod = QStringLiteral("IvaProgPeriod");
    bool simula = false;
    bool tuttiStati = false;
    // Sign "+" adds the lines; any other sign takes them back.
    bool piu = true;
    // The settings of a run as a caller without the program's frame gives them (tests, benchmarks,
    // the demo generator). Without them AggioIva::AggiornaIva takes the currency's decimals from
    // the start-up settings (giNumDecMon) and reads "PlafPeriodoDa" from the menu at each run,
    // failing when the menu cannot answer.
    struct Impostazioni {
        int numDecMon = 2;
        QString plafPeriodoDa;
        // The company's cash-basis scheme ("CoGe.IvaCassaAttiva", "CoGe.IvaPerCassaA").
        DestinazioneIva::Regime regime;
    };
    std::optional<Impostazioni> impostazioni;
    // Decimals of the company's currency (2 for the euro, 0 for the lira), as the run found them.
    int numDecMon = 2;
    // A real run's batch is committed at the first line of a new registration once it holds this
    // many lines, never fewer than 50 (0: 50). A simulation writes its twins once, at its end.
    int righeLotto = 0;
    // Personal setting "PlafPeriodoDa" of section "PN": "D" counts the plafond by document date;
    // as the run found it.
    QString plafPeriodoDa;
    // The company's cash-basis scheme, as the run found it: which registrations are the other engine's.
    DestinazioneIva::Regime regime;
    // Progress: lines done, total lines, caption. Optional.
    std::function<void(qint32, qint32, const QString &)> avanzamento;
    // Each registration the run names (its lines without a destination), as it names it. Optional: a
    // simulation whose caller goes on tells its user of those outside the caller's own census.
    std::function<void(const CensimentoIva::Voce &)> nominata;
    // The end message of a real run that went to its end, when it has one (registrations it leaves
    // outside the final registers, PeriodiStampati). Optional.
    std::function<void(const QString &)> avviso;
    // Test hook, called after each line with the count of lines read: a non-empty answer
    // fails the run with that description, as a database failure at that point would.
    std::function<QString(qint32)> guastoDopoRiga;

    // The table set of a run: the working twins in a simulation.
    void ImpostaTabelle(bool simulazione)
    {
        simula = simulazione;
        tabIvaProg = simulazione ? QStringLiteral("IvaProgApp") : QStringLiteral("IvaProg");
        tabIvaProgPeriod = simulazione ? QStringLiteral("IvaProgPeriodApp") : QStringLiteral("IvaProgPeriod");
    }
};

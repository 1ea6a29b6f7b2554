#pragma once

#include "LettoreParametri.h"

#include <QDate>
#include <QString>
#include <functional>

class DbConnessioni;

// What the settlement window works with: the company database, the menu's parameters and the
// cash-basis engine's search. The program fills it from its start-up values; tests from their
// company.
struct ContestoChiuIva {
    DbConnessioni *db = nullptr;
    QString conn; // key of the company connection
    // Menu parameters ("CoGe.MultiAttivita", "ditta.RegIvaVen", "Personal.<section>.§<key>"...).
    LettoreParametri leggiParam;
    // The first date before the limit ("dd/mm/yyyy", empty for none) on which the cash-basis
    // scheme has something not yet processed: true with the date in data, data untouched
    // otherwise; a failure leaves its text in errore. Without it nothing is ever pending.
    std::function<bool(QDate &data, const QString &limite, QString *errore)> cercaPrimaDataNonAggCassa;
    // This terminal's name, given to the locks of a run so that another terminal is told who
    // holds them.
    QString terminale;
    // What the simulation engines and the margin-scheme figures need of the start-up values.
    QDate dataLav;
    int numDecMon = 2;     // decimals of the company's currency
    int numDecEuro = 2;    // decimals of the euro
    QString arrotIvaEuro;  // personal setting "ArrotIvaEuro"
    QString plafPeriodoDa; // personal setting "PlafPeriodoDa" of section "PN"

    // A menu parameter, "" when there is no reader.
    QString Param(const QString &nome) const;
    // A personal setting of a section, or the default when the user has not set it.
    QString ParPers(const QString &sezione, const QString &chiave, const QString &predefinito) const;
};

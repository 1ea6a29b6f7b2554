#pragma once

#include "LettoreParametri.h"

#include <QDate>
#include <QString>

class DbConnessioni;

// What the situation window, its simulation and its print work with: the company database,
// the menu's company parameters, the working date, the currency's decimals, the personal
// settings the cash-basis engine reads and this terminal's name. The program fills it from
// its start-up values (RegistraStaIvaCassa::ContestoProgramma).
struct ContestoStaIvaCassa {
    DbConnessioni *db = nullptr;
    QString conn;                // key of the company connection
    LettoreParametri leggiParam; // "CoGe.*", "CauCon.*"
    QDate dataLav;
    int numDecMon = 2;     // decimals of the company's currency
    int numDecEuro = 2;    // decimals of the euro
    QString arrotIvaEuro;  // personal setting "ArrotIvaEuro"
    QString plafPeriodoDa; // personal setting "PlafPeriodoDa" of section "PN"
    QString terminale;     // named as the holder of the working twins' lock

    QString Param(const QString &nome) const { return leggiParam ? leggiParam(nome, QString()) : QString(); }
    // A menu parameter compared with a value without regard to case.
    bool ParamUguale(const QString &nome, const QString &valore) const
    {
        return Param(nome).compare(valore, Qt::CaseInsensitive) == 0;
    }
};

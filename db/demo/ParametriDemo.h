#pragma once

#include "OpzioniDemo.h"

#include <QList>
#include <QPair>
#include <QString>

// The company parameters the suite's menu gives for the demo company ("Ditta.*", "CoGe.*",
// "CauCon.*"), written as key=value lines next to the database.
class ParametriDemo
{
public:
    static QList<QPair<QString, QString>> Elenco(const OpzioniDemo &opzioni);
    // "demo.sqlite" -> "demo.parametri" in the same folder.
    static QString PercorsoAccanto(const QString &percorsoDb);
    static bool Scrivi(const QString &percorso, const OpzioniDemo &opzioni, QString *errore);
};

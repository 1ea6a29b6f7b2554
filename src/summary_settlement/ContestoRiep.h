#pragma once

#include "ChiuIva.h"

#include <QString>
#include <QStringList>
#include <functional>

class DbConnessioni;

// What the summary computation works with: the company database, this terminal (named to a
// terminal that finds the summary being written), the decimals of the interest, and the ways it
// speaks to the user. The window fills it with the message window; tests with their own.
struct ContestoRiep {
    DbConnessioni *db = nullptr;
    QString conn;
    QString terminale;
    ChiuIva::DecimaliValuta decimali;
    // A notice with one "&Ok" button.
    std::function<void(const QString &testo)> messaggio;
    // A question with the buttons given; the 1-based number of the button pressed.
    std::function<int(const QString &testo, const QStringList &pulsanti)> domanda;
    // The standard error text of a computation that failed.
    std::function<void(const QString &errore)> errore;
    // Called once the rows are to be computed and written anew, before anything is written: false
    // stops the request (it has told the user why). The window's page rule for the rows' print.
    std::function<bool()> primaDiScrivere;

    void Messaggio(const QString &testo) const
    {
        if (messaggio)
            messaggio(testo);
    }
    int Domanda(const QString &testo, const QStringList &pulsanti) const
    {
        return domanda ? domanda(testo, pulsanti) : 0;
    }
    void Errore(const QString &testo) const
    {
        if (errore)
            errore(testo);
    }
};

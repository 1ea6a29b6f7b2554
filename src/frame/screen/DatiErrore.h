#pragma once

#include <QString>
#include <exception>
#include <optional>

// The error an event handler has caught: its normalised number, description and source (the
// component that raised it, empty when the program itself did).
struct DatiErrore {
    qint32 numero = 0;
    QString descrizione;
    QString sorgente;

    // The error being handled (inside a catch block); the number 0 when there is none, or when the
    // error has none (a plain C++ exception).
    static DatiErrore Corrente();
    static DatiErrore Da(std::exception_ptr errore);

    // The standard error text: prima + "Errore(" + N + "): " + T + dopo. Left out, N is this
    // error's number and T its description followed by " - " and the source when there is one,
    // on screen and for the menu alike (the source alone would tell the menu's user nothing).
    // An error without a number (0) shows none (Messaggi::TestoErrore).
    QString Testo(const std::optional<QString> &pvError, const std::optional<qint32> &pverr,
                  const QString &prima, const QString &dopo) const;
};

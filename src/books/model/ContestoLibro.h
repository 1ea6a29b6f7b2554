#pragma once

#include "ContestoStampaLibro.h"

#include <QString>
#include <functional>

// What the final-print protocol, the recovery and the sequence check work with: the company
// database and the menu's parameters (through the book print's context), and the ways they
// speak to the user. The windows fill it with the message window; tests with their own.
struct ContestoLibro {
    ContestoStampaLibro libro;
    // The standard error text of a failed writer (the message window's error form).
    std::function<void(const QString &errore)> errore;
    // A notice with one "&Ok" button and its title.
    std::function<void(const QString &testo, const QString &titolo)> messaggio;
    // Test seam: called after each step of the protocol with the step's name, so that a test
    // can stop a run at a named point. Production leaves it empty.
    std::function<void(const char *passo)> passo;

    DbConnessioni &Db() const { return *libro.db; }
    const QString &Conn() const { return libro.conn; }
    void Errore(const QString &testo) const
    {
        if (errore)
            errore(testo);
    }
    void Messaggio(const QString &testo, const QString &titolo) const
    {
        if (messaggio)
            messaggio(testo, titolo);
    }
    void Passo(const char *nome) const
    {
        if (passo)
            passo(nome);
    }
};

#pragma once

#include <QString>

// The window a progress object fills: the program's progress window implements it.
class VistaElab
{
public:
    virtual ~VistaElab() = default;

    // Puts the window on screen, modeless, with the phase caption and counts cleared.
    virtual void MostraElab() = 0;
    // A new phase: its caption and the total; the count starts from 0.
    virtual void FaseElab(const QString &caption, qint32 totale) = 0;
    // The count done so far (0 to the total).
    virtual void AvanzaElab(qint32 fatti) = 0;
    // Takes the window off the screen.
    virtual void ChiudiElab() = 0;
};

#pragma once

// The owner of a job (a print class): the engine clears its one-print-at-a-time flag
// through it on every way a job ends.
class IProprietarioStampa
{
public:
    virtual ~IProprietarioStampa() = default;
    virtual void ImpostaStaAtt(int piValore) = 0;
};

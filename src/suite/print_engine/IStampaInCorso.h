#pragma once

class QString;
class Stampa;

// The print-progress window as the engine drives it. Its stop button sets the job's
// oiInterrompi to 1 on the job it was given.
class IStampaInCorso
{
public:
    virtual ~IStampaInCorso() = default;
    virtual void ImpostaStampa(Stampa *pgStampa) = 0;
    // The page being produced, for the "In stampa la pagina:" label.
    virtual void MostraPagina(int piPagina) = 0;
    // Asks the user for the missing e-mail data of the print being sent; True when given.
    virtual bool ChiediEmailLogPwd() = 0;
    // The job is over: the window may close.
    virtual void Chiudi() = 0;
};

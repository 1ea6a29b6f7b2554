#pragma once

#include "AziendaUtilStampe.h"
#include "EsitoStampa.h"
#include "IProprietarioStampa.h"

#include <QString>
#include <memory>

class OpzSta;
class Stampa;

// The frame of every print class: AvviaStampa runs the fixed order of a print and a class
// states only its own steps. The order: the job is created and prepared (PreparaSta), given
// its owner and options; the class prepares (Prepara); the page parameters are loaded
// (IniParamStampa with DefaultPagina); the progress window is loaded with the title;
// the job starts (a job that does not start ends here as Fallita); the progress window is
// shown and the one-print flag set; the class prints (StampaPagine), calling IniziaPagine once it
// has something to print; the job is closed on every way out and the flag is cleared by the
// engine. Errors show the print's error box and end as Fallita.
class StampaBase : public IProprietarioStampa
{
public:
    virtual ~StampaBase();

    OpzSta *ogOpzSta = nullptr; // the print window's options
    bool obStaAtt = false;      // True while AvviaStampa runs

    EsitoStampa AvviaStampa();
    // The error of the last failed run (shown already), for the caller's records.
    const QString &osErrore() const { return m_errore; }

    // The one-print-at-a-time flag, through which the engine clears it.
    int oiStaAtt() const;
    void ImpostaStaAtt(int piValore) override;

protected:
    virtual QString Titolo() const = 0;
    // 1 portrait, 2 landscape.
    virtual int Orientamento() const { return 1; }
    // The class's own preparation before the page parameters (masks, counters, back end).
    virtual void Prepara(Stampa &) {}
    // The class's defaults of the page values.
    virtual AziendaUtilStampe::ValoriPagina DefaultPagina() const { return {}; }
    // Prints the pages: IniziaPagine once there is something to print, then page headers,
    // room tests and Interrotta after each block. Answers NienteDaStampare when nothing
    // matched, else Completata; a stop or a failure of the job is read from the job.
    virtual EsitoStampa StampaPagine(Stampa &pgStampa) = 0;

    // Defines the styles, opens the first page; False when the user has stopped the job.
    bool IniziaPagine(Stampa &pgStampa);

private:
    QString m_errore;
};

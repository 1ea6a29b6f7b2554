#pragma once

#include "AziendaUtilStampe.h"
#include "EsitoStampa.h"
#include "IProprietarioStampa.h"

#include <QString>
#include <memory>
#include <stdexcept>

class OpzSta;
class Stampa;
class UscitaStampa;

// Raised inside a run to end it with an error text; the frame reports it and closes the job.
class ErroreStampa : public std::runtime_error
{
public:
    explicit ErroreStampa(const QString &testo) : std::runtime_error(testo.toStdString()) {}
    QString Testo() const { return QString::fromStdString(what()); }
};

// Raised before the first page when the job's options cannot hold the print (a fixed-length line
// wider than the columns set): reported as an error, the run ends as Rifiutata.
class RifiutoStampa : public ErroreStampa
{
public:
    using ErroreStampa::ErroreStampa;
};

// The frame of every print class: AvviaStampa runs the fixed order of a print and a class
// states only its own steps. The order: the class resets its own state (InizioCorsa); the job
// is created and prepared (PreparaSta), given its owner and options; the class prepares
// (Prepara); the page parameters are loaded (IniParamStampa with DefaultPagina) and the class
// completes its set-up (DopoParametri); a class that finds nothing to print (CiSonoDati) ends the
// run here, before any output is opened; the progress window is loaded with the title; the job
// starts (a job that does not start ends here as Fallita); the progress window is shown and the
// one-print flag set; the class prints (StampaPagine), calling IniziaPagine once it has
// something to print; the class releases what it holds (Rilascia) and the job is closed on
// every way out; the flag is cleared by the engine.
//
// The outcome: a refusal (RifiutoStampa, shown through SegnalaErrore) is Rifiutata; any other
// error (shown the same way) is Fallita; a job the user stopped is Interrotta, also when it was
// stopped before its first row; a class that found nothing is NienteDaStampare (told through
// SegnalaNienteDaStampare); otherwise Completata.
class StampaBase : public IProprietarioStampa
{
public:
    StampaBase();
    ~StampaBase() override;
    StampaBase(const StampaBase &) = delete;
    StampaBase &operator=(const StampaBase &) = delete;

    OpzSta *ogOpzSta = nullptr; // the print window's options
    bool obStaAtt = false;      // True while AvviaStampa runs

    EsitoStampa AvviaStampa();
    // The error of the last failed run (shown already), for the caller's records.
    const QString &osErrore() const { return m_errore; }
    // The file the last run wrote, when it completed to a file (absolute path), else empty. In a
    // run of the options (OpzSta::obCorsa) the caller tells the user where its files went.
    const QString &osFileScritto() const { return m_fileScritto; }

    // The program-wide one-print-at-a-time flag (1 while a job of any print class runs); the
    // engine clears it through ImpostaStaAtt on every way a job ends.
    static int oiStaAtt();
    static void oiStaAtt(int piValore);
    void ImpostaStaAtt(int piValore) override;

    // The next job writes to this back end instead of the destination's (tests, benchmarks).
    void UsaUscita(std::unique_ptr<UscitaStampa> pgUscita);

protected:
    // The print's title, asked once Prepara has run.
    virtual QString Titolo() const = 0;
    // 1 portrait, 2 landscape; asked once Prepara has run.
    virtual int Orientamento() const { return 1; }
    // The class's own state reset, before anything else of the run.
    virtual void InizioCorsa() {}
    // The class's own preparation before the page parameters (masks, counters, its data).
    virtual void Prepara(Stampa &) {}
    // The class's defaults of the page values; asked once Prepara has run.
    virtual AziendaUtilStampe::ValoriPagina DefaultPagina() const { return {}; }
    // The class's set-up that needs the page parameters, before the job starts.
    virtual void DopoParametri(Stampa &) {}
    // Whether there is anything to print, asked before the job starts: a class that can read its
    // rows then answers false when none matched, and the run ends as NienteDaStampare with no
    // output opened (no preview, no file, nothing sent to a printer). By default true.
    virtual bool CiSonoDati() { return true; }
    // Prints the pages: IniziaPagine once there is something to print, then page headers,
    // room tests and Interrotta after each block. Answers NienteDaStampare when nothing
    // matched, else Completata; a stop or a failure of the job is read from the job.
    virtual EsitoStampa StampaPagine(Stampa &pgStampa) = 0;
    // What the class holds for the run (queries), released on every way out before the job closes.
    virtual void Rilascia() {}
    // Shows the standard error text of a failed run; by default in the print's error box.
    virtual void SegnalaErrore(const QString &psTesto);
    // Tells the user that nothing matched; by default nothing is shown.
    virtual void SegnalaNienteDaStampare() {}
    // Tells the user that the print was stopped and what became of its output; by default in the
    // message window, except for the preview, which says so itself.
    virtual void SegnalaInterruzione();
    // Tells the user, at the end of a completed print, which printer job it became (queue and
    // number), where its file went and how its e-mail ended; by default in the message window.
    virtual void Avvisa(const QString &psTesto);

    // Defines the styles, opens the first page; False when the user has stopped the job.
    bool IniziaPagine(Stampa &pgStampa);
    // True once the user stopped the print (or the job failed); True when no job runs.
    bool Interrotta();

    // The job of the running print; null outside AvviaStampa.
    std::unique_ptr<Stampa> mgStampa;

private:
    std::unique_ptr<UscitaStampa> m_uscita;
    QString m_errore;
    QString m_fileScritto;
};

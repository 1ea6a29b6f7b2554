#pragma once

#include "ContestoStampaLibro.h"
#include "EsitoStampa.h"
#include "IProprietarioStampa.h"
#include "StileSta.h"

#include <QString>
#include <memory>
#include <stdexcept>

class OpzSta;
class Stampa;
class UscitaStampa;

// Raised inside a run to end it with an error text; the frame reports it and closes the job.
class ErroreStampaLibro : public std::runtime_error
{
public:
    explicit ErroreStampaLibro(const QString &testo) : std::runtime_error(testo.toStdString()) {}
    QString Testo() const { return QString::fromStdString(what()); }
};

// The frame shared by the fiscal book prints (VAT registers, margin-scheme registers, general
// journal): one run opens a job, sets it up, lets the body print, tests for a stop and always
// closes the job; it owns the book page header, the page-break check and the close-out of the
// last page. A derived class gives its book's data, its body and the headings a page break repeats.
class StampaLibro : public IProprietarioStampa
{
public:
    ~StampaLibro() override;
    StampaLibro(const StampaLibro &) = delete;
    StampaLibro &operator=(const StampaLibro &) = delete;

    OpzSta *ogOpzSta = nullptr; // the window's print options, set before every run
    bool obStaAtt = false;      // True while AvviaStampa runs

    // Prints one book and tells how the run ended. Failures are reported through the
    // context's message function and never reach the caller.
    EsitoStampa AvviaStampa();

    // The book page header at the top of the current page of pgSta; advances the page counter.
    // piPagina: page number for the progress window, 0 for the job's current page.
    void MiaStampaIntestStd(Stampa &pgSta, const QString &psTitolo, int piPagina);

    // The program-wide one-print-at-a-time flag (1 while a job of any print class runs); the
    // engine clears it through ImpostaStaAtt on every way a job ends.
    static int oiStaAtt();
    static void oiStaAtt(int piNewValue);
    void ImpostaStaAtt(int piValore) override { oiStaAtt(piValore); }

    // The next job writes to this back end instead of the destination's (tests, benchmarks).
    void UsaUscita(std::unique_ptr<UscitaStampa> pgUscita);

    // Text of the last error reported by a run, empty when it ended without one.
    QString osErrore() const { return m_errore; }

protected:
    // The book's data that the frame needs for one run.
    struct DatiLibro {
        QString titolo;              // page title
        bool prestampa = false;      // preliminary print: " - Prestampa -" after the title
        bool conIntestazione = true; // page headers printed
        bool numeraPagine = false;   // "year/page" in the header
        int anno = 0;
        qint32 *pagina = nullptr; // next page number, advanced by every header
        int orientamento = 1;     // 1 portrait, else landscape
        double margAlt = 0, margBas = 0;
        QString titoloNoDati; // title of the no-data notice
    };

    explicit StampaLibro(const ContestoStampaLibro &pgContesto);

    // Opening step 1: the body's own fields reset, before the job exists.
    virtual void AzzeraCorpo() {}
    // Opening step 5: the class's preparation; answers the book's data.
    virtual DatiLibro PreparaClasse() = 0;
    // Opening step 9: the amount masks.
    virtual void PreparaMaschere() {}
    // Opening step 13: counters, totals and notes of the run cleared.
    virtual void AzzeraStatoCorsa() {}
    // The body: query, walk, end block. Uses the helpers below.
    virtual void Corpo() = 0;
    // The columns, defined once at the first row.
    virtual void ImpostaColonne() = 0;
    // The headings a page break repeats under the page header, by miSezione.
    virtual void IntestazioniSezione() {}
    // Closing step 1: the body's query released.
    virtual void RilasciaQuery() {}

    // Opening step 15, at the first row: styles, first page, columns. False when stopped.
    bool PreparaPrimaRiga();
    // Opening step 16: the first page's header and headings, while still due.
    void IntestaPrimaPagina();
    // Starts a new page with its header and headings when piNumRig lines do not fit.
    void ControllaSaltoPagina(int piNumRig, bool *pbSaltato = nullptr);
    // Crosses out the empty rest of the last page.
    void ChiudiPagina();
    // True once the user stopped the print (or the job failed).
    bool Interrotta();

    ContestoStampaLibro m_ctx;
    std::unique_ptr<Stampa> mgStampa;
    StileSta mgStile;
    QString msChiaveSta;
    QString msTitolo;
    bool mbDatiPresenti = false;
    bool mbNuovaPagina = false;
    int miSezione = 0;
    DatiLibro m_dati;

private:
    void Segnala(const QString &testo, const QString &titolo);
    void ChiudiPaginaTesto();
    void ChiudiPaginaGrafica();

    std::unique_ptr<UscitaStampa> m_uscita;
    QString m_errore;
};

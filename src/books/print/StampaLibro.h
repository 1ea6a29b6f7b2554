#pragma once

#include "ContestoStampaLibro.h"
#include "DbRecordset.h"
#include "StampaBase.h"

#include <QString>
#include <functional>

class Stampa;

// The error a book print raises to end its run with a text.
using ErroreStampaLibro = ErroreStampa;

// The frame of the fiscal book prints (VAT registers, margin-scheme registers, general journal):
// the print-class frame with the book page header, the page-break check and the close-out of
// the last page. A derived class gives its book's data, its rows' query, its body and the
// headings a page break repeats; a book with page totals or a header of its own overrides
// PrimaDelSalto or IntestazionePagina, one with its own close-out ChiudiPagina.
//
// Nothing to print closes the job before it opens: the run's state is cleared and the rows are
// opened before the job starts, so a book whose query finds no row ends as NienteDaStampare with
// the notice alone (no preview, no file, nothing sent to a printer), unless it prints a page
// without rows (StampaSenzaRighe).
class StampaLibro : public StampaBase
{
protected:
    // The book page header at the top of the current page of pgSta; advances the page counter.
    // piPagina: page number for the progress window, 0 for the job's current page. A book with a
    // header of its own prints it from IntestazionePagina under another name.
    void MiaStampaIntestStd(Stampa &pgSta, const QString &psTitolo, int piPagina);
    // A header's left-aligned text, in the selected style, on a drawn line whose band ends with
    // psDestra right-aligned in the style psStileDestra: shortened with "…" where it would come
    // closer than two blanks to psDestra (or pass pdFine, when given), so that a long company name
    // neither meets the page number nor leaves the sheet. Files of values keep it whole.
    static void TestoASinistra(Stampa &pgSta, const QString &psTesto, const QString &psStileDestra,
                               const QString &psDestra, double pdFine = 0);

    // The book's data that the frame needs for one run.
    struct DatiLibro {
        QString titolo;              // page title
        bool prestampa = false;      // preliminary print: " - Prestampa -" after the title
        bool definitiva = false;     // final print: a stop is told by the window, with the recovery
        bool righeIntere = false;    // a fiscal book: its fixed-length lines must fit the columns set
        bool conIntestazione = true; // page headers printed
        bool numeraPagine = false;   // "year/page" in the header
        int anno = 0;
        qint32 *pagina = nullptr; // next page number, advanced by every header
        int orientamento = 1;     // 1 portrait, else landscape
        double margAlt = 0, margBas = 0;
        double margSin = 0;   // default left margin; 0 leaves the service's own
        QString titoloNoDati; // title of the no-data notice
    };

    explicit StampaLibro(const ContestoStampaLibro &pgContesto);

    // The body's own fields reset, before the job exists.
    virtual void AzzeraCorpo() {}
    // The class's preparation once the job exists; answers the book's data.
    virtual DatiLibro PreparaClasse() = 0;
    // The book's own masks, once the page parameters are loaded (msMascheraImp is set by then).
    virtual void PreparaMaschere() {}
    // Counters, totals and notes of the run cleared, before the rows are opened (the query may
    // read the settings read here).
    virtual void AzzeraStatoCorsa() {}
    // The query of the body's rows and its bound values, opened read-only into mgRighe, msRighe
    // before the job starts. A book that reads its data otherwise leaves psSql empty: it always
    // has something to print.
    virtual void ComponiRighe(QString &psSql, QList<Variant> &pgParametri);
    // Whether the book prints a page also when its query finds no row.
    virtual bool StampaSenzaRighe() const { return false; }
    // The body, once the job has started: walk of the rows, end block. Uses the helpers below.
    virtual void Corpo() = 0;
    // The columns, defined once at the first row.
    virtual void ImpostaColonne() = 0;
    // The columns that do not make the book's line in this run: a free text that runs on, a
    // column the run leaves empty. With righeIntere the others must fit the fixed-length columns.
    virtual QList<int> ColonneFuoriRiga() const { return {}; }
    // The headings a page break repeats under the page header, by miSezione.
    virtual void IntestazioniSezione() {}
    // Called when a page is full, before the new page starts (page totals to carry).
    virtual void PrimaDelSalto() {}
    // The header of every page, at the top of the current page: the book page header by default.
    virtual void IntestazionePagina();
    // The page text of the book page header: "year/page" while the pages are numbered.
    virtual QString TestoPagina() const;
    // Closes the last page: crosses out its empty rest by default.
    virtual void ChiudiPagina();
    // The notice of a run that found nothing, in the message window.
    void SegnalaNienteDaStampare() override;

    // At the first row: styles, first page, columns. False when stopped.
    bool PreparaPrimaRiga();
    // The first page's header and headings, while still due.
    void IntestaPrimaPagina();
    // Starts a new page with its header and headings when piNumRig lines do not fit.
    void ControllaSaltoPagina(int piNumRig, bool *pbSaltato = nullptr);
    // Ends the page (PrimaDelSalto) and starts a new one with its header and headings.
    void SaltaPagina();
    // Keeps a unit of piRighe lines, each in the style psStile, whole on one sheet: when they do not fit in
    // the room left, the sheet ends before them; a unit longer than a whole sheet starts a sheet and runs on.
    // The style selected stays the same.
    void TieniSulFoglio(int piRighe, const QString &psStile);
    // Keeps a block that closes a period (its totals and summaries, printed by stampa) whole after what the
    // sheet holds: the block is first measured unseen (Stampa::IniziaMisura), and when the room it needs (the
    // most any of its own room tests asks for from where it stands, never less than what it prints) is not
    // left, the sheet ends before it. A block longer than a whole sheet starts a sheet and runs on. The
    // section, whose headings a new sheet repeats, and the style selected stay as they were.
    void TieniBloccoSulFoglio(const std::function<void()> &stampa);
    // An amount in the mask of the company's currency.
    QString Importo(Valuta pValore) const;
    // The two ways of crossing out the rest of the page, for ChiudiPagina.
    void ChiudiPaginaTesto();
    void ChiudiPaginaGrafica();
    // Defines the next column; in text mode a column that continues a set is preceded by one
    // blank, since the engine lays fixed-length columns edge to edge.
    int Colonna(const QString &psCampione, int piLar, const QString &psCodice);
    // A value in a column with the alignment given, in one of three ways. CampoIntero prints it as
    // it stands: a value wider than its column runs over. The other two cut a left-aligned text
    // longer than its column at the column's edge, so that it never runs under the next column's
    // value, and keep at least its first character; they differ in who measures. CampoTagliato
    // measures here, dropping one character at a time while the text is wider than the room (a
    // column without an end reaches the right margin); CampoTaglioMotore leaves the cut to the
    // engine (Stampa::Taglio::Netto), which fits the text to the room with the metrics it draws
    // with. In fixed-length text both cut at the column's width in characters.
    void CampoIntero(int piCol, const QString &psAllin, const QString &psValore);
    void CampoTagliato(int piCol, const QString &psAllin, const QString &psValore);
    void CampoTaglioMotore(int piCol, const QString &psAllin, const QString &psValore);

    ContestoStampaLibro m_ctx;
    QString msChiaveSta;
    QString msTitolo;
    bool mbDatiPresenti = false;
    bool mbNuovaPagina = false;
    int miSezione = 0;
    DatiLibro m_dati;
    QString msMascheraImp; // amounts in the company's currency
    DbRecordset mgRighe;   // the body's rows (ComponiRighe), open while the body runs
    QString msRighe;

private:
    // Whether the current sheet holds nothing under its header and headings yet.
    bool FoglioSenzaCorpo() const;
    // Where the body of the current sheet starts, once its headings are printed.
    void SegnaInizioCorpo();
    int miPaginaCorpo = -1;
    int miRigaCorpo = 0;
    double mdPosCorpo = 0;

    // StampaBase
    QString Titolo() const final { return msTitolo; }
    int Orientamento() const final { return m_dati.orientamento == 1 ? 1 : 2; }
    void InizioCorsa() final;
    void Prepara(Stampa &pgStampa) final;
    AziendaUtilStampe::ValoriPagina DefaultPagina() const final;
    void DopoParametri(Stampa &pgStampa) final;
    bool CiSonoDati() final;
    EsitoStampa StampaPagine(Stampa &pgStampa) final;
    void Rilascia() final;
    void SegnalaErrore(const QString &psTesto) final;
    void SegnalaInterruzione() final;
    void Avvisa(const QString &psTesto) final;
};

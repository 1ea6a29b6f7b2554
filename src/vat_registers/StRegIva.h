#pragma once

#include "DbRecordset.h"
#include "RigaRegIva.h"
#include "RigheAvanti.h"
#include "ScRIIva.h"
#include "SelRegIva.h"
#include "StampaRegistroIva.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The VAT register print: one book (one register prefix) of sales, purchases or receipts,
// as a preliminary print, a final print or a reprint, with its summaries by VAT code.
// It reads the window's selections and writes back the last protocol printed and the next
// page number.
class StRegIva : public StampaRegistroIva
{
public:
    StRegIva(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel);

    // The headings of a summary section.
    void IntestaRiepiloghi();

    // The summaries and totals of the last run, for the callers that check them.
    const QList<ScRIIva> &Riepiloghi() const { return mcRiepIva; }
    Valuta TotDocumenti() const { return mdTotDocumenti; }
    Valuta TotVentilare() const { return mdTotVentilare; }
    QString TipoContabilita() const { return msTipoContabilita; }

    // The movement query of the current selections and book, with its bound values.
    void ComponiSql(QString &psSql, QList<Variant> &pgParametri);

protected:
    void AzzeraCorpo() override;
    DatiLibro PreparaClasse() override;
    void AzzeraStatoCorsa() override;
    void ComponiRighe(QString &psSql, QList<Variant> &pgParametri) override
    {
        ComponiSql(psSql, pgParametri);
    }
    void Corpo() override;
    void ImpostaColonne() override;
    void IntestazioniSezione() override;

private:
    // Line lookups.
    void LeggiTipoContabilita();
    void LeggiContoScarico(RigaRegIva &pRiga);
    void LeggiRiga(RigaRegIva &pRiga);

    // Walk.
    static void SommaGiorno(const RigaRegIva &pRiga, RigaRegIva &pGruppo);
    // Receipts by day: whether the group pGruppo goes on the line of the document pPrec opened (the same
    // day and causal kind, another code).
    static bool SegueGiorno(const RigaRegIva &pPrec, const RigaRegIva &pGruppo);
    // The next row of the query; false past the last.
    bool LeggiDallaQuery(RigaRegIva &pRiga);
    // Receipts by day: the next day's lines of one code and one causal kind, summed; false past the last.
    bool LeggiGruppo(RigaRegIva &pGruppo);
    void CorpoPerGiorno();
    bool DopoRistampa(const RigaRegIva &pRiga) const;
    // The end of the book after its last row pUltima: the last document closed when it was printed, then the
    // period's closing (StampaChiusura), from the book's mark whole after the last document.
    void FineLibro(const RigaRegIva &pUltima);
    // The period's closing: the documents' total and the summaries.
    void StampaChiusura();

    // A document, or on a register printed by date all the documents of a date, whole on one sheet from the
    // book's mark on: measured from its first row (pRiga) before its first line.
    void TieniUnita(const RigaRegIva &pRiga);
    bool PerData() const;
    // The lines of the unit pRiga opens, its rows read ahead.
    int RigheUnita(const RigaRegIva &pRiga);
    // What a document prints, line by line, as StampaDocumento prints it.
    bool ConDescrAgg(const RigaRegIva &pRiga) const;
    bool ConIndirizzo(const RigaRegIva &pRiga) const;
    QString NotaPeriodo(const RigaRegIva &pRiga) const;
    bool VentilazioneAParte(const RigaRegIva &pRiga) const;
    static bool ConIntraCee(const RigaRegIva &pRiga);
    int RigheTesta(const RigaRegIva &pRiga, const QString &psNotaSeq) const;
    int RigheIva(const RigaRegIva &pRiga) const;

    // Documents.
    void StampaDocumento(const RigaRegIva &pRiga, const RigaRegIva &pPrec);
    void ChiudiDocumento(const RigaRegIva &pPrec);
    // The notes and the account of the line before (of the day's group for grouped receipts), ending it.
    void NoteEConto(const RigaRegIva &pPrec);
    void StampaIntraCee(const RigaRegIva &pPrec);
    bool Salto(); // page-break check for one line; true when stopped
    void AggiungiRiepilogo(const RigaRegIva &pRiga);

    // Summaries.
    bool EsisteIva(const QString &psIva) const;
    ScRIIva &AggiungiIva(const QString &psIva);
    void SvuotaRiepiloghi();
    void StampaRiepiloghi();
    bool RigaTotaliRiepilogo(const Valuta (&pTotali)[4]);
    bool RigheVuote(int piNumRig);
    bool RigaCodice(const ScRIIva &pRiep, Valuta puImponibile);

    // Columns.
    void StampaTitoliColonne();
    bool Layout1() const;
    bool ContabilitaG() const;

    QList<int> m_colonne; // positions of the query's columns the rows are read from

    QString msStaAliquota, msArrotIvaEuro, msAnagrInRegIva;
    bool mbCorrGiorno = false;
    QString msTipoContabilita;
    QString msTipoLiq; // "M", "T", or "" for a kind that is neither (DatiInizialiIva)
    QString msNotaPeriodo;
    Valuta mdTotDocumento;
    Valuta mdTotDocumenti;
    Valuta mdTotVentilare;
    int miDocStampati = 0;
    bool mbSegueGiorno = false;
    QString msNotaGiorno, msContoGiorno;
    QList<ScRIIva> mcRiepIva;
    QHash<QString, qsizetype> m_indiceRiep; // VAT code by the key rule -> position
    QString msTitoloRiep;
    int miRiepConImposta = 0;
    int miRiepConND = 0;

    RigaRegIva m_riga, m_prec;
    RigheAvanti<RigaRegIva> m_avanti;    // rows (receipts by day: groups) read ahead
    std::optional<RigaRegIva> m_sospesa; // receipts by day: the row that ended the group read last
    std::optional<QDate> m_dataUnita;    // by date: the date of the unit measured last

    int miColNrProt = 0, miColDtProt = 0, miColNrDoc = 0, miColDtDoc = 0, miColCliFor = 0;
    int miColDataRic = 0, miColNumRicSdi = 0, miColCodFisc = 0;
    int miColIndirizzo = 0, miColCap = 0, miColLocalita = 0, miColPr = 0;
    int miColIntra = 0, miColNota = 0, miColDescrAgg = 0, miColSegno = 0, miColCausale = 0, miColIva = 0;
    int miColImponibile = 0, miColImposta = 0, miColTotDoc = 0, miColNote = 0, miColConto = 0;
    int miColTotDescr = 0, miColTotImporto = 0, miColVentDescr = 0, miColVentImporto = 0;
    int miColRiepTitolo = 0, miColRiepIva = 0, miColRiepDescr = 0, miColRiepImponibile = 0;
    int miColRiepImposta = 0, miColRiepImponibileND = 0, miColRiepImpostaND = 0, miColRiepND = 0;
};

#pragma once

#include "DbRecordset.h"
#include "IControlloRighe.h"
#include "RigaRegMargine.h"
#include "RigheAvanti.h"
#include "SelRegIva.h"
#include "StampaRegistroIva.h"
#include "mainStLumbraMargine.h"

#include <QList>
#include <QString>

// The margin-scheme register print (used goods, art. 36 D.L. 41/1995): one book of sales or of
// purchases as a preliminary print, a final print or a reprint. Every VAT line of a margin-scheme
// entry prints with its goods and its value; the book ends with the documents' total and, for
// purchases, the period summary by purchase type, for sales the margin figures of the period.
// It reads the window's selections and writes back the last protocol printed and the next page.
class StRegIvaMargine : public StampaRegistroIva, public IControlloRighe
{
public:
    StRegIvaMargine(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel);

    // The line check that guards every block, the summary block's included. Only piNumRig
    // counts: a new page always repeats the column headings; pbSaltato, when given, is set to
    // true when a new page was started and never back to false.
    struct ArgCtrRiga {
        int piNumRig = 1;
        bool pbDet = true;
        bool *pbSaltato = nullptr;
        int piStampaQuadri = 0;
        int piQualeIntestazione = 1;
    };
    void CtrRiga(const ArgCtrRiga &pgArg);
    void CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione) override;

    // The sums of the last run: every row of the book's selection, those a restart from a protocol
    // leaves unprinted included, and the purchases by purchase type.
    Valuta TotDocumenti() const { return mdTotDocumenti; }
    Valuta TotAcquisti() const { return mdTotAcquisti; }
    Valuta TotSpeseAcc() const { return mdTotSpeseAcc; }
    Valuta TotTrasporto() const { return mdTotTrasporto; }
    // The margin figures of the last sales book printed.
    const FigureMargine &Figure() const { return m_figure; }

    // The row query of the current selections and book, with its bound values.
    void ComponiSql(QString &psSql, QList<Variant> &pgParametri);

protected:
    DatiLibro PreparaClasse() override;
    void ComponiRighe(QString &psSql, QList<Variant> &pgParametri) override
    {
        ComponiSql(psSql, pgParametri);
    }
    // A sales book prints the period's margin figures also without rows.
    bool StampaSenzaRighe() const override { return !Acquisti(); }
    void Corpo() override;
    void ImpostaColonne() override;
    void IntestazioniSezione() override;

private:
    bool Acquisti() const;
    void AzzeraTotali();
    void LeggiRiga(RigaRegMargine &pRiga);
    void StampaTitoliColonne();
    void StampaRiga(const RigaRegMargine &pRiga);
    void SommaRiga(const RigaRegMargine &pRiga);
    // The period's closing: the documents' total, then the purchases' summary or the margin figures
    // (LeggiMargine, read first).
    void StampaChiusura();
    void StampaTotaleDocumenti();
    void StampaRiepAcquisti();
    void LeggiMargine();
    void StampaMargine();
    // A line check for one line; true when the user has stopped the print.
    bool Fermata();
    // The next row of the query; false past the last.
    bool LeggiDallaQuery(RigaRegMargine &pRiga);
    // A document whole on one sheet from the book's mark on: measured from its first row before its first
    // line.
    void TieniDocumento(const RigaRegMargine &pRiga);

    Valuta mdTotDocumenti, mdTotAcquisti, mdTotSpeseAcc, mdTotTrasporto;
    FigureMargine m_figure;

    RigaRegMargine m_riga, m_prec;
    RigheAvanti<RigaRegMargine> m_avanti; // rows read ahead

    int miColNrProt = 0, miColDtProt = 0, miColNrDoc = 0, miColDtDoc = 0, miColCausale = 0, miColTipoAcq = 0;
    int miColCliFor = 0, miColNota = 0, miColRientro = 0, miColCodFisc = 0, miColNatura = 0, miColPercIva = 0;
    int miColImporto = 0, miColAsterischi = 0, miColTotDescr = 0, miColTotImporto = 0;
    int miColRiepDescr = 0, miColRiepImporto = 0;
    int miColMargTitolo = 0, miColMargValore = 0, miColMargDescrAliq = 0, miColMargMargine = 0;
    int miColMargImponibile = 0, miColMargPercIva = 0, miColMargImposta = 0;
};

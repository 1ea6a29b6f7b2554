#pragma once

#include "DbRecordset.h"
#include "RigaGio.h"
#include "SelGioBolla.h"
#include "StampaLibro.h"
#include "Valuta.h"

#include <QList>
#include <QString>

// The general journal print ("libro giornale"): the lines of the entries of one selection
// (preliminary, final or reprint) numbered from the year's last line, on numbered pages that
// end with the page's and the progressive debit and credit totals and open with the progressive
// carried from the page before. Rows up to the last line printed correctly are numbered but not
// printed. At the end it leaves in the selections what the year's counters become. The date
// basis (registration or protocol date) is the selections' gsDataOpGio.
class StGioBolla : public StampaLibro
{
public:
    StGioBolla(const ContestoStampaLibro &pgContesto, SelGioBolla &pgSel);

    qint32 olNumPag = 0; // next page to print; the first page before the run
    qint16 oiAnno = 0;   // year of the page numbers ("2023/17")

    // The query of the current selections, with its bound values.
    void ComponiSql(QString &psSql, QList<Variant> &pgParametri) const;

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
    QList<int> ColonneFuoriRiga() const override;
    void IntestazioniSezione() override;
    void PrimaDelSalto() override;
    void IntestazionePagina() override;

private:
    // The journal page header at the top of the current page, in place of the book page header:
    // company and address on one line, "year/page" counted in olNumPag.
    void IntestazioneGiornale(Stampa &pgSta, const QString &psTitolo);
    void LeggiRiga(RigaGio &pRiga);
    bool NuovaRegistrazione() const;
    void StampaTitoliColonne();
    void StampaRiga(const RigaGio &pRiga);
    void TieniIntestazioneConLaRiga(const RigaGio &pRiga);
    // The portrait page gives the registration's free description a line of its own.
    bool DescrLibAParte(const RigaGio &pRiga) const;
    void StampaTotali(Valuta pPagDare, Valuta pPagAvere, Valuta pProgDare, Valuta pProgAvere);
    void FineGiornale();

    // A text aligned left, in text mode cut at the column's width (or at piLar characters).
    void Testo(int piCol, const QString &psValore, int piLar = 0);
    bool Verticale() const { return m_sel.giOrientGio == 1; }

    // The rows a room test before a row, and after a heading's row, asks to be left on the sheet.
    static constexpr int RigheLibere = 5;

    SelGioBolla &m_sel;

    QString msStaAnnoDoc;
    QString msNoRiporti;
    QString msStaIndir;
    QString msSeparatore;
    bool mbNuovaReg = false;
    // The first line of the year whose registration's heading stays on its sheet (RegolaIntestazione).
    qint32 mlPrimaRigaRegola = 0;
    Valuta mdRipDare, mdRipAvere; // progressive carried into the page
    Valuta mdPagDare, mdPagAvere; // rows printed on the page
    RigaGio m_riga, m_prec;

    int miColIntReg = 0, miColCaus = 0, miColDesCaus = 0, miColDesReg = 0, miColDesLib = 0;
    int miColNumRiga = 0, miColConto = 0, miColDesConto = 0;
    int miColDataDoc = 0, miColNumDoc = 0, miColDataProt = 0, miColNumProt = 0;
    int miColDare = 0, miColAvere = 0, miColNote = 0;
    int miColTotDescr = 0, miColTotDare = 0, miColTotAvere = 0, miColIndirizzo = 0;
};

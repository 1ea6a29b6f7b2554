#pragma once

#include "RegolaRegIva.h"
#include "SelRegIva.h"
#include "StampaLibro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The frame of the register prints that a VAT register window's selections drive (the VAT
// register and the margin-scheme register): the selections, the start of a document and its
// protocol sequence, the year after a sales document's number.
class StampaRegistroIva : public StampaLibro
{
protected:
    StampaRegistroIva(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel);

    // The data of the register book, from the window's selections.
    DatiLibro DatiRegistro() const;
    // The conditions that choose the entries of the register book, joined by AND: its print
    // state, period, prefix and register, the causals the register leaves out and, in a reprint,
    // the protocol date it starts after. A preliminary print reprints nothing: glNumRistampa goes
    // to 0.
    QStringList CondizioniRegistro(QList<Variant> &pgParametri);

    // Clears the document state and the last protocol printed; reads the document-year option.
    void AzzeraStatoCorsa() override;
    // mbNuovoDoc when pRiga opens another registration (a year and number); in a preliminary print
    // msNotaSeq notes a protocol that does not follow the one before. pbPrima: the run's first row.
    template <typename R> void ControllaSequenzaDoc(const R &pRiga, const R &pPrec, bool pbPrima = false);
    // The note of a document pRiga that follows the document of pPrec: in a preliminary print, a protocol
    // that does not follow the one before.
    template <typename R> QString NotaSequenza(const R &pRiga, const R &pPrec) const;
    // On a sales register the document's number is followed by its date in the "StaAnnoDoc" form.
    void AnnoDopoNumeroDoc(QString &psNumDoc, const QDate &ptDataDoc) const;
    // Reads into m_segno where the book starts keeping each document whole on one sheet (RegolaRegIva); a
    // mark that cannot be read stops the run with the reason.
    void LeggiSegno(bool pbRegimeMargine);
    // The current row of the body's query read by leggi, the query moved past it; false past the last row.
    template <typename R, typename L> bool RigaDallaQuery(R &pRiga, const L &leggi);

    SelRegIva &m_sel;
    const QString msSepStorico = QStringLiteral("ç§^#"); // between the fields of the historic name
    QString msStaAnnoDoc;
    bool mbNuovoDoc = false;
    QString msNotaSeq;
    RegolaRegIva::Segno m_segno;
};

template <typename R, typename L> bool StampaRegistroIva::RigaDallaQuery(R &pRiga, const L &leggi)
{
    if (mgRighe.Fine(msRighe))
        return false;
    leggi(pRiga);
    if (!mgRighe.Succ(msRighe) && !mgRighe.Fine(msRighe))
        throw ErroreStampaLibro(mgRighe.UltimoErrore());
    return true;
}

template <typename R>
void StampaRegistroIva::ControllaSequenzaDoc(const R &pRiga, const R &pPrec, bool pbPrima)
{
    // The same number in another year is another document.
    if (!pbPrima && pRiga.NumReg == pPrec.NumReg && pRiga.Anno == pPrec.Anno) {
        mbNuovoDoc = false;
        return;
    }
    mbNuovoDoc = true;
    if (!pbPrima)
        msNotaSeq = NotaSequenza(pRiga, pPrec);
    else
        msNotaSeq.clear();
}

template <typename R> QString StampaRegistroIva::NotaSequenza(const R &pRiga, const R &pPrec) const
{
    if (m_sel.giTipoStaReg == 0 && pPrec.NumProt != 0 && pRiga.NumProt != pPrec.NumProt + 1)
        return QStringLiteral("*** Nr.Docum.non in sequenza ***");
    return QString();
}

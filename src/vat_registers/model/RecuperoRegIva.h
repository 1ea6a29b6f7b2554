#pragma once

#include "RegIva.h"

#include <QList>
#include <QString>
#include <optional>

// The recovery of an interrupted final register print: the start check over every terminal's
// phase rows, the preparation from the interrupted print's own saved selections, and the
// resumption from the phase found with the writers of the final-print protocol.
namespace RecuperoRegIva
{

// A final print left in progress by a terminal: its phase row, its book and whether it is still
// running (its book's lock is held) or was interrupted (the lock is free).
struct StampaInterrotta {
    qint16 fase = 0; // 1 to 3
    QString utente;  // terminal whose phase row it is
    qint16 anno = 0;
    QString tipoRegistro;
    QString prefisso;
    QString prefPagine; // the book whose pages it numbered: its own when it kept none
    bool inCorso = false;
    QString detentore; // running: the terminal holding the book, when known

    bool StessoLibro(qint16 pAnno, const QString &pTipo, const QString &pPrefisso) const;
    // Whether it numbered the pages of that book.
    bool NumeraLibro(qint16 pAnno, const QString &pTipo, const QString &pPrefisso) const;
};

// Every non-zero phase row of the program key, of any terminal, in terminal order. False after
// a reading error (errore says why): a caller must not take that for "nothing interrupted".
bool CercaFase(const ContestoLibro &ctx, const QString &idPrg, QList<StampaInterrotta> &trovate,
               QString *errore);

// Every final print that numbered the pages of the VAT book (year, register kind, prefix), whatever
// book it printed, left unfinished by any terminal under any register window's key: a program that
// prints on the book's pages names it first, since its pages may already be on paper while the book's
// page counter has not moved. With sonda, whether
// each is still running (its book's lock held); without it, for a caller that holds that lock
// itself, each is interrupted. False after a reading error (errore says why).
bool DelLibro(const ContestoLibro &ctx, qint16 anno, const QString &tipoRegistro, const QString &prefisso,
              bool sonda, QList<StampaInterrotta> &trovate, QString *errore);
// How such a program names it, to end its own run: "La stampa definitiva del registro "V" dell'anno
// 2024 ..." running or interrupted, and what to do before the run, which `prima` says (" prima di
// eseguire la chiusura IVA").
QString MsgLibroDaCompletare(const StampaInterrotta &s, const QString &prima);

// Makes sel describe the interrupted print of utente: every later phase write goes to its row,
// and its saved selections (print kind, register kind, date range, the book being printed)
// are read back. 0 done; 1 when they could not be read (errore says why).
int Prepara(const ContestoLibro &ctx, SelRegIva &sel, const QString &utente, QString *errore);

// The first page the recovery proposes: the dead print's own first page, as it kept it with its phase
// (glPaginaInterrotta), else the page after the counter of the book whose pages it numbered (the one it
// kept with its phase, else prefPagine); nullopt when the book has no row or its counter cannot be read,
// which the recovery names. With a last protocol printed (glNumRistampa, gtDataRistampa) that leaves out
// the dead print's first document (RipresaRegIva::LasciaPrimoDocumento; a margin-scheme book's with
// regimeMargine), the page after the dead print's first, and nota says where the sheets kept from it
// must end (PagineLibro::NotaFogliTenuti), by the page typed over the proposal (digitata) when it keeps more,
// and, for a document typed that the book printed before its mark (RegolaRegIva), that it may end on a later
// sheet; from the restart of a dead recovery that kept sheets of its chain
// (RipresaRegIva::TenutiDallaInterrotta), which the window proposes, nota names those sheets
// (PagineLibro::NotaTenutiDallaInterrotta). In a book resumed by its date alone, stessaData says when the
// date typed is that of more than one document of the dead print (RipresaRegIva::DocumentiDellaData), every
// one of which the recovery takes as printed, and what to type instead. False after a reading error (errore
// says why).
struct Proposta {
    std::optional<qint32> pagina;
    QString nota;
    QString stessaData;
};
bool PaginaProposta(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                    bool regimeMargine, Proposta &proposta, QString *errore,
                    std::optional<qint32> digitata = std::nullopt);

// Resumes the interrupted print under the locks of its books (the one printed and the one whose pages it
// numbered, as it kept it, else prefPagine), from its phase read again once they are held (another
// terminal may have gone on meanwhile), on the final print's own road (RegIva::Prosegui): phase 1 marks
// the book again and writes phase 2; phases 1 and 2 print (leaving out the documents up to
// glNumRistampa) and, when the print completed, write the counters with phase 3; every phase then
// declares the book's marked entries printed and writes phase 0. With numbered pages, phases 1 and 2
// take their first page from the counter as it stands under the locks and the dead print's first page
// (RegIva::Prosegui: glPaginaProposta left as it was gives the dead print's first page; a page below it,
// or at or below the counter, is refused, naming it; after a last protocol printed that leaves out the
// dead print's first document, the firm keeps that print's first sheet: a page at or below it, or no
// page numbers, is refused; so are no page numbers after one that leaves out the first document of the
// print that numbered the chain's lowest first page). Nothing to print gives the marking back as the final
// print does; a print
// refused by its options before its first page leaves the dead print as it was (its phase, its first
// page, its marking); a print that does not complete keeps phase 2; a book another terminal is printing
// is left alone. 0 done; 1 stopped where the phase row shows; RegIva::PaginaRifiutata: the first page
// refused, nothing written, for the user to give another.
int Recupera(const ContestoLibro &ctx, SelRegIva &sel, const RegIva::LancioStampa &stampa,
             const QString &prefPagine, bool regimeMargine = false);

} // namespace RecuperoRegIva

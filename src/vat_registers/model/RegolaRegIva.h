#pragma once

#include "ContestoLibro.h"
#include "Data.h"
#include "SegnoRegola.h"
#include "SelRegIva.h"

#include <QDate>
#include <QString>

// Where a VAT register or margin-scheme book of a year (LibriIva's Anno, TipoReg, Pref) starts keeping each
// document whole on one sheet (on a receipts register printed by date, all the documents of a date). The
// documents up to its mark were printed before that rule, which let a document run over two sheets: a
// reprint, a recovery or a preliminary print lays each document out as the final print that printed it, or
// will print it, did. The mark is the last document printed before the rule, by its protocol and its
// protocol date (each print chooses whether a receipts book goes by its protocol): one per book and year, in
// the program's own table beside LibriIva, written once by the book's final print (SegnoRegola).
namespace RegolaRegIva
{

// The program's own table of the marks.
inline constexpr const char *Tabella = "LibriIvaStampa";

// The mark as the prints read it.
struct Segno {
    bool nessuno = true;        // nothing of the book is laid out by the rule
    qint32 ultimo = 0;          // the last document before the rule: its protocol
    QDate data = Data::Vuota(); // and its protocol date
};

// The book's mark (SegnoRegola::Leggi): without one, where this login can keep it, the value a final print
// would keep now (Valore). False when it cannot be read (errore says why): never read as none.
bool Leggi(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, Segno &segno, QString *errore);

// Whether the rule lays out a document of protocol numProt, as the print reads it, dated dataProt: a restart
// from the mark would print it (RipresaRegIva::Stampato, the restarts' own test). perData: the unit kept
// whole is all the documents of a date (a receipts register grouped by day), laid out by the rule after the
// mark's date.
bool ConLaRegola(const Segno &segno, const SelRegIva &sel, bool regimeMargine, qint32 numProt,
                 const QDate &dataProt, bool perData);

// The value a final print keeps: the later protocol and the later date of the book's stored last protocol
// printed (LibriIva.UltDocStam, DataUltDocStam), of its documents of the year already printed final (state
// "S") and of where the print starts (a recovery's restart, glNumRistampa and gtDataRistampa). False after a
// reading error (errore says why).
bool Valore(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint32 &ultimo, QDate &data,
            QString *errore);

// Keeps the book's mark at Valore when it has none, in the final print's save (SegnoRegola::Scrivi); takes
// it back (Togli) when the run that wrote it is refused before its first page.
bool Scrivi(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, SegnoRegola::Segno &segno,
            QString *errore);
bool Togli(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
           const SegnoRegola::Segno &segno, QString *errore);

// The notice of a final print of a book that keeps no mark, why and what the firm can do; a used-goods book
// named as the margin-scheme window names it.
QString MsgNonConservato(const SelRegIva &sel, bool regimeMargine, const QString &perche);

} // namespace RegolaRegIva

#pragma once

#include "ContestoLibro.h"
#include "DbDialetto.h"
#include "PagineLibro.h"
#include "SelRegIva.h"
#include "Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Where a register print starts in its book and the order it takes the book's lines in: a reprint and
// a recovery start after the last protocol printed (on a receipts register also its date), a final print
// from the first document. The prints, the recovery's window and its page guard read them alike.
namespace RipresaRegIva
{

// Whether a print of a book of the register kind that starts after the protocol ultimo (on a receipts
// register also after its date dataUltimo) prints the document of protocol numProt dated dataProt. One
// without a protocol prints only when the print starts from the first document, and never on a
// margin-scheme book.
bool Stampato(const QString &tipoRegistro, bool regimeMargine, qint32 numProt, const QDate &dataProt,
              qint32 ultimo, const QDate &dataUltimo);

// Whether the book's print reads its documents without their protocol (protocol 0): a receipts register
// printed without "Considero numero protocollo" goes on by the protocol date alone. The print, the
// recovery's rule and the checks before it read a document through this one condition.
bool SenzaProtocollo(const SelRegIva &sel, bool regimeMargine = false);
// What decides where a recovery of the book starts, as its words name it: the date alone where the print
// reads no protocol (SenzaProtocollo), else the last protocol printed.
PagineLibro::Ripresa Ripresa(const SelRegIva &sel, bool regimeMargine);

// What a restart of sel (glNumRistampa, gtDataRistampa) lacks. A receipts register printed by its protocol
// goes on after the last protocol printed or after its date (Stampato): its restart names the last receipt
// printed well by both, since with one alone it would start from the period's first receipt. Nothing lacks
// from the start (neither typed), nor on any other road (a receipts register printed without its protocol
// goes by the date alone). The reprint, the recovery and their windows refuse such a restart before they
// print or write anything.
enum class Mancante { Nulla, Protocollo, Data };
Mancante Incompleta(const SelRegIva &sel, bool regimeMargine);
// The refusal that names what is missing.
QString MsgIncompleta(const SelRegIva &sel, Mancante manca);

// The protocol of a document as the book's print reads it (SenzaProtocollo: 0).
qint32 ProtocolloLetto(const SelRegIva &sel, bool regimeMargine, qint32 numProt);

// Where a print started in its book: after its last protocol printed (ultimo) and, on a receipts register,
// its date; from the first document when both are empty.
struct Inizio {
    qint32 ultimo = 0;
    QDate data = Data::Vuota();
};
// The dead print's, as it kept it beside its phase (glNumInterrotta, gtDataInterrotta; from the first
// document when it kept none, as an earlier build printed).
Inizio DellaInterrotta(const SelRegIva &sel);
// That of the print that numbered the lowest first page of the dead print's chain, as its recovery reads it:
// as the dead print kept it (glNumCatena, gtDataCatena); kept by an earlier build, which kept none, the
// period's start (from the first document) where that page is another print's
// (PagineLibro::InizioCatenaDelPeriodo), else the dead print's own (DellaInterrotta).
Inizio DellaCatena(const SelRegIva &sel);
// The dead print's restart as the words name it: "l'ultimo protocollo stampato 30", with a receipts
// register's date ("e l'ultima data stampata 31/05/2024"), or the date alone where the print reads no
// protocol.
QString Descritta(const SelRegIva &sel, bool regimeMargine, const Inizio &inizio);

// The SQL form of Stampato over MovPnTes for a print of sel that starts after its last protocol printed
// (glNumRistampa, gtDataRistampa; or inizio), with its values appended to parametri; empty when it starts
// from the first document (every document printed).
QString DopoLaRipresa(DbDialetto::Motore motore, const SelRegIva &sel, bool regimeMargine,
                      QList<Variant> &parametri);
QString DopoLaRipresa(DbDialetto::Motore motore, const SelRegIva &sel, bool regimeMargine,
                      const Inizio &inizio, QList<Variant> &parametri);

// Whether a receipts register prints a day's receipts of one code and one causal kind as one line (the
// personal setting "CorriRaggGio").
bool PerGiorno(const ContestoStampaLibro &ctx, const QString &tipoRegistro);

// The ORDER BY of a register print's lines (a margin-scheme book's, or receipts by day, perGiorno).
QString Ordine(const SelRegIva &sel, bool regimeMargine, bool perGiorno);

// Whether the recovery of sel, from its last protocol printed (glNumRistampa, gtDataRistampa), leaves out
// the first document a print of the chain printed that started at inizio (the dead print's, DellaInterrotta,
// or the chain's first, DellaCatena) and took the book's marked documents in the print's order, each read as
// the print reads it (ProtocolloLetto). The firm then keeps that print's first sheet
// (PagineLibro::PrimaPagina, PagineLibro::SenzaNumeriFogliTenuti). False after a reading error (errore says
// why).
bool LasciaPrimoDocumento(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                          const Inizio &inizio, bool &lascia, QString *errore);

// The sheets sel's dead print, a recovery, kept of its chain (PagineLibro::TenutiDallaInterrotta), from what
// its phase keeps: its restart (DellaInterrotta) leaves out the first document after the chain's start
// (DellaCatena), read as LasciaPrimoDocumento reads it. False after a reading error (errore says why).
bool TenutiDallaInterrotta(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                           std::optional<PagineLibro::FogliTenuti> &fogli, QString *errore);
// Whether the recovery of sel, from its last protocol printed (glNumRistampa, gtDataRistampa), prints a
// document the dead recovery's restart left out (LasciaPrimoDocumento with the two starts swapped): documents
// the sheets it kept hold. False after a reading error (errore says why).
bool RistampaITenuti(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, bool &ristampa,
                     QString *errore);

// How many documents the dead print printed (from DellaInterrotta) bear the date typed (gtDataRistampa), in a
// book the recovery resumes by its date alone (SenzaProtocollo): the recovery takes every one of them as
// printed, whichever sheet holds it. 0 on another road or without a date. False after a reading error (errore
// says why).
bool DocumentiDellaData(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint32 &quanti,
                        QString *errore);

} // namespace RipresaRegIva

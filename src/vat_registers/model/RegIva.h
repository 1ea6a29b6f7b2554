#pragma once

#include "BloccoLibro.h"
#include "ContestoLibro.h"
#include "EsitoStampa.h"
#include "PagineLibro.h"
#include "SelRegIva.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One ordinary VAT book of a print request.
struct LibroRegIva {
    QString prefisso;      // upper case
    QString trasportatori; // read as DbDialetto::IndicatoreDi reads a flag: "S" for carriers' invoices
    QString intestazione;
    QString attivita;
};

// The final-print protocol of the VAT registers and the register counters. The phase row of
// the selections tells at every moment how far a final print got: 1 marking, 2 marked and
// printing, 3 counters written, 0 nothing in progress. Every writer answers 0 when done and
// 1 after reporting its own error; callers stop at the first 1.
namespace RegIva
{

// The print of one book: how its run ended.
using LancioStampa = std::function<EsitoStampa()>;

// Writes the phase into the phase row of gsTermAppReg and gsIdPrgReg (creating the row when
// it is missing) and keeps it in giFaseReg.
int ScriviFase(const ContestoLibro &ctx, SelRegIva &sel, qint16 fase);

// Entry states of the book being printed: every entry of the register kind, of gsPrefCorr and of
// the date range, the causals the print leaves out included, so that nothing of a final period
// stays editable. Mode 0 turns its "A" entries into stato (the marking, "E"); any other mode
// turns its "E" entries into stato ("S" declares them printed, "A" gives them back). Entries of
// other books are never touched.
int AggiornaStatoIva(const ContestoLibro &ctx, const SelRegIva &sel, const QString &stato, int modo);

// The book's counters and phase 3 in one transaction. The last protocol printed
// (glUltProtSta, gtDataUltProtSta) replaces the stored one only when it is higher and not
// dated before it, tested by the update itself so that the counters never move back; with
// numbered pages the last page (glPaginaReg - 1) raises the counter of the book prefPagine, whose
// pages the print numbered, by the page rule (PagineLibro), and a book numbered on another book's
// counter is recorded as such. A book of the pages without its row fails.
int AggiornaLibroIva(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine);

// The book whose page counter a print continues (PagineLibro::LibroRegistro): the personal setting
// "fiscali", "numpagdareg" + the register kind when set, else the book printed.
QString PrefissoPagine(const ContestoStampaLibro &ctx, const SelRegIva &sel);

// Carriers flag, heading and activity of the ordinary book of giAnnoReg, gsTipoRegistro and the
// prefix; a missing book leaves libro as it was. False after a reading error (reported).
bool LeggiLibroIva(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                   LibroRegIva &libro);

// The books of a request without a prefix: the prefixes, in upper case and ascending order, of
// the entries still to print in the date range that have an ordinary book of the year and kind.
// A reading error is reported and the books read so far are kept.
QList<LibroRegIva> CaricaPrefissi(const ContestoLibro &ctx, const SelRegIva &sel);

// What sets one register's books apart where its books are read: the books' columns (the carriers
// flag read when it is among them), the condition on the book and, for the books of a request, on
// their causals (each optional, bound to "S"), and the title of a reading error.
struct LetturaLibri {
    QString colonne;
    QString condLibro;
    QString condCausali;
    bool trasportatori = false;
    QString titolo;
};
// The prefixes, in upper case and ascending order, of the entries still to print in the date
// range that have a book of the year and kind read the register's way. A reading error is
// reported and the books read so far are kept.
QList<LibroRegIva> CaricaLibri(const ContestoLibro &ctx, const SelRegIva &sel, const LetturaLibri &lettura);
// The book of giAnnoReg, gsTipoRegistro and the prefix read the register's way; a missing book
// leaves libro as it was. False after a reading error, reported with msgErrore.
bool LeggiLibro(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                const LetturaLibri &lettura, const QString &msgErrore, LibroRegIva &libro);

// The locks a final print holds from before phase 1 to phase 0 or any exit: the book printed and,
// when its pages continue another book's counter, that book. False when a book is being printed
// on another terminal or the lock could not be asked for (the user has been told).
using BlocchiLibri = std::vector<std::unique_ptr<BloccoLibro>>;
bool PrendiLibri(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                 BlocchiLibri &blocchi);
QString ChiaveLibro(const SelRegIva &sel, const QString &prefisso);

// The documents of the book being printed (gsPrefCorr) of the book's year, by registration or
// VAT year, in the state the print takes, that have no registration date (Null, or text that is no date),
// so that no range takes them: "Reg.Nr. 17 Anno 2024, protocollo V/5" each, by protocol. False
// after a reading error (errore says why).
bool SenzaDataRegistrazione(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                            QString *errore);
// The text that names them: the stop of a final print, or the notice of a preliminary print.
QString MsgSenzaDataRegistrazione(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The documents with VAT lines of the book being printed (gsPrefCorr) in the print's date range
// that its selection would miss though they are the book's: a causal that the table lacks (so no
// register kind takes it) or, of the book's kind, a VAT state the register knows none of
// (neither none, "A", "E", "S" nor a simulation's "T"): "Reg.Nr. 17 Anno 2024, protocollo V/5:
// <reason>" each, by protocol. With them the documents of the book's kind in the range that no book
// of the year holds (their prefix, by the key rule, is no book's), which no register would print:
// named as the VAT update names them. False after a reading error (errore says why).
bool DocumentiFuori(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore);
QString MsgDocumentiFuori(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The documents of the book being printed (gsPrefCorr) that the print would take with a flag or kind
// the register reads that no reading places: a cash-basis flag neither "S" nor "N" (as the VAT
// update's decision names it), a VAT line whose code's kind is none of the summaries' (neither
// none nor "0" to "5"), each read as DbDialetto::IndicatoreDi reads it, a causal whose kind no
// reading places (DbDialetto::IndicatoreLeggibile: a tab left in it), as the decision names it, or
// one of the causal's, the code's, the line's or its account's flags and kinds the print reads, by its one
// reading (ElencoIndicatori): "Reg.Nr. 17 Anno 2024, protocollo V/5: <reasons>" each, by protocol.
// False after a reading error (errore says why).
// Off ordinary accounting the print also reads each VAT line's counter-entry (the detail line after
// it) and its account by their kinds: those are read here too.
bool IndicatoriIgnoti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                      QString *errore);

// The accounting kind of a year as the register reads it (DbDialetto::IndicatoreDi): the year's own,
// else the year before's when that year is in TabEseCoge, else "G" (ordinary). nullopt when it cannot
// be read.
std::optional<QString> TipoContabilita(DbConnessioni &db, const QString &conn, int anno);
QString MsgIndicatoriIgnoti(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The documents with VAT lines of the margin-scheme book being printed (gsPrefCorr) that the print would
// take but for their causal, which is no margin-scheme causal (its flag read as DbDialetto::IndicatoreDi
// reads it is no "S"): the marking would declare them printed with no line of them. Named as
// DocumentiFuori names its documents (MsgDocumentiFuori). False after a reading error.
bool FuoriDalMargine(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore);

// The causals of the margin-scheme book's documents of the print's range, sales and purchases alike,
// whose margin flag, or margin kind, their one reading (ElencoIndicatori) places nowhere: the margin's
// summary at the end of the print would count those documents in no total, or stop after the marking.
// Each named with its causal (MsgIndicatoriDelLibro). False after a reading error.
bool MargineIgnoto(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore);

// The settlement kind (IvaRiep.TipoLiq) of the book's activity in the years the print reads it (the
// register's year, and that of its first day), when the company has those data and the kind reads as
// neither monthly nor quarterly (DatiInizialiIva): the print would tell no document's period (the
// note of one settled in another period, the margin's previous period) and is named instead, in the
// settlement's words ("Mancano i dati iniziali IVA ... il tipo di liquidazione 'X' ..."). False after a
// reading error (errore says why).
bool TipoLiqIgnoto(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore);
// The flags of the book being printed (LibriIva: margin scheme, road hauliers) and the accounting kind
// of its year and the year before (TabEseCoge), which the print reads, that their one reading
// (ElencoIndicatori) places nowhere: each named, with its row. False after a reading error.
bool IndicatoriDelLibro(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore);
QString MsgIndicatoriDelLibro(const QString &prefisso, const QStringList &cause, bool definitiva);
QString MsgTipoLiqIgnoto(const QString &prefisso, const QStringList &cause, bool definitiva);

// The documents of the book being printed (gsPrefCorr) that the print takes (its kind: preliminary,
// final, reprint; or the recovery from its phase, faseRecupero) with a row the print looks up by a key
// they store that is not there: a VAT code, the line's account (by its kind), the account's country
// where the VAT number is printed, off ordinary accounting the counter-entry (the detail line after the
// VAT line) and its account, in a margin-scheme book (regimeMargine) the detail line with the used goods
// and the goods: "Reg.Nr. 17 Anno 2024, protocollo V/5: il codice IVA "22" non è nella tabella dei codici
// IVA" each, by protocol (RigheMancanti). A causal the table lacks is DocumentiFuori's. False after a
// reading error (errore says why).
bool DatiMancanti(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint16 faseRecupero,
                  QStringList &documenti, QString *errore);
// The book printed (and the one whose page counter it continues) when the year has no row of it in
// LibriIva: its counters would go to no row, its heading and activity would be none. False after a
// reading error.
bool LibroMancante(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                   QStringList &libri, QString *errore);
// The texts that name them: the stop of a final print, a reprint or a recovery, the notice of a
// preliminary print.
QString MsgDatiMancanti(const QString &prefisso, const QStringList &documenti, qint16 tipoStampa,
                        bool recupero);
QString MsgLibroMancante(const QString &prefisso, const QStringList &libri, qint16 tipoStampa, bool recupero);

// The documents of the book being printed (gsPrefCorr) that the print would take and that have
// no protocol date (Null, or text that is no date): "Reg.Nr. 17 Anno 2024, protocollo V/5" each, by
// protocol. False after a reading error (errore says why).
bool SenzaDataProtocollo(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                         QString *errore);
// The text that names them: the stop of a final print, or the notice of a preliminary print.
QString MsgSenzaDataProtocollo(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The VAT-updated documents of the book being printed whose document date or a VAT line's taxable amount
// or VAT, which the update always writes, is Null or no value: the register's rule reads a Null amount
// as 0, and the legal book would disagree with the settlement, which names it. Each value named as the
// settlement names an amount it cannot sum: "Reg.Nr. 17 Anno 2024, protocollo V/5, riga IVA 1:
// l'importo Imposta '' non è un numero". False after a reading error (errore says why).
bool ValoriMancanti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore);
// The text that names them: the stop of a final print, or the notice of a preliminary print.
QString MsgValoriMancanti(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The book's last protocol printed and its date (LibriIva.UltDocStam, DataUltDocStam), which a final
// print moves on: Null or blank read as none while no document of the book's year is in state "S", and
// are named once one is, as is a value that is no number or date; the date Null or blank beside a number
// 0 reads as none all the same (no protocol printed yet: a receipts book printed without protocol numbers
// prints every period of the year). False after a reading error.
bool ContatoriIgnoti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore);
// The stop of a final print that names them.
QString MsgContatoriIgnoti(const QString &prefisso, const QStringList &cause, bool definitiva);

// The documents of the print's range that the VAT update has not taken (their state none, or a
// cash-basis simulation's "T"), which a final print leaves off the register, where only VAT-updated
// documents go: "Reg.Nr. 17 Anno 2024, protocollo V/5" each, by protocol. Only documents with VAT
// lines and of the causals the register prints. False after a reading error (errore says why).
bool NonAggiornati(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore);
QString MsgNonAggiornati(const QString &prefisso, const QStringList &documenti, bool definitiva);

// The VAT-updated documents of the book being printed that no final print took, registered before
// the print's range and on or before the protocol date of the last document printed on the book
// (PeriodiStampati): the final prints of later periods never take them. Those of the book's year lie
// in a period it printed (documenti); those of a year before (anniPrima: the register takes its
// documents by date) are on no final register yet, whatever that year printed. False after a reading
// error (errore says why).
bool InPeriodoStampato(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                       QStringList &anniPrima, QString *errore);
// The text that names them at the end of a final print of the book's year anno.
QString MsgInPeriodoStampato(const QString &prefisso, qint16 anno, const QStringList &documenti,
                             const QStringList &anniPrima);

// A check of a register's own that stops its final print before it writes anything: cerca lists what
// it finds (false after a reading error, errore saying why), messaggio names it.
struct ControlloProprio {
    std::function<bool(QStringList &trovati, QString *errore)> cerca;
    std::function<QString(const QStringList &trovati)> messaggio;
};

// A final print of the book of sel from a phase on, on the road of the books' final prints
// (ProtocolloLibro::Prosegui), its pages continuing the counter of prefPagine. A restart of phase 2 that
// lacks half of what it needs (RipresaRegIva::Incompleta) is refused first, named (RipresaRifiutata). Before
// phases 1 and 2
// print, the book and the rows its documents look up (LibroMancante, DatiMancanti; the used goods of a
// margin-scheme book, regimeMargine) are read again: one missing stops it, named, with nothing written;
// with numbered pages their first page is read from the counter of prefPagine as a final print's is, from
// the dead print's first page as it kept it (glPaginaInterrotta; PagineLibro::PrimaPagina): the proposal
// left as it was gives that page (the page after the counter when it kept none); a page below it or at or
// below the counter stops it, named, with nothing written (PaginaRifiutata); a counter that cannot be read
// stops it, named; a page above it is told as a gap. A recovery whose last protocol printed leaves out the
// dead print's first document (RipresaRegIva::LasciaPrimoDocumento) starts after the dead print's first
// sheet, which the firm keeps: a page at or below it stops it, and so does the recovery without page
// numbers (PaginaRifiutata). Without numbered pages the sheets the dead prints of its chain numbered are
// named not valid, from the lowest first page any of them kept (glPaginaCatena): one that leaves out the
// first document of the print that numbered that page (RipresaRegIva::DellaCatena) stops too, naming it
// (PaginaRifiutata; a chain an earlier build kept without its start reads it as DellaCatena does). With
// numbered pages, a recovery of a dead recovery that kept sheets of its chain
// (RipresaRegIva::TenutiDallaInterrotta) whose last protocol printed comes before that recovery's stops,
// naming the sheets and the protocol to type (RipresaRifiutata). A book resumed by its date alone is told in
// the words of the date (RipresaRegIva::Ripresa).
// Before phases 1 and 2 print, the book of the pages and the first page taken (0 without page numbers) are
// kept in the dead print's place (SelRegIva::SalvaPrefCorr, under gsTermAppReg), so that the recovery,
// killed in turn, is resumed from its own first page; refused by its print options before its first page,
// it puts the dead print's back (ProtocolloLibro::Prosegui). Once done it names, without
// stopping, the documents InPeriodoStampato names, as a final print does. 0 done; 1 stopped where the phase
// row shows; PaginaRifiutata: the first page refused, for the user to give another.
using PagineLibro::PaginaRifiutata;
// What Prosegui returns when a recovery with page numbers of a dead recovery that kept sheets of its chain
// would print again what they hold (RipresaRegIva::RistampaITenuti), or when its restart lacks half of what
// it needs (RipresaRegIva::Incompleta): nothing was written, the user was told, and the window stays open for
// another last protocol or date printed.
inline constexpr int RipresaRifiutata = PaginaRifiutata + 1;
int Prosegui(const ContestoLibro &ctx, SelRegIva &sel, qint16 fase, const LancioStampa &stampa,
             const QString &prefPagine, bool regimeMargine = false);

// The first page of a final print with numbered pages, under the locks of its books (the page rule,
// PagineLibro): the book's pages numbered on another counter before, a final print that numbered the
// same pages left unfinished, a book of the pages without its row or with a counter that cannot be
// read stop it, named; the per-book window's proposal left as it was (glPaginaProposta) gives the page
// after the counter, a page typed at or below the counter stops it, naming the last page printed, one typed
// above the page after it is told as a gap. Pages a settlement or a summary printed on the book and never
// recorded are named not valid, and it goes on.
// 0: glPaginaReg is the first page; 1: stopped (the user has been told).
int PrimaPaginaDefinitiva(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine);

// The road of one book, every print kind: a reprint whose restart lacks half of what it needs
// (RipresaRegIva::Incompleta) is refused first, named; documents without a registration or a protocol date,
// those DocumentiFuori names, for a final print those NonAggiornati names and the register's own checks
// (propri), for a margin-scheme book (regimeMargine) those FuoriDalMargine names and
// the causals MargineIgnoto names, those IndicatoriIgnoti names, the book's flags IndicatoriDelLibro names
// and a settlement kind TipoLiqIgnoto names, stop a final print of the book before it writes anything, naming
// them, and are named to a preliminary print (the kind only to an ordinary book's: the margin's print names
// it itself); a book without its row and the rows its documents look up that are missing (LibroMancante,
// DatiMancanti) stop a final print and a reprint the same way; then phase 0; for a final print the book's
// locks and its first page read under them (PrimaPaginaDefinitiva), its prefix and the book of its pages
// saved, phase 1, the marking, phase 2; the print; for a final print that completed, the counters with
// phase 3, the declaration and phase 0; with nothing printed the marking is given back and the phase is 0,
// also when the print was refused before its first page, which stops the request. A final print done names,
// without stopping, the documents InPeriodoStampato names. A final print stopped or failed keeps phase 2
// with nothing declared and no counter moved, and the user is told it can be resumed; one whose book
// another terminal is printing writes nothing. A print whose window was unloaded during its preview stops
// at once (FinestraScaricata). 0: go on with the next book; 1: the request stops here.
int StampaLibro(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                const QString &prefPagine, bool regimeMargine = false,
                const std::vector<ControlloProprio> &propri = {});

// The text shown when a final print did not complete: stopped by the user (interrotta) or failed.
QString MsgStampaDaRiprendere(const QString &prefisso, bool interrotta = false);
// The text shown when another terminal is printing the book (terminale empty when not known).
QString MsgInCorso(const QString &prefisso, const QString &terminale);

} // namespace RegIva

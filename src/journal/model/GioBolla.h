#pragma once

#include "ContestoGioBolla.h"
#include "Data.h"
#include "EsitoStampa.h"
#include "PagineLibro.h"
#include "SelGioBolla.h"
#include "Valuta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BloccoLibro;

// The final-print protocol of the general journal and the year's journal counters. The phase row
// of the selections tells at every moment how far a final print got: 1 marking, 2 marked and
// printing, 3 counters written, 0 nothing in progress. Every writer answers 0 when done and 1
// after reporting its own error; callers stop at the first 1. Whatever writes the journal's marks
// or counters holds the lock of the year's journal (PrendiBlocco) for its whole run.
namespace GioBolla
{

// The print of the journal: how its run ended.
using LancioStampa = std::function<EsitoStampa()>;

// The journal counters of one accounting year (TabEseCoge).
struct Esercizio {
    bool trovato = false; // the year has its row
    QString tipoContabilita;
    QDate dataUltArt = Data::Vuota(); // registration date of the last line printed
    Valuta progrDare, progrAvere;
    qint32 ultRiga = 0; // last journal line
    qint32 ultPag = 0;  // last page
};
// False after a reading error (errore says why); a missing row is read as not found.
bool LeggiEsercizio(const ContestoGioBolla &ctx, qint16 anno, Esercizio &esercizio, QString *errore);

// The lock of the journal of an accounting year, taken for this terminal; null when another
// terminal holds it or it could not be asked for, with the text to show in messaggio.
std::unique_ptr<BloccoLibro> PrendiBlocco(const ContestoGioBolla &ctx, qint16 anno, const QString &terminale,
                                          QString *messaggio);
QString ChiaveBlocco(qint16 anno);
// "La stampa definitiva del giornale dell'anno ... è in corso " and the holder, as
// BloccoLibro::SulTerminale names it.
QString MsgInCorso(qint16 anno, const QString &detentore);
// A final print or reprint asks for this terminal's code: the phase and scratch rows are kept
// per terminal, and code-less terminals would share one. The registers' refusal text.
QString MsgSenzaTerminale();
// The text shown when a final print did not complete: stopped by the user (interrotta) or failed.
QString MsgStampaDaRiprendere(bool interrotta = false);

// Writes the phase into the phase row of gsTermAppGio and gsIdPrgGio (creating the row when it
// is missing) and keeps it in giFaseGio.
int ScriviFase(const ContestoGioBolla &ctx, SelGioBolla &sel, qint16 fase);

// Journal states of the entries of this print (its year, range and date basis, FiltroGiornale):
// mode 0 turns its unprinted headers into stato (the marking, "E"); mode 1 turns every line of
// its "E" headers into stato ("S"); mode 2 turns its "E" headers into stato ("S" declares them
// printed; an empty stato gives the marking back). Entries of other prints are never touched.
int AggiornaStatoGio(const ContestoGioBolla &ctx, const SelGioBolla &sel, const QString &stato, int modo);

// The first page of a final print with numbered pages of the journal of the year, or of its recovery
// that prints (recupero: from the dead print's first page as it kept it, interrotta), read under the
// journal's lock (the page rule, PagineLibro::PrimaPagina): the counter as it stands, the proposal left
// as it was (campo equal to proposta) giving the page after it, or the dead print's first page; a page
// typed below it, or at or below the counter, stops the print with nothing written (PaginaRifiutata),
// and so does a counter that cannot be read (1); a page typed above it is told as a gap (the user is
// told every time); a recovery that keeps part of the dead print (tiene, LasciaPrimaRiga) takes the page
// after the dead print's first and refuses one at or below it. 0: pagina is the first page.
using PagineLibro::PaginaRifiutata;
int PrimaPagina(const ContestoGioBolla &ctx, qint16 anno, qint32 campo, std::optional<qint32> proposta,
                qint32 &pagina, bool recupero = false, std::optional<qint32> interrotta = std::nullopt,
                bool tiene = false);
// Whether the recovery of sel, from its last line printed well (glUltRigaBuona above glUltRigaPerPrec),
// leaves out the first line a print of the chain printed: the one after the last line printed well it
// started after (dopo: the dead print's glRigaBuonaInterrotta, or glRigaBuonaCatena of the print that
// numbered the chain's lowest first page), or after the previous period's (nullopt, kept by an earlier
// build). The firm then keeps that print's first sheet.
bool LasciaPrimaRiga(const SelGioBolla &sel, std::optional<qint32> dopo);
// Where the print that numbered the lowest first page of the chain of sel's dead print started, as its
// recovery reads it (dopo for LasciaPrimaRiga): the chain's start as the dead print kept it; kept by an
// earlier build, which kept none, the period's start (nullopt) where that page is another print's
// (PagineLibro::InizioCatenaDelPeriodo), else the dead print's own start.
std::optional<qint32> InizioCatena(const SelGioBolla &sel);
// The sheets sel's dead print, a recovery, kept of its chain (PagineLibro::TenutiDallaInterrotta): from what
// its phase keeps, its restart (glRigaBuonaInterrotta) leaves out the first line after the chain's start, the
// period starting after the year's stored last line (ultRiga).
std::optional<PagineLibro::FogliTenuti> TenutiDallaInterrotta(const SelGioBolla &sel, qint32 ultRiga);
// Whether the recovery of sel, from its last line printed well, prints a line the dead recovery's restart
// left out (LasciaPrimaRiga with the two starts swapped): lines the sheets it kept hold.
bool RistampaITenuti(const SelGioBolla &sel);

// The progressive debit and credit the journal carries at a line.
struct Progressivi {
    Valuta dare, avere;
    bool operator==(const Progressivi &altro) const = default;
};
// The progressives at line riga (at or after the year's stored last line, es) of the print of sel: the
// year's stored ones plus every line the print numbers after the stored last line up to riga, read by the
// print's own query (FiltroGiornale::Stampa) in its order and numbered from glUltRigaPerPrec + 1, each
// added as the print adds it (a debit line to DARE, any other to AVERE). False after a reading error
// (errore says why).
bool ProgressiviAllaRiga(const ContestoGioBolla &ctx, const SelGioBolla &sel, const Esercizio &es,
                         qint32 riga, Progressivi &progressivi, QString *errore);
// Whether the book gives the progressives at sel's last line printed well, from the year's stored ones (es):
// a recovery numbers on from the stored last line; a reprint restarts at or after it, numbering on from no
// later line.
bool ProgressiviDelLibro(const SelGioBolla &sel, const Esercizio &es, bool recupero);
// The progressives as the windows show them and read them back: at the decimals of the company's currency,
// halves away from zero, as the fields' mask rounds them.
Progressivi AiDecimaliMostrati(const ContestoGioBolla &ctx, const Progressivi &progressivi);
// The lines a print of sel numbers: every row of the print's own query (FiltroGiornale::Stampa), those up to
// its last line printed well included. False after a reading error (errore says why).
bool RigheDellaStampa(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint32 &righe, QString *errore);
// Whether the restart data of sel (glUltRigaPerPrec, glUltRigaBuona and the progressives it carries on
// from) are the book's. A reprint never numbers a line past the year's stored last line (es): its previous
// period's last line plus the lines it numbers (RigheDellaStampa) may not pass it. A print that starts
// after a line whose progressives the book keeps, a recovery (its previous period's last line must be the
// year's stored last line, which its counters continue) or a reprint whose last line printed well is at or
// after the stored last line, must carry the progressives at that line (ProgressiviAllaRiga): the typed ones
// are the book's when they show the same at the decimals the window shows (AiDecimaliMostrati), and the
// print then carries the book's exact figures (libro). A reprint from before the stored last line carries
// the progressives typed: no figure is kept to check them by (libro nullopt). rifiuto is empty when they are
// the book's, else why not (after a stop's colon). False after a reading error (errore says why).
bool RipresaDelLibro(const ContestoGioBolla &ctx, const SelGioBolla &sel, const Esercizio &es, bool recupero,
                     QString &rifiuto, std::optional<Progressivi> &libro, QString *errore);
// What Prosegui and StampaGiornale return when they refused the restart data (RipresaDelLibro): nothing was
// written, and the window stays open for the user to give others.
inline constexpr int RipresaRifiutata = PagineLibro::PaginaRifiutata;

// The year's counters (last line, progressives, date of the last line, and the last page when
// pages are numbered, which only rises: PagineLibro) in one transaction that reads the year's row
// first; a year without its row fails. A final print or its recovery writes only while the stored last line
// is still glUltRigaPerPrec, the line it numbered on from, and writes phase 3 in the same transaction. A
// reprint never calls it: it numbers no line past the stored last line.
int AggiornaEsercizio(const ContestoGioBolla &ctx, SelGioBolla &sel);

// From a phase of a final print on, as its recovery resumes it: phases 1 and 2 first stop, naming
// them, at the registrations and lines StatiIgnoti, RigheIgnote and DatiMancanti name and at a year
// without its row in TabEseCoge, with nothing written and the phase kept; then they keep what a final print
// keeps with its phase (SelGioBolla::SalvaDefinitiva), the recovery's own first page (glPrimaPagGio; 0
// without page numbers) in the dead print's place, so that a recovery killed in turn is resumed from it.
// Phase 1 marks the entries and writes phase 2; phases 1 and 2 print and, when the print completed, write the
// counters with phase 3; every phase then declares the lines and the headers printed and writes phase 0. A
// print with nothing to print gives the marking back and writes phase 0; one refused by its options before
// its first page leaves the dead print as it was (its phase, its first page, its marking), to be recovered
// again; one stopped or failed keeps phase 2 with nothing declared and no counter moved, and the user is
// told it can be resumed. Phase 2 first takes its restart data only as the book's (RipresaDelLibro), and
// carries on the book's exact progressives. 0 done;
// 1 stopped where the phase row shows (a refused print answers 1); RipresaRifiutata: the restart data
// refused, nothing written, the user told.
int Prosegui(const ContestoGioBolla &ctx, SelGioBolla &sel, qint16 fase, const LancioStampa &stampa);

// The unprinted registrations of the print's year (giAnnoGio, else the year of the counters)
// that no range can take: without a registration date, or on the protocol date basis without a
// protocol date either. "Reg.Nr. 12 Anno 2023" each, by year and number; false after a reading
// error (errore says why).
bool RegistrazioniSenzaData(const ContestoGioBolla &ctx, const SelGioBolla &sel, QStringList &registrazioni,
                            QString *errore);
// The text that names them: the stop of a final print, or the notice of a preliminary print.
QString MsgSenzaData(const SelGioBolla &sel, const QStringList &registrazioni, bool definitiva);

// The registrations of the print's year (as RegistrazioniSenzaData) or of its range whose journal
// state the flag rule reads as none of the journal's: "Reg.Nr. 1 Anno 2023, stato 'S<tab>'" each, the
// state as stored, by year and number. No print takes them, and a final print would pass over them.
// False after a reading error (errore says why).
bool StatiIgnoti(const ContestoGioBolla &ctx, const SelGioBolla &sel, QStringList &registrazioni,
                 QString *errore);
// The text that names them: the stop of a print that writes (fermata says which), or, without
// fermata, the notice of a preliminary print.
QString MsgStatiIgnoti(const QStringList &registrazioni, const QString &fermata);

// The lines a print of the kind given takes (its year and range, the headers in the states it
// prints) whose side is neither "D" nor "A" by the flag rule, or whose account kind, its
// counter-account's kind or the kind of its account in the chart is none of the chart's: "Reg.Nr. 3
// Anno 2023 riga 2: il segno 'x' non è né 'D' né 'A'" each, the values as stored, by year, number and
// line. No print places such a line. False after a reading error (errore says why).
bool RigheIgnote(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint16 tipoStampa, QStringList &righe,
                 QString *errore);
QString MsgRigheIgnote(const QStringList &righe, const QString &fermata);
// The registrations a print of the kind given takes (as RigheIgnote) with a row the journal looks up by
// a key they store that is not there: the header's causal, a line's account (by its kind): "Reg.Nr. 3
// Anno 2023: il conto 60-01-0001 di tipo '1' della riga 2 non è nel piano dei conti" each, by year and
// number (RigheMancanti). False after a reading error (errore says why).
bool DatiMancanti(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint16 tipoStampa,
                  QStringList &registrazioni, QString *errore);
// The words that start the stop of a print of the kind given, or of the recovery of a final print.
QString Fermata(qint16 tipoStampa, bool recupero = false);
// The stop of a print that writes the year's counters, or of a reprint that checks its lines against them,
// when the year has no row in TabEseCoge, in the readers' words: "Stampa definitiva non eseguita: l'anno
// contabile 2023 non è negli esercizi (TabEseCoge), i contatori del giornale non potrebbero essere
// aggiornati."
QString MsgEsercizioMancante(qint16 anno, qint16 tipoStampa, bool recupero = false);

// The road of one print request once its checks passed, every print kind: a final print or a
// reprint without a terminal code is refused (MsgSenzaTerminale); a final print that would leave
// registrations without a date out of the journal stops here, naming them, and a preliminary print warns of
// them; registrations whose journal state no reading places stop a final print or a reprint and are
// named to a preliminary print in the same way (StatiIgnoti); lines whose side or account kind no reading
// places stop every print (RigheIgnote); a year of the counters without its row stops a final print and a
// reprint, and rows looked up that are missing (DatiMancanti) stop them and are named to a preliminary
// print; a reprint reads the year's counters as a final print does and stops on one it cannot read, and
// takes its restart data only as the book's (RipresaDelLibro: else RipresaRifiutata, the user told, nothing
// written), carrying on the book's exact progressives where it checked them; then this terminal's scratch
// rows are replaced by the selections with phase 0; a final print runs its protocol from phase 1
// (Prosegui); a reprint writes none of the year's counters. A print whose window was unloaded during its
// preview stops at once (FinestraScaricata). 0: the request went through; 1: it stopped here.
int StampaGiornale(const ContestoGioBolla &ctx, SelGioBolla &sel, const LancioStampa &stampa);

// The balance check of the entries not yet on the final journal, in the range of registration
// dates and of the registration year: the first entry (by year, date, number) with a line on neither
// side by the flag rule (named with its line and side as stored), else the first one whose debit and
// credit lines differ.
struct Quadratura {
    int risultato = 0; // 1: an entry does not balance, or the check failed
    QString msg;       // the entry, or the error text
    bool errore = false;
};
Quadratura ControllaQuadratura(const ContestoGioBolla &ctx, const SelGioBolla &sel);

// The first entry not printed on the journal of a year up to anno dated before dataDa (any date
// when it is empty), by year and date.
struct Precedente {
    bool trovato = false;
    qint16 anno = 0;
    qint32 numReg = 0;
    QDate dataReg = Data::Vuota();
};
bool MovimentoPrecedente(const ContestoGioBolla &ctx, qint16 anno, const QDate &dataDa,
                         Precedente &precedente, QString *errore);

} // namespace GioBolla

#pragma once

#include "DbDialetto.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <optional>

class DbConnessioni;
struct ContestoStampaLibro;

// The page rule of the legal books: every program that prints on a book's numbered pages (the VAT
// and margin-scheme registers and their recoveries, the journal and its recovery, the definitive
// settlement and its annual closing, the summary settlement) reads and raises the book's page
// counter through here.
//
// - The book: a print numbers the pages of one book and continues its counter. A register's pages
//   continue the counter of the book the personal setting "numpagdareg" + the register kind names,
//   else its own (LibroRegistro); the settlement's and the summary's that of the sales register of
//   "NumPagChiuIvaPref" (else the company's), or when it has no book that of the receipts register
//   (LibroChiusure); the journal's that of its accounting year (TabEseCoge.UltPagGiornale).
// - Read when it prints: a final run (a register's or the journal's final print, a definitive
//   settlement, a summary that stores its rows) holds the book's lock from before its first page
//   until its counter is written, and reads the counter under it (Leggi). What a window read when it
//   opened is only its proposal: a proposal left as it was is read again under the lock (the page
//   after the counter); a first page the user typed at or below the counter stops the run, naming
//   the last page printed, and one typed above the page after it is told as a gap in the book
//   (PrimaPagina). A reprint, a trial and the summary's reprint record no page and take the page they
//   are given. A recovery that prints (a final print resumed from its marking or its print) prints the
//   dead print's own pages: the dead print keeps its first page with its phase (CampoPrimaPagina), its
//   window proposes that page (PaginaDaProporre; the page after the counter when the print kept none),
//   and it takes its first page under the lock as a final run does, refusing a page below the dead
//   print's first (its sheets' numbers would go to a later print) as well as one at or below the
//   counter; printed without page numbers it names the dead print's numbered sheets not valid
//   (FogliInterrottiNonValidi). Before it prints, the recovery keeps its own first page in the dead
//   print's place (0 without page numbers), in the saved selections of the terminal whose print died,
//   whichever terminal recovers it: killed in turn, the next recovery proposes and guards the last dead
//   print's first page. Beside it the chain keeps the lowest first page any of its prints kept
//   (CampoPrimaPaginaCatena): the dead print and the recoveries of it that died or were stopped, until a
//   print or recovery of the book completes; a recovery without page numbers names every sheet they
//   numbered from there on. A recovery told that the firm keeps part of the dead print (its last
//   protocol printed, or the journal's last line printed well, leaves out the dead print's first
//   document or line, each read as the print reads it: a receipts register printed without its protocol
//   by its date alone, RipresaRegIva::SenzaProtocollo; tiene) keeps at least the dead print's first
//   sheet, which holds it: where the dead print numbered its pages above the counter, its window
//   proposes the page after that sheet and says that the sheets kept end before it, in the words of what
//   the firm typed (Ripresa: the date where it alone decides), and a page at or below the sheet is
//   refused, typed or left as first proposed (PrimaPagina); without page numbers it is refused, since its
//   notice would have the firm take out a sheet holding what it does not print again
//   (SenzaNumeriFogliTenuti), and so is one that leaves out the first document or line of the print that
//   numbered the chain's lowest first page, whose start the chain keeps beside that page (NumeraLaCatena;
//   a chain of an earlier build kept none, read as the period's start when that page is another print's,
//   InizioCatenaDelPeriodo), the refusal naming that page as the notice would; with page numbers the dead
//   print's first sheet decides, and, where the dead print is a recovery that kept sheets of its chain
//   (TenutiDallaInterrotta), its restart too: the window proposes it with that recovery's first page
//   (NotaTenutiDallaInterrotta), and a restart before it, which would print again what those sheets
//   hold, is refused (RipresaPrimaDeiTenuti); the journal's carries on the progressives its lines give
//   at the line typed, never others (GioBolla::RipresaDelLibro). A recovery
//   refused by its print options before its first page leaves the dead print as it was
//   (ProtocolloLibro::Prosegui), to be recovered again. A recovery left only its declaration prints
//   nothing and takes no page.
// - Raised by what records its output: the run that records its output (the counters of a final
//   print, the storing of a definitive settlement or of a summary's rows) raises, in the same
//   transaction, the counter of the book whose pages it numbered (not the book it printed, when
//   they differ) to its last page; no writer lowers it (SqlAlza).
// - A book without its row cannot be numbered: a final run stops, naming it. A counter found Null or
//   blank reads 0 while no page of the book's year can have been printed (no document of the book in
//   "S" and no pages numbered on its counter in the year, RegistraUso; for the journal no registration
//   of the year with its journal state "S"), and is named otherwise, as text that is no number is.
// - An unfinished final print is found by the book whose pages it numbered, which it keeps with its
//   phase (CampoPrefPagine): a run that numbers a book's pages stops on one, whatever book it
//   printed.
// - A run that records its pages only after its print (a definitive settlement, a summary that stores
//   its rows) leaves, before its first page goes out, a record of itself on the book (RegistraCorsa),
//   taken back when its print numbered no page (TogliCorsa); the run that records its output clears
//   every record of the book (RegistraUso). Pages printed by a run that recorded nothing (killed, its
//   print stopped, its storing failed) are named not valid by the next run that numbers the book
//   (PagineNonValide: a register's final print, a definitive settlement, a summary), which then goes
//   on from the counter: no page number stands on two sheets that both look valid. Such a run can
//   only be run again, so it is named, not waited for; a register's unfinished final print has its
//   phase row for a record and its recovery to finish it. A trial and a reprint leave no record.
// - One counter for a book's pages of a year: a register's pages numbered on another book's counter
//   (the setting) are recorded as such; a final print that would number the same book's pages of
//   the year on another counter stops, naming the setting (AltroContatore).
// - The journal's lines: a recovery, and a reprint from the year's stored last line on, carry on the
//   progressives the journal's lines give at the line typed, compared at the decimals the window shows and
//   carried exact (GioBolla::RipresaDelLibro); a reprint never numbers a line past the year's stored last
//   line, nor moves the year's counters (GioBolla::StampaGiornale).
namespace PagineLibro
{

// A book whose pages a print numbers.
struct Libro {
    enum class Tipo { Registro, Giornale };
    Tipo tipo = Tipo::Registro;
    qint16 anno = 0;
    QString tipoReg; // a register's kind: "V", "A", "C"
    QString pref;    // a register's prefix

    static Libro Registro(qint16 anno, const QString &tipoReg, const QString &pref);
    static Libro Giornale(qint16 anno);
    bool Valido() const { return anno != 0 && (tipo == Tipo::Giornale || !tipoReg.isEmpty()); }
    bool operator==(const Libro &altro) const;
    // The key of the book's lock (BloccoLibro).
    QString Chiave() const;
    // As messages name it: "del registro "V" dell'anno 2024", "del giornale dell'anno 2023".
    QString Nome() const;
};

// The book whose counter a register's final print of prefisso continues: the one the personal
// setting "fiscali", "numpagdareg" + the register kind names, else the book printed.
Libro LibroRegistro(const ContestoStampaLibro &ctx, qint16 anno, const QString &tipoReg,
                    const QString &prefisso);

// The book whose pages the settlement and the summary settlement number: the sales register of the
// personal prefix (else of the company's sales prefix), else the receipts register of the personal
// prefix (else of the company's receipts prefix). trovato false when neither has its row: libro is
// then the last one tried; ultima is its counter as stored (0 when Null, blank or not found). False
// after a reading error (errore says why).
struct Chiusure {
    Libro libro;
    bool trovato = false;
    qint32 ultima = 0;
    // The book tried first when neither is found, to name it.
    Libro vendite;
};
bool LibroChiusure(DbConnessioni &db, const QString &conn, qint16 anno, const QString &prefPersonale,
                   const QString &prefVendite, const QString &prefCorrispettivi, Chiusure &esito,
                   QString *errore);

// The counter as read for a run that numbers the book's pages.
struct Contatore {
    std::optional<qint32> ultima; // the last page printed; nullopt when motivo names why there is none
    QString motivo;               // a book without its row, or a counter that cannot be read
};
// Reads the counter of the book (under its lock, for a final run). False after a reading error
// (errore says why).
bool Leggi(DbConnessioni &db, const QString &conn, const Libro &libro, Contatore &contatore, QString *errore);

// How the firm told a recovery where the sheets it keeps of the dead print end: a register's last protocol
// printed (on a receipts register with its date), or the date alone where the print reads no protocol (a
// receipts register printed without it, RipresaRegIva::SenzaProtocollo). The journal's is its last line
// printed well, whatever is given.
enum class Ripresa { Protocollo, Data };

// The first page of a final run or of a recovery that prints, from the counter read under the lock:
// the field as the user left it (campo), the window's proposal (nullopt when it showed none) and, for a
// recovery, the dead print's first page as it kept it (interrotta: nullopt when it kept none, 0 when it
// numbered none) and whether the firm keeps part of the dead print (tiene). The least page it may take is
// the page after the counter, or the dead print's first page when that is higher, or the page after it
// when the recovery keeps it (PaginaDaProporre): the proposal left as it was gives it; a page typed below
// it is refused (rifiuto names the dead print's first page, or the last page printed), and a page at or
// below the sheet kept is refused, whether typed or the first proposal left, in the words of what the firm
// typed (ripresa); a page typed above it stands, and avviso tells the gap it leaves in the book.
struct Prima {
    qint32 pagina = 0;
    QString rifiuto;
    QString avviso;
};
Prima PrimaPagina(const Libro &libro, qint32 ultima, qint32 campo, std::optional<qint32> proposta,
                  std::optional<qint32> interrotta = std::nullopt, bool tiene = false,
                  Ripresa ripresa = Ripresa::Protocollo);
// What a run that takes its first page by PrimaPagina returns when it refused the page: nothing was
// written, and its window stays open for the user to give another.
inline constexpr int PaginaRifiutata = 2;
// The words a run stops with ("Stampa definitiva del registro "V" non eseguita") and, after their colon,
// the reason a text of the page rule gives (a refusal, a counter that cannot be read), which begins
// there in lower case: the same texts stand alone in a window of their own, capitalised.
QString Fermata(const QString &fermata, const QString &motivo);
// The first page a recovery's window proposes: the dead print's own first page when it kept one above
// the counter (the page after it when the firm keeps part of the dead print, tiene), else the page after
// the counter.
qint32 PaginaDaProporre(qint32 ultima, std::optional<qint32> interrotta, bool tiene = false);
// What the recovery's window says beside that proposal when the firm keeps the dead print's first sheet:
// where the recovery starts and where the sheets kept must end, by the page typed when it keeps more sheets
// (digitata), in the words of what the firm typed (ripresa), and what to type when what it typed ends on a
// later sheet: a journal's line, or a register's document printed before the register kept each document
// whole on one sheet (primaDellaRegola). Empty when it keeps none.
QString NotaFogliTenuti(const Libro &libro, qint32 ultima, std::optional<qint32> interrotta, bool tiene,
                        Ripresa ripresa = Ripresa::Protocollo, std::optional<qint32> digitata = std::nullopt,
                        bool primaDellaRegola = true);
// The lowest first page the prints of a dead print's chain kept, from what the last of them kept with the
// phase: the chain's own (catena; nullopt when an earlier build kept none) and the last print's first page
// (interrotta). 0 when none numbered pages (the 0 an unnumbered print keeps is no page).
qint32 PrimaDellaCatena(std::optional<qint32> catena, std::optional<qint32> interrotta);
// What a print keeps as its chain's lowest first page before it prints: its own (propria; 0 without page
// numbers) for a final print, which starts a chain (catena and interrotta nullopt); for a recovery the lower
// of its own and its chain's.
qint32 CatenaDaTenere(std::optional<qint32> catena, std::optional<qint32> interrotta, qint32 propria);
// Whether a print's own start in the book (its last protocol or line printed well) is the one its chain keeps
// beside that lowest page, the start of the print that numbered it: a final print's always (no page of the
// chain numbered before it), a recovery's when its own first page is numbered at or below the chain's lowest;
// otherwise the chain's start goes on.
bool NumeraLaCatena(std::optional<qint32> catena, std::optional<qint32> interrotta, qint32 propria);
// What a recovery printed without page numbers says of the sheets the dead prints of its chain numbered on
// the book, from the lowest first page any of them kept (PrimaDellaCatena): empty when none numbered or kept
// one.
QString FogliInterrottiNonValidi(const Libro &libro, std::optional<qint32> interrotta,
                                 std::optional<qint32> catena);
// The refusal of a recovery printed without page numbers that keeps part of its chain: of the dead print
// (tiene) when that print numbered its sheets (interrotta), or of the print that numbered the chain's lowest
// first page (tieneCatena: it leaves out that print's first documents or lines). Its notice names not valid
// every sheet from that page on (FogliInterrottiNonValidi), the first of which holds what it does not print
// again: the refusal names that page, and its way out the field the firm typed (ripresa). Empty when it may
// go on.
QString SenzaNumeriFogliTenuti(const Libro &libro, std::optional<qint32> interrotta,
                               std::optional<qint32> catena, bool tiene, bool tieneCatena,
                               Ripresa ripresa = Ripresa::Protocollo);

// Whether the start of the print that numbered a dead print's chain's lowest first page, when an earlier
// build kept none beside it, reads as the period's start: that page is another print's than the dead print's
// own (interrotta; 0 when it printed without page numbers), whose start says nothing of it. So read, a
// recovery that leaves out a line or document of the period errs towards refusing.
bool InizioCatenaDelPeriodo(std::optional<qint32> catena, std::optional<qint32> interrotta);

// The sheets a dead recovery kept of its chain, from what its phase keeps: it numbered its first page
// (interrotta) above the chain's lowest (catena), and its restart left out the first line or document after
// the chain's start (lascia, as each book reads it): the pages from the chain's first to the one before its
// own. nullopt when it kept none (a chain of one print, a recovery that printed everything again from the
// chain's first page, one without page numbers). A recovery of it with page numbers prints nothing those
// sheets hold: it is proposed the dead recovery's restart and first page, and a restart before it is refused.
struct FogliTenuti {
    qint32 dalla = 0;
    qint32 alla = 0;
};
std::optional<FogliTenuti> TenutiDallaInterrotta(std::optional<qint32> catena,
                                                 std::optional<qint32> interrotta, bool lascia);
// What the recovery's window says beside that proposal: the dead recovery's restart as the words name it
// (ripresa: "l'ultima riga stampata bene 112") and its first page.
QString NotaTenutiDallaInterrotta(const Libro &libro, const FogliTenuti &fogli, qint32 pagina,
                                  const QString &ripresa);
// The refusal of a recovery with page numbers whose restart comes before the dead recovery's, in the words of
// what the firm typed (tipo): it names the kept sheets, the restart to type and the page.
QString RipresaPrimaDeiTenuti(const Libro &libro, const FogliTenuti &fogli, qint32 pagina, Ripresa tipo,
                              const QString &ripresa);

// The statement that raises the book's counter to its last page printed, never lowering it (a Null,
// blank or unreadable counter reads lower), with its values: run by the caller in the transaction
// that records its output. It touches one row, none when the book has no row (NonTrovato names it).
struct Istruzione {
    QString sql;
    QList<Variant> parametri;
};
Istruzione SqlAlza(DbDialetto::Motore motore, const Libro &libro, qint32 ultima);
// Runs it, and RegistraUso: false with the database's text, or NonTrovato when no row was touched.
bool Alza(DbConnessioni &db, const QString &conn, const Libro &libro, qint32 ultima, QString *errore);
// Records that a register's counter numbered pages of its year, so that the counter found Null or
// blank afterwards is named, and clears the book's records of runs that recorded nothing (RegistraCorsa),
// whose page numbers these pages take: run with SqlAlza, in the same transaction. False with the
// database's text.
bool RegistraUso(DbConnessioni &db, const QString &conn, const Libro &libro, QString *errore);
QString NonTrovato(const Libro &libro);

// The run that records its pages only after its print, as the next run on the book names it: the first
// page it numbered and what it is ("dalla chiusura IVA definitiva di gennaio, non memorizzata").
struct CorsaNonRegistrata {
    qint32 prima = 0;
    QString descrizione;
};
// Its record, left under the book's lock before its first page goes out, replacing the one an earlier
// run of the same name (corsa: the program and what it closes) left: false with the database's text,
// and the run prints nothing.
bool RegistraCorsa(DbConnessioni &db, const QString &conn, const Libro &libro, const QString &corsa,
                   const CorsaNonRegistrata &pagine, QString *errore);
// Takes it back when the print numbered no page (its job never started, nothing to print). False with
// the database's text.
bool TogliCorsa(DbConnessioni &db, const QString &conn, const Libro &libro, const QString &corsa,
                QString *errore);
// What the next run that numbers the book, under its lock, tells its user of the pages of every such
// run recorded on it ("Attenzione: le pagine del registro "V" dalla pagina 1 in poi, stampate o no dalla
// chiusura IVA definitiva di gennaio, non memorizzata, non sono valide. ..."; the run may have died before
// its first page came out): empty when there is none. False after a reading error.
bool PagineNonValide(DbConnessioni &db, const QString &conn, const Libro &libro, QString &avviso,
                     QString *errore);

// What a run that holds a book's lock says it runs (BloccoLibro), so that a terminal refused the
// book is told; and the refusal of a register's final print by a holder that numbers the book's pages
// (a definitive settlement, a summary), naming it: empty for another holder.
inline const QString AttivitaStampa = QStringLiteral("la stampa definitiva del registro");
inline const QString AttivitaChiusura = QStringLiteral("la chiusura IVA definitiva");
inline const QString AttivitaRiepilogo = QStringLiteral("la chiusura IVA riepilogativa");
QString MsgNumerateAltrove(const Libro &libro, const QString &detentore, const QString &attivita);

// The saved selection, beside a final print's phase, that names the book whose pages it numbers.
inline constexpr const char *CampoPrefPagine = "PrefPagine";
// The one beside it that keeps its first page on that book (0: its pages are not numbered); a recovery
// that prints writes its own there.
inline constexpr const char *CampoPrimaPagina = "PrimaPagina";
// The one beside them that keeps the lowest first page of the chain (CatenaDaTenere; 0: none numbered):
// a print of an earlier build kept none, and the first page beside it stands for it.
inline constexpr const char *CampoPrimaPaginaCatena = "PrimaPaginaCatena";

// A register's pages of its year numbered on another book's counter (the setting): recorded by the
// final print that numbers them, in its counters' transaction. False with the database's text.
bool RegistraContatore(DbConnessioni &db, const QString &conn, const Libro &stampato, const Libro &pagine,
                       QString *errore);
// Whether a final print of stampato may number its pages on the counter of pagine: empty when it may,
// else the refusal naming the setting ("numpagdareg"): the book's pages of the year were numbered on
// another book's counter, or on its own while pagine is another book. False after a reading error.
bool AltroContatore(DbConnessioni &db, const QString &conn, const Libro &stampato, const Libro &pagine,
                    QString &rifiuto, QString *errore);

} // namespace PagineLibro

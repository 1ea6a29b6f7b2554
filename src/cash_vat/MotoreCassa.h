#pragma once

#include "DbDialetto.h"
#include "DbIva.h"
#include "DestinazioneIva.h"
#include "IvaPerCassa.h"
#include "RigaFattura.h"
#include "SimulazioneCassa.h"
#include "StatoRunCassa.h"
#include "TestataCassa.h"
#include "TransCassa.h"
#include "Valuta.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class ErroreIva;

// One run of the cash-basis engine: the run state and the routines that work on it. Database
// failures raise ErroreIva; the routines that trap them append their own line to the run's error
// text and answer false, the passes end with their closing line.
class MotoreCassa
{
public:
    explicit MotoreCassa(StatoRunCassa &stato);
    // A row of the payments pass.
    struct RigaPagamento;

    const QSqlDatabase &Db() const { return m_s.db; }
    // The run's statements, each compiled once; Esegui binds the values in order and runs one.
    DbIva::Istruzioni &Ist();
    // The decision on the lines this run books: the simulation's when the run is one of its days,
    // else the run's own; read when first asked.
    const DestinazioneIva &Destinazione();
    DbIva::Istruzioni::Prestito Esegui(const QString &sql, const QVariantList &valori);
    // Appends one line to the run's error text. The busy company file's message
    // (DbConnessioni::MsgInUso) becomes the whole text, alone, and the lines after it are left out.
    void Aggiungi(const QString &riga);
    // The company file was found busy with another terminal's write: the run goes no further.
    bool InUso() const;
    // The closing line of a pass that a fault stopped: "Errore durante " + the run's phrase + " " +
    // cosa + "  (" + the fault's number + ") - " + its description, ": " and the description for a
    // fault without a number; then the fault's further line. The busy company file: its message.
    void Fermata(const QString &cosa, const ErroreIva &e);
    // What a registration's line says of the fault that refused it: ": errore (" + its number +
    // ") - " + its description, or ": " and the description for a fault without a number.
    static QString ErroreRiga(const ErroreIva &e);
    // "l'aggiornamento", "il disaggiornamento", "la simulazione dell'aggiornamento" or "la
    // simulazione del disaggiornamento", by mode and sign.
    QString Frase() const;

    // What the passes share: the range of the request (ErroreIva on a date that is none), the
    // conditions on the registrations (the entry state unless every state is taken, and the
    // registration-number bounds) and the commit of a registration's transaction (ErroreIva when
    // it fails).
    static std::pair<QDate, QDate> Intervallo(const IvaPerCassa::RichiestaIvaCassa &rq);
    static void FiltroRegistrazioni(const IvaPerCassa::RichiestaIvaCassa &rq, bool piu, bool tuttiStati,
                                    QString &sql, QVariantList &valori);
    static void Conferma(std::optional<TransCassa> &trans);
    // A unit of work of the run (a transaction, or within a simulation's one a savepoint).
    void NuovaUnita(std::optional<TransCassa> &trans);
    // After a fault outside a unit: a simulation's transaction back to its last good state.
    void Ripristina();

    // The daily statements, for the passes and for the check of their plans: the invoices and
    // notes registered in the range; those whose explicit VAT year and period fall in it (all,
    // or one registration by its key); those whose registration date is none, of the range's
    // years (all, or one by its key); the collections and payments registered in the range;
    // the headers whose expiry the range reaches (those with a one-year date, and apart those
    // without one).
    static std::pair<QString, QVariantList> SqlFattureDelleDate(DbDialetto::Motore motore,
                                                                const IvaPerCassa::RichiestaIvaCassa &rq,
                                                                bool piu, bool tuttiStati);
    static std::pair<QString, QVariantList>
    SqlFattureDelPeriodo(DbDialetto::Motore motore, const IvaPerCassa::RichiestaIvaCassa &rq, bool piu,
                         bool tuttiStati, std::optional<std::pair<qint16, qint32>> chiave);
    static std::pair<QString, QVariantList>
    SqlFattureSenzaData(DbDialetto::Motore motore, const IvaPerCassa::RichiestaIvaCassa &rq, bool piu,
                        bool tuttiStati, std::optional<std::pair<qint16, qint32>> chiave);
    static std::pair<QString, QVariantList> SqlPagamenti(DbDialetto::Motore motore,
                                                         const IvaPerCassa::RichiestaIvaCassa &rq, bool piu,
                                                         bool tuttiStati);
    // The date of a collection or payment of the registration header tes: its collection date,
    // else its registration date, each read by the date rule (a text that is no date is none).
    static QString DataPagamento(DbDialetto::Motore motore, const QString &tes);
    // A cash-basis flag column (MovPnTes.IvaPerCassa, MovPnDett.IvaPerCassa) by the flag rule
    // (DbDialetto::Indicatore), as the VAT update's decision reads it: the rows it reads as "S";
    // and the rows that are not an ordinary one's ("N", blank or Null), "S" and any value that is
    // neither, which the passes select so as to name it rather than leave it to no engine.
    static QString FlagCassa(const QString &colonna);
    static QString FlagNonOrdinario(const QString &colonna);
    // Why a cash-basis flag as stored stops its row: the flag rule reads it as neither "S" nor "N"
    // (nor blank). Empty when it reads as one of them.
    static QString FlagNonValido(const QString &flag);
    // Why the side of a collection or payment row as stored (MovPnDett.DareAvere) stops its row: the
    // flag rule reads it as neither "D" nor "A" (blank and Null too). Empty when it reads as one of
    // them, which DbDialetto::IndicatoreDi gives as the plain letter.
    static QString LatoNonValido(const QString &lato);
    // The backend of the run's connection (SQLite when it is not known).
    DbDialetto::Motore MotoreDb() const;
    std::vector<std::pair<QString, QVariantList>> SqlScaduti(const IvaPerCassa::RichiestaIvaCassa &rq) const;
    static bool NominaSenzaScadenza(size_t istruzioni, size_t i);

    // The VAT lines of the invoice pass, in the order of its run.
    std::vector<RigaFattura> SelezioneFatture(const IvaPerCassa::RichiestaIvaCassa &rq);
    // The date before which the payments pass checks the order of an operation: the latest
    // registration date of an updated collection or payment (1/1/1980 when none); a simulation
    // reads it once and moves it on with SeguiMarca as its registrations are committed.
    QDate UltimaDataAggiornata();
    static std::pair<QString, QVariantList> SqlUltimaData(DbDialetto::Motore motore);
    void SeguiMarca(qint16 anno, qint32 numReg, const QDate &dataReg, const QString &tipoCausale);

    // The three passes in the order of the sign.
    void EseguiPassaggi(const IvaPerCassa::RichiestaIvaCassa &rq);
    // After the passes of a real update: the last update moves to the end of the range, in the
    // year of that date and never backwards, only when no pass failed (a registration rolled
    // back or a pass stopped), so that it never passes an entry the run did not process.
    void ScriviUltimoAggiornamento(const IvaPerCassa::RichiestaIvaCassa &rq);
    // After the passes of a real update that failed nowhere: tells the run's avviso, when set, of the
    // VAT-updated registrations of the range in a period their register already printed
    // (PeriodiStampati), as the ordinary update does.
    void AvvisaPeriodiStampati(const IvaPerCassa::RichiestaIvaCassa &rq);

    // Invoice pass: the registrations of the scheme in the range, one transaction each.
    void AggiornaFattureCassa(const IvaPerCassa::RichiestaIvaCassa &rq, const QString &titolo);
    // Payments pass: the collections and payments of the scheme registered in the range apart
    // from their invoice, booked on (or taken from) its header, one transaction per registration.
    void AggiornaPagamentiCassa(const IvaPerCassa::RichiestaIvaCassa &rq, const QString &titolo);
    // Its steps for one row: the row's flags no reading places (the reason, empty when it reads);
    // the month and period a payment is booked in (nullopt, with the reasons, when the decision places
    // the invoice's lines nowhere then; any period taking back); the row booked on, or taken from,
    // its invoice's header, false after naming it when it cannot be.
    static QString PagamentoNonLeggibile(const RigaPagamento &r);
    std::optional<qint16> MesePagamento(const RigaPagamento &r, const TestataCassa &t, qint16 &annoPer,
                                        QString &motivi);
    bool RegistraPagamento(const RigaPagamento &r, const QDate &ultData);
    // Expiry pass: open headers whose effective one-year date falls in the range made due ("+"),
    // or headers closed by expiry in the range reopened; one transaction per header.
    void AggiornaScadutiCassa(const IvaPerCassa::RichiestaIvaCassa &rq, const QString &titolo);
    // The entry state of a registration worked by a pass: "A" in a real update, Null in a real
    // take-back, "T" in a simulated update (only on a registration not VAT-updated), none in a
    // simulated take-back.
    void MarcaRegistrazione(qint16 anno, qint32 numReg);
    // An operation on the header's document (a collection or payment of it, or a variation note
    // on it) out of order with the given registration: a later one already updated, or in an
    // update an earlier one not yet updated. True with its "year / number" and the words saying
    // how; stessaData orders registrations of one date by number.
    // A simulation runs the statement only on the registrations that may name the document
    // (read once, by the document's date and the digits of its number), each by its key.
    bool CtrOrdineOperazioni(const TestataCassa &t, const QDate &dataReg, qint32 numReg, bool piu,
                             bool stessaData, QString &registrazione, QString &parole);
    // Its statement: the operations on the document out of order, first in the order of the
    // registrations; among the registrations given, when there are some.
    static std::pair<QString, QVariantList>
    SqlOrdineOperazioni(DbDialetto::Motore motore, const DocumentoCassa &doc, const QDate &dataReg,
                        qint32 numReg, bool piu, bool stessaData,
                        const std::vector<std::pair<qint16, qint32>> &registrazioni);
    // The key under which a simulation keeps the registrations that may name a document.
    static QString ChiaveDocumento(const QDate &data, const QString &numero);

    // Header of an invoice, or a variation note on its invoice's header; with soloCtr only the
    // checks. identif receives the header's key, impTotale the registration's total.
    bool InsTesCassa(const RigaFattura &r, qint16 annoIva, qint16 meseIva, bool soloCtr, qint32 &identif,
                     Valuta &impTotale);
    // The key of a new header: the highest plus one; a simulation numbers from 1.000.000.000.
    qint32 CalcNuovoIdentif();

    // The line's amounts into the header's VAT row of its code (a note into the variation columns).
    bool ScriviRigaIvaCassa(const RigaFattura &r, qint32 identif, Valuta imponibile, Valuta imposta);
    // A note's amounts (already negated) back out of the variation columns.
    bool AggNotaVarRigaIva(const RigaFattura &r, qint32 identif, Valuta imponibile, Valuta imposta);

    // "D" for "A", "A" for anything else.
    static QString SegnoOpposto(const QString &lato);
    // Why the run may not work a header, empty when it may: a flag, side or register kind no rule
    // reads (TestataCassa::NonLeggibile), or allocation rows of it in the run's table that stand
    // twice or do not read (TestataCassa::QuoteDaNominare, asked through ConQuoteDoppie). The pass names the
    // registration and writes nothing of it.
    QString NonLavorabile(const TestataCassa &t);

    // The header of a document in the run's header table. modo 1 looks through the document's
    // registration when the header is missing, and turns to 2 when it follows a variation note
    // to its invoice; in a simulation with noReale 0 a header found only in the real table is
    // copied into the twins first.
    std::optional<TestataCassa> CercaTesCassa(const DocumentoCassa &doc, int &modo, int noReale);
    // Copies a real header with its VAT rows, collections and allocation rows into the twins,
    // keeping their keys. With primaDellAnno (a recalculation replaying that year from 1
    // January) only what was dated before that 1 January: the collections, their allocation
    // rows, the variation notes, and the settled flag and expiry as they then stood: a header or a
    // note whose side no rule reads (TestataCassa::NonLeggibile) raises ErroreIva naming it.
    static void CopiaTesCassaInApp(DbIva::Istruzioni &ist, DbDialetto::Motore motore, qint32 identif,
                                   std::optional<qint16> primaDellAnno);

    // The collected total of a header in a collections table: each row counted positive on the
    // collection side (latoIncasso), negative on the other.
    static Valuta TotaleIncassato(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif,
                                  const QString &latoIncasso);
    static Valuta TotaleIncassato(const QSqlDatabase &db, const QString &tabella, qint32 identif,
                                  const QString &latoIncasso);
    // A collection or payment row on the header (MovPnCassaIncassi); an unpaid item goes in with
    // its sign and side flipped, so it counts as the registration row does. The rows inserted:
    // 0 when the row is there already.
    int InsRigaIncasso(qint32 identif, qint16 annoReg, qint32 numReg, qint32 rigReg, Valuta importo,
                       const QString &dareAvere, qint16 annoGiro, qint32 numGiro, bool suNota, bool insoluto);

    // Kinds of an allocation in the progressives: collected or paid in the invoice's VAT year,
    // in another year, or due by expiry of the one-year term.
    enum TipoAgg { AggAnno = 0, AggAltroAnno = 1, AggScadenza = 2 };
    // A giro registration kept by the caller (year and number).
    struct Giro {
        qint16 anno = -1;
        qint32 numero = 0;
    };
    // An allocation row; the rows inserted.
    int InsIncDet(qint32 identif, const QString &iva, qint16 annoPer, qint16 periodo, qint16 annoReg,
                  qint32 numReg, qint32 rigReg, Valuta imponibile, Valuta imposta, bool passatoAnno);
    // VAT already allocated to the header (to one code, or to all when iva is empty); the taxable
    // goes to imponibile.
    Valuta CalcTotIvaPrec(qint32 identif, const QString &iva, Valuta &imponibile);
    // Whether allocation rows of the header stand twice or hold a code, period or amount that does not
    // read (TestataCassa::QuoteDaNominare names them): their VAT would count twice, or as 0. The headers not
    // closed are read once a run, or once a simulation; any other the first time it is asked for; a header
    // the run makes (TestataNuova) has none.
    bool ConQuoteDoppie(qint32 identif);
    void TestataNuova(qint32 identif);
    // Adds an allocation to the cash-basis columns of the progressive row, created at 0 when missing.
    void AggIvaProgCassa(qint16 anno, const QString &iva, const QString &tipoReg, const QString &pref,
                         qint16 periodo, Valuta imponibile, Valuta imposta, TipoAgg tipo);
    // Takes back the allocation rows of one collecting row, or with passatoAnno the header's
    // expiry rows, from the progressives rows and columns they were added to, deletes them and
    // removes their giro registration (the one given, or the one kept on the header when giro is
    // nullopt). True when there is nothing.
    bool CancIncDet(TestataCassa &t, qint16 annoReg, qint32 numReg, qint32 rigReg, bool passatoAnno,
                    std::optional<Giro> giro);
    // One collection, payment or expired residual to allocate over the header's VAT rates.
    struct Operazione {
        qint16 annoPer = 0, periodo = 0; // VAT year and settlement period of the operation
        bool riscad = false;             // then make the rest of every VAT row due by expiry
        bool scaduto = false;            // an expired residual only: nothing in the period
        bool saldato = false;            // it settles the header: every row takes all it has open
        qint16 annoReg = 0;              // the collecting registration row
        qint32 numReg = 0, rigReg = 0;
        QString gruppo, mastro, conto; // its account, for the messages
        QDate dataPag;                 // date of the operation and of its giro
        QDate dataScad;                // the header's effective expiry date
        Valuta importo;
        QString dareAvere; // side of the operation
        QString segnoInc;  // collection side of the header
        Valuta totIncPrec; // signed collections booked before this one
    };
    // Splits the operation over the header's VAT rows (by VAT code): the share without VAT set
    // aside, the rest in proportion to each row's gross, the remainder on the last row; writes
    // the allocation rows and the cash-basis progressives and asks for the giro entries of the
    // VAT due in the period (giro) and by expiry (giroPass), whose years stay -1 when none is made.
    bool RipartisciIncasso(TestataCassa &t, const Operazione &op, Giro &giro, Giro &giroPass);
    // An allocation that cannot be made (perche: shares of the header standing twice in
    // TestataCassa::QuoteDoppie's words, a VAT row's code the table lacks in RigheMancanti's): the line
    // that names it and the registration; false, so that the caller takes the registration back whole.
    bool NonRipartibile(const TestataCassa &t, const QString &registrazione, const QString &perche);

    // The two-row giro registration moving the VAT that fell due from the cash-basis VAT account
    // to the ordinary one (real runs; nothing in a simulation). giro receives its year and number.
    bool RegGirocontoIva(TestataCassa &t, Valuta importo, Giro &giro, const QDate &data);
    // Deletes a giro registration (the one given, or the one kept on the header).
    bool CancRegGirocontoIva(TestataCassa &t, std::optional<Giro> giro);
    // The giro's reference to the invoice: "Rif.Doc." prefix/number " del " date, at most 30 characters.
    static QString RiferimentoDocumento(const QString &preDoc, const QString &numDoc, const QDate &dataDoc);

    // The collected total of a header before one more amount, whether the header is settled with
    // it (collections equal to or above the total) and what is left of the total after it.
    struct Incassato {
        bool saldato = false;
        Valuta residuo;
        Valuta totIncPrec;
    };
    Incassato CalcTotIncPrec(qint32 identif, Valuta totale, Valuta importo, const QString &dareAvere,
                             const QString &segnoInc);
    // The insolvency-procedure window of a header (the customer's for sales, the company's for
    // purchases) applied to its one-year date and to a payment date: dataScad receives the
    // effective expiry date; the result is -1 when the window starts after the one-year date, 2
    // when the payment date lies inside a window begun by then, 0 otherwise. A header without a
    // one-year date is inside any window.
    int CalcDataProcConc(const QDate &procConcDa, const QDate &procConcA, const QDate &dataSaldo,
                         const QDate &dataPag, const QString &tipoReg, QDate &dataScad);
    // Recomputes the header's balance: settled when the collections equal the total, else open,
    // and closed by expiry with its residual due once its effective expiry date has come by the
    // run's update date.
    bool AggSaldoTesCassa(TestataCassa &t, const QDate &procConcDa, const QDate &procConcA,
                          const QString &tipoReg);

    // A collection or payment of a registration row, to record on or remove from a header.
    struct Pagamento {
        Valuta importo;
        QString dareAvere;
        qint16 annoReg = 0;
        qint32 numReg = 0, rigReg = 0;
        qint16 annoPer = 0, periodo = 0; // VAT year and settlement period it falls in (an update's)
        QString gruppo, mastro, conto;   // the row's account, for the messages
        QDate dataPag;                   // date of the collection or payment
        QDate dataScad;                  // the header's effective expiry date
        int modoRicerca = 0;             // 2 when the header was reached through a variation note
        bool insoluto = false;           // the causal books an unpaid item
        QDate procConcDa, procConcA;     // the account's window, for a header the removal reopens
    };
    // Records it: the header's settled flag and expiry follow the new balance, the amount is
    // allocated and the collection row inserted.
    bool InsPagamento(TestataCassa &t, const Pagamento &p);
    // Removes it: the row, its allocation and giro; the settled flag follows what is left and a
    // header it reopens has its balance recomputed.
    bool CancPagamento(TestataCassa &t, const Pagamento &p);

    // The collections or payments booked in an invoice's own registration (rows from 2 on marked
    // for the scheme), recorded on its header (inserisci) or removed, in the order of the rows,
    // in the registration's VAT year and period; the first refusal stops the rest.
    bool PagamentiDaFattura(bool inserisci, qint32 identif, qint16 anno, qint32 numReg, qint16 annoIva,
                            qint16 periodo);
    // Whether a registration may be taken back: its header must be there (for a note, its
    // invoice's), an invoice must have no updated note, and no collection of another registration
    // may be on the header. identif receives the header's key, impNota a note's total.
    bool CtrDisaggFattura(const RigaFattura &r, qint32 &identif, Valuta &impNota);
    // Takes the header back once the registration's collections are gone: an invoice's header
    // with its rows and expiry, or a note's amount from its invoice's header, whose balance follows.
    bool CancTesCassa(qint32 identif, const RigaFattura &r, Valuta impNota);

    // Taxable, VAT and their variations over the header's VAT rows.
    Valuta SommaRigheIvaCassa(qint32 identif);

private:
    // The settled flag of a header after a collection is recorded or removed: "S" when settled; a
    // closed header loses its expiry allocation and, no longer settled, reopens (riaperta).
    bool SeguiSaldo(TestataCassa &t, bool saldato, bool &riaperta);
    std::optional<TestataCassa> CercaTesCassaDaReg(const DocumentoCassa &doc, int &modo);
    std::optional<TestataCassa> CercaTesCassaReale(const DocumentoCassa &doc, int &modo);
    // The registrations of the simulation that may name the document: a row of the scheme with its
    // date and number, or a note of the scheme on it.
    const std::vector<std::pair<qint16, qint32>> &OperazioniDelDocumento(const DocumentoCassa &doc);
    // Where a collection or payment, or the rest that falls due at the one-year date, booked on the
    // header in the VAT year and month goes: the lines that opened the header's VAT rows, placed
    // there by the VAT update's decision; when none of them is there to place, the header's own book
    // (its register kind and prefix), placed by the same decision. The settlement period (0 for a
    // header without VAT rows, which books nothing), or nullopt with the registrations that have no
    // destination in motivi.
    std::optional<qint16> PeriodoPagamento(const TestataCassa &t, qint16 annoPer, int mese, QString &motivi);

    StatoRunCassa &m_s;
    // A pass of this run rolled a registration or a header back, or stopped on a fault.
    bool m_guasti = false;
    // Destinazione's decision for a run outside a simulation, read once a run when first asked.
    std::optional<DestinazioneIva> m_destinazione;
    DbIva::Istruzioni m_ist;
    // ConQuoteDoppie's headers, for a run that keeps no simulation's state.
    IvaPerCassa::QuoteLette m_quoteDoppie;
};

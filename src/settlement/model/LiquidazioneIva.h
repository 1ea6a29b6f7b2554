#pragma once

#include "ChiuIva.h"
#include "FigureStampa.h"
#include "Messaggi.h"
#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnessioni;
class scChiuIvaDati;
class scChiuIve;

// The settlement of one period: the computation of the return lines from the period's totals
// and the stored earlier periods, the reprint of a stored period and the storing of the
// period's row. Each takes an explicit request and answers with its result and the messages
// for the window to show; nothing here shows a window.
namespace ChiuIva
{

enum class TipoChiusura : qint16 { Periodica = 0, Annuale = 1, Ricalcolo = 2 };
enum class TipoElab : qint16 { Prova = 0, Esecuzione = 1, Ristampa = 2 };
// Nessuna: the activity is not under article 74-ter.
enum class TipoChiusura74Ter : qint16 { Nessuna = -1, AttivitaNormale = 0, Art74Ter = 1, Riepilogativa = 2 };

inline const QString TitoloChiusura = QStringLiteral("Chiusura IVA");

// Which settlement: year, VAT activity, period (0 at the annual closing) and the run's kinds.
struct PeriodoLiquidazione {
    qint16 anno = 0;
    QString attivita;
    qint16 periodo = 0;
    TipoChiusura tipoChiusura = TipoChiusura::Periodica;
    TipoElab tipoElab = TipoElab::Prova;
    TipoChiusura74Ter tipo74Ter = TipoChiusura74Ter::Nessuna;
    QString art74Ter; // IvaRiep.Art74Ter: "S" for an activity under article 74-ter

    bool Annuale() const { return tipoChiusura == TipoChiusura::Annuale; }
    bool Attivita74Ter() const;
    // The ordinary side ("Attività normale") of a 74-ter activity, which keeps no settlement of its own.
    bool LatoNormale74Ter() const
    {
        return Attivita74Ter() && tipo74Ter != TipoChiusura74Ter::Art74Ter &&
               tipo74Ter != TipoChiusura74Ter::Riepilogativa;
    }
    // The period number of the row: at the annual closing 13 for the "Art. 74 Ter" run of a 74-ter
    // activity, 98 for every other (a 74-ter activity's "Riepilogativa" is its ordinary annual).
    qint16 PeriodoRiga() const;
};

// One ventilated rate of the receipts.
struct AliquotaVentilata {
    double aliquota = 0;
    Valuta somBase;
    Valuta percInci;
    Valuta imponib;
    Valuta imposta;
};

struct RichiestaLiquidazione {
    PeriodoLiquidazione periodo;
    bool tenerConto = false; // "Tener conto dell'IVA versata nel 4o trimestre"

    // The year's initial VAT data (IvaRiep).
    QString tipoLiq; // "M" monthly, anything else quarterly
    double percDetrAcq = 0;
    double percRecVen = 0;
    Valuta impMinVersIva;
    Valuta creditoInizioAnno;
    double incrIvaTrim = 0;

    // The company's general data of the periodic return (IvaDichPeriodGen).
    QString lireEuro; // "L" or "E"
    QString banca;
    QString abiVersam;
    QString cabVersam;

    // The period's totals gathered by the window.
    QString formVal;
    QList<AliquotaVentilata> ventilazione; // at most 20
    Valuta incassiDaVent;
    qint16 annoBaseVent = 0; // the year before, when its purchases spread the receipts; else 0
    Valuta proRataAgricola;
    Valuta proRataAgriImpon;
    Valuta plafDisp;
    Valuta plafUtil;
    Valuta vp10;
    Valuta vp10NoArrot;
    Valuta vp11;
    Valuta vp11NoArrot;
    Valuta imponibTrasp; // next year's road haulage, annual closing only
    Valuta impostaTrasp;
    Valuta margineLordo;   // gross margin of the period's margin-scheme sales
    Valuta imponibileMarg; // its taxable part
    Valuta imponibAcqMarg; // taxable cost of the period's margin-scheme purchases
    // What the sheet prints from the totals beside the return lines, as the run derived it.
    FigureStampa::Foglio foglio;

    DecimaliValuta decimali;
};

struct EsitoLiquidazione {
    qint16 piEsito = 0; // 1: failed, psMsgErrore says why
    QString psMsgErrore;
    Valuta vp10; // VAT due with the 74-ter VAT of a summary closing added
    Valuta vp10NoArrot;
    std::optional<Valuta> creditoDiCosto; // the stored margin credit of cost, on a reprint
    bool ristampaMancante = false;        // a reprint of a period never stored
    // On a reprint: the stored row left its payment block empty ("Non aggiornare l'iva versata").
    bool pagamentoSvuotato = false;
    // On a reprint: whether the figures its definitive kept were printed again, and if not, what its
    // sheet says.
    bool figureConservate = false;
    QStringList notaRistampa;
    // What the sheet prints from the totals: the request's, with a reprint's kept parts over it.
    FigureStampa::Foglio foglio;
    QStringList avvisi; // notices for the run to show, the computation done
};

// Fills dati from the totals and the stored earlier periods; on a reprint the stored row of the
// period (or of the year) replaces the return lines, and what the print needs beyond them comes
// from the stored periods of the year, never from initial VAT data changed since.
EsitoLiquidazione CalcolaLiquidazione(DbConnessioni &db, const QString &conn,
                                      const RichiestaLiquidazione &richiesta, const scChiuIve &totali,
                                      scChiuIvaDati &dati);

struct EsitoRistampa {
    bool trovata = false;
    QString errore;        // a failed read
    QString illeggibile;   // a stored flag or amount the row cannot give, named: the reprint stops on it
    Valuta creditoDiCosto; // IvaDichPerImp7
    bool pagamentoSvuotato = false; // IvaDichPerCamp2 "S": the payment block was left empty
    bool nonDefinitiva = false;     // the year's row was stored by no definitive run
    QString righe;                  // the return lines as read, to match with the figures the definitive kept
};
// Loads the return lines of the stored row of the period (98 for the annual closing) into dati, with
// what the other data derived from them.
EsitoRistampa RistampaLiquidazione(DbConnessioni &db, const QString &conn, const PeriodoLiquidazione &periodo,
                                   scChiuIvaDati &dati);

// The figures the "Art. 74 Ter" closing of a 74-ter activity stored for the period (13: the year),
// which its reprint prints.
struct RistampaArt74Ter {
    bool trovata = false;
    QString errore;             // a failed read
    QString illeggibile;        // a figure Null or no number, named: the reprint stops on it
    Valuta credito;             // Art74CreCosto: the credit of cost at the end of the period
    Valuta imponibile;          // Art74Imponibile: the net base
    Valuta imposta;             // Art74Imposta
    bool nonDefinitiva = false; // the year's row was stored by no definitive run
    QString righe;              // the three figures as read, to match with what the definitive kept
    // The credit of cost carried in that the definitive printed, when it kept it with this row.
    std::optional<Valuta> creditoPrecedente;
    QStringList nota; // what the sheet says when it could not print it
};
RistampaArt74Ter LeggiRistampaArt74Ter(DbConnessioni &db, const QString &conn,
                                       const PeriodoLiquidazione &periodo);

// A reprint of an annual closing whose row only a trial stored.
QString MsgRistampaNonDefinitiva(const PeriodoLiquidazione &periodo);

// "Non e' ancora stato elaborato il periodo 5 impossibile fare la RISTAMPA": a reprint of a period,
// or of a year, with no stored row.
QString MsgRistampaMancante(const PeriodoLiquidazione &periodo);

struct RichiestaArchiviazione {
    PeriodoLiquidazione periodo;
    QDate dataChiusura;
    bool ricalcolo = false;       // the recalculation run: only the operations lines of a stored row
    bool noAggIvaVersata = false; // "Non aggiornare l'iva versata": the payment block stays empty
    bool staNumPag = false;       // "Stampa numero pagina"
    Valuta creditoDiCosto;        // the margin-scheme credit of cost at the end of the period
    qint32 ultPagRegIva = 0;      // last page of the register that carries the settlement
    QString tipoRegPag;           // "V" or "C", empty when no register carries it
    QString prefRegPag;
    QString lireEuro; // currency of the return, "L" or "E": next year's minimum payment is in it
    QString formVal;  // the amounts' format of the words it says (an "Art. 74 Ter" closing's data hold none)
    // Why this login keeps no printed figures beside the row (FigureStampa::Verifica, asked before the
    // run printed); empty when it keeps them.
    QString figureNonConservabili;
    // What the sheet printed from the totals, kept with the closing's figures.
    FigureStampa::Foglio foglio;
};

struct EsitoArchiviazione {
    bool ok = true;           // false: the recalculation stops; nothing of this call is written
    bool memorizzato = false; // the period's row was written
    QList<Messaggi::Messaggio> messaggi;
};

// Stores the period's row and, on a definitive run, closes the period in IvaRiep (or writes next
// year's initial VAT data after the annual closing) and the register's last page, all in one
// transaction.
EsitoArchiviazione AggiornaDichPeriodica(DbConnessioni &db, const QString &conn,
                                         const RichiestaArchiviazione &richiesta, const scChiuIve &totali,
                                         const scChiuIvaDati &dati);

} // namespace ChiuIva

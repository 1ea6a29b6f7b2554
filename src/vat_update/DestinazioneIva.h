#pragma once

#include "RigaSelIva.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where one VAT line goes in the VAT progressives that the settlements read (year, period,
// register kind, book, activity, VAT code), or why it has none. The VAT update writes through it,
// the cash-basis invoice pass too; the census of a range or of a period, the settlement's checks,
// its trial's words and the final print of a VAT register ask it. No other code restates where a
// line goes: a line that one reader would count and another would leave out cannot exist.
//
// A line without a destination is never written. The only lines without a progressive row that
// pass are those the progressives count elsewhere: a detailed invoice (its VAT is in the receipts),
// receipts to spread by ventilation (the period's row of the activity), a registration of the other
// engine (cash-basis invoices for the ordinary update, ordinary ones for the cash-basis pass).
class DestinazioneIva
{
public:
    enum class Motivo {
        CausaleAssente,            // the causal is in no row of Causali
        TipoRegistroNonValido,     // the causal names no register kind ("V", "A", "C")
        TipoCausaleNonValido,      // the causal's kind is none of the kinds (ElencoIndicatori)
        IndicatoreNonValido,       // a flag or kind of the registration, its causal, line, code or year's
                                   // VAT data that its one reading (ElencoIndicatori) places nowhere
        IvaPerCassaNonValida,      // the cash-basis flag is neither "S" nor "N" (nor blank)
        IvaPerCassaSenzaRegime,    // a cash-basis invoice no cash-basis scheme of the company takes
        StatoNonValido,            // a VAT state no step knows
        DataNonValida,             // the registration date is no day
        PeriodoNonValido,          // the VAT period is no month
        PeriodoIvaParziale,        // not updated, its VAT year or month set alone names another year than its
                                   // registration's, or places it before its document's period, or a sale in
                                   // another year than its document's (not a purchase's integration)
        SenzaLibro,                // no VAT book of its kind and prefix in its VAT year
        LibroSenzaAttivita,        // its book names no VAT activity
        AttivitaAssente,           // its book's activity is not one of the company's
        AnnoSenzaLiquidazione,     // the company has no VAT data (IvaRiep) for its year and activity
        TipoLiqNonValido,          // those data's settlement kind is neither "M" nor "T"
        PeriodoChiuso,             // not updated, and its period was settled definitively
        CodiceIvaMancante,         // a line that needs a VAT code has none
        CodiceIvaAssente,          // its VAT code is in no row of TabIva
        CodiceVentilazioneAssente, // its code's special ventilation code is in no row of TabIva
        TipoIvaNonValido,          // a code's VAT kind is none of "0" to "5" (nor blank)
        AliquotaMancante,          // a code the settlement sums by rate has no rate
        AliquotaNonNumero,         // or one that is no number
        AliquotaNegativa,          // or one below 0
        ImportoNonValido,          // an amount that is none where one is needed, no number or beyond limits
        NonAggiornata,             // a definitive settlement counts only updated registrations (the census's)
    };
    struct Causa {
        Motivo motivo;
        QString testo;  // the reason as the user reads it
        QString codice; // the VAT code, for the reasons of a code's rate
    };

    struct Destinazione {
        enum class Tipo {
            Progressivo,        // the line's row of the progressives by VAT code
            IncassiDaVentilare, // the period's row of the activity (receipts to spread)
            Dettaglio,          // a detailed invoice: counted in the receipts, no row of its own
            AltroMotore,        // the other engine's registration (cash-basis or ordinary)
        };
        Tipo tipo = Tipo::Progressivo;
        // As far as they could be told: 0 or empty when not.
        qint16 anno = 0;       // VAT year
        qint16 mese = 0;       // VAT month
        qint16 periodo = 0;    // settlement period: the month, or its quarter
        qint16 periodoDoc = 0; // settlement period of the document's month
        // The keys its progressives are written under, as the company's tables store them, so that the
        // settlement's joins find them: the book's register kind and prefix (LibriIva), its activity,
        // the line's VAT code and special ventilation code (TabIva.Iva).
        QString tipoReg, pref;
        QString attivita;
        QString codice, codVentSpec;
        QString tipoLiq; // "M" monthly, "T" quarterly (DatiInizialiIva::LeggiTipoLiq)
        QString plafond; // "S" when the activity keeps the plafond
        QList<Causa> motivi;

        bool Valida() const { return motivi.isEmpty(); }
        bool Ha(Motivo m) const;
    };

    // The company's cash-basis scheme: kept ("CoGe.IvaCassaAttiva" other than "N"), and its end
    // ("CoGe.IvaPerCassaA", invalid when none).
    struct Regime {
        bool ivaCassaAttiva = true;
        QDate fineIvaCassa;

        // From the parameters' texts: any value but "N" keeps the scheme; its end counts when the
        // first is "S" and the second a date "dd/mm/yyyy".
        static Regime DaParametri(const QString &ivaCassaAttiva, const QString &ivaPerCassaA);
        bool operator==(const Regime &) const = default;
    };
    // What asks.
    struct Richiesta {
        bool cassa = false;      // the cash-basis invoice pass: its registrations carry the flag "S"
        bool tuttiStati = false; // a run over every state rebuilds closed periods on purpose
        bool aggiunge = true;    // adding: a code summed by rate needs its rate
        bool registro = false;   // a VAT register's print: every registration of its books, either engine's
    };

    // Reads the company's books, activities, yearly VAT data and VAT codes, short tables, once.
    // Raises ErroreIva.
    DestinazioneIva(const QSqlDatabase &db, Regime regime);

    // The line's destination or the reasons it has none.
    Destinazione Decidi(const RigaSelIva &r, const Richiesta &rq) const;
    // What places the registration (its causal, flags, state, date, period, book, activity and
    // year), without its line's code and amounts.
    Destinazione DecidiRegistrazione(const RigaSelIva &r, const Richiesta &rq) const;
    // The scheme it decides by.
    const Regime &RegimeLetto() const { return m_regime; }

    // VAT-updated (StatoIva::Aggiornata): "A", "E" or "S" as DbDialetto::IndicatoreDi reads the
    // state. A blank state is none.
    static bool Aggiornata(const QString &stato);
    // The settlement period of a month: the month itself when monthly, else its quarter.
    static qint16 Periodo(int mese, bool mensile);
    // The first reasons' texts of a registration: "; " between them.
    static QString Testi(const QList<Causa> &cause);
    // Why a causal's kind places nothing (none of the kinds, ElencoIndicatori), the kind quoted as
    // stored.
    static QString TipoCausaleNonPrevisto(const QString &tipo, const QString &causale);
    // A code's VAT kind (TabIva.TipoIva, "0" to "5" held as text) as every reader reads it: the flag
    // rule first (DbDialetto::IndicatoreDi: the blanks around it go), then a whole number from 0 to 5
    // written in digits ("02" is 2). Null and a blank text are none: the update and the settlement sum
    // such a code by its rate, as kind 0; a register, which compares the kinds as text, finds it in
    // none of its rate sections, as a code without a row. Anything else (a tab, a word, "2,5", "9") is
    // no kind: the decision names it (TipoIvaNonValido), the settlement's totals stop on it and a
    // register's final print names it, each with CausaTipoIva's text.
    struct LetturaTipoIva {
        enum class Lettura { Nessuno, Tipo, Ignoto };
        Lettura lettura = Lettura::Nessuno;
        int tipo = 0;  // 0 to 5, when Tipo
        QString testo; // as stored

        bool Ignoto() const { return lettura == Lettura::Ignoto; }
        // The kind as a number: none is 0; nullopt when no kind.
        std::optional<int> Numero() const;
        // The kind as the registers compare it: "" when none, "0" to "5", else the text as the flag
        // rule reads it, which is none of them.
        QString Testo() const;
    };
    static LetturaTipoIva LeggiTipoIva(const QString &tipoIva);
    // Why a code's kind serves no reader (TipoIvaNonValido), quoting it as stored.
    static Causa CausaTipoIva(const QString &codice, const LetturaTipoIva &tipo);
    // A code whose VAT kind is below 2 (taxable, or with a non-deductible share; none counts as 0):
    // the settlement sums it by its rate. A kind that is none of those is not taken for such a code.
    static bool CodiceAdAliquota(const QString &tipoIva);
    // A code's rate as read from TabIva: its number; none for Null and a blank text, and for text or a
    // value that is no number (NaN, infinite), whose text as stored names it.
    struct LetturaAliquota {
        std::optional<double> valore;
        QString nonNumero; // as stored, when it is no number
    };
    static LetturaAliquota LeggiAliquota(const QVariant &valore);
    // Why a code the settlement sums by rate cannot be summed (AliquotaMancante, AliquotaNonNumero,
    // AliquotaNegativa); none when its rate serves.
    static std::optional<Causa> CausaAliquota(const QString &codice, const LetturaAliquota &aliquota);

private:
    // Each as stored.
    struct Libro {
        QString tipoReg, pref, attivita;
    };
    struct Riep {
        QString attivita;      // as stored
        QString tipoLiqTesto;  // as stored
        QString tipoLiq;       // its letter, "" for none
        QString plafond;       // its letter
        QString plafondIgnoto; // why the plafond flag is read as nothing, empty when it is read
        int ultPerElab = 0;
    };
    struct Codice {
        QString iva;
        LetturaAliquota aliquota;
        LetturaTipoIva tipoIva;
    };
    void Registrazione(const RigaSelIva &r, const Richiesta &rq, Destinazione &d) const;
    void Riga(const RigaSelIva &r, const Richiesta &rq, Destinazione &d) const;
    void Aliquota(const QString &codice, Destinazione &d) const;

    Regime m_regime;
    // By the key rule (DbDialetto::ChiaveDi).
    QHash<QString, Libro> m_libri; // year, kind and prefix
    QSet<QString> m_attivita;
    QHash<QString, Riep> m_riep; // year and activity
    QHash<QString, Codice> m_codici;
};

#pragma once

#include "DbDialetto.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

class DbConnessioni;

// Which VAT registrations of a range or of a settlement's period a run would leave out of the
// settlement's figures, and why. The selections of the VAT update and of the settlement go through
// joins (the causal, the VAT book and its activity, the VAT code, the state): a registration that
// one of them misses drops out with no word. A census reads instead the ordinary registrations
// with VAT lines by registration date and by VAT period, in every state, with no join that could
// drop one, and names each one the run would not count with its reasons.
namespace CensimentoIva
{

enum class Motivo {
    CausaleAssente,     // its causal is in no row of Causali: no register kind, no book
    IvaPerCassa,        // its cash-basis flag is neither "N" (or none) nor "S"
    DataNonValida,      // its registration date is no day (DbDialetto::DataDaTesto)
    PeriodoNonValido,   // its VAT period is no month (neither none nor 0 nor 1 to 12)
    StatoNonValido,     // its VAT state is none of those of an ordinary registration
    NonAggiornata,      // not VAT-updated (a definitive settlement counts only updated ones)
    SenzaLibro,         // no VAT book of its register kind and prefix
    LibroSenzaAttivita, // its VAT book names no VAT activity
    AttivitaAssente,    // its VAT book's activity is not one of the company's (DitAttivita)
    CodiceIvaAssente,   // a VAT line's code is in no row of TabIva
};

struct Causa {
    Motivo motivo;
    QString testo; // the reason as the user reads it
};

struct Voce {
    qint16 anno = 0;
    qint32 numReg = 0;
    QString tipoReg; // register kind of its causal; empty when the causal is not in the table
    QString pref;    // protocol prefix
    // VAT-updated (state "A", or printed "E"/"S"): its progressives were written by an update.
    bool aggiornata = false;
    // It carries its VAT year and month, which place it whatever its registration date.
    bool periodoIva = false;
    QList<Causa> cause;

    bool Ha(Motivo m) const;
    // "Reg.Nr. 12 Anno 2024 registro V prefisso "VX": <reason>; <reason>"
    QString Testo() const;
};

// The registrations of a VAT update's range that an adding run would not count: those it would
// add (not yet updated, or of every state with tuttiStati) and those whose state it passes over.
// The range: registration dates da to a, VAT year and months of da and a (as the run selects
// them), and, without a date or VAT period, the registration or VAT year of da to a. Raises
// ErroreIva.
std::vector<Voce> DiAggiornamento(const QSqlDatabase &db, DbDialetto::Motore motore, const QDate &da,
                                  const QDate &a, bool tuttiStati, std::optional<qint32> numRegDa,
                                  std::optional<qint32> numRegA);

// The registrations of a settlement's period (months meseDa to meseA of the VAT year anno, 1 to
// 12 for the year) that it would not count for the VAT activity: by their VAT year and month, else
// by their registration date, else by their year. A registration of another of the company's
// activities is that one's. Not VAT-updated counts only for a definitive run (a trial simulates
// the update).
struct Esito {
    std::vector<Voce> voci;
    QString errore; // a failed reading, as the user reads it
};
Esito DiLiquidazione(DbConnessioni &db, const QString &conn, qint16 anno, int meseDa, int meseA,
                     const QString &attivita, bool definitiva);

// The registrations one per line, the first ones only when they are many (then "e altre N").
QString Elenco(const std::vector<Voce> &voci);

} // namespace CensimentoIva

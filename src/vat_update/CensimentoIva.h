#pragma once

#include "DestinazioneIva.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DbConnessioni;

// The registrations that a run would leave out of the settlements' figures, each named with its
// reasons, as DestinazioneIva decides them line by line. The readers go through no join that could
// drop a registration (the causal and the VAT code by left joins), and keep only what they name.
namespace CensimentoIva
{

using Motivo = DestinazioneIva::Motivo;
using Causa = DestinazioneIva::Causa;

struct Voce {
    qint16 anno = 0;
    qint32 numReg = 0;
    QString tipoReg; // register kind of its causal; empty when the causal is not in the table
    QString pref;    // protocol prefix
    QString causale; // named instead of a register for one without VAT lines (a collection)
    // A cash-basis header, named by its document instead of a registration ("Fattura A 1
    // 01/08/2023 Conto 20-01-0001"); anno and numReg are then its invoice's registration.
    QString documento;
    // VAT-updated (state "A", or printed "E"/"S"): its progressives were written by an update.
    bool aggiornata = false;
    // Where it stands now, as far as it could be told: VAT year and month, activity, its codes.
    qint16 annoIva = 0;
    qint16 mese = 0;
    QString attivita;
    QStringList codici;
    QDate dataReg;
    QList<Causa> cause;

    bool Ha(Motivo m) const;
    // "Reg.Nr. 12 Anno 2024 registro "V" prefisso "VX": <reason>; <reason>"; a collection
    // "Reg.Nr. 57 Anno 2024 causale "INC": <reason>; <reason>"; a cash-basis header
    // "Fattura A 1 01/08/2023 Conto 20-01-0001: <reason>; <reason>"
    QString Testo() const;
};

// A registration as the readers name it: "Reg.Nr. 17 Anno 2024, protocollo V/5", the protocol's prefix
// left out when blank or ".", the protocol when it has no number; a character of the prefix outside
// printable ASCII by its code ("V<U+00A0>/5"), as stored values are quoted.
QString NomeDocumento(qint64 numReg, int anno, const QString &pref, const QString &numero);

// Marks the entry as not VAT-updated: the reason "non ha l'aggiornamento IVA", after those that tell
// which engine takes it.
void NonAggiornata(Voce &v);

// Gathers the lines of one registration, as a reader walks them, into its entry.
class Raccolta
{
public:
    // Whether the line is of the registration being gathered.
    bool Stessa(const RigaSelIva &r) const;
    bool Iniziata() const { return m_iniziata; }
    // A line and its decision; the first one starts the registration.
    void Aggiungi(const RigaSelIva &r, const DestinazioneIva::Destinazione &d);
    // The registration's entry, each reason once, the VAT codes the table lacks in one reason; and
    // whether one of its lines is the other engine's. Starts the next registration.
    Voce Chiudi();
    bool AltroMotore() const { return m_altroMotore; }
    // Whether every line had a destination.
    bool Valida() const { return m_voce.cause.isEmpty(); }

private:
    bool m_iniziata = false;
    bool m_altroMotore = false;
    Voce m_voce;
};

// The named registrations of a run: the first ones kept, the others counted.
class Elenco
{
public:
    void Aggiungi(Voce v);
    bool Vuoto() const { return m_numero == 0; }
    std::size_t Numero() const { return m_numero; }
    const std::vector<Voce> &Prime() const { return m_prime; }
    // One per line, the first ones only when they are many (then "e altre N").
    QString Testo() const;

private:
    std::vector<Voce> m_prime;
    std::size_t m_numero = 0;
};

// A settlement of its own year and activity without VAT data (IvaRiep) says so itself: that reason is
// taken away from an entry of that year and activity.
void SenzaDatiDellaLiquidazione(Voce &v, qint16 anno, const QString &attivita);

// The registrations of a settlement's period (months meseDa to meseA of the VAT year anno, 1 to
// 12 for the year) that it would not count for the VAT activity: those the rule of CollocazioneIva
// places in the period; and, without a destination, those registered on the period's days, or
// without a date and in no month of its year. Each is decided by its engine (a cash-basis invoice as the
// cash-basis pass decides it); a registration of another of the company's activities is that one's. Not
// VAT-updated counts only for a definitive run (a trial simulates the update). Each one named goes
// to nomina; the answer is empty, or the text of a failed reading.
QString DiLiquidazione(DbConnessioni &db, const QString &conn, qint16 anno, int meseDa, int meseA,
                       const QString &attivita, bool definitiva, const DestinazioneIva::Regime &regime,
                       const std::function<void(Voce &&)> &nomina);

// The registrations not yet VAT-updated, of either engine, that the rule of CollocazioneIva places in
// a month before month mese of anno (1: in an earlier year), or that it places in no month registered
// before it: those that put a settlement's first registration to update before its period. Each is
// named with what places it there. The answer is empty, or the text of a failed reading.
QString NonAggiornatePrima(DbConnessioni &db, const QString &conn, qint16 anno, int mese,
                           const DestinazioneIva::Regime &regime, const std::function<void(Voce &&)> &nomina);

// The registrations not yet VAT-updated, of either engine, that the rule of CollocazioneIva places in
// the months meseDa to meseA of anno and whose book is of another of the company's activities than
// attivita: no census of attivita's period holds them, yet the company's searches for what is not
// updated find them. Each is named with its activity. The answer is empty, or the text of a failed
// reading.
QString DiAltreAttivita(DbConnessioni &db, const QString &conn, qint16 anno, int meseDa, int meseA,
                        const QString &attivita, const DestinazioneIva::Regime &regime,
                        const std::function<void(Voce &&)> &nomina);

// The collections and payments of cash-basis invoices not yet VAT-updated (registrations with a
// cash-basis row and no VAT lines) collected up to the day fino, by their collection date or else
// their registration date, not after the end of the company's cash-basis scheme: what the cash-basis
// search for the first day to update finds and no census of VAT lines holds. Each is named with its
// day. The answer is empty, or the text of a failed reading.
QString IncassiNonAggiornati(DbConnessioni &db, const QString &conn, const QDate &fino,
                             const DestinazioneIva::Regime &regime,
                             const std::function<void(Voce &&)> &nomina);

} // namespace CensimentoIva

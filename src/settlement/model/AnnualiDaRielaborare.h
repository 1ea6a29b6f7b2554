#pragma once

#include "LiquidazioneIva.h"
#include "Valuta.h"

#include <QString>
#include <optional>

class DbConnessioni;

// The stored annual closings a definitive annual closing makes wrong: those of the next year that counted
// the initial VAT data it replaces and, on a travel activity, the "Riepilogativa" closing of its own year
// that took the margin's VAT of the "Art. 74 Ter" closing it replaces. Each is named in the order to run it
// again, with what its sheet printed (the balance the firm may have paid), what it counted and what it has
// to count. What a stored closing counted is what its definitive kept with the row as it stands; where it
// kept nothing, the figure the caller read before writing. A failed read, or a stored row that cannot be
// read, throws ErroreEsecuzione.
namespace AnnualiDaRielaborare
{

// "chiusura annuale del 2025", with the kind of a travel activity's closing: "chiusura annuale
// \"Riepilogativa\" del 2025". Without the article, which the words put as they need.
QString Nome(qint16 anno, ChiuIva::TipoChiusura74Ter tipo);

// Whether the annual closing of anno whose row is riga (13 the "Art. 74 Ter", 98 every other) was stored
// by a definitive run: a trial's row is replaced by the definitive still to come.
bool Memorizzata(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita, qint16 riga);

// The balance an annual sheet printed: the VAT to pay (with the interest a quarterly balance bears) and
// the credit.
struct Saldo {
    Valuta daVersare;
    Valuta credito;
    bool operator==(const Saldo &) const = default;
};
// "chiede di versare 111,10", "porta un credito di 110,00"; in the past tense ("chiedeva", "portava") for a
// sheet a run replaces.
QString Descrivi(const Saldo &saldo, bool passato, const QString &formato);

// "già memorizzata (chiedeva di versare 444,40)": a stored annual closing named to run again, with the
// balance its sheet printed.
QString GiaMemorizzata(const Saldo &saldo, const QString &formato);

// The balance of the annual closing of anno (its "Riepilogativa" on a travel activity) as a definitive run
// stored it, as its reprint prints it: none when no definitive run stored it. A row the reprint cannot
// read throws ErroreEsecuzione, unless senzaIlleggibile: then it gives none.
std::optional<Saldo> SaldoMemorizzato(DbConnessioni &db, const QString &conn, qint16 anno,
                                      const QString &attivita, bool art74Ter, bool senzaIlleggibile = false);
// The balance of the firm's summary annual of anno, as its sheet prints it; none when it is not stored.
std::optional<Saldo> SaldoRiepilogoDitta(DbConnessioni &db, const QString &conn, qint16 anno);

// A stored annual closing (or the firm's summary annual) replaced with another balance: the words that say
// so with both balances and, where the sheet replaced asked to pay, that a balance already paid is no figure
// the program counts. chiusura names the closing ("chiusura annuale del 2025"). Empty when the balance is
// the same.
QString MsgSostituita(const QString &chiusura, const Saldo &prima, const Saldo &dopo, const QString &formato);

// What the definitive of the stored annual closing of anno (its "Riepilogativa" on a travel activity)
// counted, as it kept it with its row as it stands; none when it kept none.
struct Conservate {
    Valuta creditoInizioAnno; // the opening credit
    Valuta impostaArt74Ter;   // the margin's VAT of the "Art. 74 Ter" closing
};
std::optional<Conservate> LeggiConservate(DbConnessioni &db, const QString &conn, qint16 anno,
                                          const QString &attivita, bool art74Ter);

// The stored "Art. 74 Ter" annual closing of anno counted another credit of cost than the one its initial
// VAT data now hold (credito): the words that name it, which way its figures move, and the stored runs that
// read it, in the order to run them again. seNonConservato: the credit of cost it counted when its
// definitive kept none with the row as it stands. Empty when no definitive run stored it, or it counted
// that one.
QString MsgArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                    Valuta credito, Valuta seNonConservato, const QString &formato);

// The "Art. 74 Ter" annual closing of anno just stored with the margin's VAT imposta: a "Riepilogativa"
// annual closing of the year stored by a definitive run that took another is named to run again, and the
// firm's summary annual after it. seNonConservata: what the "Riepilogativa" took when its definitive kept
// nothing (the margin's VAT of the row it replaced). Empty when there is nothing to run again.
QString MsgRiepilogativa(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                         Valuta imposta, Valuta seNonConservata, const QString &formato);

} // namespace AnnualiDaRielaborare

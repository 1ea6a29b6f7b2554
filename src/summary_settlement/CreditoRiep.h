#pragma once

#include "Valuta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnessioni;

// The firm's credit of a year in the summary, as the year's stored periodic rows hold it. Each row keeps
// in CreditoAnnoPrec the part of the credit taken in up to its period: what entered the offsettable
// credit and the F24 offsets of it that earlier periods made while it was not known, which the period
// that takes the credit in takes off it. A period summed while the credit was not known (the year before
// has summary rows but not its annual) keeps CreditoAnnoPrec empty: it took nothing in, and its F24
// offsets of the credit are not charged to it. The credit is taken in once, whatever is summed again:
// a period summed again takes in what its own row took in, never more than the credit less what the
// year's other periods took in.
namespace CreditoRiep
{

// An amount as the messages show it.
QString F(Valuta importo);

// The stored rows of one request of the year: a month, or the quarter of quarterly activities alone.
struct Periodo {
    qint16 mese = 0;                // the requested month (the quarter's last for a quarter)
    bool mensile = true;            // the rows of a month with monthly activities
    std::optional<Valuta> cumulato; // CreditoAnnoPrec; nullopt: summed while the credit was not known
    Valuta f24;                     // the F24 offsets of its rows
    Valuta compensabile;            // the offsettable credit its last row leaves
    Valuta versato;                 // what its rows paid
    QString ultima;                 // what the next request reads of its last row (its carried amounts)

    // Worked out over the year.
    Valuta prima;      // the credit taken in before it
    Valuta proprio;    // what it took in, the offsets it took off included
    Valuta tolti;      // of that, the F24 offsets of periods summed without the credit
    int toglieDa = -1; // a period without the credit: the period that took its offsets off, -1 none yet
    Valuta usato;      // what it used of the credit (its own offsets when summed without it)

    bool SenzaCredito() const { return !cumulato.has_value(); }
    // What the later requests and the annual take from it: a request summed again that changes it changes
    // what they carried (the credit taken in up to it, and whether its offsets wait for the credit).
    QString Riportato() const
    {
        return ultima + QStringLiteral("|") + F(f24) + QStringLiteral("|") + F(versato) +
               QStringLiteral("|") + F(cumulato.value_or(prima)) +
               (SenzaCredito() && f24 > Valuta() ? QStringLiteral("|F24") : QString());
    }
    // What entered its offsettable credit.
    Valuta Entrato() const { return proprio - tolti; }
};

// The year's periodic requests in the order of their months.
struct Anno {
    QList<Periodo> periodi;

    int Indice(qint16 mese) const;
    // The name of a period in the messages: "gennaio", "1^ trimestre".
    QString Nome(int i) const;
    // The names joined as a sentence lists them: "febbraio e marzo".
    QString Elenco(const QList<int> &indici) const;
    // Taken in by the periods with the credit; the offsets of periods without it that none took off.
    Valuta Presi() const;
    Valuta InSospeso() const;
    QList<int> IndiciInSospeso() const;
};

// The year's stored periodic rows; throws ErroreEsecuzione when the read fails.
Anno Leggi(DbConnessioni &db, const QString &conn, qint16 anno);

// What a periodic request takes in of a known credit.
struct Entrata {
    Valuta prima;          // taken in before it (what its row adds to)
    Valuta totale;         // taken in now, the offsets taken off included
    Valuta tolti;          // of it, the F24 offsets of earlier periods summed without the credit
    Valuta oltre;          // those offsets beyond the credit left, charged to the request
    QList<int> daTogliere; // the periods whose offsets it takes off
    // Added to the offsettable credit carried in: what enters, or (negative) what the credit carried in
    // loses when the other periods took in more than the credit.
    Valuta nuovo;

    Valuta Cumulato() const { return prima + totale; }
};

// The request of the month with the credit given: a request summed again (its old rows in the year)
// takes in no more than its row took in; a new one what the credit holds beyond what the others took in.
Entrata Calcola(const Anno &anno, qint16 mese, Valuta credito);

// What the request of the month, as stored, took in: the credit that entered and the offsets it took off;
// nullopt when it was summed without the credit (or is not stored).
struct Stampata {
    Valuta entrato;
    Valuta tolti;
};
std::optional<Stampata> DelPeriodo(const Anno &anno, qint16 mese);

// The words of the summary annual of anno that stores the firm's credit of the next year while periods
// of that year (seguente) are stored: what goes to the next of them, or what they used beyond it. Empty
// when they took it all in.
QString MsgCreditoAnnoSeguente(qint16 anno, Valuta credito, const Anno &seguente);

} // namespace CreditoRiep

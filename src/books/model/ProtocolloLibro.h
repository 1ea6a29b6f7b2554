#pragma once

#include "ContestoLibro.h"
#include "EsitoStampa.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DbRecordset;

// What the final prints of the books (the VAT and margin-scheme registers, the journal) share:
// the phase row, the road of a final print from a phase on, the transaction of the counters and
// the readings of their checks. What a book does its own way comes in as a hook. Every writer
// answers 0 when done and 1 after reporting its own error; callers stop at the first 1.
namespace ProtocolloLibro
{

// The print of the book: how its run ended.
using LancioStampa = std::function<EsitoStampa()>;

// Writes the phase into the phase row of utente and idPrg (creating the row when it is missing)
// and keeps it in faseSel.
int ScriviFase(const ContestoLibro &ctx, const QString &utente, const QString &idPrg, qint16 fase,
               qint16 &faseSel);

// The steps of a final print that each book takes its own way.
struct Passi {
    std::function<int(qint16 fase)> scriviFase;
    // What a recovery needs besides the saved selections (the print's first page among them),
    // written before phase 1, and again by a recovery that prints, before it prints; the road
    // reports the reason of a failure.
    std::function<int(QString *errore)> salva;
    // A recovery's: what salva writes, read as the dead print kept it before salva writes (fotografa),
    // and put back (ripristina) when the recovery's print is refused before its first page; the road
    // reports the reason of a failure.
    std::function<int(QString *errore)> fotografa;
    std::function<int(QString *errore)> ripristina;
    std::function<int()> marca;     // the entries of the print marked "E"
    std::function<int()> smarca;    // nothing printed: the marking given back
    std::function<int()> contatori; // the book's counters with phase 3
    std::function<int()> righe;     // optional: the lines declared printed before their entries
    std::function<int()> dichiara;  // the marked entries declared printed
    // The notice of a print that did not complete (stopped by the user, or failed), its title.
    std::function<QString(bool interrotta)> msgDaRiprendere;
    QString titolo;
};

// A final print from its start: what a recovery needs, phase 1, then the road from phase 1.
int Avvia(const ContestoLibro &ctx, const Passi &passi, const LancioStampa &stampa);

// From a phase of a final print on, as its recovery resumes it: phases 1 and 2 first keep what the
// recovery prints with (salva: its own first page, so that a recovery killed in turn is resumed from
// it, whoever resumes it; a salva that fails, the user told, puts back what it wrote, ripristina, and
// answers 1); phase 1 marks the entries and writes phase 2; phases 1 and 2 print and,
// when the print completed, write the counters with phase 3; every phase then
// declares the entries printed and writes phase 0. A print with nothing to print gives the
// marking back and writes phase 0, which ends the dead print. One refused by its options before its
// first page (Rifiutata) leaves the dead print as it was: what salva wrote goes back (ripristina), the
// phase found is written again and the marking stays, so that the recovery is offered again, to be run
// with other options; the user is told, and it answers 1. One stopped or failed keeps phase 2 with
// nothing declared and no counter moved, and the user is told it can be resumed. A print whose window
// was unloaded during its preview (FinestraScaricata) answers 1 at once, touching nothing more. 0 done;
// 1 stopped where the phase row shows.
int Prosegui(const ContestoLibro &ctx, const Passi &passi, qint16 fase, const LancioStampa &stampa);

// The counters of a book in one transaction that holds the write lock from its start, so that
// another terminal's counters wait for it instead of failing in it: scrivi writes them and
// fase3, when set, writes phase 3 in the same transaction. faseSel gets its value back when
// phase 3 is not committed.
int Contatori(const ContestoLibro &ctx, qint16 &faseSel, const std::function<int()> &scrivi,
              const std::function<int()> &fase3);

// Hands each row of the statement to riga, in order. False after a reading error (errore says
// why).
using LettoreRiga = std::function<void(DbRecordset &rs, const QString &h)>;
bool Righe(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
           const LettoreRiga &riga, QString *errore);
// Hands the rows of the statement to riga, in order, while it answers true: a reader that needs the first
// rows only stops there. False after a reading error, of any row read (errore says why).
using LettoreFinche = std::function<bool(DbRecordset &rs, const QString &h)>;
bool RigheFinche(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
                 const LettoreFinche &riga, QString *errore);
// Only the first row, when there is one.
bool PrimaRiga(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
               const LettoreRiga &riga, QString *errore);

// The list of a check's findings, one a line; a long list is cut after the first ones, which
// say what to look for, and "... e <altri> N" tells how many more.
QString Elenco(const QStringList &voci, const QString &altri);

// A phase row of a program key: the phase and the terminal whose row it is.
struct RigaFase {
    qint16 fase = 0;
    QString utente;
};
// Every non-zero phase row of the program key, of any terminal, in terminal order. False after a
// reading error (errore says why).
bool LeggiFasi(const ContestoLibro &ctx, const QString &idPrg, QList<RigaFase> &righe, QString *errore);
// The same into a book's own rows (anything with a fase and an utente); righe is emptied first.
template <typename T>
bool RigheFase(const ContestoLibro &ctx, const QString &idPrg, QList<T> &righe, QString *errore)
{
    righe.clear();
    QList<RigaFase> fasi;
    if (!LeggiFasi(ctx, idPrg, fasi, errore))
        return false;
    for (const RigaFase &f : fasi) {
        T riga;
        riga.fase = f.fase;
        riga.utente = f.utente;
        righe << riga;
    }
    return true;
}

// Whether the terminal has saved selections (rows) for the program key; nullopt after a reading
// error (errore says why).
std::optional<bool> SelezioniSalvate(const ContestoLibro &ctx, const QString &idPrg, const QString &terminale,
                                     QString *errore);

} // namespace ProtocolloLibro

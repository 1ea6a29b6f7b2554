#pragma once

#include "ContestoLibro.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// Where a book starts laying out its sheets by a rule that changed where sheets break (the journal keeps a
// registration's heading with its first line, a VAT register or margin book each document whole on one
// sheet). What was printed before the mark was printed without the rule and reprints as it was printed: a
// reprint, a recovery or a preliminary print lays everything out as the final print that printed it, or will
// print it, did. One mark per book, in a table of the program's own (IndiciDitta::Tabelle), written once by
// the book's final print and never moved; every book keeps its own key and value here.
namespace SegnoRegola
{

// The book's mark: where it is kept and how the messages name it.
struct Libro {
    QString tabella;                           // the program's own table
    QList<std::pair<QString, Variant>> chiave; // its key columns with the book's values
    QStringList colonne;                       // the columns of the mark's value
    QString nome;                              // "il giornale dell'anno 2023"
    QString unita;                             // what the mark counts: "riga", "documento"
    QString regola;                            // what the rule keeps: "ogni documento su un solo foglio"
};

using Valore = QList<Variant>;

// Computes the value a final print would keep now, for a book without a mark. False after a reading error
// (errore says why).
using SenzaSegno = std::function<bool(Valore &valore, QString *errore)>;

// The book's mark, as the prints read it: the mark kept; without one, where this login can keep it, the value
// senzaSegno gives (everything printed was printed before the rule, everything still to print by it); none
// (nullopt: nothing of the book is laid out by the rule) where the company lacks the table or, without a
// mark, this login cannot write it, as a final print by it would print. False when the mark cannot be read
// (errore says why, MsgIlleggibile): never read as none.
bool Leggi(const ContestoLibro &ctx, const Libro &libro, const SenzaSegno &senzaSegno,
           std::optional<Valore> &valore, QString *errore);

// What keeping the mark did.
struct Segno {
    bool scritto = false;  // written by this run: the book had none
    Valore valore;         // the mark written
    QString tabella;       // where, as the statements name it
    QString nonConservato; // why the book keeps none (this login cannot write the table) and what to do
};
// Keeps the book's mark, at the value valore gives, when it has none and this login can write it: never
// replaces one, and asks for the value only then. False after a reading or writing error (errore says why).
bool Scrivi(const ContestoLibro &ctx, const Libro &libro, const SenzaSegno &valore, Segno &segno,
            QString *errore);
// Takes back the mark this run wrote (segno.scritto), as the run found the book. False after a writing error.
bool Togli(const ContestoLibro &ctx, const Libro &libro, const Segno &segno, QString *errore);

// The stop of a print whose book's mark cannot be read, and why.
QString MsgIlleggibile(const Libro &libro, const QString &perche);
// The notice of a final print of a book that keeps no mark, why and what the firm can do
// (Segno::nonConservato).
QString MsgNonConservato(const Libro &libro, const QString &perche);

} // namespace SegnoRegola

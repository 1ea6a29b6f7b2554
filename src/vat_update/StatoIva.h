#pragma once

#include "DbDialetto.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// A registration's VAT state (MovPnTes.StatoIva) as "not VAT-updated": one rule, in C++ and in SQL,
// for every reader that looks for registrations the VAT update has still to take. The state reads
// as DbDialetto::Indicatore reads a flag; a cash-basis simulation marks what it counts "T".
namespace StatoIva
{

// The simulation's mark.
inline const QString Simulazione = QStringLiteral("T");
// VAT-updated: "A", or on a final register ("S") or on its way there ("E": marked by a final print,
// or left so by one that stopped, for its recovery). Every reader that wants what the update took
// reads all three.
inline const QStringList Aggiornati{QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("S")};

// What a simulation's mark is to the reader.
enum class Marca {
    // A check that decides what is updated (the first day not updated, a settlement's refusal, the
    // census): a simulation's count is never an update, whether its run lives on another terminal
    // or died.
    NonAggiornata,
    // Only the state that is none is not updated: a simulation's own passes, whose marks are their
    // count; a real run, under whose lock no mark is left; a register, which never takes a mark.
    Esclusa,
};

// Not VAT-updated: the state reads as none or, with Marca::NonAggiornata, as the simulation's mark.
bool NonAggiornata(const QString &stato, Marca marca);
// The same test in SQL on a state column, in the form the statement's index needs
// (DbDialetto::IndicatoreTra).
QString NonAggiornataSql(const QString &colonna, Marca marca, DbDialetto::FormaIndicatore forma);
// VAT-updated: the state reads as one of Aggiornati.
bool Aggiornata(const QString &stato);
// The same test in SQL on a state column.
QString AggiornataSql(const QString &colonna, DbDialetto::FormaIndicatore forma);
// A state the rule places nowhere: neither none, nor the simulation's mark, nor updated (a tab left
// in it, a letter no step writes). Every reader names it rather than take it for another.
QString IgnotaSql(const QString &colonna, DbDialetto::FormaIndicatore forma);
// How a reader names such a state: quoted as stored.
QString MotivoIgnota(const QString &stato);
// A state column that reads as the simulation's mark, on the index.
QString MarcataSql(const QString &colonna);
// Every mark of the company goes: a registration a simulation counted is not updated again. Only
// for a run under whose lock no simulation lives. Raises ErroreIva.
void AzzeraMarche(const QSqlDatabase &db);

} // namespace StatoIva

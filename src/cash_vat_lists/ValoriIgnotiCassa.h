#pragma once

#include <QString>
#include <QStringList>
#include <utility>

class DbConnessioni;

// The kinds and sides the cash-basis lists read, by the flag rule (DbDialetto::IndicatoreDi: blanks
// around a value and the case of a letter do not count): the kind of a header's account
// (PianoConti.Tipo), "2" a supplier's purchases, "3" a customer's sales, and the side of a collection
// or payment row (MovPnCassaIncassi.DareAvere), "D" or "A". A kind that is neither would leave the
// header out of both halves of a list; a side that is neither would count the row on the other side:
// the lists name both before they show anything.
namespace ValoriIgnotiCassa
{

// The test that an account kind column reads as the kind given ("2" or "3").
QString TipoConto(const QString &colonna, const QString &tipo);
// The test that a side column reads as the side given ("D" or "A").
QString Lato(const QString &colonna, const QString &lato);

// A header table and its collections table (empty: the sides are not read), as a list reads them.
using Tabelle = std::pair<QString, QString>;
// The headers of the tables given whose account kind is neither "2" nor "3", and their collection
// or payment rows whose side is neither "D" nor "A": "fattura 12/A del 01/02/2024 conto 11-01-0001:
// il tipo del conto 'x' non è né '2' né '3'" each, the values as stored, once each. False after a
// reading error (errore says why).
bool Cerca(DbConnessioni &db, const QString &conn, const QList<Tabelle> &tabelle, QStringList &trovati,
           QString *errore);
// The text that names them, after the words that say what did not run.
QString Messaggio(const QString &fermata, const QStringList &trovati);

} // namespace ValoriIgnotiCassa

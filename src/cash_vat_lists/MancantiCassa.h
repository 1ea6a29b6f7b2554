#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbConnessioni;

// The rows the cash-basis lists and the situation look up by a header's keys (MovPnCassaTes and its
// working twin): the account of its customer or supplier, which gives the header its half (purchases or
// sales) and its name, and, where the reader takes the invoices of one activity, the book of its kind and
// prefix in its VAT year, which gives its activity. A header whose row is missing would be left out of the
// list with no word: the readers name it before they show anything (RigheMancanti).
namespace MancantiCassa
{

// The condition that joins a header to its account in the chart (conti), by the account's three parts.
QString ContoDellaTestata(const QString &tes, const QString &conti);
// The condition that joins a header to its book of its VAT year (libri): the kind and the prefix by the key
// rule, an invoice without a prefix the book ''.
QString LibroDellaTestata(const QString &tes, const QString &libri);

// The headers a reader reads of one header table: the table, the joins its conditions need, the
// conditions (on the reader's own selection) and their bound values.
struct Testate {
    QString tabella;
    QString da;
    QString dove;
    QList<Variant> parametri;
};

// The headers given whose account is not in the chart or, with perAttivita, whose book is not among the
// books: "fattura 12/A del 01/02/2024 conto 11-01-0001: il conto 11-01-0001 non è nel piano dei conti"
// each, once (a header copied into the working twin is one). False after a reading error (errore says
// why).
bool Cerca(DbConnessioni &db, const QString &conn, const QList<Testate> &testate, bool perAttivita,
           QStringList &trovati, QString *errore);

} // namespace MancantiCassa

#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DbConnessioni;

// The rows a reader looks up by a key it stores (an account, a counter-entry, a VAT line's detail line,
// a VAT code, a causal, a country, used goods, a book, a year, an activity's initial data) and does not
// find: a reader that prints or stores what it looks up names every document of its selection whose row
// is missing before it writes or prints anything, as the settlement names a VAT code the table lacks. A
// key that is not stored (Null or blanks: a receipt with no customer, a blank country) is no lookup.
//
// One statement per check: the reader's own rows (its FROM with the joins that look the rows up, its
// WHERE), kept where a joined row is missing, so that a sound company reads no row, and the joins
// compare keys exactly as the reader's own do.
namespace RigheMancanti
{

// One lookup of the reader's statement: manca is true, on the statement's own joins, where the key is
// stored and its row was not found (no bound values: it is written twice); valori are the SQL values
// the text shows as %1, %2, ...
struct Ricerca {
    QString manca;
    QStringList valori;
    QString testo;
};

// The rows a reader takes: its FROM with its joins, its WHERE (empty: every row) and their bound values
// in the order of the text; the SQL values that name a row's document and how they name it; the order
// of the documents.
struct Selezione {
    QString da;
    QString dove;
    QList<Variant> parametri;
    QStringList documento;
    std::function<QString(const QList<Variant> &)> nome;
    QString ordine;
};

// The documents of the selection with a lookup that finds no row, in the order of the selection:
// "<document>: <text>; <text>" each, every text once. False after a reading error (errore says why).
bool Cerca(DbConnessioni &db, const QString &conn, const Selezione &sel, const QList<Ricerca> &ricerche,
           QStringList &trovati, QString *errore);

// Whether a key column holds a key: neither Null nor blanks only.
QString Memorizzata(const QString &colonna);
// Whether an account's three parts hold one (any of them stored).
QString ContoMemorizzato(const QString &tabella);

// Whether the table has a row where the condition holds (the lookup of one row: a book, a year); nullopt
// after a reading error (errore says why).
std::optional<bool> Esiste(DbConnessioni &db, const QString &conn, const QString &tabella,
                           const QString &condizione, const QList<Variant> &parametri, QString *errore);

// The words of the lookups, as the settlement names a VAT code the table lacks.
QString CodiceIva(); // %1 the code
QString Causale();   // %1 the causal
// %1 the account's kind, %2-%3-%4 group, ledger and account; with riga, the row it is the account of.
QString Conto(const QString &riga = {});
// An account looked up by its three parts alone: %1-%2-%3; with riga, what it is the account of.
QString ContoSenzaTipo(const QString &riga = {});
QString Stato(); // %1 the country, %2-%3-%4 the account
// %1 the register kind, %2 the prefix, %3 the year.
QString RegistroIva();
QString RegistroIva(const QString &prefisso, int anno, const QString &tipoRegistro);
QString Esercizio(int anno);

// The words of a lookup with %1, %2, ... replaced by the values, for a reader that looks its rows up one by
// one.
QString Compila(const QString &testo, const QStringList &valori);

// The stop that names them: "<fermata>: questi documenti rimandano a dati che mancano:" and the list (the
// first 20, then how many more), and what to do.
QString Messaggio(const QString &fermata, const QStringList &trovati);

} // namespace RigheMancanti

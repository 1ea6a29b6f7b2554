#pragma once

#include "OpzioniDemo.h"

#include <QDate>
#include <QString>

class DbConnessioni;

// The VAT update of the demo company up to a date of its year, run as a real update is (the
// progressives written, the entries marked "A", the last-update dates moved on), so that a final
// register print and a definitive settlement can run on the demo as on a firm's books. Only the
// program genera-demo and the tests that ask for it run it: the demo library stays without it.
namespace AggiornamentoIvaDemo
{

// On the open connection conn of db, to a demo created with opzioni: the ordinary VAT update from
// 1 January to fino, then the real cash-basis update over the same dates (the invoices first,
// then day by day from the first day not yet brought to fino), its VAT giro entries written into
// the journal as the entry module would. A second call for a later date carries on where the
// first stopped. Empty on success, else the reason; avviso, when given, gets the end message of the
// cash-basis run over the whole range, which names the ordinary update's documents too, or without
// one the ordinary update's (empty when neither has one).
QString AggiornaConnessione(DbConnessioni &db, const QString &conn, const OpzioniDemo &opzioni,
                            const QDate &fino, QString *avviso = nullptr);

// The same on the database (SQLite file or "ODBC;" connect text) of a demo just created.
QString Aggiorna(const QString &database, const OpzioniDemo &opzioni, const QDate &fino,
                 QString *avviso = nullptr);

} // namespace AggiornamentoIvaDemo

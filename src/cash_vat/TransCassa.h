#pragma once

#include "TransAzienda.h"

#include <QString>
#include <optional>

class DbConnessioni;
namespace IvaPerCassa
{
class SimulazioneCassa;
}

// The unit of work of one registration or header of a pass. In a real run it is a transaction
// of its own. In a simulation the run keeps one transaction on the working twins for the whole
// call (a day of the day-by-day callers) with a savepoint at the last good state: the unit is
// kept by moving the savepoint on and rolled back to it alone, so a failing registration still
// goes back by itself while the disk is written once a day. A simulation killed midway is
// emptied by the next one.
class TransCassa
{
public:
    TransCassa(DbConnessioni &db, const QString &conn, bool nelGiorno);
    ~TransCassa();
    TransCassa(const TransCassa &) = delete;
    TransCassa &operator=(const TransCassa &) = delete;

    bool Attiva() const { return m_attiva; }
    bool Conferma();
    bool Annulla();
    QString Errore() const { return m_errore; }

    // The run's transaction of a simulation: begun with its savepoint, and committed.
    static bool IniziaGiorno(DbConnessioni &db, const QString &conn, std::optional<TransAzienda> &giorno,
                             QString *errore);
    static bool ConfermaGiorno(DbConnessioni &db, const QString &conn, std::optional<TransAzienda> &giorno,
                               QString *errore);
    // Back to the last good state after a fault outside a unit (a server refuses every statement
    // of a transaction after a failed one until then).
    static void Ripristina(DbConnessioni &db, const QString &conn);

    // The runs of one simulation share its transaction: a run begins it when none is open; after
    // a run it is back at its last good state and committed once it has held the database for
    // half a second; Concludi commits what is open.
    static bool IniziaLotto(DbConnessioni &db, const QString &conn, IvaPerCassa::SimulazioneCassa &sim,
                            QString *errore);
    static bool FineLotto(IvaPerCassa::SimulazioneCassa &sim, QString *errore);
    static bool ConcludiLotto(IvaPerCassa::SimulazioneCassa &sim, QString *errore);

private:
    bool Sql(const char *sql);

    DbConnessioni &m_db;
    QString m_conn;
    bool m_giorno;
    std::optional<TransAzienda> m_trans;
    bool m_attiva = false;
    QString m_errore;
};

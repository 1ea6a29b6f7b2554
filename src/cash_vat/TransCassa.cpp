/*
 * Runs one unit of work either in a transaction of its own or, inside a longer one, as the stretch
 * after a savepoint. IniziaGiorno opens the long transaction and sets the savepoint, units then
 * move it on or return to it, and ConfermaGiorno releases it and commits. The batch functions keep
 * that transaction in the simulation's lotto between runs. The order is binding, since a unit
 * within a day opens nothing itself.
 */
#include "TransCassa.h"

#include "DbConnessioni.h"
#include "SimulazioneCassa.h"

namespace
{
const char *const Salva = "SAVEPOINT cassa_giorno";
const char *const Rilascia = "RELEASE SAVEPOINT cassa_giorno";
const char *const Torna = "ROLLBACK TO SAVEPOINT cassa_giorno";
// How long the days of a simulation may hold the embedded database before they are committed:
// other terminals wait for it meanwhile, while every commit waits for the disk.
constexpr qint64 DurataLotto = 500;
} // namespace

TransCassa::TransCassa(DbConnessioni &db, const QString &conn, bool nelGiorno)
    : m_db(db), m_conn(conn), m_giorno(nelGiorno)
{
    if (m_giorno) {
        m_attiva = true;
        return;
    }
    m_trans.emplace(db, conn);
    m_attiva = m_trans->Attiva();
    if (!m_attiva)
        m_errore = m_trans->Errore();
}

TransCassa::~TransCassa()
{
    if (m_attiva)
        Annulla();
}

bool TransCassa::Sql(const char *sql)
{
    const auto esito = m_db.Esegui(m_conn, QString::fromLatin1(sql));
    if (!esito.ok())
        m_errore = esito.errore;
    return esito.ok();
}

bool TransCassa::Conferma()
{
    if (!m_attiva) {
        m_errore = QStringLiteral("Nessuna transazione aperta");
        return false;
    }
    // The unit is over whatever the outcome, so the destructor does not call Annulla after it.
    m_attiva = false;
    if (!m_giorno) {
        const bool ok = m_trans->Conferma();
        m_errore = m_trans->Errore();
        return ok;
    }
    // The release keeps the unit's changes in the day's transaction, and the new savepoint makes
    // them the state the next rollback returns to.
    if (Sql(Rilascia) && Sql(Salva))
        return true;
    // Sql writes m_errore only on a failure, so a rollback that succeeds keeps the message of the
    // statement before it.
    Sql(Torna);
    return false;
}

bool TransCassa::Annulla()
{
    if (!m_attiva)
        return true;
    m_attiva = false;
    return m_giorno ? Sql(Torna) : m_trans->Annulla();
}

bool TransCassa::IniziaGiorno(DbConnessioni &db, const QString &conn, std::optional<TransAzienda> &giorno,
                              QString *errore)
{
    giorno.emplace(db, conn);
    if (!giorno->Attiva()) {
        *errore = giorno->Errore();
        // IniziaLotto takes an engaged optional for an open transaction, so a failed start must
        // leave it empty.
        giorno.reset();
        return false;
    }
    const auto esito = db.Esegui(conn, QString::fromLatin1(Salva));
    if (!esito.ok()) {
        *errore = esito.errore;
        giorno.reset();
        return false;
    }
    return true;
}

bool TransCassa::ConfermaGiorno(DbConnessioni &db, const QString &conn, std::optional<TransAzienda> &giorno,
                                QString *errore)
{
    // What a fault left after the last good state goes back first.
    Ripristina(db, conn);
    const auto esito = db.Esegui(conn, QString::fromLatin1(Rilascia));
    if (!esito.ok()) {
        *errore = esito.errore;
        giorno.reset();
        return false;
    }
    const bool ok = giorno->Conferma();
    *errore = giorno->Errore();
    giorno.reset();
    return ok;
}

void TransCassa::Ripristina(DbConnessioni &db, const QString &conn)
{
    db.Esegui(conn, QString::fromLatin1(Torna));
}

bool TransCassa::IniziaLotto(DbConnessioni &db, const QString &conn, IvaPerCassa::SimulazioneCassa &sim,
                             QString *errore)
{
    auto &lotto = sim.lotto;
    // The clock is not restarted for a run that joins an open batch: its age counts from the first
    // run.
    if (lotto.trans)
        return true;
    if (!IniziaGiorno(db, conn, lotto.trans, errore))
        return false;
    lotto.db = &db;
    lotto.conn = conn;
    lotto.aperto.start();
    return true;
}

bool TransCassa::FineLotto(IvaPerCassa::SimulazioneCassa &sim, QString *errore)
{
    auto &lotto = sim.lotto;
    if (!lotto.trans)
        return true;
    // With 500, a run ending at 480 leaves the batch open and the next, ending at 620, commits it.
    if (lotto.aperto.elapsed() >= DurataLotto)
        return ConcludiLotto(sim, errore);
    Ripristina(*lotto.db, lotto.conn);
    return true;
}

bool TransCassa::ConcludiLotto(IvaPerCassa::SimulazioneCassa &sim, QString *errore)
{
    auto &lotto = sim.lotto;
    if (!lotto.trans)
        return true;
    return ConfermaGiorno(*lotto.db, lotto.conn, lotto.trans, errore);
}

/*
 * A scope guard begins a transaction when constructed and keeps m_attiva true while that
 * transaction is still its to close, so the destructor rolls back when neither Conferma nor
 * Annulla has ended it.
 */
#include "DbTransazione.h"

#include "DbConnessioni.h"

DbTransazione::DbTransazione(DbConnessioni &db, const QString &chiave) : m_db(db), m_chiave(chiave)
{
    m_attiva = m_db.IniziaTransazione(m_chiave);
    if (!m_attiva)
        m_errore = m_db.UltimoErrore();
}

DbTransazione::~DbTransazione()
{
    if (m_attiva)
        m_db.AnnullaTransazione(m_chiave);
}

bool DbTransazione::Conferma()
{
    if (!m_attiva) {
        m_errore = QStringLiteral("Nessuna transazione aperta");
        return false;
    }
    if (!m_db.ConfermaTransazione(m_chiave)) {
        // A failed commit leaves the work undone: roll back so the connection is usable again.
        m_errore = m_db.UltimoErrore();
        m_db.AnnullaTransazione(m_chiave);
        m_attiva = false;
        return false;
    }
    m_attiva = false;
    return true;
}

bool DbTransazione::Annulla()
{
    if (!m_attiva)
        return true;
    // Cleared before the rollback is tried, so a failure is reported here and not tried again by
    // the destructor.
    m_attiva = false;
    if (!m_db.AnnullaTransazione(m_chiave)) {
        m_errore = m_db.UltimoErrore();
        return false;
    }
    return true;
}

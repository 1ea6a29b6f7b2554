/*
 * Keeps one flag, m_attiva, that says whether this object still has a transaction to end. The
 * constructor sets it when the begin succeeds, Conferma and Annulla clear it, and the destructor
 * rolls back while it is set.
 */
#include "TransAzienda.h"

#include "DbConnessioni.h"
#include "utilprg.h"

TransAzienda::TransAzienda(DbConnessioni &db, const QString &conn, Inizio inizio) : m_db(db), m_conn(conn)
{
    const auto motore = m_db.MotoreDi(m_conn);
    if (inizio == Inizio::Immediato && motore && *motore == DbDialetto::Motore::SQLite) {
        // The commit and the roll back of the connection end it as any other transaction.
        const auto esito = m_db.Esegui(m_conn, QStringLiteral("BEGIN IMMEDIATE"));
        m_attiva = esito.ok();
        // A busy database keeps its own error text, without the prefix that other failures get.
        if (!m_attiva)
            m_errore = m_db.UltimoNumeroErrore() == DbConnessioni::ErrDatabaseInUso
                           ? esito.errore
                           : QStringLiteral("Impossibile iniziare la transazione: %1").arg(esito.errore);
        return;
    }
    m_attiva = utilprg::IniziaTrans(m_db, m_conn, &m_errore);
}

TransAzienda::~TransAzienda()
{
    if (m_attiva)
        utilprg::AnnullaTrans(m_db, m_conn);
}

bool TransAzienda::Conferma()
{
    if (!m_attiva) {
        m_errore = QStringLiteral("Nessuna transazione aperta");
        return false;
    }
    // Cleared before the commit, so even after a failed one the destructor does not call
    // AnnullaTrans.
    m_attiva = false;
    return utilprg::ConfermaTrans(m_db, m_conn, &m_errore);
}

bool TransAzienda::Annulla()
{
    if (!m_attiva)
        return true;
    m_attiva = false;
    return utilprg::AnnullaTrans(m_db, m_conn, &m_errore);
}

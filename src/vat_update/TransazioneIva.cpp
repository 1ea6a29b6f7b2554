/*
 * Wraps one database transaction, with an open flag that lets just the first commit or rollback
 * through, so the destructor's rollback does nothing after either.
 */
#include "TransazioneIva.h"

#include "ErroreIva.h"

#include <QSqlError>

TransazioneIva::TransazioneIva(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw ErroreIva::DaSql(m_db.lastError());
    m_aperta = true;
}

TransazioneIva::~TransazioneIva()
{
    Annulla();
}

void TransazioneIva::Conferma()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    if (!m_db.commit()) {
        // Copied before the rollback, which could overwrite the connection's last error.
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw ErroreIva::DaSql(e);
    }
}

void TransazioneIva::Annulla()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    m_db.rollback();
}

#include "TransAzienda.h"

#include "utilprg.h"

TransAzienda::TransAzienda(DbConnessioni &db, const QString &conn) : m_db(db), m_conn(conn)
{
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

#include "DbLettura.h"

#include "DbConnessioni.h"

#include <QtGlobal>

DbLettura::DbLettura(DbConnessioni &db, const QString &conn) : m_db(db), m_conn(conn)
{
    m_propria = m_db.ApriLettura(conn);
    // Reading on the run's connection gives the same rows: only the memory is the driver's.
    if (m_propria.isEmpty() && !m_db.UltimoErrore().isEmpty())
        qWarning("%s", qUtf8Printable(m_db.UltimoErrore()));
}

DbLettura::~DbLettura()
{
    if (!m_propria.isEmpty())
        m_db.ChiudiConnessione(m_propria);
}

QSqlDatabase DbLettura::Db() const
{
    return m_db.DatabaseDao(Conn());
}

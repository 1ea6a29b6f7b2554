/*
 * Ties a recordset's life to an object: the constructor opens it and the destructor closes it. An
 * empty handle marks a failed open, so callers test Aperta before reading through Rs with Handle.
 */
#pragma once

#include "DbConnessioni.h"
#include "DbRecordset.h"

#include <QList>
#include <QString>

// A read-only recordset of this folder's readers, closed on every way out of the reader.
class SelezioneAperta
{
public:
    SelezioneAperta(DbConnessioni &db, const QString &conn, const QString &sql,
                    const QList<Variant> &parametri)
    {
        m_handle = m_rs.Apri(db, conn, sql, parametri, DbRecordset::SoloLettura);
        if (m_handle.isEmpty())
            m_errore = m_rs.UltimoErrore();
    }
    ~SelezioneAperta()
    {
        if (!m_handle.isEmpty())
            m_rs.Chiudi(m_handle);
    }
    // A copy would hold the same handle, and both destructors would close it.
    SelezioneAperta(const SelezioneAperta &) = delete;
    SelezioneAperta &operator=(const SelezioneAperta &) = delete;

    bool Aperta() const { return !m_handle.isEmpty(); }
    QString Errore() const { return m_errore; }
    DbRecordset &Rs() { return m_rs; }
    const QString &Handle() const { return m_handle; }

private:
    DbRecordset m_rs;
    QString m_handle;
    QString m_errore;
};

#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives the file or folder is read-only to this thread, as to a user without the write
// permission: its permissions say so and, when the tests run as root, the thread puts aside the
// capability that lets root write over them.
class SolaLettura
{
public:
    explicit SolaLettura(const QString &percorso) : m_percorso(percorso)
    {
        m_permessi = QFile::permissions(percorso);
        QFile::setPermissions(percorso, m_permessi & ~(QFile::WriteOwner | QFile::WriteUser |
                                                       QFile::WriteGroup | QFile::WriteOther));
        if (syscall(SYS_capget, &m_testa, m_dati) == 0) {
            m_effettive = m_dati[0].effective;
            m_dati[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            m_cambiate = syscall(SYS_capset, &m_testa, m_dati) == 0;
        }
    }
    ~SolaLettura()
    {
        if (m_cambiate) {
            m_dati[0].effective = m_effettive;
            syscall(SYS_capset, &m_testa, m_dati);
        }
        QFile::setPermissions(m_percorso, m_permessi);
    }
    SolaLettura(const SolaLettura &) = delete;
    SolaLettura &operator=(const SolaLettura &) = delete;

private:
    QString m_percorso;
    QFile::Permissions m_permessi;
    __user_cap_header_struct m_testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_dati[2]{};
    quint32 m_effettive = 0;
    bool m_cambiate = false;
};

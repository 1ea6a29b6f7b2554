#include "ScadenzaSqlite.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <sqlite3.h>

ScadenzaSqlite::ScadenzaSqlite(const QSqlDatabase &db, QDeadlineTimer scadenza, int attesaMs)
    : m_scadenza(scadenza), m_attesaMs(attesaMs)
{
    const QVariant maniglia = db.driver() ? db.driver()->handle() : QVariant();
    if (!maniglia.isValid() || qstrcmp(maniglia.typeName(), "sqlite3*") != 0)
        return;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next())
        m_attesaPrima = q.value(0).toInt();
    q.finish();
    m_sqlite = *static_cast<sqlite3 *const *>(maniglia.data());
    sqlite3_busy_handler(m_sqlite, &ScadenzaSqlite::Occupato, this);
    // Checked every thousand steps of the virtual machine: a few microseconds of work.
    sqlite3_progress_handler(m_sqlite, 1000, &ScadenzaSqlite::Progresso, this);
}

ScadenzaSqlite::~ScadenzaSqlite()
{
    if (!m_sqlite)
        return;
    sqlite3_progress_handler(m_sqlite, 0, nullptr, nullptr);
    sqlite3_busy_timeout(m_sqlite, m_attesaPrima);
}

int ScadenzaSqlite::Occupato(void *scadenza, int volte)
{
    auto *s = static_cast<ScadenzaSqlite *>(scadenza);
    // SQLite counts the calls of one wait from 0.
    if (volte == 0)
        s->m_attesa.start();
    const qint64 resta =
        std::min<qint64>(s->m_attesaMs - s->m_attesa.elapsed(),
                         s->m_scadenza.isForever() ? s->m_attesaMs : s->m_scadenza.remainingTime());
    if (resta <= 0)
        return 0;
    QThread::msleep(std::min<qint64>(resta, 2));
    return 1;
}

int ScadenzaSqlite::Progresso(void *scadenza)
{
    return static_cast<const ScadenzaSqlite *>(scadenza)->m_scadenza.hasExpired() ? 1 : 0;
}

/*
 * Buffers the rows for one table as a flat list of values and writes them with multi-row INSERT
 * statements. Aggiungi queues a row and, once a full batch has gathered, runs it through a
 * statement kept for reuse, while Svuota writes the shorter remainder with a statement built to
 * its size. Both end in Esegui, which binds the values and takes the written ones off the queue.
 * The caller must finish with Svuota, since destroying the object does not write what is still
 * queued.
 */
#include "InserimentoMultiplo.h"

#include <QSqlError>

namespace
{
// Bound values per statement: well inside the limits of SQLite and of the ODBC drivers.
constexpr int MaxParametri = 2000;
} // namespace

// With 8 columns a batch is 2000 / 8 = 250 rows. The inner qMax avoids a division by zero on an
// empty column list, the outer one keeps at least one row per statement.
InserimentoMultiplo::InserimentoMultiplo(const QSqlDatabase &db, const QString &tabella,
                                         const QStringList &colonne)
    : m_db(db), m_tabella(tabella), m_colonne(colonne),
      m_righePerComando(qMax(1, MaxParametri / static_cast<int>(qMax<qsizetype>(1, colonne.size()))))
{
}

QString InserimentoMultiplo::Comando(int righe) const
{
    QString segnaposti = QStringLiteral("(");
    for (int i = 0; i < m_colonne.size(); ++i)
        segnaposti += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    segnaposti += QLatin1Char(')');
    QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_tabella, m_colonne.join(QLatin1Char(',')));
    for (int r = 0; r < righe; ++r) {
        if (r > 0)
            sql += QLatin1Char(',');
        sql += segnaposti;
    }
    return sql;
}

bool InserimentoMultiplo::Esegui(QSqlQuery &q, int righe, QString *errore)
{
    const int valori = righe * static_cast<int>(m_colonne.size());
    for (int i = 0; i < valori; ++i)
        q.bindValue(i, m_coda.at(i));
    if (!q.exec()) {
        if (errore)
            *errore =
                QStringLiteral("Inserimento in %1 non riuscito: %2").arg(m_tabella, q.lastError().text());
        return false;
    }
    // The queue is cut only after a successful exec, so a failed batch stays queued and is not
    // counted in m_scritte.
    m_coda.remove(0, valori);
    m_scritte += righe;
    return true;
}

bool InserimentoMultiplo::Aggiungi(const QVariantList &valori, QString *errore)
{
    Q_ASSERT(valori.size() == m_colonne.size());
    m_coda += valori;
    if (m_coda.size() < m_righePerComando * m_colonne.size())
        return true;
    if (!m_piena) {
        m_piena = std::make_unique<QSqlQuery>(m_db);
        if (!m_piena->prepare(Comando(m_righePerComando))) {
            if (errore)
                *errore = QStringLiteral("Preparazione dell'inserimento in %1 non riuscita: %2")
                              .arg(m_tabella, m_piena->lastError().text());
            return false;
        }
    }
    return Esegui(*m_piena, m_righePerComando, errore);
}

bool InserimentoMultiplo::Svuota(QString *errore)
{
    const int righe = static_cast<int>(m_coda.size() / m_colonne.size());
    if (righe == 0)
        return true;
    QSqlQuery q(m_db);
    if (!q.prepare(Comando(righe))) {
        if (errore)
            *errore = QStringLiteral("Preparazione dell'inserimento in %1 non riuscita: %2")
                          .arg(m_tabella, q.lastError().text());
        return false;
    }
    return Esegui(q, righe, errore);
}

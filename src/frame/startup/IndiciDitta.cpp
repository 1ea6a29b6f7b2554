#include "IndiciDitta.h"

#include "DbConnessioni.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace IndiciDitta
{
namespace
{

using Motore = DbDialetto::Motore;

QString TestoErrore(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    // One line in the log, whatever the driver puts between its parts.
    return t.isEmpty() ? QStringLiteral("errore sconosciuto") : t.simplified();
}

// Whether the company already has it. On PostgreSQL an index lives in its table's schema: the
// one where this session finds MovPnTes, whatever schema comes first in its search path.
std::optional<bool> Esiste(QSqlDatabase &db, Motore motore, const QString &nome, QString *errore)
{
    QSqlQuery q(db);
    const bool pronta = q.prepare(
        motore == Motore::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"
                             " AND name = ? COLLATE NOCASE")
            : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE CAST(relname AS TEXT) = ?"
                             " AND relnamespace = (SELECT relnamespace FROM pg_catalog.pg_class"
                             " WHERE oid = to_regclass('MovPnTes'))"));
    // PostgreSQL keeps the unquoted names of the schema in lower case.
    q.addBindValue(motore == Motore::SQLite ? nome : nome.toLower());
    if (!pronta || !q.exec() || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toInt() > 0;
}

// The busy wait of the file bounded for this one statement, then given back: a terminal that
// holds the file goes on writing, and this opening goes on without the index.
bool CreaSqlite(QSqlDatabase &db, const QString &sql, QString *errore)
{
    QSqlQuery q(db);
    int prima = -1;
    if (q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next())
        prima = q.value(0).toInt();
    q.finish();
    const int attesa = prima >= 0 ? std::min(prima, kAttesaBloccoMs) : kAttesaBloccoMs;
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(attesa));
    const bool ok = q.exec(sql);
    if (!ok)
        *errore = TestoErrore(q.lastError());
    q.finish();
    if (prima >= 0)
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(prima));
    return ok;
}

// In a transaction of its own, so that the wait for another terminal's lock is bounded for this
// statement only (SET LOCAL) and a refusal leaves the session as it was.
bool CreaPostgres(QSqlDatabase &db, const QString &sql, QString *errore)
{
    if (!db.transaction()) {
        *errore = TestoErrore(db.lastError());
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(kAttesaBloccoMs)) && q.exec(sql);
        if (!ok)
            *errore = TestoErrore(q.lastError());
    }
    if (ok && !db.commit()) {
        *errore = TestoErrore(db.lastError());
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

QString Aggiunto(const QString &nome)
{
    return QStringLiteral("Indice %1 aggiunto all'archivio della ditta").arg(nome);
}

QString NonAggiunto(const QString &nome, const QString &perche)
{
    return QStringLiteral("Indice %1 non aggiunto all'archivio della ditta (%2): le letture che lo usano "
                          "saranno più lente")
        .arg(nome, perche);
}

} // namespace

const QList<Indice> &Elenco()
{
    static const QList<Indice> indici{
        {QStringLiteral("MovPnTes_StatoIvaVuoto"),
         QStringLiteral("MovPnTes ((TRIM(COALESCE(StatoIva, ''))))")},
        {QStringLiteral("MovPnTes_AnnoIva"), QStringLiteral("MovPnTes (AnnoIva, PeriodoIva)")},
    };
    return indici;
}

QStringList Aggiungi(DbConnessioni &db, const QString &conn, bool soloLettura)
{
    const auto motore = db.MotoreDi(conn);
    if (!motore || (*motore != Motore::SQLite && *motore != Motore::PostgreSQL))
        return {};
    QSqlDatabase qdb = db.DatabaseDao(conn);
    QStringList righe;
    const auto registra = [&righe](const QString &riga, bool aggiunto) {
        righe << riga;
        if (aggiunto)
            qInfo("%s", qUtf8Printable(riga));
        else
            qWarning("%s", qUtf8Printable(riga));
    };
    // After one refusal the others are not tried: the database would refuse them alike, the wait
    // for another terminal's lock included.
    QString rifiuto = soloLettura ? QStringLiteral("programma avviato in sola lettura") : QString();
    for (const Indice &indice : Elenco()) {
        QString errore;
        const std::optional<bool> esiste = Esiste(qdb, *motore, indice.nome, &errore);
        if (!esiste) {
            registra(NonAggiunto(indice.nome, QStringLiteral("impossibile verificare se c'è: ") + errore),
                     false);
            continue;
        }
        if (*esiste)
            continue;
        if (!rifiuto.isEmpty()) {
            registra(NonAggiunto(indice.nome, rifiuto), false);
            continue;
        }
        // Another terminal opening the company at the same moment may have added it meanwhile.
        const QString sql =
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2").arg(indice.nome, indice.definizione);
        if (*motore == Motore::SQLite ? CreaSqlite(qdb, sql, &errore) : CreaPostgres(qdb, sql, &errore)) {
            registra(Aggiunto(indice.nome), true);
        } else {
            rifiuto = errore;
            registra(NonAggiunto(indice.nome, rifiuto), false);
        }
    }
    return righe;
}

} // namespace IndiciDitta

#include "IndiciDitta.h"

#include "BloccoLibro.h"
#include "DbConnessioni.h"
#include "ScadenzaSqlite.h"

#include <QDeadlineTimer>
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

enum class Presenza {
    Presente,
    Assente,
    NonValido // PostgreSQL: left half built by a concurrent build that was cancelled or died
};

// Whether the company has it. On PostgreSQL an index lives in its table's schema: the one where
// this session finds MovPnTes, whatever schema comes first in its search path.
std::optional<Presenza> Cerca(QSqlDatabase &db, Motore motore, const QString &nome, QString *errore)
{
    QSqlQuery q(db);
    const bool pronta = q.prepare(
        motore == Motore::SQLite
            ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE")
            : QStringLiteral("SELECT CASE WHEN i.indisvalid THEN 1 ELSE 0 END FROM pg_catalog.pg_class c"
                             " JOIN pg_catalog.pg_index i ON i.indexrelid = c.oid"
                             " WHERE CAST(c.relname AS TEXT) = ? AND c.relnamespace = (SELECT relnamespace"
                             " FROM pg_catalog.pg_class WHERE oid = to_regclass('MovPnTes'))"));
    // PostgreSQL keeps the unquoted names of the schema in lower case.
    q.addBindValue(motore == Motore::SQLite ? nome : nome.toLower());
    if (!pronta || !q.exec()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        if (q.lastError().isValid()) {
            *errore = TestoErrore(q.lastError());
            return std::nullopt;
        }
        return Presenza::Assente;
    }
    return q.value(0).toInt() == 1 ? Presenza::Presente : Presenza::NonValido;
}

// One value of a statement, or nothing with the reason.
std::optional<QVariant> Valore(QSqlDatabase &db, const QString &sql, const QVariantList &valori,
                               QString *errore)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (ok && q.next())
        return q.value(0);
    *errore = TestoErrore(q.lastError());
    return std::nullopt;
}

bool Esegui(QSqlDatabase &db, const QString &sql, QString *errore)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *errore = TestoErrore(q.lastError());
    return false;
}

QString TempoEsaurito()
{
    return QStringLiteral("tempo a disposizione dell'apertura esaurito");
}

// The bounds of the session's statements on the server for the step, given back as they were at
// the end: each statement ends by the step's deadline (statement_timeout), and each of its waits
// for a lock lasts at most kAttesaBloccoMs (lock_timeout).
class ScadenzaPg
{
public:
    ScadenzaPg(QSqlDatabase &db, QDeadlineTimer scadenza) : m_db(db), m_scadenza(scadenza)
    {
        for (const char *nome : kImpostazioni) {
            QString errore;
            m_prima << Valore(m_db, QStringLiteral("SELECT current_setting(?)"), {QString::fromLatin1(nome)},
                              &errore)
                           .value_or(QVariant())
                           .toString();
        }
    }
    ~ScadenzaPg()
    {
        if (Letti())
            Imposta(m_prima, nullptr);
    }
    ScadenzaPg(const ScadenzaPg &) = delete;
    ScadenzaPg &operator=(const ScadenzaPg &) = delete;

    // Before each statement: what is left of the step (0 would mean no bound at all).
    bool Limita(QString *errore)
    {
        const qint64 resta = m_scadenza.remainingTime();
        if (!Letti() || resta == 0) {
            *errore = Letti() ? TempoEsaurito() : QStringLiteral("impossibile limitarne la durata");
            return false;
        }
        return Imposta({QString::number(resta), QString::number(std::min<qint64>(resta, kAttesaBloccoMs))},
                       errore);
    }

private:
    static constexpr const char *kImpostazioni[] = {"statement_timeout", "lock_timeout"};

    bool Letti() const
    {
        return std::none_of(m_prima.cbegin(), m_prima.cend(), [](const QString &v) { return v.isEmpty(); });
    }
    bool Imposta(const QStringList &valori, QString *errore)
    {
        for (int i = 0; i < valori.size(); ++i) {
            QString perche;
            if (!Valore(m_db, QStringLiteral("SELECT set_config(?, ?, false)"),
                        {QString::fromLatin1(kImpostazioni[i]), valori[i]}, &perche)) {
                if (errore)
                    *errore = perche;
                return false;
            }
        }
        return true;
    }

    QSqlDatabase &m_db;
    QDeadlineTimer m_scadenza;
    QStringList m_prima;
};

// On PostgreSQL, the terminal of another session that holds a lock on the table, when one does:
// building the index concurrently would wait for it until the step's bound, and leave the index
// half built. The server's own vacuum is not one: it gives way to the build.
std::optional<QString> TabellaInUsoPg(QSqlDatabase &db, QString *errore)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT CAST(a.application_name AS TEXT) FROM pg_catalog.pg_locks l"
                               " LEFT JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid"
                               " WHERE l.locktype = 'relation' AND l.relation = to_regclass('MovPnTes')"
                               // A relation's number is the database's own: another database's table
                               // may have the same (a company copied from this one).
                               " AND l.database = (SELECT oid FROM pg_catalog.pg_database"
                               " WHERE datname = current_database())"
                               " AND l.pid <> pg_backend_pid()"
                               " AND COALESCE(a.backend_type, '') <> 'autovacuum worker'"
                               " ORDER BY l.pid LIMIT 1"))) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    if (q.next())
        return BloccoLibro::TerminaleDi(q.value(0).toString());
    if (q.lastError().isValid())
        *errore = TestoErrore(q.lastError());
    return std::nullopt;
}

// Built concurrently: outside any transaction, the table's writers never wait for it. One left
// half built goes first; a build cancelled now leaves one for the next opening to take away.
bool CreaPostgres(QSqlDatabase &db, ScadenzaPg &limite, const Indice &indice, bool nonValido, QString *errore)
{
    if (nonValido) {
        const auto schema = Valore(db,
                                   QStringLiteral("SELECT quote_ident(n.nspname) FROM pg_catalog.pg_class c"
                                                  " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                                  " WHERE c.oid = to_regclass('MovPnTes')"),
                                   {}, errore);
        if (!schema || !limite.Limita(errore) ||
            !Esegui(db,
                    QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1.%2")
                        .arg(schema->toString(), indice.nome.toLower()),
                    errore))
            return false;
    }
    return limite.Limita(errore) && Esegui(db,
                                           QStringLiteral("CREATE INDEX CONCURRENTLY IF NOT EXISTS %1 ON %2")
                                               .arg(indice.nome, indice.definizione),
                                           errore);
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

QString ARiprovare(const QString &cosa, const QString &detentore)
{
    return cosa + BloccoLibro::SulTerminale(detentore) +
           QStringLiteral("; si riproverà alla prossima apertura");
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
    const bool sqlite = *motore == Motore::SQLite;
    QSqlDatabase qdb = db.DatabaseDao(conn);
    QStringList righe;
    const auto registra = [&righe](const QString &riga, bool aggiunto) {
        righe << riga;
        if (aggiunto)
            qInfo("%s", qUtf8Printable(riga));
        else
            qWarning("%s", qUtf8Printable(riga));
    };

    // Every statement of the step, its waits included, ends by one deadline: on SQLite the reading of
    // the schema too, which waits while another terminal commits.
    const QDeadlineTimer scadenza(kDurataMassimaMs);
    std::optional<ScadenzaSqlite> limiteSqlite;
    if (sqlite)
        limiteSqlite.emplace(qdb, scadenza, kAttesaBloccoMs);

    struct Mancante {
        const Indice *indice;
        bool nonValido;
    };
    QList<Mancante> mancanti;
    for (const Indice &indice : Elenco()) {
        QString errore;
        const std::optional<Presenza> presenza = Cerca(qdb, *motore, indice.nome, &errore);
        if (!presenza)
            registra(NonAggiunto(indice.nome, QStringLiteral("impossibile verificare se c'è: ") + errore),
                     false);
        else if (*presenza != Presenza::Presente)
            mancanti.append({&indice, *presenza == Presenza::NonValido});
    }
    if (mancanti.isEmpty())
        return righe;

    // After one refusal the others are not tried: the database would refuse them alike, the wait
    // for another terminal's lock included.
    QString rifiuto = soloLettura ? QStringLiteral("programma avviato in sola lettura") : QString();
    bool provati = false;
    const auto crea = [&] {
        provati = true;
        std::optional<ScadenzaPg> limitePg;
        if (!sqlite) {
            limitePg.emplace(qdb, scadenza);
            QString errore;
            if (const auto altro = TabellaInUsoPg(qdb, &errore))
                rifiuto = ARiprovare(QStringLiteral("la tabella MovPnTes è in uso "), *altro);
            else if (!errore.isEmpty())
                rifiuto = QStringLiteral("impossibile verificare se la tabella MovPnTes è in uso: ") + errore;
        }
        for (const Mancante &m : std::as_const(mancanti)) {
            if (rifiuto.isEmpty()) {
                QString errore;
                // Another terminal opening the company at the same moment may have added it meanwhile.
                const bool ok = sqlite ? Esegui(qdb,
                                                QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2")
                                                    .arg(m.indice->nome, m.indice->definizione),
                                                &errore)
                                       : CreaPostgres(qdb, *limitePg, *m.indice, m.nonValido, &errore);
                if (ok) {
                    registra(Aggiunto(m.indice->nome), true);
                    continue;
                }
                rifiuto = errore;
            }
            registra(NonAggiunto(m.indice->nome, rifiuto), false);
        }
    };
    if (rifiuto.isEmpty()) {
        QString detentore;
        QString errore;
        const qint64 resta = scadenza.remainingTime();
        if (resta == 0) {
            rifiuto = TempoEsaurito();
        } else {
            // Free (crea has run), held by a run, or not known.
            const BloccoLibro::Stato stato = BloccoLibro::DittaLibera(
                db, conn, crea, int(std::min<qint64>(resta, kAttesaBloccoMs)), &detentore, &errore);
            if (stato == BloccoLibro::Stato::Occupato)
                rifiuto = ARiprovare(QStringLiteral("un'elaborazione della ditta è in corso "), detentore);
            else if (stato == BloccoLibro::Stato::Errore)
                rifiuto = QStringLiteral("impossibile verificare se la ditta è in uso: ") + errore;
        }
    }
    if (!provati) {
        for (const Mancante &m : std::as_const(mancanti))
            registra(NonAggiunto(m.indice->nome, rifiuto), false);
    }
    return righe;
}

} // namespace IndiciDitta

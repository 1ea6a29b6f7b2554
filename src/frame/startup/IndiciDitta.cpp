#include "IndiciDitta.h"

#include "BloccoLibro.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "ScadenzaSqlite.h"
#include "UtilComuni.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

QString TabellaAggiunta(const Tabella &t)
{
    return QStringLiteral("Tabella %1 aggiunta all'archivio della ditta").arg(t.nome);
}

QString TabellaNonAggiunta(const Tabella &t, const QString &perche)
{
    return QStringLiteral("Tabella %1 non aggiunta all'archivio della ditta (%2): %3")
        .arg(t.nome, perche, t.senza);
}

// On PostgreSQL the program's table c is the one in the schema of the suite's table it goes beside, whatever
// else the search path names (several companies may share the database). Its values: the table's name in
// lower case, as the schema keeps unquoted names, then the suite's table.
const QString TabellaAccanto =
    QStringLiteral("CAST(c.relname AS TEXT) = ? AND c.relkind IN ('r', 'p') AND c.relnamespace ="
                   " (SELECT relnamespace FROM pg_catalog.pg_class WHERE oid = to_regclass(?))");

// Whether the company has it: on PostgreSQL in the schema of the suite's table it goes beside.
std::optional<bool> TabellaPresente(QSqlDatabase &db, Motore motore, const Tabella &t, QString *errore)
{
    QSqlQuery q(db);
    const bool pronta =
        motore == Motore::SQLite
            ? q.prepare(QStringLiteral(
                  "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"))
            : q.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c WHERE ") + TabellaAccanto);
    if (motore == Motore::SQLite) {
        q.addBindValue(t.nome);
    } else {
        q.addBindValue(t.nome.toLower());
        q.addBindValue(t.dirittiDa);
    }
    if (!pronta || !q.exec()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    if (q.next())
        return true;
    if (q.lastError().isValid()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    return false;
}

enum class EsitoTabella { Aggiunta, Presente, Rifiutata };

// The rows of a statement, each as its columns' texts, or nothing with the reason.
std::optional<QList<QStringList>> Righe(QSqlDatabase &db, const QString &sql, const QVariantList &valori,
                                        QString *errore)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!ok || !q.exec()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    QList<QStringList> righe;
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i)
            campi << q.value(i).toString();
        righe << campi;
    }
    if (q.lastError().isValid()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    return righe;
}

// On PostgreSQL: in the schema of the suite's table it goes beside, whatever the session's search
// path, with the type of the codes that table uses, created as that table's owner and granted what
// that table grants, so that every login writing the settlement writes it too. A login that cannot
// act as that owner adds nothing: the table would be its own, and the others could not write it.
// In one transaction: a terminal adding it at the same moment leaves it to the other.
EsitoTabella CreaTabellaPg(QSqlDatabase &db, ScadenzaPg &limite, const Tabella &t, QString *errore)
{
    if (!limite.Limita(errore))
        return EsitoTabella::Rifiutata;
    const auto dati =
        Righe(db,
              QStringLiteral(
                  "SELECT quote_ident(n.nspname), quote_ident(CAST(pg_get_userbyid(c.relowner) AS TEXT)),"
                  " CASE WHEN pg_has_role(c.relowner, 'MEMBER') THEN 1 ELSE 0 END,"
                  " CASE WHEN has_schema_privilege(c.relowner, n.oid, 'CREATE') THEN 1 ELSE 0 END,"
                  " (SELECT string_agg(DISTINCT quote_ident(tn.nspname), ', ') FROM pg_catalog.pg_attribute a"
                  " JOIN pg_catalog.pg_type ty ON ty.oid = a.atttypid"
                  " JOIN pg_catalog.pg_namespace tn ON tn.oid = ty.typnamespace"
                  " WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
                  " AND tn.nspname NOT IN ('pg_catalog', 'information_schema') AND tn.oid <> n.oid)"
                  " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                  " WHERE c.oid = to_regclass(?)"),
              {t.dirittiDa}, errore);
    if (!dati)
        return EsitoTabella::Rifiutata;
    if (dati->isEmpty()) {
        *errore = QStringLiteral("la tabella %1 non si trova").arg(t.dirittiDa);
        return EsitoTabella::Rifiutata;
    }
    const QStringList &d = dati->first();
    const QString schema = d.value(0);
    const QString proprietario = d.value(1);
    if (d.value(2) != u"1") {
        *errore = QStringLiteral("l'utente del database non può darle i permessi della tabella %1, che è "
                                 "dell'utente %2")
                      .arg(t.dirittiDa, proprietario);
        return EsitoTabella::Rifiutata;
    }
    if (d.value(3) != u"1") {
        *errore = QStringLiteral("l'utente %1, proprietario della tabella %2, non può creare tabelle nello "
                                 "schema %3")
                      .arg(proprietario, t.dirittiDa, schema);
        return EsitoTabella::Rifiutata;
    }
    // What the suite's table grants to others (its owner has every right on what it owns).
    const auto diritti =
        Righe(db,
              QStringLiteral("SELECT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE"
                             " quote_ident(CAST(pg_get_userbyid(a.grantee) AS TEXT)) END, a.privilege_type,"
                             " CASE WHEN a.is_grantable THEN 1 ELSE 0 END"
                             " FROM pg_catalog.pg_class c, aclexplode(c.relacl) a"
                             " WHERE c.oid = to_regclass(?) AND a.grantee <> c.relowner ORDER BY 1, 2"),
              {t.dirittiDa}, errore);
    if (!diritti)
        return EsitoTabella::Rifiutata;
    static const QRegularExpression diritto(QStringLiteral("^[A-Z]+( [A-Z]+)*$"));
    const QString nome = schema + u'.' + t.nome;
    struct Istruzione {
        QString sql;
        QVariantList valori;
    };
    QList<Istruzione> istruzioni{
        // The table's codes find their type where the suite's table finds it.
        {QStringLiteral("SELECT set_config('search_path', ?, true)"),
         {d.value(4).isEmpty() ? schema : schema + QStringLiteral(", ") + d.value(4)}},
        {QStringLiteral("SET LOCAL ROLE ") + proprietario, {}},
        // Without IF NOT EXISTS: a table another terminal added meanwhile fails the statement, and the
        // table is then left as that terminal made it.
        {QString(t.postgres)
             .replace(QStringLiteral("CREATE TABLE ") + t.nome + u' ',
                      QStringLiteral("CREATE TABLE ") + nome + u' '),
         {}},
    };
    for (const QStringList &r : std::as_const(*diritti)) {
        if (!diritto.match(r.value(1)).hasMatch()) {
            *errore =
                QStringLiteral("permesso %1 della tabella %2 non previsto").arg(r.value(1), t.dirittiDa);
            return EsitoTabella::Rifiutata;
        }
        istruzioni << Istruzione{QStringLiteral("GRANT %1 ON %2 TO %3").arg(r.value(1), nome, r.value(0)) +
                                     (r.value(2) == u"1" ? QStringLiteral(" WITH GRANT OPTION") : QString()),
                                 {}};
    }
    if (!db.transaction()) {
        *errore = TestoErrore(db.lastError());
        return EsitoTabella::Rifiutata;
    }
    for (const Istruzione &i : std::as_const(istruzioni)) {
        if (limite.Limita(errore) && (i.valori.isEmpty() ? Esegui(db, i.sql, errore)
                                                         : Valore(db, i.sql, i.valori, errore).has_value()))
            continue;
        db.rollback();
        // Another terminal opening the company at the same moment added it first.
        QString perche;
        if (TabellaPresente(db, Motore::PostgreSQL, t, &perche).value_or(false))
            return EsitoTabella::Presente;
        return EsitoTabella::Rifiutata;
    }
    if (db.commit())
        return EsitoTabella::Aggiunta;
    *errore = TestoErrore(db.lastError());
    db.rollback();
    return EsitoTabella::Rifiutata;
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

const QList<Tabella> &Tabelle()
{
    static const QList<Tabella> tabelle{
        {QStringLiteral("IvaDichPeriodStampa"),
         QStringLiteral("CREATE TABLE IvaDichPeriodStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',\n"
                        "    Periodo SMALLINT NOT NULL,\n"
                        "    Chiusura74Ter SMALLINT NOT NULL DEFAULT 0,\n"
                        "    Figure TEXT,\n"
                        "    Righe TEXT,\n"
                        "    PRIMARY KEY (Anno, DitAttivita, Periodo, Chiusura74Ter)\n"
                        ")"),
         QStringLiteral("CREATE TABLE IvaDichPeriodStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    DitAttivita CITEXT NOT NULL DEFAULT '',\n"
                        "    Periodo SMALLINT NOT NULL,\n"
                        "    Chiusura74Ter SMALLINT NOT NULL DEFAULT 0,\n"
                        "    Figure TEXT,\n"
                        "    Righe TEXT,\n"
                        "    PRIMARY KEY (Anno, DitAttivita, Periodo, Chiusura74Ter)\n"
                        ")"),
         QStringLiteral("IvaDichPeriod"),
         QStringLiteral("le chiusure IVA definitive non conserveranno le cifre della loro stampa, che le "
                        "ristampe ricaveranno dai dati del momento")},
        {QStringLiteral("IvaDichPeriodRiepStampa"),
         QStringLiteral("CREATE TABLE IvaDichPeriodRiepStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    NumCom SMALLINT NOT NULL,\n"
                        "    Modulo SMALLINT NOT NULL DEFAULT 0,\n"
                        "    CreditoAnno NUMERIC,\n"
                        "    F24Tolti NUMERIC,\n"
                        "    F24Oltre NUMERIC,\n"
                        "    CreditoNonUtilizzabile NUMERIC,\n"
                        "    PRIMARY KEY (Anno, NumCom, Modulo)\n"
                        ")"),
         QStringLiteral("CREATE TABLE IvaDichPeriodRiepStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    NumCom SMALLINT NOT NULL,\n"
                        "    Modulo SMALLINT NOT NULL DEFAULT 0,\n"
                        "    CreditoAnno NUMERIC(19,4),\n"
                        "    F24Tolti NUMERIC(19,4),\n"
                        "    F24Oltre NUMERIC(19,4),\n"
                        "    CreditoNonUtilizzabile NUMERIC(19,4),\n"
                        "    PRIMARY KEY (Anno, NumCom, Modulo)\n"
                        ")"),
         QStringLiteral("IvaDichPeriodRiep"),
         QStringLiteral("le chiusure riepilogative non conserveranno le cifre che la loro stampa riporta "
                        "oltre le righe, che le ristampe ricaveranno dalle chiusure memorizzate in quel "
                        "momento")},
        {QStringLiteral("TabEseCogeStampa"),
         QStringLiteral("CREATE TABLE TabEseCogeStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    PrimaRigaIntest INTEGER NOT NULL,\n"
                        "    PRIMARY KEY (Anno)\n"
                        ")"),
         QStringLiteral("CREATE TABLE TabEseCogeStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    PrimaRigaIntest INTEGER NOT NULL,\n"
                        "    PRIMARY KEY (Anno)\n"
                        ")"),
         QStringLiteral("TabEseCoge"),
         QStringLiteral("le stampe del giornale impagineranno come le versioni precedenti, senza tenere "
                        "l'intestazione di una registrazione sul foglio della sua prima riga")},
        {QStringLiteral("LibriIvaStampa"),
         QStringLiteral("CREATE TABLE LibriIvaStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    TipoReg TEXT COLLATE NOCASE NOT NULL,\n"
                        "    Pref TEXT COLLATE NOCASE NOT NULL DEFAULT '',\n"
                        "    UltDocPrimaRegola INTEGER NOT NULL,\n"
                        "    DataUltDocPrimaRegola DATE,\n"
                        "    PRIMARY KEY (Anno, TipoReg, Pref)\n"
                        ")"),
         QStringLiteral("CREATE TABLE LibriIvaStampa (\n"
                        "    Anno SMALLINT NOT NULL,\n"
                        "    TipoReg CITEXT NOT NULL,\n"
                        "    Pref CITEXT NOT NULL DEFAULT '',\n"
                        "    UltDocPrimaRegola INTEGER NOT NULL,\n"
                        "    DataUltDocPrimaRegola DATE,\n"
                        "    PRIMARY KEY (Anno, TipoReg, Pref)\n"
                        ")"),
         QStringLiteral("LibriIva"),
         QStringLiteral(
             "le stampe dei registri IVA e dei beni usati impagineranno come le versioni precedenti, "
             "senza tenere ogni documento su un solo foglio")},
    };
    return tabelle;
}

Accesso AccessoTabella(DbConnessioni &db, const QString &conn, const QString &nome)
{
    Accesso a;
    const auto tabella = std::find_if(Tabelle().cbegin(), Tabelle().cend(),
                                      [&nome](const Tabella &t) { return t.nome == nome; });
    Q_ASSERT(tabella != Tabelle().cend());
    if (tabella == Tabelle().cend()) {
        a.errore = QStringLiteral("tabella %1 sconosciuta al programma").arg(nome);
        a.nonScrivibile = a.errore;
        return a;
    }
    const bool sqlite = db.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite) == DbDialetto::Motore::SQLite;
    QList<Variant> parametri;
    if (sqlite) {
        parametri.append(Variant(nome));
    } else {
        parametri.append(Variant(nome.toLower()));
        parametri.append(Variant(tabella->dirittiDa));
    }
    DbRecordset rs;
    const QString h = rs.Apri(
        db, conn,
        sqlite ? QStringLiteral(
                     "SELECT COUNT(*) AS presente, 1 AS lettura, 1 AS scrittura, '' AS utente,"
                     " '' AS tabella FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
               // On a server the login's own rights: the suite may grant it some of the company's tables
               // only.
               : QStringLiteral(
                     "SELECT CASE WHEN c.oid IS NULL THEN 0 ELSE 1 END AS presente,"
                     " CASE WHEN has_table_privilege(c.oid, 'SELECT') THEN 1 ELSE 0 END AS lettura,"
                     " CASE WHEN has_table_privilege(c.oid, 'INSERT')"
                     " AND has_table_privilege(c.oid, 'DELETE') THEN 1 ELSE 0 END AS scrittura,"
                     " CAST(current_user AS TEXT) AS utente,"
                     " quote_ident(n.nspname) || '.' || quote_ident(CAST(c.relname AS TEXT)) AS tabella"
                     " FROM (SELECT 1 AS uno) s LEFT JOIN pg_catalog.pg_class c ON ") +
                     TabellaAccanto +
                     QStringLiteral(" LEFT JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"),
        parametri, DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        a.errore = rs.UltimoErrore();
        a.nonScrivibile =
            QStringLiteral("non si può verificare se la tabella %1 si può scrivere (%2)").arg(nome, a.errore);
        return a;
    }
    const bool presente = UtilComuni::AInteger(rs.CampoNull(h, QStringLiteral("presente"))) > 0;
    const bool lettura = UtilComuni::AInteger(rs.CampoNull(h, QStringLiteral("lettura"))) == 1;
    const bool scrittura = UtilComuni::AInteger(rs.CampoNull(h, QStringLiteral("scrittura"))) == 1;
    const QString utente = rs.CampoNull(h, QStringLiteral("utente")).toString();
    const QString qualificata = rs.CampoNull(h, QStringLiteral("tabella")).toString();
    rs.Chiudi(h);
    a.leggibile = presente && lettura;
    a.utente = utente;
    if (presente)
        a.tabella = sqlite ? nome : qualificata;
    if (!presente)
        a.nonScrivibile = QStringLiteral("l'archivio della ditta non ha la tabella %1, che il programma vi "
                                         "aggiunge aprendo la ditta quando può")
                              .arg(nome);
    else if (!lettura || !scrittura)
        a.nonScrivibile =
            QStringLiteral("l'utente %1 del database non ha il permesso di scrivere la tabella %2")
                .arg(utente, nome);
    return a;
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

    QList<const Tabella *> tabelle;
    for (const Tabella &t : Tabelle()) {
        QString errore;
        const std::optional<bool> presente = TabellaPresente(qdb, *motore, t, &errore);
        if (!presente)
            registra(TabellaNonAggiunta(t, QStringLiteral("impossibile verificare se c'è: ") + errore),
                     false);
        else if (!*presente)
            tabelle.append(&t);
    }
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
    if (mancanti.isEmpty() && tabelle.isEmpty())
        return righe;

    // After one refusal the others are not tried: the database would refuse them alike, the wait
    // for another terminal's lock included.
    QString rifiuto = soloLettura ? QStringLiteral("programma avviato in sola lettura") : QString();
    const auto lasciaTabelle = [&](const QString &perche) {
        for (const Tabella *t : std::as_const(tabelle))
            registra(TabellaNonAggiunta(*t, perche), false);
        tabelle.clear();
    };
    // On PostgreSQL a new table keeps no other terminal waiting: added whoever works on the company.
    if (!sqlite && !tabelle.isEmpty()) {
        if (!rifiuto.isEmpty()) {
            lasciaTabelle(rifiuto);
        } else {
            ScadenzaPg limite(qdb, scadenza);
            for (const Tabella *t : std::as_const(tabelle)) {
                QString errore;
                const EsitoTabella esito = CreaTabellaPg(qdb, limite, *t, &errore);
                if (esito == EsitoTabella::Aggiunta)
                    registra(TabellaAggiunta(*t), true);
                else if (esito == EsitoTabella::Rifiutata)
                    registra(TabellaNonAggiunta(*t, errore), false);
            }
            tabelle.clear();
        }
    }
    if (mancanti.isEmpty() && tabelle.isEmpty())
        return righe;

    bool provati = false;
    const auto crea = [&] {
        provati = true;
        // SQLite, in the company's turn: another terminal opening the company at the same moment may
        // have added it meanwhile.
        for (const Tabella *t : std::as_const(tabelle)) {
            if (!rifiuto.isEmpty()) {
                registra(TabellaNonAggiunta(*t, rifiuto), false);
                continue;
            }
            QString errore;
            const std::optional<bool> presente = TabellaPresente(qdb, *motore, *t, &errore);
            if (presente.value_or(false))
                continue;
            if (presente && Esegui(qdb,
                                   QString(t->sqlite).replace(
                                       QStringLiteral("CREATE TABLE ") + t->nome + u' ',
                                       QStringLiteral("CREATE TABLE IF NOT EXISTS ") + t->nome + u' '),
                                   &errore)) {
                registra(TabellaAggiunta(*t), true);
                continue;
            }
            rifiuto = errore;
            registra(TabellaNonAggiunta(*t, rifiuto), false);
        }
        std::optional<ScadenzaPg> limitePg;
        if (!sqlite && !mancanti.isEmpty()) {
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
        lasciaTabelle(rifiuto);
        for (const Mancante &m : std::as_const(mancanti))
            registra(NonAggiunto(m.indice->nome, rifiuto), false);
    }
    return righe;
}

} // namespace IndiciDitta

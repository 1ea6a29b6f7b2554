#include "BloccoLibro.h"

#include "DbConnessioni.h"
#include "DbRecordset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// The books held by this process, by scope and book.
struct Detenzione {
    QString terminale; // the first holder's
    QString attivita;  // what it runs
    int condivise = 0; // shared holders; 0 for the one exclusive holder
};
QHash<QString, Detenzione> &Detenuti()
{
    static QHash<QString, Detenzione> detenuti;
    return detenuti;
}

QString Normalizzata(const QString &libro)
{
    return libro.trimmed().toUpper();
}

QByteArray Impronta(const QString &testo)
{
    return QCryptographicHash::hash(testo.toUtf8(), QCryptographicHash::Sha256);
}

// The 64-bit number of the book for the server's advisory locks. They are per database, and a
// database may hold several companies, one a schema: the schema is part of the book's name.
qint64 Numero(const QString &schema, const QString &libro)
{
    return qFromBigEndian<qint64>(Impronta(schema + u'\n' + Normalizzata(libro)).constData());
}

QString NomeFile(const QString &libro)
{
    return QString::fromLatin1(Impronta(Normalizzata(libro)).left(12).toHex());
}

// The folder of the lock files of an SQLite company, next to the company file.
QString CartellaBlocchi(DbConnessioni &db, const QString &conn)
{
    return QFileInfo(db.DatabaseDao(conn).databaseName()).absoluteFilePath() + QStringLiteral(".blocchi");
}

// The lock file of a book of an SQLite company.
QString FileBlocco(DbConnessioni &db, const QString &conn, const QString &libro)
{
    return CartellaBlocchi(db, conn) + u'/' + NomeFile(libro) + QStringLiteral(".lock");
}

// The file of one shared holder of an SQLite book: a name of its own, so that a holder that died
// never leaves a name another one would take.
QString FileCondiviso(const QString &ambito)
{
    const QFileInfo libro(ambito);
    return libro.absolutePath() + u'/' + libro.completeBaseName() + u'.' +
           QString::number(QRandomGenerator::system()->generate64(), 16) + QStringLiteral(".condiviso");
}

bool Scrivibile(const QString &percorso)
{
    // The rights this process writes with, root's included.
    return ::faccessat(AT_FDCWD, QFile::encodeName(percorso).constData(), W_OK, AT_EACCESS) == 0;
}

// Why the lock folder of a company cannot be written, when the user may only read it or the
// company's folder; otherwise the failure as it stands.
QString NonScrivibile(const QString &blocchi, const QString &altrimenti)
{
    const QString azienda = QFileInfo(blocchi).absolutePath();
    const QString perche = QStringLiteral(
        " è di sola lettura: le elaborazioni che scrivono i registri richiedono di poterla scrivere");
    if (!QFileInfo::exists(blocchi) && !Scrivibile(azienda))
        return QStringLiteral("La cartella della ditta ") + azienda + perche;
    if (QFileInfo::exists(blocchi) && !Scrivibile(blocchi))
        return QStringLiteral("La cartella dei blocchi ") + blocchi + perche;
    return altrimenti;
}

// A lock file found empty while the turn is held: its holder died between creating it and writing
// its process in it, which it does in its own turn. Qt would take it for a live holder's until it
// is 30 s old: it goes now, with the terminal's file next to it.
void VaSeVuoto(const QString &percorso)
{
    const QFileInfo file(percorso);
    if (!file.exists() || file.size() != 0)
        return;
    QFile::remove(percorso + QStringLiteral(".terminale"));
    QFile::remove(percorso);
}

// The lock files named in the folder, swept in the company's turn: one left empty by a holder that
// died before it wrote its process, or free (its holder died), goes with its terminal's file. The
// first one a live holder keeps is given in tenuto; empty when none is. False when one cannot be
// tested (errore says why).
bool Spazza(const QDir &cartella, const QStringList &nomi, QString &tenuto, QString &errore)
{
    tenuto.clear();
    for (const QString &nome : nomi) {
        const QString percorso = cartella.filePath(nome);
        VaSeVuoto(percorso);
        if (!QFileInfo::exists(percorso))
            continue;
        QLockFile file(percorso);
        // Taken, it was left by a holder that died: it goes, with its terminal.
        if (file.tryLock(0)) {
            QFile::remove(percorso + QStringLiteral(".terminale"));
            file.unlock();
            continue;
        }
        if (file.error() != QLockFile::LockFailedError) {
            errore = NonScrivibile(cartella.absolutePath(),
                                   QStringLiteral("Impossibile verificare il blocco %1").arg(percorso));
            return false;
        }
        tenuto = percorso;
        return true;
    }
    return true;
}

// Every take, give-back and probe of the books of one SQLite company runs in turn, under a short
// lock of the company's lock folder: a terminal refused a book always finds the holder's terminal
// written next to it, and a probe, which takes the book and gives it back at once, is never seen
// holding it.
class Turno
{
public:
    // A take waits for the turn at most this long: every holder keeps it an instant, the one
    // exception (DittaLibera) a few seconds at most.
    static constexpr int kAttesaMs = 10000;

    explicit Turno(const QString &blocchi, int attesaMs = kAttesaMs)
    {
        // Only read: whoever may take a book may take its turn; the system ends it with the process.
        m_fd = ::open(QFile::encodeName(blocchi + QStringLiteral("/turno")).constData(),
                      O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        QElapsedTimer attesa;
        attesa.start();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (attesa.elapsed() > attesaMs) {
                m_scaduto = true;
                return;
            }
            QThread::usleep(200);
        }
        m_preso = true;
    }
    ~Turno()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Turno(const Turno &) = delete;
    Turno &operator=(const Turno &) = delete;

    bool Preso() const { return m_preso; }
    // Not taken because another holder kept it past the wait.
    bool Scaduto() const { return m_scaduto; }

private:
    int m_fd = -1;
    bool m_preso = false;
    bool m_scaduto = false;
};

// The terminal's file of a holder: its terminal on the first line, what it runs on the second.
QString LeggiTerminale(const QString &file, QString *attivita = nullptr)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString testo = QString::fromUtf8(f.readAll());
    if (attivita)
        *attivita = testo.section(u'\n', 1).trimmed();
    return testo.section(u'\n', 0, 0).trimmed();
}

// A session's application name: the terminal, then what the holder runs after "|".
QString NomeSessione(const QString &terminale, const QString &attivita)
{
    return (attivita.isEmpty() ? terminale : terminale + u'|' + attivita).left(63);
}

// One value of a one-row query, or an error.
bool Valore(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri,
            Variant &valore, QString *errore)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, parametri);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    valore = rs.Vuoto(h) ? Variant() : rs.CampoNull(h, QStringLiteral("v"));
    rs.Chiudi(h);
    return true;
}

const QString SqlSchemaDittaPg =
    QStringLiteral("SELECT CAST(n.nspname AS TEXT) AS v FROM pg_catalog.pg_class c"
                   " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                   " WHERE c.oid = to_regclass('LibriIva')");
QString SqlPrendiPg(BloccoLibro::Uso uso)
{
    return QStringLiteral(
               "SELECT CASE WHEN pg_try_advisory_lock%1(CAST(? AS BIGINT)) THEN 1 ELSE 0 END AS preso")
        .arg(uso == BloccoLibro::Uso::Condiviso ? QStringLiteral("_shared") : QString());
}
// The other sessions holding a book's key, the exclusive holder first: the key shows in pg_locks
// as its high and low 32 bits, both unsigned (the two parameters). A shared take is refused only by
// an exclusive holder.
QString SqlDetentoriPg(BloccoLibro::Uso uso)
{
    return QStringLiteral("SELECT a.application_name AS v,"
                          " CASE WHEN l.mode = 'ShareLock' THEN 1 ELSE 0 END AS condiviso FROM pg_locks l"
                          " JOIN pg_stat_activity a ON a.pid = l.pid"
                          " WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 1"
                          " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
                          " AND CAST(l.classid AS BIGINT) = CAST(? AS BIGINT)"
                          " AND CAST(l.objid AS BIGINT) = CAST(? AS BIGINT)"
                          " AND l.pid <> pg_backend_pid()") +
           (uso == BloccoLibro::Uso::Condiviso ? QStringLiteral(" AND l.mode <> 'ShareLock'") : QString());
}
// The take and, when it is refused, the holder, in one statement: a holder that keeps the book an
// instant is still there when the refusal looks for it, where a second round trip often found it gone. The
// holders' query is made to depend on the take's row, so that it runs after it.
QString SqlPrendiEDetentorePg(BloccoLibro::Uso uso)
{
    return QStringLiteral("SELECT t.preso AS preso, d.v AS v, d.condiviso AS condiviso FROM (") +
           SqlPrendiPg(uso) + QStringLiteral(" OFFSET 0) t LEFT JOIN LATERAL (") + SqlDetentoriPg(uso) +
           QStringLiteral(" AND t.preso = 0 ORDER BY condiviso, a.backend_start, l.pid LIMIT 1) d ON TRUE");
}
// One session other than this one holding an advisory lock in this database, its terminal first.
const QString SqlAltroDetentorePg =
    QStringLiteral("SELECT CAST(a.application_name AS TEXT) AS v FROM pg_locks l"
                   " LEFT JOIN pg_stat_activity a ON a.pid = l.pid"
                   " WHERE l.locktype = 'advisory' AND l.granted"
                   " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
                   " AND l.pid <> pg_backend_pid() ORDER BY a.backend_start, l.pid LIMIT 1");
QString SqlRilasciaPg(BloccoLibro::Uso uso)
{
    return QStringLiteral("SELECT pg_advisory_unlock%1(CAST(? AS BIGINT)) AS v")
        .arg(uso == BloccoLibro::Uso::Condiviso ? QStringLiteral("_shared") : QString());
}
QString SqlPrendiMs(BloccoLibro::Uso uso)
{
    return QStringLiteral("SET NOCOUNT ON; DECLARE @r INT;"
                          " EXEC @r = sp_getapplock @Resource = ?, @LockMode = '%1', @LockOwner = 'Session', "
                          "@LockTimeout = 0;"
                          " SELECT CASE WHEN @r >= 0 THEN 1 WHEN @r = -1 THEN 0 ELSE -1 END AS v")
        .arg(uso == BloccoLibro::Uso::Condiviso ? QStringLiteral("Shared") : QStringLiteral("Exclusive"));
}
const QString SqlRilasciaMs = QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'");

QString RisorsaMs(const QString &libro)
{
    return QStringLiteral("stampe-fiscali:") + NomeFile(libro);
}

} // namespace

QString BloccoLibro::Chiave(const QStringList &parti)
{
    return parti.join(u'|');
}

QString BloccoLibro::ChiaveLibroIva(int anno, const QString &tipoReg, const QString &pref)
{
    return Chiave({QStringLiteral("LibriIva"), QString::number(anno), tipoReg.trimmed(), pref.trimmed()});
}

QString BloccoLibro::SulTerminale(const QString &detentore)
{
    return detentore.trimmed().isEmpty() ? QStringLiteral("su un altro terminale")
                                         : QStringLiteral("sul terminale \"") + detentore + u'"';
}

BloccoLibro::BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro,
                         const QString &terminale, Uso uso)
    : BloccoLibro(db, conn, libro, terminale, QString(), uso, Modo::Presa)
{
}

BloccoLibro::BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro,
                         const QString &terminale, const QString &attivita, Uso uso)
    : BloccoLibro(db, conn, libro, terminale, attivita, uso, Modo::Presa)
{
}

BloccoLibro::BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro,
                         const QString &terminale, const QString &attivita, Uso uso, Modo modo)
    : m_db(db), m_conn(conn), m_libro(Normalizzata(libro)), m_terminale(terminale),
      m_attivitaPropria(attivita), m_uso(uso)
{
    Prendi(modo);
}

QString BloccoLibro::TerminaleDi(const QString &nomeSessione)
{
    return nomeSessione.section(u'|', 0, 0);
}

void BloccoLibro::DetentoreDa(const QString &nomeSessione)
{
    m_detentore = TerminaleDi(nomeSessione);
    m_attivita = nomeSessione.section(u'|', 1);
}

BloccoLibro::~BloccoLibro()
{
    Rilascia();
}

QString BloccoLibro::Ambito() const
{
    const auto motore = m_db.MotoreDi(m_conn);
    if (motore && *motore == DbDialetto::Motore::SQLite)
        return FileBlocco(m_db, m_conn, m_libro);
    // A server's locks belong to the session: one per connection of this process.
    return m_db.DatabaseDao(m_conn).connectionName() + u'\n' + m_libro;
}

void BloccoLibro::Prendi(Modo modo)
{
    const auto motore = m_db.MotoreDi(m_conn);
    if (!motore) {
        m_errore = QStringLiteral("Connessione sconosciuta: %1").arg(m_conn);
        return;
    }
    const QString ambito = Ambito();
    const auto gia = Detenuti().constFind(ambito);
    if (gia != Detenuti().constEnd() && (m_uso == Uso::Esclusivo || gia->condivise == 0)) {
        m_stato = Stato::Occupato;
        m_detentore = gia->terminale;
        m_attivita = gia->attivita;
        m_detentoreCondiviso = gia->condivise > 0;
        return;
    }

    switch (*motore) {
    case DbDialetto::Motore::SQLite:
        if (!PrendiSqlite(ambito, modo))
            return;
        break;
    case DbDialetto::Motore::PostgreSQL: {
        // The schema that holds the company's tables as this session reaches them: the first
        // schema of the search path may be another one (a login's own "$user" schema), and every
        // terminal of the company must compute the same key.
        Variant schema;
        if (!Valore(m_db, m_conn, SqlSchemaDittaPg, {}, schema, &m_errore))
            return;
        if (schema.isNull() || schema.isEmpty() || schema.toString().isEmpty()) {
            m_errore =
                QStringLiteral("Le tabelle della ditta (LibriIva) non si trovano nel percorso di ricerca "
                               "(search_path) della connessione: il registro non può essere bloccato");
            return;
        }
        m_numero = Numero(schema.toString(), m_libro);
        if (modo == Modo::Sonda) {
            // A probe only looks: it never holds the book, not even for an instant.
            bool trovato = false;
            if (CercaDetentorePg(trovato))
                m_stato = trovato ? Stato::Occupato : Stato::Libero;
            return;
        }
        // The session shows the terminal to the others from the instant it may hold a book.
        if (!m_terminale.isEmpty()) {
            Variant v;
            Valore(m_db, m_conn, QStringLiteral("SELECT set_config('application_name', ?, false) AS v"),
                   {Variant(NomeSessione(m_terminale, m_attivitaPropria))}, v, nullptr);
        }
        if (!PrendiPg())
            return;
        break;
    }
    case DbDialetto::Motore::SqlServer:
        if (!PrendiServer(RisorsaMs(m_libro)))
            return;
        break;
    default:
        m_errore = QStringLiteral("Il blocco dei registri non è disponibile su questo database");
        return;
    }
    m_stato = Stato::Preso;
    m_registro = ambito;
    Detenzione &detenzione = Detenuti()[ambito];
    if (detenzione.condivise == 0) {
        detenzione.terminale = m_terminale;
        detenzione.attivita = m_attivitaPropria;
    }
    if (m_uso == Uso::Condiviso)
        ++detenzione.condivise;
    if (modo == Modo::Sonda)
        Rilascia();
}

bool BloccoLibro::PrendiSqlite(const QString &ambito, Modo modo)
{
    const QString blocchi = QFileInfo(ambito).absolutePath();
    if (!QDir().mkpath(blocchi)) {
        m_errore = NonScrivibile(
            blocchi, QStringLiteral("Impossibile creare la cartella dei blocchi %1").arg(blocchi));
        return false;
    }
    const Turno turno(blocchi);
    if (!turno.Preso()) {
        m_errore = NonScrivibile(
            blocchi, QStringLiteral("Impossibile accedere ai blocchi dei registri %1").arg(blocchi));
        return false;
    }
    VaSeVuoto(ambito);
    auto file = std::make_unique<QLockFile>(ambito);
    QString terminale = ambito + QStringLiteral(".terminale");
    const auto nonCreato = [&](const QLockFile &f) {
        m_errore =
            NonScrivibile(blocchi, QStringLiteral("Impossibile creare il blocco %1").arg(f.fileName()));
        return false;
    };
    if (!file->tryLock(0)) {
        if (file->error() != QLockFile::LockFailedError)
            return nonCreato(*file);
        m_stato = Stato::Occupato;
        m_detentore = LeggiTerminale(terminale, &m_attivita);
        return false;
    }
    if (m_uso == Uso::Condiviso) {
        // No exclusive holder: the book's file goes back and the holder keeps one of its own.
        file->unlock();
        file = std::make_unique<QLockFile>(FileCondiviso(ambito));
        if (!file->tryLock(0))
            return nonCreato(*file);
        terminale = file->fileName() + QStringLiteral(".terminale");
    } else {
        bool condivisi = false;
        if (!CercaCondivisiSqlite(ambito, condivisi) || condivisi) {
            file->unlock();
            if (condivisi)
                m_stato = Stato::Occupato;
            return false;
        }
    }
    if (modo == Modo::Sonda) {
        file->unlock();
        m_stato = Stato::Libero;
        return false;
    }
    // Written while the turn is held: whoever is refused the book from now on reads it.
    QFile nome(terminale);
    if (nome.open(QIODevice::WriteOnly | QIODevice::Truncate))
        nome.write(
            (m_attivitaPropria.isEmpty() ? m_terminale : m_terminale + u'\n' + m_attivitaPropria).toUtf8());
    m_file = std::move(file);
    m_fileTerminale = terminale;
    return true;
}

bool BloccoLibro::CercaCondivisiSqlite(const QString &ambito, bool &trovato)
{
    const QFileInfo libro(ambito);
    const QDir cartella = libro.absoluteDir();
    QString tenuto;
    if (!Spazza(cartella,
                cartella.entryList({libro.completeBaseName() + QStringLiteral(".*.condiviso")}, QDir::Files),
                tenuto, m_errore))
        return false;
    trovato = !tenuto.isEmpty();
    if (trovato) {
        m_detentore = LeggiTerminale(tenuto + QStringLiteral(".terminale"), &m_attivita);
        m_detentoreCondiviso = true;
    }
    return true;
}

bool BloccoLibro::PrendiPg()
{
    const quint64 n = quint64(m_numero);
    const QList<Variant> parametri = {Variant(QString::number(m_numero)), Variant(QString::number(n >> 32)),
                                      Variant(QString::number(n & 0xffffffffu))};
    // A holder that gives the book back between the refusal and the look-up of its terminal
    // leaves the book free: it is asked for again, so that a refusal always names its holder.
    for (int volta = 0;; ++volta) {
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn, SqlPrendiEDetentorePg(m_uso), parametri);
        if (h.isEmpty()) {
            m_errore = rs.UltimoErrore();
            return false;
        }
        const bool preso = !rs.Vuoto(h) && rs.CampoNull(h, QStringLiteral("preso")).toLongLong() == 1;
        const Variant detentore = rs.Vuoto(h) ? Variant() : rs.CampoNull(h, QStringLiteral("v"));
        const bool condiviso = !rs.Vuoto(h) && rs.CampoNull(h, QStringLiteral("condiviso")).toLongLong() == 1;
        const bool trovato = !rs.Vuoto(h) && !rs.CampoNull(h, QStringLiteral("condiviso")).isNull();
        rs.Chiudi(h);
        if (preso)
            return true;
        if (trovato || volta == 20) {
            DetentoreDa(trovato ? detentore.toString() : QString());
            m_detentoreCondiviso = condiviso;
            m_stato = Stato::Occupato;
            return false;
        }
    }
}

bool BloccoLibro::PrendiServer(const QString &risorsa)
{
    Variant v;
    if (!Valore(m_db, m_conn, SqlPrendiMs(m_uso), {Variant(risorsa)}, v, &m_errore))
        return false;
    const qint64 esito = v.toLongLong();
    if (esito == 1)
        return true;
    if (esito == 0)
        m_stato = Stato::Occupato; // the holder's terminal is not known
    else
        m_errore = QStringLiteral("Il database ha rifiutato il blocco del registro %1").arg(m_libro);
    return false;
}

bool BloccoLibro::CercaDetentorePg(bool &trovato)
{
    const quint64 n = quint64(m_numero);
    DbRecordset rs;
    const QString h = rs.Apri(
        m_db, m_conn, SqlDetentoriPg(m_uso) + QStringLiteral(" ORDER BY condiviso, a.backend_start, l.pid"),
        {Variant(QString::number(n >> 32)), Variant(QString::number(n & 0xffffffffu))});
    if (h.isEmpty()) {
        m_errore = rs.UltimoErrore();
        return false;
    }
    trovato = !rs.Vuoto(h);
    DetentoreDa(trovato ? rs.CampoNull(h, QStringLiteral("v")).toString() : QString());
    m_detentoreCondiviso = trovato && rs.CampoNull(h, QStringLiteral("condiviso")).toLongLong() == 1;
    rs.Chiudi(h);
    return true;
}

void BloccoLibro::Rilascia()
{
    if (m_stato != Stato::Preso)
        return;
    m_stato = Stato::Libero;
    const auto detenzione = Detenuti().find(m_registro);
    if (detenzione != Detenuti().end() && (m_uso == Uso::Esclusivo || --detenzione->condivise == 0))
        Detenuti().erase(detenzione);
    if (m_file) {
        // In turn, so that nobody is refused the book without its terminal; the terminal's file
        // goes first, so that it never removes the one of the next holder.
        const Turno turno(QFileInfo(m_registro).absolutePath());
        QFile::remove(m_fileTerminale);
        m_file->unlock();
        m_file.reset();
        return;
    }
    if (!m_db.Aperta(m_conn))
        return;
    const auto motore = m_db.MotoreDi(m_conn);
    Variant v;
    if (motore && *motore == DbDialetto::Motore::PostgreSQL)
        Valore(m_db, m_conn, SqlRilasciaPg(m_uso), {Variant(QString::number(m_numero))}, v, nullptr);
    else if (motore && *motore == DbDialetto::Motore::SqlServer)
        m_db.Esegui(m_conn, SqlRilasciaMs, {Variant(RisorsaMs(m_libro))});
}

BloccoLibro::Stato BloccoLibro::Sonda(DbConnessioni &db, const QString &conn, const QString &libro,
                                      QString *detentore, QString *errore)
{
    BloccoLibro prova(db, conn, libro, QString(), QString(), Uso::Esclusivo, Modo::Sonda);
    if (detentore)
        *detentore = prova.Detentore();
    if (errore)
        *errore = prova.Errore();
    return prova.Esito();
}

BloccoLibro::Stato BloccoLibro::DittaLibera(DbConnessioni &db, const QString &conn,
                                            const std::function<void()> &azione, int attesaMs,
                                            QString *detentore, QString *errore)
{
    QString chi;
    QString perche;
    const auto esito = [&](Stato stato) {
        if (detentore)
            *detentore = chi;
        if (errore)
            *errore = perche;
        return stato;
    };
    const auto motore = db.MotoreDi(conn);
    if (!motore) {
        perche = QStringLiteral("Connessione sconosciuta: %1").arg(conn);
        return esito(Stato::Errore);
    }
    const bool sqlite = *motore == DbDialetto::Motore::SQLite;
    if (!sqlite && *motore != DbDialetto::Motore::PostgreSQL) {
        perche = QStringLiteral("Il blocco dei registri non è disponibile su questo database");
        return esito(Stato::Errore);
    }
    // This process's own holders: on a server, those of this session, which its locks do not show.
    const QString blocchi = sqlite ? CartellaBlocchi(db, conn) : QString();
    const QString ambito = sqlite ? blocchi + u'/' : db.DatabaseDao(conn).connectionName() + u'\n';
    for (auto it = Detenuti().cbegin(); it != Detenuti().cend(); ++it) {
        if (it.key().startsWith(ambito)) {
            chi = it->terminale;
            return esito(Stato::Occupato);
        }
    }

    if (!sqlite) {
        DbRecordset rs;
        const QString h = rs.Apri(db, conn, SqlAltroDetentorePg);
        if (h.isEmpty()) {
            perche = rs.UltimoErrore();
            return esito(Stato::Errore);
        }
        const bool trovato = !rs.Vuoto(h);
        if (trovato)
            chi = TerminaleDi(rs.CampoNull(h, QStringLiteral("v")).toString());
        rs.Chiudi(h);
        if (trovato)
            return esito(Stato::Occupato);
        azione();
        return esito(Stato::Libero);
    }

    if (!QDir().mkpath(blocchi)) {
        perche = NonScrivibile(blocchi,
                               QStringLiteral("Impossibile creare la cartella dei blocchi %1").arg(blocchi));
        return esito(Stato::Errore);
    }
    // Held until azione has ended: a run that takes a book meanwhile waits for it.
    const Turno turno(blocchi, attesaMs);
    if (turno.Scaduto())
        return esito(Stato::Occupato);
    if (!turno.Preso()) {
        perche = NonScrivibile(
            blocchi, QStringLiteral("Impossibile accedere ai blocchi dei registri %1").arg(blocchi));
        return esito(Stato::Errore);
    }
    const QDir cartella(blocchi);
    QString tenuto;
    if (!Spazza(cartella,
                cartella.entryList({QStringLiteral("*.lock"), QStringLiteral("*.condiviso")}, QDir::Files),
                tenuto, perche))
        return esito(Stato::Errore);
    if (!tenuto.isEmpty()) {
        chi = LeggiTerminale(tenuto + QStringLiteral(".terminale"));
        return esito(Stato::Occupato);
    }
    azione();
    return esito(Stato::Libero);
}

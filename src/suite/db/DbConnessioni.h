#pragma once

#include "DbDialetto.h"
#include "Variant.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace DbSupporto
{
struct Stato;
}

// Named connections of the suite, by text key: the company database (an SQLite file) or a
// server reached through ODBC. Nothing here throws: failures return a value and leave their
// text in UltimoErrore; a password never appears in an error text.
class DbConnessioni
{
public:
    using Motore = DbDialetto::Motore;

    // Normalised numbers of a failed opening, as the callers test them.
    static constexpr int ErrFileNonTrovato = 3024;
    static constexpr int ErrLoginRifiutato = 3059;
    static constexpr int ErrOdbc = 3146;
    static constexpr int ErrDatabaseNonValido = 3343;
    // The file is locked by another terminal writing it, longer than the busy time-out.
    static constexpr int ErrDatabaseInUso = 3045;
    // Pass-through option of statements and recordsets: accepted, the text always goes as it is.
    static constexpr int PassThrough = 64;

    struct Esito {
        qint64 righe = -1; // rows affected
        QString errore;
        bool ok() const { return errore.isEmpty(); }
    };

    DbConnessioni();
    ~DbConnessioni();
    DbConnessioni(const DbConnessioni &) = delete;
    DbConnessioni &operator=(const DbConnessioni &) = delete;

    // True for a name that denotes an ODBC source: "ODBC;..." connect text, "*.dsn", a bare DSN name.
    static bool NomeOdbc(const QString &nomeDb);

    // Opens nomeDb under a new key and returns it; empty on failure (UltimoErrore,
    // UltimoNumeroErrore). A file name opens an existing SQLite database (never creates one);
    // ODBC names log in with the properties "DbSqlPubUID"/"DbSqlPubPWD". A connect text that
    // begins with "ODBC;" replaces the one derived from the name. An SQLite file waits up to
    // 10 s for another terminal's write lock, or as long as "QSQLITE_BUSY_TIMEOUT=ms" in its
    // connect text says (the rest of a file's connect text is ignored).
    QString ApriConnessione(const QString &nomeDb, const QString &connect = {});
    // A second connection to the database of chiave, for one long reading of rows that the server's
    // driver would keep whole in memory: PostgreSQL through its own ODBC driver (psqlODBC), which then
    // reads by cursor, a block at a time. The driver's cursor lives in a transaction of that
    // connection, which no commit or rollback of chiave ends; one statement at a time reads through
    // it, and nothing writes. Its session takes chiave's search path and application name as they
    // are now. Its key, to close with ChiudiConnessione; empty when chiave gets none (another backend
    // or driver: chiave reads as it is) or it could not be opened (UltimoErrore says why).
    QString ApriLettura(const QString &chiave);
    bool ChiudiConnessione(const QString &chiave);
    bool Aperta(const QString &chiave) const;
    std::optional<Motore> MotoreDi(const QString &chiave) const;
    // DbDialetto::DataONull and NumeroONull on the backend of a key.
    QString DataONull(const QString &chiave, const QString &colonna) const;
    QString NumeroONull(const QString &chiave, const QString &colonna) const;
    // DbDialetto::ConfrontaData on the backend of a key.
    QString ConfrontaData(const QString &chiave, const QString &colonna,
                          DbDialetto::Confronto confronto) const;
    // DbDialetto::IntervalloDate on the backend of a key.
    QString IntervalloDate(const QString &chiave, const QString &colonna, bool dal, bool al) const;
    // The QtSql database of a key (invalid for an unknown key).
    QSqlDatabase DatabaseDao(const QString &chiave) const;

    // Runs a statement with positional "?" parameters; righe is the count of rows affected.
    Esito Esegui(const QString &chiave, const QString &sql, const QList<Variant> &parametri = {},
                 int opzioni = 0);
    // Rows affected by the last statement run by Esegui on the key (-1 after a failure).
    qint64 RecordsAffected(const QString &chiave) const;

    bool IniziaTransazione(const QString &chiave);
    bool ConfermaTransazione(const QString &chiave);
    bool AnnullaTransazione(const QString &chiave);

    // Catalogue look-ups, case-blind; false for anything unknown, never an error.
    bool EsisteTabella(const QString &chiave, const QString &tabella) const;
    bool EsisteCampo(const QString &chiave, const QString &tabella, const QString &campo) const;

    // Plain properties: "DbAccPWD", "DbSqlPubUID", "DbSqlPubPWD" before an opening;
    // "<key>:DbTipoSql" is True for a SQL Server connection. nullopt when never set.
    std::optional<Variant> LeggiProp(const QString &nome) const;
    void ScriviProp(const QString &nome, const Variant &valore);

    QString UltimoErrore() const;
    int UltimoNumeroErrore() const;

    // A statement refused because another connection holds the lock of an SQLite file longer
    // than the busy time-out (SQLITE_BUSY or SQLITE_LOCKED, plain or extended).
    static bool Occupato(const QSqlError &e);
    // What the user is told then, at the opening as on every road that writes (ErrDatabaseInUso).
    static QString MsgInUso(const QString &file);
    // MsgInUso when e is such a refusal on db's SQLite file, else empty.
    static QString MsgInUso(const QSqlDatabase &db, const QSqlError &e);
    // The same for a statement of a connection of this process.
    static QString MsgInUso(const QSqlQuery &q);
    // True for a text MsgInUso gave (of any file): it is whole, shown alone, never inside an
    // error line of its own.
    static bool EMsgInUso(const QString &testo);

private:
    friend class DbRecordset;
    bool Errore(const QString &testo, int numero = 0);
    // The error of a statement on db: MsgInUso for an SQLite file another terminal is writing,
    // else testo with the driver's text for %1.
    bool ErroreDb(const QSqlDatabase &db, const QSqlError &e, const QString &testo);
    QString ApriSqlite(const QString &nomeDb, const QString &connect);
    QString ApriOdbc(const QString &nomeDb, const QString &connect);
    QString Registra(QSqlDatabase &db, Motore motore);

    std::shared_ptr<DbSupporto::Stato> m_stato;
};

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DbConnessioni;
class QLockFile;

// The lock of one fiscal book across terminals: whatever writes a book's marks or counters (a
// final print of a VAT register, a margin register or the journal; a definitive settlement)
// holds it for its whole run, so that two terminals never write the same book at once. The
// system releases it when the holding process dies, so a lock that is held means "running on
// another terminal" and a phase row whose lock is free means "interrupted".
//
// The book is named by a text (Chiave, ChiaveLibroIva), compared without case:
// - PostgreSQL: a session advisory lock on a 64-bit hash of the company's schema (the one where
//   the session finds the company's tables) and the text (advisory locks are per database, and a
//   database may hold several companies); refused when no company table is reached. It survives a
//   rollback and ends with the session (at once when the process dies, after a host crash only
//   when the server's keepalive notices). The holder's terminal is the session's
//   application_name, set before the lock is asked for: take it outside a transaction, or a
//   rollback takes the name back. The name carries, after "|", what the holder runs, when it says.
// - SQL Server: sp_getapplock owned by the session; the holder's terminal is not known.
// - SQLite: one QLockFile per book in the folder "<company file>.blocchi", with Qt's default
//   stale time; the holder's terminal (and, on a second line, what it runs) is in a file next to it,
//   written and removed in turn with the others' takes, so that a terminal refused always finds it.
// On PostgreSQL and SQLite a probe (Sonda) only looks: nobody is refused a book because of it.
// Within one process a book has one holder too: a second take fails as on another terminal.
//
// A lock may also be taken shared (Uso::Condiviso), by runs that only read what its exclusive
// holder writes: any number of shared holders at once, none beside an exclusive one. PostgreSQL and
// SQL Server give the shared form of the same lock. On SQLite, where a QLockFile has none, each
// shared holder holds a QLockFile of its own next to the book's ("<book>.<random>.condiviso"): a
// shared take, in turn with the others, tests that the book's file is free and makes its own; an
// exclusive take (or a probe), once it has the book's file, also finds no shared file of a live
// holder, and removes those left by a holder that died. Every holder writes its process into its
// file in its turn: a file found empty in the turn was left by one that died before it wrote, and
// goes at once.
//
//     BloccoLibro blocco(db, conn, BloccoLibro::ChiaveLibroIva(2024, "V", "V2"), terminale);
//     if (!blocco.Preso()) ... blocco.Detentore() names the terminal, blocco.Errore() the failure
//     ... write the book; the destructor (or Rilascia) gives the lock back.
//
// The object refers to the connection: destroy it before the connection is closed.
class BloccoLibro
{
public:
    enum class Stato {
        Preso,    // this object holds the lock
        Libero,   // (Sonda) nobody holds it
        Occupato, // another process, or another holder in this one, has it
        Errore    // the lock could not be asked for (Errore says why)
    };
    enum class Uso {
        Esclusivo, // one holder alone
        Condiviso  // any number of shared holders, while no exclusive one
    };

    // The text naming a book, from its parts ("Giornale", "2024"): joined by "|".
    static QString Chiave(const QStringList &parti);
    // A book of LibriIva (ordinary VAT registers and margin-scheme registers share the table).
    static QString ChiaveLibroIva(int anno, const QString &tipoReg, const QString &pref);
    // The holder as every refusal names it: sul terminale "T2", its name quoted as it is held, or
    // su un altro terminale when no name is known.
    static QString SulTerminale(const QString &detentore);

    // Tries once to take the book's lock, without waiting.
    BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro, const QString &terminale,
                Uso uso = Uso::Esclusivo);
    // The same, saying what the holder runs (plain ASCII words, "la chiusura IVA definitiva"), which
    // a terminal refused the book is told (Attivita).
    BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro, const QString &terminale,
                const QString &attivita, Uso uso = Uso::Esclusivo);
    ~BloccoLibro();
    BloccoLibro(const BloccoLibro &) = delete;
    BloccoLibro &operator=(const BloccoLibro &) = delete;

    Stato Esito() const { return m_stato; }
    bool Preso() const { return m_stato == Stato::Preso; }
    // Occupato: the holder's terminal, empty when it is not known.
    QString Detentore() const { return m_detentore; }
    // Occupato: what the holder runs, as it said it; empty when it said nothing or it is not known.
    QString Attivita() const { return m_attivita; }
    // The terminal a PostgreSQL session's application name names (the holders' name carries what they
    // run after it).
    static QString TerminaleDi(const QString &nomeSessione);
    // Occupato: the holder named holds the lock shared.
    bool DetentoreCondiviso() const { return m_detentoreCondiviso; }
    QString Errore() const { return m_errore; }
    const QString &Libro() const { return m_libro; }
    // Gives the lock back now (the destructor does it otherwise).
    void Rilascia();

    // Whether the book's lock is held now: Libero (a lock taken and given back at once),
    // Occupato with the holder's terminal in detentore, or Errore.
    static Stato Sonda(DbConnessioni &db, const QString &conn, const QString &libro,
                       QString *detentore = nullptr, QString *errore = nullptr);

    // Runs azione only while no run holds a book of the company, on this terminal or another, and
    // answers Libero; otherwise Occupato (a holder's terminal in detentore, empty when not known) or
    // Errore (why in errore), without running it. On SQLite it runs in the company's turn: a run that
    // takes a book meanwhile waits for it to end (so azione must be brief), and attesaMs bounds the
    // wait for the turn. On PostgreSQL it looks at the advisory locks of the other sessions of the
    // database, whatever company they hold (their keys do not tell it): a run may start while
    // azione runs, so azione must hold no writer up.
    static Stato DittaLibera(DbConnessioni &db, const QString &conn, const std::function<void()> &azione,
                             int attesaMs, QString *detentore = nullptr, QString *errore = nullptr);

private:
    enum class Modo { Presa, Sonda };
    BloccoLibro(DbConnessioni &db, const QString &conn, const QString &libro, const QString &terminale,
                const QString &attivita, Uso uso, Modo modo);
    // The holder as a PostgreSQL session names it, into m_detentore and m_attivita.
    void DetentoreDa(const QString &nomeSessione);
    void Prendi(Modo modo);
    QString Ambito() const;
    // False when the book is not held (m_stato says why; Libero after a probe).
    bool PrendiSqlite(const QString &ambito, Modo modo);
    // SQLite: whether a live shared holder of the book has its file (its terminal in m_detentore).
    bool CercaCondivisiSqlite(const QString &ambito, bool &trovato);
    bool PrendiPg();
    bool PrendiServer(const QString &risorsa);
    // The terminal of the session of another process holding the book, when one holds it.
    bool CercaDetentorePg(bool &trovato);

    DbConnessioni &m_db;
    QString m_conn;
    QString m_libro;
    QString m_terminale;
    QString m_attivitaPropria; // what this holder runs
    Uso m_uso = Uso::Esclusivo;
    Stato m_stato = Stato::Errore;
    QString m_detentore;
    QString m_attivita;
    bool m_detentoreCondiviso = false;
    QString m_errore;
    QString m_registro;  // key of this holder in the process's list of held books
    qint64 m_numero = 0; // PostgreSQL: the advisory lock's key
    std::unique_ptr<QLockFile> m_file;
    QString m_fileTerminale;
};

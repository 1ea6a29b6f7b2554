// Rows per second read through DbRecordset from SQLite and, when SF_ODBC_CONNECT is set,
// from PostgreSQL through ODBC. Usage: bench_suite_db [rows] (default 200000).
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "DbTransazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Inserts rows 1 to righe through one DbTransazione and returns the result of Conferma. The first
// failed insert prints its error and leaves before Conferma is reached.
bool Riempi(DbConnessioni &db, const QString &chiave, int righe)
{
    DbTransazione t(db, chiave);
    for (int i = 1; i <= righe; ++i) {
        // The values derive from i alone, so both databases get the same rows: row 100 has code C3
        // (100 % 97), raw amount 12300 and date 10 April 2024 (1 January plus 100 days).
        const auto e = db.Esegui(chiave,
                                 QStringLiteral("INSERT INTO Bench (Id, Codice, Descrizione, Importo, DataReg) VALUES (?, ?, ?, ?, ?)"),
                                 {qint32(i), QStringLiteral("C%1").arg(i % 97), QStringLiteral("Riga di prova numero %1").arg(i),
                                  Valuta::daGrezzo(i * 123), QDate(2024, 1, 1).addDays(i % 365)});
        if (!e.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(e.errore));
            return false;
        }
    }
    return t.Conferma();
}

void Leggi(const char *nome, DbConnessioni &db, const QString &chiave, int righe)
{
    DbRecordset rs;
    QElapsedTimer tempo;
    // The clock starts before Apri, so the time covers opening the query as well as walking its
    // rows.
    tempo.start();
    const QString h = rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Bench ORDER BY Id"));
    qint64 n = 0;
    Valuta totale;
    for (rs.Primo(h); !rs.Fine(h); rs.Succ(h)) {
        totale += rs.Campo(h, QStringLiteral("Importo")).toValuta();
        n += rs.Campo(h, QStringLiteral("Codice")).toString().size() + rs.Campo(h, QStringLiteral("Bench.Descrizione")).toString().size();
        n += rs.Campo(h, QStringLiteral("DataReg")).toDate().day();
        ++n;
    }
    const double secondi = tempo.nsecsElapsed() / 1e9;
    // The check value is the sum of Importo; with the same righe it should agree between the two
    // databases.
    std::printf("%-28s %d rows, 4 fields each: %.3f s, %.0f rows/s (check %s)\n", nome, righe, secondi, righe / secondi,
                qPrintable(totale.aTesto(2)));
    tempo.restart();
    // Opens the query a second time, so the printed time is that of Apri plus NumRec.
    const qint32 conta = rs.NumRec(rs.Apri(db, chiave, QStringLiteral("SELECT * FROM Bench ORDER BY Id")));
    std::printf("%-28s NumRec %d in %.3f s\n", nome, conta, tempo.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int righe = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    {
        // The inner block destroys the connection object and its query before removeDatabase,
        // which Qt requires: a connection still in use at that point gives a warning and leaves
        // its queries unusable.
        QSqlDatabase crea = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
        crea.setDatabaseName(file);
        crea.open();
        QSqlQuery(crea).exec(QStringLiteral("CREATE TABLE Bench (Id INTEGER PRIMARY KEY, Codice TEXT COLLATE NOCASE, "
                                            "Descrizione TEXT, Importo NUMERIC, DataReg DATE)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crea"));
    // Declared after dir, so it is destroyed before the temporary folder is removed.
    DbConnessioni db;
    const QString sqlite = db.ApriConnessione(file);
    if (sqlite.isEmpty() || !Riempi(db, sqlite, righe))
        return 1;
    Leggi("SQLite", db, sqlite, righe);

    const QString connect = qEnvironmentVariable("SF_ODBC_CONNECT");
    if (connect.isEmpty()) {
        std::printf("PostgreSQL: SF_ODBC_CONNECT not set, skipped\n");
        return 0;
    }
    const QString pg = db.ApriConnessione(QStringLiteral("ODBC;") + connect);
    if (pg.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.UltimoErrore()));
        return 1;
    }
    // A table left by an interrupted run would make the CREATE fail.
    db.Esegui(pg, QStringLiteral("DROP TABLE IF EXISTS Bench"));
    // citext compares without regard to case, as COLLATE NOCASE does in the SQLite table; the
    // server needs that extension installed.
    db.Esegui(pg, QStringLiteral("CREATE TABLE Bench (Id INTEGER PRIMARY KEY, Codice citext, Descrizione varchar(100), "
                                 "Importo NUMERIC(19,4), DataReg DATE)"));
    if (!Riempi(db, pg, righe))
        return 1;
    Leggi("PostgreSQL through ODBC", db, pg, righe);
    db.Esegui(pg, QStringLiteral("DROP TABLE Bench"));
    return 0;
}

// Speed and memory of the VAT update over a large demo company, on SQLite and on PostgreSQL
// through ODBC: the simulation (one reading of the range, the working twins written at its end);
// then a real run on SQLite (a reading that decides every line, then one that writes in batches of
// 50 lines), on copies of the company file in the rollback journal SQLite opens with and in WAL mode
// with synchronous=NORMAL. Each line gives the process's peak resident memory so far: the simulation
// comes first, so its line is the simulation's own peak. Built with the project, run by hand:
//   bench_vat_update [--registrazioni N] [--sqlite FILE] [--odbc-env]
// --sqlite reuses FILE when it exists, else creates the demo company there (a temporary file
// when not given); --odbc-env also runs on the database named by SF_ODBC_CONNECT, in a schema
// "bench_vat_update" of its own that is filled with the demo company the first time and kept
// for the next runs (so other users of that database never see its tables).
#include "AggioIva.h"
#include "DbConnessioni.h"
#include "GeneraDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace
{
// The process's peak resident memory so far, in MiB.
double PiccoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}

qint64 Conta(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

bool Misura(DbConnessioni &dbc, const QString &conn, const QString &nome, int anno, QTextStream &out)
{
    const QSqlDatabase db = dbc.DatabaseDao(conn);
    QString errore;
    if (AggioIva::SvuotaIvaProgApp(dbc, conn, &errore) ||
        AggioIva::SvuotaIvaProgPeriodApp(dbc, conn, &errore)) {
        out << nome << ": " << errore << "\n";
        return false;
    }
    const qint64 righe =
        Conta(db, QStringLiteral("SELECT COUNT(*) FROM MovPnIva INNER JOIN MovPnTes"
                                 " ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
                                 " WHERE MovPnTes.IvaPerCassa IS NULL OR MovPnTes.IvaPerCassa = 'N'"));
    AggioIva::RichiestaAggiornaIva rq;
    rq.dataDa = QStringLiteral("01/01/%1").arg(anno);
    rq.dataA = QStringLiteral("31/12/%1").arg(anno);
    rq.simula = 1;
    rq.titolo = QStringLiteral("Chiusura IVA");
    rq.tuttiStati = -1;
    StatoRunIva stato;
    stato.impostazioni = StatoRunIva::Impostazioni{}; // euro, plafond by registration date
    stato.connessioni = &dbc;
    stato.conn = conn;
    QElapsedTimer t;
    t.start();
    errore = AggioIva::AggiornaIva(rq, stato);
    const double secondi = t.nsecsElapsed() / 1e9;
    if (!errore.isEmpty()) {
        out << nome << ": " << errore << "\n";
        return false;
    }
    out << QStringLiteral("%1, simulazione: %2 righe IVA in %3 s, %4 righe/s (%5 righe progressive);"
                          " memoria di picco %6 MiB\n")
               .arg(nome)
               .arg(righe)
               .arg(secondi, 0, 'f', 2)
               .arg(righe / secondi, 0, 'f', 0)
               .arg(Conta(db, QStringLiteral("SELECT COUNT(*) FROM IvaProgApp")))
               .arg(PiccoMiB(), 0, 'f', 1);
    out.flush();
    AggioIva::SvuotaIvaProgApp(dbc, conn);
    AggioIva::SvuotaIvaProgPeriodApp(dbc, conn);
    return true;
}
// A real run over the year on a copy of the company file, in the given journal mode; seconds.
double Reale(const QString &origine, const QString &copia, bool wal, QString *errore)
{
    QFile::remove(copia);
    if (!QFile::copy(origine, copia)) {
        *errore = QStringLiteral("copia di %1 non riuscita").arg(origine);
        return -1;
    }
    DbConnessioni dbc;
    const QString conn = dbc.ApriConnessione(copia);
    if (conn.isEmpty()) {
        *errore = dbc.UltimoErrore();
        return -1;
    }
    if (wal) {
        for (const QString &sql :
             {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL")}) {
            const auto esito = dbc.Esegui(conn, sql);
            if (!esito.ok()) {
                *errore = esito.errore;
                return -1;
            }
        }
    }
    AggioIva::RichiestaAggiornaIva rq;
    const qint64 annoDemo = Conta(dbc.DatabaseDao(conn), QStringLiteral("SELECT MAX(Anno) FROM MovPnTes"));
    rq.dataDa = QStringLiteral("01/01/%1").arg(annoDemo);
    rq.dataA = QStringLiteral("31/12/%1").arg(annoDemo);
    rq.simula = 0;
    rq.titolo = QStringLiteral("Aggiornamento IVA");
    StatoRunIva stato;
    stato.impostazioni = StatoRunIva::Impostazioni{}; // euro, plafond by registration date
    stato.connessioni = &dbc;
    stato.conn = conn;
    QElapsedTimer t;
    t.start();
    *errore = AggioIva::AggiornaIva(rq, stato);
    return errore->isEmpty() ? t.elapsed() / 1000.0 : -1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption optReg(QStringLiteral("registrazioni"),
                                    QStringLiteral("Registrazioni della demo."), QStringLiteral("n"),
                                    QStringLiteral("200000"));
    const QCommandLineOption optSqlite(QStringLiteral("sqlite"), QStringLiteral("File SQLite della demo."),
                                       QStringLiteral("file"));
    const QCommandLineOption optOdbc(QStringLiteral("odbc-env"),
                                     QStringLiteral("Anche su PostgreSQL via ODBC (SF_ODBC_CONNECT)."));
    parser.addOptions({optReg, optSqlite, optOdbc});
    parser.process(app);
    QTextStream out(stdout);

    OpzioniDemo opz;
    opz.registrazioni = parser.value(optReg).toInt();
    QTemporaryDir dir;
    const QString percorso =
        parser.isSet(optSqlite) ? parser.value(optSqlite) : dir.filePath(QStringLiteral("demo.sqlite"));
    QString errore;
    if (!QFile::exists(percorso)) {
        out << "Creazione della demo (" << opz.registrazioni << " registrazioni) in " << percorso << "\n";
        out.flush();
        if (!GeneraDemo::CreaFileSqlite(percorso, opz, &errore)) {
            out << errore << "\n";
            return 1;
        }
    }
    DbConnessioni dbc;
    const QString connSqlite = dbc.ApriConnessione(percorso);
    if (connSqlite.isEmpty()) {
        out << dbc.UltimoErrore() << "\n";
        return 1;
    }
    bool ok = Misura(dbc, connSqlite, QStringLiteral("SQLite"), opz.anno, out);
    const qint64 righeReali =
        Conta(dbc.DatabaseDao(connSqlite),
              QStringLiteral("SELECT COUNT(*) FROM MovPnIva INNER JOIN MovPnTes"
                             " ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
                             " WHERE MovPnTes.IvaPerCassa IS NULL OR MovPnTes.IvaPerCassa = 'N'"));
    for (const bool wal : {false, true}) {
        const double s = Reale(percorso, dir.filePath(QStringLiteral("reale.sqlite")), wal, &errore);
        if (s < 0) {
            out << "SQLite, aggiornamento reale: " << errore << "\n";
            ok = false;
            continue;
        }
        out << QStringLiteral("SQLite, aggiornamento reale (lotti da 50 righe), %1: %2 s, %3 righe IVA/s;"
                              " memoria di picco %4 MiB\n")
                   .arg(wal ? QStringLiteral("WAL, synchronous=NORMAL")
                            : QStringLiteral("giornale di rollback"))
                   .arg(s, 0, 'f', 2)
                   .arg(righeReali / s, 0, 'f', 0)
                   .arg(PiccoMiB(), 0, 'f', 1);
        out.flush();
    }
    if (parser.isSet(optOdbc)) {
        const QString connessione = qEnvironmentVariable("SF_ODBC_CONNECT");
        const QString connPg =
            connessione.isEmpty() ? QString() : dbc.ApriConnessione(QStringLiteral("ODBC;") + connessione);
        if (connPg.isEmpty()) {
            out << "PostgreSQL via ODBC non raggiungibile: " << dbc.UltimoErrore() << "\n";
            return 1;
        }
        QSqlDatabase db = dbc.DatabaseDao(connPg);
        const bool nuovo = Conta(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata"
                                                    " WHERE schema_name = 'bench_vat_update'")) == 0;
        // The codes' type where the server keeps it (a test server keeps it out of public).
        QSqlQuery estensione(db);
        const QString schemaCitext =
            estensione.exec(
                QStringLiteral("SELECT CAST(n.nspname AS TEXT) FROM pg_extension e JOIN"
                               " pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'citext'")) &&
                    estensione.next()
                ? estensione.value(0).toString()
                : QStringLiteral("public");
        estensione.finish();
        for (const QString &sql : {QStringLiteral("CREATE SCHEMA IF NOT EXISTS bench_vat_update"),
                                   QStringLiteral("SET search_path TO bench_vat_update, ") + schemaCitext}) {
            const auto esito = dbc.Esegui(connPg, sql);
            if (!esito.ok()) {
                out << esito.errore << "\n";
                return 1;
            }
        }
        if (nuovo) {
            out << "Caricamento della demo su PostgreSQL\n";
            out.flush();
            if (!GeneraDemo::Carica(db, opz, &errore)) {
                out << errore << "\n";
                return 1;
            }
        }
        ok = Misura(dbc, connPg, QStringLiteral("PostgreSQL/ODBC"), opz.anno, out) && ok;
    }
    return ok ? 0 : 1;
}

// Speed of the cash-basis simulation of a year over the demo company on SQLite, driven as the
// trial settlement and the situation print drive it: once over the year for the invoices, then
// one run per day for notes, collections, payments and expiries. Built with the project, run by hand:
//   bench_cash_vat [--registrazioni N]
#include "DbConnessioni.h"
#include "GeneraDemo.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

// Builds a throwaway demo company and times IvaPerCassa::AggiornaIvaCassa on it, passing the same
// request and the same state to every call. The year-long run with modoNote 1 goes first, then the
// daily runs with modoNote 2. The row counts are read before the clock starts and the simulation
// data is cleared after its last reading, so neither weighs on the times.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"registrazioni", "Registrations of the demo company.", "N", "3000"});
    parser.process(app);
    QTextStream out(stdout);

    OpzioniDemo opz;
    opz.registrazioni = parser.value("registrazioni").toInt();
    // Declared before the connections, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    QString errore;
    if (!GeneraDemo::CreaFileSqlite(dir.filePath("demo.sqlite"), opz, &errore)) {
        out << errore << "\n";
        return 1;
    }
    DbConnessioni dbc;
    const QString conn = dbc.ApriConnessione(dir.filePath("demo.sqlite"));
    QMap<QString, QString> parametri;
    for (const auto &[chiave, valore] : ParametriDemo::Elenco(opz))
        parametri.insert(chiave, valore);
    StatoRunCassa stato;
    stato.connessioni = &dbc;
    stato.conn = conn;
    // The map is captured by value; a name it lacks gives back the caller's default p.
    stato.leggiParam = [parametri](const QString &n, const QString &p) { return parametri.value(n, p); };
    stato.dataLav = QDate(opz.anno, 12, 31);
    // Created once: the daily runs carry on the simulation of the invoice run.
    stato.simulazione = IvaPerCassa::NuovaSimulazione();

    QSqlQuery q(dbc.DatabaseDao(conn));
    q.exec("SELECT COUNT(*) FROM MovPnTes WHERE IvaPerCassa = 'S'");
    q.next();
    const qint64 fatture = q.value(0).toLongLong();
    q.exec("SELECT COUNT(*) FROM MovPnDett WHERE IvaPerCassa = 'S' AND RigReg = 1");
    q.next();
    const qint64 righeCassa = q.value(0).toLongLong();
    // Ends the SELECT, so no read stays open on the connection while the runs use it.
    q.finish();

    IvaPerCassa::RichiestaIvaCassa rq;
    rq.titolo = "Chiusura IVA";
    rq.simula = 1;
    QElapsedTimer t;
    t.start();
    const QDate inizio(opz.anno, 1, 1), fine(opz.anno, 12, 31);
    rq.dataDa = inizio.toString("dd/MM/yyyy");
    rq.dataA = fine.toString("dd/MM/yyyy");
    rq.modoNote = 1;
    QStringList testi{IvaPerCassa::AggiornaIvaCassa(rq, stato)};
    const double fattureSecondi = t.nsecsElapsed() / 1e9;
    int giorni = 0;
    rq.modoNote = 2;
    for (QDate giorno = inizio; giorno <= fine; giorno = giorno.addDays(1), ++giorni) {
        rq.dataDa = rq.dataA = giorno.toString("dd/MM/yyyy");
        // The day before the one being run: for 1 January, 31 December of the previous year.
        rq.dataUltAgg = giorno.addDays(-1).toString("dd/MM/yyyy");
        testi << IvaPerCassa::AggiornaIvaCassa(rq, stato);
    }
    // The timer was never restarted, so this includes the invoice run, which is subtracted below
    // for the daily average.
    const double secondi = t.nsecsElapsed() / 1e9;
    testi.removeAll(QString());
    // Errors are counted by line ends: a text with two "\r\n" counts as two.
    out << "registrations " << opz.registrazioni << ", of the scheme " << fatture << " (rows marked "
        << righeCassa << ")\n"
        << "invoice run " << fattureSecondi << " s; with " << giorni << " daily runs " << secondi << " s ("
        << (secondi - fattureSecondi) / giorni * 1000 << " ms a day)\n"
        << "error lines: " << testi.join("").count("\r\n") << "\n";
    IvaPerCassa::SvuotaMovPnCassaApp(dbc, conn);
    IvaPerCassa::AzzeraStatoIvaSimul(dbc, conn);
    return 0;
}

/*
 * Builds the demo company from the command line: it checks the options before touching a database,
 * then gives one destination, a new SQLite file or an ODBC database, to GeneraDemo. If a date was
 * given, it then runs the VAT update on what was just created. Generation and update receive the
 * same OpzioniDemo, so they work with the same year and seed. The code returns 2 for a refused
 * value, 1 for a failed generation or update and 0 for success, with errors on stderr and results
 * on stdout.
 */
#include "AggiornamentoIvaDemo.h"
#include "GeneraDemo.h"
#include "ParametriDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("genera-demo"));
    QTextStream err(stderr);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Crea l'azienda dimostrativa: un nuovo file SQLite, oppure un database PostgreSQL vuoto via ODBC."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("Nuovo file SQLite da creare."),
                                    QStringLiteral("file"));
    const QCommandLineOption odbc(QStringLiteral("odbc"),
                                  QStringLiteral("Testo di connessione ODBC del database vuoto."),
                                  QStringLiteral("connessione"));
    const QCommandLineOption odbcEnv(QStringLiteral("odbc-env"),
                                     QStringLiteral("Prende il testo di connessione ODBC da SF_ODBC_CONNECT "
                                                    "(non compare nell'elenco dei processi)."));
    const QCommandLineOption registrazioni(
        QStringLiteral("registrazioni"),
        QStringLiteral("Numero di operazioni (predefinito 400); ogni acquisto intracomunitario o in "
                       "reverse charge aggiunge la sua integrazione nel registro "
                       "delle vendite."),
        QStringLiteral("n"), QStringLiteral("400"));
    const QCommandLineOption anno(QStringLiteral("anno"),
                                  QStringLiteral("Anno contabile (predefinito 2024)."),
                                  QStringLiteral("anno"), QStringLiteral("2024"));
    const QCommandLineOption seme(QStringLiteral("seme"), QStringLiteral("Seme dei numeri casuali."),
                                  QStringLiteral("n"), QStringLiteral("20240917"));
    const QCommandLineOption aggiornaIva(
        QStringLiteral("aggiorna-iva-al"),
        QStringLiteral("Aggiorna l'IVA delle registrazioni, anche per cassa, dall'inizio dell'anno fino a "
                       "questa data (gg/mm/aaaa, dentro l'anno), come un aggiornamento reale."),
        QStringLiteral("data"));
    parser.addOptions({sqlite, odbc, odbcEnv, registrazioni, anno, seme, aggiornaIva});
    // process() itself ends the program on --help or on an unknown option, so the code below runs
    // only when the options could be parsed.
    parser.process(app);

    OpzioniDemo opzioni;
    // A failed conversion returns 0, and 0 is a legitimate seed, so only the flag tells an
    // unreadable seed from a real one.
    bool okN = false, okAnno = false, okSeme = false;
    opzioni.registrazioni = parser.value(registrazioni).toInt(&okN);
    opzioni.anno = parser.value(anno).toInt(&okAnno);
    opzioni.seme = parser.value(seme).toULongLong(&okSeme);
    if (!okN || opzioni.registrazioni < 1 || opzioni.registrazioni > 5000000) {
        err << "Numero di operazioni non valido (da 1 a 5000000)\n";
        return 2;
    }
    if (!okAnno || opzioni.anno < 2000 || opzioni.anno > 2099) {
        err << "Anno non valido (da 2000 a 2099)\n";
        return 2;
    }
    if (!okSeme) {
        err << "Seme non valido\n";
        return 2;
    }
    // Stays invalid when the option is absent; its validity is what later decides whether the
    // update runs.
    QDate fineAggiornamento;
    if (parser.isSet(aggiornaIva)) {
        fineAggiornamento = QDate::fromString(parser.value(aggiornaIva), QStringLiteral("dd/MM/yyyy"));
        // With --anno 2024, 30/06/2024 passes, 31/02/2024 is no date at all, and 31/12/2023 is a
        // good date refused for its year.
        if (!fineAggiornamento.isValid() || fineAggiornamento.year() != opzioni.anno) {
            err << "Data dell'aggiornamento IVA non valida (gg/mm/aaaa dentro l'anno)\n";
            return 2;
        }
    }
    // Counts the destinations given: 0 (none) and 2 or 3 (several) are refused with the same
    // message.
    const int destinazioni = int(parser.isSet(sqlite)) + int(parser.isSet(odbc)) + int(parser.isSet(odbcEnv));
    if (destinazioni != 1) {
        err << "Indicare una sola destinazione: --sqlite, --odbc oppure --odbc-env\n";
        return 2;
    }

    QElapsedTimer tempo;
    tempo.start();
    QString errore;
    bool esito = false;
    // Names the destination for the update step: the plain path for SQLite, the connection text
    // behind "ODBC;" otherwise.
    QString database;
    if (parser.isSet(sqlite)) {
        database = parser.value(sqlite);
        esito = GeneraDemo::CreaFileSqlite(database, opzioni, &errore);
    } else {
        // An unset variable reads as an empty string, so it ends in the same refusal as an empty
        // --odbc.
        const QString connessione =
            parser.isSet(odbc) ? parser.value(odbc) : qEnvironmentVariable("SF_ODBC_CONNECT");
        if (connessione.isEmpty()) {
            err << "Testo di connessione ODBC vuoto\n";
            return 2;
        }
        database = QStringLiteral("ODBC;") + connessione;
        // The loader takes the bare connection text; the prefixed form is for the update alone.
        esito = GeneraDemo::CaricaOdbc(connessione, opzioni, &errore);
    }
    if (!esito) {
        err << errore << '\n';
        return 1;
    }

    // The time is read here, before the update, so it covers the generation only: 1530 ms prints
    // as 1.53.
    out << QStringLiteral("Azienda demo creata: %1 operazioni dell'anno %2 in %3 s\n")
               .arg(opzioni.registrazioni)
               .arg(opzioni.anno)
               .arg(static_cast<double>(tempo.elapsed()) / 1000.0, 0, 'f', 2);
    if (parser.isSet(sqlite))
        out << QStringLiteral("Parametri dell'azienda: %1\n")
                   .arg(ParametriDemo::PercorsoAccanto(parser.value(sqlite)));
    if (fineAggiornamento.isValid()) {
        // The stream is buffered: without the flush the creation result could stay unseen while
        // the update runs, or appear after its error.
        out.flush();
        QString avviso;
        // The returned text is the error, empty on success. The notice is separate: it is printed
        // but leaves the exit code at 0.
        errore = AggiornamentoIvaDemo::Aggiorna(database, opzioni, fineAggiornamento, &avviso);
        if (!errore.isEmpty()) {
            err << QStringLiteral("Aggiornamento IVA non riuscito: %1\n").arg(errore);
            return 1;
        }
        out << QStringLiteral("IVA aggiornata fino al %1\n").arg(parser.value(aggiornaIva));
        if (!avviso.isEmpty())
            out << QString(avviso).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    }
    return 0;
}

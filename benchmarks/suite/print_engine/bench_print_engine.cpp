// Prints a journal-like job of N lines to fixed-length text and to PDF (and to PDF with
// descriptions longer than their column, cut at it as the registers do) and reports
// lines per second and peak memory. Each run happens in a child process so that its
// peak (getrusage ru_maxrss) is its own; runs of N/10 and N lines show whether memory
// grows with the number of pages.
//   bench_print_engine [lines=1000000] [folder=temp]
#include "OpzSta.h"
#include "Stampa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace
{
// On Linux ru_maxrss is in kilobytes. It is a high-water mark that does not fall when memory is
// released, so one reading after the job covers the whole run.
long PiccoMemoriaKb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Formats a non-negative number of cents the Italian way: 123456789 becomes 1234567, then
// 1.234.567, then 1.234.567,89. The cents are padded to two digits, so 5 gives 0,05.
QString Importo(qint64 centesimi)
{
    QString s = QString::number(centesimi / 100);
    // Working from the right keeps the positions still to be visited valid after an insertion, and
    // stopping above 0 avoids a leading dot on numbers such as 123.
    for (auto i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    return s + u',' + QStringLiteral("%1").arg(centesimi % 100, 2, 10, QLatin1Char('0'));
}

// Runs one job in the child process. On success it writes a single line of seven space-separated
// fields to standard output, which main splits; errors go to standard error with exit code 1.
int Figlio(const QString &psUscita, qint64 piRighe, const QString &psCartella)
{
    OpzSta o;
    const bool taglio = psUscita == u"pdf-taglio";
    const bool pdf = psUscita == u"pdf" || taglio;
    QString file;
    if (pdf) {
        o.oiStaVid = OpzSta::Stampante;
        o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
        o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(QStringLiteral("giornale.pdf")));
        o.osPathDefault = psCartella;
        file = QDir(psCartella).filePath(QStringLiteral("giornale.pdf"));
    } else {
        o.oiStaVid = OpzSta::TestoFisso;
        file = QDir(psCartella).filePath(QStringLiteral("giornale.txt"));
        o.osFisFileName = file;
        o.oiFisColonne = 132;
        o.oiFisRighe = 72;
        o.oiFisMrAlt = 2;
        o.oiFisMrBas = 3;
    }
    QElapsedTimer t;
    // The time runs from here to the end of FineLavoro, so it includes starting the job, defining
    // styles and columns, and closing the output.
    t.start();
    Stampa s;
    s.ogOpzSta = &o;
    s.osDirTemp = psCartella;
    if (s.AvviaLavoro(1)) {
        std::fprintf(stderr, "%s\n", qPrintable(s.osErrore()));
        return 1;
    }
    StileSta stile;
    stile.ogFont.Size = 12;
    stile.ogFont.Bold = true;
    s.AggStile(stile, QStringLiteral("TestaTitolo"));
    stile.ogFont.Size = 8;
    s.AggStile(stile, QStringLiteral("CorpoLab"));
    stile.ogFont.Bold = false;
    s.AggStile(stile, QStringLiteral("CorpoCampo"));
    s.SelStile(QStringLiteral("CorpoCampo"));
    // The widths given after the sample texts add up to 118 (8 + 11 + 9 + 60 + 15 + 15), within
    // the 132 columns set for the text output.
    const int cRiga = s.DefinisciColonna(QStringLiteral("000000    "), 8, QStringLiteral("P"));
    const int cData = s.DefinisciColonna(QStringLiteral("24/12/2099  "), 11);
    const int cConto = s.DefinisciColonna(QStringLiteral("000000MM"), 9);
    const int cDescr = s.DefinisciColonna(QString(40, u'M'), 60);
    const int cDare = s.DefinisciColonna(QStringLiteral("999.999.999,99"), 15);
    const int cAvere = s.DefinisciColonna(QStringLiteral("999.999.999,99"), 15, QStringLiteral("F"));
    // Prints the page heading from the top margin down. It must follow PrimaPagina or NuovaPagina,
    // and it ends by selecting CorpoCampo again because the row loop does not choose a style
    // itself. It leaves osAllin at "D", which is why each row sets its alignment afresh.
    auto intestazione = [&] {
        s.odPosY = s.odMrAlt;
        s.SelStile(QStringLiteral("TestaTitolo"));
        s.osAllin = QStringLiteral("C");
        s.StampaTesto(0, QStringLiteral("LIBRO GIORNALE"));
        s.osAllin = QStringLiteral("D");
        // Shares the line with the title, since NuovaRiga comes after both; page 12 is printed as
        // Pag. 0012.
        s.StampaTesto(0, QStringLiteral("Pag. %1").arg(s.PagCorr(), 4, 10, QLatin1Char('0')));
        s.NuovaRiga();
        s.SelStile(QStringLiteral("CorpoLab"));
        s.osAllin = QStringLiteral("S");
        s.StampaCampo(cRiga, QStringLiteral("Riga"));
        s.StampaCampo(cData, QStringLiteral("Data"));
        s.StampaCampo(cConto, QStringLiteral("Conto"));
        s.StampaCampo(cDescr, QStringLiteral("Descrizione"));
        s.osAllin = QStringLiteral("D");
        s.StampaCampo(cDare, QStringLiteral("Dare"));
        s.StampaCampo(cAvere, QStringLiteral("Avere"));
        s.NuovaRiga();
        s.RigaSeparatore(2, 1, 2);
        s.SelStile(QStringLiteral("CorpoCampo"));
    };
    s.PrimaPagina();
    intestazione();
    for (qint64 i = 1; i <= piRighe; ++i) {
        // Testing before the row is printed means a new page is opened only when there is still a
        // row to put on it.
        if (s.NonCiStaRighe(1)) {
            s.NuovaPagina();
            intestazione();
        }
        // Spreads the amounts over 0 to 99999999 cents, so the longest is 999.999,99 and fits the
        // column's sample. Row 1 gives 79,19; row 12628 gives 100001132, which wraps to 1132, or
        // 11,32.
        const qint64 importo = (i * 7919) % 100000000;
        s.osAllin = QStringLiteral("S");
        s.StampaCampo(cRiga, QString::number(i));
        s.StampaCampo(cData, QStringLiteral("31/12/2025"));
        // The remainder keeps the account at six digits, from 100000 to 999999, however many rows
        // are asked for.
        s.StampaCampo(cConto, QStringLiteral("%1").arg(100000 + i % 900000));
        if (taglio)
            s.StampaCampo(
                cDescr,
                QStringLiteral("Fattura n. %1 del cliente %2 per forniture di materiale da ufficio e "
                               "servizi di manutenzione del periodo")
                    .arg(i)
                    .arg(i % 997),
                true, Stampa::Taglio::Netto);
        else
            s.StampaCampo(cDescr, QStringLiteral("Fattura n. %1 del cliente %2").arg(i).arg(i % 997));
        s.osAllin = QStringLiteral("D");
        // Odd rows fill the debit column and even rows the credit one.
        s.StampaCampo(i % 2 ? cDare : cAvere, Importo(importo));
        s.NuovaRiga();
        if (s.Interrotta())
            break;
    }
    // Read while the job is still open, before FineLavoro closes it.
    const int pagine = s.PagCorr();
    s.FineLavoro();
    const double sec = t.nsecsElapsed() / 1e9;
    // The row loop does not look at errors, so this test after closing is where a failure during
    // the printing shows up.
    if (!s.osErrore().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.osErrore()));
        return 1;
    }
    // The order of these fields is fixed by main, which prints them by position under its own
    // headings; a value containing a space would shift the ones after it.
    std::printf("%s %lld %d %.2f %.0f %ld %lld\n", qPrintable(psUscita), static_cast<long long>(piRighe),
                pagine, sec, piRighe / sec, PiccoMemoriaKb(), static_cast<long long>(QFileInfo(file).size()));
    // Removed once its size has been read, because the runs share a folder and reuse the same file
    // names.
    QFile::remove(file);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, as Qt picks its platform plugin there.
    // The child processes inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arg = app.arguments();
    // This program starts itself with --figlio, the output kind, the number of lines and the
    // folder: with the program name, five arguments.
    if (arg.size() >= 5 && arg.at(1) == u"--figlio")
        return Figlio(arg.at(2), arg.at(3).toLongLong(), arg.at(4));

    const qint64 righe = arg.size() > 1 ? arg.at(1).toLongLong() : 1000000;
    QTemporaryDir temp;
    const QString cartella = arg.size() > 2 ? arg.at(2) : temp.path();
    std::printf("%-10s %10s %7s %8s %12s %14s %12s\n", "uscita", "righe", "pagine", "secondi", "righe/s",
                "picco mem. KB", "file byte");
    for (const char *uscita : {"fisso", "pdf", "pdf-taglio"}) {
        for (qint64 n : {righe / 10, righe}) {
            QProcess p;
            // The child's error messages go straight to the console, while its standard output
            // stays separate for parsing.
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(app.applicationFilePath(),
                    {QStringLiteral("--figlio"), QString::fromLatin1(uscita), QString::number(n), cartella});
            // -1 waits without limit; the default of 30 seconds could give up on a long run.
            p.waitForFinished(-1);
            const QStringList f =
                QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ', Qt::SkipEmptyParts);
            // A child that could not be started may still report exit code 0, so the number of
            // fields is checked too. The remaining runs go on.
            if (p.exitCode() != 0 || f.size() < 7) {
                std::printf("%s %lld: errore\n", uscita, static_cast<long long>(n));
                continue;
            }
            std::printf("%-10s %10s %7s %8s %12s %14s %12s", qPrintable(f[0]), qPrintable(f[1]),
                        qPrintable(f[2]), qPrintable(f[3]), qPrintable(f[4]), qPrintable(f[5]),
                        qPrintable(f[6]));
            std::printf("\n");
        }
    }
    return 0;
}

/*
 * Runs print jobs to delimited text, xlsx, fixed-length text and automatic PDF, and checks what
 * lands on disk. The usual path fills an OpzSta, lets Esegui start a Stampa, print the small job
 * and close it, then reads the file directly or through unzip and pdftotext. Tests with their own
 * texts drive the Stampa in the order AvviaLavoro, PrimaPagina, prints, FineLavoro. Others provoke
 * failures or an interruption and check the message and the folder, and two call the formatting
 * functions without a job. The print command and the file opener are static settings, which the
 * tests that change them put back.
 */
#include "Attesa.h"
#include "Falsi.h"
#include "LavoroPiccolo.h"
#include "OpzSta.h"
#include "SolaLettura.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "StileSta.h"
#include "UscitaFileTesto.h"
#include "UscitaTestoFisso.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>

namespace
{
// A file that cannot be opened gives an empty array, so a missing output shows up as a failed
// comparison in the caller.
QByteArray Leggi(const QString &psFile)
{
    QFile f(psFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the small job on the given options; answers the job's error text.
QString Esegui(OpzSta &o, ProprietarioFalso *owner = nullptr)
{
    Stampa s;
    s.ogOpzSta = &o;
    s.ogChiamante = owner;
    // True means the job did not start. The text is returned at once, with nothing printed and no
    // FineLavoro.
    if (s.AvviaLavoro(1))
        return s.osErrore();
    StampaLavoroPiccolo(s);
    s.FineLavoro();
    // Read after FineLavoro, so that an error met while closing the output is reported too. An
    // empty string means success.
    return s.osErrore();
}

// Answers the standard output of a program, started with a list of arguments and so without a
// shell. A program that is missing gives an empty string, and the checks on the content then fail
// in the caller.
QString Esterno(const QString &psProgramma, const QStringList &pgArgomenti)
{
    QProcess p;
    p.start(psProgramma, pgArgomenti);
    p.waitForFinished(kAttesaMassimaMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// SF_ATTESI_DIR is a macro set by the build, so the expected files are found whatever the working
// folder.
QString FileAtteso(const QString &psNome)
{
    return QDir(QStringLiteral(SF_ATTESI_DIR)).filePath(psNome);
}
} // namespace

// The fixed-length output of the small job on a 60 x 12 page with 1 blank line at the
// top and 2 at the bottom, compressed print on. To regenerate the expected file after a
// deliberate change of layout, run the test with SF_RIGENERA=1 and
// review the diff (from the source root, one line):
//   SF_RIGENERA=1 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
//   build/tests/suite/print_engine/test_suite_print_engine
//   --gtest_filter=UsciteFile.TestoFissoUgualeAlFileAtteso
TEST(UsciteFile, TestoFissoUgualeAlFileAtteso)
{
    QTemporaryDir dir;
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    o.osFisFileName = dir.filePath(QStringLiteral("registro.txt"));
    o.oiFisColonne = 60;
    o.oiFisRighe = 12;
    o.oiFisMrAlt = 1;
    o.oiFisMrBas = 2;
    o.obFisUtilComp = true;
    // The codes are written as text. By the rules tested in CodiciDiStampaCompressa, "ESC,15"
    // stands for the bytes 1B 0F and "18" for the byte 12 in hexadecimal.
    o.osFisCodIniComp = QStringLiteral("ESC,15");
    o.osFisCodFinComp = QStringLiteral("18");
    ProprietarioFalso owner;
    ASSERT_EQ(Esegui(o, &owner), QString());
    // The owner must be left at 0 when a job ends, here after a good run and in
    // FileNonCreatoNonFaPartireIlLavoro after a failed start.
    EXPECT_EQ(owner.oiStaAtt, 0);
    const QByteArray uscita = Leggi(o.osFisFileName);
    const QString atteso = FileAtteso(QStringLiteral("lavoro_piccolo_fisso.txt"));
    // The new output replaces the expected file before the comparison, which then passes by
    // construction; the line count below still has to hold. The block also closes f, so its bytes
    // are on disk when Leggi reads them back.
    if (qEnvironmentVariableIsSet("SF_RIGENERA")) {
        QFile f(atteso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(uscita);
    }
    const QByteArray attesi = Leggi(atteso);
    ASSERT_FALSE(attesi.isEmpty()) << "missing " << atteso.toStdString();
    // Latin-1 maps each byte to one character, so no byte is lost in the comparison, printer codes
    // included, and a difference is shown as text.
    EXPECT_EQ(QString::fromLatin1(uscita), QString::fromLatin1(attesi));
    // Blank margin lines and the padding at the foot count as lines: 2 pages x 12 = 24.
    EXPECT_EQ(uscita.count("\r\n"), 24) << "two pages of 12 lines";
}

TEST(UsciteFile, TestoFissoAllaStampanteSenzaShell)
{
    QTemporaryDir dir;
    // A stand-in for lp: keeps its arguments and the file it was given.
    const QString script = dir.filePath(QStringLiteral("lp-finto"));
    {
        // The block closes the script before the job runs it: Linux refuses to execute a file that
        // is still open for writing.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its arguments one per line to "argomenti". The loop leaves the last
        // argument in f, and that file is copied to "inviato". Both land beside the script, in the
        // test's own folder.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argomenti\"\n"
                "for a; do f=\"$a\"; done\ncp \"$f\" \"$(dirname \"$0\")/inviato\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The command is static and outlives this test, so the last line sets it back to "lp".
    UscitaTestoFisso::ImpostaComandoStampa(script);
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    o.obFisStampante = true;
    o.osFisFileName = QStringLiteral("aghi_ufficio");
    // Zero means no page length: a page then ends with a form feed instead of being filled with
    // blank lines.
    o.oiFisRighe = 0;
    Stampa s;
    s.ogOpzSta = &o;
    s.osDirTemp = dir.path();
    ASSERT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
    StampaLavoroPiccolo(s);
    s.FineLavoro();
    EXPECT_EQ(s.osErrore(), QString());
    const QStringList argomenti =
        QString::fromUtf8(Leggi(dir.filePath(QStringLiteral("argomenti")))).split(u'\n');
    // Only the fixed arguments are compared, since the path after them varies. "-o raw" asks the
    // queue to pass the bytes unfiltered, which printer codes need, and "--" ends the options, so
    // that the path cannot be taken for one.
    EXPECT_EQ(argomenti.mid(0, 5), (QStringList{"-d", "aghi_ufficio", "-o", "raw", "--"}));
    const QByteArray inviato = Leggi(dir.filePath(QStringLiteral("inviato")));
    EXPECT_EQ(inviato.count("\r\n"), 11) << "no page length: the printed lines only, no padding";
    EXPECT_EQ(inviato.count('\f'), 1) << "pages divided by a form feed";
    EXPECT_TRUE(inviato.contains("Fattura n. 3; Bianchi"));

    o.osFisFileName = QStringLiteral("-o lpr");
    Stampa rifiutata;
    rifiutata.ogOpzSta = &o;
    EXPECT_TRUE(rifiutata.AvviaLavoro(1)) << "a queue name that could pass an option is refused";
    UscitaTestoFisso::ImpostaComandoStampa(QStringLiteral("lp"));
}

// Fixed-length text goes out in Windows-1252, the code page of the printers these books go to:
// the euro sign and the dash keep their bytes; a character the code page lacks prints as "?".
TEST(UsciteFile, TestoFissoInWindows1252)
{
    QTemporaryDir dir;
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    o.osFisFileName = dir.filePath(QStringLiteral("fisso.txt"));
    o.oiFisRighe = 0;
    Stampa s;
    s.ogOpzSta = &o;
    ASSERT_FALSE(s.AvviaLavoro(1));
    s.PrimaPagina();
    s.StampaTesto(0, QStringLiteral("€ 1.234,56 – Società"));
    s.NuovaRiga();
    s.StampaTesto(0, QStringLiteral("Ω ≠ “ok”"));
    s.NuovaRiga();
    s.FineLavoro();
    ASSERT_EQ(s.osErrore(), QString());
    // The euro sign becomes 80, the dash 96 and the accented a E0 in hexadecimal; the curly quotes
    // become 93 and 94. Omega and the unequal sign are not in the code page and give one "?" each.
    // With no page length and a single page, no padding or form feed follows.
    EXPECT_EQ(Leggi(o.osFisFileName), QByteArray("\x80 1.234,56 \x96 Societ\xe0\r\n? ? \x93ok\x94\r\n"));
}

namespace
{
// A folder on a file system of 64 KiB, for the tests of a full disk; empty when this
// process may not mount one (the test then says why it is skipped).
class DiscoPieno
{
public:
    DiscoPieno()
    {
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") == 0)
            m_montato = true;
    }
    // This body runs before m_dir is destroyed. The unmount has to come first, because a folder
    // that is still a mount point cannot be removed.
    ~DiscoPieno()
    {
        if (m_montato)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    bool Montato() const { return m_montato; }
    QString File(const QString &psNome) const { return m_dir.filePath(psNome); }
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    QStringList Contenuto() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    bool m_montato = false;
};
} // namespace

// A full disk during a file output says so, and leaves no partial file.
TEST(UsciteFile, DiscoPienoLoDiceENonLasciaFile)
{
    for (int dest : {int(OpzSta::File), int(OpzSta::TestoFisso), int(OpzSta::Stampante)}) {
        // Declared before the options and the Stampa, the disk is destroyed after them, so the
        // output is closed by the time the folder is unmounted.
        DiscoPieno disco;
        if (!disco.Montato())
            GTEST_SKIP() << "a small file system cannot be mounted here (needs root): " << strerror(errno);
        OpzSta o;
        // The names for the three outputs are set in each round, but the destination decides which
        // one is used. For the printer, PdfAutomAbil turns the job into a PDF file.
        o.oiStaVid = dest;
        o.oiFileForm = OpzSta::Testo;
        o.osFileName = disco.File(QStringLiteral("file.txt"));
        o.osFisFileName = disco.File(QStringLiteral("fisso.txt"));
        o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
        o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(disco.File(QStringLiteral("registro"))));
        Stampa s;
        s.ogOpzSta = &o;
        // The start has to succeed on the empty disk, so that the error comes from writing and not
        // from creating the file.
        ASSERT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
        StileSta stile;
        s.AggStile(stile, QStringLiteral("CorpoCampo"));
        s.PrimaPagina();
        // A row has at least 59 characters, so plain text fills 64 KiB after about a thousand
        // rows. The 20000 rows leave a wide margin for buffers and for a more compact PDF, and
        // Interrotta ends the loop once the job has stopped.
        for (int i = 0; i < 20000 && !s.Interrotta(); ++i) {
            s.StampaTesto(
                0, QStringLiteral("riga %1 di un registro abbastanza lungo da riempire il disco").arg(i));
            s.NuovaRiga();
            if (s.NonCiStaRighe(1))
                s.NuovaPagina();
        }
        s.FineLavoro();
        EXPECT_TRUE(s.osErrore().endsWith(QStringLiteral("spazio su disco esaurito")))
            << s.osErrore().toStdString();
        EXPECT_EQ(disco.Contenuto(), QStringList()) << dest;
    }
}

TEST(UsciteFile, CsvConSeparatoreEQualificatore)
{
    // In plain text the texts are qualified and the amounts are not, and numNoForm drops the
    // thousands dot: 1.220,00 becomes 1220,00. The Excel-compatible form starts with a UTF-8 byte
    // order mark, keeps 1.220,00 even with numNoForm set, and qualifies only texts holding a
    // separator or a quote. A qualifier inside a text is doubled, so "credito" stays as it is
    // under ' but becomes ""credito"" under the double quote.
    const struct {
        int formato;
        const char *sep, *qual;
        bool numNoForm;
        const char *atteso;
    } casi[] = {
        {OpzSta::Testo, ";", "'", false,
         "'REGISTRO DI PROVA'\r\n'Data';'Descrizione';'Importo'\r\n'Pag. 001'\r\n"
         "'02/01/2025';'Fattura n. 1 Rossi & C.';1.220,00\r\n'15/01/2025';'Nota \"credito\" n. 2';-244,00\r\n"
         "'REGISTRO DI PROVA'\r\n'Data';'Descrizione';'Importo'\r\n'Pag. 002'\r\n"
         "'31/01/2025';'Fattura n. 3; Bianchi';12.345,67\r\n'Totale';13.321,67\r\n"},
        {OpzSta::Testo, "\t", "\"", true,
         "\"REGISTRO DI PROVA\"\r\n\"Data\"\t\"Descrizione\"\t\"Importo\"\r\n\"Pag. 001\"\r\n"
         "\"02/01/2025\"\t\"Fattura n. 1 Rossi & C.\"\t1220,00\r\n\"15/01/2025\"\t\"Nota \"\"credito\"\" n. "
         "2\"\t-244,00\r\n"
         "\"REGISTRO DI PROVA\"\r\n\"Data\"\t\"Descrizione\"\t\"Importo\"\r\n\"Pag. 002\"\r\n"
         "\"31/01/2025\"\t\"Fattura n. 3; Bianchi\"\t12345,67\r\n\"Totale\"\t13321,67\r\n"},
        {OpzSta::CompatibileExcel, ";", "\"", true,
         "\xEF\xBB\xBFREGISTRO DI PROVA\r\nData;Descrizione;Importo\r\nPag. 001\r\n"
         "02/01/2025;Fattura n. 1 Rossi & C.;1.220,00\r\n15/01/2025;\"Nota \"\"credito\"\" n. 2\";-244,00\r\n"
         "REGISTRO DI PROVA\r\nData;Descrizione;Importo\r\nPag. 002\r\n"
         "31/01/2025;\"Fattura n. 3; Bianchi\";12.345,67\r\nTotale;13.321,67\r\n"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.formato);
        QTemporaryDir dir;
        OpzSta o;
        o.oiStaVid = OpzSta::File;
        o.oiFileForm = c.formato;
        o.osSepCampi = QString::fromLatin1(c.sep);
        o.osDelimStr = QString::fromLatin1(c.qual);
        o.obNumNoForm = c.numNoForm;
        // The file name below has no folder, so the job has to place it in this one, where the
        // check looks for it.
        o.osPathDefault = dir.path();
        o.osFileName = QStringLiteral("registro.csv");
        ASSERT_EQ(Esegui(o), QString());
        EXPECT_EQ(QString::fromUtf8(Leggi(dir.filePath(QStringLiteral("registro.csv")))),
                  QString::fromUtf8(c.atteso));
    }
}

TEST(UsciteFile, XlsxConLeCelleAttese)
{
    QTemporaryDir dir;
    OpzSta o;
    o.oiStaVid = OpzSta::File;
    o.oiFileForm = OpzSta::Excel;
    o.osFileName = dir.filePath(QStringLiteral("registro.xlsx"));
    ASSERT_EQ(Esegui(o), QString());
    ASSERT_TRUE(QFile::exists(o.osFileName));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"registro.xlsx"})
        << "no temporary left";
    // The -p option of unzip writes the sheet to standard output, with nothing unpacked on disk.
    // Each page repeats three heading rows: the first page fills rows 1 to 5 and the second starts
    // at row 6, which puts the third invoice in row 9 and the total in row 10. Amounts are stored
    // as numbers, 12.345,67 as 12345.67.
    const QString foglio = Esterno(QStringLiteral("unzip"), {QStringLiteral("-p"), o.osFileName,
                                                             QStringLiteral("xl/worksheets/sheet1.xml")});
    // Rows are written in constant memory: texts are inline strings.
    for (const char *atteso : {"<c r=\"A1\" t=\"inlineStr\"><is><t>REGISTRO DI PROVA</t></is></c>",
                               "<c r=\"B4\" t=\"inlineStr\"><is><t>Fattura n. 1 Rossi &amp; C.</t></is></c>",
                               "<c r=\"C4\" s=\"1\"><v>1220</v></c>", "<c r=\"C5\" s=\"1\"><v>-244</v></c>",
                               "<c r=\"C9\" s=\"1\"><v>12345.67</v></c>",
                               "<c r=\"A10\" t=\"inlineStr\"><is><t>Totale</t></is></c>"})
        EXPECT_TRUE(foglio.contains(QString::fromUtf8(atteso))) << atteso << "\n" << foglio.toStdString();
}

// The automatic PDF goes where the user's pattern says (its folder kept), never over an
// existing file, and opens when the PDF settings ask it.
TEST(UsciteFile, PdfNellaCartellaDellUtenteSenzaSovrascrivere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pdf")));
    QStringList aperti;
    // The function records the path in place of opening a viewer. It refers to the local list
    // aperti, so it has to be taken away before the test ends.
    Stampa::ImpostaApriFile([&](const QString &f) {
        aperti << f;
        return true;
    });
    OpzSta o;
    o.oiStaVid = OpzSta::Stampante;
    o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    o.ScriviValore(QStringLiteral("PdfNomeFile"), 12,
                   Variant(dir.filePath(QStringLiteral("pdf/001_REGIVA"))));
    o.osPathDefault = dir.path();
    // The first job has no PdfAutomImpPar: its PDF is made but not opened, which is why aperti
    // lacks it.
    ASSERT_EQ(Esegui(o), QString());
    o.ScriviValore(
        QStringLiteral("PdfAutomImpPar"), 12,
        Variant(QList<Variant>{Variant(QString()), Variant(QString()), Variant(QStringLiteral("S")),
                               Variant(QStringLiteral("S")), Variant(QStringLiteral("N"))}));
    // The same name is asked again. The first PDF is kept and the new one takes the suffix " (2)";
    // with the parameters now set, it is opened.
    ASSERT_EQ(Esegui(o), QString());
    // A pattern without a folder falls back to osPathDefault.
    o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(QStringLiteral("senza cartella")));
    ASSERT_EQ(Esegui(o), QString());
    Stampa::ImpostaApriFile({});
    const QString pdf = dir.filePath(QStringLiteral("pdf/001_REGIVA.pdf"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("pdf"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("001_REGIVA (2).pdf"), QStringLiteral("001_REGIVA.pdf")}));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("senza cartella.pdf"))));
    EXPECT_EQ(aperti, (QStringList{dir.filePath(QStringLiteral("pdf/001_REGIVA (2).pdf")),
                                   dir.filePath(QStringLiteral("senza cartella.pdf"))}));
    const QString testo =
        Esterno(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char *atteso : {"REGISTRO DI PROVA", "Pag. 001", "Pag. 002", "Fattura n. 1 Rossi & C.",
                               "1.220,00", "Nota \"credito\" n. 2", "12.345,67", "13.321,67"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    // pdftotext ends each page with a form feed, the last one included, so the count equals the
    // number of pages.
    EXPECT_EQ(testo.count(u'\f'), 2) << "two pages";
    const QRegularExpression riga(QStringLiteral("02/01/2025\\s+Fattura n. 1 Rossi & C.\\s+1.220,00"));
    EXPECT_TRUE(riga.match(testo).hasMatch()) << "the fields of a line stay on one line\n"
                                              << testo.toStdString();
}

namespace
{
// The printed texts of a PDF with their boxes in millimetres: the words pdftotext reads,
// joined when they stand on one line with a blank between them.
struct Parola {
    QString testo;
    // Measured from the left and top edges of the page; yMin, the top of the box, tells whether
    // two words stand on the same line.
    double xMin = 0, xMax = 0, yMin = 0;
};
QList<Parola> ParoleDelPdf(const QString &psPdf)
{
    const QString html =
        Esterno(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), psPdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Parola> parole;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The expression captures xMin, yMin, xMax and the word, while Parola wants text, xMin,
        // xMax, yMin: hence the order 4, 1, 3, 2. PDF points are 72 to the inch, so 144 points
        // give 50.8 mm.
        const Parola p{m.captured(4), m.captured(1).toDouble() * 25.4 / 72,
                       m.captured(3).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
        // Tops within 0.1 mm and a gap under 3 mm make one text: "P.Iva:" and "02718440379" become
        // a single entry again. Without this, the right edge and the middle would be measured on
        // single words.
        if (!parole.isEmpty() && qAbs(parole.last().yMin - p.yMin) < 0.1 && p.xMin - parole.last().xMax < 3) {
            parole.last().testo += u' ' + p.testo;
            parole.last().xMax = p.xMax;
        } else {
            parole.append(p);
        }
    }
    return parole;
}
} // namespace

// A right-aligned text ends at its band's end and a centred one sits on its middle, whatever
// its length and style: the engine places texts with the metrics of the font and device drawn.
TEST(UsciteFile, PdfTestiAllineatiAlBordoDellaFascia)
{
    QTemporaryDir dir;
    OpzSta o;
    // The destination is left at its default, the printer, which this value turns into a PDF.
    o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(dir.filePath(QStringLiteral("fasce"))));
    Stampa s;
    s.ogOpzSta = &o;
    s.odMrSin = 10;
    s.odMrDes = 10;
    ASSERT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
    const struct {
        const char *nome;
        double punti;
        bool grassetto;
    } stili[] = {{"arial", 7, true},
                 {"arial", 8, false},
                 {"arial", 9, false},
                 {"arial", 12, true},
                 {"Courier New", 8, false}};
    const QStringList testi = {QStringLiteral("P.Iva: 02718440379"), QStringLiteral("2.760,81"),
                               QStringLiteral("Escl.art.15"), QStringLiteral("W"),
                               QStringLiteral("iiiiiiiiii")};
    StileSta stile;
    for (const auto &st : stili) {
        stile.ogFont.Name = QString::fromLatin1(st.nome);
        stile.ogFont.Size = st.punti;
        stile.ogFont.Bold = st.grassetto;
        // The name joins font, size and bold flag, as in "arial71" for bold Arial 7. The printing
        // loop must build it in the same way, because SelStile ignores an unknown name and the
        // previous style would stay selected.
        s.AggStile(stile, QStringLiteral("%1%2%3").arg(st.nome).arg(st.punti).arg(st.grassetto));
    }
    s.PrimaPagina();
    for (const auto &st : stili) {
        s.SelStile(QStringLiteral("%1%2%3").arg(st.nome).arg(st.punti).arg(st.grassetto));
        for (const QString &t : testi) {
            // With both positions at 0 the band reaches the right margin, 200 mm on a page 210 mm
            // wide with a margin of 10. They have to be reset here, as the centred print below
            // changes them.
            s.odPosIni = 0;
            s.odPosFin = 0;
            s.osAllin = QStringLiteral("D");
            s.StampaTesto(0, t);
            s.NuovaRiga();
            // The middle is (50 + 110) / 2 = 80 mm. Positions count from the edge of the page:
            // counted from the left margin of 10 it would be 90.
            s.odPosIni = 50;
            s.odPosFin = 110;
            s.osAllin = QStringLiteral("C");
            s.StampaTesto(0, t);
            s.NuovaRiga();
        }
    }
    s.FineLavoro();
    ASSERT_EQ(s.osErrore(), QString());
    const QList<Parola> parole = ParoleDelPdf(s.osFileProdotto());
    int destre = 0, centrate = 0;
    for (const Parola &p : parole) {
        // A centred text would have to be over 140 mm wide to pass 150, so this limit separates
        // the two kinds without knowing the text.
        if (p.xMax > 150) {
            EXPECT_NEAR(p.xMax, 200.0, 0.2) << p.testo.toStdString();
            ++destre;
        } else {
            EXPECT_NEAR((p.xMin + p.xMax) / 2, 80.0, 0.2) << p.testo.toStdString();
            ++centrate;
        }
    }
    // Five styles by five texts give 25 of each kind. The counts catch a text that is lost, or
    // split into two entries, which the loop alone could accept.
    EXPECT_EQ(destre, 25);
    EXPECT_EQ(centrate, 25);
}

// A file output that cannot be made says why in Italian, with its path, for a text file, a
// fixed-length file and an automatic PDF alike: a folder that does not exist, one the user may only
// read, a file where a folder belongs. The reason was the system's English text ("Permission
// denied", "No such file or directory", "Not a directory").
TEST(UsciteFile, FileNonCreatoDiceIlMotivoInItaliano)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sola = dir.filePath(QStringLiteral("sola"));
    ASSERT_TRUE(QDir().mkpath(sola));
    const QString file = dir.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char *nome;
        QString cartella;
        const char *motivo;
    } casi[] = {
        {"cartella inesistente", dir.filePath(QStringLiteral("manca")), "file o cartella inesistente"},
        {"cartella in sola lettura", sola, "permesso negato"},
        {"un file al posto della cartella", file, "una parte del percorso non è una cartella"},
    };
    for (const auto &c : casi) {
        for (const int dest : {int(OpzSta::File), int(OpzSta::TestoFisso), int(OpzSta::Stampante)}) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(dest));
            // Being optional, the guard exists only in the read-only case. It lasts for the whole
            // job and is dropped at the end of the round, before dir has to delete the folder.
            std::optional<SolaLettura> soloLettura;
            if (c.cartella == sola)
                soloLettura.emplace(sola);
            const QDir cartella(c.cartella);
            OpzSta o;
            o.oiStaVid = dest;
            o.oiFileForm = OpzSta::Testo;
            o.osFileName = cartella.filePath(QStringLiteral("file.txt"));
            o.osFisFileName = cartella.filePath(QStringLiteral("fisso.txt"));
            o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
            o.ScriviValore(QStringLiteral("PdfNomeFile"), 12,
                           Variant(cartella.filePath(QStringLiteral("registro"))));
            const QString errore = Esegui(o);
            // The message has the form "Impossibile creare il file <path>: <reason>". Its two ends
            // are checked separately because the file name between them depends on the
            // destination.
            EXPECT_TRUE(errore.startsWith(QStringLiteral("Impossibile creare il file ") +
                                          QDir::toNativeSeparators(c.cartella) + QDir::separator()))
                << errore.toStdString();
            EXPECT_TRUE(errore.endsWith(QStringLiteral(": ") + QString::fromUtf8(c.motivo)))
                << errore.toStdString();
        }
    }
}

TEST(UsciteFile, FileNonCreatoNonFaPartireIlLavoro)
{
    OpzSta o;
    o.oiStaVid = OpzSta::File;
    o.oiFileForm = OpzSta::Testo;
    o.osFileName = QStringLiteral("/cartella/che/non/esiste/registro.txt");
    ProprietarioFalso owner;
    Stampa s;
    s.ogOpzSta = &o;
    s.ogChiamante = &owner;
    EXPECT_TRUE(s.AvviaLavoro(1));
    EXPECT_TRUE(s.osErrore().startsWith(QStringLiteral("Impossibile creare il file")))
        << s.osErrore().toStdString();
    // FineLavoro is called even though the start failed: it has to accept a job that never began
    // and leave the owner at 0.
    s.FineLavoro();
    EXPECT_EQ(owner.oiStaAtt, 0);
}

TEST(UsciteFile, LavoroInterrottoNonLasciaFile)
{
    for (int formato : {OpzSta::Testo, OpzSta::Excel}) {
        QTemporaryDir dir;
        OpzSta o;
        o.oiStaVid = OpzSta::File;
        o.oiFileForm = formato;
        o.osFileName = dir.filePath(QStringLiteral("registro"));
        Stampa s;
        s.ogOpzSta = &o;
        ASSERT_FALSE(s.AvviaLavoro(1));
        StampaLavoroPiccolo(s);
        // The stop is asked after the whole job has been printed, so having received all its rows
        // is not enough for the file to be kept; FineLavoro must discard it. Hidden files are
        // listed below, so a leftover temporary file would fail the test as well.
        s.oiInterrompi = 1;
        EXPECT_TRUE(s.Interrotta());
        s.FineLavoro();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << formato;
    }
}

TEST(UsciteFile, RigaDiFileTesto)
{
    // The second member marks a number and is left out for texts. The flag decides, not the
    // characters: "00184" is all digits and is still a text.
    const CellaFile testo{QStringLiteral("a")}, importo{QStringLiteral("1.234,50"), true},
        negativo{QStringLiteral("-7"), true}, cap{QStringLiteral("00184")};
    // A text starting with =, +, -, @, tab or carriage return gets an apostrophe in front, but
    // "-12,50" reads as an amount and "a=b" has its sign inside, so both stay as they are. The
    // apostrophe comes before the qualifying: =HYPERLINK("x") first becomes '=HYPERLINK("x"), then
    // its quotes are doubled and the whole is enclosed. Number cells with unusual content, such as
    // "1.2.3" and "12,", pass unchanged.
    const struct {
        QList<CellaFile> celle;
        const char *sep, *qual;
        bool numNoForm, excel;
        const char *attesa;
    } casi[] = {
        {{testo, importo, negativo}, ";", "\"", false, false, "\"a\";1.234,50;-7\r\n"},
        {{testo, importo, negativo}, ";", "\"", true, false, "\"a\";1234,50;-7\r\n"},
        // A code made of digits is a text: qualified, and its zeros kept without format.
        {{cap, importo}, ";", "\"", true, false, "\"00184\";1234,50\r\n"},
        {{{QStringLiteral("con ; dentro")}, {QStringLiteral("semplice")}},
         ";",
         "\"",
         false,
         true,
         "\"con ; dentro\";semplice\r\n"},
        {{{QStringLiteral("l'ora")}, {QStringLiteral("x")}}, ",", "'", false, false, "'l''ora','x'\r\n"},
        {{{QStringLiteral("1.2.3"), true}, {QStringLiteral("12,"), true}},
         ";",
         "",
         false,
         false,
         "1.2.3;12,\r\n"},
        {{{QStringLiteral("àè")}}, "\t", "", false, false, "àè\r\n"},
        // A text a spreadsheet would run as a formula is written as text, in both files; an amount,
        // negative or not, stays a number.
        {{{QStringLiteral("=1+1")},
          {QStringLiteral("+39 06")},
          {QStringLiteral("-x")},
          {QStringLiteral("@SOMMA(A1)")},
          {QStringLiteral("\tx")},
          negativo,
          {QStringLiteral("-12,50")}},
         ";",
         "\"",
         false,
         true,
         "'=1+1;'+39 06;'-x;'@SOMMA(A1);'\tx;-7;-12,50\r\n"},
        {{{QStringLiteral("=HYPERLINK(\"x\")")}, {QStringLiteral("\rx")}, {QStringLiteral("a=b")}},
         ";",
         "\"",
         false,
         true,
         "\"'=HYPERLINK(\"\"x\"\")\";\"'\rx\";a=b\r\n"},
        {{{QStringLiteral("=1+1")}, importo, negativo}, ";", "\"", true, false, "\"'=1+1\";1234,50;-7\r\n"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(UscitaFileTesto::Riga(c.celle, QString::fromLatin1(c.sep), QString::fromLatin1(c.qual),
                                        c.numNoForm, c.excel),
                  QByteArray(c.attesa));
}

// A spreadsheet keeps texts as texts: only the fields the print gives as amounts or
// quantities become numbers, so VAT numbers, postcodes and codes keep their leading zeros.
TEST(UsciteFile, XlsxNumeriSoloDoveLaStampaLoDice)
{
    QTemporaryDir dir;
    OpzSta o;
    o.oiStaVid = OpzSta::File;
    o.oiFileForm = OpzSta::Excel;
    o.osFileName = dir.filePath(QStringLiteral("anagrafica.xlsx"));
    Stampa s;
    s.ogOpzSta = &o;
    ASSERT_FALSE(s.AvviaLavoro(1));
    StileSta stile;
    s.AggStile(stile, QStringLiteral("CorpoCampo"));
    s.AzzeraColonne();
    // DefinisciColonna answers the column number that StampaCampo takes. A mask made only of nines
    // does not make a column numeric; ColNumerica does, and here it is called for importo alone.
    const int piva = s.DefinisciColonna(QString(11, u'9'), 11, QStringLiteral("P"));
    const int cap = s.DefinisciColonna(QStringLiteral("99999"), 5);
    const int codice = s.DefinisciColonna(QStringLiteral("999"), 3);
    const int importo = s.DefinisciColonna(QStringLiteral("999.999,99"), 10);
    s.ColNumerica(importo, true);
    s.PrimaPagina();
    s.StampaCampo(piva, QStringLiteral("02718440379"));
    s.StampaCampo(cap, QStringLiteral("00184"));
    s.StampaCampo(codice, QStringLiteral("007"));
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(importo, QStringLiteral("1.234,56"));
    // Outside the columns this flag marks a text as a number. It stays in force until changed, so
    // it is put back at once.
    s.obNumerico = true;
    s.StampaTesto(0, QStringLiteral("12"));
    s.obNumerico = false;
    s.NuovaRiga();
    s.FineLavoro();
    ASSERT_EQ(s.osErrore(), QString());
    const QString foglio = Esterno(QStringLiteral("unzip"), {QStringLiteral("-p"), o.osFileName,
                                                             QStringLiteral("xl/worksheets/sheet1.xml")});
    // NuovaRiga is called once, after the five prints, so they share row 1 in the order printed.
    // The two numbers get different styles: 1.234,56 has style 1, and 12, printed without
    // decimals, has style 2.
    for (const char *atteso : {"<c r=\"A1\" t=\"inlineStr\"><is><t>02718440379</t></is></c>",
                               "<c r=\"B1\" t=\"inlineStr\"><is><t>00184</t></is></c>",
                               "<c r=\"C1\" t=\"inlineStr\"><is><t>007</t></is></c>",
                               "<c r=\"D1\" s=\"1\"><v>1234.56</v></c>", "<c r=\"E1\" s=\"2\"><v>12</v></c>"})
        EXPECT_TRUE(foglio.contains(QString::fromUtf8(atteso))) << atteso << "\n" << foglio.toStdString();
}

TEST(UsciteFile, CodiciDiStampaCompressa)
{
    // Numbers are decimal byte values: 27 is 1B and 15 is 0F in hexadecimal. The next case gives
    // the same bytes with ESC in small letters, blanks as separators and blanks at both ends.
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral("27,15")), QByteArray("\x1b\x0f"));
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral(" esc 15 ")), QByteArray("\x1b\x0f"));
    // A letter stands for itself, and 300, too large for one byte, goes out as its three digits.
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral("ESC,M,300")), QByteArray("\x1bM300"));
    EXPECT_EQ(UscitaTestoFisso::Codici(QString()), QByteArray());
}

#include "Falsi.h"
#include "LavoroPiccolo.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaFileTesto.h"
#include "UscitaTestoFisso.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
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
    if (s.AvviaLavoro(1))
        return s.osErrore();
    StampaLavoroPiccolo(s);
    s.FineLavoro();
    return s.osErrore();
}

QString Esterno(const QString &psProgramma, const QStringList &pgArgomenti)
{
    QProcess p;
    p.start(psProgramma, pgArgomenti);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    o.osFisCodIniComp = QStringLiteral("ESC,15");
    o.osFisCodFinComp = QStringLiteral("18");
    ProprietarioFalso owner;
    ASSERT_EQ(Esegui(o, &owner), QString());
    EXPECT_EQ(owner.oiStaAtt, 0);
    const QByteArray uscita = Leggi(o.osFisFileName);
    const QString atteso = FileAtteso(QStringLiteral("lavoro_piccolo_fisso.txt"));
    if (qEnvironmentVariableIsSet("SF_RIGENERA")) {
        QFile f(atteso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(uscita);
    }
    const QByteArray attesi = Leggi(atteso);
    ASSERT_FALSE(attesi.isEmpty()) << "missing " << atteso.toStdString();
    EXPECT_EQ(QString::fromLatin1(uscita), QString::fromLatin1(attesi));
    EXPECT_EQ(uscita.count("\r\n"), 24) << "two pages of 12 lines";
}

TEST(UsciteFile, TestoFissoAllaStampanteSenzaShell)
{
    QTemporaryDir dir;
    // A stand-in for lp: keeps its arguments and the file it was given.
    const QString script = dir.filePath(QStringLiteral("lp-finto"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argomenti\"\n"
                "for a; do f=\"$a\"; done\ncp \"$f\" \"$(dirname \"$0\")/inviato\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UscitaTestoFisso::ImpostaComandoStampa(script);
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    o.obFisStampante = true;
    o.osFisFileName = QStringLiteral("aghi_ufficio");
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

TEST(UsciteFile, CsvConSeparatoreEQualificatore)
{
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

TEST(UsciteFile, PdfConTestoSelezionabile)
{
    QTemporaryDir dir;
    OpzSta o;
    o.oiStaVid = OpzSta::Stampante;
    o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(QStringLiteral("001/REGIVA")));
    o.osPathDefault = dir.path();
    ASSERT_EQ(Esegui(o), QString());
    const QString pdf = dir.filePath(QStringLiteral("001_REGIVA.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << "a placeholder value cannot make a folder of the name";
    const QString testo =
        Esterno(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char *atteso : {"REGISTRO DI PROVA", "Pag. 001", "Pag. 002", "Fattura n. 1 Rossi & C.",
                               "1.220,00", "Nota \"credito\" n. 2", "12.345,67", "13.321,67"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    EXPECT_EQ(testo.count(u'\f'), 2) << "two pages";
    const QRegularExpression riga(QStringLiteral("02/01/2025\\s+Fattura n. 1 Rossi & C.\\s+1.220,00"));
    EXPECT_TRUE(riga.match(testo).hasMatch()) << "the fields of a line stay on one line\n"
                                              << testo.toStdString();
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
        s.oiInterrompi = 1;
        EXPECT_TRUE(s.Interrotta());
        s.FineLavoro();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << formato;
    }
}

TEST(UsciteFile, RigaDiFileTesto)
{
    const struct {
        QStringList celle;
        const char *sep, *qual;
        bool numNoForm, excel;
        const char *attesa;
    } casi[] = {
        {{"a", "1.234,50", "-7"}, ";", "\"", false, false, "\"a\";1.234,50;-7\r\n"},
        {{"a", "1.234,50", "-7"}, ";", "\"", true, false, "\"a\";1234,50;-7\r\n"},
        {{"con ; dentro", "semplice"}, ";", "\"", false, true, "\"con ; dentro\";semplice\r\n"},
        {{"l'ora", "x"}, ",", "'", false, false, "'l''ora','x'\r\n"},
        {{"1.2.3", "12,"}, ";", "", false, false, "1.2.3;12,\r\n"},
        {{"àè"}, "\t", "", false, false, "àè\r\n"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(UscitaFileTesto::Riga(c.celle, QString::fromLatin1(c.sep), QString::fromLatin1(c.qual),
                                        c.numNoForm, c.excel),
                  QByteArray(c.attesa));
}

TEST(UsciteFile, CodiciDiStampaCompressa)
{
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral("27,15")), QByteArray("\x1b\x0f"));
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral(" esc 15 ")), QByteArray("\x1b\x0f"));
    EXPECT_EQ(UscitaTestoFisso::Codici(QStringLiteral("ESC,M,300")), QByteArray("\x1bM300"));
    EXPECT_EQ(UscitaTestoFisso::Codici(QString()), QByteArray());
}

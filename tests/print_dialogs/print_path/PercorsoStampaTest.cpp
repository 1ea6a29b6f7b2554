// The print path end to end, through the joints a user goes through: the VAT register window
// loads its saved options, the destination dialog saves and deletes them, the print services
// and the engine print the register to a PDF, to a raw queue and to a graphic queue of the
// private CUPS scheduler that scripts/test starts.
#include "Attendi.h"
#include "AttesaCups.h"
#include "AziendaRegIva.h"
#include "CablaggioServizi.h"
#include "FileIni.h"
#include "FrmSceltaStam.h"
#include "FrmStaRegIva.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "LavoroCups.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "OpzSta.h"
#include "ParolePdf.h"
#include "PilotaModali.h"
#include "SolaLettura.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "frmStaRegIvaAltDat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// The tests reach the private scheduler through CUPS_SERVER, set before any CUPS call; the
// program's own settings (its win.ini) live in a folder of the test.
const QString kCartellaConfig = QDir::temp().filePath(QStringLiteral("percorso-stampa-%1").arg(::getpid()));
const bool kAmbiente = [] {
    if (!qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
        qputenv("CUPS_SERVER", qgetenv("SF_CUPS_SERVER"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(kCartellaConfig));
    return true;
}();

bool CupsPrivato()
{
    return !qEnvironmentVariableIsEmpty("SF_CUPS_SERVER");
}

QByteArray Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Esterno(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(kAttesaMassimaMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

// Clicks the row of the grid whose column 1 holds the name; false when it is not listed.
bool ScegliRiga(QTableWidget *griglia, const QString &nome)
{
    for (int r = 0; r < griglia->rowCount(); ++r) {
        if (griglia->item(r, 1) && griglia->item(r, 1)->text() == nome) {
            griglia->setCurrentCell(r, 1);
            emit griglia->cellClicked(r, 1);
            return true;
        }
    }
    return false;
}

void Scrivi(QLineEdit *campo, const QString &testo)
{
    campo->setText(testo);
    QFocusEvent fuori(QEvent::FocusOut);
    QApplication::sendEvent(campo, &fuori);
}

// The "media" and "media-source" attributes of a job, asked by IPP.
struct Lavoro {
    QString media, cassetto;
};
Lavoro Attributi(const char *coda, int id)
{
    Lavoro l;
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArray("ipp://localhost/printers/") + coda;
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(richiesta, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (ipp_t *risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/")) {
        if (ipp_attribute_t *a = ippFindAttribute(risposta, "media", IPP_TAG_ZERO))
            l.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (ipp_attribute_t *a = ippFindAttribute(risposta, "media-source", IPP_TAG_ZERO))
            l.cassetto = QString::fromUtf8(ippGetString(a, 0, nullptr));
        ippDelete(risposta);
    }
    return l;
}

// The job number the end of a print gives for the queue ("La stampa è stata inviata alla
// stampante <coda> (lavoro n. <numero>)"), 0 when it gives none: the test's own job.
int LavoroRiferito(const QStringList &messaggi, const char *coda)
{
    static const QRegularExpression fine(
        QStringLiteral("La stampa è stata inviata alla stampante (\\S+) \\(lavoro n\\. (\\d+)\\)"));
    int numero = 0;
    for (const QString &m : messaggi) {
        for (auto it = fine.globalMatch(m); it.hasNext();) {
            const QRegularExpressionMatch r = it.next();
            if (r.captured(1) == QLatin1String(coda))
                numero = r.captured(2).toInt();
        }
    }
    return numero;
}

class PercorsoStampa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kAmbiente);
        ASSERT_TRUE(m_dir.isValid());
        QDir(kCartellaConfig).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("pdf")));
        m_staAtt = giStaAtt;
        gsFileIni = m_dir.filePath(QStringLiteral("T1.ini"));
        gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
        gsKeyPrg = QStringLiteral("StampeFiscali");
        m_menu = std::make_unique<MenuServerThread>();
        QString errore;
        const QString istanza = QStringLiteral("percorso-%1").arg(QCoreApplication::applicationPid());
        MenuServer &s = m_menu->server();
        s.impostaNomeTerminale(QStringLiteral("T1"));
        s.impostaParametro(QStringLiteral("UsaPdfCreator"), Variant(QStringLiteral("S")));
        s.impostaParametro(QStringLiteral("PdfNomeFile"),
                           Variant(m_dir.filePath(QStringLiteral("pdf/§CodSta§_§DataRov§"))));
        s.impostaParametro(QStringLiteral("CreatorAutosaveStart"), Variant(QStringLiteral("N")));
        ASSERT_TRUE(m_menu->avvia(istanza, &errore)) << errore.toStdString();
        m_client = std::make_unique<MenuClient>();
        ASSERT_TRUE(m_client->Connetti(istanza, gsKeyPrg, QStringLiteral("RegIva")));
        ggMenuClient = m_client.get();
        CablaggioServizi::Collega();
    }
    void TearDown() override
    {
        ggMenuClient = nullptr;
        m_client.reset();
        m_menu.reset();
        giStaAtt = m_staAtt;
        QDir(kCartellaConfig).removeRecursively();
    }

    // The register window as the frame opens it; the start warning (and the notice of a
    // machine without printers) answered.
    QPointer<FrmStaRegIva> Apri()
    {
        auto *f = new FrmStaRegIva(m_az.Contesto());
        f->osNomeTerminale = QStringLiteral("T1");
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(QStringLiteral("RegIva"));
        // Whatever notice the load shows (no printer at all), then the start warning.
        PilotaModali apertura;
        for (int i = 0; i < 3; ++i)
            apertura.Premi(QStringLiteral("Ok"));
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        f->show();
        EXPECT_TRUE(Attendi([&] {
            return apertura.Testi().contains(QStringLiteral(
                "ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO"));
        }));
        f->Txt(10)->setText(QStringLiteral("01/01/2024"));
        f->Txt(20)->setText(QStringLiteral("31/12/2024"));
        f->Txt(30)->setText(QStringLiteral("2024"));
        f->Txt(40)->setText(QStringLiteral("V"));
        return f;
    }

    // The destination dialog of the window, worked by the user's action, then closed.
    void Destinazione(FrmStaRegIva *f, const std::function<void(FrmSceltaStam &)> &azione)
    {
        m_pilota.Premi(QStringLiteral("ComChiudi"),
                       [&](QWidget *w) { azione(*static_cast<FrmSceltaStam *>(w)); });
        Premi(f, QStringLiteral("comSceStam"));
        EXPECT_TRUE(Attendi([&] { return m_pilota.InAttesa() == 0; }));
    }

    // A preliminary print of book V through the window's print button and per-register window.
    void Stampa(FrmStaRegIva *f)
    {
        Premi(f, QStringLiteral("ComStampa"));
        while (f->AltDat()) {
            QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
            Premi(altDat, QStringLiteral("ComStampa"));
            Attendi([&] { return f->AltDat() != altDat; });
        }
    }

    static void Chiudi(QPointer<FrmStaRegIva> &f)
    {
        f->close();
        Attendi([&] { return f.isNull(); });
    }

    QTemporaryDir m_dir;
    AziendaRegIva m_az;
    PilotaModali m_pilota;
    int m_staAtt = 0;
    std::unique_ptr<MenuServerThread> m_menu;
    std::unique_ptr<MenuClient> m_client;
};

} // namespace

// Options saved for this print in the dialog come back at the next opening of the window and
// are used: the register goes to an automatic PDF in the user's folder, its header whole and
// margins on both sides. Deleting the print's section gives the defaults back.
TEST_F(PercorsoStampa, OpzioniSalvateRiletteUsateECancellate)
{
    QPointer<FrmStaRegIva> f = Apri();
    bool grafica = false;
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(0)->click();
        grafica = ScegliRiga(d.GriPri, QStringLiteral("grafica"));
        Scrivi(d.TxtFisColonne, QStringLiteral("132"));
        Scrivi(d.TxtFisRighe, QStringLiteral("72"));
        d.ChePdfAutom->click();
        d.ComSalOpz->click();
        d.ComOk->click();
    });
    const QString sezione = QStringLiteral("StampeFiscaliRegIva");
    EXPECT_EQ(FileIni(gsFileIni).valore(sezione, QStringLiteral("PdfNomeAutom")), QStringLiteral("S"));
    EXPECT_EQ(FileIni(gsFileIni).valore(sezione, QStringLiteral("FisColonne")), QStringLiteral("132"));
    Chiudi(f);

    f = Apri();
    EXPECT_TRUE(f->ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool());
    EXPECT_EQ(f->ogOpzSta->osNomeStampante, QStringLiteral("PDFCreator"));
    EXPECT_EQ(f->ogOpzSta->oiFisColonne, 132);
    EXPECT_EQ(f->ogOpzSta->oiFisRighe, 72);
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("labStaAttuale"))
                    ->text()
                    .contains(QStringLiteral("Pdf automatico")));
    Stampa(f);
    const QString pdf = m_dir.filePath(QStringLiteral("pdf/StampeFiscaliRegIva_%1.pdf"))
                            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    ASSERT_TRUE(QFile::exists(pdf))
        << QDir(m_dir.filePath(QStringLiteral("pdf"))).entryList().join(u' ').toStdString();
    EXPECT_TRUE(m_az.messaggi.join(u'\n').contains(QStringLiteral("La stampa è stata salvata nel file:")))
        << m_az.messaggi.join(u'\n').toStdString();

    // The header's VAT number whole, and nothing closer than 5 mm to either side of the sheet.
    const QString testo =
        Esterno(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(testo.contains(QStringLiteral("P.Iva: 02718440379"))) << testo.left(800).toStdString();
    const QString riquadri =
        Esterno(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pagina(QStringLiteral("<page width=\"([0-9.]+)\""));
    static const QRegularExpression parola(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""));
    const double larghezza = pagina.match(riquadri).captured(1).toDouble();
    double minimo = larghezza, massimo = 0;
    for (auto it = parola.globalMatch(riquadri); it.hasNext();) {
        const auto m = it.next();
        minimo = std::min(minimo, m.captured(1).toDouble());
        massimo = std::max(massimo, m.captured(2).toDouble());
    }
    const double mm = 72 / 25.4;
    EXPECT_GE(minimo, 5 * mm - 0.5);
    EXPECT_LE(massimo, larghezza - 5 * mm + 0.5);
    // The first page as a picture, for the eyes.
    const QString foto =
        qEnvironmentVariable("SF_BUILD_DIR") + QStringLiteral("/screenshots/registro-iva-pdf");
    QDir().mkpath(QFileInfo(foto).absolutePath());
    Esterno(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, foto});
    EXPECT_TRUE(QFile::exists(foto + QStringLiteral(".png")));

    Destinazione(f, [](FrmSceltaStam &d) {
        d.ComCancOpz->click();
        d.ComOk->click();
    });
    EXPECT_FALSE(FileIni(gsFileIni).sezioni().contains(sezione, Qt::CaseInsensitive));
    Chiudi(f);
    f = Apri();
    EXPECT_FALSE(f->ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool());
    EXPECT_EQ(f->ogOpzSta->osNomeStampante, QString());
    EXPECT_EQ(f->ogOpzSta->oiFisColonne, 80);
    Chiudi(f);
    // With the private scheduler the saved options name its graphic queue as well.
    EXPECT_TRUE(grafica || !CupsPrivato());
}

// An automatic PDF whose folder the user may only read: the print fails saying why in Italian, the
// file's path kept, where it gave the system's English text ("Permission denied"); no file is left.
TEST_F(PercorsoStampa, PdfInUnaCartellaInSolaLetturaDiceIlMotivoInItaliano)
{
    QPointer<FrmStaRegIva> f = Apri();
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(0)->click();
        d.ChePdfAutom->click();
        d.ComOk->click();
    });
    ASSERT_TRUE(f->ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool());
    const QString cartella = m_dir.filePath(QStringLiteral("pdf"));
    {
        SolaLettura sola(cartella);
        Stampa(f);
    }
    const QString pdf = m_dir.filePath(QStringLiteral("pdf/StampeFiscaliRegIva_%1.pdf"))
                            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(m_az.messaggi.join(u'\n').contains(QStringLiteral("Impossibile creare il file ") +
                                                   QDir::toNativeSeparators(pdf) +
                                                   QStringLiteral(": permesso negato")))
        << m_az.messaggi.join(u'\n').toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files), QStringList());
    Chiudi(f);
}

// Fixed-length text sent to the printer chosen in the port grid reaches the raw queue byte for
// byte as the same print goes to a file.
TEST_F(PercorsoStampa, TestoFissoAllaCodaGrezzaByteAByte)
{
    if (!CupsPrivato())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    QPointer<FrmStaRegIva> f = Apri();
    f->Txt(50)->setText(QStringLiteral("2"));
    f->Txt(60)->setText(QStringLiteral("2"));
    bool trovata = false;
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(3)->click();
        trovata = ScegliRiga(d.GriPorte, QStringLiteral("grezza"));
        Scrivi(d.TxtFisColonne, QStringLiteral("132"));
        Scrivi(d.TxtFisRighe, QStringLiteral("66"));
    });
    ASSERT_TRUE(trovata);
    EXPECT_EQ(f->ogOpzSta->osFisFileName, QStringLiteral("grezza"));
    EXPECT_TRUE(f->ogOpzSta->obFisStampante);
    m_az.messaggi.clear();
    Stampa(f);
    // The end of the print names the queue and the job.
    const int id = LavoroRiferito(m_az.messaggi, "grezza");
    ASSERT_GT(id, 0) << m_az.messaggi.join(u'\n').toStdString();
    const AttesaCups::Esito e = AttesaCups::AttendiLavoro("grezza", id);
    ASSERT_TRUE(e.consegnato) << e.motivo.toStdString();
    const QByteArray allaCoda = Leggi(e.file);

    f->ogOpzSta->obFisStampante = false;
    f->ogOpzSta->osFisFileName = m_dir.filePath(QStringLiteral("registro.txt"));
    Stampa(f);
    const QByteArray suFile = Leggi(f->ogOpzSta->osFisFileName);
    EXPECT_FALSE(suFile.isEmpty());
    EXPECT_EQ(allaCoda, suFile);
    EXPECT_TRUE(allaCoda.contains("Arredi e Viaggi Emiliani S.r.l."));
    Chiudi(f);
}

// A graphic print reaches the PPD queue as a job, with the paper and the tray chosen in the
// dialog among its attributes.
TEST_F(PercorsoStampa, StampaGraficaConCartaECassettoScelti)
{
    if (!CupsPrivato())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    QPointer<FrmStaRegIva> f = Apri();
    bool trovata = false;
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(0)->click();
        trovata = ScegliRiga(d.GriPri, QStringLiteral("grafica"));
        for (int i = 0; i < d.cboCassetti->count(); ++i)
            if (d.cboCassetti->itemText(i).endsWith(QStringLiteral("tray-2")))
                d.cboCassetti->setCurrentIndex(i);
        for (int i = 0; i < d.cboTipoCarta->count(); ++i)
            if (d.cboTipoCarta->itemText(i).startsWith(QStringLiteral("8 - ")))
                d.cboTipoCarta->setCurrentIndex(i);
    });
    ASSERT_TRUE(trovata);
    EXPECT_EQ(f->ogOpzSta->LeggiValore(QStringLiteral("NumTipoCarta")).toLong(), 8);
    EXPECT_GT(f->ogOpzSta->LeggiValore(QStringLiteral("NumCassetto")).toLong(), 0);
    m_az.messaggi.clear();
    Stampa(f);
    const int id = LavoroRiferito(m_az.messaggi, "grafica");
    ASSERT_GT(id, 0) << m_az.messaggi.join(u'\n').toStdString();
    const AttesaCups::Esito e = AttesaCups::AttendiLavoro("grafica", id);
    ASSERT_TRUE(e.consegnato) << e.motivo.toStdString();
    const Lavoro l = Attributi("grafica", id);
    EXPECT_TRUE(Leggi(e.file).startsWith("%PDF"));
    EXPECT_TRUE(l.media == u"A3" || l.media.startsWith(QStringLiteral("iso_a3"))) << l.media.toStdString();
    EXPECT_EQ(l.cassetto, QStringLiteral("tray-2"));
    Chiudi(f);
}

// The pages a graphic queue receives keep 5 mm from every edge of the sheet, measured on each
// page of the job as the queue got it, in portrait and in landscape.
TEST_F(PercorsoStampa, StampaGraficaConMarginiDiCinqueMillimetri)
{
    if (!CupsPrivato())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    QPointer<FrmStaRegIva> f = Apri();
    bool trovata = false;
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(0)->click();
        trovata = ScegliRiga(d.GriPri, QStringLiteral("grafica"));
    });
    ASSERT_TRUE(trovata);
    const QString cartella = qEnvironmentVariable("SF_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    for (const auto &[opzione, nome] : {std::pair{1, "verticale"}, std::pair{0, "orizzontale"}}) {
        SCOPED_TRACE(nome);
        f->findChild<QRadioButton *>(QStringLiteral("OptOrientamento(%1)").arg(opzione))->click();
        m_az.messaggi.clear();
        Stampa(f);
        const int id = LavoroRiferito(m_az.messaggi, "grafica");
        ASSERT_GT(id, 0) << m_az.messaggi.join(u'\n').toStdString();
        const AttesaCups::Esito e = AttesaCups::AttendiLavoro("grafica", id);
        ASSERT_TRUE(e.consegnato) << e.motivo.toStdString();
        const QString pdf =
            QDir(cartella).filePath(QStringLiteral("margini_coda_%1.pdf").arg(QLatin1String(nome)));
        QFile::remove(pdf);
        ASSERT_TRUE(QFile::copy(e.file, pdf));
        const QList<PaginaPdf> pagine = PaginePdf(pdf);
        ASSERT_FALSE(pagine.isEmpty());
        for (qsizetype n = 0; n < pagine.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const PaginaPdf &p = pagine.at(n);
            EXPECT_EQ(p.larghezza > p.altezza, opzione == 0);
            const MarginiPdf m = MarginiMisurati(p);
            EXPECT_GE(m.sinistro, 4.99);
            EXPECT_GE(m.destro, 4.99);
            EXPECT_GE(m.alto, 4.99);
            EXPECT_GE(m.basso, 4.99);
            EXPECT_LT(m.destro, 5.03) << "the page text ends at the right margin";
        }
    }
    Chiudi(f);
}

// A job stopped after two pages were drawn for the graphic queue sends the queue nothing, not
// the pages drawn so far; the same job let to its end reaches the queue whole.
TEST_F(PercorsoStampa, StampaInterrottaNonMandaNullaAllaCoda)
{
    if (!CupsPrivato())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    for (const bool ferma : {true, false}) {
        SCOPED_TRACE(ferma ? "fermata" : "completa");
        OpzSta o;
        o.oiStaVid = OpzSta::Stampante;
        o.osNomeStampante = QStringLiteral("grafica");
        // The job's title, this process's own: no other job of the queue has it.
        o.osChiaveSta = QStringLiteral("StampeFiscaliPROVA-%1-%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(ferma ? QStringLiteral("fermata") : QStringLiteral("completa"));
        ::Stampa s;
        s.ogOpzSta = &o;
        ASSERT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
        s.PrimaPagina();
        for (int p = 1; p <= 3; ++p) {
            if (p > 1)
                s.NuovaPagina(); // hands the page before to the printer
            s.StampaTesto(0, QStringLiteral("Pagina %1").arg(p));
            s.NuovaRiga();
        }
        if (ferma) {
            s.oiInterrompi = 1;
            EXPECT_TRUE(s.Interrotta());
        }
        s.FineLavoro();
        EXPECT_EQ(s.osErrore(), QString());
        const QList<int> lavori = AttesaCups::LavoriConTitolo("grafica", o.osChiaveSta);
        if (ferma) {
            EXPECT_EQ(lavori, QList<int>());
            EXPECT_EQ(s.osEsitoStampante(), QString());
            continue;
        }
        // The job the print says it sent is the one of its title.
        ASSERT_EQ(s.ogLavoroStampante().coda, QStringLiteral("grafica"));
        EXPECT_EQ(lavori, QList<int>{s.ogLavoroStampante().numero});
        const AttesaCups::Esito e = AttesaCups::AttendiLavoro("grafica", s.ogLavoroStampante().numero);
        ASSERT_TRUE(e.consegnato) << e.motivo.toStdString();
        EXPECT_EQ(PaginePdf(e.file).size(), 3);
    }
}

// A job the queue refuses fails the print at once with the scheduler's reason, graphic and
// fixed-length alike, and nothing says it was sent; a job the queue takes is told by its queue and
// number (the cases above find their jobs by it).
TEST_F(PercorsoStampa, LavoroRifiutatoDallaCodaFallisceColMotivo)
{
    if (!CupsPrivato())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    QPointer<FrmStaRegIva> f = Apri();
    for (const bool fisso : {false, true}) {
        SCOPED_TRACE(fisso ? "lunghezza fissa" : "grafica");
        bool trovata = false;
        Destinazione(f, [&](FrmSceltaStam &d) {
            if (fisso) {
                d.OptStampaSu.value(3)->click();
                trovata = ScegliRiga(d.GriPorte, QStringLiteral("rifiuta"));
                Scrivi(d.TxtFisColonne, QStringLiteral("132"));
            } else {
                d.OptStampaSu.value(0)->click();
                trovata = ScegliRiga(d.GriPri, QStringLiteral("rifiuta"));
            }
        });
        ASSERT_TRUE(trovata);
        m_az.messaggi.clear();
        Stampa(f);
        const QString detto = m_az.messaggi.join(u'\n');
        static const QRegularExpression rifiuto(QStringLiteral(
            "La stampante rifiuta ha rifiutato il lavoro n\\. (\\d+): coda di prova fuori servizio, lavoro "
            "(\\d+) rifiutato"));
        const QRegularExpressionMatch m = rifiuto.match(detto);
        ASSERT_TRUE(m.hasMatch()) << detto.toStdString();
        EXPECT_EQ(m.captured(1), m.captured(2));
        // Told with the scheduler's reason, as it refused the job: a print whose wait ended first
        // says it was sent.
        EXPECT_FALSE(detto.contains(QStringLiteral("inviata alla stampante"))) << detto.toStdString();
        // The scheduler's own word on that job.
        const AttesaCups::Esito e = AttesaCups::AttendiLavoro("rifiuta", m.captured(1).toInt());
        EXPECT_FALSE(e.consegnato);
        EXPECT_TRUE(e.motivo.contains(QStringLiteral("aborted"))) << e.motivo.toStdString();
    }
    Chiudi(f);
}

// With no prefix typed the request prints every sales register, all to the one file chosen:
// no book of the run replaces another, each later one gets the name with " (2)", " (3)"... (past
// a file of that name already there), and the end of the run says where each book went.
TEST_F(PercorsoStampa, PiuRegistriInUnFileNonSiSovrascrivono)
{
    const struct {
        const char *nome;
        int destinazione;
        int filtro; // the chooser's filter: 1 Excel, 3 text
    } casi[] = {{"registri.xlsx", OpzSta::File, 1}, {"registri.txt", OpzSta::TestoFisso, 1}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        m_az.messaggi.clear();
        QPointer<FrmStaRegIva> f = Apri();
        f->Txt(40)->clear();
        const QString file = m_dir.filePath(QString::fromLatin1(c.nome));
        const QFileInfo fi(file);
        const auto numerato = [&](int n) {
            return m_dir.filePath(
                QStringLiteral("%1 (%2).%3").arg(fi.completeBaseName()).arg(n).arg(fi.suffix()));
        };
        // A file of the second name left by someone else stays as it is.
        QFile altro(numerato(2));
        ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
        altro.write("di un altro");
        altro.close();
        Destinazione(f, [&](FrmSceltaStam &d) {
            d.OptStampaSu.value(c.destinazione)->click();
            d.codFile = [&](const QString &, const QString &, const QString &, int &indice) {
                indice = c.filtro;
                return file;
            };
            if (c.destinazione == OpzSta::File) {
                d.ComOpz.value(2)->click();
            } else {
                d.ComOpz.value(3)->click();
                Scrivi(d.TxtFisColonne, QStringLiteral("132"));
            }
        });
        Stampa(f);
        ASSERT_GE(f->Libri().size(), 2);
        QStringList attesi{file};
        for (qsizetype i = 1; i < f->Libri().size(); ++i)
            attesi << numerato(int(i) + 2);
        QStringList righe;
        for (qsizetype i = 0; i < attesi.size(); ++i) {
            const LibroRegIva &libro = f->Libri().at(i);
            EXPECT_TRUE(QFile::exists(attesi.at(i))) << attesi.at(i).toStdString();
            righe << QStringLiteral("Registro \"%1\" %2: %3")
                         .arg(libro.prefisso, libro.intestazione.trimmed(), attesi.at(i));
            if (c.destinazione == OpzSta::TestoFisso) {
                EXPECT_TRUE(QString::fromLatin1(Leggi(attesi.at(i))).contains(libro.intestazione.trimmed()))
                    << attesi.at(i).toStdString();
            }
        }
        EXPECT_NE(Leggi(attesi.at(0)), Leggi(attesi.at(1)));
        EXPECT_EQ(Leggi(numerato(2)), QByteArray("di un altro"));
        EXPECT_TRUE(
            m_az.messaggi.join(u'\n').contains(QStringLiteral("Le stampe sono state salvate nei file:\r\n") +
                                               righe.join(QStringLiteral("\r\n"))))
            << m_az.messaggi.join(u'\n').toStdString();
        Chiudi(f);
    }
}

// The automatic-PDF box of the destination dialog follows "Usa PdfCreator" of the PDF and e-mail
// panel at once, without closing and opening the dialog again: saved ticked, the box is there and
// the print goes to the automatic PDF; confirmed cleared, the box goes, cleared, and the print has
// its printer back.
TEST_F(PercorsoStampa, CasellaPdfAutomaticoSegueUsaPdfCreator)
{
    m_menu->server().impostaParametro(QStringLiteral("UsaPdfCreator"), Variant(QStringLiteral("N")));
    QPointer<FrmStaRegIva> f = Apri();
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(0)->click();
        EXPECT_FALSE(d.ChePdfAutom->isVisibleTo(&d));
        d.ComParIniPE->click();
        d.ChePdfEmailVal.value(1)->click();
        d.ComPESalva->click();
        EXPECT_TRUE(d.ChePdfAutom->isVisibleTo(&d));
        d.ChePdfAutom->click();
        EXPECT_TRUE(d.ChePdfAutom->isChecked());
    });
    EXPECT_TRUE(f->ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool());
    EXPECT_EQ(f->ogOpzSta->osNomeStampante, QStringLiteral("PDFCreator"));
    Stampa(f);
    const QString pdf = m_dir.filePath(QStringLiteral("pdf/StampeFiscaliRegIva_%1.pdf"))
                            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(QFile::exists(pdf))
        << QDir(m_dir.filePath(QStringLiteral("pdf"))).entryList().join(u' ').toStdString();

    Destinazione(f, [&](FrmSceltaStam &d) {
        d.ComParIniPE->click();
        d.ChePdfEmailVal.value(1)->click();
        d.ComPEOk->click();
        EXPECT_FALSE(d.ChePdfAutom->isVisibleTo(&d));
        EXPECT_FALSE(d.ChePdfAutom->isChecked());
    });
    EXPECT_FALSE(f->ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool());
    EXPECT_NE(f->ogOpzSta->osNomeStampante, QStringLiteral("PDFCreator"));
    Chiudi(f);
}

// "Colonne: 80" chosen in the dialog for a register whose line needs 118 characters: the print is
// refused with a message naming that width, and no file is written; with 118 it is printed.
TEST_F(PercorsoStampa, TestoFissoPiuStrettoDelRegistroRifiutato)
{
    QPointer<FrmStaRegIva> f = Apri();
    const QString file = m_dir.filePath(QStringLiteral("registro.txt"));
    Destinazione(f, [&](FrmSceltaStam &d) {
        d.OptStampaSu.value(3)->click();
        d.codFile = [&](const QString &, const QString &, const QString &, int &) { return file; };
        d.ComOpz.value(3)->click();
        Scrivi(d.TxtFisColonne, QStringLiteral("80"));
    });
    Stampa(f);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(m_az.messaggi.join(u'\n').contains(QStringLiteral(
        "Le righe di questa stampa a lunghezza fissa richiedono 118 colonne, ne sono impostate 80: "
        "andrebbero a capo.")))
        << m_az.messaggi.join(u'\n').toStdString();
    Destinazione(f, [&](FrmSceltaStam &d) { Scrivi(d.TxtFisColonne, QStringLiteral("118")); });
    Stampa(f);
    EXPECT_TRUE(QFile::exists(file));
    Chiudi(f);
}

// The same mistake on a final print: refused before any page, it leaves the book as it was (its
// entries not marked, its counters, this terminal's phase 0) and the next opening offers no
// recovery but the last selections; with 118 columns the final print goes through.
TEST_F(PercorsoStampa, StampaDefinitivaPiuStrettaDelRegistroNonLasciaNulla)
{
    const QString prima = m_az.Stati() + QStringLiteral("\n") + m_az.Contatori();
    QPointer<FrmStaRegIva> f = Apri();
    const QString file = m_dir.filePath(QStringLiteral("registro.txt"));
    auto suFile = [&](const QString &colonne) {
        Destinazione(f, [&](FrmSceltaStam &d) {
            d.OptStampaSu.value(3)->click();
            d.codFile = [&](const QString &, const QString &, const QString &, int &) { return file; };
            d.ComOpz.value(3)->click();
            Scrivi(d.TxtFisColonne, colonne);
            d.ComSalOpz->click();
        });
    };
    suFile(QStringLiteral("80"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    Stampa(f);
    const QString messaggi = m_az.messaggi.join(u'\n');
    EXPECT_TRUE(messaggi.contains(QStringLiteral("richiedono 118 colonne, ne sono impostate 80")))
        << messaggi.toStdString();
    EXPECT_FALSE(messaggi.contains(QStringLiteral("recupero"))) << messaggi.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(m_az.errori, QStringList());
    EXPECT_EQ(m_az.Stati() + QStringLiteral("\n") + m_az.Contatori(), prima);
    EXPECT_EQ(m_az.Fasi(), QStringLiteral("T1 0"));
    Chiudi(f);

    f = Apri();
    ASSERT_TRUE(Attendi([&] { return f->Sel().giFaseIniReg != 0 || !f->Recupero().isNull(); }));
    EXPECT_TRUE(f->Recupero().isNull());
    EXPECT_EQ(f->Sel().giFaseIniReg, 100);
    EXPECT_EQ(f->ogOpzSta->oiFisColonne, 80);
    suFile(QStringLiteral("118"));
    f->Txt(40)->setText(QStringLiteral("V"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    Stampa(f);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_az.errori, QStringList());
    EXPECT_EQ(m_az.Fasi(), QStringLiteral("T1 0"));
    EXPECT_EQ(m_az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    EXPECT_GT(m_az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'S'")),
              0);
    Chiudi(f);
}

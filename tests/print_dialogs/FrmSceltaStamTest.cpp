/*
 * Drives the print options dialog through its widgets and checks what it writes back into m_opz.
 * Most tests fill m_opz, open the dialog with the fixture's Apri, click or type, then compare the
 * options with the widgets; the loops delete the dialog after each case. Where a message box is
 * expected, a RispondiModali is created before the step that opens it. Tests that call
 * FrmSceltaStam::Apri run the dialog modally, so they queue the closing click in a timer first.
 */
#include "AmbienteDialogoTest.h"
#include "FileIni.h"
#include "modHTMLHelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace
{

class SceltaStam : public AmbienteDialogo
{
};

// Looks the printer up by the name in column 1, since the order of the rows is not fixed here;
// gives -1 if the name is absent. Each row must have an item in that column.
int RigaDi(QTableWidget *g, const QString &nome)
{
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->item(r, 1)->text() == nome)
            return r;
    }
    return -1;
}

// A real click moves the current cell and then reports the click. Emitting the signal by hand does
// only the second, so the cell is moved first.
void Clicca(QTableWidget *g, int riga)
{
    g->setCurrentCell(riga, 1);
    emit g->cellClicked(riga, 1);
}

} // namespace

TEST_F(SceltaStam, OgniDestinazioneScriveStaVidEVidParOk)
{
    struct Caso {
        int dest;
        bool vidParOk;
    };
    for (const Caso c : {Caso{0, false}, Caso{1, true}, Caso{2, false}, Caso{3, false}}) {
        m_opz.obVidParOk = false;
        // Start from a different destination, so that the click is a real change of radio button:
        // case 0 starts from 2, the others from 0.
        m_opz.oiStaVid = c.dest == 0 ? 2 : 0;
        FrmSceltaStam &d = Apri();
        d.OptStampaSu.value(c.dest)->click();
        EXPECT_EQ(m_opz.oiStaVid, c.dest);
        EXPECT_EQ(m_opz.obVidParOk, c.vidParOk) << "destinazione " << c.dest;
        // Choosing a destination enables its own options frame and disables the other three.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.FraOpz.value(i)->isEnabled(), i == c.dest);
        EXPECT_EQ(d.OptStampaSu.value(c.dest)->objectName(), QStringLiteral("OptStampaSu(%1)").arg(c.dest));
        delete &d;
    }
}

TEST_F(SceltaStam, AprireSuOpzioniVideoMetteVidParOk)
{
    // Nothing is clicked here: opening the dialog on destination 1 must set the flag by itself.
    m_opz.oiStaVid = 1;
    FrmSceltaStam &d = Apri();
    EXPECT_TRUE(m_opz.obVidParOk);
    EXPECT_TRUE(d.OptStampaSu.value(1)->isChecked());
    EXPECT_EQ(d.LabStaAttuale->text(), QStringLiteral("Video"));
}

TEST_F(SceltaStam, DestinazioneVietataRestaScelta)
{
    // The destination is disabled while the options already select it. Its button can no longer be
    // pressed, but it stays checked and its frame stays usable, so opening the dialog does not
    // change the caller's choice.
    m_opz.ImpostaDisab(2, true);
    m_opz.oiStaVid = 2;
    m_opz.osFileName = QStringLiteral("/tmp/a.csv");
    FrmSceltaStam &d = Apri();
    EXPECT_FALSE(d.OptStampaSu.value(2)->isEnabled());
    EXPECT_TRUE(d.OptStampaSu.value(2)->isChecked());
    EXPECT_TRUE(d.FraOpz.value(2)->isEnabled());
}

TEST_F(SceltaStam, RifiutaMentreUnaStampaECorso)
{
    // With a print under way VisDecodOk shows its message and returns false. The dialog is left
    // loaded but hidden, which is why Caricata is still true at the end.
    m_staAtt = 1;
    RispondiModali r;
    r.Premi(QStringLiteral("OK"));
    FrmSceltaStam &d = FrmSceltaStam::Carica();
    d.ogOpzSta = &m_opz;
    EXPECT_FALSE(d.VisDecodOk());
    ASSERT_EQ(r.Testi().size(), 1);
    EXPECT_EQ(r.Testi().at(0),
              QStringLiteral("C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(FrmSceltaStam::Caricata());
}

TEST_F(SceltaStam, StampanteSenzaCassettiDaSoloIlDefault)
{
    m_opz.ScriviValore(QStringLiteral("NumCassetto"), 2, Variant(qint16(7)));
    m_opz.ScriviValore(QStringLiteral("NumTipoCarta"), 2, Variant(qint16(8)));
    FrmSceltaStam &d = Apri();
    // The laser offers tray 7, right-aligned in six characters, and the current paper.
    ASSERT_EQ(d.cboCassetti->count(), 3);
    EXPECT_EQ(d.cboCassetti->itemText(2), QStringLiteral("     7 - Automatico"));
    EXPECT_EQ(d.cboCassetti->currentIndex(), 2);
    EXPECT_EQ(d.cboTipoCarta->itemText(1), QStringLiteral("9 - A4 (ATTUALE)"));
    EXPECT_EQ(d.cboTipoCarta->currentText(), QStringLiteral("8 - A3"));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("NumCassetto")).toLong(), 7);

    // This printer offers no trays, so the list shrinks to the default entry. The stored tray 7
    // and paper 8 must go back to 0, or the options would keep numbers chosen for the other
    // printer.
    Clicca(d.GriPri, RigaDi(d.GriPri, QStringLiteral("Etichette")));
    EXPECT_EQ(m_opz.osNomeStampante, QStringLiteral("Etichette"));
    EXPECT_EQ(m_opz.osNomePorta, QStringLiteral("parallel:/dev/lp0"));
    ASSERT_EQ(d.cboCassetti->count(), 1);
    EXPECT_EQ(d.cboCassetti->currentText(), QStringLiteral("Nessuna impostazione - Default"));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("NumCassetto")).toLong(), 0);
    EXPECT_EQ(d.cboTipoCarta->currentIndex(), 0);
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("NumTipoCarta")).toLong(), 0);
    EXPECT_EQ(d.labTotStamp->text(), QStringLiteral("3"));

    // Going back fills the lists again. What is stored is the number in the entry's text, not its
    // index: entry 2 gives tray 7, and entry 1 gives paper 9.
    Clicca(d.GriPri, RigaDi(d.GriPri, QStringLiteral("Laser")));
    d.cboCassetti->setCurrentIndex(2);
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("NumCassetto")).toLong(), 7);
    d.cboTipoCarta->setCurrentIndex(1);
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("NumTipoCarta")).toLong(), 9);
}

TEST_F(SceltaStam, StampantePredefinitaLasciaIlNomeVuotoEPrendeLaPorta)
{
    m_opz.osNomeStampante = QStringLiteral("Laser");
    FrmSceltaStam &d = Apri();
    // The name is cleared rather than replaced, so an empty name stands for the default printer,
    // while the port becomes the one that "Etichette" has in the test above.
    d.ComUsaDef->click();
    EXPECT_EQ(m_opz.osNomeStampante, QString());
    EXPECT_EQ(m_opz.osNomePorta, QStringLiteral("parallel:/dev/lp0"));
}

TEST_F(SceltaStam, PagineGemelleEControlliDiChiusura)
{
    struct Caso {
        int destinazione;
        QString da, a, file, messaggio;
    };
    const QString nomeFile =
        QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file.");
    const QString pagine = QStringLiteral("Selezione Pagina Da maggiore di Pagina A");
    // Destination, first page, last page, file name and expected message; an empty message means
    // that the dialog must close. Destinations 2 and 3 are refused without a file name, 0 and 1
    // when the first page is beyond the last, as with 5 and 2.
    const Caso casi[] = {
        {2, QString(), QString(), QString(), nomeFile},
        {3, QString(), QString(), QString(), nomeFile},
        {0, QStringLiteral("5"), QStringLiteral("2"), QString(), pagine},
        {1, QStringLiteral("5"), QStringLiteral("2"), QString(), pagine},
        {0, QStringLiteral("3"), QString(), QString(), QString()}, // no last page: no bound
        {0, QString(), QStringLiteral("4"), QString(), QString()},
        {2, QString(), QString(), QStringLiteral("/tmp/x.csv"), QString()},
    };
    for (const Caso &c : casi) {
        // Fresh options for each row, so that pages or names from the row before cannot decide the
        // result.
        m_opz = OpzSta();
        m_opz.oiStaVid = c.destinazione;
        m_opz.osFileName = c.file;
        FrmSceltaStam &d = Apri();
        // The printer frame's fields, and their twins in the preview frame follow.
        d.txt.value(10)->setText(c.da);
        Esci(d.txt.value(10));
        d.txt.value(20)->setText(c.a);
        Esci(d.txt.value(20));
        EXPECT_EQ(d.txt.value(30)->text(), c.da);
        EXPECT_EQ(d.txt.value(40)->text(), c.a);
        // An empty field must read as 0 in the options, which is also what toInt() gives for an
        // empty text.
        EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("PaginaDa")).toInteger(), c.da.toInt());
        RispondiModali r;
        // An answer is queued just for the rows that expect a refusal.
        if (!c.messaggio.isEmpty())
            r.Premi(QStringLiteral("OK"));
        d.close();
        EXPECT_EQ(d.isVisible(), !c.messaggio.isEmpty()) << c.da.toStdString() << "-" << c.a.toStdString();
        // value(0) is an empty string when no box was answered, so the same comparison covers
        // refused and accepted rows.
        EXPECT_EQ(r.Testi().value(0), c.messaggio);
        delete &d;
    }
}

TEST_F(SceltaStam, CampoPaginaSbagliatoSegnatoInEntrambiIFrame)
{
    FrmSceltaStam &d = Apri();
    // Typed in the preview frame this time. Even a text that is not a number is copied to the twin
    // field 10, which must turn red as well.
    d.txt.value(30)->setText(QStringLiteral("x1"));
    Esci(d.txt.value(30));
    EXPECT_EQ(d.txt.value(10)->text(), QStringLiteral("x1"));
    EXPECT_EQ(d.txt.value(10)->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(SceltaStam, CambiaFattoreDiVisualizzazione)
{
    AmbienteDialoghi::Attuale().gdRisVidSta = 1.5;
    // Takes the place of the window that changes the view factor. The scale goes in and out as a
    // percentage of the screen factor: 1 / 1.5 gives 67 on entry, and the 100 handed back becomes
    // 100 % of 1.5, that is odFatt 1.5 and the label "150".
    AmbienteDialoghi::Attuale().grandezzaVisualizzazione = [](QWidget *, int &scala, int &memVid) {
        EXPECT_EQ(scala, 67); // a factor of 0 counts as 1, relative to the screen factor 1.5
        scala = 100;
        memVid = 0;
        return true;
    };
    m_opz.odFatt = 0;
    m_opz.oiStaVid = 1;
    FrmSceltaStam &d = Apri();
    d.ComOpz.value(1)->click();
    EXPECT_DOUBLE_EQ(m_opz.odFatt, 1.5);
    EXPECT_EQ(m_opz.obMemVid, 0);
    EXPECT_EQ(d.labFatt->text(), QStringLiteral("150"));
    EXPECT_EQ(d.LabMemVid->text(), QStringLiteral("No"));
}

TEST_F(SceltaStam, FileEFormati)
{
    struct Caso {
        int versione, filtro, formato;
        QString primoFiltro;
    };
    // Excel version, filter picked, expected format and first filter offered. The same filter
    // index means different formats: with Excel present filter 1 gives format 2, while with
    // version -1 there is no Excel filter in front and filter 1 gives format 0.
    const Caso casi[] = {
        {16, 1, 2, QStringLiteral("Formato Excel|*.xlsx")},
        {11, 1, 2, QStringLiteral("Formato Excel|*.xls")},
        {16, 3, 1, QStringLiteral("Formato Excel|*.xlsx")},
        {-1, 1, 0, QStringLiteral("Compatibile Excel|*.csv;*.txt")},
        {-1, 2, 1, QStringLiteral("Compatibile Excel|*.csv;*.txt")},
    };
    for (const Caso &c : casi) {
        AmbienteDialoghi::Attuale().versioneExcel = [v = c.versione] { return v; };
        m_opz = OpzSta();
        m_opz.oiStaVid = 2;
        FrmSceltaStam &d = Apri();
        QString filtroVisto;
        // Replaces the file chooser and returns the picked filter through indice. It captures this
        // pass's locals by reference, so the dialog that holds it is deleted before the pass ends.
        d.codFile = [&](const QString &titolo, const QString &filtro, const QString &, int &indice) {
            EXPECT_EQ(titolo, QStringLiteral("Nome del file di stampa"));
            filtroVisto = filtro;
            indice = c.filtro;
            return QStringLiteral("/tmp/registro.x");
        };
        d.ComOpz.value(2)->click();
        EXPECT_TRUE(filtroVisto.startsWith(c.primoFiltro)) << filtroVisto.toStdString();
        EXPECT_EQ(m_opz.oiFileForm, c.formato);
        EXPECT_EQ(m_opz.osFileName, QStringLiteral("/tmp/registro.x"));
        // The check box has a meaning for formats 1 and 2 and is disabled for format 0.
        EXPECT_EQ(d.CheNumNoForm->isEnabled(), c.formato != 0);
        delete &d;
    }
}

TEST_F(SceltaStam, SeparatoreEQualificatore)
{
    m_opz.oiStaVid = 2;
    m_opz.oiFileForm = 1;
    // Opening maps the stored texts to buttons: the comma to separator 2, the empty qualifier to
    // 2. The clicks below test the opposite way, with a tab for separator 0 and an apostrophe for
    // qualifier 1.
    m_opz.osSepCampi = QStringLiteral(",");
    m_opz.osDelimStr = QString();
    FrmSceltaStam &d = Apri();
    EXPECT_TRUE(d.OptSepCampi.value(2)->isChecked());
    EXPECT_TRUE(d.OptDelimStr.value(2)->isChecked());
    d.OptSepCampi.value(0)->click();
    d.OptDelimStr.value(1)->click();
    EXPECT_EQ(m_opz.osSepCampi, QStringLiteral("\t"));
    EXPECT_EQ(m_opz.osDelimStr, QStringLiteral("'"));
}

TEST_F(SceltaStam, PortaOFileALunghezzaFissa)
{
    m_opz.oiStaVid = 3;
    FrmSceltaStam &d = Apri();
    Clicca(d.GriPorte, 1);
    // The queue, not its port: the print system sends raw text to a queue by its name.
    EXPECT_EQ(m_opz.osFisFileName, QStringLiteral("Etichette"));
    EXPECT_EQ(d.GriPorte->item(1, 2)->text(), QStringLiteral("parallel:/dev/lp0"))
        << "the port stays in view";
    // osFisFileName holds either a queue name or a file name, and this flag tells which: picking a
    // row in the grid sets it, picking a file below clears it.
    EXPECT_TRUE(m_opz.obFisStampante);
    d.codFile = [](const QString &, const QString &filtro, const QString &, int &indice) {
        EXPECT_EQ(filtro, QStringLiteral("Testo|*.txt"));
        indice = 1;
        return QStringLiteral("/tmp/fisso.txt");
    };
    d.ComOpz.value(3)->click();
    EXPECT_EQ(m_opz.osFisFileName, QStringLiteral("/tmp/fisso.txt"));
    EXPECT_FALSE(m_opz.obFisStampante);
    d.TxtFisColonne->setText(QStringLiteral("132"));
    Esci(d.TxtFisColonne);
    d.TxtFisCodIniComp->setText(QStringLiteral("27,15"));
    Esci(d.TxtFisCodIniComp);
    EXPECT_EQ(m_opz.oiFisColonne, 132);
    EXPECT_EQ(m_opz.osFisCodIniComp, QStringLiteral("27,15"));
    // No answer is queued: destination 3 now has a file name, so closing must raise no message.
    RispondiModali r;
    d.close();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(SceltaStam, ApriMostraModaleEScaricaAllaChiusura)
{
    m_opz.oiStaVid = 1;
    // Apri does not return until the dialog closes, so the closing click has to be queued
    // beforehand. The Caricata check keeps Carica from loading a new dialog if none is there.
    QTimer::singleShot(50, [] {
        if (FrmSceltaStam::Caricata())
            FrmSceltaStam::Carica().ComChiudi->click();
    });
    EXPECT_TRUE(FrmSceltaStam::Apri(m_opz));
    // The closed dialog is freed by a deferred deletion. These events are sent by hand because no
    // event loop is running once Apri has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmSceltaStam::Caricata());
}

// The dialog reads its options each time it becomes the active window, and runs none of the program's
// events meanwhile: one of them may be the window system's next activation, which Qt would then handle
// inside the one still in progress (the program ended by a segmentation fault there, under a window
// manager, when a click on the blocked window came while the dialog was being activated).
TEST_F(SceltaStam, LAttivazioneNonFaGirareAltriEventi)
{
    // Hands the dialog its activation itself, so as to know when the dialog is done with it; an event
    // posted as the activation arrives runs only after.
    class Osservatore : public QObject
    {
    public:
        bool attivata = false;
        bool dentro = false;

    protected:
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *d = qobject_cast<FrmSceltaStam *>(o);
            // ActivationChange also comes when a window loses activation, hence the isActiveWindow
            // test. m_inConsegna lets the event sent by hand below through; without it this filter
            // would catch that event again and call itself without end.
            if (!d || e->type() != QEvent::ActivationChange || m_inConsegna || !d->isActiveWindow())
                return false;
            attivata = true;
            // Queued before the delivery starts. If the dialog runs events while it handles its
            // activation, this call runs with m_inConsegna still true and dentro stays true for
            // good; otherwise it runs later and changes nothing.
            QMetaObject::invokeMethod(
                this, [this] { dentro = dentro || m_inConsegna; }, Qt::QueuedConnection);
            m_inConsegna = true;
            QCoreApplication::sendEvent(o, e);
            m_inConsegna = false;
            // The dialog has already had the event through sendEvent, so Qt must not deliver it a
            // second time.
            return true;
        }

    private:
        bool m_inConsegna = false;
    } osservatore;
    // Installed on the application because the dialog does not exist yet; the filter sees the
    // events of all its objects.
    qApp->installEventFilter(&osservatore);
    m_opz.oiStaVid = 1;
    QTimer::singleShot(50, [] {
        if (FrmSceltaStam::Caricata())
            FrmSceltaStam::Carica().ComChiudi->click();
    });
    EXPECT_TRUE(FrmSceltaStam::Apri(m_opz));
    // Runs a queued check that the dialog's own loop may have left behind, before the result is
    // read.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&osservatore);
    // Without a seen activation the next check would pass while proving nothing.
    EXPECT_TRUE(osservatore.attivata);
    EXPECT_FALSE(osservatore.dentro);
}

TEST_F(SceltaStam, FotografieDiOgniFrame)
{
    const QString cartella = qEnvironmentVariable("SF_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    // Takes one picture of each destination at screen factors 1.0 and 1.5, and puts the factor in
    // the file name.
    for (const auto &[fattore, nome] :
         {std::pair{1.0, QStringLiteral("100")}, std::pair{1.5, QStringLiteral("150")}}) {
        // The frame gives the factor of the key "StaVid".
        AmbienteDialoghi::Attuale().fattoreSchermo = [f = fattore](QWidget *, const QString &chiave,
                                                                   const QSize &) {
            return chiave == QLatin1String("StaVid") ? f : 1.0;
        };
        const QStringList frame = {QStringLiteral("stampante"), QStringLiteral("video"),
                                   QStringLiteral("file"), QStringLiteral("fissa")};
        for (int i = 0; i < 4; ++i) {
            m_opz = OpzSta();
            m_opz.oiStaVid = i;
            m_opz.osFileName = QStringLiteral("/home/utente/stampe/registro.xlsx");
            m_opz.osFisFileName = QStringLiteral("parallel:/dev/lp0");
            FrmSceltaStam &d = Apri();
            if (i == 0)
                d.OptStampaSu.value(0)->click();
            const QString file = cartella + QStringLiteral("/FrmSceltaStam_%1_%2.png").arg(frame.at(i), nome);
            EXPECT_TRUE(d.grab().save(file)) << file.toStdString();
            // The two extra panels are pictured once per factor. The save panel is hidden again
            // before the second one is opened, so that the two do not share a picture.
            if (i == 0) {
                d.ComSalOpz->click();
                d.grab().save(cartella + QStringLiteral("/FrmSceltaStam_salva_%1.png").arg(nome));
                d.PicSalPar->hide();
                d.ComParIniPE->click();
                d.grab().save(cartella + QStringLiteral("/FrmSceltaStam_pdfemail_%1.png").arg(nome));
            }
            // The width is fixed by the test at factor 1.5 only.
            if (nome == u"150") {
                EXPECT_EQ(d.width(), 1086);
            }
            delete &d;
        }
    }
}

// F1 opens the dialog's help page (context 88); a double-click on "Stampa su: " sets the hidden
// option; closing the dialog ends with the frame's close request.
TEST_F(SceltaStam, AiutoOpzioneNascostaERichiestaDiChiusura)
{
    QFile mappa(m_dir.filePath(QStringLiteral("aiuto.map")));
    ASSERT_TRUE(mappa.open(QIODevice::WriteOnly));
    // Each line maps a help context to a page. The second entry shows that the page is picked by
    // its number and not just because it is the only one.
    mappa.write("88=scelta-stampa.html\n62=stampa-griglia.html\n");
    mappa.close();
    modHTMLHelp::ImpostaFileHelp(mappa.fileName());
    QList<QUrl> aperte;
    // Records the address instead of opening a browser; true reports it as opened.
    modHTMLHelp::ImpostaApritore([&](const QUrl &u) {
        aperte << u;
        return true;
    });
    int chiusure = 0;
    AmbienteDialoghi::Attuale().richiestaChiusura = [&](int immediata) {
        EXPECT_EQ(immediata, 0);
        ++chiusure;
    };
    m_opz.oiStaVid = 1;
    // Fires inside the modal loop that Apri starts, so Carica hands back the dialog on screen.
    QTimer::singleShot(0, [] {
        FrmSceltaStam &d = FrmSceltaStam::Carica();
        // F1 is pressed in a field rather than on the dialog itself, so the help must work from a
        // child widget.
        d.txt.value(30)->setFocus();
        QTest::keyClick(d.txt.value(30), Qt::Key_F1);
        QTest::mouseDClick(d.Fra.value(0), Qt::LeftButton, {}, QPoint(4, 4));
        d.ComChiudi->click();
    });
    EXPECT_TRUE(FrmSceltaStam::Apri(m_opz));
    ASSERT_EQ(aperte.size(), 1);
    EXPECT_TRUE(aperte.first().toString().endsWith(QStringLiteral("scelta-stampa.html")))
        << aperte.first().toString().toStdString();
    EXPECT_TRUE(m_opz.obOpzNascosta);
    EXPECT_EQ(chiusure, 1);
    // The opener and the help file are global, and the opener holds a reference to the local list,
    // so both are cleared before that list goes away.
    modHTMLHelp::ImpostaApritore({});
    modHTMLHelp::ImpostaFileHelp(QString());
}

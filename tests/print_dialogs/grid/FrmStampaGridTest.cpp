// The list-print dialogs: controls, choices handed to the print, refusal of a second print,
// the automatic PDF name, and the caller contract of FrmComlinStampa.
#include "BancoGriglia.h"

#include "FrmComlinStampa.h"
#include "FrmStampaGrid.h"
#include "GlobaliStampa.h"
#include "IComlinStampa.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtStampaGrid.h"
#include "modHTMLHelp.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

namespace
{
// Printer services for the automatic PDF: a pattern with placeholders, no real printer.
class ServiziPdf : public ServiziStampanti
{
public:
    // Pattern handed out as the PDF name; it has to be filled before the print starts, because the
    // dialog reads it through LeggiParEmail.
    QString modello;
    int preparaEmail = 0;
    QString NomeStampanteCorrente() override { return QStringLiteral("Ufficio"); }
    bool ImpostaStampante(OpzSta &, bool) override { return true; }
    QString LeggiParEmail(const QString &psNome) override
    {
        // A parameter other than the PDF name reads as a null string, so the pattern cannot turn
        // up in some other setting.
        return psNome == u"PdfNomeFile" ? modello : QString();
    }
    void PreparaEmail(const QString &) override { ++preparaEmail; }
};

// Refills the model with two rows on each call and opens the dialog on it without printing: the
// job starts when CmdStampa is clicked. A test can therefore change options or swap the back end
// between this call and the click.
void ApriDialogo(QStandardItemModel &m, FinestraProva &f, const QString &chiave, int orientamento,
                 const QString &tipo = QString())
{
    ModelloCassa(m, *f.griglia, 2);
    UtStampaGrid::StampaGriglia(&m, chiave, true, 0, orientamento, tipo, -1, -1, QStringLiteral("NoTitolo"),
                                0, -1, 0, 0);
}
} // namespace

TEST_F(BancoGriglia, DialogoControlliESchermata)
{
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa dati della griglia"));
    EXPECT_TRUE(d.isVisible());
    for (const char *nome :
         {"fraOrientamento", "OptOrientamento(0)", "OptOrientamento(1)", "FraTipSta", "OptTipsta(0)",
          "OptTipsta(1)", "CmdSceFont", "comSceStam", "labStaAttuale", "CmdStampa", "CmdEsci"})
        EXPECT_NE(d.findChild<QWidget *>(QString::fromLatin1(nome)), nullptr) << nome;
    // -2 proposes landscape; the kind keeps "Tutte le colonne ".
    EXPECT_TRUE(d.OptOrientamento[0]->isChecked());
    // The button's index is not the value it yields: orientation button 0 gives 2 and button 1
    // gives 1, while kind button 0 gives "V" and button 1 gives "T".
    EXPECT_TRUE(d.OptTipsta[1]->isChecked());
    EXPECT_EQ(d.Orientamento(), 2);
    EXPECT_EQ(d.TipoSta(), QStringLiteral("T"));
    d.OptOrientamento[1]->setChecked(true);
    d.OptTipsta[0]->setChecked(true);
    EXPECT_EQ(d.Orientamento(), 1);
    EXPECT_EQ(d.TipoSta(), QStringLiteral("V"));
    d.OpzStaGrid().ImpostaDefault(OpzSta::Stampante, true);
    d.VisStaAttuale();
    EXPECT_EQ(d.labStaAttuale->text(), QStringLiteral("Stampante: "));

    // Pending layout and paint events run first, so that the picture shows the finished dialog.
    // SF_BUILD_DIR has to be set by whoever runs the test, as the path is built from it.
    QCoreApplication::processEvents();
    const QString dir = qEnvironmentVariable("SF_BUILD_DIR") + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    // Puts back the choices the dialog opened with, since the checks above left it on portrait and
    // "V".
    d.OptOrientamento[0]->setChecked(true);
    d.OptTipsta[1]->setChecked(true);
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/FrmStampaGrid.png")));

    // The same key keeps the dialog as the user left it; another key loads it afresh.
    d.OptOrientamento[1]->setChecked(true);
    // The call proposes landscape again with -2, yet portrait has to stay checked: for a known key
    // the user's choice wins over the caller's proposal.
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    EXPECT_EQ(&FrmStampaGrid::Carica(), &d);
    EXPECT_TRUE(d.OptOrientamento[1]->isChecked());
    // With a new key -2 counts again. The dialog is fetched once more instead of through d, so the
    // check does not depend on the instance being the same.
    ApriDialogo(modello, *finestra, QStringLiteral("AltraStampa"), -2);
    EXPECT_TRUE(FrmStampaGrid::Carica().OptOrientamento[0]->isChecked());
}

TEST_F(BancoGriglia, DialogoPassaOrientamentoETipoAllaStampa)
{
    struct Caso {
        // Indexes of the radio buttons to press, not the values expected from them: {0, 0} must
        // start the job with orientation 2 and kind "V", {1, 1} with 1 and "T".
        int opzOrient, opzTipo;
        const char *chiamata;
        const char *tipo;
    };
    for (const Caso &c : {Caso{0, 0, "AvviaLavoro(2)", "V"}, Caso{1, 1, "AvviaLavoro(1)", "T"}}) {
        // Emptied for each case, otherwise a call recorded by the one before could satisfy the
        // search in reg.chiamate.
        reg = Registrazione();
        ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
        FrmStampaGrid &d = FrmStampaGrid::Carica();
        d.OpzStaGrid().ImpostaDefault(OpzSta::Video, true);
        // Both choices are made explicitly because the key is the same in each case, and a dialog
        // reopened with its key comes back as it was left.
        d.OptOrientamento[c.opzOrient]->setChecked(true);
        d.OptTipsta[c.opzTipo]->setChecked(true);
        // The job takes ownership of the back end, so each print needs a new one, installed before
        // the click. What it saw survives in reg.
        UtStampaGrid::StaGrid().UsaUscita(std::make_unique<UscitaCopiata>(&reg));
        d.CmdStampa->click();
        EXPECT_TRUE(reg.chiamate.contains(QString::fromLatin1(c.chiamata))) << c.chiamata;
        EXPECT_EQ(UtStampaGrid::gsTipoStaGrid, QString::fromLatin1(c.tipo));
        EXPECT_FALSE(d.isVisible()) << "a print hides the dialog";
    }
    // With the kind frame hidden by the caller the print goes on with the design's "T".
    reg = Registrazione();
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2, QStringLiteral("X"));
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    EXPECT_TRUE(d.FraTipSta->isHidden());
    UtStampaGrid::StaGrid().UsaUscita(std::make_unique<UscitaCopiata>(&reg));
    d.CmdStampa->click();
    EXPECT_EQ(UtStampaGrid::gsTipoStaGrid, QStringLiteral("T"));
}

TEST_F(BancoGriglia, UnaStampaAllaVolta)
{
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    // Plays the part of a print already running. It is set once the dialog is open, so that the
    // refusal comes from the click on CmdStampa.
    giStaAtt = 1;
    // Must exist before the click: the message box is modal and holds the click until someone
    // answers it.
    RispostaModale risposte({QStringLiteral("OK")});
    FrmStampaGrid::Carica().CmdStampa->click();
    EXPECT_EQ(risposte.testi, QStringList{QStringLiteral("Si può lanciare solo una stampa alla volta")});
    // The refusal comes before the first phase and before a job is created, so the window gets no
    // call-back and ggStaGrid stays null.
    EXPECT_TRUE(finestra->fasi.isEmpty());
    EXPECT_EQ(UtStampaGrid::ggStaGrid, nullptr);
}

TEST_F(BancoGriglia, NomePdfAutomaticoConSegnaposto)
{
    ServiziPdf servizi;
    // The code's placeholder appears twice, so replacing just the first occurrence would fail. The
    // name becomes OpRilIvaVer_yyyyMMdd_OpRilIvaVer, with today's date in the middle, inside the
    // temporary folder.
    servizi.modello = m_dir.filePath(QStringLiteral("§CodSta§_§DataRov§_§CodSta§"));
    // The global now points to a local object, so it has to be set back before the test returns.
    // The checks in between are EXPECTs, which do not leave the function early.
    GlobaliStampa::Attuale().ggServiziStampanti = &servizi;
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    OpzSta &o = d.OpzStaGrid();
    o.ImpostaDefault(OpzSta::Stampante, true);
    o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    o.ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(true));
    d.CmdStampa->click();
    const QString oggi = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString atteso =
        m_dir.filePath(QStringLiteral("OpRilIvaVer_") + oggi + QStringLiteral("_OpRilIvaVer"));
    // The option keeps the name without extension; ".pdf" appears on the written file alone.
    EXPECT_EQ(o.LeggiValore(QStringLiteral("PdfNomeFile")).toString(), atteso);
    EXPECT_EQ(servizi.preparaEmail, 1);
    // The engine wrote the PDF in the user's folder of the pattern.
    EXPECT_TRUE(QFile::exists(atteso + QStringLiteral(".pdf")));

    // Another destination: no PDF name, no e-mail.
    o.ImpostaDefault(OpzSta::Video, true);
    // Switched on again so that the destination by itself decides that no name is made. The name
    // left by the first print must be gone as well, and the e-mail counter must stay at 1.
    o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    reg = Registrazione();
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    UtStampaGrid::StaGrid().UsaUscita(std::make_unique<UscitaCopiata>(&reg));
    FrmStampaGrid::Carica().CmdStampa->click();
    EXPECT_TRUE(o.LeggiValore(QStringLiteral("PdfNomeFile")).isEmpty());
    EXPECT_EQ(servizi.preparaEmail, 1);
    GlobaliStampa::Attuale().ggServiziStampanti = &m_servizi;
}

TEST_F(BancoGriglia, DialogoListaChiamaIlChiamante)
{
    // Stands in for a window that prints its own list: the dialog does not print here but hands
    // font, orientation and kind to AvviaStampa.
    struct Chiamante : IComlinStampa {
        Stampa lavoro;
        int chiamate = 0, orient = 0;
        QString tipo;
        Stampa &ogSta() override { return lavoro; }
        void AvviaStampa(FontSta &pgFont, int piOrientamento, const QString &psTipoSta) override
        {
            ++chiamate;
            orient = piOrientamento;
            tipo = psTipoSta;
            // The font arrives by reference; this change must be visible in the dialog's
            // mgFontGrid after the click.
            pgFont.Size = 14;
        }
    } chiamante;
    FrmComlinStampa d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa dati della lista"));
    EXPECT_NE(d.findChild<QPushButton *>(QStringLiteral("ComUsaDef")), nullptr);
    EXPECT_EQ(d.mgFontGrid.Name, QStringLiteral("Arial"));
    d.OpzStaGrid().ImpostaDefault(OpzSta::Video, true);
    // Has to be set before each click on CmdStampa, because the dialog clears it when the print is
    // over.
    d.ogComlin = &chiamante;
    d.OptOrientamento[0]->setChecked(true);
    d.CmdStampa->click();
    EXPECT_EQ(chiamante.chiamate, 1);
    EXPECT_EQ(chiamante.orient, 2);
    EXPECT_EQ(chiamante.tipo, QStringLiteral("T"));
    // The addresses are compared: the caller's job points to the dialog's own options, not to a
    // copy, and so relies on the dialog being alive while it uses them.
    EXPECT_EQ(chiamante.lavoro.ogOpzSta, &d.OpzStaGrid());
    EXPECT_EQ(d.mgFontGrid.Size, 14) << "the caller's font becomes the dialog's";
    EXPECT_EQ(d.ogComlin, nullptr) << "released after each print";
}

// F1 opens the grid print's help page (context 62); "&ESCI" unloads the dialog with the
// frame's close request, and so does the list dialog's.
TEST_F(BancoGriglia, AiutoEChiusuraDeiDialoghi)
{
    QFile mappa(m_dir.filePath(QStringLiteral("aiuto.map")));
    ASSERT_TRUE(mappa.open(QIODevice::WriteOnly));
    // Each line maps a help context to its page. The wanted context 62 comes second, so taking the
    // first line whatever its number would open the wrong page.
    mappa.write("88=scelta-stampa.html\n62=stampa-griglia.html\n");
    mappa.close();
    modHTMLHelp::ImpostaFileHelp(mappa.fileName());
    QList<QUrl> aperte;
    // Replaces the opener so that no browser starts; the address is kept for the check, and true
    // reports it as opened.
    modHTMLHelp::ImpostaApritore([&](const QUrl &u) {
        aperte << u;
        return true;
    });
    int chiusure = 0;
    GlobaliStampa::Attuale().RichiestaChiusura = [&](int immediata) {
        EXPECT_EQ(immediata, 0);
        ++chiusure;
    };
    ApriDialogo(modello, *finestra, QStringLiteral("OpRilIvaVer"), -2);
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    QTest::keyClick(&d, Qt::Key_F1);
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(aperte.size(), 1);
    EXPECT_TRUE(aperte.first().toString().endsWith(QStringLiteral("stampa-griglia.html")));
    d.CmdEsci->click();
    // A deferred deletion waits for the event loop, so it is forced here. From this point d refers
    // to a destroyed dialog and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // IstanzaEsistente can answer null; Carica returns a reference and could not show that no
    // dialog is left.
    EXPECT_EQ(FrmStampaGrid::IstanzaEsistente(), nullptr);
    EXPECT_EQ(chiusure, 1);
    {
        FrmComlinStampa lista;
        lista.show();
        lista.CmdEsci->click();
    }
    EXPECT_EQ(chiusure, 2);
    // Both settings outlive the test, and the opener refers to the local list aperte, so they are
    // emptied before it goes out of scope.
    modHTMLHelp::ImpostaApritore({});
    modHTMLHelp::ImpostaFileHelp(QString());
}

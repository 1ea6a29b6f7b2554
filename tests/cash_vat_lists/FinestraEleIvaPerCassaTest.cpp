// The collections list window opened as the settlement's other data open it, on a real company
// under the offscreen platform: its rows and label, toggles, keys, help, print through the grid
// print dialog to fixed-length text and to the recording back end, and its closing.
#include "ApplicazioneTest.h"
#include "ApriEleIvaPerCassa.h"
#include "Attendi.h"
#include "Attesa.h"
#include "FrmStampaGrid.h"
#include "GlobaliStampa.h"
#include "GrigliaDati.h"
#include "IApritoreEleIvaPerCassa.h"
#include "OpzSta.h"
#include "PilotaModali.h"
#include "ProvaElenco.h"
#include "ScenariCassa.h"
#include "ServiziStampanti.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "SuDueMotori.h"
#include "Twips.h"
#include "UscitaRegistra.h"
#include "UtStampaGrid.h"
#include "UtilComuni.h"
#include "frmEleIvaPerCassa.h"
#include "modHTMLHelp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ScenariCassa;

namespace
{

// Widgets need the application before the fixtures that hold them are built.
class AmbienteApp : public ::testing::Environment
{
public:
    void SetUp() override { ApplicazioneTest(); }
};
// Registered during static initialisation, so SetUp runs before googletest constructs a fixture.
// Googletest takes ownership of the environment and deletes it; the pointer exists only to give
// the registration a place to run.
[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteApp);

// Stands in for the settlement's other-data window, which is built elsewhere: its button
// opens the list over its year, period and tables and disables it until the list calls back.
class AltriDatiProva : public QWidget, public IApritoreEleIvaPerCassa
{
public:
    // Handed over when the button is clicked, so a test that wants another period changes it after
    // SetUp and before Apri, as the tests with periods 6 and 0 do.
    DatiEleIvaPerCassa dati;
    // Counts the callbacks, so that a test can tell one closing that calls back once from one that
    // calls back twice, or from a refused closing that must not call back at all.
    int richiamate = 0;
    QPointer<frmEleIvaPerCassa> lista;

    void ComEleIvaPerCassa_Click()
    {
        lista = ApriEleIvaPerCassa(dati, this);
        setEnabled(false);
    }
    void DopoMostraEleIvaPerCassa() override
    {
        ++richiamate;
        // Undoes the disabling done by the click. The tests read isEnabled() to see which of the
        // two windows has the user's attention.
        setEnabled(true);
        show();
        lista = nullptr;
    }
};

// What a recording back end saw, kept after the grid print releases its job.
struct Registrazione {
    // OpDisegno::font is a position in the font list below, so pages and fonts must be copied
    // together: a drawing operation alone does not tell whether its text was bold.
    QList<PaginaStampa> pagine;
    QList<FontSta> font;
};
class UscitaCopiata : public UscitaRegistra
{
public:
    explicit UscitaCopiata(Registrazione *dest) : m_dest(dest) {}
    // The base class closes first and the copy is taken afterwards, so it holds the job as it
    // stood at the end. The grid print owns this object through a unique_ptr, which is why the
    // result goes to a destination outside it.
    QString Chiudi(bool pbCompleta) override
    {
        const QString r = UscitaRegistra::Chiudi(pbCompleta);
        m_dest->pagine = pagine;
        // The context may carry no font list; the destination then keeps its own list as it was.
        if (contesto.font)
            m_dest->font = *contesto.font;
        return r;
    }

private:
    // Not owned: it must outlive the print job. The test that uses it keeps the Registrazione on
    // its own stack and prints before returning.
    Registrazione *m_dest;
};

// Each test runs once per database engine given as parameter. The usual order is: SetUp prepares
// the opener's data, the test writes its scenario to the database, Apri opens the list, and
// TearDown closes whatever is still open. The scenario must come before Apri, because the list is
// built while it opens.
class FinestraCassa : public SuCassa
{
protected:
    void SetUp() override
    {
        SuCassa::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before c is dereferenced below.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The print globals outlive a single test, so they start from fresh values here and are
        // reset again in TearDown. That second reset also drops the pointer to m_servizi before
        // the fixture that holds it is destroyed.
        GlobaliStampa::Attuale() = GlobaliStampa();
        GlobaliStampa::Attuale().ggServiziStampanti = &m_servizi;
        altri.dati.oiAnno = 2024;
        altri.dati.oiPeriodo = 3;
        altri.dati.osTipoLiq = QStringLiteral("M");
        altri.dati.osKeySec = QStringLiteral("ChiuIva");
        altri.dati.db = &c->db;
        altri.dati.conn = c->conn;
        altri.show();
    }
    // Runs also after a failed ASSERT, when the list may still be open. Closing it calls back into
    // altri, so the wait for its destruction must finish while the fixture's members are alive;
    // the print dialog is unloaded next and the globals are reset last.
    void TearDown() override
    {
        if (m_lista)
            m_lista->close();
        Attendi([this] { return m_lista.isNull(); });
        FrmStampaGrid::Scarica();
        GlobaliStampa::Attuale() = GlobaliStampa();
    }

    // Opens the list as the other data do; the list window.
    frmEleIvaPerCassa *Apri()
    {
        altri.ComEleIvaPerCassa_Click();
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        // Callers therefore check the returned pointer with ASSERT_TRUE before using it.
        EXPECT_TRUE(altri.lista);
        m_lista = altri.lista;
        return altri.lista;
    }

    // Prints the list through the grid print dialog to a fixed-length text file; its pages.
    QList<QStringList> StampaTesto(frmEleIvaPerCassa *f, int righePagina)
    {
        // The click returns with the dialog still open, which lets the options be filled in below.
        // It may also be pressed when the dialog is already there, as in the test that changes the
        // list before printing.
        Premi(f, QStringLiteral("comStampa"));
        FrmStampaGrid *dialogo = FrmStampaGrid::IstanzaEsistente();
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return {};
        OpzSta &o = dialogo->OpzStaGrid();
        // Defaults first, then the single fields, so that the values written here are those in
        // force when the print button is clicked.
        o.ImpostaDefault(OpzSta::TestoFisso, true);
        o.osFisFileName = m_dir.filePath(QStringLiteral("lista.txt"));
        o.oiFisColonne = 170;
        o.oiFisRighe = righePagina;
        o.oiFisMrAlt = 1;
        o.oiFisMrBas = 1;
        // The print runs to its end inside this click, so the file can be read straight
        // afterwards. Events still get through meanwhile, and the closing test relies on that.
        dialogo->CmdStampa->click();
        QFile in(o.osFisFileName);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        const QStringList linee = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
        QList<QStringList> pagine;
        // Only whole pages are kept. With 40 lines a page, two pages ending in a line break split
        // into 81 pieces: the loop takes 0 to 39 and 40 to 79, then stops because 80 + 40 exceeds
        // 81.
        for (int i = 0; i + righePagina <= linee.size(); i += righePagina)
            pagine << linee.mid(i, righePagina);
        return pagine;
    }

    // Returns void so that it can use ASSERT_NE; a missing button ends this function only, not the
    // calling test. The click is synchronous, so the answer to a message box it raises must be
    // queued on pilota beforehand.
    static void Premi(QWidget *finestra, const QString &nome)
    {
        auto *p = finestra->findChild<QPushButton *>(nome);
        ASSERT_NE(p, nullptr) << nome.toStdString();
        p->click();
    }
    static QString Caption(QWidget *finestra, const QString &nome)
    {
        return finestra->findChild<QPushButton *>(nome)->text();
    }

    AltriDatiProva altri;
    // Kept beside altri.lista because that one is cleared by the callback, while this one becomes
    // null only when the window is really destroyed, which is what TearDown has to wait for.
    QPointer<frmEleIvaPerCassa> m_lista;
    // Answers are queued with Premi before the action that raises the message. The texts pile up
    // over the whole test, so a second message is found at position 1, and InAttesa falls to 0
    // once the queued answers are used.
    PilotaModali pilota;
    QTemporaryDir m_dir;
    ServiziStampanti m_servizi;
};

} // namespace

TEST_P(FinestraCassa, AperturaDalleAltreDatiDellaLiquidazione)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(altri.isEnabled());
    EXPECT_TRUE(f->windowTitle().startsWith(
        QStringLiteral("Elenco incassi relativi ad operazioni di iva per cassa")));
    EXPECT_EQ(f->Txt(10)->text(), QStringLiteral("2024"));
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->Txt(10)->isEnabled());
    EXPECT_EQ(Caption(f, QStringLiteral("ComFatNoInc")), QStringLiteral("&Mostra fatture senza incassi"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComIncEse")), QStringLiteral("Mostra incassi &Esenti"));
    EXPECT_EQ(f->property("HelpContextID").toInt(), 44820);
    EXPECT_FALSE(f->Griglia()->isHidden());
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabNoIncassi"))->isHidden());

    // The grid as the column table sets it.
    GrigliaDati *g = f->Griglia();
    QStringList visibili;
    // Hidden columns keep their number, so the indexes used below count them too: the document
    // number is column 4 although it is the first visible one.
    for (int c = 0; c < g->NumColonne(); ++c)
        if (g->ColVisibile(c))
            visibili << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(visibili, (QStringList{"NumDoc", "DataDoc", "ClieForn", "Ragione_Sociale", "Anno", "Nr.Reg.",
                                     "Causale", "Dt.Inc/Pag.", "Imponibile", "Imposta", "Inc/Pag Per",
                                     "Tot.Fattura", "Tot.Inc/Pag", "Inc.Esente"}));
    EXPECT_EQ(g->columnWidth(7), Twips::Px(2500));
    EXPECT_EQ(g->ColAlignment(15), GrigliaDati::Destra);
    EXPECT_EQ(g->ColNumberFormat(15), gsFmtImpZero);
    EXPECT_EQ(g->ColAlignment(7), GrigliaDati::Generale);
    // The second row: FA/15's payment as the user sees it.
    EXPECT_EQ(g->TestoCella(1, 4), QStringLiteral("FA/15"));
    EXPECT_EQ(g->TestoCella(1, 12), QStringLiteral("15/03/2024"));
    EXPECT_EQ(g->TestoCella(1, 18), QStringLiteral("1.220,00"));
    // The role returns a set of flags that may hold a vertical alignment as well, so only the
    // right-alignment bit is compared.
    EXPECT_EQ(g->model()->data(g->model()->index(1, 15), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
    EXPECT_EQ(Righe(f->Modello()).size(), 12);
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("frmEleIvaPerCassa")).isEmpty());
}

TEST_P(FinestraCassa, IPulsantiMostranoENascondono)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    // Kept as text so that the end of the test can compare the whole list, not just its length,
    // after both toggles have gone back.
    const QStringList base = Righe(f->Modello());

    Premi(f, QStringLiteral("ComFatNoInc"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComFatNoInc")), QStringLiteral("&Nascondi fatture senza incassi"));
    EXPECT_TRUE(f->obMostraFatNoInc);
    const QStringList conFatture = Righe(f->Modello());
    EXPECT_EQ(conFatture.size(), base.size() + 6);
    // The space in the pattern ends the number, so a row starting with 120 would not count as 12.
    // Two of the six added rows must match.
    EXPECT_EQ(conFatture.filter(QRegularExpression(QStringLiteral("^(12|32) "))).size(), 2);

    // The other toggle keeps the first one's value.
    Premi(f, QStringLiteral("ComIncEse"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComIncEse")), QStringLiteral("Nascondi incassi &Esenti"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComFatNoInc")), QStringLiteral("&Nascondi fatture senza incassi"));
    // One row more than with the first toggle alone: from the 12 rows of this scenario the list
    // goes to 18 and then 19. Had the second press dropped the first toggle, the count would fall
    // to 13.
    EXPECT_EQ(Righe(f->Modello()).size(), conFatture.size() + 1);

    Premi(f, QStringLiteral("ComIncEse"));
    Premi(f, QStringLiteral("ComFatNoInc"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComFatNoInc")), QStringLiteral("&Mostra fatture senza incassi"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComIncEse")), QStringLiteral("Mostra incassi &Esenti"));
    EXPECT_EQ(Righe(f->Modello()), base);
    // Every rebuild sets the columns again.
    EXPECT_FALSE(f->Griglia()->ColVisibile(0));
    EXPECT_EQ(f->Griglia()->columnWidth(7), Twips::Px(2500));
}

TEST_P(FinestraCassa, PeriodoSenzaIncassiMostraLEtichettaENonStampa)
{
    PrimoTrimestre2024(*c);
    altri.dati.oiPeriodo = 6;
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    auto *etichetta = f->findChild<QLabel *>(QStringLiteral("LabNoIncassi"));
    EXPECT_FALSE(etichetta->isHidden());
    EXPECT_EQ(etichetta->text(), QStringLiteral("Non ci sono incassi per Iva per Cassa"));
    EXPECT_TRUE(f->Griglia()->isHidden());

    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("comStampa"));
    // Escape presses "&Stampa".
    f->activateWindow();
    // Key handling needs an active window, so the test waits for activation before sending Escape;
    // if no child has the focus, the key goes to the window itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    pilota.Premi(QStringLiteral("Ok"));
    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Escape);
    EXPECT_TRUE(Attendi([this] { return pilota.InAttesa() == 0; }));
    // Two equal texts are expected, one from the click and one from Escape. A single one would
    // mean that the key did not reach the button.
    EXPECT_EQ(pilota.Testi(),
              (QStringList{QStringLiteral("Ricercare dei dati prima di effettuare la stampa"),
                           QStringLiteral("Ricercare dei dati prima di effettuare la stampa")}));
    EXPECT_EQ(FrmStampaGrid::IstanzaEsistente(), nullptr);
}

TEST_P(FinestraCassa, ErroreNellaCostruzioneNascondeLaGrigliaERifiutaLaStampa)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->Griglia()->isHidden());
    // Dropped only after the list has opened well, so the failure comes from the rebuild started
    // by the toggle and the grid has to go from shown to hidden.
    c->Esegui(QStringLiteral("DROP TABLE MovPnCassaIncDet"));

    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComIncEse"));
    ASSERT_EQ(pilota.Testi().size(), 1);
    // The database's refusal, which has no number, alone.
    EXPECT_FALSE(pilota.Testi().first().startsWith(QStringLiteral("Errore(")))
        << pilota.Testi().first().toStdString();
    // Case is ignored because PostgreSQL folds unquoted table names to lower case, so its message
    // spells the name differently from SQLite's.
    EXPECT_TRUE(pilota.Testi().first().contains(QStringLiteral("MovPnCassaIncDet"), Qt::CaseInsensitive))
        << pilota.Testi().first().toStdString();
    EXPECT_TRUE(f->Griglia()->isHidden());
    // Where the list stood, the refusal: the label of an empty list would say there is nothing to list.
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabNoIncassi"))->isHidden());
    EXPECT_FALSE(f->findChild<QLabel *>(QStringLiteral("LabRifiuto"))->isHidden());
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabRifiuto"))->text(), pilota.Testi().first());
    EXPECT_EQ(f->Modello().rowCount(), 0);
    // The toggle keeps its new value.
    EXPECT_EQ(Caption(f, QStringLiteral("ComIncEse")), QStringLiteral("Nascondi incassi &Esenti"));

    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("comStampa"));
    // value(1) gives an empty string when there is no second message, so the check fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(pilota.Testi().value(1), QStringLiteral("Ricercare dei dati prima di effettuare la stampa"));
    EXPECT_EQ(FrmStampaGrid::IstanzaEsistente(), nullptr);
}

// March's payment of FA/15 with its share written twice: the list refuses it, naming the share, and its
// window then read "Non ci sono incassi per Iva per Cassa", as if March had none. It now shows the
// refusal where the list stands; once the share stands once, the list comes back.
TEST_P(FinestraCassa, QuotaRifiutataMostraIlRifiutoNonLaListaVuota)
{
    const PrimoTrimestre p = PrimoTrimestre2024(*c);
    const QString quote =
        QStringLiteral("SELECT * FROM MovPnCassaIncDet WHERE Identif = %1 AND NumReg = 40").arg(p.fa15);
    // The copy is taken before the row is doubled. Taken afterwards it would hold the share twice,
    // and the restore below would bring the refusal back.
    c->Esegui(QStringLiteral("CREATE TABLE SfQuota AS ") + quote);
    c->Esegui(QStringLiteral("INSERT INTO MovPnCassaIncDet ") + quote);

    // Queued before Apri because here the refusal is raised while the window is opening.
    pilota.Premi(QStringLiteral("Ok"));
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    EXPECT_TRUE(Attendi([this] { return pilota.InAttesa() == 0; }));
    ASSERT_EQ(pilota.Testi().size(), 1);
    const QString rifiuto = pilota.Testi().first();
    EXPECT_EQ(rifiuto,
              QStringLiteral("Fattura FA 15 10/01/2024 Conto 40-01-0001 (Reg.Nr. 5 Anno 2024): la quota del"
                             " codice IVA \"22\" della registrazione 2024 40 riga 2 nel periodo 3/2024 è"
                             " registrata 2 volte"));
    auto *vuota = f->findChild<QLabel *>(QStringLiteral("LabNoIncassi"));
    auto *motivo = f->findChild<QLabel *>(QStringLiteral("LabRifiuto"));
    ASSERT_TRUE(vuota && motivo);
    EXPECT_TRUE(vuota->isHidden());
    EXPECT_FALSE(motivo->isHidden());
    EXPECT_EQ(motivo->text(), rifiuto);
    EXPECT_TRUE(f->Griglia()->isHidden());
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("frmEleIvaPerCassaRifiuto")).isEmpty());

    // The two rows are identical, so both are deleted and the single saved one is put back.
    c->Esegui(QStringLiteral("DELETE FROM MovPnCassaIncDet WHERE Identif = %1 AND NumReg = 40").arg(p.fa15));
    c->Esegui(QStringLiteral("INSERT INTO MovPnCassaIncDet SELECT * FROM SfQuota"));
    // The toggle is pressed only to make the open window rebuild its list; its own effect is not
    // what is checked.
    Premi(f, QStringLiteral("ComIncEse"));
    EXPECT_TRUE(motivo->isHidden());
    EXPECT_TRUE(vuota->isHidden());
    EXPECT_FALSE(f->Griglia()->isHidden());
    EXPECT_GT(f->Modello().rowCount(), 0);
}

TEST_P(FinestraCassa, ChiusuraRichiamaLApritoreUnaVoltaERiapreDaCapo)
{
    PrimoTrimestre2024(*c);
    QPointer<frmEleIvaPerCassa> f = Apri();
    ASSERT_TRUE(f);
    Premi(f, QStringLiteral("ComFatNoInc"));
    Premi(f, QStringLiteral("ComIncEse"));
    Premi(f, QStringLiteral("ComAnnulla"));
    // A QPointer is used here because the window is destroyed by the closing: it turns null at
    // that moment, which a plain pointer could not show.
    EXPECT_TRUE(Attendi([&f] { return f.isNull(); }));
    EXPECT_EQ(altri.richiamate, 1);
    EXPECT_TRUE(altri.isEnabled());
    EXPECT_EQ(EleIvaPerCassaAperto(), nullptr);

    // A new window, both toggles off; the close box calls back the same way.
    f = Apri();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->obMostraFatNoInc || f->obMostraIncEse);
    EXPECT_EQ(Caption(f, QStringLiteral("ComFatNoInc")), QStringLiteral("&Mostra fatture senza incassi"));
    EXPECT_EQ(Caption(f, QStringLiteral("ComIncEse")), QStringLiteral("Mostra incassi &Esenti"));
    f->close();
    EXPECT_TRUE(Attendi([&f] { return f.isNull(); }));
    EXPECT_EQ(altri.richiamate, 2);
}

TEST_P(FinestraCassa, F1ApreLaPaginaDellElenco)
{
    PrimoTrimestre2024(*c);
    QStringList aperte;
    // Replaces the opening of the page with a recorder that reports success, so no browser starts
    // and the test sees which page was asked for.
    modHTMLHelp::ImpostaApritore([&aperte](const QUrl &url) {
        aperte << url.fileName();
        return true;
    });
    modHTMLHelp::ImpostaFileHelp(qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map"));
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_F1);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("incassi-pagamenti-cassa.html")});
    // The help file setting lives outside the fixture and TearDown does not touch it, so it is
    // cleared here for the tests that follow.
    modHTMLHelp::ImpostaFileHelp(QString());
}

TEST_P(FinestraCassa, LaGrigliaSegueLaFinestra)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    f->resize(900, 700);
    const QLineEdit *anno = f->Txt(10);
    const QRect g = f->Griglia()->geometry();
    EXPECT_EQ(g.left(), 0);
    EXPECT_EQ(g.width(), f->width());
    EXPECT_EQ(g.top(), anno->y() + anno->height() + 2);
    // QRect::bottom() is the last row inside the rectangle: a top of 40 and a height of 100 give
    // 139. Adding 1 gives the first row below the grid, where the button must begin, with no gap
    // or overlap.
    EXPECT_EQ(g.bottom() + 1, f->findChild<QPushButton *>(QStringLiteral("ComAnnulla"))->y());
}

TEST_P(FinestraCassa, SegueLaScalaDelloSchermo)
{
    PrimoTrimestre2024(*c);
    gdRisVid = 1.25;
    frmEleIvaPerCassa *f = Apri();
    // The global factor is needed only while the window opens, which then keeps its own in
    // odRisVidVal. It is put back before the ASSERT, which could leave the test and pass the
    // factor on to the next one.
    gdRisVid = 0;
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->property("odRisVidVal").toDouble(), 1.25);
    EXPECT_EQ(f->width(), qRound(Twips::Px(11250) * 1.25));
    // The columns are set after the scaling, in the window's factor.
    EXPECT_EQ(f->Griglia()->columnWidth(7), Twips::Px(2500 * 1.25));
    EXPECT_EQ(f->Griglia()->width(), f->width());
}

INSTANTIATE_TEST_SUITE_P(Backend, FinestraCassa, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

// ---- the print ------------------------------------------------------------------------------

class StampaCassa : public FinestraCassa
{
};

// Compares with tests/cash_vat_lists/expected/elenco_marzo_2024.txt (see the README there).
TEST_P(StampaCassa, StampaSuPiuPagineComeAttesa)
{
    MarzoPieno(*c, 30, 20);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    constexpr int righe = 40;
    const QList<QStringList> pagine = StampaTesto(f, righe);
    ASSERT_EQ(pagine.size(), 2);
    // giStaAtt is 1 while a print runs, as the closing test uses it; left at 1 it would keep the
    // list from being closed.
    EXPECT_EQ(giStaAtt, 0);
    for (int p = 0; p < pagine.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList &pag = pagine.at(p);
        // The window's title lines head every page, above the grid print's captions.
        EXPECT_EQ(pag[1].trimmed(), QStringLiteral("Elenco incassi relativi ad operazioni di Iva per cassa"));
        EXPECT_EQ(pag[2].left(51).trimmed(), QStringLiteral("Anno: 2024"));
        // "Periodo: 3" is exactly 10 characters, so this fixes the column where the second title
        // starts and ignores whatever follows it.
        EXPECT_EQ(pag[2].mid(51, 10), QStringLiteral("Periodo: 3"));
        EXPECT_TRUE(pag[3].trimmed().isEmpty());
        EXPECT_TRUE(pag[4].startsWith(QStringLiteral("NumDoc")));
    }
    // The account column's fixed width: 18 characters and the gap.
    const QString caption = pagine[0][4];
    EXPECT_EQ(
        caption.indexOf(QStringLiteral("Ragione_Sociale")) - caption.indexOf(QStringLiteral("ClieForn")), 19);

    const QString testo = [&pagine] {
        QStringList tutte;
        for (const QStringList &p : pagine)
            tutte << p;
        return tutte.join(QStringLiteral("\n")) + QStringLiteral("\n");
    }();
    const QString atteso = qEnvironmentVariable("SF_SOURCE_DIR") +
                           QStringLiteral("/tests/cash_vat_lists/expected/elenco_marzo_2024.txt");
    // With SF_RIGENERA set, the expected file is overwritten with the present output and then read
    // back below, so the comparison passes by construction. Use it only after an intended change
    // of layout.
    if (qEnvironmentVariableIsSet("SF_RIGENERA")) {
        QFile out(atteso);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(testo.toLatin1());
    }
    QFile in(atteso);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << atteso.toStdString();
    EXPECT_EQ(testo, QString::fromLatin1(in.readAll()));
}

TEST_P(StampaCassa, PeriodoZeroNelTitolo)
{
    MarzoPieno(*c, 2, 0);
    altri.dati.oiPeriodo = 0;
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("0"));
    const QList<QStringList> pagine = StampaTesto(f, 40);
    ASSERT_FALSE(pagine.isEmpty());
    // A period of zero must be printed as a figure, not left blank as an empty value might be.
    EXPECT_EQ(pagine[0][2].mid(51, 10), QStringLiteral("Periodo: 0"));
}

TEST_P(StampaCassa, TitoliInGrassettoEStileRipristinato)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    Premi(f, QStringLiteral("comStampa"));
    ASSERT_NE(FrmStampaGrid::IstanzaEsistente(), nullptr);
    Registrazione reg;
    // The output is replaced after the dialog has opened and before the print starts. The print is
    // then started directly rather than from the dialog's button, so that it goes to the recorder.
    UtStampaGrid::StaGrid().UsaUscita(std::make_unique<UscitaCopiata>(&reg));
    FontSta font;
    font.Name = QStringLiteral("Arial");
    font.Size = 8;
    UtStampaGrid::AvviaStampaGriglia(font, 2, QStringLiteral("T"));
    ASSERT_EQ(reg.pagine.size(), 1);
    // Returns no value when the text is not on the page, so a missing text fails against true and
    // false alike instead of passing as not bold.
    auto grassetto = [&reg](const QString &testo) -> std::optional<bool> {
        for (const OpDisegno &op : reg.pagine[0].operazioni)
            if (op.tipo == OpDisegno::Testo && op.testo == testo)
                return reg.font.value(op.font).Bold;
        return std::nullopt;
    };
    EXPECT_EQ(grassetto(QStringLiteral("Elenco incassi relativi ad operazioni di Iva per cassa")), true);
    EXPECT_EQ(grassetto(QStringLiteral("Anno: 2024")), true);
    EXPECT_EQ(grassetto(QStringLiteral("Periodo: 3")), true);
    EXPECT_EQ(grassetto(QStringLiteral("FA/15")), false);
    EXPECT_EQ(grassetto(QStringLiteral("TOTALI ACQUISTI")), false);
    // The title is centred on the page (landscape A4, 10 mm margins).
    for (const OpDisegno &op : reg.pagine[0].operazioni) {
        if (op.testo == u"Elenco incassi relativi ad operazioni di Iva per cassa") {
            // An A4 sheet on its side is 297 mm wide, so the middle is 148.5. Equal margins of 10
            // mm leave it there: (10 + 287) / 2 = 148.5.
            EXPECT_NEAR((op.x1 + op.x2) / 2, 297.0 / 2, 1.0);
        }
    }
}

TEST_P(StampaCassa, UnPulsanteConIlDialogoApertoStampaLElencoNuovo)
{
    PrimoTrimestre2024(*c);
    frmEleIvaPerCassa *f = Apri();
    ASSERT_TRUE(f);
    Premi(f, QStringLiteral("comStampa"));
    ASSERT_NE(FrmStampaGrid::IstanzaEsistente(), nullptr);
    // Back to the list: the invoices without collections are added before printing.
    Premi(f, QStringLiteral("ComFatNoInc"));
    const QList<QStringList> pagine = StampaTesto(f, 60);
    ASSERT_EQ(pagine.size(), 1);
    EXPECT_EQ(pagine[0].filter(QStringLiteral("FAT.ACQ.SENZA PAGAMENTI")).size(), 1);
    EXPECT_EQ(pagine[0].filter(QStringLiteral("V/12")).size(), 1);
}

TEST_P(StampaCassa, NonSiChiudeDuranteLaStampa)
{
    MarzoPieno(*c, 30, 20);
    QPointer<frmEleIvaPerCassa> f = Apri();
    ASSERT_TRUE(f);
    // "&Esci" pressed while the print runs, once it is seen running: the grid print lets events
    // through between rows.
    bool premuto = false;
    QTimer inStampa;
    // A timer at interval 0 fires whenever the print lets events through. It does nothing until
    // giStaAtt is 1, then stops itself before pressing, because the message box handles events too
    // and the press would otherwise be repeated.
    QObject::connect(&inStampa, &QTimer::timeout, f, [&] {
        if (giStaAtt != 1)
            return;
        inStampa.stop();
        premuto = true;
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComAnnulla"));
    });
    inStampa.start(0);
    const QList<QStringList> pagine = StampaTesto(f, 40);
    // Stops the timer also when it never saw the print running; premuto then stays false and the
    // test fails here rather than pressing the button later.
    inStampa.stop();
    EXPECT_TRUE(premuto);
    EXPECT_EQ(pagine.size(), 2);
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral(
                  "Stampa in corso: attendere la fine della stampa prima di chiudere la finestra")});
    // Gives a closing that was only postponed the chance to happen before the window is checked to
    // be still there.
    QCoreApplication::processEvents();
    ASSERT_TRUE(f);
    EXPECT_EQ(altri.richiamate, 0);
    // Once the print is over it closes, and takes the grid print dialog with it.
    Premi(f, QStringLiteral("ComAnnulla"));
    EXPECT_TRUE(Attendi([&f] { return f.isNull(); }));
    EXPECT_EQ(altri.richiamate, 1);
    EXPECT_EQ(FrmStampaGrid::IstanzaEsistente(), nullptr);
    EXPECT_EQ(UtStampaGrid::ggFormGrid, nullptr);
}

// A suite of its own, so the print tests run on SQLite alone and the window tests inherited
// through the fixture are not repeated.
INSTANTIATE_TEST_SUITE_P(Backend, StampaCassa, ::testing::Values(Backend::SQLite),
                         [](const auto &) { return std::string("SQLite"); });

/*
 * Sets up the bench for testing grid prints: a trial window with a grid, sample data, an automatic
 * answer to message boxes and an output that records instead of printing. SetUp resets the print
 * globals and points UtStampaGrid at the trial window; StampaRegistrata then starts a print, which
 * calls back the window's ListaPer at its phases. When the output is closed its record is copied
 * into reg, where a test can read it. TearDown undoes the globals, which would otherwise carry
 * over into the next test.
 */
#include "BancoGriglia.h"

#include "StatoStampa.h"

#include "FrmStampaGrid.h"
#include "GlobaliStampa.h"
#include "GuardiaModali.h"
#include "Stampa.h"
#include "UtStampaGrid.h"
#include "UtilComuni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace
{
// Creates the application on the first call and returns the same one afterwards, since Qt allows
// one per process. argc and argv are static because QApplication keeps referring to them for its
// whole life.
QApplication &Applicazione()
{
    static int argc = 1;
    static char nome[] = "test_print_dialogs_griglia";
    static char *argv[] = {nome, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
} // namespace

RispostaModale::RispostaModale(QStringList bottoni) : m_bottoni(std::move(bottoni))
{
    m_timer.setInterval(10);
    // Runs inside the message box's own event loop, which is what lets a test go on while a modal
    // box blocks it. A box that appears with no answer queued is left alone.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_bottoni.isEmpty())
            return;
        // One answer is used up per box, and title and text are recorded before the click closes
        // it.
        const QString voluto = m_bottoni.takeFirst();
        titoli.append(box->windowTitle());
        testi.append(box->text());
        for (QAbstractButton *b : box->buttons()) {
            if (GuardiaModali::SenzaAcceleratore(b->text()).compare(voluto, Qt::CaseInsensitive) == 0) {
                b->click();
                return;
            }
        }
        // With no matching button the test fails here; pressing some other one would take it down
        // a path it did not choose.
        GuardiaModali::Istanza().Fallisci(
            box, QStringLiteral("the answer's button \"%1\" is not in the message box").arg(voluto));
    });
    m_timer.start();
}

// The print owns this output, so the record is copied to m_dest, which belongs to the bench and
// can be read afterwards. The base class closes first, so that anything it still records is
// included. The font is copied only if one was set.
QString UscitaCopiata::Chiudi(bool pbCompleta)
{
    const QString r = UscitaRegistra::Chiudi(pbCompleta);
    m_dest->chiamate = chiamate;
    m_dest->pagine = pagine;
    if (contesto.font)
        m_dest->font = *contesto.font;
    m_dest->chiusa = true;
    m_dest->completa = pbCompleta;
    return r;
}

FinestraProva::FinestraProva()
{
    setWindowTitle(QStringLiteral("Elenco incassi relativi ad operazioni di iva per cassa"));
    griglia = new GrigliaDati(this);
    griglia->setObjectName(QStringLiteral("dbgRiga"));
}

void FinestraProva::ListaPer()
{
    Stampa &s = *UtStampaGrid::ggStaGrid;
    // Records phase and page together, for example "PT@1", before the test's own hook runs.
    fasi.append(UtStampaGrid::gsFaseStaGrid + QStringLiteral("@") + QString::number(s.PagCorr()));
    if (suFase)
        suFase();
    if (!titoliCassa || UtStampaGrid::gsFaseStaGrid.compare(u"PT", Qt::CaseInsensitive) != 0)
        return;
    // The cash-basis list's own title lines, on every page.
    const QString stile = s.osStileAtt();
    // The style is changed in place, so its bold setting is kept and put back at the end. SelStile
    // is called after each change to make the print take up the altered font.
    const bool grassetto = s.Stile(stile).ogFont.Bold;
    s.Stile(stile).ogFont.Bold = true;
    s.SelStile(stile);
    s.odPosIni = 0;
    s.odPosFin = 0;
    s.osAllin = QStringLiteral("C");
    UtStampaGrid::StampaTestoBanda(s,
                                   QStringLiteral("Elenco incassi relativi ad operazioni di Iva per cassa"));
    s.NuovaRiga();
    // The two texts share one line: the first takes positions 0 to 50, the second starts at 51,
    // and NuovaRiga is not called between them.
    s.odPosIni = 0;
    s.odPosFin = 50;
    UtStampaGrid::StampaTestoBanda(s, QStringLiteral("Anno: 2024"));
    s.odPosIni = 51;
    s.odPosFin = 0;
    s.osAllin = QStringLiteral("S");
    UtStampaGrid::StampaTestoBanda(s, QStringLiteral("Periodo: 3"));
    s.NuovaRiga();
    s.NuovaRiga();
    s.Stile(stile).ogFont.Bold = grassetto;
    s.SelStile(stile);
}

// A column without an entry in fisse gives 0.
double FinestraProva::StLarColFissa(int piNumCol)
{
    return fisse.value(piNumCol, 0);
}

void FinestraProva::DopoStaGrid()
{
    ++dopo;
}

// Notes the value for the test, then passes it on so that the normal behaviour stays.
void FinestraProva::ImpostaStaAtt(int piValore)
{
    staAttVisto = piValore;
    IFinestraGriglia::ImpostaStaAtt(piValore);
}

// Fills the model with piRighe invented invoices and sets up the grid like the cash-basis list: 20
// columns, some hidden, with amounts right-aligned. The model must outlive its use by the grid,
// which only refers to it.
void ModelloCassa(QStandardItemModel &pgModello, GrigliaDati &pgGriglia, int piRighe)
{
    struct Col {
        bool visibile;
        int larghezza; // twips, as the list sets them
        const char *caption;
        bool importo;
    };
    const QList<Col> colonne = {
        {false, 600, "", false},
        {false, 1440, "PreDocOrd", false},
        {false, 1440, "NumDocOrd", false},
        {false, 1440, "DataDocOrd", false},
        {true, 700, "NumDoc", false},
        {true, 1100, "DataDoc", false},
        {true, 1100, "ClieForn", false},
        {true, 2500, "Ragione_Sociale", false},
        {true, 600, "Anno", false},
        {true, 850, "Nr.Reg.", false},
        {false, 500, "", false},
        {true, 600, "Causale", false},
        {true, 1100, "Dt.Inc/Pag.", false},
        {false, 1440, "", false},
        {true, 1100, "Imponibile", true},
        {true, 1100, "Imposta", true},
        {true, 1150, "Inc/Pag Per", true},
        {true, 1100, "Tot.Fattura", true},
        {true, 1100, "Tot.Inc/Pag", true},
        {true, 1100, "Inc.Esente", true},
    };
    pgModello.clear();
    pgModello.setColumnCount(int(colonne.size()));
    // Model headers run from "Col01" to "Col20" and differ from the captions set on the grid
    // below, so a test can tell which of the two was printed.
    for (int c = 0; c < colonne.size(); ++c)
        pgModello.setHeaderData(c, Qt::Horizontal,
                                QStringLiteral("Col%1").arg(c + 1, 2, 10, QLatin1Char('0')));
    for (int r = 0; r < piRighe; ++r) {
        // Invoice r+1: taxable 1.000,00 x (r+1), VAT at 22 %, collected in full.
        const double imponibile = 1000.0 * (r + 1);
        // Row 0 has 1000 taxable and 220 VAT, so its totals are 1220; row 1 has 2000, 440 and
        // 2440.
        const double imposta = imponibile * 22 / 100;
        QList<QStandardItem *> riga;
        auto cella = [&riga](const QVariant &v) {
            auto *i = new QStandardItem;
            i->setData(v, Qt::EditRole);
            riga.append(i);
        };
        // The cells follow the order of colonne, one for each of the 20 entries; a change in one
        // list needs the same change in the other. Dates and numbers are stored as such, not as
        // text.
        cella(2);
        cella(QStringLiteral("A"));
        cella(r + 1);
        // r % 28 keeps the day between 1 and 28, so the date stays valid for any number of rows;
        // row 28 starts again from day 1.
        cella(QDate(2024, 7, 1 + r % 28));
        cella(QStringLiteral("A/%1").arg(r + 1));
        cella(QDate(2024, 7, 1 + r % 28));
        cella(QStringLiteral("03-001-%1").arg(100 + r, 5, 10, QLatin1Char('0')));
        cella(QStringLiteral("Cliente numero %1 S.r.l.").arg(r + 1));
        cella(QStringLiteral("2024"));
        cella(QStringLiteral("%1").arg(500 + r));
        cella(1);
        cella(QStringLiteral("INC"));
        cella(QDate(2024, 8, 1 + r % 28));
        cella(QDate(2024, 8, 1 + r % 28));
        cella(imponibile);
        cella(imposta);
        cella(imponibile + imposta);
        cella(imponibile + imposta);
        cella(imponibile + imposta);
        cella(0.0);
        pgModello.appendRow(riga);
    }
    // The model comes before the column settings, because the grid's header has no columns to size
    // or hide until it has a model.
    pgGriglia.setModel(&pgModello);
    const QString maschera = UtilComuni::MascheraNumero(2);
    for (int c = 0; c < colonne.size(); ++c) {
        GrigliaDati::Colonna imp;
        imp.Caption = QString::fromUtf8(colonne[c].caption);
        if (colonne[c].importo) {
            imp.Alignment = GrigliaDati::Destra;
            imp.NumberFormat = maschera;
        }
        pgGriglia.ImpostaColonna(c, imp);
        // Twips to pixels at 15 to the pixel: 1440 gives 96, and 700 gives 46 by integer division.
        pgGriglia.setColumnWidth(c, colonne[c].larghezza / 15);
        pgGriglia.setColumnHidden(c, !colonne[c].visibile);
    }
}

void BancoGriglia::SetUp()
{
    // The application must exist before the first widget is built.
    Applicazione();
    ASSERT_TRUE(m_dir.isValid());
    m_staAttPrima = giStaAtt;
    // The reset comes before the printer services are set, or it would wipe them out.
    GlobaliStampa::Attuale() = GlobaliStampa();
    GlobaliStampa::Attuale().ggServiziStampanti = &m_servizi;
    finestra = std::make_unique<FinestraProva>();
    UtStampaGrid::ggFormGrid = finestra.get();
    UtStampaGrid::ggGrigliaSta = finestra->griglia;
    UtStampaGrid::gsDirTempGrid = m_dir.path();
    UtStampaGrid::gsTerminaleGrid = QStringLiteral("T01");
    UtStampaGrid::gbListaPer = true;
}

void BancoGriglia::TearDown()
{
    // The dialog, the print and the plain pointers to the window and its grid go first, and the
    // window itself after them, so that nothing is left pointing at a destroyed window.
    FrmStampaGrid::Scarica();
    UtStampaGrid::ggStaGrid.reset();
    UtStampaGrid::ggFormGrid = nullptr;
    UtStampaGrid::ggGrigliaSta = nullptr;
    UtStampaGrid::ggRecGrid = nullptr;
    UtStampaGrid::gsChiaveStaGrid.clear();
    FrmStampaGrid::oiOrientDefault = 0;
    finestra.reset();
    GlobaliStampa::Attuale() = GlobaliStampa();
    giStaAtt = m_staAttPrima;
}

void BancoGriglia::StampaRegistrata(int piOrientamento, const QString &psTipo)
{
    // The recording output has to be in place before the print starts, since AvviaStampaGriglia
    // uses the print object that StaGrid returns.
    UtStampaGrid::StaGrid().UsaUscita(std::make_unique<UscitaCopiata>(&reg));
    FontSta font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    UtStampaGrid::AvviaStampaGriglia(font, piOrientamento, psTipo);
}

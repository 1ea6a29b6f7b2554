// The grid print on the recording back end: column layout, phases of the window's call-backs,
// page breaks, formats, titles, errors and the grid's position afterwards.
#include "BancoGriglia.h"

#include "GlobaliStampa.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtStampaGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <stdexcept>

namespace
{
using UtStampaGrid::gdFinColGrid;
using UtStampaGrid::gdIniColGrid;

// A grid of plain text columns of the given widths (pixels); a negative width is a hidden column.
void ModelloSemplice(QStandardItemModel &m, GrigliaDati &g, const QList<int> &larghezze, int righe)
{
    m.clear();
    // Set explicitly so that a model with no rows still has its columns; otherwise they would come
    // into being with the first appended row.
    m.setColumnCount(int(larghezze.size()));
    for (int r = 0; r < righe; ++r) {
        QList<QStandardItem *> riga;
        for (int c = 0; c < larghezze.size(); ++c)
            riga.append(new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        m.appendRow(riga);
    }
    // The model goes in before widths and hiding, which act on the header sections that the
    // model's columns create.
    g.setModel(&m);
    for (int c = 0; c < larghezze.size(); ++c) {
        GrigliaDati::Colonna col;
        col.Caption = QStringLiteral("C%1").arg(c);
        g.ImpostaColonna(c, col);
        // A hidden column keeps a real width: -999 becomes 999 pixels and hidden. If the layout
        // counted it by mistake, the other columns would shrink visibly.
        g.setColumnWidth(c, std::abs(larghezze[c]));
        g.setColumnHidden(c, larghezze[c] < 0);
    }
}

// Pages count from 0. A page that was not printed reads as an empty one, so the result is an empty
// list. Within a line the cells are separated by tabs.
QStringList Righe(const Registrazione &r, int pagina)
{
    return UscitaRegistra::Righe(r.pagine.value(pagina));
}

// Finds the first drawing of exactly this text on the page. The result is null when the page or
// the text is not there, so test it before use.
const OpDisegno *Testo(const Registrazione &r, int pagina, const QString &testo)
{
    for (const OpDisegno &op : r.pagine.value(pagina).operazioni)
        if (op.tipo == OpDisegno::Testo && op.testo == testo)
            return &op;
    return nullptr;
}
} // namespace

// Usable width on portrait A4: 210 - 10 - 10 = 190 mm; gap 2 mm.
TEST_F(BancoGriglia, LayoutDelleColonne)
{
    struct Caso {
        const char *nome;
        QList<int> larghezze;
        QHash<int, double> fisse;
        QList<std::tuple<int, double, double>> attese; // print column, start, end
    };
    // A column gets its share of the free width less the gap: 100 of 1000 pixels is 19 of 190 mm,
    // so it ends at 17 and the next starts at 19. A fixed column and its gap come off first: 190 -
    // 48 - 2 leaves 140, of which 200 of 700 pixels take 40, ending at 38. In the last case column
    // 1 would end at 222 and is cut at 190, but the next start still follows from 222, giving 224;
    // columns beyond the edge are 0.1 wide and do not advance it.
    const QList<Caso> casi = {
        {"proporzionali", {100, 300, 600}, {}, {{0, 0, 17}, {1, 19, 74}, {2, 76, 188}}},
        {"una fissa", {200, 50, 500}, {{1, 48}}, {{0, 0, 38}, {1, 40, 88}, {2, 90, 188}}},
        {"nascosta esclusa", {100, -999, 300, 600}, {}, {{0, 0, 17}, {2, 19, 74}, {3, 76, 188}}},
        {"fisse oltre la larghezza",
         {50, 50, 50, 50},
         {{0, 100}, {1, 120}, {2, 10}, {3, 5}},
         {{0, 0, 100}, {1, 102, 190}, {2, 224, 224.1}, {3, 224, 224.1}}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        reg = Registrazione();
        ModelloSemplice(modello, *finestra->griglia, caso.larghezze, 1);
        // Assigned in every case, even when empty, so that fixed widths of the case before do not
        // carry over.
        finestra->fisse = caso.fisse;
        // The second of the last four arguments is -1 where the window's fixed widths are wanted.
        // The tests of personal formats, fonts and values put their -1 in the first, third and
        // fourth place.
        UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                    QStringLiteral("NoTitolo"), 0, -1, 0, 0);
        StampaRegistrata(1, QStringLiteral("T"));
        // The positions are keyed by the grid's column number, which hidden columns do not shift,
        // and are measured from the left margin, not from the paper's edge.
        for (const auto &[c, ini, fin] : caso.attese) {
            EXPECT_NEAR(gdIniColGrid.value(c), ini, 1e-6) << "colonna " << c;
            EXPECT_NEAR(gdFinColGrid.value(c), fin, 1e-6) << "colonna " << c;
        }
        // The captions print left-aligned from the column's start plus the left margin.
        const auto &[c0, ini0, fin0] = caso.attese.first();
        const OpDisegno *cap = Testo(reg, 0, QStringLiteral("C%1").arg(c0));
        ASSERT_NE(cap, nullptr);
        EXPECT_NEAR(cap->x1, 10 + ini0, 1e-6);
    }
}

TEST_F(BancoGriglia, AllineamentoADestraFinisceAlBordoDellaColonna)
{
    ModelloSemplice(modello, *finestra->griglia, {100, 300, 600}, 1);
    // This replaces the whole column description set by ModelloSemplice, so the caption has to be
    // given again.
    GrigliaDati::Colonna destra;
    destra.Caption = QStringLiteral("C1");
    destra.Alignment = GrigliaDati::Destra;
    finestra->griglia->ImpostaColonna(1, destra);
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                QStringLiteral("NoTitolo"), 0, 0, 0, 0);
    StampaRegistrata();
    const OpDisegno *v = Testo(reg, 0, QStringLiteral("r0c1"));
    ASSERT_NE(v, nullptr);
    // The widths are those of the first layout case, where column 1 ends at 74; with the left
    // margin of 10 the text's right edge falls at 84.
    EXPECT_NEAR(v->x2, 10 + 74, 1e-6);
}

TEST_F(BancoGriglia, FasiDellaListaPer)
{
    struct Caso {
        const char *nome;
        int righe;
        int fermaAllaRiga; // -1: no stop
        QStringList attese;
    };
    // PV, PT and DT come once before the first row, then PD and DD for each row, then FS. FS comes
    // even with no rows or after a stop, so a window can rely on it for its closing work.
    const QList<Caso> casi = {
        {"due righe", 2, -1, {"PV@1", "PT@1", "DT@1", "PD@1", "DD@1", "PD@1", "DD@1", "FS@1"}},
        {"griglia vuota", 0, -1, {"FS@1"}},
        {"fermata alla prima riga", 3, 0, {"PV@1", "PT@1", "DT@1", "PD@1", "DD@1", "FS@1"}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        reg = Registrazione();
        finestra->fasi.clear();
        finestra->dopo = 0;
        ModelloSemplice(modello, *finestra->griglia, {100, 100}, caso.righe);
        const int ferma = caso.fermaAllaRiga;
        // Runs inside each call-back. Rows count from 0, so a stop value of -1 matches none. The
        // value is captured by copy because the window keeps this function beyond the current
        // round of the loop.
        finestra->suFase = [ferma] {
            if (UtStampaGrid::gsFaseStaGrid == u"DD" && UtStampaGrid::glRigaStaGrid == ferma)
                UtStampaGrid::ggStaGrid->oiInterrompi = 1;
            EXPECT_EQ(giStaAtt, 1);
        };
        UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), true, 0, 0, QString(), -1, -1,
                                    QStringLiteral("NoTitolo"), 0, 0, 0, 0);
        StampaRegistrata();
        EXPECT_EQ(finestra->fasi, caso.attese);
        EXPECT_TRUE(reg.chiusa);
        // A stopped job is still closed, but as incomplete: with the stop at row 0 chiusa is true
        // and completa false.
        EXPECT_EQ(reg.completa, ferma < 0);
        EXPECT_EQ(finestra->staAttVisto, 0);
        EXPECT_EQ(giStaAtt, 0);
        EXPECT_EQ(finestra->dopo, 1);
        // The job pointer is valid during the print alone, so call-backs may use ggStaGrid but
        // code that runs after the print may not.
        EXPECT_EQ(UtStampaGrid::ggStaGrid, nullptr);
        if (caso.righe == 0) {
            EXPECT_TRUE(Righe(reg, 0).isEmpty()) << "no heading for an empty grid";
        }
    }
}

TEST_F(BancoGriglia, CambioPaginaConFasiEIntestazioneRipetuta)
{
    // Enough rows to spill over one portrait A4 page, whatever the exact line height of the font.
    ModelloSemplice(modello, *finestra->griglia, {100, 100}, 80);
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), true, 0, 0, QString(), -1, -1, QString(),
                                0, 0, 0, 0);
    StampaRegistrata();
    ASSERT_GE(reg.pagine.size(), 2);
    const qsizetype ff = finestra->fasi.indexOf(QStringLiteral("FF@1"));
    ASSERT_GE(ff, 0);
    // The slice starts one entry before the break: the last row of page 1, then FF still on page
    // 1, then PT and DT on page 2. PV is not repeated.
    EXPECT_EQ(finestra->fasi.mid(ff - 1, 4), (QStringList{"DD@1", "FF@1", "PT@2", "DT@2"}));
    EXPECT_EQ(finestra->fasi.count(QStringLiteral("FS@%1").arg(reg.pagine.size())), 1);
    for (int p = 0; p < reg.pagine.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList r = Righe(reg, p);
        ASSERT_GE(r.size(), 2);
        // An empty title prints "STAMPA " and the window's caption.
        EXPECT_EQ(r[0], QStringLiteral("STAMPA Elenco incassi relativi ad operazioni di iva per cassa"));
        EXPECT_EQ(r[1], QStringLiteral("C0\tC1"));
        for (const OpDisegno &op : reg.pagine[p].operazioni)
            EXPECT_LE(op.y1, 297 - 20) << op.testo.toStdString();
    }
    // Each page gives its lines less the title and the captions; the sum must be 80 again, which
    // shows that the breaks neither drop nor repeat a row.
    int righe = 0;
    for (int p = 0; p < reg.pagine.size(); ++p)
        righe += int(Righe(reg, p).size()) - 2;
    EXPECT_EQ(righe, 80);
}

// The rule: a new page when n x AltTesto("AWfF") + odPosY exceeds odAltPag - odMrBas.
TEST_F(BancoGriglia, RegolaDelCambioPagina)
{
    ModelloSemplice(modello, *finestra->griglia, {100}, 1);
    // The job is driven by hand here, without the row loop, so CtrRigaGriglia can be tried at
    // exact heights.
    UtStampaGrid::gbListaPer = false;
    Stampa &s = UtStampaGrid::StaGrid();
    s.UsaUscita(std::make_unique<UscitaCopiata>(&reg));
    s.odMrBas = 20;
    StileSta stile;
    s.AggStile(stile, QStringLiteral("a"));
    // AvviaLavoro returns false when the job has started. The back end, the margin and a style are
    // set before it.
    ASSERT_FALSE(s.AvviaLavoro(1));
    s.PrimaPagina();
    // Measured, not written as a number, so the limits below hold for whatever font the style
    // brings.
    const double h = s.AltTesto(QStringLiteral("AWfF"));
    const double limite = s.odAltPag() - s.odMrBas;

    s.odPosY = limite - h; // the row ends exactly at the limit: it stays
    UtStampaGrid::CtrRigaGriglia(1);
    EXPECT_EQ(s.PagCorr(), 1);
    s.odPosY = limite - h + 0.01;
    UtStampaGrid::CtrRigaGriglia(0); // 0 counts as one line
    EXPECT_EQ(s.PagCorr(), 2);
    // Three lines overshoot the limit by 0.01, while one or two would still fit. The new page
    // therefore proves that the number of lines is multiplied in.
    s.odPosY = limite - 3 * h + 0.01;
    UtStampaGrid::CtrRigaGriglia(3);
    EXPECT_EQ(s.PagCorr(), 3);
    s.FineLavoro();
}

TEST_F(BancoGriglia, FormatiDeiValori)
{
    QStandardItemModel m;
    m.setColumnCount(5);
    // Stores the typed value under the edit role, so that the print receives a real date or number
    // to format and not a text.
    auto cella = [](const QVariant &v) {
        auto *i = new QStandardItem;
        i->setData(v, Qt::EditRole);
        return i;
    };
    m.appendRow({cella(QDate(2024, 3, 5)), cella(1234.5), cella(1234.5), cella(QStringLiteral("testo")),
                 cella(QVariant())});
    GrigliaDati::Colonna conMaschera;
    conMaschera.NumberFormat = QStringLiteral("#,##0.00");
    // An empty answer means no personal format, so column 1 falls back on its own mask. The same
    // 1234.5 thus prints as 1.234,50 in column 1 and as 1234,500 in column 2.
    struct FinestraFormati : FinestraProva {
        QString FormatoPers(int c) override { return c == 2 ? QStringLiteral("0.000") : QString(); }
    } f;
    f.griglia->setModel(&m);
    f.griglia->ImpostaColonna(1, conMaschera);
    // The print reaches window and grid through these globals. They point to a local window here
    // and are set back at the end, before it is destroyed.
    UtStampaGrid::ggFormGrid = &f;
    UtStampaGrid::ggGrigliaSta = f.griglia;
    UtStampaGrid::StampaGriglia(&m, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                QStringLiteral("NoTitolo"), -1, 0, 0, 0);
    StampaRegistrata();
    // Date without a format; the column's mask; a personal format over the plain-text one;
    // plain text; Null prints nothing.
    EXPECT_EQ(Righe(reg, 0).value(1), QStringLiteral("05/03/2024\t1.234,50\t1234,500\ttesto"));

    // Unbound: the cells as they show, no format applied.
    reg = Registrazione();
    f.griglia->obLegata = false;
    QStandardItemModel testi;
    // These are texts already in their displayed form. Column 1 was given a mask above, and
    // "1234,5" coming out unchanged shows that it is not applied to an unbound grid.
    testi.appendRow(
        {new QStandardItem(QStringLiteral("5/3/24")), new QStandardItem(QStringLiteral("1234,5"))});
    f.griglia->setModel(&testi);
    UtStampaGrid::StampaGriglia(&testi, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                QStringLiteral("NoTitolo"), 0, 0, 0, 0);
    StampaRegistrata();
    EXPECT_EQ(Righe(reg, 0).value(1), QStringLiteral("5/3/24\t1234,5"));
    UtStampaGrid::ggFormGrid = finestra.get();
    UtStampaGrid::ggGrigliaSta = finestra->griglia;
}

TEST_F(BancoGriglia, SoloLeColonneVisibili)
{
    ModelloSemplice(modello, *finestra->griglia, {100, 100, 100, 100, 100, 100}, 2);
    GrigliaDati &g = *finestra->griglia;
    // In pixel mode the scroll bar's 200 means two columns of 100. By item it would count columns
    // instead.
    g.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    g.resize(304, 200);
    finestra->resize(320, 220);
    // The grid must be shown and its events handled before scrolling: until the layout is done the
    // bar has no range, and the value would be cut to it.
    finestra->show();
    QCoreApplication::processEvents();
    g.horizontalScrollBar()->setValue(200);
    QCoreApplication::processEvents();
    ASSERT_EQ(g.ColSinistraVisibile(), 2);
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                QStringLiteral("NoTitolo"), 0, 0, 0, 0);
    StampaRegistrata(1, QStringLiteral("V"));
    const QStringList r = Righe(reg, 0);
    ASSERT_GE(r.size(), 1);
    // 304 pixels hold three columns of 100, so scrolling by 200 leaves C2 to C4 in view; C0 and C1
    // lie to the left, C5 to the right.
    EXPECT_EQ(r[0], QStringLiteral("C2\tC3\tC4"));
    EXPECT_EQ(UtStampaGrid::gsTipoStaGrid, QStringLiteral("V"));
}

TEST_F(BancoGriglia, PosizioneDellaGrigliaRipristinata)
{
    ModelloSemplice(modello, *finestra->griglia, {100, 100}, 6);
    GrigliaDati &g = *finestra->griglia;
    g.setCurrentIndex(modello.index(3, 1));
    // Moves the current cell along with the rows, as a window reading its current record would.
    // After six rows it stands at (5, 0), so finding (3, 1) again proves that row and column were
    // put back.
    finestra->suFase = [&g] {
        if (UtStampaGrid::gsFaseStaGrid == u"DD")
            g.setCurrentIndex(g.model()->index(UtStampaGrid::glRigaStaGrid, 0));
    };
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), true, 0, 0, QString(), -1, -1,
                                QStringLiteral("NoTitolo"), 0, 0, 0, 0);
    StampaRegistrata();
    EXPECT_EQ(g.currentIndex(), modello.index(3, 1));
}

TEST_F(BancoGriglia, ErroreDiLetturaMostratoELavoroChiuso)
{
    struct FinestraGuasta : FinestraProva {
        // Fails on row 1, the second of three, so that a row is printed before the error and one
        // is left after it. Other values pass through unchanged.
        QString ValoriPers(int piTipo, int, const QString &psTesto, int plRiga, const QString &) override
        {
            if (piTipo == 2 && plRiga == 1)
                throw std::runtime_error("campo non leggibile");
            return psTesto;
        }
    } f;
    ModelloSemplice(modello, *f.griglia, {100, 100}, 3);
    UtStampaGrid::ggFormGrid = &f;
    UtStampaGrid::ggGrigliaSta = f.griglia;
    f.griglia->setCurrentIndex(modello.index(2, 0));
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), true, 0, 0, QString(), -1, -1,
                                QStringLiteral("NoTitolo"), 0, 0, 0, -1);
    // Queued before the print, because the error box is modal and StampaRegistrata does not return
    // until it is answered.
    RispostaModale risposte({QStringLiteral("OK")});
    StampaRegistrata();
    ASSERT_EQ(risposte.testi.size(), 1);
    EXPECT_EQ(risposte.titoli[0], QStringLiteral("Errore accesso ai dati"));
    EXPECT_EQ(risposte.testi[0],
              QStringLiteral("(F_stali_stPag) Problemi nella lettura da disco:\r\n(0) campo non leggibile"));
    // The exception does not leave the print: after the box the usual ending still runs, with the
    // FS phase, the closing of the job, DopoStaGrid and the release of the one-print flag.
    EXPECT_EQ(f.fasi.last(), QStringLiteral("FS@1"));
    EXPECT_TRUE(reg.chiusa);
    EXPECT_EQ(f.dopo, 1);
    EXPECT_EQ(giStaAtt, 0);
    EXPECT_EQ(f.griglia->currentIndex(), modello.index(2, 0));
    // The first row and the heading were printed; the rows end at the failing one.
    EXPECT_EQ(Righe(reg, 0).size(), 2);
    UtStampaGrid::ggFormGrid = finestra.get();
    UtStampaGrid::ggGrigliaSta = finestra->griglia;
}

// A personal caption style keeps its own bold on every page.
TEST_F(BancoGriglia, StilePersonaleRestaGrassetto)
{
    struct FinestraFont : FinestraProva {
        // Returns the name of the style to print with: its own for the caption of column 0,
        // otherwise the one it was offered.
        QString FontPers(int c, const QString &psStile, int piTipo) override
        {
            Stampa &s = *UtStampaGrid::ggStaGrid;
            // Styles belong to the job, which exists only while printing, so the style is added
            // from inside the call-back. The check keeps later calls from adding it again.
            if (!s.Stile(QStringLiteral("grassetto")).obDefinito) {
                StileSta st;
                st.ogFont.Name = QStringLiteral("Arial");
                st.ogFont.Size = 12;
                st.ogFont.Bold = true;
                s.AggStile(st, QStringLiteral("grassetto"));
            }
            return (piTipo == 1 && c == 0) ? QStringLiteral("grassetto") : psStile;
        }
    } f;
    ModelloSemplice(modello, *f.griglia, {100, 100}, 90);
    UtStampaGrid::ggFormGrid = &f;
    UtStampaGrid::ggGrigliaSta = f.griglia;
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("Prova"), false, 0, 0, QString(), 0, 0,
                                QStringLiteral("NoTitolo"), 0, 0, -1, 0);
    StampaRegistrata();
    ASSERT_GE(reg.pagine.size(), 2);
    // The second page matters most: its captions are repeated after rows printed in the normal
    // style.
    for (int p = 0; p < 2; ++p) {
        const OpDisegno *c0 = Testo(reg, p, QStringLiteral("C0"));
        const OpDisegno *c1 = Testo(reg, p, QStringLiteral("C1"));
        ASSERT_TRUE(c0 && c1);
        EXPECT_TRUE(reg.font.value(c0->font).Bold) << "pagina " << p + 1;
        EXPECT_EQ(reg.font.value(c0->font).Size, 12);
        EXPECT_TRUE(reg.font.value(c1->font).Bold) << "caption in the column's style, made bold";
        const OpDisegno *v = Testo(reg, p, QStringLiteral("r0c1"));
        // The first row appears on page 1 alone. Its value must not be bold, which shows that the
        // bold given to the captions does not spread to the rows.
        if (p == 0) {
            ASSERT_NE(v, nullptr);
            EXPECT_FALSE(reg.font.value(v->font).Bold);
        }
    }
    // Set back before f is destroyed, since the globals would otherwise keep pointing to it.
    UtStampaGrid::ggFormGrid = finestra.get();
    UtStampaGrid::ggGrigliaSta = finestra->griglia;
}

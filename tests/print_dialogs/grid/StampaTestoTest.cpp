// The cash-basis-like list in fixed-length text: the first page against its expected file, and
// the window's title lines on every page of a longer print.
#include "Attesa.h"
#include "BancoGriglia.h"

#include "FrmStampaGrid.h"
#include "OpzSta.h"
#include "UtStampaGrid.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <functional>

namespace
{
constexpr int kColonne = 180;
constexpr int kRighe = 30;

// Prints the list through the dialog to a fixed-length file; the file's lines.
QStringList StampaTesto(FinestraProva &f, QStandardItemModel &m, int righe, const QString &file,
                        const std::function<void(QStandardItemModel &)> &cambia = {})
{
    ModelloCassa(m, *f.griglia, righe);
    if (cambia)
        cambia(m);
    f.fisse = {{6, 18}};
    f.titoliCassa = true;
    // As the collections list calls it.
    UtStampaGrid::StampaGriglia(&m, QStringLiteral("OpRilIvaVer"), true, 0, -2, QString(), -1, -1,
                                QStringLiteral("NoTitolo"), 0, -1, 0, 0);
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    OpzSta &o = d.OpzStaGrid();
    o.ImpostaDefault(OpzSta::TestoFisso, true);
    o.osFisFileName = file;
    o.oiFisColonne = kColonne;
    o.oiFisRighe = kRighe;
    o.oiFisMrAlt = 2;
    o.oiFisMrBas = 2;
    d.CmdStampa->click();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList linee = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    return linee;
}
} // namespace

// Compares with tests/print_dialogs/grid/expected/lista_cassa_pagina1.txt. To regenerate after
// a deliberate change of layout:
//   SF_RIGENERA=1 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
//   build/tests/print_dialogs/grid/test_print_dialogs_grid --gtest_filter='*PrimaPagina*'
TEST_F(BancoGriglia, ListaCassaPrimaPaginaComeAttesa)
{
    const QString file = m_dir.filePath(QStringLiteral("lista.txt"));
    const QStringList linee = StampaTesto(*finestra, modello, 5, file);
    ASSERT_GE(linee.size(), kRighe);
    const QString pagina = linee.mid(0, kRighe).join(QStringLiteral("\n")) + QStringLiteral("\n");
    const QString atteso = qEnvironmentVariable("SF_SOURCE_DIR") +
                           QStringLiteral("/tests/print_dialogs/grid/expected/lista_cassa_pagina1.txt");
    if (qEnvironmentVariableIsSet("SF_RIGENERA")) {
        QFile out(atteso);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(pagina.toLatin1());
    }
    QFile in(atteso);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << atteso.toStdString();
    const QString attesa = QString::fromLatin1(in.readAll());
    EXPECT_EQ(pagina, attesa);
    EXPECT_EQ(finestra->fasi.first(), QStringLiteral("PV@1"));
}

TEST_F(BancoGriglia, ListaCassaTitoliSuOgniPagina)
{
    const QString file = m_dir.filePath(QStringLiteral("lista3.txt"));
    // 22 rows fit a page of 30 lines with 2 + 2 margin lines and 4 heading lines.
    const QStringList linee = StampaTesto(*finestra, modello, 50, file);
    ASSERT_GE(linee.size(), 3 * kRighe);
    EXPECT_EQ(finestra->fasi.count(QStringLiteral("FF@1")) + finestra->fasi.count(QStringLiteral("FF@2")), 2);
    EXPECT_FALSE(finestra->fasi.contains(QStringLiteral("FF@3")));
    int righeDati = 0;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList pag = linee.mid(p * kRighe, kRighe);
        EXPECT_TRUE(pag[0].isEmpty() && pag[1].isEmpty());
        EXPECT_EQ(pag[2].trimmed(), QStringLiteral("Elenco incassi relativi ad operazioni di Iva per cassa"));
        EXPECT_TRUE(pag[3].trimmed().startsWith(QStringLiteral("Anno: 2024")));
        EXPECT_EQ(pag[3].mid(51, 10), QStringLiteral("Periodo: 3"));
        EXPECT_TRUE(pag[4].isEmpty());
        EXPECT_TRUE(pag[5].startsWith(QStringLiteral("NumDoc")));
        for (int r = 6; r < kRighe; ++r)
            if (pag[r].startsWith(QStringLiteral("A/")))
                ++righeDati;
        EXPECT_TRUE(pag[kRighe - 1].isEmpty() && pag[kRighe - 2].isEmpty()) << "bottom margin kept";
    }
    EXPECT_EQ(righeDati, 50);
}

// A value wider than its column is cut at the column's end: the next column starts clean and
// nothing of the long text shows beyond it.
TEST_F(BancoGriglia, ValoreTroppoLargoTagliatoAllaColonna)
{
    const QString file = m_dir.filePath(QStringLiteral("lunga.txt"));
    const QStringList linee = StampaTesto(*finestra, modello, 1, file, [](QStandardItemModel &m) {
        m.item(0, 7)->setText(
            QStringLiteral("Cliente con una ragione sociale molto più lunga della sua colonna"));
    });
    ASSERT_GE(linee.size(), 7);
    const QString riga = linee.at(6);
    EXPECT_TRUE(riga.startsWith(QStringLiteral("A/1")));
    EXPECT_FALSE(riga.contains(QStringLiteral("colonna"))) << riga.toStdString();
    EXPECT_EQ(riga.mid(39, 29), QStringLiteral("Cliente con una ragione soci ")) << riga.toStdString();
    EXPECT_EQ(riga.mid(68, 10), QStringLiteral("2024   500")) << riga.toStdString();
}

// The list to an Excel file: the amounts of the grid's data are numbers, its codes and names
// stay texts, "Nr.Reg." included although made of digits.
TEST_F(BancoGriglia, ListaInExcelNumeriSoloGliImporti)
{
    ModelloCassa(modello, *finestra->griglia, 2);
    UtStampaGrid::StampaGriglia(&modello, QStringLiteral("OpRilIvaVer"), false, 0, -2, QString(), -1, -1,
                                QStringLiteral("NoTitolo"), 0, 0, 0, 0);
    FrmStampaGrid &d = FrmStampaGrid::Carica();
    OpzSta &o = d.OpzStaGrid();
    o.ImpostaDefault(OpzSta::File, true);
    o.oiFileForm = OpzSta::Excel;
    o.osFileName = m_dir.filePath(QStringLiteral("lista.xlsx"));
    d.CmdStampa->click();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), o.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(kAttesaMassimaMs));
    const QString foglio = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const char *atteso :
         {"<t>03-001-00100</t>", "<t>A/1</t>", "<t>500</t>", "<v>1000</v>", "<v>220</v>"})
        EXPECT_TRUE(foglio.contains(QString::fromUtf8(atteso))) << atteso << "\n" << foglio.toStdString();
}

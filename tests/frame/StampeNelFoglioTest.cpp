// Every word of the prints with free-text columns stays inside the sheet and inside its column: the
// prints of the demo as scripts/demo opens it (VAT-updated to 30/09/2024), made from the real
// windows to the automatic PDF the user chooses in the destination dialog, and read back word by
// word. The PDFs are left under build/screenshots.
#include "AggiornamentoIvaDemo.h"
#include "Attesa.h"
#include "FinestraPrincipale.h"
#include "FinestreVere.h"
#include "FrmSceltaStam.h"
#include "FrmStampaGrid.h"
#include "Globali.h"
#include "GrigliaDati.h"
#include "OpzioniDemo.h"
#include "ParolePdf.h"
#include "PilotaModali.h"
#include "StatoStampa.h"
#include "UtStampaGrid.h"
#include "frmChiuIva.h"
#include "frmChiuIvaAltDat.h"
#include "frmEleIvaPerCassa.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

const QString kPuntini = QStringLiteral("\u2026");

bool Attendi(const std::function<bool()> &condizione, int ms = kAttesaMassimaMs)
{
    QElapsedTimer t;
    t.start();
    while (!condizione() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condizione();
}

void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

// The field gets the focus, its text is typed anew, and Tab leaves it.
void Digita(QWidget *finestra, const QString &campo, const QString &testo)
{
    auto *t = finestra->findChild<QLineEdit *>(campo);
    ASSERT_NE(t, nullptr) << campo.toStdString();
    finestra->activateWindow();
    QApplication::setActiveWindow(finestra);
    t->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t, testo);
    QTest::keyClick(t, Qt::Key_Tab);
}

// Every word at least 5 mm from every edge of each page.
void CinqueMillimetri(const QList<PaginaPdf> &pagine)
{
    ASSERT_FALSE(pagine.isEmpty());
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("pagina %1").arg(n + 1).toStdString());
        const MarginiPdf m = MarginiMisurati(pagine.at(n));
        EXPECT_GE(m.sinistro, 4.99);
        EXPECT_GE(m.destro, 4.99);
        EXPECT_GE(m.alto, 4.99);
        EXPECT_GE(m.basso, 4.99);
    }
}

QString Testo(const QList<PaginaPdf> &pagine)
{
    QStringList parole;
    for (const PaginaPdf &p : pagine)
        for (const ParolaPdf &w : p.parole)
            parole << w.testo;
    return parole.join(u' ');
}

class StampeNelFoglio : public FinestreVere
{
protected:
    void SetUp() override
    {
        m_registrazioni = OpzioniDemo().registrazioni;
        FinestreVere::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(
            AggiornamentoIvaDemo::AggiornaConnessione(m_db, gsConnAzie, OpzioniDemo(), QDate(2024, 9, 30)),
            QString());
        // The automatic PDF of the prints goes to a folder of the test.
        QDir().mkpath(m_dir.filePath(QStringLiteral("pdf")));
        MenuServer &s = m_menu->server();
        s.impostaParametro(QStringLiteral("UsaPdfCreator"), Variant(QStringLiteral("S")));
        s.impostaParametro(QStringLiteral("PdfNomeFile"),
                           Variant(m_dir.filePath(QStringLiteral("pdf/§CodSta§"))));
        s.impostaParametro(QStringLiteral("CreatorAutosaveStart"), Variant(QStringLiteral("N")));
    }

    // The window's destination, chosen in its destination dialog: the printer, with its automatic PDF.
    void PdfAutomatico(QWidget *finestra)
    {
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("ComChiudi"), [](QWidget *w) {
            auto &d = *static_cast<FrmSceltaStam *>(w);
            d.OptStampaSu.value(0)->click();
            if (!d.ChePdfAutom->isChecked())
                d.ChePdfAutom->click();
        });
        Premi(finestra, QStringLiteral("comSceStam"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    }

    // A settlement window opened anew, its print going to the automatic PDF, with the activity, the
    // period (0 for the year) and the kind of 74-ter closing (-1 none) typed and chosen.
    frmChiuIva *Chiusura(const QString &attivita, int periodo, int tipo74 = -1)
    {
        auto *f = qobject_cast<frmChiuIva *>(Apri(QStringLiteral("frmChiuIva"), QStringLiteral("CHIUIVA")));
        if (!f)
            return nullptr;
        PdfAutomatico(f);
        if (attivita != f->Txt(20)->text())
            Digita(f, QStringLiteral("Txt(20)"), attivita);
        if (tipo74 >= 0)
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura74Ter(%1)").arg(tipo74))->click();
        if (periodo == 0)
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
        else
            Digita(f, QStringLiteral("Txt(30)"), QString::number(periodo));
        return f;
    }

    // The run started and brought to its other-data window, its notices (avvisi) and the
    // confirmation answered.
    QPointer<frmChiuIvaAltDat> AltriDati(frmChiuIva *f, int avvisi = 0)
    {
        PilotaModali pilota;
        for (int i = 0; i < avvisi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->ogChiuIvaAltDat.isNull(); }))
            << pilota.Testi().join(u'|').toStdString();
        return f->ogChiuIvaAltDat;
    }

    // A trial settlement run to its print, the window's other choices made first by prima; the
    // window is closed afterwards.
    void Liquida(const QString &attivita, int periodo, const std::function<void(frmChiuIva *)> &prima = {})
    {
        frmChiuIva *f = Chiusura(attivita, periodo);
        ASSERT_NE(f, nullptr);
        if (prima)
            prima(f);
        QPointer<frmChiuIvaAltDat> altri = AltriDati(f);
        ASSERT_FALSE(altri.isNull());
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"));
        Premi(altri, QStringLiteral("ComConfermi"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && f->oiInDett == -1 && giStaAtt == 0; }))
            << pilota.Testi().join(u'|').toStdString();
        EXPECT_TRUE(pilota.Testi().value(0).startsWith(QStringLiteral("La stampa è stata salvata nel file:")))
            << pilota.Testi().join(u'|').toStdString();
        f->close();
    }

    // A window's "Stampa" to the automatic PDF, its one question answered "OK", waited to its end,
    // which says where the file went.
    void StampaInPdf(FinestraPrincipale *f)
    {
        PdfAutomatico(f);
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("OK"));
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && giStaAtt == 0; }))
            << pilota.Testi().join(u'|').toStdString();
        EXPECT_TRUE(pilota.Testi().value(0).startsWith(QStringLiteral("La stampa è stata salvata nel file:")))
            << pilota.Testi().join(u'|').toStdString();
    }

    // The one PDF the print wrote, moved under build/screenshots with the given name, read back.
    QList<PaginaPdf> Conserva(const QString &nome)
    {
        const QDir dir(m_dir.filePath(QStringLiteral("pdf")));
        const QStringList scritti = dir.entryList({QStringLiteral("*.pdf")});
        EXPECT_EQ(scritti.size(), 1) << scritti.join(u' ').toStdString();
        if (scritti.isEmpty())
            return {};
        const QString cartella =
            QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
        QDir().mkpath(cartella);
        const QString copia = QDir(cartella).filePath(nome + QStringLiteral(".pdf"));
        QFile::remove(copia);
        EXPECT_TRUE(QFile::rename(dir.filePath(scritti.first()), copia)) << copia.toStdString();
        return PaginePdf(copia);
    }
};

// Pairs of words of a page whose boxes overlap, as "word / word".
QStringList Sovrapposte(const PaginaPdf &p)
{
    QStringList coppie;
    for (qsizetype i = 0; i < p.parole.size(); ++i)
        for (qsizetype j = i + 1; j < p.parole.size(); ++j) {
            const ParolaPdf &a = p.parole.at(i), &b = p.parole.at(j);
            if (a.xMin < b.xMax - 0.01 && b.xMin < a.xMax - 0.01 && a.yMin < b.yMax - 0.01 &&
                b.yMin < a.yMax - 0.01)
                coppie << a.testo + QStringLiteral(" / ") + b.testo;
        }
    return coppie;
}

// The words of the line of a page that holds the first word starting with primo, left to right.
QList<ParolaPdf> RigaDi(const PaginaPdf &p, const QString &primo)
{
    const auto w = std::find_if(p.parole.begin(), p.parole.end(),
                                [&](const ParolaPdf &x) { return x.testo.startsWith(primo); });
    if (w == p.parole.end())
        return {};
    QList<ParolaPdf> riga;
    for (const ParolaPdf &x : p.parole)
        if (x.yMin < w->yMax && w->yMin < x.yMax)
            riga << x;
    std::sort(riga.begin(), riga.end(),
              [](const ParolaPdf &a, const ParolaPdf &b) { return a.xMin < b.xMin; });
    return riga;
}

QString Unite(const QList<ParolaPdf> &parole)
{
    QStringList t;
    for (const ParolaPdf &w : parole)
        t << w.testo;
    return t.join(u' ');
}

// A company name of 143 characters, as the menu gives it.
const QString kRagioneSocialeLunga =
    QStringLiteral("Consorzio Agricolo e Commerciale dei Produttori Ortofrutticoli Riuniti della Pianura "
                   "Padana Emiliana e Romagnola - Società Cooperativa Agricola");

// The settlement trials of activity 01 with the demo's longest VAT-code descriptions: October (the
// plafond's "Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)" among the exempt purchases, the
// partly non-deductible "22% indetraibile 60% art.19-bis1 DPR 633/72") and the year, which lists
// every code used. Every word keeps 5 mm from every edge: a description longer than the rest of its
// line ends with "…" at the right margin.
TEST_F(StampeNelFoglio, LiquidazioneConLeDescrizioniPiuLunghe)
{
    for (const auto &[periodo, nome] :
         {std::pair{10, "liquidazione_01_ottobre"}, std::pair{0, "liquidazione_01_anno"}}) {
        SCOPED_TRACE(nome);
        Liquida(QStringLiteral("01"), periodo);
        if (HasFatalFailure())
            return;
        const QList<PaginaPdf> pagine = Conserva(QString::fromLatin1(nome));
        CinqueMillimetri(pagine);
        const QString testo = Testo(pagine);
        EXPECT_TRUE(testo.contains(QStringLiteral("Non imponibile art.8 c.1 lett.c DPR")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("22% indetraibile 60% art.19-bis1")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(kPuntini)) << testo.toStdString();
    }
}

// The October trial of activity 01 with its pages numbered, for a company whose name has 143
// characters: the name is shortened with "…" two blanks before the page number "1/2024" at the
// right of its line, no word of the page meets another, and every word keeps 5 mm from the edges.
TEST_F(StampeNelFoglio, LiquidazioneConUnaRagioneSocialeLunga)
{
    ASSERT_EQ(kRagioneSocialeLunga.size(), 143);
    m_menu->server().impostaParametro(QStringLiteral("Ditta.RagSoc"), Variant(kRagioneSocialeLunga));
    Liquida(QStringLiteral("01"), 10, [this](frmChiuIva *f) {
        auto *numera = f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"));
        ASSERT_NE(numera, nullptr);
        if (!numera->isChecked())
            numera->click();
        Digita(f, QStringLiteral("Txt(80)"), QStringLiteral("1"));
    });
    ASSERT_FALSE(HasFatalFailure());
    const QList<PaginaPdf> pagine = Conserva(QStringLiteral("liquidazione_ragione_sociale_lunga"));
    CinqueMillimetri(pagine);
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("pagina %1").arg(n + 1).toStdString());
        const PaginaPdf &p = pagine.at(n);
        EXPECT_EQ(Sovrapposte(p), QStringList());
        const QList<ParolaPdf> riga = RigaDi(p, QStringLiteral("Consorzio"));
        ASSERT_GE(riga.size(), 2);
        EXPECT_EQ(riga.last().testo, QStringLiteral("%1/2024").arg(n + 1)) << Unite(riga).toStdString();
        EXPECT_TRUE(riga.at(riga.size() - 2).testo.endsWith(kPuntini)) << Unite(riga).toStdString();
        EXPECT_LT(riga.at(riga.size() - 2).xMax, riga.last().xMin) << Unite(riga).toStdString();
    }
}

// The summary settlement of January after the trial of activity 01 that it sums: the program's own
// labels and the amounts.
TEST_F(StampeNelFoglio, Riepilogativa)
{
    Liquida(QStringLiteral("01"), 1);
    ASSERT_FALSE(HasFatalFailure());
    QDir(m_dir.filePath(QStringLiteral("pdf"))).removeRecursively();
    QDir().mkpath(m_dir.filePath(QStringLiteral("pdf")));

    FinestraPrincipale *f = Apri(QStringLiteral("FrmChiRiep"), QStringLiteral("CHIRIEP"));
    ASSERT_NE(f, nullptr);
    Digita(f, QStringLiteral("Txt(20)"), QStringLiteral("1"));
    StampaInPdf(f);
    ASSERT_FALSE(HasFatalFailure());
    const QList<PaginaPdf> pagine = Conserva(QStringLiteral("liquidazione_riepilogativa_gennaio"));
    CinqueMillimetri(pagine);
    EXPECT_TRUE(Testo(pagine).contains(QStringLiteral("Totale operazioni attive:")));
}

// The cash-basis situation of activity 02 at the end of the year, a customer of an open invoice
// renamed with a long name: the name, with its account code, is shortened at the end of its column,
// clear of the invoice's amounts and of the sheet's edge.
TEST_F(StampeNelFoglio, SituazioneIvaPerCassaConUnNomeLungo)
{
    const QString nome = QStringLiteral("Esposito Vetrerie Artistiche di Murano e Forniture per l'Edilizia "
                                        "Civile e Industriale S.p.A. unipersonale");
    const auto esito =
        m_db.Esegui(gsConnAzie, QStringLiteral("UPDATE PianoConti SET Descrizione = ? WHERE Descrizione = ?"),
                    {Variant(nome), Variant(QStringLiteral("Esposito Vetrerie S.p.A."))});
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString();
    ASSERT_EQ(esito.righe, 1);

    FinestraPrincipale *f = Apri(QStringLiteral("frmStaIvaCassa"), QStringLiteral("IVACASSA"));
    ASSERT_NE(f, nullptr);
    Digita(f, QStringLiteral("Txt(20)"), QStringLiteral("02"));
    StampaInPdf(f);
    ASSERT_FALSE(HasFatalFailure());
    const QList<PaginaPdf> pagine = Conserva(QStringLiteral("situazione_iva_per_cassa_02"));
    CinqueMillimetri(pagine);

    // The renamed customer's row: its name ends before the taxable amount's column, whose heading
    // "Imponibile" is the first on the page.
    const PaginaPdf &p = pagine.value(0);
    const auto imponibile = std::find_if(p.parole.begin(), p.parole.end(),
                                         [](const ParolaPdf &w) { return w.testo == u"Imponibile"; });
    ASSERT_NE(imponibile, p.parole.end());
    const auto esposito = std::find_if(p.parole.begin(), p.parole.end(),
                                       [](const ParolaPdf &w) { return w.testo == u"Esposito"; });
    ASSERT_NE(esposito, p.parole.end());
    double fine = 0;
    QStringList riga;
    for (const ParolaPdf &w : p.parole)
        if (std::abs(w.yMin - esposito->yMin) < 1 && w.xMin >= esposito->xMin && w.xMin < imponibile->xMin) {
            fine = std::max(fine, w.xMax);
            riga << w.testo;
        }
    EXPECT_LT(fine, imponibile->xMin) << riga.join(u' ').toStdString();
    EXPECT_TRUE(riga.join(u' ').endsWith(kPuntini)) << riga.join(u' ').toStdString();
}

// The cash-basis situation of activity 02, whose standard header writes the office and the company
// at the right of the version line, for an office with a long name and a company whose name has
// 143 characters: the line, shortened with "…" at the right margin, starts after the version line,
// no word of the page meets another, and every word keeps 5 mm from the edges.
TEST_F(StampeNelFoglio, IntestazioneStandardConUnaRagioneSocialeLunga)
{
    m_menu->server().impostaParametro(QStringLiteral("Ditta.RagSoc"), Variant(kRagioneSocialeLunga));
    m_menu->server().impostaParametro(
        QStringLiteral("studio"),
        Variant(QStringLiteral("Studio Associato Bianchi Ferraresi Montanari e Partners")));
    FinestraPrincipale *f = Apri(QStringLiteral("frmStaIvaCassa"), QStringLiteral("IVACASSA"));
    ASSERT_NE(f, nullptr);
    Digita(f, QStringLiteral("Txt(20)"), QStringLiteral("02"));
    StampaInPdf(f);
    ASSERT_FALSE(HasFatalFailure());
    const QList<PaginaPdf> pagine = Conserva(QStringLiteral("situazione_ragione_sociale_lunga"));
    CinqueMillimetri(pagine);
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("pagina %1").arg(n + 1).toStdString());
        const PaginaPdf &p = pagine.at(n);
        EXPECT_EQ(Sovrapposte(p), QStringList());
        const QString testo = Unite(RigaDi(p, QStringLiteral("Ditta:")));
        EXPECT_TRUE(testo.contains(QStringLiteral("Ditta: Consorzio Agricolo"))) << testo.toStdString();
        EXPECT_TRUE(testo.endsWith(kPuntini)) << testo.toStdString();
    }
}

// Activity 02, trial of the fourth quarter: from its other-data window, "Mostra iva per cassa del
// periodo", the list of the period's cash-basis collections and payments printed through the grid
// print to the automatic PDF (landscape, Arial 10, as the dialog proposes them). Every word of the
// captions and rows lies inside one print column, which the grid print lays out in proportion to
// the grid's columns, and so inside the usable width; the account code is whole. A column the user
// widens on screen prints wider.
TEST_F(StampeNelFoglio, IncassiPerCassaDelQuartoTrimestre)
{
    frmChiuIva *f = Chiusura(QStringLiteral("02"), 4, 2);
    ASSERT_NE(f, nullptr);
    // A trial of the summary closing before the quarter's "Art. 74 Ter" closing says so first.
    QPointer<frmChiuIvaAltDat> altri = AltriDati(f, 1);
    ASSERT_FALSE(altri.isNull());
    Premi(altri, QStringLiteral("ComEleIvaPerCassa"));
    ASSERT_TRUE(Attendi([&] { return altri->Lista() && altri->Lista()->isVisible(); }));
    QPointer<frmEleIvaPerCassa> lista = altri->Lista();
    Premi(lista, QStringLiteral("comStampa"));
    ASSERT_TRUE(Attendi(
        [] { return FrmStampaGrid::IstanzaEsistente() && FrmStampaGrid::IstanzaEsistente()->isVisible(); }));
    QPointer<FrmStampaGrid> dialogo = FrmStampaGrid::IstanzaEsistente();
    PdfAutomatico(dialogo);
    Premi(dialogo, QStringLiteral("CmdStampa"));
    ASSERT_TRUE(Attendi([] { return giStaAtt == 0; }));
    const QList<PaginaPdf> pagine = Conserva(QStringLiteral("incassi_per_cassa_02_quarto_trimestre"));

    // The print columns as the grid print laid them out, in mm from the sheet's left edge; the
    // grid print's side margins are 10 mm.
    const double margine = 10;
    QList<std::pair<double, double>> colonne;
    for (qsizetype c = 0; c + 1 < UtStampaGrid::gdFinColGrid.size(); ++c)
        if (UtStampaGrid::gdFinColGrid.at(c) > UtStampaGrid::gdIniColGrid.at(c))
            colonne.append(
                {UtStampaGrid::gdIniColGrid.at(c) + margine, UtStampaGrid::gdFinColGrid.at(c) + margine});
    ASSERT_GE(colonne.size(), 14);
    ASSERT_FALSE(pagine.isEmpty());
    int controllate = 0;
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("pagina %1").arg(n + 1).toStdString());
        const PaginaPdf &p = pagine.at(n);
        const MarginiPdf m = MarginiMisurati(p);
        EXPECT_GE(m.sinistro, margine - 0.01);
        EXPECT_GE(m.destro, margine - 0.01);
        // Below the list's own title lines ("Elenco incassi...", "Anno: ... Periodo: ...").
        double titolo = 0;
        for (const ParolaPdf &w : p.parole)
            if (w.testo == u"Elenco" || w.testo == u"Periodo:")
                titolo = std::max(titolo, w.yMax);
        ASSERT_GT(titolo, 0);
        for (const ParolaPdf &w : p.parole) {
            if (w.yMin < titolo)
                continue;
            const double ini = w.xMin * kMillimetriPerPunto, fin = w.xMax * kMillimetriPerPunto;
            const bool dentro = std::any_of(colonne.begin(), colonne.end(), [&](const auto &c) {
                return ini >= c.first - 0.05 && fin <= c.second + 0.05;
            });
            EXPECT_TRUE(dentro) << w.testo.toStdString() << " from " << ini << " to " << fin << " mm";
            ++controllate;
        }
    }
    EXPECT_GT(controllate, 100);
    const QString testo = Testo(pagine);
    EXPECT_TRUE(testo.contains(QStringLiteral(" 30-01-0020 "))) << testo.toStdString();
    // The document number's column, as narrow as on screen, shows the start of each number.
    EXPECT_TRUE(testo.contains(QStringLiteral(" FE/") + kPuntini)) << testo.toStdString();

    // The user widens that column of the grid by dragging its right border, narrows the name's
    // column as much, and prints again: the numbers come whole, the other columns as they were.
    QHeaderView *testata = lista->Griglia()->horizontalHeader();
    const auto trascina = [&](const QString &didascalia, int spostamento) {
        int c = 0;
        while (c < testata->count() &&
               lista->Griglia()->model()->headerData(c, Qt::Horizontal).toString() != didascalia)
            ++c;
        ASSERT_LT(c, testata->count()) << didascalia.toStdString();
        const int larghezza = testata->sectionSize(c);
        const QPoint bordo(testata->sectionViewportPosition(c) + larghezza - 1, testata->height() / 2);
        QTest::mousePress(testata->viewport(), Qt::LeftButton, {}, bordo);
        QTest::mouseMove(testata->viewport(), bordo + QPoint(spostamento, 0));
        QTest::mouseRelease(testata->viewport(), Qt::LeftButton, {}, bordo + QPoint(spostamento, 0));
        EXPECT_EQ(testata->sectionSize(c), larghezza + spostamento) << didascalia.toStdString();
    };
    trascina(QStringLiteral("NumDoc"), 20);
    trascina(QStringLiteral("Ragione_Sociale"), -20);
    Premi(lista, QStringLiteral("comStampa"));
    ASSERT_TRUE(Attendi(
        [] { return FrmStampaGrid::IstanzaEsistente() && FrmStampaGrid::IstanzaEsistente()->isVisible(); }));
    Premi(FrmStampaGrid::IstanzaEsistente(), QStringLiteral("CmdStampa"));
    ASSERT_TRUE(Attendi([] { return giStaAtt == 0; }));
    const QStringList largo =
        Testo(Conserva(QStringLiteral("incassi_per_cassa_02_colonna_allargata"))).split(u' ');
    for (const char *intera : {"FE/1267", "08/09/2024", "30-01-0020", "Ragione_Sociale"})
        EXPECT_TRUE(largo.contains(QString::fromLatin1(intera)))
            << intera << ": " << largo.join(u' ').toStdString();

    Premi(lista, QStringLiteral("ComAnnulla"));
    ASSERT_TRUE(Attendi([&] { return lista.isNull() && altri->isEnabled(); }));
    Premi(altri, QStringLiteral("ComAnnulla"));
    EXPECT_TRUE(Attendi([&] { return altri.isNull() && f->oiInDett == -1; }));
}

} // namespace

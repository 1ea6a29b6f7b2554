// The book print frame, seen through the VAT register print.
#include "AziendaDemoRegistri.h"
#include "FileAtteso.h"
#include "OpzSta.h"
#include "StRegIva.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaCopiata.h"
#include "UscitaRegistra.h"
#include "frmStampaInCorso.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
TEST(StampaLibro, LibroSenzaMovimentiAvvisaENonStampa)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    sel.gtDataRegDa = sel.gtDataRegA = QDate(2024, 2, 29);
    az.Esegui(QStringLiteral("DELETE FROM MovPnTes WHERE DataReg = '2024-02-29'"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    EXPECT_EQ(r.esito, EsitoStampa::NienteDaStampare);
    EXPECT_EQ(az.avvisi,
              QStringList{QStringLiteral("Stampa Registro IVA: Non ci sono dati nell'intervallo richiesto")});
    EXPECT_EQ(sel.glPaginaReg, 1);
    EXPECT_EQ(sel.glUltProtSta, 0);
}

TEST(StampaLibro, LavoroRifiutatoEFallimentoNonMancanzaDiDati)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    OpzSta opz;
    opz.oiStaVid = OpzSta::TestoFisso; // no file named: the engine refuses the job
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Fallita);
    ASSERT_EQ(az.avvisi.size(), 1);
    EXPECT_TRUE(az.avvisi.first().contains(QStringLiteral(") Errore durante la stampa  ")))
        << az.avvisi.first().toStdString();
    EXPECT_FALSE(st.obStaAtt);
}

TEST(StampaLibro, SenzaIntestazioneIlContatorePagineNonAvanza)
{
    AziendaDemoRegistri az(40);
    SelRegIva sel = az.Selezioni(QStringLiteral("A"), QStringLiteral("A"));
    sel.giIntestReg = 1;
    sel.glPaginaReg = 5;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(sel.glPaginaReg, 5);
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Arredi e Viaggi")));
}

TEST(StampaLibro, NumerazioneAnnoPaginaEContatoreAllaPaginaSuccessiva)
{
    AziendaDemoRegistri az;
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    sel.glPaginaReg = 17;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_TRUE(r.testo.contains(QStringLiteral("2024/17")));
    EXPECT_TRUE(r.testo.contains(QStringLiteral("2024/18")));
    EXPECT_EQ(sel.glPaginaReg, 19);
}

// More empty rows left on the last page than there are columns: the diagonal of asterisks
// stays inside the page and never needs a negative count of blanks.
TEST(StampaLibro, ChiusuraPaginaConPiuRigheCheColonne)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("C"), QStringLiteral("C"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel, 132, 400);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QStringList righe = r.testo.split(u'\n');
    int asterischi = 0;
    for (const QString &x : righe)
        if (x.trimmed() == u"*") {
            ++asterischi;
            EXPECT_LE(x.size(), 132);
        }
    EXPECT_GT(asterischi, 100);
}

// The recording back end; opening it presses the stop button of the progress window, as a user
// who stops the print while its query still runs.
class UscitaFermata : public UscitaRegistra
{
public:
    QString Apri(const ContestoUscita &c) override
    {
        frmStampaInCorso::Istanza().findChild<QPushButton *>(QStringLiteral("ComSTampa"))->click();
        return UscitaRegistra::Apri(c);
    }
};

TEST(StampaLibro, FermataPrimaDellaPrimaRigaEInterrottaNonSenzaDati)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIva");
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    st.UsaUscita(std::make_unique<UscitaFermata>());
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Interrotta);
    // Told as a stop, never as "no data".
    ASSERT_EQ(az.avvisi.size(), 1);
    EXPECT_TRUE(az.avvisi.first().endsWith(
        QStringLiteral("La stampa è stata interrotta: alla stampante non è stato inviato nulla.")))
        << az.avvisi.first().toStdString();
    EXPECT_EQ(sel.glPaginaReg, 1);
}

// A book of its own: page totals before every page break and a page header of its own.
class LibroProva : public StampaLibro
{
public:
    explicit LibroProva(const ContestoStampaLibro &c) : StampaLibro(c) {}
    int righe = 0;
    QStringList eventi;

protected:
    DatiLibro PreparaClasse() override
    {
        DatiLibro d;
        d.titolo = QStringLiteral("Libro di prova");
        return d;
    }
    void ImpostaColonne() override {}
    void Corpo() override
    {
        for (int i = 1; i <= righe; ++i) {
            if (!PreparaPrimaRiga())
                return;
            IntestaPrimaPagina();
            ControllaSaltoPagina(1);
            if (Interrotta())
                return;
            mgStampa->StampaTesto(0, QStringLiteral("riga %1").arg(i));
            mgStampa->NuovaRiga();
        }
    }
    void PrimaDelSalto() override
    {
        eventi << QStringLiteral("a riportare p.%1").arg(mgStampa->PagCorr());
        mgStampa->StampaTesto(0, QStringLiteral("A riportare"));
        mgStampa->NuovaRiga();
    }
    void IntestazionePagina() override
    {
        eventi << QStringLiteral("intestazione p.%1").arg(mgStampa->PagCorr());
        mgStampa->StampaTesto(0, QStringLiteral("Intestazione propria"));
        mgStampa->NuovaRiga();
    }
};

// The recording back end, its pages kept by the test (the job owns and releases the back end).
class UscitaPagine : public UscitaRegistra
{
public:
    explicit UscitaPagine(QList<QStringList> *righe) : m_righe(righe) {}
    QString Pagina(const PaginaStampa &p, bool ultima) override
    {
        m_righe->append(Righe(p));
        return UscitaRegistra::Pagina(p, ultima);
    }

private:
    QList<QStringList> *m_righe;
};

TEST(StampaLibro, UnLibroAggiungeITotaliDiPaginaEUnaIntestazionePropria)
{
    AziendaDemoRegistri az(20);
    OpzSta opz;
    opz.oiStaVid = OpzSta::TestoFisso;
    opz.oiFisRighe = 10;
    opz.oiFisColonne = 40;
    QList<QStringList> pagine;
    LibroProva libro(az.Contesto());
    libro.ogOpzSta = &opz;
    libro.righe = 12;
    libro.UsaUscita(std::make_unique<UscitaPagine>(&pagine));
    ASSERT_EQ(libro.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_EQ(libro.eventi,
              (QStringList{QStringLiteral("intestazione p.1"), QStringLiteral("a riportare p.1"),
                           QStringLiteral("intestazione p.2")}));
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_EQ(pagine.at(0).first().trimmed(), QStringLiteral("Intestazione propria"));
    EXPECT_TRUE(pagine.at(0).join(u'\n').contains(QStringLiteral("A riportare")));
    EXPECT_EQ(pagine.at(1).first().trimmed(), QStringLiteral("Intestazione propria"));
    EXPECT_EQ(az.avvisi, QStringList());
}

// The sales book of the first half of the year (documents 1/V to 6/V, one page) printed on a printer's page
// with the bottom margin given (mm): its pages' recorded operations.
QList<PaginaStampa> PagineDelSemestre(AziendaDemoRegistri &az, double margineBasso)
{
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), 1);
    sel.gtDataRegA = QDate(2024, 6, 30);
    sel.gdMargAltReg = 10;
    sel.gdMargBasReg = margineBasso;
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIva");
    opz.oiStaVid = OpzSta::Stampante;
    QList<PaginaStampa> pagine;
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    st.UsaUscita(std::make_unique<UscitaCopiata>(&pagine));
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();
    return pagine;
}

// The position of a page's text, -1 when it holds none.
qsizetype Posizione(const PaginaStampa &p, const QString &testo)
{
    for (qsizetype i = 0; i < p.operazioni.size(); ++i)
        if (p.operazioni.at(i).tipo == OpDisegno::Testo && p.operazioni.at(i).testo == testo)
            return i;
    return -1;
}

// The lowest baseline of a page's texts among its first operations.
double UltimaRiga(const PaginaStampa &p, qsizetype operazioni)
{
    double y = 0;
    for (qsizetype i = 0; i < std::min(operazioni, p.operazioni.size()); ++i)
        if (p.operazioni.at(i).tipo == OpDisegno::Testo)
            y = std::max(y, p.operazioni.at(i).y1);
    return y;
}

// On a drawn page the period's closing, kept whole after the last document, needs the room its own tests ask
// for: each test before a rule asks for two lines where the rule takes 1,5 mm, so the closing may need more
// than it prints. With the room after the last document swept a quarter of a millimetre at a time across what
// the closing prints, the closing is never split: it stays under the last document or opens the next page,
// under the page's header without the documents' headings, and both happen. A book marked at its last
// document (printed by an earlier version) lays it out as before, and splits it somewhere in the sweep.
TEST(StampaLibro, ChiusuraInteraSullaPaginaDisegnata)
{
    AziendaDemoRegistri az;
    const QList<PaginaStampa> lunga = PagineDelSemestre(az, 10);
    ASSERT_EQ(lunga.size(), 1);
    const qsizetype totale = Posizione(lunga.first(), QStringLiteral("Tot.Documenti"));
    ASSERT_GT(totale, 0);
    const double documenti = UltimaRiga(lunga.first(), totale);
    const double chiusura = UltimaRiga(lunga.first(), lunga.first().operazioni.size()) - documenti;
    const double altezza = lunga.first().altezza;
    ASSERT_GT(chiusura, 20);

    for (const bool segnato : {false, true}) {
        SCOPED_TRACE(segnato ? "segnato all'ultimo documento" : "senza segno");
        if (segnato)
            az.Esegui(
                FileAtteso::SegnoAllUltimoDocumento(),
                {Variant(QStringLiteral("V")), Variant(QStringLiteral("V")), Variant(QStringLiteral("V"))});
        int rimaste = 0, spostate = 0, divise = 0;
        for (double spazio = chiusura - 8; spazio <= chiusura + 8; spazio += 0.25) {
            SCOPED_TRACE(QStringLiteral("%1 mm dopo l'ultimo documento").arg(spazio).toStdString());
            const QList<PaginaStampa> pagine = PagineDelSemestre(az, altezza - documenti - spazio);
            ASSERT_FALSE(pagine.isEmpty());
            qsizetype pagina = 0;
            while (pagina < pagine.size() &&
                   Posizione(pagine.at(pagina), QStringLiteral("Tot.Documenti")) < 0)
                ++pagina;
            ASSERT_LT(pagina, pagine.size());
            if (pagina + 1 < pagine.size()) {
                ++divise;
                continue;
            }
            if (pagina == 0) {
                ++rimaste;
                continue;
            }
            ++spostate;
            EXPECT_EQ(pagina, 1);
            EXPECT_LT(Posizione(pagine.at(1), QStringLiteral("Nr.Prot.")), 0);
            EXPECT_EQ(UltimaRiga(pagine.at(0), pagine.at(0).operazioni.size()), documenti);
        }
        if (segnato) {
            EXPECT_GT(divise, 0);
        } else {
            EXPECT_EQ(divise, 0);
            EXPECT_GT(rimaste, 0);
            EXPECT_GT(spostate, 0);
        }
    }
}
} // namespace

// The settlement print as the settlement window runs it: title, page header and numbering, page
// breaks, the margin-scheme block of the annual closing and how a job ends.
#include "LiquidazioneProva.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"
#include "frmStampaInCorso.h"

#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using ChiuIva::TipoChiusura;
using ChiuIva::TipoChiusura74Ter;
using ChiuIva::TipoElab;

namespace
{

// Sales in three registers and purchases in two with the rate detail: three pages of 30 lines.
void RegistriDiProva(LiquidazioneProva &p)
{
    for (const char *pref : {"01", "02", "03"}) {
        p.tot.Ordinarie(u'V', pref, 22, "1000", "220");
        p.tot.Ordinarie(u'V', pref, 10, "500", "50");
        p.tot.Ordinarie(u'V', pref, 4, "100", "4");
    }
    p.tot.Ordinarie(u'A', "01", 22, "800", "176");
    p.tot.Ordinarie(u'A', "02", 10, "300", "30");
    p.st.oiDetta = 1;
}

struct CasoTitolo {
    const char *tipoLiq;
    int periodo;
    TipoElab elab;
    TipoChiusura74Ter tipo74;
    const char *cogeTerzi;
    const char *titolo;
};

class TitoloChiusura : public testing::TestWithParam<CasoTitolo>
{
};

// The title of every page header: the closing kind of a 74-ter activity, the period and year, and
// " - Prova" on a trial; a firm keeping third parties' books names a month after the next one.
TEST_P(TitoloChiusura, IntestazioneDellaPagina)
{
    const CasoTitolo &c = GetParam();
    LiquidazioneProva p;
    p.Periodica(2023, c.periodo, QString::fromLatin1(c.tipoLiq));
    p.st.oiTipoElab = c.elab;
    p.st.oiArt74TerChiu = c.tipo74;
    p.st.osArt74Ter = c.tipo74 == TipoChiusura74Ter::Nessuna ? QString() : QStringLiteral("S");
    p.st.oiIntestazione = 1;
    if (c.cogeTerzi)
        p.ImpostaParPers(QStringLiteral("ChiuIva"), QStringLiteral("CogeTerzi"),
                         QString::fromLatin1(c.cogeTerzi));
    const auto u = p.Testo();
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    // The title line alone, centred on the line.
    EXPECT_EQ(u.pagine.value(0).value(2).trimmed(), QString::fromUtf8(c.titolo));
}

const CasoTitolo CasiTitolo[] = {
    {"M", 3, TipoElab::Prova, TipoChiusura74Ter::Nessuna, nullptr, "Chiusura I.V.A. Marzo 2023 - Prova"},
    {"M", 3, TipoElab::Esecuzione, TipoChiusura74Ter::Nessuna, nullptr, "Chiusura I.V.A. Marzo 2023"},
    {"T", 2, TipoElab::Ristampa, TipoChiusura74Ter::Nessuna, nullptr, "Chiusura I.V.A. 2^ trimestre 2023"},
    {"M", 12, TipoElab::Esecuzione, TipoChiusura74Ter::Nessuna, "S", "Chiusura I.V.A. Gennaio 2024"},
    {"M", 5, TipoElab::Prova, TipoChiusura74Ter::Nessuna, "s", "Chiusura I.V.A. Giugno 2023 - Prova"},
    {"M", 12, TipoElab::Esecuzione, TipoChiusura74Ter::Nessuna, "N", "Chiusura I.V.A. Dicembre 2023"},
    {"T", 4, TipoElab::Esecuzione, TipoChiusura74Ter::Nessuna, "S", "Chiusura I.V.A. 4^ trimestre 2023"},
    {"M", 3, TipoElab::Esecuzione, TipoChiusura74Ter::AttivitaNormale, nullptr,
     "Chiusura I.V.A. (Normale) Marzo 2023"},
    {"M", 3, TipoElab::Prova, TipoChiusura74Ter::Art74Ter, nullptr,
     "Chiusura I.V.A. (Art.74ter) Marzo 2023 - Prova"},
    {"M", 3, TipoElab::Esecuzione, TipoChiusura74Ter::Riepilogativa, nullptr,
     "Chiusura I.V.A. (Riepilogativa) Marzo 2023"},
};
INSTANTIATE_TEST_SUITE_P(Liquidazione, TitoloChiusura, testing::ValuesIn(CasiTitolo));

// The full header: company name, title and "page/year"; address and VAT number; town line; an empty
// line. A tax code equal to the VAT number is not repeated.
TEST(StampaLiquidazione, IntestazioneCompletaConPaginaEAnno)
{
    LiquidazioneProva p;
    p.parametri.insert(QStringLiteral("ditta.codfisc"), QStringLiteral("BNCMRA70A01A944X"));
    p.st.olUltPagRegIva = 12;
    const auto u = p.Testo();
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    const QStringList pagina = u.pagine.value(0);
    ASSERT_GE(pagina.size(), 7);
    EXPECT_TRUE(pagina.at(2).startsWith(QStringLiteral("Ferramenta Bolognese S.n.c.")));
    EXPECT_TRUE(pagina.at(2).trimmed().endsWith(QStringLiteral("12/2023")));
    EXPECT_EQ(pagina.at(2).size(), 132);
    EXPECT_TRUE(pagina.at(2).contains(QStringLiteral("Chiusura I.V.A. Marzo 2023 - Prova")));
    EXPECT_TRUE(pagina.at(3).startsWith(QStringLiteral("Via dell'Indipendenza 12")));
    EXPECT_TRUE(pagina.at(3).endsWith(QStringLiteral("P.Iva: 01234567890")));
    EXPECT_TRUE(pagina.at(4).startsWith(QStringLiteral("40121 Bologna BO")));
    EXPECT_TRUE(pagina.at(4).endsWith(QStringLiteral("C.Fisc.: BNCMRA70A01A944X")));
    EXPECT_EQ(pagina.at(5), QString());
    EXPECT_EQ(p.st.olUltPagRegIva, 12);

    // Without page numbers the title takes the room of the page text.
    p.st.obStaPagRegIva = false;
    const auto senza = p.Testo();
    EXPECT_FALSE(senza.pagine.value(0).value(2).contains(QStringLiteral("/2023")));
    // A page numbered 0 prints no digit before the year.
    p.st.obStaPagRegIva = true;
    p.st.olUltPagRegIva = 0;
    const auto zero = p.Testo();
    EXPECT_TRUE(zero.pagine.value(0).value(2).endsWith(QStringLiteral(" /2023")));
}

// A line narrower than the company name and the page text: the header's widths are never negative
// and the page close never asks for a negative number of blanks.
TEST(StampaLiquidazione, RigaPiuStrettaDellIntestazione)
{
    LiquidazioneProva p;
    const auto u = p.Testo(20, 66);
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    EXPECT_TRUE(u.pagine.value(0).value(2).startsWith(QStringLiteral("Ferramenta Bolognese S.n.c.")));
    EXPECT_TRUE(u.pagine.value(0).value(2).contains(QStringLiteral("Chiusura I.V.A.")));
    int asterischi = 0;
    for (const QString &r : Righe(u))
        if (r.trimmed() == u"*") {
            ++asterischi;
            EXPECT_LE(r.size(), 20);
        }
    EXPECT_GT(asterischi, 0);
}

// Every full header numbers its page: a print from page 25 over three pages returns 27, the last
// page printed; a print of title lines alone numbers nothing and returns the first page less one.
TEST(StampaLiquidazione, PagineNumerateEUltimaPaginaStampata)
{
    LiquidazioneProva p;
    RegistriDiProva(p);
    p.st.olUltPagRegIva = 25;
    const auto u = p.Testo(132, 30);
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    ASSERT_EQ(u.pagine.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(u.pagine.at(i).at(2).endsWith(QStringLiteral("%1/2023").arg(25 + i))) << i;
    EXPECT_EQ(p.st.olUltPagRegIva, 27);

    p.st.olUltPagRegIva = 25;
    p.st.oiIntestazione = 1;
    const auto titoli = p.Testo(132, 30);
    ASSERT_EQ(titoli.esito, EsitoStampa::Completata);
    EXPECT_EQ(p.st.olUltPagRegIva, 24);
    EXPECT_FALSE(titoli.testo.contains(QStringLiteral("/2023")));
    EXPECT_FALSE(titoli.testo.contains(QStringLiteral("Ferramenta")));
}

// A page break crosses out the rest of the page and repeats the header and, in the register
// sections, the column headings; no line prints in the page's bottom margin.
TEST(StampaLiquidazione, SaltoPaginaRipeteLeIntestazioni)
{
    LiquidazioneProva p;
    RegistriDiProva(p);
    const int righe = 30;
    const auto u = p.Testo(132, righe);
    ASSERT_EQ(u.esito, EsitoStampa::Completata);
    ASSERT_EQ(u.pagine.size(), 3);
    for (int i = 0; i < u.pagine.size(); ++i) {
        const QStringList &pagina = u.pagine.at(i);
        ASSERT_EQ(pagina.size(), righe) << i;
        EXPECT_TRUE(pagina.at(righe - 1).isEmpty() && pagina.at(righe - 2).isEmpty()) << i;
        EXPECT_TRUE(pagina.at(2).startsWith(QStringLiteral("Ferramenta"))) << i;
        // The last used line of every page is its row of asterisks.
        EXPECT_TRUE(pagina.at(righe - 3).startsWith(QString(132, u'*'))) << i;
    }
    // The register sections run over the first two pages; the result section on the third.
    EXPECT_TRUE(u.pagine.at(1).at(6).trimmed().startsWith(QStringLiteral("Imponibile")))
        << u.pagine.at(1).at(6).toStdString();
    EXPECT_FALSE(u.pagine.at(2).join(u'\n').contains(QStringLiteral("Imponibile")));
    EXPECT_TRUE(u.pagine.at(2).join(u'\n').contains(QStringLiteral("DEBITI")));
}

// The margin-scheme block closes the annual settlement only, and never the ordinary side of a
// travel agency.
TEST(StampaLiquidazione, RiepilogoMargineSoloAllaChiusuraAnnuale)
{
    struct Caso {
        TipoChiusura chiusura;
        TipoChiusura74Ter tipo74;
        const char *credito;
        const char *iva;
        bool stampato;
    };
    const Caso casi[] = {
        {TipoChiusura::Annuale, TipoChiusura74Ter::Nessuna, "0", "44", true},
        {TipoChiusura::Annuale, TipoChiusura74Ter::Nessuna, "400", "0", true},
        {TipoChiusura::Annuale, TipoChiusura74Ter::Nessuna, "0", "0", false},
        {TipoChiusura::Periodica, TipoChiusura74Ter::Nessuna, "0", "44", false},
        {TipoChiusura::Ricalcolo, TipoChiusura74Ter::Nessuna, "0", "44", false},
        {TipoChiusura::Annuale, TipoChiusura74Ter::AttivitaNormale, "0", "44", false},
        {TipoChiusura::Annuale, TipoChiusura74Ter::Riepilogativa, "0", "44", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message()
                     << int(c.chiusura) << " " << int(c.tipo74) << " " << c.credito << " " << c.iva);
        LiquidazioneProva p;
        p.st.oiTipoChiusura = c.chiusura;
        p.st.oiArt74TerChiu = c.tipo74;
        p.st.osArt74Ter = c.tipo74 == TipoChiusura74Ter::Nessuna ? QString() : QStringLiteral("S");
        p.st.ogFigureMargine.odCreditoDiCosto = E(c.credito);
        p.st.ogFigureMargine.odImpostaMarg = E(c.iva);
        const auto u = p.Testo();
        ASSERT_EQ(u.esito, EsitoStampa::Completata);
        EXPECT_EQ(u.testo.contains(QStringLiteral("RIEPILOGO REGIME DEL MARGINE")), c.stampato);
    }
}

// A back end that records the job's calls and pages into the test's own lists, and can stop the
// print from the progress window when a page is handed over, or refuse to open.
class UscitaProva : public UscitaRegistra
{
public:
    struct Esito {
        QStringList chiamate;
        QList<QStringList> pagine;
        bool chiusa = false, completa = false;
    };
    UscitaProva(Esito *esito, int fermaDopoPagina = 0, QString rifiuto = {})
        : m_esito(esito), m_ferma(fermaDopoPagina), m_rifiuto(std::move(rifiuto))
    {
    }
    QString Apri(const ContestoUscita &c) override
    {
        if (!m_rifiuto.isEmpty())
            return m_rifiuto;
        return UscitaRegistra::Apri(c);
    }
    void Chiamata(const QString &c) override { m_esito->chiamate << c; }
    QString Pagina(const PaginaStampa &p, bool ultima) override
    {
        m_esito->pagine << Righe(p);
        if (p.numero == m_ferma)
            frmStampaInCorso::Istanza().findChild<QPushButton *>(QStringLiteral("ComSTampa"))->click();
        return UscitaRegistra::Pagina(p, ultima);
    }
    QString Chiudi(bool completa) override
    {
        m_esito->chiusa = true;
        m_esito->completa = completa;
        return UscitaRegistra::Chiudi(completa);
    }

private:
    Esito *m_esito;
    int m_ferma;
    QString m_rifiuto;
};

// How a job ended, with the job always closed once and the one-print flag cleared: completed,
// stopped by the user (not "nothing to print"), never started (the engine's reason), failed.
TEST(StampaLiquidazione, EsitiDelLavoro)
{
    LiquidazioneProva p;
    RegistriDiProva(p);
    p.opz.oiStaVid = OpzSta::TestoFisso;
    p.opz.oiFisColonne = 132;
    p.opz.oiFisRighe = 30;

    UscitaProva::Esito completa;
    EXPECT_EQ(p.Avvia(std::make_unique<UscitaProva>(&completa)), EsitoStampa::Completata);
    EXPECT_EQ(completa.chiamate.count(QStringLiteral("FineLavoro")), 1);
    EXPECT_TRUE(completa.completa);
    EXPECT_EQ(p.avvisi, QStringList());
    EXPECT_EQ(StampaBase::oiStaAtt(), 0);
    EXPECT_FALSE(p.st.obStaAtt);

    // Stopped when the first page is handed over: the purchases, the result and the crossing out
    // of the last page never print.
    UscitaProva::Esito fermata;
    p.st.olUltPagRegIva = 1;
    EXPECT_EQ(p.Avvia(std::make_unique<UscitaProva>(&fermata, 1)), EsitoStampa::Interrotta);
    EXPECT_EQ(fermata.chiamate.count(QStringLiteral("FineLavoro")), 1);
    EXPECT_FALSE(fermata.completa);
    EXPECT_EQ(fermata.pagine.size(), 1);
    ASSERT_EQ(p.avvisi.size(), 1);
    EXPECT_TRUE(p.avvisi.first().endsWith(
        QStringLiteral(": La stampa è stata interrotta: il file non è stato scritto.")))
        << p.avvisi.first().toStdString();
    p.avvisi.clear();
    EXPECT_EQ(StampaBase::oiStaAtt(), 0);
    // The second page was started but never headed.
    EXPECT_EQ(p.st.olUltPagRegIva, 1);

    UscitaProva::Esito rifiutata;
    p.st.olUltPagRegIva = 1;
    EXPECT_EQ(
        p.Avvia(std::make_unique<UscitaProva>(&rifiutata, 0, QStringLiteral("Stampante non in linea."))),
        EsitoStampa::Fallita);
    EXPECT_FALSE(rifiutata.chiusa);
    ASSERT_EQ(p.avvisi.size(), 1);
    EXPECT_TRUE(p.avvisi.first().contains(QStringLiteral("Stampante non in linea.")))
        << p.avvisi.first().toStdString();
    EXPECT_TRUE(p.avvisi.first().contains(QStringLiteral("(") +
                                          QStringLiteral(" Chiusura I.V.A. Marzo 2023 - Prova") +
                                          QStringLiteral(") Errore durante la stampa  ")))
        << p.avvisi.first().toStdString();
    EXPECT_EQ(StampaBase::oiStaAtt(), 0);
    EXPECT_EQ(p.st.olUltPagRegIva, 0);

    // The 74-ter section of period 2 reads the stored settlements, which are not there.
    p.az.Esegui(QStringLiteral("DROP TABLE IvaDichPeriod"));
    p.st.osArt74Ter = QStringLiteral("S");
    p.st.oiArt74TerChiu = TipoChiusura74Ter::Art74Ter;
    p.st.oiPeriodo = 2;
    UscitaProva::Esito errore;
    EXPECT_EQ(p.Avvia(std::make_unique<UscitaProva>(&errore)), EsitoStampa::Fallita);
    EXPECT_EQ(errore.chiamate.count(QStringLiteral("FineLavoro")), 1);
    ASSERT_EQ(p.avvisi.size(), 1);
    EXPECT_TRUE(p.avvisi.first().contains(QStringLiteral(") Errore durante la stampa  ")))
        << p.avvisi.first().toStdString();
    EXPECT_FALSE(p.avvisi.first().contains(QStringLiteral("Non ci sono dati")));
    EXPECT_EQ(StampaBase::oiStaAtt(), 0);
    EXPECT_FALSE(p.st.obStaAtt);
}

// Text and graphic output make the same lines: the graphic page holds the same labels and amounts.
TEST(StampaLiquidazione, StampaGraficaConGliStessiTesti)
{
    LiquidazioneProva p;
    RegistriDiProva(p);
    const auto u = p.Grafica();
    ASSERT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
    const QStringList righe = Righe(u);
    EXPECT_TRUE(righe.contains(QStringLiteral(" Chiusura I.V.A. Marzo 2023 - Prova")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Imponibile\tImposta")));
    EXPECT_TRUE(righe.contains(QStringLiteral("VENDITE TOTALE\t3.000,00\t660,00\t22 %")))
        << righe.join(u"\n").toStdString();
    EXPECT_TRUE(righe.contains(QStringLiteral("4.800,00\t822,00")));
}

} // namespace

// The settlement result and the article 74-ter section, printed from the figures that the
// settlement computation works out of the kind totals and the stored earlier periods; each
// figure checked by hand against the VAT rules it applies.
#include "Attesa.h"
#include "LiquidazioneIva.h"
#include "LiquidazioneProva.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UscitaPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ChiuIva;

namespace
{

// A settlement of the period as the window runs it: the computation from the kind totals (the VAT
// due of sales and receipts, the purchases' VAT deductible in full), then the print.
class Risultato
{
public:
    explicit Risultato(bool postgres = false) : p(postgres) {}

    LiquidazioneProva p;

    RichiestaLiquidazione Richiesta(int anno, int periodo, const QString &tipoLiq,
                                    TipoChiusura chiusura = TipoChiusura::Periodica)
    {
        RichiestaLiquidazione r;
        r.periodo.anno = qint16(anno);
        r.periodo.attivita = AziendaLiquidazione::Att;
        r.periodo.periodo = qint16(periodo);
        r.periodo.tipoChiusura = chiusura;
        r.tipoLiq = tipoLiq;
        r.lireEuro = QStringLiteral("E");
        r.formVal = QStringLiteral("#,##0.00");
        r.impMinVersIva = ImportoMinimoLegale(anno, u"E");
        r.incrIvaTrim = tipoLiq == u"T" ? 1 : 0;
        r.decimali = {0, 2, QStringLiteral("N")};
        r.vp10 = p.tot.Totale(u'V').ouImposta + p.tot.Totale(u'C').ouImposta;
        r.vp10NoArrot = r.vp10;
        r.vp11 = p.tot.Totale(u'A').ouImposta;
        r.vp11NoArrot = r.vp11;
        return r;
    }

    // Computes the period and prints it to fixed-length text; the lines of every page.
    QStringList Stampa(const RichiestaLiquidazione &r)
    {
        p.dati->ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(p.az.dbc, p.az.conn, r, *p.ive, *p.dati);
        EXPECT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        p.Periodica(r.periodo.anno, r.periodo.periodo, r.tipoLiq);
        p.st.oiTipoChiusura = r.periodo.tipoChiusura;
        const auto u = p.Testo();
        EXPECT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
        return Righe(u);
    }

    // Stores the period's row, as the window does after a completed trial print.
    void Memorizza(const RichiestaLiquidazione &r)
    {
        RichiestaArchiviazione a;
        a.periodo = r.periodo;
        a.dataChiusura = QDate(r.periodo.anno, 12, 31);
        const EsitoArchiviazione esito = AggiornaDichPeriodica(p.az.dbc, p.az.conn, a, *p.ive, *p.dati);
        ASSERT_TRUE(esito.ok);
        ASSERT_TRUE(esito.memorizzato);
    }
};

// A first quarter with a debit of 1.234,56: 1 % interest of 12,35 (art. 7 DPR 542/1999) and
// 1.246,91 to pay.
TEST(RisultatoLiquidazione, PrimoTrimestreConInteressi)
{
    Risultato r;
    r.p.tot.Ordinarie(u'V', "01", 22, "5611.64", "1234.56");
    const QStringList righe = r.Stampa(r.Richiesta(2023, 1, QStringLiteral("T")));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Iva esigibile per il periodo:"))), V({"1234.56"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Iva a debito per il periodo:"))), V({"1234.56"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Interessi dovuti per liquidazioni trimestrali:"))),
              V({"12.35"}));
    const QString versare = RigaCon(righe, QStringLiteral("IVA DA VERSARE:"));
    EXPECT_EQ(Importi(versare), V({"1246.91"}));
    // The outcome is closed by a row of asterisks.
    EXPECT_TRUE(righe.value(righe.indexOf(versare) + 1).startsWith(QString(132, u'*')));
    // The first period shows the previous year's credit line.
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito iva anno precedente :"))), V({"0"}));
}

struct CasoMinimo {
    int anno;
    const char *debito;
    const char *etichetta; // the outcome's label; nullptr: paid
    const char *lireEuro = "E";
};

// The minimum payment of the year (25,82 euro up to 2023, 100,00 from 2024, 50.000 lire in a return
// kept in lire): an amount equal to it is carried like one below it, and comes back as the next
// period's debit; only an amount above it is paid.
TEST(RisultatoLiquidazione, VersamentoMinimo)
{
    const CasoMinimo casi[] = {
        {2023, "25.81", "IVA DA VERSARE (da non versare perchè < 25,82) :"},
        {2023, "25.82", "IVA DA VERSARE (da non versare perchè <= 25,82) :"},
        {2023, "25.83", nullptr},
        {2024, "99.99", "IVA DA VERSARE (da non versare perchè < 100,00) :"},
        {2024, "100", "IVA DA VERSARE (da non versare perchè <= 100,00) :"},
        {2024, "100.01", nullptr},
        {2000, "49000", "IVA DA VERSARE (da non versare perchè < 50.000,00) :", "L"},
        {2000, "50000", "IVA DA VERSARE (da non versare perchè <= 50.000,00) :", "L"},
        {2000, "51000", nullptr, "L"},
    };
    for (const CasoMinimo &c : casi) {
        SCOPED_TRACE(testing::Message() << c.anno << " " << c.debito);
        Risultato r;
        r.p.tot.Ordinarie(u'V', "01", 22, "1000", c.debito);
        // The activity's stored minimum is the legal one of the return's currency.
        const auto richiesta = [&](int periodo) {
            RichiestaLiquidazione q = r.Richiesta(c.anno, periodo, QStringLiteral("M"));
            q.lireEuro = QString::fromLatin1(c.lireEuro);
            q.impMinVersIva = ImportoMinimoLegale(c.anno, q.lireEuro);
            return q;
        };
        const RichiestaLiquidazione marzo = richiesta(3);
        const QStringList righe = r.Stampa(marzo);
        const QString esito = RigaCon(righe, QStringLiteral("IVA DA VERSARE"));
        EXPECT_EQ(esito.trimmed().section(QStringLiteral("  "), 0, 0),
                  c.etichetta ? QString::fromUtf8(c.etichetta) : QStringLiteral("IVA DA VERSARE:"));
        EXPECT_EQ(Importi(esito).value(Importi(esito).size() - 1), E(c.debito));
        r.Memorizza(marzo);

        r.p.tot.Azzera();
        const QStringList aprile = r.Stampa(richiesta(4));
        const QString riportato =
            RigaCon(aprile, QStringLiteral("Debito o credito riportato dal per.precedente:"));
        EXPECT_EQ(Importi(riportato), (QList<Valuta>{c.etichetta ? E(c.debito) : Valuta(), Valuta()}));
        // What was carried is now due: above the minimum only with something more.
        EXPECT_EQ(RigaCon(aprile, QStringLiteral("IVA DA VERSARE")).isEmpty(), !c.etichetta);
    }
}

// A credit of the first month carried into the second, where it goes against the debit.
TEST(RisultatoLiquidazione, CreditoRiportatoEUsato)
{
    Risultato r;
    r.p.tot.Ordinarie(u'V', "01", 22, "454.55", "100");
    r.p.tot.Ordinarie(u'A', "01", 22, "1818.18", "400");
    const RichiestaLiquidazione gennaio = r.Richiesta(2024, 1, QStringLiteral("M"));
    const QStringList primo = r.Stampa(gennaio);
    EXPECT_EQ(Importi(RigaCon(primo, QStringLiteral("Iva a credito per il periodo:"))), V({"300"}));
    EXPECT_EQ(RigaCon(primo, QStringLiteral("IVA DA VERSARE")), QString());
    r.Memorizza(gennaio);

    r.p.tot.Azzera();
    r.p.tot.Ordinarie(u'V', "01", 22, "4545.45", "1000");
    r.p.tot.Ordinarie(u'A', "01", 22, "909.09", "200");
    const QStringList secondo = r.Stampa(r.Richiesta(2024, 2, QStringLiteral("M")));
    EXPECT_EQ(Importi(RigaCon(secondo, QStringLiteral("Iva a debito per il periodo:"))), V({"800"}));
    EXPECT_EQ(Importi(RigaCon(secondo, QStringLiteral("Debito o credito riportato dal per.precedente:"))),
              V({"0", "300"}));
    // 1.000 - 200 - 300.
    EXPECT_EQ(Importi(RigaCon(secondo, QStringLiteral("IVA DA VERSARE:"))), V({"500"}));
}

// The annual closing: the year's credit set aside above the period's credit leaves nothing to carry
// to the next year, and no negative carried credit is printed.
TEST(RisultatoLiquidazione, ChiusuraAnnualeSenzaCreditoNegativoDaRiportare)
{
    Risultato r;
    r.p.az.Riga(2024, 3, {{"IvaDichPerImp6", AziendaLiquidazione::M("150")}});
    r.p.tot.Ordinarie(u'A', "01", 22, "454.55", "100");
    const QStringList righe = r.Stampa(r.Richiesta(2024, 0, QStringLiteral("M"), TipoChiusura::Annuale));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito infrannuale accantonato nell'anno:"))),
              V({"150"}));
    EXPECT_EQ(RigaCon(righe, QStringLiteral("IVA A CREDITO da rimandare")), QString());
    EXPECT_TRUE(RigaCon(righe, QStringLiteral("Interessi dovuti per liquidazioni trimestrali:"))
                    .endsWith(QStringLiteral("(Già versati nell'anno)")));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito infrannuale accantonato RESIDUO:"))),
              V({"150"}));
}

// "Non aggiornare l'iva versata": the marked lines carry "(*) " and the VAT to pay its note; the
// advance of a December settlement is labelled with its method.
TEST(RisultatoLiquidazione, NotaDellIvaVersataEMetodoDellAcconto)
{
    Risultato r;
    r.p.tot.Ordinarie(u'V', "01", 22, "5000", "1100");
    const RichiestaLiquidazione dicembre = r.Richiesta(2023, 12, QStringLiteral("M"));
    r.p.dati->ClearDati();
    ASSERT_EQ(CalcolaLiquidazione(r.p.az.dbc, r.p.az.conn, dicembre, *r.p.ive, *r.p.dati).piEsito, 0);
    // The advance as the user enters it in the other data.
    r.p.dati->ouVP20 = E("300");
    r.p.dati->osMetodoAcconto = QStringLiteral("1");
    r.p.Periodica(2023, 12, QStringLiteral("M"));
    r.p.st.obStampa1921Nota = true;
    const QStringList righe = Righe(r.p.Testo());
    for (const char *etichetta : {"Versamenti auto UE:", "Crediti speciali di imposta detratti:",
                                  "Interessi dovuti per liquidazioni trimestrali:", "IVA DA VERSARE:"})
        EXPECT_FALSE(RigaCon(righe, QStringLiteral("(*) ") + QString::fromUtf8(etichetta)).isEmpty())
            << etichetta;
    EXPECT_FALSE(
        RigaCon(righe, QStringLiteral("(*)Non si terrà conto dell'IVA VERSATA nel 4' Trimestre")).isEmpty());
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Acconto versato (Metodo Storico):"))), V({"300"}));
    EXPECT_EQ(RigaCon(righe, QStringLiteral("(*) Acconto")), QString());
}

// The ordinary side of a travel agency prints its operations only; its summary closing adds the
// article 74-ter figures stored by the agency's own closing of the period.
TEST(RisultatoLiquidazione, AttivitaArt74Ter)
{
    Risultato r;
    r.p.tot.Ordinarie(u'V', "01", 22, "1000", "220");
    r.p.st.osArt74Ter = QStringLiteral("S");
    r.p.st.oiArt74TerChiu = TipoChiusura74Ter::AttivitaNormale;
    RichiestaLiquidazione q = r.Richiesta(2023, 3, QStringLiteral("M"));
    q.periodo.art74Ter = QStringLiteral("S");
    q.periodo.tipo74Ter = TipoChiusura74Ter::AttivitaNormale;
    const QStringList normale = r.Stampa(q);
    EXPECT_EQ(Importi(RigaCon(normale, QStringLiteral("Totale operazioni Attive"))), V({"1000"}));
    EXPECT_EQ(RigaCon(normale, QStringLiteral("DEBITI")), QString());
    EXPECT_EQ(RigaCon(normale, QStringLiteral("IVA DA VERSARE")), QString());

    r.p.az.Riga(2023, 3,
                {{"Art74CreCosto", 0.0},
                 {"Art74Imponibile", AziendaLiquidazione::M("300")},
                 {"Art74Imposta", AziendaLiquidazione::M("66")}});
    r.p.st.oiArt74TerChiu = TipoChiusura74Ter::Riepilogativa;
    q.periodo.tipo74Ter = TipoChiusura74Ter::Riepilogativa;
    const QStringList riepilogo = r.Stampa(q);
    EXPECT_EQ(Importi(RigaCon(riepilogo, QStringLiteral("ARTICOLO 74 Ter: DEBITO:"))), V({"300", "66"}));
    // The agency's VAT joins the sales VAT: 220 + 66.
    EXPECT_EQ(Importi(RigaCon(riepilogo, QStringLiteral("Iva esigibile per il periodo:"))), V({"286"}));
    EXPECT_EQ(Importi(RigaCon(riepilogo, QStringLiteral("IVA DA VERSARE:"))), V({"286"}));
}

// The result section prints on one page when it fits on one: the annual closing of a quarterly
// payer with the year's credit, credits asked back, set aside and used in F24, and the payment
// details runs to 31 lines, more than the 25 once reserved for it.
TEST(RisultatoLiquidazione, RisultatoTuttoSuUnaPagina)
{
    for (int righePagina = 44; righePagina <= 66; righePagina += 2) {
        SCOPED_TRACE(righePagina);
        Risultato r;
        r.p.az.Riga(2024, 1, {{"IvaDichPerImp6", AziendaLiquidazione::M("80")}});
        r.p.az.Riga(2024, 2, {{"CredF24InfraAnn", AziendaLiquidazione::M("50")}});
        r.p.az.Riga(2024, 3, {{"CredRimb", AziendaLiquidazione::M("40")}});
        for (const char *pref : {"01", "02", "03", "04"})
            r.p.tot.Ordinarie(u'V', pref, 22, "5000", "1100");
        r.p.tot.Ordinarie(u'A', "01", 22, "1000", "220");
        RichiestaLiquidazione q = r.Richiesta(2024, 0, QStringLiteral("T"), TipoChiusura::Annuale);
        q.creditoInizioAnno = E("1000");
        r.p.dati->ClearDati();
        ASSERT_EQ(CalcolaLiquidazione(r.p.az.dbc, r.p.az.conn, q, *r.p.ive, *r.p.dati).piEsito, 0);
        // The payment details as the user completes them in the other data.
        r.p.dati->oiStaEstremi = 1;
        r.p.dati->ouVP22 = r.p.dati->ouVP21;
        r.p.dati->ovDataVersam = Variant(QDate(2025, 3, 17));
        r.p.dati->osAMezzo = QStringLiteral("Modello F24 telematico");
        r.p.dati->obOpStraordinarie = true;
        r.p.Periodica(2024, 0, QStringLiteral("T"));
        r.p.st.oiTipoChiusura = TipoChiusura::Annuale;
        r.p.st.oiDetta = 1;
        const auto u = r.p.Testo(132, righePagina);
        ASSERT_EQ(u.esito, EsitoStampa::Completata);
        int pagine = 0;
        for (const QStringList &pagina : u.pagine) {
            const QString testo = pagina.join(u'\n');
            if (!testo.contains(QStringLiteral("DEBITI")))
                continue;
            ++pagine;
            EXPECT_TRUE(testo.contains(QStringLiteral("Modello F24 telematico")));
            EXPECT_TRUE(testo.contains(QStringLiteral("Credito infrannuale accantonato RESIDUO:")));
        }
        EXPECT_EQ(pagine, 1);
        const QStringList righe = Righe(u);
        // 4.400 due less 220 deductible; the year's credit of 1.000 is shown, not used by the
        // closing; the credit set aside 80 less the 50 used in F24.
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito iva anno precedente :"))), V({"1000"}));
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito chiesto a rimborso:"))), V({"40"}));
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito infrannuale accantonato nel periodo:"))),
                  V({"30"}));
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito infrannuale utilizzato per F24:"))),
                  V({"50"}));
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Credito infrannuale accantonato RESIDUO:"))),
                  V({"-20"}));
        EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("IVA DA VERSARE:"))), V({"4180"}));
        EXPECT_TRUE(RigaCon(righe, QStringLiteral("Versamento-Compensazione di"))
                        .trimmed()
                        .startsWith(QStringLiteral(
                            "Versamento-Compensazione di 4.180,00 euro, eseguito il 17/03/2025")));
    }
}

// ---- article 74-ter ----------------------------------------------------------------------------

class Art74Ter : public SuMotore<bool>
{
protected:
    void PreparaCaso() override
    {
        r = std::make_unique<Risultato>(GetParam());
        LiquidazioneProva &p = r->p;
        p.az.CodiceIva(QStringLiteral("V22"), 22, QStringLiteral("1"));
        p.az.Esegui(QStringLiteral("UPDATE TabIva SET A74IvaArt74Ter = 'S' WHERE Iva = 'V22'"));
        p.st.osArt74Ter = QStringLiteral("S");
        p.st.oiArt74TerChiu = TipoChiusura74Ter::Art74Ter;
        p.st.oiPeriodo = 1;
    }

    QStringList Stampa()
    {
        const auto u = r->p.Testo();
        EXPECT_EQ(u.esito, EsitoStampa::Completata) << r->p.avvisi.join(u'\n').toStdString();
        return Righe(u);
    }

    // The amount of the line with the code; in fixed-length text "T7bis" fills its column and runs
    // into the description.
    static Valuta Importo(const QStringList &righe, const char *codice)
    {
        static const QRegularExpression cod(QStringLiteral("^T\\d+(bis)?"));
        for (const QString &riga : righe)
            if (cod.match(riga).captured(0) == QString::fromLatin1(codice)) {
                const QList<Valuta> v = Importi(riga);
                return v.isEmpty() ? Valuta::daGrezzo(-1) : v.last();
            }
        ADD_FAILURE() << "line " << codice << " not printed";
        return Valuta();
    }

    std::unique_ptr<Risultato> r;
};

// Receipts of 2.000 inside the EU against 1.634 of deductible costs: a gross base of 366, the VAT
// taken out of it at 22 % (art. 74-ter DPR 633/1972), 300 net and 66 of VAT, handed back.
TEST_P(Art74Ter, BaseImponibileEImposta)
{
    r->p.tot.Viaggi(u'V', "2000", "0", "0", "0");
    r->p.tot.Viaggi(u'A', "1634", "0", "0", "0");
    const QStringList righe = Stampa();
    EXPECT_EQ(Importo(righe, "T8"), E("2000"));
    EXPECT_EQ(Importo(righe, "T9"), E("1634"));
    EXPECT_EQ(Importo(righe, "T11"), E("366"));
    EXPECT_EQ(Importo(righe, "T12"), Valuta());
    EXPECT_EQ(Importo(righe, "T13"), E("300"));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("IVA A DEBITO:"))), V({"66"}));
    EXPECT_EQ(r->p.dati->odArt74TerImponibile, E("300"));
    EXPECT_EQ(r->p.dati->odArt74TerImposta, E("66"));
    EXPECT_EQ(r->p.dati->odArt74TerCredCosto, Valuta());
    // The section alone: no register, result or column headings.
    EXPECT_EQ(RigaCon(righe, QStringLiteral("VENDITE")), QString());
    EXPECT_EQ(RigaCon(righe, QStringLiteral("Imponibile")), QString());
    EXPECT_EQ(RigaCon(righe, QStringLiteral("DEBITI")), QString());
}

// Mixed trips: EU costs of 900 of 3.000 make 30 % of the mixed receipts of 4.000 EU receipts.
TEST_P(Art74Ter, ViaggiMisti)
{
    r->p.tot.Viaggi(u'V', "0", "500", "4000", "0");
    r->p.tot.Viaggi(u'A', "0", "0", "900", "2100");
    const QStringList righe = Stampa();
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("T3 "))), V({"4000", "3000"}));
    EXPECT_EQ(Importo(righe, "T5"), E("900"));
    EXPECT_EQ(Importo(righe, "T6"), E("2100"));
    EXPECT_TRUE(RigaCon(righe, QStringLiteral("T7 ")).endsWith(QStringLiteral("30 %")));
    EXPECT_EQ(Importo(righe, "T7bis"), E("1200"));
    EXPECT_EQ(Importo(righe, "T8"), E("1200"));
    // The rest of the mixed receipts and the trips outside the EU.
    EXPECT_EQ(Importo(righe, "T8bis"), E("3300"));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("T4 "))), V({"4500", "3000"}));
}

// Costs above receipts: a credit of cost that the next period reads back from its stored row.
TEST_P(Art74Ter, CreditoDiCostoAlPeriodoSuccessivo)
{
    r->p.tot.Viaggi(u'V', "1000", "0", "0", "0");
    r->p.tot.Viaggi(u'A', "1300", "0", "0", "0");
    const QStringList gennaio = Stampa();
    EXPECT_EQ(Importo(gennaio, "T11"), Valuta());
    EXPECT_EQ(Importo(gennaio, "T12"), E("300"));
    EXPECT_EQ(Importo(gennaio, "T13"), Valuta());
    EXPECT_EQ(r->p.dati->odArt74TerCredCosto, E("300"));

    RichiestaArchiviazione a;
    a.periodo.anno = 2023;
    a.periodo.attivita = AziendaLiquidazione::Att;
    a.periodo.periodo = 1;
    a.periodo.art74Ter = QStringLiteral("S");
    a.periodo.tipo74Ter = TipoChiusura74Ter::Art74Ter;
    a.dataChiusura = QDate(2023, 1, 31);
    ASSERT_TRUE(AggiornaDichPeriodica(r->p.az.dbc, r->p.az.conn, a, *r->p.ive, *r->p.dati).memorizzato);

    r->p.st.oiPeriodo = 2;
    r->p.dati->ClearDati();
    const QStringList febbraio = Stampa();
    const QString t10 = RigaCon(febbraio, QStringLiteral("T10"));
    EXPECT_TRUE(t10.contains(QStringLiteral("Credito di costo del periodo precedente:")));
    EXPECT_EQ(Importi(t10), V({"300"}));
    // Still 300 of costs above the receipts, and the 300 carried in: 600.
    EXPECT_EQ(Importo(febbraio, "T12"), E("600"));
}

// The travel agencies' VAT code is the first marked one by its code, whatever the order the codes
// were entered in; with none marked the gross base is the net base.
TEST_P(Art74Ter, AliquotaDelPrimoCodiceMarcato)
{
    r->p.az.CodiceIva(QStringLiteral("A10"), 10, QStringLiteral("1"));
    r->p.az.Esegui(QStringLiteral("UPDATE TabIva SET A74IvaArt74Ter = 's' WHERE Iva = 'A10'"));
    r->p.tot.Viaggi(u'V', "1220", "0", "0", "0");
    // 1.220 x 100 / 110.
    EXPECT_EQ(Importo(Stampa(), "T13"), E("1109.09"));
    r->p.az.Esegui(QStringLiteral("UPDATE TabIva SET A74IvaArt74Ter = 'N'"));
    EXPECT_EQ(Importo(Stampa(), "T13"), E("1220"));
}

// The annual closing takes the year's credit carried in and names it so.
TEST_P(Art74Ter, ChiusuraAnnuale)
{
    r->p.st.oiTipoChiusura = TipoChiusura::Annuale;
    r->p.dati->odArt74TerCredCosto = E("50");
    r->p.tot.Viaggi(u'V', "1000", "0", "0", "0");
    const QStringList righe = Stampa();
    const QString t10 = RigaCon(righe, QStringLiteral("T10"));
    EXPECT_TRUE(t10.contains(QStringLiteral("Credito di costo dell'anno precedente:")));
    EXPECT_EQ(Importi(t10), V({"50"}));
    EXPECT_EQ(Importo(righe, "T11"), E("950"));
}

INSTANTIATE_TEST_SUITE_P(Backend, Art74Ter, testing::Values(false, true), NomeDelMotore());

// ---- PDF -----------------------------------------------------------------------------------

// A quarterly settlement rendered to PDF: each result label stands on one line with its amount.
TEST(RisultatoLiquidazione, PdfConEtichetteEImportiSullaStessaRiga)
{
    Risultato r;
    r.p.tot.Ordinarie(u'V', "01", 22, "5611.64", "1234.56");
    r.p.tot.Ordinarie(u'A', "01", 22, "100", "22");
    const RichiestaLiquidazione q = r.Richiesta(2023, 1, QStringLiteral("T"));
    ASSERT_EQ(CalcolaLiquidazione(r.p.az.dbc, r.p.az.conn, q, *r.p.ive, *r.p.dati).piEsito, 0);
    r.p.Periodica(2023, 1, QStringLiteral("T"));
    r.p.opz.oiStaVid = OpzSta::Stampante;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liquidazione.pdf"));
    ASSERT_EQ(r.p.Avvia(std::make_unique<UscitaPdf>(pdf)), EsitoStampa::Completata)
        << r.p.avvisi.join(u'\n').toStdString();

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(kAttesaMassimaMs));
    const QStringList righe = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n');
    // 1.234,56 due less 22,00 deductible: 1.212,56, 1 % of interest 12,13, 1.224,69 to pay.
    const std::pair<const char *, const char *> attese[] = {
        {"Totale operazioni Attive (al netto dell'iva):", "5.611,64"},
        {"Totale operazioni Passive (al netto dell'iva):", "100,00"},
        {"Iva esigibile per il periodo:", "1.234,56"},
        {"Iva che si detrae per il periodo:", "22,00"},
        {"Iva a debito per il periodo:", "1.212,56"},
        {"Credito iva anno precedente :", "0,00"},
        {"Interessi dovuti per liquidazioni trimestrali:", "12,13"},
        {"Acconto versato:", "0,00"},
        {"IVA DA VERSARE:", "1.224,69"},
    };
    for (const auto &[etichetta, importo] : attese) {
        const QString riga = RigaCon(righe, QString::fromUtf8(etichetta));
        EXPECT_TRUE(riga.contains(QString::fromUtf8(importo))) << etichetta << " | " << riga.toStdString();
    }

    const QString cartella =
        QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(cartella);
    const QString immagine = QDir(cartella).filePath(QStringLiteral("liquidazione_iva"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                    QStringLiteral("-singlefile"), pdf, immagine});
    ASSERT_TRUE(pdftoppm.waitForFinished(kAttesaMassimaMs));
    EXPECT_TRUE(QFile::exists(immagine + QStringLiteral(".png")));
}

} // namespace

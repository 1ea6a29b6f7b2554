// How one progressive row enters the settlement totals: which members and lines its columns reach
// by register kind and VAT kind, the rate, reverse-charge, San Marino, non-deductible and exempt
// lines, the article 74-ter trips and the register's own deduction percentage.
#include "ChiuIva.h"
#include "StampaQt.h"
#include "TotaliChiuIva.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

using namespace TotaliChiuIva;
using C = RigaProgressivo::Colonna;

namespace
{

// The result is dereferenced without a check, so the text must be a valid amount.
Valuta E(const char *euro)
{
    return *Valuta::daTesto(QString::fromLatin1(euro));
}

// The flags start at "N" and the kind at "0", a rate code, so a test sets only the columns and
// flags it is about. The description is built from the code, which lets the tests recognise which
// row described a line.
RigaProgressivo Riga(const QString &tipoReg, const QString &iva, double aliquota,
                     const QString &tipoIva = "0", const QString &pref = "01")
{
    RigaProgressivo r;
    r.tipoReg = tipoReg;
    r.pref = pref;
    r.iva = iva;
    r.aliquota = aliquota;
    r.tipoIva = tipoIva;
    r.descrizione = "Codice " + iva;
    r.cessIntraCee = r.servCee = r.opAttPass = "N";
    r.a74InterCee = r.a74InterFuoriCee = r.a74InterMisti = r.a74InterMistiNoCee = "N";
    return r;
}

// Totals build up in t over the calls of one test, which is how several rows meet in one register.
// Table-driven tests therefore empty t before each case. r is not emptied, so a case must set
// again every request field that an earlier case changed.
class SommaRiga : public testing::Test
{
protected:
    // Adds the row into its register's total and answers that total.
    std::shared_ptr<scChiuIvaTot> Somma(const RigaProgressivo &riga, bool percLibri = false)
    {
        // The row's own prefix makes the key of the register's total, "V" + "01" = "V01"; passing
        // the total suffix instead would address the total of the kind.
        SommaRigaProgressivi(r, t, riga, riga.pref, percLibri);
        return t.ogChiuIve->ogChiuIvaTot(riga.tipoReg + riga.pref);
    }

    RichiestaTotali r;
    TotaliLiquidazione t;
};

TEST_F(SommaRiga, RegistroSommaLeColonneDelSuoTipo)
{
    // A rate row of 100 taxable, with 10 of haulage, 20 intra-EU, 5 deferred collected and 3 cash
    // basis collected: sales count all of them as ordinary, purchases the deferred and cash-basis
    // ones, receipts only their own, an unknown kind none.
    struct Caso {
        const char *tipoReg;
        const char *imponibile;
    };
    // Sales: 100 + 10 + 20 + 5 + 3 = 138. Purchases: 100 + 5 + 3 = 108, with haulage and intra-EU
    // left in their own members. The lower-case "v" must add up like "V".
    for (const Caso &caso :
         {Caso{"V", "138"}, Caso{"A", "108"}, Caso{"C", "100"}, Caso{"X", "0"}, Caso{"v", "138"}}) {
        SCOPED_TRACE(caso.tipoReg);
        t = {};
        RigaProgressivo riga = Riga(caso.tipoReg, "22", 22);
        riga.importi[C::Imponibile] = E("100");
        riga.importi[C::ImponibTrasp] = E("10");
        riga.importi[C::ImponibCee] = E("20");
        riga.importi[C::ImponibSospIncPag] = E("5");
        riga.importi[C::ImponibIvaCassaIncPag] = E("3");
        const auto tot = Somma(riga);
        EXPECT_EQ(tot->ouImponibile, E(caso.imponibile));
        // Rate lines are keyed by the rate as text with two decimals and a comma, so the key is
        // "22,00" and not the VAT code "22".
        EXPECT_EQ(tot->ouAliqImponibile("22,00"), E(caso.imponibile));
        // Every kind keeps the columns in their own members as well.
        EXPECT_EQ(tot->ouImponibTrasp, E("10"));
        EXPECT_EQ(tot->ouImponibCee, E("20"));
        EXPECT_EQ(tot->ouImponibSospIncPag, E("5"));
        EXPECT_EQ(tot->ouImponibIvaCassaIncPag, E("3"));
        EXPECT_EQ(tot->ouAliqImponibTrasp("22,00"), E("10"));
        // The kind is kept as the row writes it: "v" stays lower case even though it is summed as
        // a sale.
        EXPECT_EQ(tot->osAcqVenCor, caso.tipoReg);
    }
}

// Checks the columns of a purchase row against both the register's member and the matching line,
// so an amount that reaches only one of the two is caught.
TEST_F(SommaRiga, OgniColonnaRaggiungeIlSuoMembroELaSuaRiga)
{
    RigaProgressivo riga = Riga("A", "22", 22);
    // Each column gets a different amount, 1 unit for the first, 2 for the second and so on, and
    // none is 0. Two columns exchanged by mistake, or one never read, then change the result.
    for (int c = 0; c < C::NumColonne; ++c)
        riga.importi[c] = Valuta::daUnita(c + 1);
    const auto tot = Somma(riga);
    const auto aliq = tot->ogChiuIvaDett("22,00");
    // Reverse charge and San Marino lines live in collections apart from the rate lines. They have
    // the rate as key here because the request does not ask for detail by code.
    const auto revCha = tot->ocCollIvaRevCha->Item("22,00");
    const auto rsm = tot->ocCollIvaRSM->Item("22,00");
    auto v = [&](C c) { return riga[c]; };
    struct Caso {
        const char *nome;
        Valuta registro, linea, atteso;
    };
    // Expected values are read back from the row by column name, so they hold if the columns are
    // renumbered. ImpNoCeeRsm is checked twice on the rate line, as the sum of the two import
    // columns.
    const QList<Caso> casi = {
        {"Imponibile", tot->ouImponibile, aliq->ouImponibile,
         v(C::Imponibile) + v(C::ImponibSospIncPag) + v(C::ImponibIvaCassaIncPag)},
        {"Imposta", tot->ouImposta, aliq->ouImposta,
         v(C::Imposta) + v(C::ImpostaSospIncPag) + v(C::ImpostaIvaCassaIncPag)},
        {"ND", tot->ouImponibND, aliq->ouImponibND, v(C::ImponibileND)},
        {"ImpostaND", tot->ouImpostaND, aliq->ouImpostaND, v(C::ImpostaND)},
        {"Cee", tot->ouImpostaCee, aliq->ouImpostaCee, v(C::ImpostaCee)},
        {"RevCha", tot->ouImponibRevCha, revCha->ouImponibRevCha, v(C::ImponibRevCharge)},
        {"ImpostaRevCha", tot->ouImpostaRevCha, revCha->ouImpostaRevCha, v(C::ImpostaRevCharge)},
        {"ImpNoCee", tot->ouImponibImpNoCee, aliq->ouImponibImpNoCee, v(C::ImponibAutImpNoCee)},
        {"ImpRsm", tot->ouImpostaImpRsm, rsm->ouImpostaImpRsm, v(C::ImpostaAutImpRSM)},
        {"ImpNoCeeRsm", aliq->ouImponibImpNoCeeRsm, aliq->ouImponibImpNoCeeRsm,
         v(C::ImponibAutImpNoCee) + v(C::ImponibAutImpRSM)},
        {"Sosp", tot->ouImpostaSosp, aliq->ouImpostaSosp, v(C::ImpostaSosp)},
        {"SospIncPagAnno", tot->ouImponibSospIncPagAnno, aliq->ouImponibSospIncPagAnno,
         v(C::ImponibSospIncPagAnno)},
        {"IvaCassa", tot->ouImponibIvaCassa, aliq->ouImponibIvaCassa, v(C::ImponibIvaCassa)},
        {"IvaCassaIncPagAnno", tot->ouImpostaIvaCassaIncPagAnno, aliq->ouImpostaIvaCassaIncPagAnno,
         v(C::ImpostaIvaCassaIncPagAnno)},
        {"Scad", tot->ouImponibIvaCassaIncPagAnnoScad, aliq->ouImponibIvaCassaIncPagAnnoScad,
         v(C::ImponibIvaCassaIncPagScad)},
        {"ImpostaScad", tot->ouImpostaIvaCassaIncPagAnnoScad, aliq->ouImpostaIvaCassaIncPagAnnoScad,
         v(C::ImpostaIvaCassaIncPagScad)},
        {"Trasp", tot->ouImpostaTrasp, aliq->ouImpostaTrasp, v(C::ImpostaTrasp)},
        {"BaseVentilaz", tot->ouBaseVentilaz, aliq->ouBaseVentilaz, v(C::BaseVentilaz)},
        {"SplitPay", tot->ouImponibSplitPay, aliq->ouImponibSplitPay, v(C::ImponibSplitPay)},
        {"ImpostaSplitPay", tot->ouImpostaSplitPay, aliq->ouImpostaSplitPay, v(C::ImpostaSplitPay)},
    };
    for (const Caso &caso : casi) {
        EXPECT_EQ(caso.registro, caso.atteso) << caso.nome;
        EXPECT_EQ(caso.linea, caso.atteso) << caso.nome;
    }
    EXPECT_EQ(aliq->odAliquota, 22);
    EXPECT_EQ(revCha->odAliquota, 22);
    // A code of kind 0 must add nothing to the exempt total, whatever its columns hold.
    EXPECT_EQ(tot->ouImponibEsente, Valuta());
}

TEST_F(SommaRiga, RigheInversioneContabileESanMarinoPerAliquotaOPerCodice)
{
    // Two codes share the rate of 22 %, so grouping by rate and grouping by code give different
    // lines. The third row, at 4 %, has no amounts and shows that the line is made all the same.
    RigaProgressivo a = Riga("A", "RC22", 22);
    a.importi[C::ImponibRevCharge] = E("100");
    a.importi[C::ImpostaAutImpRSM] = E("7");
    RigaProgressivo b = Riga("A", "RX22", 22);
    b.importi[C::ImponibRevCharge] = E("50");
    RigaProgressivo zero = Riga("A", "4", 4);

    // Not in detail: one line per rate, without a description, also for a rate with no amounts.
    Somma(a);
    Somma(b);
    auto tot = Somma(zero);
    // Two lines for three rows: "22,00", holding 100 + 50 = 150, and the empty "4,00".
    EXPECT_EQ(tot->ocCollIvaRevCha->Count(), 2);
    EXPECT_EQ(tot->ouAliqImponibRevCha("22,00"), E("150"));
    EXPECT_EQ(tot->ocCollIvaRevCha->Item("22,00")->osDescr, "");
    EXPECT_EQ(tot->ouAliqImpostaImpRSM("22,00"), E("7"));
    EXPECT_TRUE(tot->obAliqEsiste("4,00"));
    EXPECT_EQ(tot->ocCollIvaRSM->Count(), 2);

    // In detail: one line per VAT code, described by the code; the rate lines stay by rate.
    t = {};
    // Both detail flags are set on the shared request after the totals are emptied; lines already
    // keyed by rate would otherwise stay beside those keyed by code.
    r.dettRevCha = true;
    r.dettRSM = true;
    Somma(a);
    tot = Somma(b);
    EXPECT_EQ(tot->ocCollIvaRevCha->Count(), 2);
    EXPECT_EQ(tot->ouAliqImponibRevCha("RC22"), E("100"));
    // The code is found without regard to case: the row was added as "RX22".
    EXPECT_EQ(tot->ouAliqImponibRevCha("rx22"), E("50"));
    EXPECT_EQ(tot->ocCollIvaRevCha->Item("RC22")->osDescr, "Codice RC22");
    EXPECT_EQ(tot->ocCollIvaRevCha->Item("RC22")->odAliquota, 0); // no line under the rate key
    EXPECT_EQ(tot->ouAliqImpostaImpRSM("RC22"), E("7"));
    // RC22 and RX22 still share one rate line, because the detail flags change the key of the
    // reverse charge and San Marino lines only.
    EXPECT_EQ(tot->ocCollIvaDett->Count(), 1);
}

// A line by non-deductible code needs both a purchase and a percentage other than 0; lacking
// either, the amounts are still summed but no such line appears.
TEST_F(SommaRiga, RigaIndetraibileSoloPerAcquistiConPercentuale)
{
    struct Caso {
        const char *descrizione, *tipoReg;
        double percNonDetr;
        bool riga;
    };
    const QList<Caso> casi = {
        {"purchase with a non-deductible percentage", "A", 40, true},
        {"purchase without one", "A", 0, false},
        {"sale with one", "V", 40, false},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        t = {};
        RigaProgressivo riga = Riga(caso.tipoReg, "ND22", 22, "1");
        riga.percNonDetr = caso.percNonDetr;
        riga.importi[C::ImponibileND] = E("400");
        riga.importi[C::ImpostaND] = E("88");
        // The same row is added twice to show that amounts accumulate, 400 + 400 = 800 and 88 + 88
        // = 176, while the percentage stays 40 and is not summed.
        Somma(riga);
        const auto tot = Somma(riga);
        EXPECT_EQ(tot->obNDEsiste("ND22"), caso.riga);
        if (caso.riga) {
            const auto nd = tot->ogChiuIvaND("ND22");
            EXPECT_EQ(nd->odPercIndetr, 40);
            EXPECT_EQ(nd->ouImponibile, E("800"));
            EXPECT_EQ(nd->ouImposta, E("176"));
            EXPECT_EQ(nd->osDescr, "Codice ND22");
        }
        // The amounts reach the register and its rate line in any case.
        EXPECT_EQ(tot->ouImponibND, E("800"));
        EXPECT_EQ(tot->ouAliqImpostaND("22,00"), E("176"));
    }
}

// An exempt row feeds its own totals in every case; the flags only decide whether it also counts
// among the active operations or the intra-EU supplies.
TEST_F(SommaRiga, EsentiOperazioniAttiveECessioniIntra)
{
    struct Caso {
        const char *descrizione, *tipoReg, *opAttPass, *servCee, *cessIntra;
        const char *opAttive, *cessIntraAtteso;
    };
    // Imponibile 100, split payment 10, self-invoiced imports 20, intra-EU 30, reverse charge 40.
    const QList<Caso> casi = {
        {"purchase among the active and passive operations", "A", "A", "N", "N", "200", "0"},
        {"the same code on a sale", "V", "A", "N", "N", "110", "0"},
        {"letter S, lower case", "A", "s", "N", "N", "200", "0"},
        {"an EU service counts in neither", "A", "S", "S", "S", "0", "0"},
        {"intra-EU supply of goods", "V", "N", "N", "S", "0", "100"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        t = {};
        RigaProgressivo riga = Riga(caso.tipoReg, "E10", 0, "3");
        riga.opAttPass = caso.opAttPass;
        riga.servCee = caso.servCee;
        riga.cessIntraCee = caso.cessIntra;
        riga.importi[C::Imponibile] = E("100");
        riga.importi[C::ImponibSplitPay] = E("10");
        riga.importi[C::ImponibAutImpNoCee] = E("20");
        riga.importi[C::ImponibCee] = E("30");
        riga.importi[C::ImponibRevCharge] = E("40");
        const auto tot = Somma(riga);
        EXPECT_EQ(tot->ouImponibEseOpAttive, E(caso.opAttive));
        EXPECT_EQ(tot->ouImponibEseCessIntra, E(caso.cessIntraAtteso));
        // 100 + 10 of split payment; imports, intra-EU and reverse charge amounts have members of
        // their own and are not in this figure.
        EXPECT_EQ(tot->ouImponibEsente, E("110"));
        EXPECT_EQ(tot->ouImponibEsenteImpNoCee, E("20"));
        EXPECT_EQ(tot->ouImponibEsenteIntraCee, E("30"));
        EXPECT_EQ(tot->ouImponibEsenteRevCha, E("40"));
        // Exempt lines are keyed by VAT code, since codes with different descriptions can share
        // rate 0.
        const auto es = tot->ogChiuIvaEs("E10");
        EXPECT_EQ(es->ouImponibile, E("110"));
        EXPECT_EQ(es->ouImponibileImpIntraCee, E("30"));
        EXPECT_EQ(es->osDesIva, "Codice E10");
        // An exempt code has no rate line and leaves the ordinary totals alone.
        EXPECT_EQ(tot->ocCollIvaDett->Count(), 0);
        EXPECT_EQ(tot->ouImponibile, Valuta());
    }
}

TEST_F(SommaRiga, ViaggiArt74TerSoloNellaChiusuraArt74Ter)
{
    // Two trip flags are set, one in lower case, and two are left at "N". One row must reach both
    // flagged totals in full, 1.000 + 50 = 1.050 each, and leave the outside-EU one at 0.
    RigaProgressivo riga = Riga("V", "T74", 0, "2");
    riga.a74InterCee = "S";
    riga.a74InterMisti = "s";
    riga.importi[C::Imponibile] = E("1000");
    riga.importi[C::ImponibSplitPay] = E("50");
    struct Caso {
        const char *descrizione, *art74Ter;
        TipoChiusura74Ter chiusura;
        const char *atteso;
    };
    // The trips are summed only when the activity is under article 74-ter and the closing is the
    // 74-ter one; the second and third cases each take away one of the two conditions.
    const QList<Caso> casi = {
        {"article 74-ter closing", "S", TipoChiusura74Ter::Art74Ter, "1050"},
        {"summary closing", "S", TipoChiusura74Ter::Riepilogativa, "0"},
        {"activity not under article 74-ter", "N", TipoChiusura74Ter::Art74Ter, "0"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        t = {};
        // Both fields are written for every case because the request keeps the values of the case
        // before.
        r.chiusura.art74Ter = caso.art74Ter;
        r.chiusura.tipo74Ter = caso.chiusura;
        const auto tot = Somma(riga);
        EXPECT_EQ(tot->oda74InterCee, E(caso.atteso));
        EXPECT_EQ(tot->oda74InterMistiCee, E(caso.atteso));
        EXPECT_EQ(tot->oda74InterFuoriCee, Valuta());
        EXPECT_EQ(tot->ouImponibEsente, E("1050")); // also an exempt-type code
    }
}

// Shows which percentage a register ends up with: the annual one counts only in the annual
// closing, the periodic one is the fallback there and the rule elsewhere, and the activity's comes
// last.
TEST_F(SommaRiga, PercentualeDetrazioneDelRegistro)
{
    struct Caso {
        const char *descrizione;
        TipoChiusura chiusura;
        // An empty optional stands for a register without that percentage, which differs from a
        // percentage of 0.
        std::optional<double> periodica, annuale;
        bool percLibri;
        // True only when the percentage came from the register itself; the activity's 80 is stored
        // with the flag still false.
        bool flag;
        double percentuale;
    };
    const QList<Caso> casi = {
        {"annual closing without the annual percentage", TipoChiusura::Annuale, 50, std::nullopt, true, true,
         50},
        {"annual closing takes the annual one", TipoChiusura::Annuale, 50, 60, true, true, 60},
        {"periodic closing ignores the annual one", TipoChiusura::Periodica, std::nullopt, 60, true, false,
         80},
        {"recalculation as periodic", TipoChiusura::Ricalcolo, 30, 60, true, true, 30},
        {"no percentage of its own: the activity's", TipoChiusura::Periodica, std::nullopt, std::nullopt,
         true, false, 80},
        {"percentages not read: untouched", TipoChiusura::Periodica, 50, 60, false, false, 0},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        t = {};
        r.chiusura.tipoChiusura = caso.chiusura;
        // The activity's percentage differs from every register percentage in the table, so the
        // result tells where it was taken from.
        r.percDetrAcq = 80;
        RigaProgressivo riga = Riga("A", "22", 22);
        riga.percDetrAcq = caso.periodica;
        riga.percDetrAcqAnnuale = caso.annuale;
        const auto tot = Somma(riga, caso.percLibri);
        EXPECT_EQ(tot->obPercDetrAcqLibri, caso.flag);
        EXPECT_EQ(tot->odPercDetrAcqLibri, caso.percentuale);
    }
}

// Adds two purchase registers into the total of their kind, where percentage and prefix are
// overwritten by each row while the flag, once set, is kept.
TEST_F(SommaRiga, TotaleDiTipoTieneLaPercentualeEIlPrefissoDellUltimaRiga)
{
    r.percDetrAcq = 80;
    RigaProgressivo propria = Riga("A", "22", 22, "0", "02");
    propria.percDetrAcq = 50;
    const RigaProgressivo senza = Riga("A", "22", 22, "0", "03");
    // The order matters: the register with its own 50 % comes first and the one without comes
    // last, so the total ends at the activity's 80 with prefix "03" and the flag still true.
    for (const RigaProgressivo &riga : {propria, senza})
        SommaRigaProgressivi(r, t, riga, ChiuIva::SuffissoTotale, true);
    const auto tot = t.ogChiuIve->ogChiuIvaTot(ChiuIva::ChiaveTotAcq);
    // Once a register had its own percentage the flag stays; the percentage is the last row's.
    EXPECT_TRUE(tot->obPercDetrAcqLibri);
    EXPECT_EQ(tot->odPercDetrAcqLibri, 80);
    EXPECT_EQ(tot->osPref, "03");
    EXPECT_EQ(tot->osTipoReg, ChiuIva::ChiaveTotAcq);
}

// A kind that is not a number must raise an error, since taking it as 0 would settle the row as an
// ordinary rate code.
TEST_F(SommaRiga, TipoIvaNonNumericoFermaITotali)
{
    EXPECT_THROW(Somma(Riga("V", "XX", 22, "a")), UtilComuni::ErroreConversione);
    // A blank kind is a rate code, like a Null one.
    EXPECT_NO_THROW(Somma(Riga("V", "BL", 10, " ")));
    // The line under "10,00" proves that the blank kind was summed as a rate code; accepting the
    // row without an exception would not show that by itself.
    EXPECT_TRUE(t.ogChiuIve->ogChiuIvaTot("V01")->obAliqEsiste("10,00"));
}

} // namespace

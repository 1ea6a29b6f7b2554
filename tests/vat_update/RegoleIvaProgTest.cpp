#include "RegoleIvaProg.h"
#include "StampaQt.h"
#include "TotPdcProgIva.h"

#include <gtest/gtest.h>

#include <map>

using namespace RegoleIvaProg;

namespace
{
Valuta E(const char *euro)
{
    return *Valuta::daTesto(QString::fromLatin1(euro));
}

// A purchase or sale line of 1000.00 at 22 % (VAT 220.00), nothing non-deductible, ordinary causal.
RigaSelIva Linea(const QString &tipoCausale = "A")
{
    RigaSelIva r;
    r.anno = 2024;
    r.numReg = 1;
    r.iva = "22";
    r.tipoReg = "A";
    r.preProt = "01";
    r.tipoCausale = tipoCausale;
    r.imponibile = E("1000");
    r.imposta = E("220");
    r.annoDataReg = 2024;
    r.annoDataDoc = 2024;
    return r;
}

struct Caso {
    const char *nome;
    std::function<void(RigaSelIva &)> prepara;
    // Expected amounts of every touched column besides ImponibileND/ImpostaND/BaseVentilaz.
    std::map<Colonna, const char *> atteso;
    bool cassa = false;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class Ripartizione : public testing::TestWithParam<Caso>
{
};

TEST_P(Ripartizione, OgniRegimeVaNelleSueColonne)
{
    const Caso &c = GetParam();
    RigaSelIva r = Linea();
    c.prepara(r);
    const Importi imp = Ripartisci(r, c.cassa);
    for (int col = 0; col < NumColonne; ++col) {
        if (col == ImponibileND || col == ImpostaND || col == BaseVentilaz)
            continue;
        const auto it = c.atteso.find(static_cast<Colonna>(col));
        if (it == c.atteso.end())
            EXPECT_FALSE(imp[col].has_value()) << NomiColonne()[col].toStdString();
        else
            EXPECT_EQ(imp[col].value_or(E("-999999")), E(it->second)) << NomiColonne()[col].toStdString();
    }
    // Rule 1 always carries the non-deductible part; the full taxable amount is net plus ND.
    EXPECT_EQ(imp[ImponibileND], r.imponibileND);
    EXPECT_EQ(imp[ImpostaND], r.impostaND);
}

const Caso Casi[] = {
    {"Ordinaria", [](RigaSelIva &) {}, {{Imponibile, "1000"}, {Imposta, "220"}}},
    {"IndetraibileParziale",
     [](RigaSelIva &r) {
         r.imponibileND = E("400");
         r.impostaND = E("88");
     },
     {{Imponibile, "600"}, {Imposta, "132"}}},
    // Intra-EU reverse-charge purchase with a non-deductible part: feeds both special pairs, not Imponibile.
    {"IntraUeConReverseCharge",
     [](RigaSelIva &r) {
         r.imponibileND = E("400");
         r.impostaND = E("88");
         r.intraCee = "S";
         r.revChargeCausale = "S";
     },
     {{ImponibCee, "600"}, {ImpostaCee, "132"}, {ImponibRevCharge, "600"}, {ImpostaRevCharge, "132"}}},
    {"ReverseChargeDecisoDalCodice",
     [](RigaSelIva &r) {
         r.revChargeCausale = "M";
         r.revChargeIva = "S";
     },
     {{ImponibRevCharge, "1000"}, {ImpostaRevCharge, "220"}}},
    {"ReverseChargeMSuCodiceOrdinario",
     [](RigaSelIva &r) { r.revChargeCausale = "M"; },
     {{Imponibile, "1000"}, {Imposta, "220"}}},
    {"AutofatturaImportExtraUe",
     [](RigaSelIva &r) { r.importNoCee = "S"; },
     {{ImponibAutImpNoCee, "1000"}, {ImpostaAutImpNoCee, "220"}}},
    {"AutofatturaSanMarinoPrevale",
     [](RigaSelIva &r) {
         r.importNoCee = "S";
         r.importAutRsm = "S";
     },
     {{ImponibAutImpRSM, "1000"}, {ImpostaAutImpRSM, "220"}}},
    {"VenditaEsigibilitaDifferita",
     [](RigaSelIva &r) { r.tipoCausale = "VS"; },
     {{ImponibSosp, "1000"}, {ImpostaSosp, "220"}}},
    {"AcquistoEsigibilitaDifferita",
     [](RigaSelIva &r) { r.tipoCausale = "AS"; },
     {{ImponibSosp, "1000"}, {ImpostaSosp, "220"}}},
    {"SplitPayment",
     [](RigaSelIva &r) { r.splitPay = "S"; },
     {{ImponibSplitPay, "1000"}, {ImpostaSplitPay, "220"}}},
    {"SplitPaymentPagamentoPS",
     [](RigaSelIva &r) {
         r.splitPay = "S";
         r.tipoCausale = "PS";
     },
     {{ImponibSplitPay, "1000"}, {ImpostaSplitPay, "220"}}},
    {"SplitPaymentIncassoIS",
     [](RigaSelIva &r) {
         r.splitPay = "S";
         r.tipoCausale = "IS";
     },
     {{ImponibSplitPayIncSosp, "1000"}, {ImpostaSplitPayIncSosp, "220"}}},
    {"IncassoDifferitaStessoAnno",
     [](RigaSelIva &r) { r.tipoCausale = "IS"; },
     {{ImponibSospIncPag, "1000"},
      {ImpostaSospIncPag, "220"},
      {ImponibSospIncPagAnno, "1000"},
      {ImpostaSospIncPagAnno, "220"}}},
    {"IncassoDifferitaDocumentoAnnoPrima",
     [](RigaSelIva &r) {
         r.tipoCausale = "IS";
         r.annoDataDoc = 2023;
     },
     {{ImponibSospIncPag, "1000"}, {ImpostaSospIncPag, "220"}}},
    {"PagamentoDifferita",
     [](RigaSelIva &r) { r.tipoCausale = "PS"; },
     {{ImponibSospIncPag, "1000"},
      {ImpostaSospIncPag, "220"},
      {ImponibSospIncPagAnno, "1000"},
      {ImpostaSospIncPagAnno, "220"}}},
    {"Autotrasportatori",
     [](RigaSelIva &r) { r.trasportatori = "S"; },
     {{ImponibTrasp, "1000"}, {ImpostaTrasp, "220"}}},
    {"CassaConIva", [](RigaSelIva &) {}, {{ImponibIvaCassa, "1000"}, {ImpostaIvaCassa, "220"}}, true},
    {"CassaSenzaIva",
     [](RigaSelIva &r) { r.imposta = Valuta(); },
     {{Imponibile, "1000"}, {Imposta, "0"}},
     true},
    {"CassaIvaNegativaMinima",
     [](RigaSelIva &r) { r.imposta = Valuta::daGrezzo(-1); },
     {{ImponibIvaCassa, "1000"}, {ImpostaIvaCassa, "-0.0001"}},
     true},
    {"CassaIntraUeNonVaInCassa",
     [](RigaSelIva &r) { r.intraCee = "S"; },
     {{ImponibCee, "1000"}, {ImpostaCee, "220"}},
     true},
};

INSTANTIATE_TEST_SUITE_P(Regole, Ripartizione, testing::ValuesIn(Casi),
                         [](const testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

TEST(RegoleIvaProg, BaseVentilazioneSoloSenzaCodiceSpeciale)
{
    RigaSelIva r = Linea();
    r.impVentilazione = E("300");
    EXPECT_EQ(Ripartisci(r)[BaseVentilaz], E("300"));
    r.codVentSpec = "10";
    EXPECT_FALSE(Ripartisci(r)[BaseVentilaz].has_value());
}

// List totals of the customer and supplier progressives, one registration line at a time.
TEST(TotPdcProgIva, TotaliPerTipoIvaEColonneElenco)
{
    struct C {
        const char *tipoIva, *allegCF, *nonEsp, *senzaSep, *tipoReg;
        const char *imponibile, *imposta, *esente, *cfImpon, *cfImposta, *cfEsente, *cfNonImpon,
            *cfNonEsposto, *cfSenzaSep;
    } casi[] = {
        {"0", "S", "N", "N", "V", "1000", "220", "0", "1000", "220", "0", "0", "0", "0"},
        {"2", "S", "N", "N", "A", "0", "0", "1000", "0", "0", "1000", "0", "0", "0"},
        {"3", "S", "N", "N", "A", "0", "0", "1000", "0", "0", "0", "1000", "0", "0"},
        {"0", "N", "N", "N", "V", "1000", "220", "0", "0", "0", "0", "0", "0", "0"},
        {"0", "S", "N", "N", "C", "1000", "220", "0", "0", "0", "0", "0", "0", "0"},
        {"0", "S", "S", "S", "V", "1000", "220", "0", "0", "0", "0", "0", "1220", "0"},
        {"1", "S", "N", "S", "v", "1000", "220", "0", "0", "0", "0", "0", "0", "1220"},
        {"", "", "", "", "V", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const C &c : casi) {
        RigaSelIva r = Linea();
        r.tipoIva = c.tipoIva;
        r.allegCF = c.allegCF;
        r.impIvaNonEsp = c.nonEsp;
        r.fornImpSenzaSepDic = c.senzaSep;
        r.tipoReg = c.tipoReg;
        TotPdcProgIva t = TotPdcProgIva::Da(r);
        t.AggiornaTotPdcProgIva(r, true, 2);
        SCOPED_TRACE(std::string("TipoIva ") + c.tipoIva + " AllegCF " + c.allegCF + " TipoReg " + c.tipoReg);
        EXPECT_EQ(t.imponibile, E(c.imponibile));
        EXPECT_EQ(t.imposta, E(c.imposta));
        EXPECT_EQ(t.esente, E(c.esente));
        EXPECT_EQ(t.cfImpon, E(c.cfImpon));
        EXPECT_EQ(t.cfImposta, E(c.cfImposta));
        EXPECT_EQ(t.cfEsente, E(c.cfEsente));
        EXPECT_EQ(t.cfNonImpon, E(c.cfNonImpon));
        EXPECT_EQ(t.cfImpNonEsposto, E(c.cfNonEsposto));
        EXPECT_EQ(t.fornImpSenzaSepDic, E(c.cfSenzaSep));
        // Taken back, the same line leaves every total at zero.
        t.AggiornaTotPdcProgIva(r, false, 2);
        EXPECT_EQ(t.imponibile, Valuta());
        EXPECT_EQ(t.cfImpNonEsposto, Valuta());
    }
}

TEST(TotPdcProgIva, ArrotondaAlCentesimo)
{
    RigaSelIva r = Linea();
    r.tipoIva = "0";
    r.imponibile = E("0.005"); // half a cent rounds away from zero (cent rule)
    r.imposta = E("0.0049");
    TotPdcProgIva t = TotPdcProgIva::Da(r);
    t.AggiornaTotPdcProgIva(r, true, 2);
    EXPECT_EQ(t.imponibile, E("0.01"));
    EXPECT_EQ(t.imposta, E("0"));
    t.AggiornaTotPdcProgIva(r, false, 2);
    EXPECT_EQ(t.imponibile, E("0.01")); // 0.01 - 0.005 = 0.005, rounded away from zero

    // A company in lire keeps no decimals: 1500.5 lire round to 1501.
    r.imponibile = E("1500.5");
    TotPdcProgIva lire = TotPdcProgIva::Da(r);
    lire.AggiornaTotPdcProgIva(r, true, 0);
    EXPECT_EQ(lire.imponibile, E("1501"));
}
} // namespace

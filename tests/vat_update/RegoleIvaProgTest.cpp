#include "RegoleIvaProg.h"
#include "DestinazioneIva.h"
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
        // The kind by the one reading of every reader: "02" is 2, "01" is 1; one that is none of 0 to 5
        // adds to none of them (the decision names it before any line is written).
        {"02", "S", "N", "N", "A", "0", "0", "1000", "0", "0", "1000", "0", "0", "0"},
        {"01", "S", "N", "N", "V", "1000", "220", "0", "1000", "220", "0", "0", "0", "0"},
        {"2\t", "S", "N", "N", "A", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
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

// A VAT code's kind read one way by every reader: the flag rule (blanks ' ' around it go), then a
// whole number from 0 to 5 in digits. Null and blank are none (0 to the update and the settlement);
// anything else is no kind, named with its text as stored.
TEST(DestinazioneIva, TipoIvaLettoComeOgniLettore)
{
    using L = DestinazioneIva::LetturaTipoIva::Lettura;
    const struct {
        const char *scritto;
        L lettura;
        int tipo;
        const char *testo; // as the registers compare it
        bool adAliquota;   // the settlement sums it by rate
    } casi[] = {
        {"0", L::Tipo, 0, "0", true},
        {"1", L::Tipo, 1, "1", true},
        {"2", L::Tipo, 2, "2", false},
        {"5", L::Tipo, 5, "5", false},
        {" 2", L::Tipo, 2, "2", false},
        {"2 ", L::Tipo, 2, "2", false},
        {"02", L::Tipo, 2, "2", false},
        {" 1", L::Tipo, 1, "1", true},
        {"001", L::Tipo, 1, "1", true},
        {"", L::Nessuno, 0, "", true},
        {"  ", L::Nessuno, 0, "", true},
        {"2\t", L::Ignoto, 0, "2\t", false},
        {"1\t", L::Ignoto, 0, "1\t", false},
        {"\t0", L::Ignoto, 0, "\t0", false},
        {"x", L::Ignoto, 0, "X", false},
        {"2,5", L::Ignoto, 0, "2,5", false},
        {"2.0", L::Ignoto, 0, "2.0", false},
        {"+2", L::Ignoto, 0, "+2", false},
        {"-1", L::Ignoto, 0, "-1", false},
        {"6", L::Ignoto, 0, "6", false},
        {"9", L::Ignoto, 0, "9", false},
        {"10", L::Ignoto, 0, "10", false},
        {"2 2", L::Ignoto, 0, "2 2", false},
        {"99999999999", L::Ignoto, 0, "99999999999", false},
        {"\xd9\xa2", L::Ignoto, 0, "\xd9\xa2", false}, // an Arabic-Indic two is no digit of the rule
    };
    for (const auto &c : casi) {
        const QString scritto = QString::fromUtf8(c.scritto);
        SCOPED_TRACE(testing::PrintToString(std::string(c.scritto)));
        const DestinazioneIva::LetturaTipoIva t = DestinazioneIva::LeggiTipoIva(scritto);
        EXPECT_EQ(t.lettura, c.lettura);
        EXPECT_EQ(t.testo, scritto);
        EXPECT_EQ(t.Testo(), QString::fromUtf8(c.testo));
        EXPECT_EQ(t.Numero(), c.lettura == L::Ignoto ? std::nullopt : std::optional<int>(c.tipo));
        EXPECT_EQ(DestinazioneIva::CodiceAdAliquota(scritto), c.adAliquota);
    }
    EXPECT_EQ(DestinazioneIva::LeggiTipoIva(QString()).lettura, L::Nessuno);
    const DestinazioneIva::Causa causa =
        DestinazioneIva::CausaTipoIva("22", DestinazioneIva::LeggiTipoIva("2\t"));
    EXPECT_EQ(causa.motivo, DestinazioneIva::Motivo::TipoIvaNonValido);
    EXPECT_EQ(causa.codice, "22");
    EXPECT_EQ(causa.testo,
              QString::fromUtf8(
                  "il tipo IVA '2<U+0009>' del codice IVA \"22\" non è uno di quelli previsti (da 0 a 5)"));
}

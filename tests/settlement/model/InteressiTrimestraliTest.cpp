// Interest of a quarterly payer (art. 7 c.1 lett. a DPR 542/1999) and the minimum payment
// carried to the next period (art. 1 c.4 DPR 100/1998, D.Lgs. 1/2024 art. 9), checked against
// the rules rather than the code.
#include "ChiuIva.h"
#include "scChiuIvaDati.h"

#include <gtest/gtest.h>

namespace
{

Valuta E(const char *euro)
{
    return *Valuta::daTesto(QString::fromLatin1(euro));
}

TEST(InteressiTrimestrali, TabellaDelleBasi)
{
    const ChiuIva::DecimaliValuta euro{0, 2, "N"};
    struct Caso {
        const char *descrizione;
        ChiuIva::RigheInteressi righe;
        double tasso;
        const char *valuta;
        Valuta atteso;
    };
    const QList<Caso> casi = {
        {"base 0: VAT due equal to the deductible", {E("500"), E("500")}, 1, "E", Valuta()},
        {"negative base", {E("100"), E("300")}, 1, "E", Valuta()},
        {"1 % of 1.234,56 = 12,35", {E("1234.56")}, 1, "E", E("12.35")},
        {"1.500,00 less VP18 200,00 and EU vehicles 65,44",
         {E("1800"), E("300"), {}, {}, {}, E("200"), E("65.44")},
         1,
         "E",
         E("12.35")},
        {"a VP15 debit makes the previous credit irrelevant",
         {E("1000"), E("0"), E("234.56"), E("5000")},
         1,
         "E",
         E("12.35")},
        {"a previous credit above VP10 - VP11", {E("1000"), E("200"), {}, E("900")}, 1, "E", Valuta()},
        {"the credit and advance come off",
         {E("3000"), E("1000"), {}, E("300"), E("200"), {}, {}, E("265.44")},
         1,
         "E",
         E("12.35")},
        {"rate 0", {E("1234.56")}, 0, "E", Valuta()},
        {"any other currency code is euro", {E("1234.56")}, 1, "", E("12.35")},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali(c.righe, c.tasso, QString::fromLatin1(c.valuta), euro),
                  c.atteso)
            << c.descrizione;
}

TEST(InteressiTrimestrali, ArrotondamentoDellaValuta)
{
    // The cent rule: 12,3401 rounds to 12,34; with the personal setting "S" any remainder goes up.
    const ChiuIva::RigheInteressi righe{E("1234.01")};
    EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali(righe, 1, u"E", {0, 2, "N"}), E("12.34"));
    EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali(righe, 1, u"E", {0, 2, "S"}), E("12.35"));

    // Lire: to the lira, then to the thousand; "l" is lire too.
    const ChiuIva::RigheInteressi lire{E("1234567")};
    EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali(lire, 1, u"L", {0, 2, "N"}), E("12000"));
    EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali({E("1260000")}, 1, u"l", {0, 2, "N"}), E("13000"));
}

TEST(InteressiTrimestrali, RigheDaiDatiDelPeriodo)
{
    scChiuIvaDati d;
    d.ouVP10 = E("2000");
    d.ouVP11 = E("500");
    d.ouVP18 = E("200");
    d.ouVersAutoUE = E("65.44");
    d.odIncrIvaTrim = 1;
    EXPECT_EQ(ChiuIva::CalcolaInteressiTrimestrali(ChiuIva::RigheInteressi::Da(d), d.odIncrIvaTrim,
                                                   d.osLireEuroGen, {}),
              E("12.35"));
}

// Art. 19-bis c.1 DPR 633/1972: the pro rata is rounded to the unit above or below as its decimals
// exceed five tenths or not.
TEST(ProRata, PercentualeArrotondataAllUnita)
{
    const std::pair<double, double> casi[] =
        {
            {12.5, 12}, {12.51, 13}, {12.49, 12},   {66.666, 67},
            {33.3, 33}, {99.5, 99},  {99.999, 100}, {100, 100},
            {0, 0},     {0.6, 1},    {80, 80},      {12.4999999999, 12}, // a typed 12,5 held a hair below
        };
    for (const auto &[percentuale, attesa] : casi)
        EXPECT_EQ(ChiuIva::PercentualeDetrazione(percentuale), attesa) << percentuale;
}

TEST(MinimoVersamento, MinimoLegaleDellAnno)
{
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2023, u"E"), E("25.82"));
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2024, u"E"), E("100"));
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2025, u"E"), E("100"));
    // A return kept in lire: 50.000 lire, of which 25,82 euro is the conversion.
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2000, u"L"), E("50000"));
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2001, u"l"), E("50000"));
    EXPECT_EQ(ChiuIva::ImportoMinimoLegale(2001, u"E"), E("25.82"));
}

TEST(MinimoVersamento, ImportoRinviatoAlPeriodoSuccessivo)
{
    struct Caso {
        const char *importo;
        const char *minimo;
        int anno;
        int periodo;
        const char *tipoLiq;
        bool rinviato;
        const char *lireEuro = "E";
    };
    const QList<Caso> casi = {
        {"25.82", "25.82", 2023, 5, "M", true},  // equal to the minimum: carried
        {"25.83", "25.82", 2023, 5, "M", false}, // one cent more: paid
        {"0", "25.82", 2023, 5, "M", false},     // nothing due: nothing carried
        {"-10", "25.82", 2023, 5, "M", false},   // a credit is no amount to pay
        {"20", "25.82", 2023, 11, "M", true},    // before 2024 November was carried
        {"20", "25.82", 2023, 3, "T", true},     // and so was the third quarter
        {"100", "100", 2024, 10, "M", true},     // from 2024 up to October
        {"100.01", "100", 2024, 10, "M", false},
        {"50", "100", 2024, 11, "M", false}, // November is due by 16 December
        {"50", "100", 2024, 12, "M", false},
        {"50", "100", 2024, 2, "T", true},  // the second quarter goes to the third
        {"50", "100", 2024, 3, "T", false}, // the third quarter is paid with it
        {"50", "100", 2024, 2, "t", true},
        {"50", "100", 2024, 5, "T", false},  // not a quarter
        {"50", "100", 2024, 98, "M", false}, // the annual closing
        {"120", "150", 2024, 5, "M", false}, // a stored minimum above the legal one raises nothing
        {"30", "100", 2023, 5, "M", false},
        {"40", "50", 2024, 5, "M", true}, // one below it stands
        // Lire: the stored 50.000 is the legal minimum; 49.000 is carried, 51.000 paid.
        {"49000", "50000", 2000, 5, "M", true, "L"},
        {"50000", "50000", 2000, 5, "M", true, "L"},
        {"51000", "50000", 2000, 5, "M", false, "L"},
        {"49000", "50000", 2001, 3, "T", true, "l"},
        {"60000", "100000", 2000, 5, "M", false, "L"}, // a stored minimum above 50.000 raises nothing
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ChiuIva::ImportoRinviato(E(c.importo), E(c.minimo), c.anno, c.periodo,
                                           QString::fromLatin1(c.tipoLiq), QString::fromLatin1(c.lireEuro)),
                  c.rinviato)
            << c.importo << " " << c.anno << "/" << c.periodo << c.tipoLiq << c.lireEuro;
}

} // namespace

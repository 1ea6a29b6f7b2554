#include "StampaQt.h"
#include "Valuta.h"

#include <gtest/gtest.h>

TEST(Valuta, DieciVolteDieciCentesimiFannoUnEuro)
{
    Valuta somma;
    for (int i = 0; i < 10; ++i)
        somma += Valuta::daDouble(0.10);
    EXPECT_EQ(somma, Valuta::daUnita(1));
    EXPECT_EQ(somma.aTesto(2), "1.00");
}

TEST(Valuta, ArrotondaPerModo)
{
    struct Caso { const char *valore; int decimali; char modo; const char *atteso; };
    const Caso casi[] = {
        {"1.005", 2, 'A', "1.01"},   {"-1.005", 2, 'A', "-1.01"}, {"1.0049", 2, 'A', "1.00"},
        {"2.5", 0, 'A', "3"},        {"-2.5", 0, 'A', "-3"},      {"1.009", 2, 'T', "1.00"},
        {"-1.009", 2, 'T', "-1.00"}, {"1.001", 2, 'S', "1.01"},   {"-1.001", 2, 'S', "-1.00"},
        {"1.009", 2, 'I', "1.00"},   {"-1.001", 2, 'I', "-1.01"}, {"1.2345", 4, 'A', "1.2345"},
    };
    for (const Caso &c : casi) {
        const Valuta v = *Valuta::daTesto(QString::fromLatin1(c.valore));
        EXPECT_EQ(v.arrotonda(c.decimali, c.modo).aTesto(c.decimali), QString::fromLatin1(c.atteso))
            << c.valore << " " << c.decimali << " " << c.modo;
    }
}

TEST(Valuta, ProdottoConAliquotaArrotondatoAlCentesimo)
{
    // 10 % of 10,05 is 1,005: the cent rule gives 1,01.
    const Valuta imponibile = *Valuta::daTesto(u"10.05");
    EXPECT_EQ(imponibile.per(0.10).arrotonda(2, 'A').aTesto(), "1.01");
    EXPECT_EQ(Valuta::daUnita(100).per(0.22).arrotonda(2, 'A').aTesto(), "22");
}

TEST(Valuta, TestoNonValidoNonEUnNumero)
{
    EXPECT_FALSE(Valuta::daTesto(u"abc").has_value());
    EXPECT_FALSE(Valuta::daTesto(u"").has_value());
    EXPECT_FALSE(Valuta::daTesto(u"1.2.3").has_value());
    EXPECT_EQ(Valuta::daTesto(u"1,5")->aTesto(), "1.5");
}

/*
 * Checks rounding and the choice of smallest and largest value on double, Valuta and Variant. Most
 * rounding cases sit in tables and run twice, once on a double and once on a Valuta, so that both
 * routes must agree on the same decimal result. The VAT cases carry an amount through rate,
 * rounding and, for one of them, printed text.
 */
#include "StampaQt.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

using namespace UtilComuni;

namespace
{

// Takes the result of daTesto without testing it, so the text must be a number that daTesto
// accepts.
Valuta V(const char *testo)
{
    return *Valuta::daTesto(QString::fromLatin1(testo));
}

} // namespace

TEST(Arrotonda, MetaENegativiInOgniModo)
{
    // 'A' halves away from zero, 'T' towards zero, 'S' towards +infinity, 'I' towards -infinity.
    struct Caso {
        const char *valore;
        char modo;
        int potenza;
        const char *atteso;
        // False for the rows with nine decimals: a Valuta keeps four, so those run on double only.
        bool valuta;
    };
    // potenza is the power of ten of the rounding step: -2 rounds to 0.01 and 3 to 1000. With 'A',
    // 1.005 at -2 becomes 1.01; with 'T', 123456 at 3 becomes 123000.
    const Caso casi[] = {
        {"1.005", 'A', -2, "1.01", true},
        {"-1.005", 'A', -2, "-1.01", true},
        {"1.0049", 'A', -2, "1", true},
        {"-1.0049", 'A', -2, "-1", true},
        {"2.5", 'A', 0, "3", true},
        {"-2.5", 'A', 0, "-3", true},
        {"0.5", 'A', 0, "1", true},
        {"-0.4", 'A', 0, "0", true},
        {"1.009", 'T', -2, "1", true},
        {"-1.009", 'T', -2, "-1", true},
        {"2.5", 'T', 0, "2", true},
        {"-2.5", 'T', 0, "-2", true},
        {"1.001", 'S', -2, "1.01", true},
        {"-1.001", 'S', -2, "-1", true},
        {"2.5", 'S', 0, "3", true},
        {"-2.5", 'S', 0, "-2", true},
        {"1", 'S', -2, "1", true},
        {"-1.005", 'S', -2, "-1", true},
        {"1.009", 'I', -2, "1", true},
        {"-1.001", 'I', -2, "-1.01", true},
        {"2.5", 'I', 0, "2", true},
        {"-2.5", 'I', 0, "-3", true},
        {"-1.005", 'I', -2, "-1.01", true},
        {"1.2345", 'A', -4, "1.2345", true},
        // lire to the thousand
        {"1499", '5', 3, "1000", true},
        {"1500", '5', 3, "2000", true},
        {"-1500", '5', 3, "-2000", true},
        {"123456", 'T', 3, "123000", true},
        // eight decimals, as amount comparisons use them
        {"1.000000004", 'A', -8, "1", false},
        {"1.000000005", 'A', -8, "1.00000001", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.valore) + " " + c.modo + " " + std::to_string(c.potenza));
        // The nearest double to 1.005 lies slightly below it, so plain binary rounding to cents
        // would give 1.00. The table expects 1.01, the result of the decimal digits.
        const double d = QString::fromLatin1(c.valore).toDouble();
        EXPECT_DOUBLE_EQ(Arrotonda(d, c.modo, 1, c.potenza), QString::fromLatin1(c.atteso).toDouble());
        if (c.valuta) {
            EXPECT_EQ(Arrotonda(V(c.valore), c.modo, 1, c.potenza), V(c.atteso));
        }
    }
}

TEST(Arrotonda, PassoDiversoDaUno)
{
    // The step is the unit times ten to the power. 1.025 / 0.05 is 20.5 steps, which 'A' takes to
    // 21, so 1.05; 1.074 / 0.05 is 21.48, which 'T' cuts to 21, again 1.05. Unit 5 with power -2
    // is the same step of 0.05.
    EXPECT_DOUBLE_EQ(Arrotonda(1.025, 'A', 0.05), 1.05);
    EXPECT_DOUBLE_EQ(Arrotonda(1.074, 'T', 0.05), 1.05);
    EXPECT_EQ(Arrotonda(V("1.025"), 'A', 5, -2), V("1.05"));
    EXPECT_DOUBLE_EQ(Arrotonda(123.4, 'A', 1), 123.0); // unit 1, no power: whole units
}

TEST(Arrotonda, VariantMantieneIlTipo)
{
    const Variant v = Arrotonda(Variant(V("10.055")), 'A', 1, -2);
    EXPECT_EQ(v.tipo(), Variant::Tipo::Valuta);
    EXPECT_EQ(v.toValuta(), V("10.06"));
    // Text goes in with a decimal comma and is rounded as a number, here to whole units.
    EXPECT_DOUBLE_EQ(Arrotonda(Variant("2,5"), 'A').toDouble(), 3.0);
}

TEST(Arrotonda, RegolaDelCentesimoSulleAliquote)
{
    // The cent rule (art. 7 DPR 542/1999): a third decimal of 5 or more rounds up in magnitude.
    struct Caso {
        const char *imponibile;
        double aliquota;
        char modo;
        const char *iva;
    };
    const Caso casi[] = {
        {"10.05", 10, 'A', "1.01"},   {"10.04", 10, 'A', "1"},      {"100", 22, 'A', "22"},
        {"-10.05", 10, 'A', "-1.01"}, {"10.01", 22, 'A', "2.2"}, // 2.2022
        {"10.01", 22, 'S', "2.21"},   {"-10.01", 22, 'I', "-2.21"}, {"-10.01", 22, 'S', "-2.2"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.imponibile);
        // 10.05 at 10% is 1.005 and becomes 1.01. 10.01 at 22% is 2.2022, which gives 2.2 with 'A'
        // but 2.21 with 'S'; for the negative amount 'I' gives -2.21 and 'S' gives -2.2.
        const Valuta iva = Arrotonda(V(c.imponibile).per(c.aliquota / 100.0), c.modo, 1, -2);
        EXPECT_EQ(iva, V(c.iva));
        EXPECT_DOUBLE_EQ(
            Arrotonda(QString::fromLatin1(c.imponibile).toDouble() * c.aliquota / 100.0, c.modo, 1, -2),
            QString::fromLatin1(c.iva).toDouble());
    }
    EXPECT_EQ(Formatta(Arrotonda(V("10.05").per(0.10), 'A', 1, -2), MascheraNumero(2)), "1,01");
}

TEST(Arrotonda, DieciVolteDieciCentesimi)
{
    // Starts at zero. Ten additions of 0.1 in double end just below 1, while Valuta has to reach 1
    // exactly.
    Valuta somma;
    for (int i = 0; i < 10; ++i)
        somma += AValuta("0,10");
    EXPECT_EQ(somma, Valuta::daUnita(1));
    EXPECT_EQ(Formatta(somma, MascheraNumero(2)), "1,00");
}

TEST(MinimoMassimo, ValoriETipi)
{
    EXPECT_EQ(Minimo({3, 1, 2}), 1);
    EXPECT_EQ(Massimo({3, 1, 2}), 3);
    EXPECT_EQ(Massimo({Valuta(), V("-5")}), Valuta());
    EXPECT_EQ(Minimo({Valuta(), V("-5")}), V("-5"));
    // The integers differ in width but are compared by value.
    EXPECT_EQ(Minimo(QList<Variant>{Variant(qint32(2024)), Variant(qint16(2023))}).toLong(), 2023);
    // 0.0001 is one unit of Valuta's last decimal, so the comparison may not round it away.
    const Variant m = Massimo(QList<Variant>{Variant(Valuta()), Variant(V("0.0001"))});
    EXPECT_EQ(m.tipo(), Variant::Tipo::Valuta);
    EXPECT_EQ(m.toValuta(), V("0.0001"));
    // The text counts as 2.5 and beats 1.5, and the Null does not win.
    EXPECT_DOUBLE_EQ(Massimo(QList<Variant>{Variant(1.5), Variant("2,5"), Variant::Null()}).toDouble(), 2.5);
    // An empty list has no smallest value, so the result is an empty Variant and not 0.
    EXPECT_TRUE(Minimo(QList<Variant>{}).isEmpty());
}

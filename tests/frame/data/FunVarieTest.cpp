#include "FunVarie.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

TEST(ConfrImporti, ConfrontoArrotondatoEConNull)
{
    struct Caso {
        Variant a;
        Variant b;
        int esp;
        int atteso;
        const char *nome;
    };
    const Caso casi[] = {
        {Variant(), Variant::Null(), -8, 0, "Empty con Null"},
        {Variant(""), Variant::Null(), -8, 0, "testo vuoto con Null"},
        {Variant(0.0), Variant::Null(), -8, 1, "zero con Null"},
        {Variant::Null(), Variant::Null(), -8, 1, "Null con Null"},
        {Variant("x"), Variant::Null(), -8, 1, "testo con Null"},
        {Variant(1.0), Variant(2.0), -8, -1, "minore"},
        {Variant(2.0), Variant(1.0), -8, 1, "maggiore"},
        {Variant(0.1 + 0.2), Variant(0.3), -8, 0, "rumore binario"},
        {Variant(1.000000001), Variant(1.0), -8, 0, "oltre l'ottavo decimale"},
        {Variant(1.00000001), Variant(1.0), -8, 1, "all'ottavo decimale"},
        {Variant(Valuta::daGrezzo(10005)), Variant(1.0005), -8, 0, "valuta con double"},
        {Variant(1.004), Variant(1.0), -2, 0, "al centesimo"},
        {Variant(1.005), Variant(1.0), -2, 1, "mezzo centesimo"},
        {Variant(-1.0), Variant(), -8, -1, "Empty vale zero"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(FunVarie::ConfrImporti(c.a, c.b, c.esp), c.atteso) << c.nome;
}

TEST(SqlIIfNull, FormaPortabile)
{
    EXPECT_EQ(FunVarie::SqlIIfNull("A.X", "0"), "COALESCE(A.X, 0)");
    EXPECT_EQ(FunVarie::SqlIIfNull("A.X", "0", QStringLiteral("A.Y")),
              "CASE WHEN A.X IS NULL THEN 0 ELSE A.Y END");
    EXPECT_EQ(FunVarie::SqlIIfNull("A.X", "'%1'"), "COALESCE(A.X, '%1')");
}

TEST(ValBool, SoloMenoUnoEVero)
{
    EXPECT_EQ(FunVarie::ValBool(-1), -1);
    EXPECT_EQ(FunVarie::ValBool(0), 0);
    EXPECT_EQ(FunVarie::ValBool(1), 0);
}

#include "Data.h"
#include "StampaQt.h"
#include "Variant.h"

#include <gtest/gtest.h>

TEST(Variant, EmptyENullRestanoDistinti)
{
    const Variant e;
    const Variant n = Variant::Null();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_TRUE(n.isNull());
    EXPECT_FALSE(e == n);
    EXPECT_EQ(n.toValuta(), Valuta());
    EXPECT_EQ(e.toString(), "");
}

TEST(Variant, ConversioniTolleranti)
{
    EXPECT_EQ(Variant("12,5").toValuta().aTesto(), "12.5");
    EXPECT_EQ(Variant("xyz").toLong(), 0);
    EXPECT_EQ(Variant("2024-03-05").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Variant("05/03/2024").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Variant("non una data").toDate(), Data::Vuota());
    EXPECT_TRUE(Data::EVuota(Variant().toDate()));
    EXPECT_EQ(Variant(2.5).toLong(), 2); // VB rounds halves to even
    EXPECT_EQ(Variant(true).toLong(), -1);
}

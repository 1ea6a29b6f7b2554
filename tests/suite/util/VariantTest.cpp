#include "Variant.h"
#include "Data.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

#include <limits>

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

// Comparing values never fails on a double that no amount holds: NaN and infinities compare as
// doubles, amounts exactly.
TEST(Variant, ConfrontoDiDoubleSenzaImporto)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Variant(nan) == Variant(nan));
    EXPECT_FALSE(Variant(nan) == Variant(0.0));
    EXPECT_TRUE(Variant(inf) == Variant(inf));
    EXPECT_FALSE(Variant(inf) == Variant(-inf));
    EXPECT_FALSE(Variant(Valuta()) == Variant(nan));
    EXPECT_FALSE(Variant(-inf) == Variant(qint32(0)));
    EXPECT_TRUE(Variant(Valuta::daGrezzo(25000)) == Variant(2.5));
    EXPECT_FALSE(Variant(Valuta::daGrezzo(25001)) == Variant(2.5));
}

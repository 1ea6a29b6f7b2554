/*
 * Checks, without a dialog, how print options become the texts stored in an ini file and shown in
 * the save panel. Each row gives a box number, the text expected and whether the option counts as
 * empty.
 */
#include "OpzioniSalvate.h"
#include "OpzSta.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

TEST(OpzioniSalvate, TestiScrittiETastiCancellati)
{
    OpzSta o;
    o.osSepCampi = QStringLiteral("\t");
    o.osDelimStr = QString();
    o.odFatt = 1.0;
    o.ScriviValore(QStringLiteral("NumTipoCarta"), 3, Variant(qint32(9)));
    struct Caso {
        int box;
        QString testo;
        bool vuota;
    };
    // Box 5 stores the tab as its character code 9, and box 8 stores 1.0 / 1.5 as 0.67. Box 21 is
    // empty although its text is "0", so emptiness cannot be judged from the text.
    const Caso casi[] = {
        {5, QStringLiteral("9"), false},
        {6, QStringLiteral("-1"), false}, // no qualifier is stored, not deleted
        {8, QStringLiteral("0.67"), false},
        {2, QString(), true},
        {21, QStringLiteral("0"), true},
        {24, QStringLiteral("9"), false},
        {22, QStringLiteral("N"), false},
        {1, QStringLiteral("0"), false},
    };
    for (const Caso &c : casi) {
        const auto v = OpzioniSalvate::Valore(c.box, o, 1.5, {});
        EXPECT_EQ(v.testo, c.testo) << c.box;
        EXPECT_EQ(v.vuota, c.vuota) << c.box;
    }
    EXPECT_EQ(OpzioniSalvate::Mostrato(5, o, 1.5), QStringLiteral("Tab"));
    EXPECT_EQ(OpzioniSalvate::Mostrato(21, o, 1.5), QStringLiteral("Default"));
    EXPECT_EQ(OpzioniSalvate::Mostrato(24, o, 1.5), QStringLiteral("9"));
    // A screen factor of 0 must not be divided by: the factor stays 1.2.
    EXPECT_EQ(OpzioniSalvate::TestoFattore(1.2, 0), QStringLiteral("1.2"));
    // The order is not numeric at the end: 24 comes before 22 and 23.
    EXPECT_EQ(OpzioniSalvate::OrdineScrittura().mid(21), (QList<int>{21, 24, 22, 23}));
}

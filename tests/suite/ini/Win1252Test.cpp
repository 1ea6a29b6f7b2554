#include "Win1252.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace
{

TEST(Win1252, OgniByteFaIlGiroCompleto)
{
    QByteArray tutti;
    for (int b = 0; b < 256; ++b) {
        tutti.append(static_cast<char>(b));
    }
    const QString testo = Win1252::decodifica(tutti);
    ASSERT_EQ(testo.size(), 256);
    EXPECT_EQ(testo[0x80], QChar(0x20AC));
    EXPECT_EQ(testo[0x9F], QChar(0x0178));
    EXPECT_EQ(testo[0x81], QChar(0x0081));
    EXPECT_EQ(testo[0xE0], QChar(0x00E0));
    EXPECT_EQ(Win1252::codifica(testo), tutti);
}

TEST(Win1252, CaratteriFuoriDallaCodificaRifiutati)
{
    EXPECT_EQ(Win1252::codifica(u"Forlì €"), QByteArray("Forl\xEC \x80"));
    EXPECT_FALSE(Win1252::codifica(u"Łódź"));
    EXPECT_FALSE(Win1252::codifica(QString(QChar(0x0080))));
    EXPECT_FALSE(Win1252::codifica(u"😀"));
}

} // namespace

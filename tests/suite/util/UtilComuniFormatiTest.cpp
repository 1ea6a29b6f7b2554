/*
 * Checks Formatta, which turns a value and a mask into printed text, along with the helpers that
 * build number masks and handle account codes. Masks are written with a comma for thousands and a
 * dot for decimals, while the output uses the Italian signs the other way round. The layout of
 * account codes is a setting shared by all calls, so the test that changes it puts the default
 * back.
 */
#include "StampaQt.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

using namespace UtilComuni;

namespace
{

// Only for text that daTesto can read, as the result is used unchecked.
Valuta V(const char *testo)
{
    return *Valuta::daTesto(QString::fromLatin1(testo));
}

} // namespace

TEST(Formati, MaschereDiNumeri)
{
    struct Caso {
        Variant valore;
        QString formato;
        const char *atteso;
    };
    // A "0" in the mask forces a digit and a "#" does not: 7 with "000" is "007", and 0 with "#"
    // is blank. Semicolons part the forms for positive, negative and zero, so -5 with "0;(0)"
    // prints "(5)". Text that is no number passes through unchanged, Null prints nothing, and an
    // unset Variant prints as 0.
    const Caso casi[] = {
        {Variant(V("1234567.89")), "#,##0.00", "1.234.567,89"},
        {Variant(-0.05), "#,##0.00", "-0,05"},
        {Variant(V("-0.05")), MascheraNumero(2), "-0,05"},
        {Variant(V("-1234567.891")), MascheraNumero(2), "-1.234.567,89"},
        {Variant(Valuta()), "#,##0.00", "0,00"},
        {Variant(-0.001), "#,##0.00", "0,00"}, // no negative zero
        {Variant(1.005), "#,##0.00", "1,01"},  // halves away from zero on the decimal digits
        {Variant(-1.005), "#,##0.00", "-1,01"},
        {Variant(2.675), "0.00", "2,68"},
        {Variant(V("1234")), MascheraNumero(0), "1.234"},
        {Variant(qint32(1234)), "#,##0", "1.234"},
        {Variant(Valuta()), "#,###.00", ""}, // "#,###" leaves a zero blank
        {Variant(V("0.5")), "#,###.00", "0,50"},
        {Variant(V("1234.5")), MascheraNumero(2, "#,###", u'#'), "1.234,5"},
        {Variant(Valuta()), MascheraNumero(2, "#,###", u'#'), ""},
        {Variant(qint32(2024)), "0000", "2024"},
        {Variant(qint16(7)), "0000", "0007"},
        {Variant(qint32(7)), "000", "007"},
        {Variant(qint32(1234)), "000", "1234"},
        {Variant(qint32(7)), "00", "07"},
        {Variant(qint32(0)), "#", ""},
        {Variant(qint32(17)), "#", "17"},
        {Variant(33.3), "##0", "33"},
        {Variant(80.0), "##0", "80"},
        {Variant(0.0), "##0", "0"},
        {Variant(4.0), "#0.00", "4,00"},
        {Variant(22.5), "#0.00", "22,50"},
        {Variant(0.123456), "#,##0.00000", "0,12346"},
        {Variant(V("1234.5")), "#,##0.00000", "1.234,50000"},
        {Variant(qint32(-5)), "0;(0)", "(5)"},
        {Variant(qint32(0)), "0;-0;\"zero\"", "zero"},
        {Variant(qint32(12)), "0\" %\"", "12 %"},
        {"1234,5", "#,##0.00", "1.234,50"},
        {"abc", "#,##0.00", "abc"},
        {Variant::Null(), "#,##0.00", ""},
        {Variant(), "0", "0"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(Formatta(c.valore, c.formato), QString::fromUtf8(c.atteso))
            << c.valore.toString().toStdString() << " con " << c.formato.toStdString();
}

TEST(Formati, MascheraNumeroPerDecimali)
{
    EXPECT_EQ(MascheraNumero(2), "#,##0.00");
    EXPECT_EQ(MascheraNumero(0), "#,##0");
    EXPECT_EQ(MascheraNumero(2, "#,###"), "#,###.00");
    // The third argument replaces the "0" used for decimals, so 1234.5 prints as "1.234,5" with no
    // padding zero.
    EXPECT_EQ(MascheraNumero(3, "#,###", u'#'), "#,###.###");
}

TEST(Formati, Date)
{
    struct Caso {
        Variant valore;
        QString formato;
        const char *atteso;
    };
    // Text is first read as a date and then laid out by the mask; what can't be read prints as
    // nothing.
    const Caso casi[] = {
        {Variant(QDate(2024, 3, 5)), "dd/mm/yyyy", "05/03/2024"},
        {Variant(QDate(2024, 3, 5)), "dd/mm/yy", "05/03/24"},
        {Variant(QDate(2024, 3, 5)), "d/m/yyyy", "5/3/2024"},
        {Variant(Data::Vuota()), "dd/mm/yyyy", ""},
        {"2024-03-05", "dd/mm/yyyy", "05/03/2024"},
        {"abc", "dd/mm/yyyy", ""},
        {Variant::Null(), "dd/mm/yyyy", ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(Formatta(c.valore, c.formato), QString::fromUtf8(c.atteso)) << c.formato.toStdString();
    const QDateTime momento(QDate(2024, 3, 5), QTime(10, 7, 9));
    // NN stands for minutes here. In the next mask "mm" is the month after "dd" but the minutes
    // after "hh": 03 and then 07.
    EXPECT_EQ(Formatta(momento, "NNSS"), "0709");
    EXPECT_EQ(Formatta(momento, "dd/mm/yyyy hh:mm:ss"), "05/03/2024 10:07:09");
}

TEST(Formati, CodiceConto)
{
    // The default layout cuts eight digits into 2, 2 and 4.
    EXPECT_EQ(Formatta("01020003", "Conto"), "01.02.0003");
    EXPECT_EQ(Formatta(" 01.02.0003 ", "conto"), "01.02.0003");
    EXPECT_EQ(Formatta("123", "Conto"), "123"); // not a whole code: shown as it is
    EXPECT_EQ(ChiaveConto("01.02.0003"), "01020003");
    // Cuts eleven digits into 3, 2 and 6, parted by a blank: 10102000001 becomes 101 02 000001.
    ImpostaFormatoConto({3, 2, 6, u' '});
    EXPECT_EQ(Formatta("10102000001", "Conto"), "101 02 000001");
    EXPECT_EQ(ChiaveConto("101 02 000001", "Conto"), "10102000001");
    // Restores the default layout; otherwise later calls in the same process would still cut codes
    // into 3, 2 and 6.
    ImpostaFormatoConto({});
}

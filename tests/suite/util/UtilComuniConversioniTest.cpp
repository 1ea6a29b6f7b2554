/*
 * Checks how a Variant of any content becomes a number, an amount, a date or text. By default
 * unreadable input turns into zero or the empty date, while passing false as second argument makes
 * it throw ErroreConversione with an error number. The tables feed one value to several
 * conversions at once, which shows where they differ, mainly in range and in rounding. ValoreVuoto
 * is tested last, as its answer depends on the type the value is read as.
 */
#include "StampaQt.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

using namespace UtilComuni;

namespace
{

// The text must be readable by daTesto, since its result is used without a test.
Valuta V(const char *testo)
{
    return *Valuta::daTesto(QString::fromLatin1(testo));
}

} // namespace

TEST(Conversioni, TestoNonNumericoDaZero)
{
    struct Caso {
        Variant valore;
        qint16 intero;
        qint32 lungo;
        double reale;
        const char *valuta;
    };
    // A comma is the decimal sign and dots group thousands, but a dot can also be decimal: "1.234"
    // is 1234, while "12.5" is 12.5 and "1234.56" is 1234.56. In "1,234.5" the last separator is
    // the decimal one. Text that is only partly a number, such as "12abc", gives 0 and not 12.
    // True converts to -1.
    const Caso casi[] = {
        {"12", 12, 12, 12.0, "12"},
        {"abc", 0, 0, 0.0, "0"},
        {"12abc", 0, 0, 0.0, "0"},
        {"", 0, 0, 0.0, "0"},
        {"1.2.3", 0, 0, 0.0, "0"},
        {"1,2,3", 0, 0, 0.0, "0"},
        {Variant(), 0, 0, 0.0, "0"},
        {Variant::Null(), 0, 0, 0.0, "0"},
        {" -7 ", -7, -7, -7.0, "-7"},
        {"1.234", 1234, 1234, 1234.0, "1234"},
        {"1.234,56", 1235, 1235, 1234.56, "1234.56"},
        {"1.234.567,89", 0, 1234568, 1234567.89, "1234567.89"},
        {"1,234.5", 1234, 1234, 1234.5, "1234.5"},
        {"1234.56", 1235, 1235, 1234.56, "1234.56"},
        {"0.75", 1, 1, 0.75, "0.75"},
        {"12.5", 12, 12, 12.5, "12.5"},
        {"-0,05", 0, 0, -0.05, "-0.05"},
        {"2,5", 2, 2, 2.5, "2.5"}, // integers round halves to even
        {"3,5", 4, 4, 3.5, "3.5"},
        {"40000", 0, 40000, 40000.0, "40000"}, // out of the 16-bit range
        {"3000000000", 0, 0, 3e9, "3000000000"},
        {Variant(2.5), 2, 2, 2.5, "2.5"},
        {Variant(V("-2.5")), -2, -2, -2.5, "-2.5"},
        {Variant(true), -1, -1, -1.0, "-1"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        EXPECT_EQ(AInteger(c.valore), c.intero);
        EXPECT_EQ(ALong(c.valore), c.lungo);
        EXPECT_DOUBLE_EQ(ADouble(c.valore), c.reale);
        // The expected value is narrowed to float first, because 1234.56 as a float differs from
        // the double.
        EXPECT_FLOAT_EQ(ASingle(c.valore), static_cast<float>(c.reale));
        EXPECT_EQ(AValuta(c.valore), V(c.valuta));
    }
}

TEST(Conversioni, ValutaDaTestoEsatta)
{
    // The raw value counts ten-thousandths: 1234567.89 x 10000 = 12345678900.
    EXPECT_EQ(AValuta("1.234.567,89").grezzo(), 12345678900);
    // The fifth decimal is rounded, not cut: 12.34567 becomes 12.3457.
    EXPECT_EQ(AValuta("12,34567"), V("12.3457"));
    EXPECT_EQ(AValuta(Variant(0.1)), V("0.1"));
    EXPECT_EQ(AValuta("99999999999999999999"), Valuta()); // beyond Valuta's range
}

TEST(Conversioni, SenzaTolleranzaIlTestoNonNumericoEUnErrore)
{
    struct Caso {
        Variant valore;
        int errore;
    };
    // 1e999 is too large for a double, yet it is expected as a type mismatch; only a readable
    // number that does not fit the target, like 40000 in 16 bits below, is an overflow.
    const Caso casi[] = {{"abc", ErrTipoNonCorrispondente},
                         {"", ErrTipoNonCorrispondente},
                         {"1e999", ErrTipoNonCorrispondente}};
    for (const Caso &c : casi) {
        try {
            ASingle(c.valore, false);
            // Reached only when nothing was thrown; without it a conversion that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.valore.toString().toStdString();
        } catch (const ErroreConversione &e) {
            EXPECT_EQ(e.numero(), c.errore);
        }
    }
    try {
        AInteger("40000", false);
        ADD_FAILURE() << "no overflow";
    } catch (const ErroreConversione &e) {
        EXPECT_EQ(e.numero(), ErrOverflow);
    }
    EXPECT_THROW(AData("31/02/2024", false), ErroreConversione);
    EXPECT_EQ(ASingle("10,5", false), 10.5f);
    EXPECT_EQ(ALong(Variant::Null(), false), 0); // Null is not a fault: it reads as 0
    // Empty text is an error for a number, as the table above shows, but for a date it is simply
    // the empty date.
    EXPECT_EQ(AData("", false), Data::Vuota());
}

TEST(Conversioni, Date)
{
    struct Caso {
        Variant valore;
        QDate attesa;
    };
    // Day comes before month, unless the text starts with the year. Two-digit years fall in either
    // century: 24 is 2024 and 85 is 1985. A time part is dropped, and mixed separators as in
    // "05/03-2024" make the text unreadable.
    const Caso casi[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/12/2024", QDate(2024, 12, 5)},
        {"05/03/24", QDate(2024, 3, 5)},
        {"05/03/85", QDate(1985, 3, 5)},
        {"05-03-2024", QDate(2024, 3, 5)},
        {"05.03.2024", QDate(2024, 3, 5)},
        {"2024-03-05", QDate(2024, 3, 5)},
        {"2024-03-05 10:11:12", QDate(2024, 3, 5)},
        {"2024-03-05T10:11:12.000", QDate(2024, 3, 5)},
        {"05/03/2024 10:11:12", QDate(2024, 3, 5)},
        {Variant(QDate(2024, 3, 5)), QDate(2024, 3, 5)},
        {Variant(qint32(45356)), QDate(2024, 3, 5)}, // day number
        {Variant(qint32(-657434)), Data::Vuota()},   // the empty date's day number
        {"01/01/100", Data::Vuota()},
        {"31/02/2024", Data::Vuota()},
        {"05/03-2024", Data::Vuota()},
        {"abc", Data::Vuota()},
        {"", Data::Vuota()},
        {Variant(), Data::Vuota()},
        {Variant::Null(), Data::Vuota()},
        {Variant(QDate()), Data::Vuota()},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(AData(c.valore), c.attesa) << c.valore.toString().toStdString();
    // Variant reads text dates by the same rules.
    EXPECT_EQ(Variant("5/12/2024").toDate(), QDate(2024, 12, 5));
}

TEST(Conversioni, ComponiDataComeDateSerial)
{
    // The arguments are day, month, year. Values outside the calendar carry over instead of
    // failing: 29 February 2023 becomes 1 March, month 13 is January of the next year, and day 0
    // is the last day of the month before.
    EXPECT_EQ(ComponiData(1, 7, 2024), QDate(2024, 7, 1));
    EXPECT_EQ(ComponiData(29, 2, 2023), QDate(2023, 3, 1));
    EXPECT_EQ(ComponiData(29, 2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(ComponiData(1, 13, 2023), QDate(2024, 1, 1));
    EXPECT_EQ(ComponiData(0, 3, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(ComponiData(1, 0, 2024), QDate(2023, 12, 1));
    // A year out of range does not carry over; it gives the empty date.
    EXPECT_EQ(ComponiData(1, 1, 20000), Data::Vuota());
}

TEST(Conversioni, ConvertiTipoInTesto)
{
    struct Caso {
        Variant valore;
        const char *atteso;
    };
    // Numbers are written with a decimal comma and without grouping, so 1234 stays "1234". The
    // empty date, Null and an unset Variant all give empty text.
    const Caso casi[] = {
        {Variant(12.5), "12,5"},
        {Variant(V("-0.05")), "-0,05"},
        {Variant(V("1234")), "1234"},
        {Variant(qint32(-3)), "-3"},
        {Variant(QDate(2024, 3, 5)), "05/03/2024"},
        {Variant(Data::Vuota()), ""},
        {Variant(true), "Vero"},
        {Variant::Null(), ""},
        {Variant(), ""},
        {"testo", "testo"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ConvertiTipo(c.valore, TipoTesto).toString(), QString::fromUtf8(c.atteso));
    EXPECT_EQ(ConvertiTipo("12", TipoInteger).tipo(), Variant::Tipo::Integer);
    EXPECT_EQ(ConvertiTipo("1,5", TipoValuta).toValuta(), V("1.5"));
}

TEST(Conversioni, ValoreVuoto)
{
    struct Caso {
        Variant valore;
        int tipo;
        int spazi;
        // When true, a zero also counts as empty.
        bool zero;
        bool vuoto;
    };
    // "0" read as type 2 is empty only if zero is true, while "abc" is empty even with zero false,
    // as it holds no number. For type 8, three blanks are empty with spazi 1 but not with spazi 0.
    const Caso casi[] = {
        {"", 8, 1, false, true},
        {"   ", 8, 1, false, true},
        {"   ", 8, 0, false, false},
        {"a", 8, 1, false, false},
        {Variant::Null(), 8, 1, false, true},
        {Variant(), 2, 1, false, true},
        {Variant(Data::Vuota()), 8, 1, false, true},
        {"abc", 2, 1, false, true},
        {"0", 2, 1, false, false},
        {"0", 2, 1, true, true},
        {"2024", 2, 1, true, false},
        {"1.234,5", 5, 1, false, false},
        {Variant(Valuta()), 6, 1, true, true},
        {"31/02/2024", 7, 1, true, true},
        {"01/01/100", 7, 1, false, true},
        {"05/03/2024", 7, 1, false, false},
        {Variant(QDate(2024, 3, 5)), 7, 1, false, false},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ValoreVuoto(c.valore, c.tipo, c.spazi, c.zero), c.vuoto)
            << c.valore.toString().toStdString() << " tipo " << c.tipo;
}

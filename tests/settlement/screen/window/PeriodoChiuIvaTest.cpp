// The days of a settlement period, the period proposed after the last one closed, and the range
// of the period fields.
#include "PeriodoChiuIva.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

using ChiuIva::TipoChiusura;

namespace
{

struct CasoDate {
    TipoChiusura tipo;
    const char *tipoLiq;
    int periodo;
    int anno;
    QDate ini, fin;
    int meseIni, meseFin;
};

} // namespace

TEST(PeriodoChiuIva, DateDelPeriodo)
{
    const CasoDate casi[] = {
        // February of a leap year and of a common one.
        {TipoChiusura::Periodica, "M", 2, 2004, {2004, 2, 1}, {2004, 2, 29}, 2, 2},
        {TipoChiusura::Periodica, "M", 2, 2023, {2023, 2, 1}, {2023, 2, 28}, 2, 2},
        {TipoChiusura::Periodica, "m", 12, 2024, {2024, 12, 1}, {2024, 12, 31}, 12, 12},
        // The four quarters.
        {TipoChiusura::Periodica, "T", 1, 2024, {2024, 1, 1}, {2024, 3, 31}, 1, 3},
        {TipoChiusura::Periodica, "T", 2, 2024, {2024, 4, 1}, {2024, 6, 30}, 4, 6},
        {TipoChiusura::Periodica, "t", 3, 2024, {2024, 7, 1}, {2024, 9, 30}, 7, 9},
        {TipoChiusura::Periodica, "T", 4, 2024, {2024, 10, 1}, {2024, 12, 31}, 10, 12},
        // The recalculation takes the dates of its period too; a kind other than "T" is monthly.
        {TipoChiusura::Ricalcolo, "T", 2, 2024, {2024, 4, 1}, {2024, 6, 30}, 4, 6},
        {TipoChiusura::Ricalcolo, "", 5, 2024, {2024, 5, 1}, {2024, 5, 31}, 5, 5},
        // The annual closing: the whole year, whatever the period; no months.
        {TipoChiusura::Annuale, "M", 0, 2024, {2024, 1, 1}, {2024, 12, 31}, 0, 0},
        {TipoChiusura::Annuale, "T", 7, 2023, {2023, 1, 1}, {2023, 12, 31}, 0, 0},
        // Periods without days.
        {TipoChiusura::Periodica, "M", 0, 2024, {}, {}, 0, 0},
        {TipoChiusura::Periodica, "M", 13, 2024, {}, {}, 0, 0},
        {TipoChiusura::Periodica, "T", 5, 2024, {}, {}, 0, 0},
    };
    for (const CasoDate &c : casi) {
        const PeriodoChiuIva::Date d =
            PeriodoChiuIva::CalcolaDate(c.tipo, QString::fromLatin1(c.tipoLiq), c.periodo, c.anno);
        SCOPED_TRACE(testing::Message()
                     << int(c.tipo) << " " << c.tipoLiq << " " << c.periodo << "/" << c.anno);
        EXPECT_EQ(d.dataIni, c.ini);
        EXPECT_EQ(d.dataFin, c.fin);
        EXPECT_EQ(d.meseIni, c.meseIni);
        EXPECT_EQ(d.meseFin, c.meseFin);
        EXPECT_EQ(d.Impostate(), c.ini.isValid());
    }
}

TEST(PeriodoChiuIva, PeriodoProposto)
{
    const struct {
        const char *tipoLiq;
        int ultimo, proposto;
    } casi[] = {{"M", 0, 1}, {"M", 7, 8}, {"M", 12, 1}, {"m", 11, 12}, {"T", 3, 4},
                {"T", 4, 1}, {"t", 0, 1}, {"", 5, 1},   {"X", 2, 1}};
    for (const auto &c : casi)
        EXPECT_EQ(PeriodoChiuIva::PeriodoProposto(QString::fromLatin1(c.tipoLiq), c.ultimo), c.proposto)
            << c.tipoLiq << " " << c.ultimo;
}

TEST(PeriodoChiuIva, IntervalloDelPeriodo)
{
    const struct {
        const char *tipoLiq;
        int periodo;
        bool fuori;
    } casi[] = {{"M", 12, false}, {"M", 13, true}, {"M", 0, true}, {"T", 4, false},
                {"T", 5, true},   {"T", 1, false}, {"", 4, false}, {"", 5, true}};
    for (const auto &c : casi)
        EXPECT_EQ(PeriodoChiuIva::FuoriIntervallo(QString::fromLatin1(c.tipoLiq), c.periodo), c.fuori)
            << c.tipoLiq << " " << c.periodo;
}

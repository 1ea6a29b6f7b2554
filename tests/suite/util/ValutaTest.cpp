#include "Valuta.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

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
    struct Caso {
        const char *valore;
        int decimali;
        char modo;
        const char *atteso;
    };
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

TEST(Valuta, ProporzioneArrotondataUnaVolta)
{
    struct Caso {
        const char *importo, *parte, *totale;
        int decimali;
        const char *atteso;
    } casi[] = {
        // 1.464,00 collected on an invoice of 2.440,00: 1.200,00 of its 2.000,00 taxable.
        {"1464", "2000", "2440", 2, "1200"},
        {"1464", "440", "2440", 2, "264"},
        // A third of 100,00 to the cent; the half cent goes away from zero, also when negative.
        {"100", "1", "3", 2, "33.33"},
        {"0.01", "1", "2", 2, "0.01"},
        {"-0.01", "1", "2", 2, "-0.01"},
        {"0.01", "-1", "2", 2, "-0.01"},
        // Large amounts stay exact: no double in between.
        {"92233720368.5477", "3", "7", 2, "39528737300.81"},
        // Lire: to the unit.
        {"1000", "2", "3", 0, "667"},
    };
    for (const Caso &c : casi) {
        const Valuta v = Valuta::proporzione(*Valuta::daTesto(QString::fromLatin1(c.importo)),
                                             *Valuta::daTesto(QString::fromLatin1(c.parte)),
                                             *Valuta::daTesto(QString::fromLatin1(c.totale)), c.decimali);
        EXPECT_EQ(v.aTesto(), QString::fromLatin1(c.atteso))
            << c.importo << " x " << c.parte << " / " << c.totale;
    }
}

// A result beyond 64 bits is an error, never a wrapped figure; one step inside the limit the
// result is exact.
TEST(Valuta, SuperamentoEUnErroreNonUnGiroDelContatore)
{
    constexpr qint64 massimo = std::numeric_limits<qint64>::max(); // 922.337.203.685.477,5807
    constexpr qint64 minimo = std::numeric_limits<qint64>::min();
    const Valuta max = Valuta::daGrezzo(massimo);
    const Valuta min = Valuta::daGrezzo(minimo);
    const Valuta unDecimillesimo = Valuta::daGrezzo(1);
    struct Caso {
        const char *operazione;
        std::function<Valuta()> calcola;
        std::optional<qint64> atteso; // none: the operation overflows
    };
    const Caso casi[] = {
        {"max + 0,0001", [&] { return max + unDecimillesimo; }, std::nullopt},
        {"(max - 0,0001) + 0,0001", [&] { return Valuta::daGrezzo(massimo - 1) + unDecimillesimo; }, massimo},
        {"500.000.000.000.000 + 500.000.000.000.000",
         [] { return Valuta::daUnita(500000000000000) + Valuta::daUnita(500000000000000); }, std::nullopt},
        {"min - 0,0001", [&] { return min - unDecimillesimo; }, std::nullopt},
        {"(min + 0,0001) - 0,0001", [&] { return Valuta::daGrezzo(minimo + 1) - unDecimillesimo; }, minimo},
        {"0 - min", [&] { return Valuta() - min; }, std::nullopt},
        {"max += 0,0001",
         [&] {
             Valuta v = max;
             v += unDecimillesimo;
             return v;
         },
         std::nullopt},
        {"max -= -0,0001",
         [&] {
             Valuta v = max;
             v -= -unDecimillesimo;
             return v;
         },
         std::nullopt},
        {"min += max",
         [&] {
             Valuta v = min;
             v += max;
             return v;
         },
         -1},
        {"min -= -max",
         [&] {
             Valuta v = min;
             v -= -max;
             return v;
         },
         -1},
        {"(2^62) per 2", [] { return Valuta::daGrezzo(qint64(1) << 62).per(qint64(2)); }, std::nullopt},
        {"(2^62 - 1) per 2", [] { return Valuta::daGrezzo((qint64(1) << 62) - 1).per(qint64(2)); },
         massimo - 1},
        {"min per -1", [&] { return min.per(qint64(-1)); }, std::nullopt},
        {"1 per 1e15 (double)", [] { return Valuta::daUnita(1).per(1e15); }, std::nullopt},
        {"1 per 9e14 (double)", [] { return Valuta::daUnita(1).per(9e14); }, qint64(9000000000000000000)},
        {"max per 2,0 (double)", [&] { return max.per(2.0); }, std::nullopt},
        {"-min", [&] { return -min; }, std::nullopt},
        {"-max", [&] { return -max; }, minimo + 1},
        {"|min|", [&] { return min.assoluto(); }, std::nullopt},
        {"min diviso -1", [&] { return min.diviso(-1); }, std::nullopt},
        {"(min + 0,0001) diviso -1", [&] { return Valuta::daGrezzo(minimo + 1).diviso(-1); }, massimo},
        {"proporzione max x 2 / 1",
         [&] { return Valuta::proporzione(max, Valuta::daUnita(2), Valuta::daUnita(1), 4); }, std::nullopt},
        {"proporzione max x 1 / 2",
         [&] { return Valuta::proporzione(max, Valuta::daUnita(1), Valuta::daUnita(2), 4); },
         qint64(4611686018427387904)},
        {"daUnita(922.337.203.685.478)", [] { return Valuta::daUnita(922337203685478); }, std::nullopt},
        {"daUnita(922.337.203.685.477)", [] { return Valuta::daUnita(922337203685477); },
         qint64(9223372036854770000)},
        {"max arrotondato al centesimo per eccesso", [&] { return max.arrotonda(2, 'S'); }, std::nullopt},
        {"max troncato al centesimo", [&] { return max.arrotonda(2, 'T'); }, massimo - 7},
        {"daDouble(1e15)", [] { return Valuta::daDouble(1e15); }, std::nullopt},
    };
    for (const Caso &c : casi) {
        if (c.atteso) {
            try {
                EXPECT_EQ(c.calcola().grezzo(), *c.atteso) << c.operazione;
            } catch (const SuperamentoValuta &) {
                ADD_FAILURE() << c.operazione << ": superamento inatteso";
            }
        } else {
            EXPECT_THROW(c.calcola(), SuperamentoValuta) << c.operazione;
        }
    }
    // Its text says what happened, in the user's language.
    EXPECT_STREQ(SuperamentoValuta().what(), "Importo oltre i limiti di calcolo: elaborazione interrotta");
}

// A division by zero and a value that is no number are errors as the overflow is, never a
// figure of 0; a divisor or a factor just off zero still gives its exact figure.
TEST(Valuta, DivisionePerZeroENonNumeriSonoErrori)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Valuta cento = Valuta::daUnita(100);
    const std::string superamento = "superamento", perZero = "divisione per zero",
                      nonNumerico = "non numerico";
    struct Caso {
        const char *operazione;
        std::function<Valuta()> calcola;
        std::string esito; // the error, or the figure in ten-thousandths
    };
    const Caso casi[] = {
        {"daDouble(NaN)", [&] { return Valuta::daDouble(nan); }, nonNumerico},
        {"daDouble(+inf)", [&] { return Valuta::daDouble(inf); }, nonNumerico},
        {"daDouble(-inf)", [&] { return Valuta::daDouble(-inf); }, nonNumerico},
        {"daDouble(max double)", [] { return Valuta::daDouble(std::numeric_limits<double>::max()); },
         superamento},
        {"daDouble(-0,0)", [] { return Valuta::daDouble(-0.0); }, "0"},
        {"daDouble(min double)", [] { return Valuta::daDouble(std::numeric_limits<double>::denorm_min()); },
         "0"},
        {"100 per NaN", [&] { return cento.per(nan); }, nonNumerico},
        {"100 per +inf", [&] { return cento.per(inf); }, nonNumerico},
        {"0 per +inf", [&] { return Valuta().per(inf); }, nonNumerico},
        {"100 per -inf", [&] { return cento.per(-inf); }, nonNumerico},
        {"100 per 0,0 (double)", [&] { return cento.per(0.0); }, "0"},
        {"100 diviso 0", [&] { return cento.diviso(0); }, perZero},
        {"0 diviso 0", [] { return Valuta().diviso(0); }, perZero},
        {"100 diviso 3", [&] { return cento.diviso(3); }, "333333"},
        {"proporzione 100 x 1 / 0",
         [&] { return Valuta::proporzione(cento, Valuta::daUnita(1), Valuta(), 2); }, perZero},
        {"proporzione 0 x 0 / 0", [] { return Valuta::proporzione(Valuta(), Valuta(), Valuta(), 2); },
         perZero},
        {"proporzione 100 x 1 / 0 in lire",
         [&] { return Valuta::proporzione(cento, Valuta::daUnita(1), Valuta(), 0); }, perZero},
        {"proporzione 100 x 1 / 0,0001",
         [&] { return Valuta::proporzione(cento, Valuta::daUnita(1), Valuta::daGrezzo(1), 2); },
         "10000000000"},
        {"DividiArrotonda 1 / 0", [] { return Valuta::daGrezzo(DividiArrotonda(1, 0)); }, perZero},
        {"DividiArrotonda 0 / 0", [] { return Valuta::daGrezzo(DividiArrotonda(0, 0)); }, perZero},
    };
    for (const Caso &c : casi) {
        std::string esito;
        try {
            esito = std::to_string(c.calcola().grezzo());
        } catch (const SuperamentoValuta &) {
            esito = superamento;
        } catch (const DivisioneValutaPerZero &) {
            esito = perZero;
        } catch (const ValutaNonNumerica &) {
            esito = nonNumerico;
        }
        EXPECT_EQ(esito, c.esito) << c.operazione;
    }
}

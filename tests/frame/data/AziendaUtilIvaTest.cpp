#include "AziendaUtilIva.h"
#include "StampaQt.h"

#include <QMap>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{

Valuta v(const char *testo)
{
    return *Valuta::daTesto(QString::fromLatin1(testo));
}

LettoreParametri parametri(const QMap<QString, QString> &valori)
{
    return
        [valori](const QString &nome, const QString &predefinito) { return valori.value(nome, predefinito); };
}

} // namespace

TEST(CalcIva, RegolaDelCentesimoEArrotondamentoPerEccesso)
{
    struct Caso {
        const char *importo;
        double aliquota;
        int dec;
        const char *arrot;
        const char *atteso;
    };
    const Caso casi[] = {
        {"100", 22, 2, "A", "22.00"},
        {"10.05", 10, 2, "A", "1.01"}, // 1,005: half a cent rounds up in magnitude
        {"-10.05", 10, 2, "A", "-1.01"},
        {"10.04", 10, 2, "A", "1.00"},
        {"10.01", 10, 2, "A", "1.00"},
        {"10.01", 10, 2, "S", "1.01"}, // any remainder rounds away from zero
        {"10.01", 10, 2, "s", "1.01"},
        {"-10.01", 10, 2, "S", "-1.01"},
        {"-10.05", 10, 2, "S", "-1.01"},
        {"10.00", 10, 2, "S", "1.00"},
        {"200.99", 0.5, 2, "A", "1.00"}, // 1,00495: exact, no double rounding through 4 decimals
        {"100", 7.3, 2, "A", "7.30"},
        {"123.45", 0, 2, "A", "0.00"},
        {"1001", 22, 0, "A", "221"}, // lire: 220,22 rounds away from zero whatever the setting
        {"-1001", 22, 0, "A", "-221"},
        {"1000", 10, 0, "A", "100"},
        {"1001", 22, 0, "S", "221"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(AziendaUtil::CalcIva(v(c.importo), c.aliquota, c.dec, QString::fromLatin1(c.arrot)),
                  v(c.atteso))
            << c.importo << " al " << c.aliquota << "% dec " << c.dec << " " << c.arrot;
    }
}

TEST(ScorporaIva, ImponibileDelLordo)
{
    struct Caso {
        const char *lordo;
        double aliquota;
        int dec;
        const char *arrot;
        const char *imponibile;
    };
    const Caso casi[] = {
        {"122", 22, 2, "A", "100.00"},   {"100", 22, 2, "A", "81.97"},
        {"-122", 22, 2, "A", "-100.00"}, {"-100", 22, 2, "A", "-81.97"},
        {"110", 10, 2, "A", "100.00"},   {"123.45", 0, 2, "A", "123.45"}, // rate 0: the amount itself
        {"410", 22, 2, "A", "336.07"}, // 336,0656: 336,07 + 73,93, though 336,07 at 22 % is 73,94
        {"10.06", 22, 2, "A", "8.25"},   {"-10.06", 22, 2, "A", "-8.25"}, // a credit note mirrors its invoice
        {"0.08", 22, 2, "A", "0.07"},    {"100", 22, 2, "S", "81.96"},    // "S" truncates
        {"122", 22, 2, "S", "100.00"},   {"1000", 22, 0, "A", "819"},     // lire truncate
        {"1220", 22, 0, "A", "1000"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(AziendaUtil::ScorporaIva(v(c.lordo), c.aliquota, c.dec, QString::fromLatin1(c.arrot)),
                  v(c.imponibile))
            << c.lordo << " al " << c.aliquota << "% dec " << c.dec << " " << c.arrot;
    }
}

// Art. 27 DPR 633/1972 over every gross amount up to 500 euro and the rates in force: the taxable
// amount is the quotient gross x 100 / (100 + rate) rounded to the cent (halves away from zero),
// or truncated under "S"; the VAT, the rest of the gross, is within a cent of the taxable's own.
TEST(ScorporaIva, SpazzataDegliImportiLordi)
{
    for (int aliquota : {22, 10, 5, 4}) {
        for (qint64 centesimi = -50000; centesimi <= 50000; ++centesimi) {
            const Valuta lordo = Valuta::daGrezzo(centesimi * 100);
            const qint64 modulo = centesimi < 0 ? -centesimi : centesimi;
            const qint64 divisore = 100 + aliquota;
            const qint64 segno = centesimi < 0 ? -1 : 1;
            const qint64 vicino = segno * ((2 * modulo * 100 + divisore) / (2 * divisore));
            const qint64 troncato = segno * (modulo * 100 / divisore);
            for (const char *arrot : {"A", "S"}) {
                const Valuta imponibile =
                    AziendaUtil::ScorporaIva(lordo, aliquota, 2, QString::fromLatin1(arrot));
                const Valuta iva = lordo - imponibile;
                ASSERT_EQ(imponibile.grezzo(), (*arrot == 'A' ? vicino : troncato) * 100)
                    << lordo.aTesto(2).toStdString() << " al " << aliquota << " " << arrot;
                ASSERT_LE((iva - AziendaUtil::CalcIva(imponibile, aliquota, 2, QString::fromLatin1(arrot)))
                              .assoluto(),
                          Valuta::daGrezzo(100));
            }
        }
    }
}

// A rate that is no number or no rate at all stops the computation as an amount that is no
// number does, instead of a VAT of 0 or a scorporo that leaves the whole gross taxable.
TEST(CalcIva, AliquotaNonNumericaOFuoriMisuraEUnErrore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *caso;
        std::function<Valuta()> calcola;
        bool nonNumerica; // otherwise an overflow
    } casi[] = {
        {"IVA di 100 al NaN %", [&] { return AziendaUtil::CalcIva(v("100"), nan, 2, u"A"); }, true},
        {"IVA di 0 al NaN %", [&] { return AziendaUtil::CalcIva(Valuta(), nan, 2, u"A"); }, true},
        {"IVA di 100 all'infinito %", [&] { return AziendaUtil::CalcIva(v("100"), inf, 2, u"S"); }, true},
        {"IVA di 100 al -infinito % in lire", [&] { return AziendaUtil::CalcIva(v("100"), -inf, 0, u"A"); },
         true},
        {"scorporo di 122 al NaN %", [&] { return AziendaUtil::ScorporaIva(v("122"), nan, 2, u"A"); }, true},
        {"scorporo di 122 all'infinito %", [&] { return AziendaUtil::ScorporaIva(v("122"), inf, 2, u"A"); },
         true},
        {"scorporo di 122 al -infinito %", [&] { return AziendaUtil::ScorporaIva(v("122"), -inf, 2, u"A"); },
         true},
        {"IVA di 0 al 10^15 %", [] { return AziendaUtil::CalcIva(Valuta(), 1e15, 2, u"A"); }, false},
        {"scorporo di 122 al 10^15 %", [] { return AziendaUtil::ScorporaIva(v("122"), 1e15, 2, u"A"); },
         false},
    };
    for (const auto &c : casi) {
        try {
            const Valuta r = c.calcola();
            ADD_FAILURE() << c.caso << ": nessun errore, " << r.aTesto().toStdString();
        } catch (const ValutaNonNumerica &) {
            EXPECT_TRUE(c.nonNumerica) << c.caso << ": valore non numerico";
        } catch (const SuperamentoValuta &) {
            EXPECT_FALSE(c.nonNumerica) << c.caso << ": superamento";
        }
    }
}

TEST(DescPeriodo, MesiTrimestriEFuoriIntervallo)
{
    struct Caso {
        const char *tipo;
        int periodo;
        const char *atteso;
    };
    const Caso casi[] = {
        {"M", 1, "Gennaio"},
        {"m", 1, "Gennaio"},
        {"M", 12, "Dicembre"},
        {"M", 13, ""},
        {"M", 0, ""},
        {"T", 1, "1^ trimestre"},
        {"T", 4, "4^ trimestre"},
        {"T", 5, ""},
        {"", 2, "2^ trimestre"},
        {"T", -1, ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(AziendaUtil::DescPeriodo(QString::fromLatin1(c.tipo), c.periodo),
                  QString::fromLatin1(c.atteso))
            << c.tipo << " " << c.periodo;
}

TEST(AnnoContabile, InizioDelleContabilitaDallaData)
{
    struct Caso {
        const char *inizio;
        QDate data;
        int atteso;
    };
    const Caso casi[] = {
        {"01/07/2020", QDate(2024, 6, 30), 2023},
        {"01/07/2020", QDate(2024, 7, 1), 2024},
        {"01/07/2020", QDate(2024, 12, 31), 2024},
        {"2020-07-01", QDate(2024, 6, 30), 2023},
        {"01/07/2020 00:00:00", QDate(2024, 7, 1), 2024},
        {"01/01/2000", QDate(2024, 1, 1), 2024},
        {"01/01/2000", QDate(2024, 12, 31), 2024},
        {"29/02/2020", QDate(2023, 2, 28), 2022}, // no 29 February in 2023: the year starts on 1 March
        {"29/02/2020", QDate(2023, 3, 1), 2023},
        {"", QDate(2024, 1, 1), 2024}, // not set: the calendar year
        {"non una data", QDate(2024, 5, 1), 2024},
    };
    for (const Caso &c : casi) {
        const auto leggi = parametri({{QStringLiteral("CoGe.DataInizCont"), QString::fromLatin1(c.inizio)}});
        EXPECT_EQ(AziendaUtil::AnnoContabile(c.data, leggi), c.atteso)
            << c.inizio << " " << c.data.toString(Qt::ISODate).toStdString();
    }
}

TEST(NumDecVar, RestituisceIDecimali)
{
    EXPECT_EQ(AziendaUtil::NumDecVar(Variant(12.5), 2), 2);
    EXPECT_EQ(AziendaUtil::NumDecVar(Variant(), 0), 0);
}

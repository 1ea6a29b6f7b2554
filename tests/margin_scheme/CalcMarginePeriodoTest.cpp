// Margin-scheme figures of a period (art. 36 D.L. 41/1995) on a real company database. Every
// case runs on SQLite and, when SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
#include "AziendaMargine.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "mainStLumbraMargine.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using mainStLumbra::CalcMarginePeriodo;

namespace
{
Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

const QDate Gen1(2024, 1, 1), Gen31(2024, 1, 31), Feb1(2024, 2, 1), Feb29(2024, 2, 29);

// Scorporo of art. 27 DPR 633/1972 worked by hand: the taxable part is gross x 100 / (100 + rate)
// to the cent, half away from zero; the VAT is the rest.
Valuta ImponibileAtteso(Valuta lordo, int aliquota)
{
    const qint64 centesimi = lordo.grezzo() / 100;
    const qint64 num = centesimi * 100, den = 100 + aliquota;
    return Valuta::daGrezzo(((num + den / 2) / den) * 100);
}

class Margine : public SuMotore<bool>
{
protected:
    AziendaMargine &Azienda(const QString &tipoLiq = QStringLiteral("M"))
    {
        m_az = std::make_unique<AziendaMargine>(GetParam(), tipoLiq);
        return *m_az;
    }
    std::unique_ptr<AziendaMargine> m_az;
};

TEST_P(Margine, AcquistiMilleVenditeMilleduecentocinquantaDannoMargineEIvaDellaRegola)
{
    AziendaMargine &az = Azienda();
    az.Acquisto(QDate(2024, 1, 5), "AMN", "1000.00");
    az.Vendita(QDate(2024, 1, 20), "VMN", "M22", "1250.00");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    ASSERT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
    EXPECT_EQ(f.odTotValCessioni, E("1250.00"));
    EXPECT_EQ(f.odTotGenAcquisti, E("1000.00"));
    EXPECT_EQ(f.odDifferenza, E("250.00"));
    EXPECT_EQ(f.odCredPrecMargine, Valuta());
    EXPECT_EQ(f.odMargineLordo, E("250.00"));
    EXPECT_EQ(f.odCreditoDiCosto, Valuta());
    // 250,00 x 100 / 122 = 204,918... -> 204,92; VAT 250,00 - 204,92.
    EXPECT_EQ(f.odImponibileMarg, E("204.92"));
    EXPECT_EQ(f.odImpostaMarg, E("45.08"));
    ASSERT_EQ(f.ocCollIvaMarg.size(), 1);
    const ScIvaMargine &r = f.ocCollIvaMarg.first();
    EXPECT_EQ(r.osKey, QStringLiteral("22"));
    EXPECT_EQ(r.odAliquotaMargine, 22);
    EXPECT_EQ(r.odImponibileBU, E("1250.00"));
    EXPECT_EQ(r.odPercIncid, 100);
    EXPECT_EQ(r.odMargineLordo, E("250.00"));
    EXPECT_TRUE(f.osAvvisi.isEmpty());
    EXPECT_TRUE(f.Memorizzabili());
}

// Costs beyond the sales leave a cost credit and no VAT; the next period deducts it (art. 36 c. 6
// D.L. 41/1995): with 400,00 stored for January, February's margin is 1.250,00 - 600,00 - 400,00.
TEST_P(Margine, CreditoDiCostoPassaAlPeriodoSuccessivo)
{
    AziendaMargine &az = Azienda();
    az.Acquisto(QDate(2024, 1, 5), "AMN", "1000.00");
    az.Vendita(QDate(2024, 1, 20), "VMN", "M22", "600.00");
    const FigureMargine gen = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    EXPECT_EQ(gen.odDifferenza, E("-400.00"));
    EXPECT_EQ(gen.odMargineLordo, E("-400.00"));
    EXPECT_EQ(gen.odCreditoDiCosto, E("400.00"));
    EXPECT_EQ(gen.odImponibileMarg, Valuta());
    EXPECT_EQ(gen.odImpostaMarg, Valuta());
    ASSERT_EQ(gen.ocCollIvaMarg.size(), 1);
    EXPECT_EQ(gen.ocCollIvaMarg.first().odImponibileBU, E("600.00"));
    EXPECT_EQ(gen.ocCollIvaMarg.first().odPercIncid, 0) << "no split of a negative margin";
    EXPECT_EQ(gen.ocCollIvaMarg.first().odMargineLordo, Valuta());

    // What the settlement stores for January.
    az.CreditoPeriodo(1, "400.00");
    az.Acquisto(QDate(2024, 2, 5), "AMN", "600.00");
    az.Vendita(QDate(2024, 2, 20), "VMN", "M22", "1250.00");
    const FigureMargine feb = CalcMarginePeriodo(az.Richiesta(Feb1, Feb29));
    EXPECT_EQ(feb.odDifferenza, E("650.00"));
    EXPECT_EQ(feb.odCredPrecMargine, E("400.00"));
    EXPECT_EQ(feb.odMargineLordo, E("250.00"));
    EXPECT_EQ(feb.odCreditoDiCosto, Valuta());
    EXPECT_EQ(feb.odImponibileMarg, E("204.92"));
    EXPECT_EQ(feb.odImpostaMarg, E("45.08"));
}

TEST_P(Margine, MargineZeroNonDaIvaNeCredito)
{
    AziendaMargine &az = Azienda();
    az.Acquisto(QDate(2024, 1, 5), "AMN", "1000.00");
    az.Vendita(QDate(2024, 1, 20), "VMN", "M22", "1000.00");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    EXPECT_EQ(f.odMargineLordo, Valuta());
    EXPECT_EQ(f.odCreditoDiCosto, Valuta());
    EXPECT_EQ(f.odImpostaMarg, Valuta());
    ASSERT_EQ(f.ocCollIvaMarg.size(), 1);
    EXPECT_EQ(f.ocCollIvaMarg.first().odPercIncid, 0);
    EXPECT_EQ(f.ocCollIvaMarg.first().odMargineLordo, Valuta());
}

// Three rates with equal sales: 33,33 % each, the last one 33,34 % so that they make 100. The
// shares of a margin of 100,01 are 33,33 + 33,33 + the rest, 33,35: the whole margin is taxed.
TEST_P(Margine, TreAliquotePariSiSpartisconoIlMargineIntero)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 1, 10), "VMN", "M22", "100.00");
    az.Vendita(QDate(2024, 1, 11), "VMN", "M4", "100.00");
    az.Vendita(QDate(2024, 1, 12), "VMN", "M10", "100.00");
    az.Acquisto(QDate(2024, 1, 3), "AMN", "199.99");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    ASSERT_EQ(f.odMargineLordo, E("100.01"));
    ASSERT_EQ(f.ocCollIvaMarg.size(), 3);

    struct Atteso {
        const char *chiave;
        double perc;
        const char *quota;
        int aliquota;
    };
    // In ascending rate order, whatever the order of the entries.
    const Atteso attesi[] = {
        {"4", 33.33, "33.33", 4}, {"10", 33.33, "33.33", 10}, {"22", 33.34, "33.35", 22}};
    Valuta quote, imponibili, imposte;
    double percentuali = 0;
    for (int i = 0; i < 3; ++i) {
        const ScIvaMargine &r = f.ocCollIvaMarg.at(i);
        SCOPED_TRACE(attesi[i].chiave);
        EXPECT_EQ(r.osKey, QString::fromLatin1(attesi[i].chiave));
        EXPECT_EQ(r.odImponibileBU, E("100.00"));
        EXPECT_DOUBLE_EQ(r.odPercIncid, attesi[i].perc);
        EXPECT_EQ(r.odMargineLordo, E(attesi[i].quota));
        EXPECT_EQ(r.odImponibileMarg, ImponibileAtteso(r.odMargineLordo, attesi[i].aliquota));
        EXPECT_EQ(r.odImpostaMarg, r.odMargineLordo - r.odImponibileMarg);
        quote += r.odMargineLordo;
        imponibili += r.odImponibileMarg;
        imposte += r.odImpostaMarg;
        percentuali += r.odPercIncid;
    }
    EXPECT_DOUBLE_EQ(percentuali, 100);
    EXPECT_EQ(quote, f.odMargineLordo);
    EXPECT_EQ(imponibili, f.odImponibileMarg);
    EXPECT_EQ(imposte, f.odImpostaMarg);
    EXPECT_EQ(f.odImponibileMarg + f.odImpostaMarg, f.odMargineLordo);
    // 33,33 / 1,04 = 32,05; 33,33 / 1,10 = 30,30; 33,35 / 1,22 = 27,34.
    EXPECT_EQ(f.odImponibileMarg, E("89.69"));
    EXPECT_EQ(f.odImpostaMarg, E("10.32"));
}

// Normal and export sales are the sales; a causal of no margin scheme counts nowhere, not even in its
// rate's value, so the rates' values add up to the sales and their shares to 100 %. The purchases'
// taxable total leaves their VAT out.
TEST_P(Margine, VenditeNormaliEdExportCostiEImportazioni)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 1, 10), "VMN", "M22", "1000.00");
    az.Vendita(QDate(2024, 1, 11), "VME", "M22", "500.00");
    az.Vendita(QDate(2024, 1, 13), "FV", "M22", "700.00");
    az.Acquisto(QDate(2024, 1, 3), "AMN", "400.00", "A", "M", "40.00");
    az.Acquisto(QDate(2024, 1, 4), "AME", "100.00");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    EXPECT_EQ(f.odTotValCessioni, E("1000.00"));
    EXPECT_EQ(f.odTotValCessioniExp, E("500.00"));
    EXPECT_EQ(f.odTotGenAcquisti, E("400.00")) << "the purchase's VAT is part of its cost";
    EXPECT_EQ(f.odTotGenAcquistiExpo, E("100.00"));
    EXPECT_EQ(f.odTotImponAcquisti, E("460.00"));
    EXPECT_EQ(f.odDifferenza, E("1000.00"));
    ASSERT_EQ(f.ocCollIvaMarg.size(), 1);
    EXPECT_EQ(f.ocCollIvaMarg.first().odImponibileBU, E("1500.00"));
    EXPECT_EQ(f.ocCollIvaMarg.first().odPercIncid, 100);
    EXPECT_EQ(f.ocCollIvaMarg.first().odMargineLordo, E("1000.00"));
}

// A margin-scheme causal whose kind is neither normal nor export would count its sales in no total: a
// month's margin VAT would leave the settlement with no word (600,00 of sales of "VMX" gave a margin of
// 1.000,00 instead of 1.600,00). Whatever the kind holds, a letter, nothing, or a letter after a
// non-breaking space, the calculation names the causal and counts nothing.
TEST_P(Margine, CausaleDelMargineSenzaTipoNominata)
{
    for (const char *tipo : std::initializer_list<const char *>{"X", "", nullptr,
                                                                "\xa0"
                                                                "N"}) {
        SCOPED_TRACE(tipo ? tipo : "Null");
        AziendaMargine &az = Azienda();
        az.az.Esegui(QStringLiteral("UPDATE Causali SET MargNormExp = %1 WHERE Causale = 'VMX'")
                         .arg(tipo ? u'\'' + QString::fromLatin1(tipo) + u'\'' : QStringLiteral("NULL")));
        az.Vendita(QDate(2024, 1, 10), "VMN", "M22", "1000.00");
        az.Vendita(QDate(2024, 1, 12), "VMX", "M22", "300.00");
        az.Vendita(QDate(2024, 1, 12), "VMX", "M10", "300.00");
        const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
        EXPECT_EQ(
            f.osErrore,
            QStringLiteral("Calcolo del margine non eseguito: il valore '%1' di Causali.MargNormExp della"
                           " causale \"VMX\", causale del regime del margine, non è né 'N' (normale) né"
                           " 'E' (esportazione): correggerlo e ripetere.")
                .arg(tipo && *tipo == '\xa0' ? QStringLiteral("<U+00A0>N") : QString::fromLatin1(tipo)));
        EXPECT_EQ(f.odTotValCessioni, Valuta());
        EXPECT_TRUE(f.ocCollIvaMarg.isEmpty());
    }
}

// Two VAT codes at the same margin rate make one record; a sale's VAT part counts in its value.
TEST_P(Margine, DueCodiciStessaAliquotaUnSoloRecord)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 1, 10), "VMN", "M22", "610.00", "A", "M", "110.00");
    az.Vendita(QDate(2024, 1, 11), "VMN", "B22", "390.00");
    az.Vendita(QDate(2024, 1, 12), "VMN", "M4", "1000.00");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    ASSERT_EQ(f.ocCollIvaMarg.size(), 2);
    EXPECT_EQ(f.ocCollIvaMarg.at(0).osKey, QStringLiteral("4"));
    EXPECT_EQ(f.ocCollIvaMarg.at(1).osKey, QStringLiteral("22"));
    EXPECT_EQ(f.ocCollIvaMarg.at(1).odImponibileBU, E("1000.00"));
    EXPECT_EQ(f.ocCollIvaMarg.at(1).odPercIncid, 50);
    EXPECT_EQ(f.odTotValCessioni, E("2000.00"));
}

// The books of the request: one prefix, or every book of the activity; never another activity's;
// only the registration dates of the period, both ends included.
TEST_P(Margine, LibriDellAttivitaEDateDelPeriodo)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 1, 1), "VMN", "M22", "100.00", "A", "M");
    az.Vendita(QDate(2024, 1, 31), "VMN", "M22", "200.00", "A", "M2");
    az.Vendita(QDate(2024, 1, 15), "VMN", "M22", "400.00", "A", "X");
    az.Vendita(QDate(2024, 2, 1), "VMN", "M22", "800.00", "A", "M");
    az.Acquisto(QDate(2024, 1, 2), "AMN", "10.00", "A", "M");
    az.Acquisto(QDate(2024, 1, 3), "AMN", "20.00", "A", "m2");
    az.Acquisto(QDate(2024, 1, 4), "AMN", "40.00", "A", "X");
    struct Caso {
        const char *prefisso;
        const char *vendite, *costi;
    };
    for (const Caso &c :
         {Caso{"", "300.00", "30.00"}, Caso{"M", "100.00", "10.00"}, Caso{"M2", "200.00", "20.00"}}) {
        SCOPED_TRACE(c.prefisso);
        const FigureMargine f = CalcMarginePeriodo(
            az.Richiesta(Gen1, Gen31, RichiestaMargine::FiltroTutte, QString::fromLatin1(c.prefisso)));
        EXPECT_EQ(f.odTotValCessioni, E(c.vendite));
        EXPECT_EQ(f.odTotGenAcquisti, E(c.costi));
    }
}

// The entry-state filter, on sales and costs alike: each state has its own amount, so the sums
// tell which states were counted. The settlement's filter counts every entry the update took, one a
// final print left marked "E" for its recovery too: that print's book is not yet final, the VAT is.
TEST_P(Margine, FiltroStatoDelleRegistrazioni)
{
    AziendaMargine &az = Azienda();
    struct Stato {
        const char *stato, *vendita, *costo;
    };
    const Stato stati[] = {{nullptr, "100.00", "1.00"},
                           {"A", "200.00", "2.00"},
                           {"T", "400.00", "4.00"},
                           {"e", "800.00", "8.00"},
                           {"S", "1600.00", "16.00"}};
    for (const Stato &s : stati) {
        const QString stato = s.stato ? QString::fromLatin1(s.stato) : QString();
        az.Vendita(QDate(2024, 1, 10), "VMN", "M22", s.vendita, stato);
        az.Acquisto(QDate(2024, 1, 10), "AMN", s.costo, stato);
    }
    struct Caso {
        int filtro;
        const char *vendite, *costi;
        std::optional<int> filtroCosti = std::nullopt;
    };
    const Caso casi[] = {
        {RichiestaMargine::FiltroNonStampate, "300.00", "3.00"},           // Null and "A"
        {RichiestaMargine::FiltroTutte, "3100.00", "31.00"},               // every state, "T" included
        {RichiestaMargine::FiltroAggiornateOStampate, "2600.00", "26.00"}, // "A", "E" and "S"
        {RichiestaMargine::FiltroRegistroDefinitivo, "2400.00", "24.00"},  // "E" and "S"
        {7, "2400.00", "24.00"}, // any other value as the final register
        // The register's preliminary print: the sales not yet printed, every purchase of the period.
        {RichiestaMargine::FiltroNonStampate, "300.00", "31.00", RichiestaMargine::FiltroTutte},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.filtro << " " << c.filtroCosti.value_or(-1));
        RichiestaMargine r = az.Richiesta(Gen1, Gen31, c.filtro);
        r.filtroStatoCosti = c.filtroCosti;
        const FigureMargine f = CalcMarginePeriodo(r);
        ASSERT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
        EXPECT_EQ(f.odTotValCessioni, E(c.vendite));
        EXPECT_EQ(f.odTotGenAcquisti, E(c.costi));
    }
}

// A state written with a blank or in lower case, as an import may leave it, reads as the decision
// reads it ("A", "E", "S" trimmed of blanks, in any case): each filter counts it with its letter. A
// state that is no known one ("A" and a tab) counts only where every entry does; the settlement's
// filter names it, as stored, and counts nothing, and counts the rest once it is mended. Each state
// has its own amount, so the sums tell which were counted.
TEST_P(Margine, FiltroStatoLeggeGliStatiComeLaDecisione)
{
    AziendaMargine &az = Azienda();
    struct Stato {
        const char *stato, *vendita, *costo;
    };
    const Stato stati[] = {{" A", "100.00", "1.00"},
                           {"a ", "200.00", "2.00"},
                           {" e", "400.00", "4.00"},
                           {"S ", "800.00", "8.00"},
                           {"A\t", "1600.00", "16.00"}};
    int venditaTab = 0, acquistoTab = 0;
    for (const Stato &s : stati) {
        const QString stato = QString::fromLatin1(s.stato);
        venditaTab = az.Vendita(QDate(2024, 1, 10), "VMN", "M22", s.vendita, stato);
        acquistoTab = az.Acquisto(QDate(2024, 1, 10), "AMN", s.costo, stato);
    }
    struct Caso {
        int filtro;
        const char *vendite, *costi;
    };
    const Caso casi[] = {
        {RichiestaMargine::FiltroNonStampate, "300.00", "3.00"},          // " A" and "a "
        {RichiestaMargine::FiltroTutte, "3100.00", "31.00"},              // every state, the tab's included
        {RichiestaMargine::FiltroRegistroDefinitivo, "1200.00", "12.00"}, // " e" and "S "
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.filtro);
        const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31, c.filtro));
        ASSERT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
        EXPECT_EQ(f.odTotValCessioni, E(c.vendite));
        EXPECT_EQ(f.odTotGenAcquisti, E(c.costi));
    }

    const FigureMargine nominata =
        CalcMarginePeriodo(az.Richiesta(Gen1, Gen31, RichiestaMargine::FiltroAggiornateOStampate));
    const QString motivo =
        QStringLiteral(": lo stato IVA 'A<U+0009>' non è uno di quelli previsti (nessuno, 'A', 'E', 'S')");
    EXPECT_EQ(
        nominata.osErrore,
        QStringLiteral("Queste registrazioni del regime del margine del periodo non entrerebbero nel calcolo"
                       " del margine:\r\nReg.Nr. %1 Anno 2024%3\r\nReg.Nr. %2 Anno 2024%3")
            .arg(venditaTab)
            .arg(acquistoTab)
            .arg(motivo));
    EXPECT_EQ(nominata.odTotValCessioni, Valuta());
    EXPECT_EQ(nominata.odTotGenAcquisti, Valuta());
    EXPECT_FALSE(nominata.Memorizzabili());

    az.az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A' WHERE Anno = 2024 AND NumReg IN (%1, %2)")
                     .arg(venditaTab)
                     .arg(acquistoTab));
    const FigureMargine mendata =
        CalcMarginePeriodo(az.Richiesta(Gen1, Gen31, RichiestaMargine::FiltroAggiornateOStampate));
    ASSERT_TRUE(mendata.osErrore.isEmpty()) << mendata.osErrore.toStdString();
    EXPECT_EQ(mendata.odTotValCessioni, E("3100.00"));
    EXPECT_EQ(mendata.odTotGenAcquisti, E("31.00"));
}

// The credit carried in: the year's initial credit in the first period, else the cost credit
// stored for the previous month (monthly payer) or quarter (quarterly payer, "T" in any case).
TEST_P(Margine, CreditoDelPeriodoPrecedente)
{
    struct Caso {
        const char *tipoLiq;
        int mese;
        const char *atteso;
    };
    const Caso casi[] = {
        {"M", 1, "111.00"}, // January: the initial credit
        {"T", 1, "111.00"},
        {"T", 2, "111.00"},
        {"t", 3, "111.00"}, // first quarter
        {"T", 4, "10.00"},  // April, quarterly: quarter 1
        {"t", 12, "30.00"}, // December, quarterly: quarter 3
        {"M", 5, "40.00"},  // May, monthly: April
        {"M", 2, "10.00"},
        {"M", 7, "0.00"}, // no settlement stored for June: nothing carried
        // The kind read as a flag: blanks around it and its case do not count. "T " read as monthly
        // carried March's 30,00 into April.
        {"T ", 4, "10.00"},
        {" t", 12, "30.00"},
        {" m", 5, "40.00"},
        {"M ", 2, "10.00"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.tipoLiq) + " " + std::to_string(c.mese));
        AziendaMargine &az = Azienda(QString::fromLatin1(c.tipoLiq));
        az.CreditoIniziale("111.00");
        az.CreditoPeriodo(1, "10.00");
        az.CreditoPeriodo(3, "30.00");
        az.CreditoPeriodo(4, "40.00");
        az.Vendita(QDate(2024, c.mese, 10), "VMN", "M22", "1000.00");
        const QDate da(2024, c.mese, 1);
        const FigureMargine f = CalcMarginePeriodo(az.Richiesta(da, da.addMonths(1).addDays(-1)));
        ASSERT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
        EXPECT_EQ(f.odCredIniMargine, E("111.00"));
        EXPECT_EQ(f.odCredPrecMargine, E(c.atteso));
        EXPECT_EQ(f.odMargineLordo, E("1000.00") - E(c.atteso));
    }
}

// Without the year's initial VAT data the figures come back with the notice, the sales and costs
// read, and no credit, margin or split: they must not be stored.
TEST_P(Margine, MancanoIDatiInizialiIva)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 1, 10), "VMN", "M22", "1000.00");
    az.Acquisto(QDate(2024, 1, 3), "AMN", "400.00");
    az.CreditoIniziale("50.00");
    for (const int anno : {2023, 0}) {
        SCOPED_TRACE(anno);
        RichiestaMargine r = az.Richiesta(Gen1, Gen31);
        r.anno = anno;
        const FigureMargine f = CalcMarginePeriodo(r);
        EXPECT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
        EXPECT_TRUE(f.obDatiInizialiMancanti);
        EXPECT_FALSE(f.Memorizzabili());
        EXPECT_EQ(f.osAvvisi,
                  QStringList{anno ? QStringLiteral("Mancano i dati iniziali IVA dell'anno 2023 per"
                                                    " l'attività \"01\"")
                                   : QStringLiteral("Mancano i dati iniziali IVA per l'attività \"01\"")});
        EXPECT_EQ(f.odTotValCessioni, E("1000.00"));
        EXPECT_EQ(f.odTotGenAcquisti, E("400.00"));
        ASSERT_EQ(f.ocCollIvaMarg.size(), 1);
        EXPECT_EQ(f.ocCollIvaMarg.first().odImponibileBU, E("1000.00"));
        EXPECT_EQ(f.odCredIniMargine, Valuta());
        EXPECT_EQ(f.odDifferenza, Valuta());
        EXPECT_EQ(f.odMargineLordo, Valuta());
        EXPECT_EQ(f.odImpostaMarg, Valuta());
    }
}

// A kind that is neither "M" nor "T" tells no previous period: named, with the value as stored, like
// missing data, never read as monthly (it carried April's credit into May).
TEST_P(Margine, TipoLiquidazioneNeMensileNeTrimestrale)
{
    struct Caso {
        const char *tipoLiq; // nullptr: Null
        const char *avviso;
    };
    const Caso casi[] = {
        {"X", "il tipo di liquidazione 'X' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"T\t", "il tipo di liquidazione 'T<U+0009>' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {" ", "il tipo di liquidazione ' ' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"", "il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)"},
        {nullptr, "il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tipoLiq ? c.tipoLiq : "Null");
        AziendaMargine &az = Azienda();
        az.az.Esegui(
            QStringLiteral("UPDATE IvaRiep SET TipoLiq = %1 WHERE Anno = 2024 AND DitAttivita = '01'")
                .arg(c.tipoLiq ? u'\'' + QString::fromLatin1(c.tipoLiq) + u'\'' : QStringLiteral("NULL")));
        az.CreditoIniziale("111.00");
        az.CreditoPeriodo(4, "40.00");
        az.Vendita(QDate(2024, 5, 10), "VMN", "M22", "1000.00");
        const FigureMargine f = CalcMarginePeriodo(az.Richiesta(QDate(2024, 5, 1), QDate(2024, 5, 31)));
        EXPECT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
        EXPECT_TRUE(f.obDatiInizialiMancanti);
        EXPECT_FALSE(f.Memorizzabili());
        EXPECT_EQ(
            f.osAvvisi,
            QStringList{QStringLiteral("Mancano i dati iniziali IVA dell'anno 2024 per l'attività \"01\": ") +
                        QString::fromUtf8(c.avviso)});
        EXPECT_EQ(f.odCredPrecMargine, Valuta());
        EXPECT_EQ(f.odMargineLordo, Valuta());
    }
}

// A positive margin without sales (a purchase credit note larger than the purchases): nothing to
// split it by, so no VAT, and a notice that names the period instead of a division by zero.
TEST_P(Margine, MarginePositivoSenzaVenditeDaUnAvviso)
{
    AziendaMargine &az = Azienda();
    az.Acquisto(QDate(2024, 1, 3), "AMN", "-150.00");
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(Gen1, Gen31));
    EXPECT_EQ(f.odMargineLordo, E("150.00"));
    EXPECT_TRUE(f.ocCollIvaMarg.isEmpty());
    EXPECT_EQ(f.odImponibileMarg, Valuta());
    EXPECT_EQ(f.odImpostaMarg, Valuta());
    ASSERT_EQ(f.osAvvisi.size(), 1);
    EXPECT_TRUE(f.osAvvisi.first().startsWith(QStringLiteral("Periodo dal 01/01/2024 al 31/01/2024:")))
        << f.osAvvisi.first().toStdString();
    EXPECT_TRUE(f.Memorizzabili());
}

TEST_P(Margine, ErroreDelDatabaseNonPassaPerCompleto)
{
    AziendaMargine &az = Azienda();
    az.Vendita(QDate(2024, 5, 10), "VMN", "M22", "1000.00");
    az.az.Esegui(QStringLiteral("DROP TABLE IvaDichPeriod"));
    const FigureMargine f = CalcMarginePeriodo(az.Richiesta(QDate(2024, 5, 1), QDate(2024, 5, 31)));
    EXPECT_FALSE(f.osErrore.isEmpty());
    EXPECT_FALSE(f.Memorizzabili());
    EXPECT_EQ(f.odTotValCessioni, E("1000.00")) << "the figures stop where the failure happened";
    EXPECT_EQ(f.odMargineLordo, Valuta());
}

// The annual closing of a quarterly dealer who starts the year with 100,00 of credit of cost:
// quarter by quarter 1.250,00 - 1.000,00 - 100,00 = 150,00 taxed; 600,00 - 1.000,00 leaves 400,00;
// 1.250,00 - 600,00 - 400,00 = 250,00 taxed; 700,00 - 1.000,00 leaves 300,00, carried into the next
// year (art. 36 c. 6 D.L. 41/1995). The year taxes 400,00, as its quarters did, and carries 300,00:
// the year's difference less the initial credit, 100,00, would give back the VAT of the 300,00 the
// quarters taxed and leave the next year without the excess.
TEST_P(Margine, AnnualeTassaIMarginiDeiPeriodiERiportaLUltimoCredito)
{
    AziendaMargine &az = Azienda(QStringLiteral("T"));
    az.CreditoIniziale("100.00");
    const struct {
        int mese;
        const char *vendita, *costo;
    } trimestri[] = {{2, "1250.00", "1000.00"},
                     {5, "600.00", "1000.00"},
                     {8, "1250.00", "600.00"},
                     {11, "700.00", "1000.00"}};
    for (const auto &t : trimestri) {
        az.Acquisto(QDate(2024, t.mese, 3), "AMN", t.costo);
        az.Vendita(QDate(2024, t.mese, 20), "VMN", "M22", t.vendita);
    }
    const FigureMargine f = mainStLumbra::CalcMargineAnno(az.Richiesta(Gen1, QDate(2024, 12, 31)));
    ASSERT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
    EXPECT_EQ(f.odTotValCessioni, E("3800.00"));
    EXPECT_EQ(f.odTotGenAcquisti, E("3600.00"));
    EXPECT_EQ(f.odDifferenza, E("200.00"));
    EXPECT_EQ(f.odCredIniMargine, E("100.00"));
    EXPECT_EQ(f.odCredPrecMargine, E("100.00"));
    EXPECT_EQ(f.odMargineLordo, E("400.00"));
    EXPECT_EQ(f.odCreditoDiCosto, E("300.00"));
    // 150,00 -> 122,95 + 27,05; 250,00 -> 204,92 + 45,08.
    EXPECT_EQ(f.odImponibileMarg, E("327.87"));
    EXPECT_EQ(f.odImpostaMarg, E("72.13"));
    ASSERT_EQ(f.ocCollIvaMarg.size(), 1);
    EXPECT_EQ(f.ocCollIvaMarg.first().odImponibileBU, E("3800.00"));
    EXPECT_EQ(f.ocCollIvaMarg.first().odPercIncid, 100);
    EXPECT_EQ(f.ocCollIvaMarg.first().odMargineLordo, E("400.00"));
    EXPECT_EQ(f.ocCollIvaMarg.first().odImpostaMarg, E("72.13"));
    EXPECT_TRUE(f.Memorizzabili());

    // The same year as the fourth quarter's computation sees it, its third quarter's excess stored.
    az.CreditoPeriodo(3, "0.00");
    const FigureMargine quarto = CalcMarginePeriodo(az.Richiesta(QDate(2024, 10, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(quarto.odCreditoDiCosto, f.odCreditoDiCosto);
}

INSTANTIATE_TEST_SUITE_P(Backend, Margine, testing::Values(false, true), NomeDelMotore());

TEST(ChiaveAliqMargine, NumeroSenzaSpaziConIlPunto)
{
    EXPECT_EQ(mainStLumbra::ChiaveAliqMargine(22), QStringLiteral("22"));
    EXPECT_EQ(mainStLumbra::ChiaveAliqMargine(4), QStringLiteral("4"));
    EXPECT_EQ(mainStLumbra::ChiaveAliqMargine(10.5), QStringLiteral("10.5"));
}

TEST(CalcMarginePeriodo, SenzaDatabaseODateRispondeConUnErrore)
{
    RichiestaMargine r;
    EXPECT_FALSE(CalcMarginePeriodo(r).osErrore.isEmpty());
    DbConnessioni db;
    r.db = &db;
    EXPECT_EQ(CalcMarginePeriodo(r).osErrore, QStringLiteral("Periodo del calcolo del margine non valido."));
}
} // namespace

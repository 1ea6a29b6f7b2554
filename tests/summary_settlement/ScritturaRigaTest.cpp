// The stored summary row as a function of its slot, the carried amounts and the request: the
// minimum payment, the quarterly interest, the row kinds and the annual row, without a database.
#include "ChiuIva.h"
#include "RigaRiep.h"
#include "StampaQt.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{

Valuta E(const char *euro)
{
    return *Valuta::daTesto(QString::fromLatin1(euro));
}

std::optional<Valuta> O(const char *euro)
{
    return euro ? std::optional<Valuta>(E(euro)) : std::nullopt;
}

const ChiuIva::DecimaliValuta Decimali{0, 2, QString()};

struct CasoRiga {
    const char *nome;
    int anno;
    int slot;
    int mese;
    const char *deb, *cred;    // VAT of the slot
    const char *nonVersIn;     // debt carried into the row
    const char *creditoPrecIn; // previous credit carried into the row
    const char *versata;       // typed paid amount, nullptr when left empty
    double incr;               // interest percentage
    // What the row stores and carries on.
    const char *dovuta, *credito, *versato, *interessi, *riportato;
    // The offsettable credit carried in, the part of the firm's opening credit entering with the row and
    // the offsettable credit left; nullptr: 0, and left unchecked.
    const char *compensabileIn, *entraIn, *compensabileOut;
    // F24 offsets of the credit: of earlier periods beyond it, charged to the row, and of the row's own.
    const char *oltreIn, *f24;
};

// Minimum payment of the year, as IvaRiep holds it from the legal one.
Valuta Minimo(int anno)
{
    return ChiuIva::ImportoMinimoLegale(anno, u"E");
}

const CasoRiga Casi[] = {
    // A debt equal to the minimum is carried, not paid; a cent above it is paid.
    {"UgualeAlMinimo2023Rinviato", 2023, 1, 5, "125.82", "100", "0", "0", nullptr, 0, "25.82", "0", "0", "0",
     "25.82"},
    {"SopraIlMinimo2023Versato", 2023, 1, 5, "125.83", "100", "0", "0", nullptr, 0, "25.83", "0", "25.83",
     "0", "0"},
    {"UgualeAlMinimo2024Rinviato", 2024, 1, 5, "200", "100", "0", "0", nullptr, 0, "100", "0", "0", "0",
     "100"},
    {"SopraIlMinimo2024Versato", 2024, 1, 5, "200.01", "100", "0", "0", nullptr, 0, "100.01", "0", "100.01",
     "0", "0"},
    // From 2024 November's amount of a monthly payer is paid whatever it is; before, carried.
    {"Novembre2024Versato", 2024, 1, 11, "150", "100", "0", "0", nullptr, 0, "50", "0", "50", "0", "0"},
    {"Novembre2023Rinviato", 2023, 1, 11, "120", "100", "0", "0", nullptr, 0, "20", "0", "0", "0", "20"},
    // The carried debt is added to the next row's balance.
    {"DebitoRiportatoSommato", 2024, 1, 8, "130", "100", "80", "0", nullptr, 0, "110", "0", "110", "0", "0"},
    // A typed amount is stored as typed, even under the minimum; the debt is carried all the same.
    {"ImportoDigitatoComeDigitato", 2024, 1, 5, "150", "100", "0", "0", "30", 0, "50", "0", "30", "0", "50"},
    // 1 % of the quarter's amount, rounded to the cent (art. 7 DPR 542/1999): 12,3456 is 12,35.
    {"InteressiTrimestrali", 2024, 2, 6, "1234.56", "0", "0", "0", nullptr, 1, "1246.91", "0", "1246.91",
     "12.35", "0"},
    // The debt the month's row carried counts in the quarter's interest.
    {"InteressiSulDebitoRiportato", 2024, 2, 9, "800", "730", "40", "0", nullptr, 1, "111.10", "0", "111.10",
     "1.10", "0"},
    // A quarter carried under the minimum pays nothing and owes no interest: it carries its 60,00;
    // the quarter that pays adds 1 % to 500,00 and the 60,00 carried (art. 7 c.1 lett. a DPR
    // 542/1999), as the periodic settlement does.
    {"TrimestreSottoIlMinimoSenzaInteressi", 2024, 2, 6, "260", "200", "0", "0", nullptr, 1, "60", "0", "0",
     "0", "60"},
    {"InteressiSulTrimestreRiportato", 2024, 2, 9, "1500", "1000", "60", "0", nullptr, 1, "565.60", "0",
     "565.60", "5.60", "0"},
    // A quarter in credit pays no interest.
    {"TrimestreACreditoSenzaInteressi", 2024, 2, 6, "100", "300", "0", "0", nullptr, 1, "0", "200", "0", "0",
     "0"},
    // The previous credit offsets the debt, except in the first period of the year.
    {"CreditoPrecedenteUsato", 2024, 1, 2, "400", "100", "0", "500", nullptr, 0, "0", "200", "0", "0", "0"},
    {"PrimoPeriodoSenzaCreditoPrecedente", 2024, 1, 1, "400", "100", "0", "500", nullptr, 0, "300", "0",
     "300", "0", "0"},
    // The firm's opening credit known after January enters with February, whole, beside January's own
    // credit of 100,00: 220,00 due leaves 380,00, all of it offsettable.
    {"CreditoDellAnnoEntratoDopo", 2024, 1, 2, "220", "0", "0", "100", nullptr, 0, "0", "380", "0", "0", "0",
     "0", "500", "380"},
    // Lowered by 200,00 after January took 300,00 in: the credit left loses it.
    {"CreditoDellAnnoRidotto", 2024, 1, 2, "50", "0", "0", "300", nullptr, 0, "0", "50", "0", "0", "0", "300",
     "-200", "50"},
    // Lowered by 400,00 where only 60,00 of it is carried: the 60,00 go, the rest is the annual's.
    {"CreditoDellAnnoRidottoOltreIlCompensabile", 2024, 1, 4, "220", "0", "0", "60", nullptr, 0, "220", "0",
     "220", "0", "0", "60", "-400", "0"},
    // Earlier offsets beyond the credit are owed with the row.
    {"F24PrecedentiOltreIlCredito", 2024, 1, 2, "220", "0", "0", "0", nullptr, 0, "270", "0", "270", "0", "0",
     "0", "0", "0", "50"},
    // The row's own offsets beyond the compensable credit in a period in credit: the 30,00 beyond its
    // 20,00 of credit are owed (carried under the minimum), never a negative credit.
    {"F24OltreIlCreditoACredito",
     2024,
     1,
     5,
     "100",
     "120",
     "0",
     "100",
     nullptr,
     0,
     "30",
     "0",
     "0",
     "0",
     "30",
     "100",
     "0",
     "0",
     "0",
     "150"},
};

class ScritturaRiga : public ::testing::TestWithParam<CasoRiga>
{
};

TEST_P(ScritturaRiga, SaldoVersatoERiportato)
{
    const CasoRiga &c = GetParam();
    RichiestaRiep r;
    r.oiAnno = qint16(c.anno);
    r.oiMese = qint16(c.mese);
    r.ouIvaVersata = O(c.versata);
    StatoRiep s;
    s.muImpMinVersIva = Minimo(c.anno);
    s.mdIncrIvaTrim = c.incr;
    s.Slot(c.slot).SommaOperazioni(Valuta(), Valuta(), E(c.deb), E(c.cred));
    s.mRiportati.muIvaNonVersMin = E(c.nonVersIn);
    s.mRiportati.muCreditoPrec = E(c.creditoPrecIn);
    s.mRiportati.muCreditoCompRimasto = c.compensabileIn ? E(c.compensabileIn) : Valuta();
    s.mRiportati.muCreditoAnnoNuovo = c.entraIn ? E(c.entraIn) : Valuta();
    s.mRiportati.muF24Oltre = c.oltreIn ? E(c.oltreIn) : Valuta();
    s.Slot(c.slot).muCredF24 = c.f24 ? E(c.f24) : Valuta();
    PosizioneRiga pos;
    pos.piEleVet = c.slot;
    pos.piNumCom = r.NumCom();
    pos.piMese = r.oiMese;
    pos.pbMensile = true;

    const RigaComposta esito = ChiRiep::ComponiRiga(r, s, pos, Decimali);
    const RigaRiep &g = esito.riga;
    EXPECT_EQ(g.IvaDovutaPer, E(c.dovuta));
    EXPECT_EQ(g.IvaCreditoPer, E(c.credito));
    EXPECT_EQ(g.ImpVersato, E(c.versato));
    EXPECT_EQ(g.Interessi, E(c.interessi));
    EXPECT_EQ(esito.riportati.muIvaNonVersMin, E(c.riportato));
    EXPECT_EQ(g.IvaNonVersMin, E(c.nonVersIn));
    EXPECT_EQ(g.CreditoPrec, E(c.creditoPrecIn));
    if (c.compensabileOut) {
        EXPECT_EQ(g.CreditoCompRimasto, E(c.compensabileOut));
        EXPECT_EQ(esito.riportati.muCreditoAnnoNuovo, Valuta());
    }
    // The sheet adds up line by line: the period's result and what it carries in, drops or charges,
    // DEBITI less CREDITI, make what it owes less its credit.
    const FigureRiep &f = esito.figure;
    const auto v = [](const std::optional<Valuta> &importo) { return importo.value_or(Valuta()); };
    EXPECT_EQ(v(g.DebRisultPeriodo) - v(g.CredRisultPeriodo) + v(g.IvaNonVersMin) + v(g.Interessi) +
                  f.creditoNonUtilizzabile + f.f24Oltre - v(g.CreditoPrec) - f.creditoAnno -
                  v(g.IvaDichPerImp13) - v(g.CredSpecDetr) - v(g.AccontoVers),
              v(g.IvaDovutaPer) - v(g.IvaCreditoPer));
}

INSTANTIATE_TEST_SUITE_P(Tabella, ScritturaRiga, ::testing::ValuesIn(Casi),
                         [](const auto &info) { return std::string(info.param.nome); });

struct CasoTipo {
    const char *nome;
    int slot;
    int mese;
    bool mensile;
    bool unico;
    std::optional<qint16> modulo, meseRiga;
    std::optional<double> trimestre;
};

const CasoTipo Tipi[] = {
    {"MeseSoloMensili", 1, 5, true, false, 2, 5, std::nullopt},
    {"MeseCheAccorpaIlTrimestre", 1, 3, true, true, 3, 3, 1.0},
    {"TrimestraliConMensili", 2, 6, true, false, 4, std::nullopt, 2.0},
    {"TrimestraliSoli", 2, 6, false, false, 1, std::nullopt, 2.0},
    {"TerzoSlotConMensili", 3, 12, true, false, 5, std::nullopt, 5.0},
    {"TerzoSlotSenzaMensili", 3, 12, false, false, std::nullopt, std::nullopt, std::nullopt},
};

class TipiDiRiga : public ::testing::TestWithParam<CasoTipo>
{
};

TEST_P(TipiDiRiga, ChiaveEPeriodo)
{
    const CasoTipo &c = GetParam();
    RichiestaRiep r;
    r.oiAnno = 2024;
    r.oiMese = qint16(c.mese);
    PosizioneRiga pos;
    pos.piEleVet = c.slot;
    pos.piNumCom = r.NumCom();
    pos.piMese = r.oiMese;
    pos.pbMensile = c.mensile;
    pos.pbMeseTrimUnico = c.unico;
    const RigaRiep g = ChiRiep::ComponiRiga(r, StatoRiep(), pos, Decimali).riga;
    EXPECT_EQ(g.Anno, 2024);
    EXPECT_EQ(g.NumCom, r.NumCom());
    EXPECT_EQ(g.Modulo, c.modulo);
    EXPECT_EQ(g.Mese, c.meseRiga);
    EXPECT_EQ(g.Trimestre, c.trimestre);
}

INSTANTIATE_TEST_SUITE_P(Tabella, TipiDiRiga, ::testing::ValuesIn(Tipi),
                         [](const auto &info) { return std::string(info.param.nome); });

// The fourth quarter's further row stores no tax credits, balance or payment, and no interest.
TEST(RigaRiep, TerzoSlotSenzaSaldoNeVersamento)
{
    RichiestaRiep r;
    r.oiAnno = 2024;
    r.oiMese = 12;
    StatoRiep s;
    s.muImpMinVersIva = E("100");
    s.mdIncrIvaTrim = 1;
    SlotRiep &terzo = s.Slot(3);
    terzo.SommaOperazioni(E("5000"), E("3000"), E("1000"), E("600"));
    terzo.muCredSpecDetr = E("20");
    PosizioneRiga pos;
    pos.piEleVet = 3;
    pos.piNumCom = 4;
    pos.piMese = 12;
    pos.pbMensile = true;
    const RigaComposta esito = ChiRiep::ComponiRiga(r, s, pos, Decimali);
    const RigaRiep &g = esito.riga;
    EXPECT_EQ(g.IvaDebPeriodo, E("1000"));
    EXPECT_EQ(g.DebRisultPeriodo, E("400"));
    EXPECT_FALSE(g.CredSpecDetr.has_value());
    EXPECT_FALSE(g.IvaDovutaPer.has_value());
    EXPECT_FALSE(g.IvaCreditoPer.has_value());
    EXPECT_FALSE(g.ImpVersato.has_value());
    EXPECT_EQ(g.Interessi, Valuta());
    // The debt is not carried: it was not stored as one.
    EXPECT_EQ(esito.riportati.muIvaNonVersMin, Valuta());
}

// With the quarterly field shown, the month's row takes the first paid amount and the quarter's
// row the second; with it hidden both take the first.
TEST(RigaRiep, VersatoPerMeseEPerTrimestre)
{
    StatoRiep s;
    s.muImpMinVersIva = E("100");
    s.Slot(1).SommaOperazioni(Valuta(), Valuta(), E("500"), Valuta());
    s.Slot(2).SommaOperazioni(Valuta(), Valuta(), E("800"), Valuta());
    RichiestaRiep r;
    r.oiAnno = 2024;
    r.oiMese = 6;
    r.ouIvaVersata = E("450");
    r.ouIvaVersataTrim = E("790");
    PosizioneRiga pos;
    pos.piNumCom = 2;
    pos.piMese = 6;
    pos.pbMensile = true;
    for (const bool visibile : {true, false}) {
        r.obVersataTrimVisibile = visibile;
        pos.piEleVet = 1;
        EXPECT_EQ(ChiRiep::ComponiRiga(r, s, pos, Decimali).riga.ImpVersato, E("450"));
        pos.piEleVet = 2;
        EXPECT_EQ(ChiRiep::ComponiRiga(r, s, pos, Decimali).riga.ImpVersato, E(visibile ? "790" : "450"));
    }
}

struct CasoAnnuale {
    const char *nome;
    const char *deb, *cred, *creditoAnnoPrec;
    const char *interessiAnno, *interessiVersati, *versatoNellAnno;
    const char *dovuta, *credito, *interessiDaVersare, *daVersare;
};

const CasoAnnuale Annuali[] = {
    // In debt: the VAT left to pay after the year's payments, which held the periods' 20,00 of interest
    // (2.500,00 - 1.980,00), with the interest still owed (10,00).
    {"ADebito", "10000", "7000", "500", "30", "20", "2000", "2500", "0", "10", "530"},
    // More interest paid in the periods than the year's: nothing more, never below 0; the 13,45 paid
    // with the periods is no VAT paid (2.500,00 - 1.986,55).
    {"InteressiGiaVersati", "10000", "7000", "500", "8.05", "13.45", "2000", "2500", "0", "0", "513.45"},
    // In credit: the credit is kept in IvaCreditoPer; only the interest still owed is to pay.
    {"ACredito", "7000", "9000", "500", "12", "2", "0", "0", "2500", "10", "10"},
    // The periods paid 2.560,00 of VAT (2.600,00 less 40,00 of interest) where the year owed 2.500,00:
    // 60,00 of credit and nothing to pay, the year's interest (30,00) being below what was paid. It
    // stored -60,00 to pay and no credit.
    {"VersatoOltreIlDovuto", "10000", "7000", "500", "30", "40", "2600", "2500", "60", "0", "0"},
    // A year in credit whose months paid 1.000,00: the credit is what it paid beyond what it owed.
    {"ACreditoConVersamenti", "7000", "9000", "500", "0", "0", "1000", "0", "3500", "0", "0"},
};

class RigaAnnuale : public ::testing::TestWithParam<CasoAnnuale>
{
};

TEST_P(RigaAnnuale, SaldoDellAnno)
{
    const CasoAnnuale &c = GetParam();
    RichiestaRiep r;
    r.oiAnno = 2024;
    r.obAnnuale = true;
    StatoRiep s;
    s.muCreditoAnnoPrec = E(c.creditoAnnoPrec);
    SlotRiep &anno = s.Slot(1);
    anno.SommaOperazioni(Valuta(), Valuta(), E(c.deb), E(c.cred));
    anno.muInteressi = E(c.interessiVersati);
    anno.muImpVersato = E(c.versatoNellAnno);
    PosizioneRiga pos;
    pos.piNumCom = 98;
    pos.pbMeseTrimUnico = true;
    pos.puInteressi = E(c.interessiAnno);
    const RigaRiep g = ChiRiep::ComponiRiga(r, s, pos, Decimali).riga;
    EXPECT_EQ(g.NumCom, 98);
    EXPECT_FALSE(g.Modulo.has_value());
    EXPECT_EQ(g.IvaDovutaPer, E(c.dovuta));
    EXPECT_EQ(g.IvaCreditoPer, E(c.credito));
    EXPECT_EQ(g.Interessi, E(c.interessiVersati));
    EXPECT_EQ(g.IvaDichPerImp8, E(c.interessiDaVersare));
    EXPECT_EQ(g.ImpVersato, E(c.versatoNellAnno));
    EXPECT_EQ(g.ImpDaVersare, E(c.daVersare));
    EXPECT_FALSE(g.IvaNonVersMin.has_value());
    EXPECT_FALSE(g.CreditoCompRimasto.has_value());
}

INSTANTIATE_TEST_SUITE_P(Tabella, RigaAnnuale, ::testing::ValuesIn(Annuali),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace

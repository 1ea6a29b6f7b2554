// The return lines of a period computed from the kind totals and the stored earlier periods of a
// real company database, each figure checked by hand against the periodic communication.
#include "Art74Ter.h"
#include "AziendaLiquidazione.h"
#include "LiquidazioneIva.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <gtest/gtest.h>

using namespace ChiuIva;

namespace
{

Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

// Every case runs on SQLite and, when SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
class CalcolaLiquidazioneTest : public SuMotore<bool>
{
protected:
    void PreparaCaso() override
    {
        azienda = std::make_unique<AziendaLiquidazione>(GetParam());
        for (const QString &k : {ChiaveTotVen, ChiaveTotAcq, ChiaveTotCor})
            tot.AddChiuIvaTot(k);
        dati.ClearDati();
    }

    RichiestaLiquidazione Richiesta(int anno, int periodo, const QString &tipoLiq,
                                    TipoChiusura chiusura = TipoChiusura::Periodica)
    {
        RichiestaLiquidazione r;
        r.periodo.anno = qint16(anno);
        r.periodo.attivita = AziendaLiquidazione::Att;
        r.periodo.periodo = qint16(periodo);
        r.periodo.tipoChiusura = chiusura;
        r.tipoLiq = tipoLiq;
        r.lireEuro = "E";
        r.impMinVersIva = ImportoMinimoLegale(anno, u"E");
        r.incrIvaTrim = tipoLiq == "T" ? 1 : 0;
        r.decimali = {0, 2, "N"};
        return r;
    }

    EsitoLiquidazione Calcola(const RichiestaLiquidazione &r)
    {
        const EsitoLiquidazione esito = CalcolaLiquidazione(az().dbc, az().conn, r, tot, dati);
        EXPECT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        return esito;
    }

    scChiuIvaTot &V() { return *tot.ogChiuIvaTot(ChiaveTotVen); }
    scChiuIvaTot &A() { return *tot.ogChiuIvaTot(ChiaveTotAcq); }
    scChiuIvaTot &C() { return *tot.ogChiuIvaTot(ChiaveTotCor); }

    // The periodic communication's VP14: VP6 (VP12 with its sign) + VP7 - VP8 - VP9 - VP10 - VP11
    // + VP12 - VP13.
    Valuta Vp14Comunicazione() const
    {
        return dati.ouVP12Deb - dati.ouVP12Cre + dati.ouVP15Deb - dati.ouVP15Cre - dati.ouVP16 -
               dati.ouVersAutoUE - dati.ouVP18 + dati.ouVP19 - dati.ouVP20;
    }

    std::unique_ptr<AziendaLiquidazione> azienda;
    AziendaLiquidazione &az() { return *azienda; }
    scChiuIve tot;
    scChiuIvaDati dati;
};

TEST_P(CalcolaLiquidazioneTest, OperazioniAttiveEPassiveDaiTotaliPerTipo)
{
    V().ouImponibile = E("10000");
    V().ouImponibEseOpAttive = E("500");
    V().ouImponibCee = E("1000"); // intra-EU supplies come out of VP1
    V().ouImponibSosp = E("300");
    V().ouImponibSospIncPag = E("200");
    V().ouImponibIvaCassa = E("400");
    V().ouImponibIvaCassaIncPag = E("100");
    V().ouImponibSplitPay = E("250");
    V().ouImponibEseCessIntra = E("1000");
    C().ouImponibile = E("2000");
    C().ouImponibEseOpAttive = E("50");
    A().ouImponibile = E("6000");
    A().ouImponibEseOpAttive = E("100");
    A().ouImponibCee = E("700");
    A().ouImponibSosp = E("200");
    A().ouImponibSospIncPag = E("50");
    A().ouImponibND = E("300");
    A().ouImponibRevCha = E("400");
    A().ouImponibImpNoCee = E("150");
    A().ouImponibImpRsm = E("60");
    A().ouImponibIvaCassa = E("80");
    A().ouImponibIvaCassaIncPag = E("30");
    A().ouImponibEsenteIntraCee = E("120");
    A().ouImponibEsenteRevCha = E("30");

    RichiestaLiquidazione r = Richiesta(2024, 3, "M");
    r.ventilazione = {{22, E("600"), E("60"), E("1000"), E("220")},
                      {10, E("400"), E("40"), E("500"), E("50")}};
    r.margineLordo = E("100"); // a gross margin of 100,00 whose taxable part is 82,00
    r.imponibileMarg = E("82");
    r.imponibAcqMarg = E("90");
    Calcola(r);

    // 10.000 + 500 - 1.000 + 300 - 200 + 400 - 100 + 250 = 10.150; + margin 82; + receipts 2.000,
    // ventilated 1.000 + 500 and exempt 50.
    EXPECT_EQ(dati.ouVP10pAtt, E("13782"));
    EXPECT_EQ(dati.ouVP1CessIntra, E("1000"));
    // 6.000 + 100 + 700 + 200 - 50 + 300 + 400 + 150 + 60 + 80 - 30 + margin purchases 90.
    EXPECT_EQ(dati.ouVP2OpPass, E("8000"));
    EXPECT_EQ(dati.ouVP2AcqIntra, E("820"));
    EXPECT_EQ(dati.ouVP2AcqRevCha, E("430"));
    EXPECT_EQ(dati.ouImponibXAliq(2), E("500"));
    EXPECT_EQ(dati.odAliquotaXIncDaVent(1), 22);
    EXPECT_EQ(dati.ouImponibXAliq(3), Valuta());

    // A gross margin of zero or below adds nothing.
    r.margineLordo = Valuta();
    Calcola(r);
    EXPECT_EQ(dati.ouVP10pAtt, E("13700"));

    // Without kind totals the operations are zero, not what an earlier period left.
    tot.ClearChiuIvaTot();
    r.ventilazione.clear();
    dati.ClearDati();
    Calcola(r);
    EXPECT_EQ(dati.ouVP10pAtt, Valuta());
    EXPECT_EQ(dati.ouVP2OpPass, Valuta());
}

TEST_P(CalcolaLiquidazioneTest, RigheDelPeriodoConIPeriodiPrecedenti)
{
    az().DatiIva(2024, "M");
    az().Riga(2024, 1,
              {{"CreditIvaComp", az().M("200")},
               {"CredF24", az().M("100")},
               {"IvaDichPerImp6", 20.0},
               {"CredF24InfraAnn", 10.0},
               {"IvaDichPerCamp3", "S"}});
    // The previous month ended in credit by 500,00, 100,00 asked back and 50,00 set aside.
    az().Riga(2024, 2,
              {{"IvaCreditoPer", az().M("500")},
               {"CredRimb", az().M("100")},
               {"IvaDichPerImp6", 50.0},
               {"ImpDaVersare", az().M("0")},
               {"IvaDichPerCamp3", "N"}});
    az().Riga(2024, 3, {{"CreditIvaComp", az().M("99999")}}); // a later row never counts
    RichiestaLiquidazione r = Richiesta(2024, 3, "M");
    r.vp10 = E("2200");
    r.vp10NoArrot = E("2200.004");
    r.vp11 = E("1000");
    r.creditoInizioAnno = E("1000");
    r.banca = "0306";
    r.abiVersam = "03069";
    r.cabVersam = "01600";
    Calcola(r);

    EXPECT_EQ(dati.ouVP10, E("2200"));
    EXPECT_EQ(dati.ouVP10NoArrot, E("2200.004"));
    EXPECT_EQ(dati.ouVP12Deb, E("1200"));
    EXPECT_EQ(dati.ouVP12Cre, Valuta());
    EXPECT_EQ(dati.ouVP15Cre, E("350"));
    EXPECT_EQ(dati.ouVP15Deb, Valuta());
    // The year's credit of 1.000,00 less 200,00 used for VAT and 100,00 in F24 forms.
    EXPECT_EQ(dati.ouCreditoCompensabile, E("700"));
    EXPECT_FALSE(dati.obForzatoCredMesiPrec);
    // The period's debit 1.200,00 less the previous credit 350,00 is 850,00: the credit covers 700,00.
    EXPECT_EQ(dati.ouVP16, E("700"));
    EXPECT_EQ(dati.ouVP17Deb, E("150"));
    EXPECT_EQ(dati.ouVP17Cre, Valuta());
    EXPECT_EQ(dati.ouVP19, Valuta()); // a monthly payer owes no interest
    EXPECT_EQ(dati.ouVP20, Valuta());
    EXPECT_EQ(dati.ouVP21, E("150"));
    EXPECT_EQ(dati.ouVP21, std::max(Valuta(), Vp14Comunicazione()));
    EXPECT_EQ(dati.odCredInfraAccantTot, E("70"));
    EXPECT_EQ(dati.odCredF24InfraAnnTot, E("10"));
    EXPECT_EQ(dati.ouCreditoInizioAnno, E("1000"));
    EXPECT_EQ(dati.osVP22Banca, "0306");
    EXPECT_EQ(dati.osVP22ABI, "03069");
    EXPECT_EQ(dati.osVP22CAB, "01600");
    EXPECT_EQ(dati.oiPeriod, 3);
    EXPECT_EQ(dati.ouCredF24, Valuta());
}

TEST_P(CalcolaLiquidazioneTest, InteressiTrimestraliNelleRighe)
{
    az().DatiIva(2024, "T");
    RichiestaLiquidazione r = Richiesta(2024, 2, "T");
    r.vp10 = E("2000");
    r.vp11 = E("765.44");
    Calcola(r);
    EXPECT_EQ(dati.ouVP17Deb, E("1234.56"));
    EXPECT_EQ(dati.ouVP19, E("12.35")); // 1 % of 1.234,56 (art. 7 DPR 542/1999)
    EXPECT_EQ(dati.ouVP21, E("1246.91"));
    EXPECT_EQ(dati.ouVP21, std::max(Valuta(), Vp14Comunicazione()));

    // In credit: no interest and nothing to pay, whatever the advance.
    r.vp11 = E("3000");
    Calcola(r);
    EXPECT_EQ(dati.ouVP17Cre, E("1000"));
    EXPECT_EQ(dati.ouVP19, Valuta());
    EXPECT_EQ(dati.ouVP21, Valuta());
}

TEST_P(CalcolaLiquidazioneTest, DebitoSottoIlMinimoRiportato)
{
    struct Caso {
        const char *descrizione;
        int anno;
        const char *tipoLiq;
        int periodo;
        const char *daVersare;
        const char *interessi;
        const char *vp15Deb;
    };
    const QList<Caso> casi = {
        {"equal to the minimum of 2023: carried", 2023, "M", 5, "25.82", "0", "25.82"},
        {"one cent more: paid", 2023, "M", 5, "25.83", "0", "0"},
        {"nothing to pay carries nothing", 2023, "M", 5, "0", "0", "0"},
        {"equal to the minimum of 2024: carried", 2024, "M", 5, "100", "0", "100"},
        {"one cent over 100,00", 2024, "M", 5, "100.01", "0", "0"},
        {"November 2023 went into December", 2023, "M", 12, "20", "0", "20"},
        {"November 2024 is due by 16 December", 2024, "M", 12, "20", "0", "0"},
        {"a quarter under the minimum, without its interest", 2024, "T", 3, "60", "0.59", "59.41"},
        {"the third quarter of 2024 is paid with it", 2024, "T", 4, "60", "0.59", "0"},
        {"the third quarter of 2023 was carried", 2023, "T", 4, "20", "0", "20"},
    };
    for (const Caso &c : casi) {
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(c.anno, c.tipoLiq);
        caso.Riga(c.anno, c.periodo - 1,
                  {{"IvaCreditoPer", caso.M("0")},
                   {"IvaDovutaPer", caso.M(c.daVersare)},
                   {"ImpDaVersare", caso.M(c.daVersare)},
                   {"Interessi", caso.M(c.interessi)}});
        RichiestaLiquidazione r = Richiesta(c.anno, c.periodo, c.tipoLiq);
        r.incrIvaTrim = 0;
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(dati.ouVP15Deb, E(c.vp15Deb)) << c.descrizione;
        EXPECT_EQ(dati.ouVP17Deb, E(c.vp15Deb)) << c.descrizione;
        EXPECT_EQ(dati.ouVP21, E(c.vp15Deb)) << c.descrizione;
    }
}

// The carry threshold is the stored minimum, never above the legal one (art. 1 c.4 DPR 100/1998:
// 25,82 up to 2023, 100,00 from 2024): a stored 150,00 defers no amount the law wants paid.
TEST_P(CalcolaLiquidazioneTest, MinimoMemorizzatoMaiSopraIlLegale)
{
    struct Caso {
        const char *descrizione;
        int anno;
        const char *memorizzato;
        const char *daVersare;
        const char *soglia;
        const char *vp15Deb;
    };
    const QList<Caso> casi = {
        {"120,00 is over the 100,00 of 2024 whatever is stored", 2024, "150", "120", "100", "0"},
        {"100,00 is carried", 2024, "150", "100", "100", "100"},
        {"a stored minimum under the legal one stands", 2024, "50", "80", "50", "0"},
        {"30,00 is over the 25,82 of 2023", 2023, "100", "30", "25.82", "0"},
    };
    for (const Caso &c : casi) {
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(c.anno, "M");
        caso.Riga(c.anno, 4,
                  {{"IvaCreditoPer", caso.M("0")},
                   {"IvaDovutaPer", caso.M(c.daVersare)},
                   {"ImpDaVersare", caso.M(c.daVersare)}});
        RichiestaLiquidazione r = Richiesta(c.anno, 5, "M");
        r.impMinVersIva = E(c.memorizzato);
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(dati.ouImpMinVersIva, E(c.soglia)) << c.descrizione;
        EXPECT_EQ(dati.ouVP15Deb, E(c.vp15Deb)) << c.descrizione;
    }
}

// The mark of the periods that forced the year's credit (IvaDichPerCamp3) read as every flag is
// (DbDialetto::Indicatore): a blank before or after it and lower case are "S", as the summary
// settlement reads it. Read raw, a blank made a forced period unforced and the credit no longer the
// year's. A mark the rule cannot read (a tab after the letter, a letter that is no mark) was taken for
// "not forced": the computation now stops, naming the first period that holds one and its mark.
TEST_P(CalcolaLiquidazioneTest, IlContrassegnoDelCreditoForzatoSiLeggeComeOgniIndicatore)
{
    const struct {
        const char *contrassegno;
        bool forzato;
        bool nominato;
    } casi[] = {{"S", true, false},   {" S", true, false}, {"S ", true, false}, {"s", true, false},
                {"S\t", false, true}, {"X", false, true},  {"N", false, false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << "IvaDichPerCamp3 '" << c.contrassegno << "'");
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(2024, "M");
        for (int mese : {1, 2})
            caso.Riga(2024, mese, {{"CreditIvaComp", caso.M("100")}, {"IvaDichPerCamp3", c.contrassegno}});
        RichiestaLiquidazione r = Richiesta(2024, 3, "M");
        r.creditoInizioAnno = E("1000");
        r.vp10 = E("1500");
        r.vp11 = E("1000");
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        if (c.nominato) {
            EXPECT_EQ(esito.piEsito, 1);
            // The stored row's mark named alone, in no step's words.
            EXPECT_EQ(esito.psMsgErrore,
                      QStringLiteral(
                          "Liquidazione memorizzata del periodo 1: l'indicatore IvaDichPerCamp3 '%1' non è"
                          " né 'S' né 'N'")
                          .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(c.contrassegno))));
            continue;
        }
        ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(dati.obForzatoCredMesiPrec, c.forzato);
        // The year's 1.000,00 less the 200,00 the two months used.
        EXPECT_EQ(dati.ouCreditoCompensabile, E("800"));
    }
}

// April ended in credit by 726,81, stored as every store of a period writes it (its result, the credit
// it carries, nothing asked back or set aside); May's own debit is 1.007,66, so May pays 280,85. A credit
// the store always writes found Null or blank (or its period no period), April's credit was read as 0:
// May stored 1.007,66 to pay with no word. It is now named and nothing is computed.
TEST_P(CalcolaLiquidazioneTest, IlCreditoRiportatoVuotoSiNomina)
{
    const bool pg = GetParam();
    const struct {
        const char *nome;
        const char *sql; // the damage to April's row; nullptr: the sound row
        const char *detto;
        bool sqlite;
        bool postgres;
    } casi[] = {
        {"sound", nullptr, nullptr, true, true},
        {"credit Null", "UPDATE IvaDichPeriod SET IvaCreditoPer = NULL WHERE Periodo = 4",
         "Liquidazione memorizzata del periodo 4: l'importo IvaCreditoPer è vuoto", true, true},
        {"credit blank", "UPDATE IvaDichPeriod SET IvaCreditoPer = '' WHERE Periodo = 4",
         "Liquidazione memorizzata del periodo 4: l'importo IvaCreditoPer '' non è un numero", true, false},
        {"credit asked back Null", "UPDATE IvaDichPeriod SET CredRimb = NULL WHERE Periodo = 4",
         "Liquidazione memorizzata del periodo 4: l'importo CredRimb è vuoto", true, true},
        {"period blank", "UPDATE IvaDichPeriod SET Periodo = '' WHERE Periodo = 4",
         "anno 2024 periodo '': il periodo '' non è un periodo di liquidazione", true, false},
        {"period no period", "UPDATE IvaDichPeriod SET Periodo = 0 WHERE Periodo = 4",
         "anno 2024 periodo '0': il periodo '0' non è un periodo di liquidazione", true, true},
    };
    for (const auto &c : casi) {
        if (!(pg ? c.postgres : c.sqlite))
            continue;
        SCOPED_TRACE(c.nome);
        AziendaLiquidazione caso(pg);
        caso.DatiIva(2024, "M");
        caso.Riga(2024, 4,
                  {{"DebRisultPeriodo", caso.M("0")},
                   {"CredRisultPeriodo", caso.M("726.81")},
                   {"IvaCreditoPer", caso.M("726.81")},
                   {"IvaDovutaPer", caso.M("0")},
                   {"CredRimb", caso.M("0")},
                   {"IvaDichPerImp6", caso.M("0")},
                   {"ImpDaVersare", caso.M("0")}});
        if (c.sql)
            caso.Esegui(QString::fromUtf8(c.sql));
        RichiestaLiquidazione r = Richiesta(2024, 5, "M");
        r.vp10 = E("2007.66");
        r.vp11 = E("1000");
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        if (!c.detto) {
            ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
            EXPECT_EQ(dati.ouVP15Cre, E("726.81"));
            EXPECT_EQ(dati.ouVP21, E("280.85"));
            continue;
        }
        EXPECT_EQ(esito.piEsito, 1) << "VP21 " << dati.ouVP21.aTesto().toStdString();
        EXPECT_TRUE(esito.psMsgErrore.contains(QString::fromUtf8(c.detto)))
            << esito.psMsgErrore.toStdString();
    }
}

// With an opening credit every stored period of the year is read back for the part of it the period
// took: a credit carried found Null in a period before the previous one was read as 0, with no word.
TEST_P(CalcolaLiquidazioneTest, IlCreditoDiUnPeriodoPrimaDelPrecedenteVuotoSiNomina)
{
    for (const bool danno : {false, true}) {
        SCOPED_TRACE(danno ? "January's credit Null" : "sound");
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(2024, "M");
        for (const int periodo : {1, 2})
            caso.Riga(2024, periodo,
                      {{"DebRisultPeriodo", caso.M("0")},
                       {"CredRisultPeriodo", caso.M("200")},
                       {"CreditoPrec", caso.M(periodo == 1 ? "0" : "200")},
                       {"IvaCreditoPer", caso.M(periodo == 1 ? "200" : "400")},
                       {"IvaDovutaPer", caso.M("0")},
                       {"CredRimb", caso.M("0")},
                       {"IvaDichPerImp6", caso.M("0")},
                       {"ImpDaVersare", caso.M("0")}});
        if (danno)
            caso.Esegui(QStringLiteral("UPDATE IvaDichPeriod SET IvaCreditoPer = NULL WHERE Periodo = 1"));
        RichiestaLiquidazione r = Richiesta(2024, 3, "M");
        r.creditoInizioAnno = E("1000");
        r.vp10 = E("1100");
        r.vp11 = E("1000");
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        if (!danno) {
            EXPECT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
            continue;
        }
        EXPECT_EQ(esito.piEsito, 1) << "VP21 " << dati.ouVP21.aTesto().toStdString();
        EXPECT_TRUE(esito.psMsgErrore.contains(
            QStringLiteral("Liquidazione memorizzata del periodo 1: l'importo IvaCreditoPer è vuoto")))
            << esito.psMsgErrore.toStdString();
    }
}

TEST_P(CalcolaLiquidazioneTest, CreditoCompensabileDellAnno)
{
    struct Caso {
        const char *descrizione;
        int periodo;
        const char *credito;
        const char *usatoIva;
        const char *usatoF24;
        const char *vp12;
        const char *compensabile;
        const char *vp16;
        bool forzato;
    };
    const QList<Caso> casi = {
        {"first period, debit under the credit", 1, "1000", "0", "0", "300", "1000", "300", true},
        {"first period, debit over the credit", 1, "1000", "0", "0", "1500", "1000", "1000", true},
        {"earlier periods used more than the credit", 4, "5000", "3000", "2500", "800", "0", "0", false},
        {"no credit at the start of the year", 4, "0", "3000", "0", "800", "0", "0", false},
        {"a period in credit uses none", 4, "1000", "0", "0", "-200", "1000", "0", false},
    };
    for (const Caso &c : casi) {
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(2024, "M");
        if (c.periodo > 1)
            caso.Riga(2024, 1, {{"CreditIvaComp", caso.M(c.usatoIva)}, {"CredF24", caso.M(c.usatoF24)}});
        RichiestaLiquidazione r = Richiesta(2024, c.periodo, "M");
        r.creditoInizioAnno = E(c.credito);
        r.vp10 = E("1000") + E(c.vp12);
        r.vp11 = E("1000");
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(dati.ouCreditoCompensabile, E(c.compensabile)) << c.descrizione;
        EXPECT_EQ(dati.ouVP16, E(c.vp16)) << c.descrizione;
        EXPECT_EQ(dati.obForzatoCredMesiPrec, c.forzato) << c.descrizione;
    }
}

TEST_P(CalcolaLiquidazioneTest, ChiusuraAnnualeMensile)
{
    az().DatiIva(2024, "M");
    az().Riga(2024, 3,
              {{"VarImpPrecDeb", az().M("100")},
               {"IvaNonVersPrec", az().M("40")},
               {"CreditIvaComp", az().M("50")},
               {"CredF24", az().M("20")},
               {"ImpVersato", az().M("1000")},
               {"CredF24InfraAnn", 5.0},
               {"IvaDichPerImp6", 30.0}});
    az().Riga(2024, 12,
              {{"AccontoVers", az().M("300")},
               {"ImpVersato", az().M("800")},
               {"CredRimb", az().M("150")},
               {"IvaDichPerImp6", 10.0}});
    // The annual rows never enter the year's sums.
    for (int annuale : {13, 98})
        az().Riga(2024, annuale,
                  {{"ImpVersato", az().M("99999")},
                   {"AccontoVers", az().M("99999")},
                   {"VarImpPrecDeb", az().M("99999")},
                   {"CredRimb", az().M("99999")}});
    RichiestaLiquidazione r = Richiesta(2024, 0, "M", TipoChiusura::Annuale);
    r.vp10 = E("5000");
    r.vp11 = E("3000");
    r.imponibTrasp = E("700");
    r.impostaTrasp = E("154");
    Calcola(r);

    EXPECT_EQ(dati.ouVP13Deb, E("100"));
    EXPECT_EQ(dati.ouVP14Deb, E("40"));
    EXPECT_EQ(dati.ouVP16, E("50"));
    EXPECT_EQ(dati.ouCredF24, E("20"));
    EXPECT_EQ(dati.ouVP15Deb, Valuta());
    EXPECT_EQ(dati.ouVP20DiCuiAcconto, E("300"));
    EXPECT_EQ(dati.ouVP20, E("2100"));
    EXPECT_EQ(dati.ouVP30, E("150"));
    EXPECT_EQ(dati.odCredF24InfraAnn, E("5"));
    EXPECT_EQ(dati.odCredInfraAccantTot, E("40"));
    EXPECT_EQ(dati.odCredF24InfraAccant, E("35"));
    // VP17 leaves VP13 and VP14 out: 2.000,00 less the 50,00 of credit used.
    EXPECT_EQ(dati.ouVP17Deb, E("1950"));
    // Paid 2.100,00 against 1.950,00 due: an overpayment is no amount to pay.
    EXPECT_EQ(dati.ouVP21, Valuta());
    EXPECT_EQ(dati.ouImponibTrasp, E("700"));
    EXPECT_EQ(dati.ouImpostaTrasp, E("154"));
}

// A quarterly payer's fourth quarter is paid with the annual return, its balance bearing the 1 %
// there once (art. 7 DPR 542/1999), unless "Tener conto dell'IVA versata nel 4o trimestre" says it
// was paid already: its payment and its interest go together, in the year's sums or out of them.
TEST_P(CalcolaLiquidazioneTest, ChiusuraAnnualeTrimestrale)
{
    az().DatiIva(2024, "T");
    for (int t = 1; t <= 4; ++t)
        az().Riga(2024, t,
                  {{"ImpVersato", az().M("100")},
                   {"Interessi", az().M("1")},
                   {"AccontoVers", az().M(t == 4 ? "50" : "0")}});
    RichiestaLiquidazione r = Richiesta(2024, 0, "T", TipoChiusura::Annuale);
    r.vp10 = E("2000");
    r.vp11 = E("1600");
    Calcola(r);
    // The interest of the first three quarters, paid with them; the fourth's is the annual one.
    EXPECT_EQ(dati.ouVP19, E("3"));
    EXPECT_EQ(dati.ouVP20DiCuiAcconto, E("50"));
    // 300,00 paid with the first three quarters (their interest in it) and the 50,00 advance.
    EXPECT_EQ(dati.ouVP20, E("350"));
    // 400,00 due in the year + 3,00 interest already counted in the payments - 350,00 paid: the
    // fourth quarter's 53,00, on which the return adds its 1 %.
    EXPECT_EQ(dati.ouVP17Deb, E("400"));
    EXPECT_EQ(dati.ouVP21, E("53"));

    r.tenerConto = true;
    Calcola(r);
    EXPECT_EQ(dati.ouVP19, E("4"));
    EXPECT_EQ(dati.ouVP20, E("450"));
    EXPECT_EQ(dati.ouVP21, Valuta());
}

// A quarter whose amount is carried under the minimum payment pays nothing and owes no interest;
// the quarter that pays adds 1 % to all it pays, the carried amount included; the year sums the
// stored interest once (art. 7 c.1 lett. a DPR 542/1999, art. 1 c.4 DPR 100/1998).
TEST_P(CalcolaLiquidazioneTest, InteressiDelTrimestreRiportatoSottoIlMinimo)
{
    az().DatiIva(2024, "T");
    // The second quarter owes 60,00: under the 100,00 of 2024 it is carried, without interest.
    RichiestaLiquidazione r = Richiesta(2024, 2, "T");
    r.vp10 = E("260");
    r.vp11 = E("200");
    Calcola(r);
    EXPECT_EQ(dati.ouVP17Deb, E("60"));
    EXPECT_EQ(dati.ouVP19, Valuta());
    EXPECT_EQ(dati.ouVP21, E("60"));
    az().Riga(2024, 2,
              {{"IvaCreditoPer", az().M("0")},
               {"IvaDovutaPer", az().M("60")},
               {"ImpDaVersare", az().M("60")},
               {"Interessi", az().M("0")}});

    // The third quarter owes 500,00 of its own and the 60,00 carried: 1 % of 560,00 is 5,60.
    r = Richiesta(2024, 3, "T");
    r.vp10 = E("1500");
    r.vp11 = E("1000");
    Calcola(r);
    EXPECT_EQ(dati.ouVP15Deb, E("60"));
    EXPECT_EQ(dati.ouVP19, E("5.6"));
    EXPECT_EQ(dati.ouVP21, E("565.6"));
    az().Riga(2024, 3,
              {{"IvaDovutaPer", az().M("560")},
               {"ImpDaVersare", az().M("565.6")},
               {"ImpVersato", az().M("565.6")},
               {"Interessi", az().M("5.6")}});

    // From 2024 the third quarter is paid whatever its amount: 30,00 of its own and the 60,00
    // carried, 1 % of 90,00 is 0,90.
    r.vp10 = E("230");
    r.vp11 = E("200");
    Calcola(r);
    EXPECT_EQ(dati.ouVP19, E("0.9"));
    EXPECT_EQ(dati.ouVP21, E("90.9"));

    // The year counts 5,60 once.
    r = Richiesta(2024, 0, "T", TipoChiusura::Annuale);
    r.tenerConto = true;
    Calcola(r);
    EXPECT_EQ(dati.ouVP19, E("5.6"));
}

// A return kept in lire carries under the 50.000 lire of its years, of which 25,82 euro is the
// conversion, not under 25,82 lire (art. 1 c.4 DPR 100/1998): April's 49.000 and 50.000 come back as
// May's debit, 51.000 was paid with April.
TEST_P(CalcolaLiquidazioneTest, MinimoDiUnAnnoInLire)
{
    const std::pair<const char *, const char *> casi[] = {
        {"49000", "49000"}, {"50000", "50000"}, {"51000", "0"}};
    for (const auto &[daVersare, vp15Deb] : casi) {
        AziendaLiquidazione caso(GetParam());
        caso.DatiIva(2000, "M");
        caso.Riga(2000, 4,
                  {{"IvaCreditoPer", caso.M("0")},
                   {"IvaDovutaPer", caso.M(daVersare)},
                   {"ImpDaVersare", caso.M(daVersare)}});
        RichiestaLiquidazione r = Richiesta(2000, 5, "M");
        r.lireEuro = "L";
        r.impMinVersIva = E("50000");
        dati.ClearDati();
        const EsitoLiquidazione esito = CalcolaLiquidazione(caso.dbc, caso.conn, r, tot, dati);
        ASSERT_EQ(esito.piEsito, 0) << esito.psMsgErrore.toStdString();
        EXPECT_EQ(dati.ouImpMinVersIva, E("50000")) << daVersare;
        EXPECT_EQ(dati.ouVP15Deb, E(vp15Deb)) << daVersare;
        EXPECT_EQ(dati.ouVP21, E(vp15Deb)) << daVersare;
    }
}

TEST_P(CalcolaLiquidazioneTest, DichiarazioneInLire)
{
    az().DatiIva(2001, "M");
    V().ouImponibile = E("1234567");
    A().ouImponibile = E("2345499");
    RichiestaLiquidazione r = Richiesta(2001, 1, "M");
    r.lireEuro = "l";
    r.vp10 = E("1000400");
    Calcola(r);
    EXPECT_EQ(dati.ouVP10pAtt, E("1235000"));
    EXPECT_EQ(dati.ouVP2OpPass, E("2345000"));
    EXPECT_EQ(dati.ouVP17Deb, E("1000000"));

    r.lireEuro = "E";
    Calcola(r);
    EXPECT_EQ(dati.ouVP10pAtt, E("1234567"));
    EXPECT_EQ(dati.ouVP17Deb, E("1000400"));
}

TEST_P(CalcolaLiquidazioneTest, RiepilogativaArt74Ter)
{
    az().DatiIva(2024, "T", {{"Art74Ter", "S"}});
    az().Riga(2024, 2, {{"Art74CreCosto", 10.0}, {"Art74Imponibile", 2272.73}, {"Art74Imposta", 500.0}});
    RichiestaLiquidazione r = Richiesta(2024, 2, "T");
    r.periodo.art74Ter = "S";
    r.periodo.tipo74Ter = TipoChiusura74Ter::Riepilogativa;
    r.vp10 = E("1000");
    r.vp10NoArrot = E("1000");
    const EsitoLiquidazione esito = Calcola(r);
    EXPECT_EQ(dati.ouVP10, E("1500"));
    EXPECT_EQ(esito.vp10, E("1500"));
    EXPECT_EQ(esito.vp10NoArrot, E("1500"));
    EXPECT_EQ(dati.odArt74TerImposta, E("500"));
    EXPECT_EQ(dati.odArt74TerImponibile, E("2272.73"));

    r.periodo.periodo = 3; // the 74-ter run of the quarter was never stored
    dati.ClearDati();
    Calcola(r);
    EXPECT_EQ(dati.ouVP10, E("1000"));
    EXPECT_EQ(dati.odArt74TerImposta, Valuta());
}

// The summary closing of a 74-ter activity reads what the "Art. 74 Ter" closing stored: a period's
// once the last 74-ter period closed reaches it, the year's once its row 13 was stored by a
// definitive run or transmitted. A trial's row is no closing.
TEST_P(CalcolaLiquidazioneTest, ChiusuraArt74TerDefinitiva)
{
    az().DatiIva(2024, "T", {{"Art74Ter", "S"}, {"Art74UltPerElab", 2}});
    const auto definitiva = [this](int periodo) {
        const ChiusuraArt74Ter c =
            LeggiChiusuraArt74Ter(az().dbc, az().conn, 2024, AziendaLiquidazione::Att, qint16(periodo));
        EXPECT_EQ(c.errore, QString());
        return c.definitiva;
    };
    EXPECT_TRUE(definitiva(1));
    EXPECT_TRUE(definitiva(2));
    EXPECT_FALSE(definitiva(3));
    // The year: no row, a trial's row, a definitive one, a transmitted one.
    EXPECT_FALSE(definitiva(0));
    az().Riga(2024, 13, {{"DaTrasmettere", "N"}, {"Art74Imposta", 500.0}});
    EXPECT_FALSE(definitiva(0));
    az().Esegui("UPDATE IvaDichPeriod SET DaTrasmettere = 's' WHERE Periodo = 13");
    EXPECT_TRUE(definitiva(0));
    az().Esegui("UPDATE IvaDichPeriod SET DaTrasmettere = 'N', Protocollo = 'P1' WHERE Periodo = 13");
    EXPECT_TRUE(definitiva(0));
    // Another year's data, or none, close nothing.
    EXPECT_FALSE(LeggiChiusuraArt74Ter(az().dbc, az().conn, 2025, AziendaLiquidazione::Att, 1).definitiva);
    EXPECT_FALSE(LeggiChiusuraArt74Ter(az().dbc, az().conn, 2025, AziendaLiquidazione::Att, 0).definitiva);
}

TEST_P(CalcolaLiquidazioneTest, ErroriDelCalcolo)
{
    RichiestaLiquidazione r = Richiesta(2024, 2, "M");
    for (int i = 0; i < 21; ++i)
        r.ventilazione << AliquotaVentilata{double(i), E("1"), E("1"), E("1"), E("1")};
    EsitoLiquidazione esito = CalcolaLiquidazione(az().dbc, az().conn, r, tot, dati);
    EXPECT_EQ(esito.piEsito, 1);
    EXPECT_TRUE(
        esito.psMsgErrore.startsWith("Errore durante l'assegnazione dei dati da visualizzare: errore 9 "))
        << esito.psMsgErrore.toStdString();

    r.ventilazione.clear();
    az().Esegui("DROP TABLE IvaDichPeriod");
    esito = CalcolaLiquidazione(az().dbc, az().conn, r, tot, dati);
    EXPECT_EQ(esito.piEsito, 1);
    // The database's refusal has no number: its text follows the step's words.
    EXPECT_TRUE(esito.psMsgErrore.startsWith("Errore durante l'assegnazione dei dati da visualizzare: "))
        << esito.psMsgErrore.toStdString();
    EXPECT_TRUE(esito.psMsgErrore.contains("IvaDichPeriod", Qt::CaseInsensitive))
        << esito.psMsgErrore.toStdString();
    EXPECT_FALSE(esito.psMsgErrore.contains("errore 0")) << esito.psMsgErrore.toStdString();
}

TEST_P(CalcolaLiquidazioneTest, RistampaDellaRigaMemorizzata)
{
    az().DatiIva(2024, "M");
    az().RigaMemorizzata(2024, 4,
                         {{"OpAttive", az().M("13782")},
                          {"CessIntra", az().M("1000")},
                          {"IvaDebPeriodo", az().M("2200")},
                          {"IvaCredPeriodo", az().M("1000")},
                          {"DebRisultPeriodo", az().M("1200")},
                          {"IvaDovutaPer", az().M("150")},
                          // Written by every store of a period's figures, and carried by the next period.
                          {"IvaCreditoPer", az().M("0")},
                          {"CredRimb", az().M("0")},
                          {"IvaDichPerImp6", az().M("0")},
                          {"ImpDaVersare", az().M("150")},
                          {"ImpVersato", az().M("150")},
                          {"IvaDichPerImp7", 321.5},
                          {"IvaDichPerCamp3", "s"},
                          {"IvaDichPerCamp7", "2"},
                          {"AccontoVers", az().M("0")},
                          {"CredF24InfraAnn", 12.0}});
    V().ouImponibile = E("50000"); // today's entries differ from the stored ones
    RichiestaLiquidazione r = Richiesta(2024, 4, "M");
    r.periodo.tipoElab = TipoElab::Ristampa;
    r.vp10 = E("9999");
    r.banca = "0306";
    const EsitoLiquidazione esito = Calcola(r);

    EXPECT_EQ(dati.ouVP10pAtt, E("13782"));
    EXPECT_EQ(dati.ouVP1CessIntra, E("1000"));
    EXPECT_EQ(dati.ouVP10, E("2200"));
    EXPECT_EQ(dati.ouVP12Deb, E("1200"));
    EXPECT_EQ(dati.ouVP17Deb, E("150"));
    EXPECT_EQ(dati.ouVP21, E("150"));
    EXPECT_EQ(dati.ouVP22, E("150"));
    EXPECT_EQ(dati.odCredF24InfraAnn, E("12"));
    EXPECT_TRUE(dati.obForzatoCredIniAnno);
    EXPECT_EQ(dati.osMetodoAcconto, "2");
    ASSERT_TRUE(esito.creditoDiCosto);
    EXPECT_EQ(*esito.creditoDiCosto, E("321.5"));
    // Amounts stored as 0, and the bank and date a payment leaves without a value, read as 0 or empty,
    // not as the computed or default values.
    EXPECT_EQ(dati.ouVP2OpPass, Valuta());
    EXPECT_EQ(dati.ouVP19, Valuta());
    EXPECT_TRUE(dati.osVP22Banca.isEmpty());
    EXPECT_TRUE(dati.ovDataVersam.isNull());
    EXPECT_FALSE(dati.obOpStraordinarie);

    r.periodo.periodo = 5;
    const QString prima = az().Valore("SELECT COUNT(*) FROM IvaDichPeriod").toString();
    const EsitoLiquidazione mancante = CalcolaLiquidazione(az().dbc, az().conn, r, tot, dati);
    EXPECT_EQ(mancante.piEsito, 1);
    EXPECT_TRUE(mancante.ristampaMancante);
    EXPECT_EQ(mancante.psMsgErrore,
              "Non e' ancora stato elaborato il periodo 5 impossibile fare la RISTAMPA");
    EXPECT_EQ(az().Valore("SELECT COUNT(*) FROM IvaDichPeriod").toString(), prima);

    // A mark the flag rule cannot read is named, not reprinted as "N".
    for (const char *scritto : {"N\t", "X"}) {
        SCOPED_TRACE(scritto);
        az().Esegui(QStringLiteral("UPDATE IvaDichPeriod SET IvaDichPerCamp6 = '%1' WHERE Periodo = 4")
                        .arg(QString::fromLatin1(scritto)));
        r.periodo.periodo = 4;
        const EsitoLiquidazione illeggibile = CalcolaLiquidazione(az().dbc, az().conn, r, tot, dati);
        EXPECT_EQ(illeggibile.piEsito, 1);
        EXPECT_EQ(
            illeggibile.psMsgErrore,
            QStringLiteral("La liquidazione memorizzata del periodo 4 non si può ristampare: l'indicatore"
                           " IvaDichPerCamp6 '%1' non è né 'S' né 'N'")
                .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(scritto))));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, CalcolaLiquidazioneTest, testing::Values(false, true), NomeDelMotore());

} // namespace

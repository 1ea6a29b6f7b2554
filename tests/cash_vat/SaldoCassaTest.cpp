#include "ErroreIva.h"
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace
{
// A header's balance and expiry, the insolvency windows, recording and removing collections;
// run as simulations, on SQLite and on PostgreSQL.
class SaldoCassa : public ProvaCassa
{
protected:
    void SetUp() override
    {
        ProvaCassa::SetUp();
        if (!az)
            return;
        Motore(true);
        // A sale of 1.000,00 + 220,00 on 10/02/2024 in the monthly book: due on 10/02/2025.
        az->Testata(1, "7", QDate(2024, 2, 10), E("1220"), {{"22", E("1000"), E("220")}}, "N", true);
    }

    TestataCassa Tes(int identif = 1)
    {
        return *TestataCassa::Leggi(az->az.db(), stato.tabCassaTes, identif);
    }
    MotoreCassa::Pagamento Incasso(Valuta importo, qint32 numReg, const QDate &data = QDate(2024, 5, 20))
    {
        MotoreCassa::Pagamento p;
        p.importo = importo;
        p.dareAvere = "A";
        p.annoReg = static_cast<qint16>(data.year());
        p.numReg = numReg;
        p.rigReg = 1;
        p.annoPer = static_cast<qint16>(data.year());
        p.periodo = static_cast<qint16>(data.month());
        p.gruppo = "20";
        p.mastro = "01";
        p.conto = "0001";
        p.dataPag = data;
        p.dataScad = QDate(2025, 2, 10);
        return p;
    }
    // VAT allocated to the header, by collections or by expiry.
    Valuta Iva(const QString &passato = {}, int identif = 1)
    {
        return az->Importo(
            "SELECT SUM(Imposta) FROM MovPnCassaIncDetApp WHERE Identif = " + QString::number(identif) +
            (passato.isEmpty() ? QString() : " AND PassatoAnno = '" + passato + "'"));
    }
    bool Saldo(TestataCassa &t) { return motore->AggSaldoTesCassa(t, {}, {}, t.tipoReg); }
};

TEST_P(SaldoCassa, FinestreDiProceduraConcorsuale)
{
    const QDate saldo(2014, 3, 10);
    const struct {
        const char *da, *a, *pag;
        int esito;
        QDate scadenza;
    } casi[] = {
        {"", "", "2015-01-01", 0, saldo},
        {"2014-01-01", "2014-06-30", "2014-06-30", 2, QDate(2014, 6, 30)},
        {"2014-01-01", "2014-06-30", "2014-01-01", 2, QDate(2014, 6, 30)},
        {"2014-01-01", "2014-06-30", "2013-12-31", 0, QDate(2014, 6, 30)},
        {"2014-01-01", "2014-06-30", "2014-07-01", 0, QDate(2014, 6, 30)},
        {"2014-04-01", "2014-06-30", "2014-05-01", -1, saldo},
        {"2014-01-01", "", "2030-01-01", 2, QDate(2999, 1, 1)},
        {"2014-01-01", "", "2013-12-31", 0, QDate(2999, 1, 1)},
        {"2014-01-01", "2014-02-01", "2014-01-15", 2, saldo},
        {"2014-03-10", "2014-03-10", "2014-03-10", 2, saldo},
    };
    for (const auto &c : casi) {
        QDate scadenza;
        const QDate da = QDate::fromString(c.da, Qt::ISODate), a = QDate::fromString(c.a, Qt::ISODate);
        EXPECT_EQ(
            motore->CalcDataProcConc(da, a, saldo, QDate::fromString(c.pag, Qt::ISODate), "V", scadenza),
            c.esito)
            << c.da << " " << c.a << " " << c.pag;
        EXPECT_EQ(scadenza, c.scadenza) << c.da << " " << c.a << " " << c.pag;
        // A purchase ignores its supplier's window and looks at the company's.
        EXPECT_EQ(
            motore->CalcDataProcConc(da, a, saldo, QDate::fromString(c.pag, Qt::ISODate), "A", scadenza), 0);
        EXPECT_EQ(scadenza, saldo);
    }
    az->parametri["CoGe.DataProcConcDa"] = "01/01/2014";
    az->parametri["CoGe.DataProcConcA"] = "30/06/2014";
    Motore(true);
    QDate scadenza;
    EXPECT_EQ(motore->CalcDataProcConc({}, {}, saldo, QDate(2014, 6, 1), "a", scadenza), 2);
    EXPECT_EQ(scadenza, QDate(2014, 6, 30));
}

TEST_P(SaldoCassa, TransizioniDelSaldoDellaTestata)
{
    TestataCassa t = Tes();
    // Open, nothing collected, one-year date not reached: stays open.
    stato.dataUltAggCassa = QDate(2025, 2, 9);
    ASSERT_TRUE(Saldo(t));
    EXPECT_EQ(Tes().saldato, "N");
    EXPECT_EQ(Iva(), Valuta());

    // Reached, the run's date on the one-year date itself: the residual is due, the header closes.
    stato.dataUltAggCassa = QDate(2025, 2, 10);
    ASSERT_TRUE(Saldo(t));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(t.importoFineAnno, E("1220"));
    EXPECT_EQ(t.dataAggioFine, QDate(2025, 2, 10));
    EXPECT_EQ(t.annoMovIva, 0); // no giro in a simulation
    EXPECT_EQ(Iva("S"), E("220"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 2), E("220"));

    // Closed and no longer equal (a note lowered the total): the expiry is made again for the new residual.
    t.impNotaVar = E("-122");
    t.Scrivi(az->az.db(), stato.tabCassaTes, TestataCassa::cImpNotaVar);
    az->Esegui("UPDATE MovPnCassaDetApp SET ImponibileVar = -100, ImpostaVar = -22");
    ASSERT_TRUE(Saldo(t));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(t.importoFineAnno, E("1098"));
    EXPECT_EQ(Iva("S"), E("198"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 2), E("198"));

    // Collections equal to the total: settled, the expiry taken back, its fields left as they were.
    az->Esegui("INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere) "
               "VALUES (1, 2025, 9, 1, 1098, 'A')");
    ASSERT_TRUE(Saldo(t));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(Iva("S"), Valuta());
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 2), Valuta());
    EXPECT_EQ(t.dataAggioFine, QDate(2025, 2, 10));

    // Collections above the total stay open here, and once due the negative residual falls due.
    az->Esegui("UPDATE MovPnCassaIncassiApp SET Importo = 1100");
    ASSERT_TRUE(Saldo(t));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(t.importoFineAnno, E("-2"));
}

TEST_P(SaldoCassa, FineDelRegimeAnticipaLaScadenza)
{
    az->parametri["CoGe.IvaCassaAttiva"] = "S";
    az->parametri["CoGe.IvaPerCassaA"] = "30/09/2024";
    Motore(true);
    TestataCassa t = Tes();
    stato.dataUltAggCassa = QDate(2024, 9, 29);
    ASSERT_TRUE(Saldo(t));
    EXPECT_EQ(Tes().saldato, "N");
    stato.dataUltAggCassa = QDate(2024, 9, 30);
    ASSERT_TRUE(Saldo(t));
    EXPECT_EQ(Tes().dataAggioFine, QDate(2024, 9, 30));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2024, 9), E("220"));
    // An end without a date is no end.
    az->parametri["CoGe.IvaPerCassaA"] = "";
    Motore(true);
    az->Esegui("DELETE FROM MovPnCassaIncDetApp");
    az->Esegui("UPDATE MovPnCassaTesApp SET Saldato = 'N', DataAggioFine = NULL");
    t = Tes();
    stato.dataUltAggCassa = QDate(2024, 12, 31);
    ASSERT_TRUE(Saldo(t));
    EXPECT_EQ(Tes().saldato, "N");
}

TEST_P(SaldoCassa, RegistrareETogliereIncassiSecondoLoStatoDellaTestata)
{
    stato.dataUltAggCassa = QDate(2024, 6, 30);
    TestataCassa t = Tes();
    // Open, not settled: nothing changes but the allocation.
    ASSERT_TRUE(motore->InsPagamento(t, Incasso(E("610"), 20)));
    EXPECT_EQ(Tes().saldato, "N");
    EXPECT_EQ(Iva(), E("110"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagAnno", 2024, 5), E("110"));
    // Open, settled by this one: "S" before the allocation, which takes exactly what is left.
    ASSERT_TRUE(motore->InsPagamento(t, Incasso(E("700"), 21)));
    EXPECT_EQ(Tes().saldato, "S");
    EXPECT_EQ(Iva(), E("220"));
    // Removing the last: open again ("N"), nothing due yet.
    MotoreCassa::Pagamento togli = Incasso(E("700"), 21);
    ASSERT_TRUE(motore->CancPagamento(t, togli));
    EXPECT_EQ(Tes().saldato, "N");
    EXPECT_EQ(Iva(), E("110"));
    // Removing one that is not there: a warning, and the flag still follows what is left.
    ASSERT_TRUE(motore->CancPagamento(t, Incasso(E("1"), 99)));
    EXPECT_EQ(stato.msgErr, "\r\n Non trovato Pagamento da disaggiornare (2024 99 Conto 20-01-0001");
    EXPECT_EQ(Tes().saldato, "N");

    // Closed by expiry, then a collection that does not cover it: reopened, the expiry taken back
    // and, its date having come, made again for the rest: closed by expiry again.
    stato.dataUltAggCassa = QDate(2025, 3, 31);
    ASSERT_TRUE(Saldo(t));
    EXPECT_EQ(Iva("S"), E("110"));
    ASSERT_TRUE(motore->InsPagamento(t, Incasso(E("122"), 3, QDate(2025, 3, 5))));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(t.importoFineAnno, E("488"));
    EXPECT_EQ(Iva("N"), E("132"));
    EXPECT_EQ(Iva("S"), E("88"));
    // Closed by expiry and now settled: the expiry taken back, "S" stays.
    ASSERT_TRUE(motore->InsPagamento(t, Incasso(E("488"), 4, QDate(2025, 3, 6))));
    EXPECT_EQ(Tes().saldato, "S");
    EXPECT_EQ(Iva("S"), Valuta());
    EXPECT_EQ(Iva(), E("220"));
    // Settled and still settled without a row that is not there; then without the last one:
    // reopened, and the balance makes the rest due again.
    stato.msgErr.clear();
    ASSERT_TRUE(motore->CancPagamento(t, Incasso(E("488"), 4, QDate(2025, 3, 6))));
    t = Tes();
    EXPECT_EQ(t.saldato, "S");
    EXPECT_EQ(t.importoFineAnno, E("488"));
    EXPECT_EQ(Iva("S"), E("88"));
    EXPECT_EQ(Iva(), E("220"));
    EXPECT_EQ(stato.msgErr, "");
}

TEST_P(SaldoCassa, DopoUnaNuovaScadenzaUnAltroIncassoNonSuperaLIva)
{
    stato.dataUltAggCassa = QDate(2025, 3, 31);
    TestataCassa t = Tes();
    ASSERT_TRUE(Saldo(t)); // expired: all 220,00 due
    int num = 10;
    for (const char *importo : {"122", "244", "61", "100"}) {
        ASSERT_TRUE(motore->InsPagamento(t, Incasso(E(importo), ++num, QDate(2025, 3, 20)))) << importo;
        t = Tes();
        EXPECT_EQ(Iva(), E("220")) << importo;
        EXPECT_EQ(t.saldato, "S") << importo;
    }
    EXPECT_EQ(t.importoFineAnno, E("693"));
}

TEST_P(SaldoCassa, InsolutoRegistratoARovescioRiapreLaTestata)
{
    stato.dataUltAggCassa = QDate(2024, 6, 30);
    TestataCassa t = Tes();
    ASSERT_TRUE(motore->InsPagamento(t, Incasso(E("1220"), 20)));
    EXPECT_EQ(Tes().saldato, "S");
    // The returned collection of 100,00 is booked on the invoice's side.
    MotoreCassa::Pagamento insoluto = Incasso(E("100"), 21);
    insoluto.dareAvere = "D";
    insoluto.insoluto = true;
    ASSERT_TRUE(motore->InsPagamento(t, insoluto));
    EXPECT_EQ(Tes().saldato, "N");
    EXPECT_EQ(az->Testo("SELECT DareAvere FROM MovPnCassaIncassiApp WHERE NumReg = 21"), "A");
    EXPECT_EQ(az->Importo("SELECT Importo FROM MovPnCassaIncassiApp WHERE NumReg = 21"), E("-100"));
    EXPECT_EQ(MotoreCassa::TotaleIncassato(az->az.db(), "MovPnCassaIncassiApp", 1, "A"), E("1120"));
    // The sides stored read by the flag rule: with a blank or in lower case the same total; one that is
    // neither side is named, not counted as a take-back.
    for (const char *lato : {" a", "a "}) {
        az->Esegui(QString("UPDATE MovPnCassaIncassiApp SET DareAvere = '%1' WHERE NumReg = 20").arg(lato));
        EXPECT_EQ(MotoreCassa::TotaleIncassato(az->az.db(), "MovPnCassaIncassiApp", 1, "A"), E("1120"))
            << lato;
    }
    az->Esegui("UPDATE MovPnCassaIncassiApp SET DareAvere = 'A\t' WHERE NumReg = 20");
    try {
        ADD_FAILURE() << MotoreCassa::TotaleIncassato(az->az.db(), "MovPnCassaIncassiApp", 1, "A")
                             .aTesto(2)
                             .toStdString();
    } catch (const ErroreIva &e) {
        EXPECT_EQ(e.TestoStandard(),
                  "Incasso o pagamento della registrazione 2024 20 riga 1: il segno 'A<U+0009>' non è"
                  " né 'D' né 'A'");
    }
    az->Esegui("UPDATE MovPnCassaIncassiApp SET DareAvere = 'A' WHERE NumReg = 20");
    EXPECT_EQ(Iva(), E("220") - E("18.03"));
    // Reached through a variation note: marked so.
    MotoreCassa::Pagamento suNota = Incasso(E("10"), 22);
    suNota.modoRicerca = 2;
    ASSERT_TRUE(motore->InsPagamento(t, suNota));
    EXPECT_EQ(
        az->Testo(
            "SELECT IncNotaVar || AnnoMovIva || NumRegMovIva FROM MovPnCassaIncassiApp WHERE NumReg = 22"),
        "S-10");
    // The same row twice is refused with its line.
    stato.msgErr.clear();
    EXPECT_FALSE(motore->InsPagamento(t, suNota));
    EXPECT_EQ(stato.msgErr, "\r\n Impossibile inserire Pagamento registrazione (2024 22 Conto 20-01-0001");
}

TEST_P(SaldoCassa, FatturaNonIncassataScadeDopoUnAnnoNelPeriodoDellaScadenza)
{
    // Art. 32-bis c.1 D.L. 83/2012: at the latest one year after the operation. An invoice of
    // 20/07/2024 left unpaid, in the monthly book and in the quarterly one.
    for (int identif : {2, 3}) {
        az->Testata(identif, QString::number(identif), QDate(2024, 7, 20), E("122"),
                    {{"22", E("100"), E("22")}}, "N", true);
        if (identif == 3)
            az->Esegui("UPDATE MovPnCassaTesApp SET PreProt = '02' WHERE Identif = 3");
    }
    for (const QDate &giorno : {QDate(2025, 7, 19), QDate(2025, 7, 20)}) {
        Motore(true);
        stato.dataUltAggCassa = giorno;
        for (int identif : {2, 3}) {
            TestataCassa t = Tes(identif);
            ASSERT_TRUE(Saldo(t));
        }
    }
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp WHERE Anno < 2025 OR Periodo < 3"), "0");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 7), E("22"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3, "22", "V", "02"), E("22"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp"), "2");
}

TEST_P(SaldoCassa, ProceduraConcorsualeDelClienteFermaLaScadenza)
{
    // "salvo che il cessionario ... sia stato assoggettato a procedure concorsuali": begun before
    // the one-year date and not ended, the invoice never expires; begun after it, it expires on time.
    auto scade = [&](const char *da) {
        az->Esegui(QString("UPDATE PianoConti SET DataProcConcDa = '%1', DataProcConcA = NULL"
                           " WHERE Gruppo = '20' AND Mastro = '01' AND Conto = '0001'")
                       .arg(da));
        az->Esegui("DELETE FROM MovPnCassaIncDetApp");
        az->Esegui("UPDATE MovPnCassaTesApp SET Saldato = 'N', DataAggioFine = NULL");
        Motore(true);
        stato.dataUltAggCassa = QDate(2030, 12, 31);
        TestataCassa t = Tes();
        EXPECT_TRUE(motore->AggSaldoTesCassa(t, QDate::fromString(da, Qt::ISODate), {}, "V"));
        return Tes().dataAggioFine;
    };
    EXPECT_FALSE(scade("2024-11-15").isValid());
    EXPECT_EQ(scade("2025-02-11"), QDate(2025, 2, 10));
}

INSTANTIATE_TEST_SUITE_P(Backend, SaldoCassa, testing::Values(false, true), NomeDelMotore());

} // namespace

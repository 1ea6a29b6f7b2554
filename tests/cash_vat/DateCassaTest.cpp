#include "IvaPerCassa.h"
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

#include <memory>

using Doc = AziendaCassa::Documento;

namespace
{
// How far the real cash-basis update has gone, on SQLite and on PostgreSQL through ODBC.
class DateCassa : public ProvaCassa
{
protected:
    void UltAgg(int anno, const QString &data)
    {
        az->Esegui(QString("UPDATE IvaRiep SET IvaPerCassaUltAgg = %1 WHERE Anno = %2 AND DitAttivita = '01'")
                       .arg(data.isEmpty() ? "NULL" : "'" + data + "'")
                       .arg(anno));
    }
    QDate Ultima(const QDate &dataLav, QString *tipoLiq = nullptr, QString *errore = nullptr)
    {
        return IvaPerCassa::LeggiUltAggIvaCassa(az->az.dbc, az->az.conn, az->Lettore(), dataLav,
                                                Data::Vuota(), tipoLiq, errore);
    }
    // A real open header of the scheme: its document (of a year before its one-year date), one-year
    // date and account. Without a one-year date (the table allows it), of 1 June 2023.
    void Testata(int identif, const QDate &dataSaldo, const QStringList &conto = AziendaCassa::Cliente,
                 const QString &tipoReg = "V", const QString &saldato = "N")
    {
        az->Esegui(QString("INSERT INTO MovPnCassaTes (Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, "
                           "MastroPartita, ContoPartita, DataSaldo, ImpTotale, Saldato, SegnoPrinc, TipoReg) "
                           "VALUES (%1, 'A', '%1', '%2', '%3', '%4', '%5', %6, 100, '%7', 'D', '%8')")
                       .arg(identif)
                       .arg(dataSaldo.isValid() ? dataSaldo.addYears(-1).toString(Qt::ISODate) : "2023-06-01",
                            conto[1], conto[2], conto[3],
                            dataSaldo.isValid() ? "'" + dataSaldo.toString(Qt::ISODate) + "'" : "NULL",
                            saldato, tipoReg));
    }
    void Finestra(const QStringList &conto, const QString &da, const QString &a)
    {
        az->Esegui(QString("UPDATE PianoConti SET DataProcConcDa = %1, DataProcConcA = %2"
                           " WHERE Gruppo = '%3' AND Mastro = '%4' AND Conto = '%5'")
                       .arg(da.isEmpty() ? "NULL" : "'" + da + "'", a.isEmpty() ? "NULL" : "'" + a + "'",
                            conto[1], conto[2], conto[3]));
    }
    struct Esito {
        bool trovata;
        QDate data;
    };
    Esito Prima(const QString &limite)
    {
        QDate data(2999, 12, 31);
        QString errore;
        const bool trovata =
            IvaPerCassa::CercaPrimaDataNonAgg(az->az.dbc, az->az.conn, az->Lettore(), data, limite, &errore);
        EXPECT_EQ(errore, "");
        return {trovata, data};
    }
    // How the list of the headers due by fino names them, one a line.
    QStringList Scadute(const QDate &fino)
    {
        QStringList righe;
        const QString errore =
            IvaPerCassa::TestateScadute(az->az.dbc, az->az.conn, az->Lettore(), fino,
                                        [&righe](CensimentoIva::Voce &&v) { righe << v.Testo(); });
        EXPECT_EQ(errore, "");
        return righe;
    }
    // The list of those due by fino, and whether the search bounded by the day after finds a date, and
    // which.
    void Confronta(const QDate &fino, const QStringList &attese, const QDate &prima = QDate())
    {
        SCOPED_TRACE(fino.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Scadute(fino), attese);
        const Esito e = Prima(fino.addDays(1).toString("dd/MM/yyyy"));
        EXPECT_EQ(e.trovata, !attese.isEmpty());
        EXPECT_EQ(e.trovata ? e.data : QDate(), prima);
    }
};

TEST_P(DateCassa, UltimoAggiornamentoDellAnnoCorrenteODelPrecedente)
{
    QString tipoLiq = "?";
    EXPECT_EQ(Ultima(QDate(2024, 5, 1), &tipoLiq), Data::Vuota());
    EXPECT_EQ(tipoLiq, "M"); // the current year's row is there, without a date

    UltAgg(2023, "2023-11-30");
    EXPECT_EQ(Ultima(QDate(2024, 5, 1), &tipoLiq), QDate(2023, 11, 30));
    UltAgg(2024, "2024-04-30");
    EXPECT_EQ(Ultima(QDate(2024, 5, 1)), QDate(2024, 4, 30));

    // An accounting year from 1 July: the year of the working date, not "CoGe.AnnoCorr".
    az->parametri["CoGe.DataInizCont"] = "01/07/2024";
    EXPECT_EQ(Ultima(QDate(2025, 3, 1)), QDate(2024, 4, 30));
    az->parametri["CoGe.AnnoCorr"] = "2026";
    EXPECT_EQ(Ultima(QDate(2025, 3, 1)), QDate(2024, 4, 30));
    az->parametri["CoGe.DataInizCont"] = "01/01/2026";
    tipoLiq = "?";
    EXPECT_EQ(Ultima(QDate(2025, 3, 1), &tipoLiq), Data::Vuota());
    EXPECT_EQ(tipoLiq, "?"); // no row in 2026 nor 2025 with a date; 2026 has no row at all

    QString errore;
    az->Esegui("ALTER TABLE IvaRiep RENAME TO IvaRiepAltrove");
    EXPECT_EQ(Ultima(QDate(2025, 3, 1), nullptr, &errore), Data::Vuota());
    EXPECT_TRUE(errore.startsWith(
        "Errore durante la ricerca del periodo dell'ultimo aggiornamento IVA per cassa: errore "))
        << errore.toStdString();

    // The driver does not run on a last update it could not read.
    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = "01/01/2024";
    rq.dataA = "31/01/2024";
    const QString testo = Esegui(rq);
    EXPECT_TRUE(testo.startsWith("\r\nErrore durante la ricerca del periodo dell'ultimo aggiornamento"))
        << testo.toStdString();
    EXPECT_TRUE(passaggi.isEmpty());
}

TEST_P(DateCassa, PrimaDataDaElaborare)
{
    EXPECT_FALSE(Prima("31/03/2024").trovata);
    EXPECT_EQ(Prima("31/03/2024").data, QDate(2999, 12, 31)); // left as the caller set it

    Doc f;
    f.data = QDate(2024, 3, 10);
    f.righe = {{"22", E("100"), E("22")}};
    az->Registra(f);
    Doc vecchia = f;
    vecchia.data = QDate(2024, 1, 5);
    az->Registra(vecchia);
    // Pending while its state reads as none, or as a simulation's mark: a simulation that counted
    // it, live on another terminal or dead, has not updated it.
    const struct {
        const char *stato;
        QDate prima;
    } stati[] = {{nullptr, QDate(2024, 1, 5)}, {"  ", QDate(2024, 1, 5)},  {"T", QDate(2024, 1, 5)},
                 {" t", QDate(2024, 1, 5)},    {"A", QDate(2024, 3, 10)},  {" a ", QDate(2024, 3, 10)},
                 {"S", QDate(2024, 3, 10)},    {"T\t", QDate(2024, 3, 10)}};
    for (const auto &c : stati) {
        SCOPED_TRACE(c.stato ? c.stato : "Null");
        az->Esegui(
            QStringLiteral("UPDATE MovPnTes SET StatoIva = %1 WHERE DataReg = '2024-01-05'")
                .arg(c.stato ? QStringLiteral("'%1'").arg(QLatin1String(c.stato)) : QStringLiteral("NULL")));
        EXPECT_EQ(Prima("31/03/2024").data, c.prima);
    }
    az->Esegui("UPDATE MovPnTes SET StatoIva = 'A' WHERE DataReg = '2024-01-05'");
    EXPECT_FALSE(Prima("10/03/2024").trovata); // the bound is strict

    // A collection not updated, dated by its collection date.
    az->Incasso(QDate(2024, 3, 20), f, E("50"), "INC", QDate(2024, 3, 5));
    EXPECT_EQ(Prima("31/03/2024").data, QDate(2024, 3, 5));
    az->Esegui("UPDATE MovPnTes SET DataIncasso = '2024-03-10' WHERE DataIncasso IS NOT NULL");
    EXPECT_EQ(Prima("31/03/2024").data, QDate(2024, 3, 10));

    // The scheme's end leaves out what comes after it.
    az->parametri["CoGe.IvaCassaAttiva"] = "S";
    az->parametri["CoGe.IvaPerCassaA"] = "28/02/2024";
    EXPECT_FALSE(Prima("31/03/2024").trovata);
    az->parametri["CoGe.IvaCassaAttiva"] = "";
    EXPECT_TRUE(Prima("31/03/2024").trovata); // an end without "S" is no end
}

// An invoice not updated whose own VAT year or month places it before its date counts from the
// first day of that month, as the invoice pass takes it by that month (the settlement's first date
// to simulate is before the period's end); one that the rule places in no month counts on its date.
// The search counted an invoice only on its registration date: one dated 10/04 of VAT month March
// was not found by a bound of 31/03.
TEST_P(DateCassa, PrimaDataNelMeseDellaRegola)
{
    const struct {
        const char *nome;
        QDate data;
        int annoIva, periodoIva; // 0: Null
        bool trovata;
        QDate attesa;
    } casi[] = {
        {"mese IVA 3 senza anno", {2024, 4, 10}, 0, 3, true, {2024, 3, 1}},
        {"anno e mese IVA di febbraio", {2024, 4, 10}, 2024, 2, true, {2024, 2, 1}},
        {"anno IVA 2023 senza mese", {2024, 4, 10}, 2023, 0, true, {2023, 4, 1}},
        {"mese IVA 13: sulla sua data", {2024, 3, 20}, 2024, 13, true, {2024, 3, 20}},
        {"mese IVA 13 dopo il limite", {2024, 4, 10}, 2024, 13, false, {}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaCassa>(GetParam());
        Doc f;
        f.data = c.data;
        f.annoIva = c.annoIva;
        f.periodoIva = c.periodoIva;
        f.righe = {{"22", E("100"), E("22")}};
        az->Registra(f);
        const Esito e = Prima("31/03/2024");
        EXPECT_EQ(e.trovata, c.trovata) << e.data.toString(Qt::ISODate).toStdString();
        if (c.trovata) {
            EXPECT_EQ(e.data, c.attesa);
        }
    }
}

TEST_P(DateCassa, TestateApertePerDataEffettivaDiScadenza)
{
    // A customer under an insolvency procedure from 15/01 to 30/06.
    Finestra(AziendaCassa::Cliente, "2024-01-15", "2024-06-30");
    Testata(1, QDate(2024, 2, 1));
    EXPECT_FALSE(Prima("31/03/2024").trovata);
    EXPECT_EQ(Prima("31/07/2024").data, QDate(2024, 2, 1));
    // No bound: the earliest open header whatever its window; a settled one does not count.
    Testata(2, QDate(2024, 1, 20), AziendaCassa::Cliente, "V", "S");
    EXPECT_EQ(Prima("").data, QDate(2024, 2, 1));
    // A window with no end keeps a header from falling due.
    Finestra(AziendaCassa::Cliente, "2024-01-15", "");
    EXPECT_FALSE(Prima("31/12/2025").trovata);
    // A purchase header is decided on the company's window when processed: its own date counts.
    Finestra(AziendaCassa::Fornitore, "2024-01-01", "");
    Testata(3, QDate(2024, 4, 1), AziendaCassa::Fornitore, "A");
    EXPECT_EQ(Prima("31/12/2025").data, QDate(2024, 4, 1));
    // A header whose account is not in the chart of accounts counts too.
    Testata(4, QDate(2024, 3, 1), {"3", "99", "99", "9999"});
    EXPECT_EQ(Prima("31/12/2025").data, QDate(2024, 3, 1));
    // The scheme's end makes every open header due at the latest on that day.
    az->Esegui("DELETE FROM MovPnCassaTes WHERE Identif IN (3, 4)");
    az->parametri["CoGe.IvaCassaAttiva"] = "s";
    az->parametri["CoGe.IvaPerCassaA"] = "31/10/2024";
    EXPECT_EQ(Prima("31/12/2025").data, QDate(2024, 2, 1));
    EXPECT_FALSE(Prima("31/10/2024").trovata);
}

// The open headers the list of those due names are those the search, bounded by the day after, finds:
// each named by its document and account with the day it falls due, in the order of that day. A header
// without a one-year date that its customer's window makes due was named by the list and found by no
// search (it answered the header's missing date): the search answers the window's end.
TEST_P(DateCassa, TestateScaduteQuelleCheLaRicercaTrova)
{
    const QString voce =
        "Fattura A %1 %2 Conto %3: non ha l'aggiornamento IVA; fattura con IVA per cassa che scade ";
    Finestra(AziendaCassa::Cliente, "2024-01-15", "2024-06-30");
    Testata(1, QDate(2024, 2, 1));
    Confronta(QDate(2024, 3, 30), {});
    Confronta(QDate(2024, 6, 30),
              {voce.arg("1", "01/02/2023", "20-01-0001") +
               "alla fine della procedura concorsuale del cliente il 30/06/2024 (a un anno il 01/02/2024)"},
              QDate(2024, 2, 1));
    // A settled header is none; a window with no end holds one back for ever.
    Testata(2, QDate(2024, 1, 20), AziendaCassa::Cliente, "V", "S");
    Finestra(AziendaCassa::Cliente, "2024-01-15", "");
    Confronta(QDate(2025, 12, 30), {});
    // A purchase header falls due at its one-year date, whatever the window of its account; one whose
    // account is not in the chart of accounts at its own; in the order of the day.
    Finestra(AziendaCassa::Fornitore, "2024-01-01", "");
    Testata(3, QDate(2024, 4, 1), AziendaCassa::Fornitore, "A");
    Testata(4, QDate(2024, 3, 1), {"3", "99", "99", "9999"});
    const QString terza = voce.arg("3", "01/04/2023", "30-01-0001") + "a un anno il 01/04/2024";
    const QString quarta = voce.arg("4", "01/03/2023", "99-99-9999") + "a un anno il 01/03/2024";
    Confronta(QDate(2024, 12, 31), {quarta, terza}, QDate(2024, 3, 1));
    // Without a one-year date, at the window's end.
    Finestra(AziendaCassa::Cliente2, "2024-01-01", "2024-02-15");
    Testata(5, QDate(), AziendaCassa::Cliente2);
    const QString quinta = voce.arg("5", "01/06/2023", "20-01-0002") +
                           "alla fine della procedura concorsuale del cliente il 15/02/2024 (senza data di"
                           " scadenza a un anno)";
    Confronta(QDate(2024, 2, 20), {quinta}, QDate(2024, 2, 15));
    // The scheme's end makes every open header due at the latest on that day, one due at one year after
    // it and the one the window holds back (last) among them; the search answers their one-year date, or
    // the end before it.
    az->parametri["CoGe.IvaCassaAttiva"] = "s";
    az->parametri["CoGe.IvaPerCassaA"] = "31/10/2024";
    Testata(6, QDate(2025, 3, 1), AziendaCassa::Cliente2);
    Confronta(QDate(2024, 10, 30), {quinta, quarta, terza}, QDate(2024, 2, 15));
    Confronta(QDate(2024, 10, 31),
              {quinta, quarta, terza,
               voce.arg("6", "01/03/2024", "20-01-0002") +
                   "alla fine del regime di IVA per cassa il 31/10/2024 (a un anno il 01/03/2025)",
               voce.arg("1", "01/02/2023", "20-01-0001") +
                   "alla fine del regime di IVA per cassa il 31/10/2024 (a un anno il 01/02/2024)"},
              QDate(2024, 2, 1));
    az->Esegui("DELETE FROM MovPnCassaTes WHERE Identif <> 6");
    Confronta(QDate(2024, 10, 30), {});
    Confronta(QDate(2024, 10, 31),
              {voce.arg("6", "01/03/2024", "20-01-0002") +
               "alla fine del regime di IVA per cassa il 31/10/2024 (a un anno il 01/03/2025)"},
              QDate(2024, 10, 31));
}

// An open header whose one-year date, which the engine writes on every header, is Null (or on SQLite a
// text that is no date) and that no customer's window makes due: its VAT never fell due, and neither
// the search for the first day to process nor the list of the headers due (which stop a definitive
// settlement) found it, so March 2025 was settled with 0,00 of its VAT. It is now still to process from
// its document's date, and named with its one-year date as stored, before and after the scheme's end.
TEST_P(DateCassa, TestataSenzaScadenzaDaElaborareDallaDataDelDocumento)
{
    QStringList testi{"NULL"};
    if (!GetParam())
        testi << "''"
              << "'abc'";
    for (const QString &testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        az->Esegui("DELETE FROM MovPnCassaTes");
        az->parametri.remove("CoGe.IvaCassaAttiva");
        Testata(7, QDate());
        az->Esegui("UPDATE MovPnCassaTes SET DataSaldo = " + testo);
        // Null is empty; a text is quoted as stored.
        const QString detto =
            testo == "NULL" ? QStringLiteral("è vuota") : testo + QStringLiteral(" non è una data");
        const QString settima = "Fattura A 7 01/06/2023 Conto 20-01-0001: non ha l'aggiornamento IVA; fattura"
                                " con IVA per cassa senza scadenza a un anno: la data DataSaldo " +
                                detto;
        Confronta(QDate(2023, 5, 31), {});
        Confronta(QDate(2023, 6, 1), {settima}, QDate(2023, 6, 1));
        Confronta(QDate(2025, 3, 31), {settima}, QDate(2023, 6, 1));
        // Named once after the scheme's end too.
        az->parametri["CoGe.IvaCassaAttiva"] = "S";
        az->parametri["CoGe.IvaPerCassaA"] = "31/10/2024";
        Confronta(QDate(2024, 12, 31), {settima}, QDate(2023, 6, 1));
    }
}

// Dates that are none (Null, or on SQLite text an import can leave there) count as missing: a
// customer's window without a start holds nothing back; a registration or a collection without
// a date hides none of the dated ones.
TEST_P(DateCassa, TestoCheNonEDataContaComeDataMancante)
{
    QStringList testi{"NULL"};
    if (!GetParam())
        testi << "''"
              << "' '"
              << "'abc'"
              << "'15/01/2024'";
    for (const QString &testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        az->Esegui("DELETE FROM MovPnCassaTes");
        az->Esegui(
            QString("UPDATE PianoConti SET DataProcConcDa = %1, DataProcConcA = NULL"
                    " WHERE Gruppo = '%2' AND Mastro = '%3' AND Conto = '%4'")
                .arg(testo, AziendaCassa::Cliente[1], AziendaCassa::Cliente[2], AziendaCassa::Cliente[3]));
        Testata(1, QDate(2024, 2, 1));
        EXPECT_EQ(Prima("31/03/2024").data, QDate(2024, 2, 1));
    }
    az->Esegui("DELETE FROM MovPnCassaTes");
    Doc f;
    f.data = QDate(2024, 3, 10);
    f.righe = {{"22", E("100"), E("22")}};
    az->Registra(f);
    Doc senzaData = f;
    senzaData.data = QDate(2024, 3, 1);
    const int numero = az->Registra(senzaData);
    for (const QString &testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        az->Esegui(QString("UPDATE MovPnTes SET DataReg = %1 WHERE Anno = 2024 AND NumReg = %2")
                       .arg(testo)
                       .arg(numero));
        EXPECT_EQ(Prima("31/03/2024").data, QDate(2024, 3, 10));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, DateCassa, testing::Values(false, true), NomeDelMotore());

} // namespace

#include "AltraScrittura.h"
#include "DbConnessioni.h"
#include "IvaPerCassa.h"
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include "Attesa.h"
#include "RigaDelFiglio.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

using IvaPerCassa::RichiestaIvaCassa;
using Doc = AziendaCassa::Documento;

namespace
{
// The invoice side of the cash-basis engine over a small company, on SQLite and, when
// SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
class FattureCassa : public ProvaCassa
{
protected:
    // A sale of the scheme: 1.000,00 + 220,00 at 22 % unless told otherwise.
    Doc Vendita(const QDate &data, QList<AziendaCassa::Riga> righe = {{"22", E("1000"), E("220")}},
                const QString &numDoc = {})
    {
        Doc d;
        d.data = data;
        d.numDoc = numDoc;
        d.righe = righe;
        return d;
    }
    Doc Registrata(Doc d)
    {
        const int n = az->Registra(d);
        if (d.numDoc.isEmpty())
            d.numDoc = QString::number(n);
        return d;
    }
    QString Tes(const QString &colonna, const QString &where, const QString &tabella = "MovPnCassaTesApp")
    {
        return az->Testo("SELECT " + colonna + " FROM " + tabella + " WHERE " + where);
    }
};

TEST_P(FattureCassa, ParametriComuniMancantiFermanoLaCorsaConIlLoroMessaggio)
{
    const struct {
        QStringList vuoti;
        const char *atteso;
    } casi[] = {
        {{"CauCon.CauGirIva", "CauCon.GruppoIvaCassaF", "CauCon.GruppoIvaCassaC"},
         "Manca la causale per giroconto IVA nelle causali comuni"},
        {{"CauCon.GruppoIvaCassaF"}, "Manca il conto Acquisti IVA per cassa nella tabella dei conti comuni"},
        {{"CauCon.GruppoIvaCassaC"}, "Manca il conto Vendite IVA per cassa nella tabella dei conti comuni"},
    };
    Registrata(Vendita(QDate(2024, 1, 10)));
    for (const auto &c : casi) {
        const auto parametri = az->parametri;
        for (const QString &p : c.vuoti)
            az->parametri[p] = " ";
        EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0)), c.atteso);
        az->parametri = parametri;
    }
    EXPECT_TRUE(passaggi.isEmpty()) << passaggi.join(", ").toStdString();
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTes"), "0");
}

TEST_P(FattureCassa, PassaggiNellOrdineDelSegno)
{
    // Something for each pass: an invoice, a collection of it, a header due in the range and
    // one closed by expiry in it.
    const Doc f = Registrata(Vendita(QDate(2024, 1, 10)));
    az->Incasso(QDate(2024, 1, 20), f, E("100"));
    const QString fatture = "Chiusura IVA - Fatture";
    const QString pagamenti = "Chiusura IVA - Pagamenti";
    const QString scaduti = "Chiusura IVA - Scaduti";
    const struct {
        QString segno, numRegDa;
        qint16 modoNote;
        QStringList attesi;
    } casi[] = {
        {"+", "", 0, {fatture, pagamenti, scaduti}},
        {"+", "", 1, {fatture}},
        {"+", "", 2, {pagamenti, scaduti}},
        {"+", "1", 0, {fatture, pagamenti}},
        {"-", "", 1, {pagamenti, scaduti, fatture}},
        {"", "", 0, {pagamenti, scaduti, fatture}},
        {"x", "2", 0, {pagamenti}},
    };
    for (const auto &c : casi) {
        ASSERT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn), 0);
        az->Testata(5, "5", QDate(2023, 1, 15), E("122"), {{"22", E("100"), E("22")}}, "N", true);
        az->Testata(6, "6", QDate(2023, 1, 16), E("122"), {{"22", E("100"), E("22")}}, "S", true);
        az->Esegui("UPDATE MovPnCassaTesApp SET DataAggioFine = '2024-01-16' WHERE Identif = 6");
        passaggi.clear();
        RichiestaIvaCassa rq = Rq("01/01/2024", "31/01/2024", 1, c.segno, c.modoNote, -1);
        rq.numRegDa = c.numRegDa;
        Esegui(rq);
        EXPECT_EQ(passaggi, c.attesi) << c.segno.toStdString() << " " << c.modoNote;
    }
}

TEST_P(FattureCassa, DataUltimoAggiornamentoAvanzaPrimaDegliScadutiDiUnAggiornamento)
{
    // Last updated on 10/01; a header due on 20/01 falls due in a run to 31/01, which brings
    // the register to the end of its range.
    az->Esegui(
        "UPDATE IvaRiep SET IvaPerCassaUltAgg = '2024-01-10' WHERE Anno = 2024 AND DitAttivita = '01'");
    az->Testata(5, "5", QDate(2023, 1, 20), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024")), "");
    EXPECT_EQ(Tes("Saldato", "Identif = 5"), "S");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2024, 1), E("22"));
}

// A real run reads the state as every reader does: a simulation's mark written with a blank or in
// lower case is a mark, and goes before the run takes the invoice; an update written so is an update,
// which a take-back takes back. The run clears and selects by the rule, and writes the plain letter
// or Null. The marks were cleared only as "T" and the take-back selected "A" as stored: " T" stayed
// and the invoice was never updated, " A" and "A " were never taken back.
TEST_P(FattureCassa, CorsaRealeLeggeLoStatoComeLaRegola)
{
    const QStringList marche = {" T", "t ", "T"};
    const QStringList aggiornate = {" A", "A ", "a"};
    for (int i = 0; i < marche.size(); ++i) {
        Doc f = Vendita(QDate(2024, 1, 10 + i));
        f.statoIva = marche[i];
        Registrata(f);
    }
    const auto tutti = [&](const QString &sql) {
        QStringList righe;
        for (int n = 1; n <= marche.size(); ++n)
            righe << az->Testo(sql.arg(n));
        return righe;
    };
    const QString stato = "SELECT COALESCE(StatoIva, '-') FROM MovPnTes WHERE NumReg = %1";
    const QString testate = "SELECT COUNT(*) FROM MovPnCassaTes WHERE NumReg = %1";

    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0)), "");
    EXPECT_EQ(tutti(stato), QStringList({"A", "A", "A"}));
    EXPECT_EQ(tutti(testate), QStringList({"1", "1", "1"}));

    for (int i = 0; i < aggiornate.size(); ++i)
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = '%1' WHERE NumReg = %2")
                       .arg(aggiornate[i])
                       .arg(i + 1));
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "-")), "");
    EXPECT_EQ(tutti(stato), QStringList({"-", "-", "-"}));
    EXPECT_EQ(tutti(testate), QStringList({"0", "0", "0"}));
}

TEST_P(FattureCassa, CorsaRealeAzzeraPrimaLeMarcheESeNonRiesceNonEseguePassaggi)
{
    // A mark left by a simulation: the real run clears it first, then takes the registration.
    Doc f = Vendita(QDate(2024, 1, 10));
    f.statoIva = "T";
    Registrata(f);
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "+", 1)), "");
    EXPECT_EQ(Tes("Identif", "1 = 1", "MovPnCassaTes"), "1");
    EXPECT_EQ(az->Testo("SELECT StatoIva FROM MovPnTes"), "A");

    if (GetParam())
        return;
    az->Esegui("UPDATE MovPnTes SET StatoIva = 'T'");
    az->Esegui("CREATE TRIGGER Bloccata BEFORE UPDATE ON MovPnTes BEGIN SELECT RAISE(ABORT, 'registro "
               "bloccato'); END");
    passaggi.clear();
    const QString errore = Esegui(Rq("01/01/2024", "31/01/2024", 0));
    EXPECT_TRUE(errore.startsWith("\r\nErrore(")) << errore.toStdString();
    EXPECT_TRUE(errore.contains("registro bloccato")) << errore.toStdString();
    EXPECT_TRUE(passaggi.isEmpty());
}

TEST_P(FattureCassa, SimulazioneScriveTestateRigheProgressiviEMarcaSoloIRegistrazioniNonAggiornate)
{
    // Two lines of one code and one of another; a registration already updated for real.
    const Doc f1 = Registrata(
        Vendita(QDate(2024, 1, 10),
                {{"22", E("1000"), E("220")}, {"22", E("500"), E("110")}, {"10", E("200"), E("20")}}));
    Doc f2 = Vendita(QDate(2024, 2, 20));
    f2.pref = "02";
    f2 = Registrata(f2);
    Doc gia = Vendita(QDate(2024, 1, 12));
    gia.statoIva = "A";
    Registrata(gia);
    const auto prima = az->az.Fotografia();

    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/03/2024", 1, "+", 1)), "");

    EXPECT_EQ(Tes("COUNT(*)", "1 = 1"), "2");
    EXPECT_EQ(Tes("Identif", "NumReg = 1"), "1000000000");
    EXPECT_EQ(Tes("Identif", "NumReg = 2"), "1000000001");
    EXPECT_EQ(az->Importo("SELECT ImpTotale FROM MovPnCassaTesApp WHERE NumReg = 1"), E("2050"));
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp WHERE NumReg = 1"), Valuta());
    EXPECT_EQ(Tes("Saldato || SegnoPrinc || TipoReg || PreProt", "NumReg = 2"), "NDV02");
    EXPECT_EQ(Tes("AnnoIva * 100 + PeriodoIva", "NumReg = 2"), "202402");
    // One row per code: the sum of both lines, with the first line's reference.
    EXPECT_EQ(
        az->Importo("SELECT Imponibile FROM MovPnCassaDetApp WHERE Identif = 1000000000 AND Iva = '22'"),
        E("1500"));
    EXPECT_EQ(az->Importo("SELECT Imposta FROM MovPnCassaDetApp WHERE Identif = 1000000000 AND Iva = '22'"),
              E("330"));
    EXPECT_EQ(Tes("RigIva", "Identif = 1000000000 AND Iva = '22'", "MovPnCassaDetApp"), "1");
    EXPECT_EQ(Tes("COUNT(*)", "1 = 1", "MovPnCassaDetApp"), "3");
    // The VAT of the scheme's ordinary lines waits in the cash-basis columns, by book and period.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassa", 2024, 1), E("1500"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1), E("330"));
    EXPECT_EQ(az->Prog("IvaProgApp", "Imposta", 2024, 1), Valuta());
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1, "10"), E("20"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1, "22", "V", "02"), E("220")); // quarter 1
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'T'"), "2");
    EXPECT_EQ(az->Testo("SELECT StatoIva FROM MovPnTes WHERE NumReg = 3"), "A");

    // Only the twins and the marks changed.
    auto dopo = az->az.Fotografia();
    for (const char *t : {"movpncassatesapp", "movpncassadetapp", "ivaprogapp", "movpntes"}) {
        dopo.remove(t);
    }
    auto primaSenza = prima;
    for (const char *t : {"movpncassatesapp", "movpncassadetapp", "ivaprogapp", "movpntes"})
        primaSenza.remove(t);
    EXPECT_EQ(dopo, primaSenza);

    // With every state, a simulation takes the updated registration too but never changes its mark.
    az->Esegui("DELETE FROM MovPnCassaTesApp");
    az->Esegui("DELETE FROM MovPnCassaDetApp");
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/03/2024", 1, "+", 1, -1)), "");
    EXPECT_EQ(Tes("COUNT(*)", "1 = 1"), "3");
    EXPECT_EQ(az->Testo("SELECT StatoIva FROM MovPnTes WHERE NumReg = 3"), "A");
    Q_UNUSED(f1);
    Q_UNUSED(f2);
}

TEST_P(FattureCassa, CorsaRealeNumeraDaUnoMarcaAEAvanzaLUltimoAggiornamento)
{
    Registrata(Vendita(QDate(2024, 1, 10)));
    Registrata(Vendita(QDate(2024, 1, 11)));
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "+", 1)), "");
    EXPECT_EQ(Tes("Identif", "NumReg = 1", "MovPnCassaTes"), "1");
    EXPECT_EQ(Tes("Identif", "NumReg = 2", "MovPnCassaTes"), "2");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "2");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassa", 2024, 1), E("440"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND IvaPerCassaUltAgg IS NOT NULL"),
              "2");
    EXPECT_EQ(QDate::fromString(
                  az->Testo("SELECT IvaPerCassaUltAgg FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'")
                      .left(10),
                  Qt::ISODate),
              QDate(2024, 1, 31));

    // An earlier range never moves it back; a run with a failed registration does not move it.
    // Here the February invoice is collected in its own registration: a real run would post the
    // giro entry of its VAT, and this program posts none.
    ASSERT_EQ(Esegui(Rq("01/01/2024", "15/01/2024", 0, "+", 1)), "");
    Doc febbraio = Vendita(QDate(2024, 2, 3));
    febbraio.altreRighe = {{AziendaCassa::Cliente, "A", E("100"), "S"}};
    Registrata(febbraio);
    EXPECT_EQ(
        Esegui(Rq("01/02/2024", "29/02/2024", 0, "+", 1)),
        "\r\n Errore nella contabilizzazione nessun numero di registrazione disponibile: il giroconto IVA di"
        " Rif.Doc.A/3 del 03/02/2024 non può essere registrato in prima nota");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTes WHERE NumReg = 3"), "0");
    EXPECT_EQ(QDate::fromString(
                  az->Testo("SELECT IvaPerCassaUltAgg FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'")
                      .left(10),
                  Qt::ISODate),
              QDate(2024, 1, 31));

    // Taken back for real: marks cleared, the headers and their rows gone.
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "-")), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NULL"), "3");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassa", 2024, 1), Valuta());
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTes"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaDet"), "0");
}

TEST_P(FattureCassa, ChiaviDelleNuoveTestate)
{
    // A twin holding only copies of real headers, and a real table whose highest key is 0.
    az->Esegui("INSERT INTO MovPnCassaTesApp (Identif, PreDoc, NumDoc, DataDoc, Saldato)"
               " VALUES (5, 'X', '1', '2023-05-05', 'N')");
    az->Esegui("INSERT INTO MovPnCassaTes (Identif, PreDoc, NumDoc, DataDoc, Saldato)"
               " VALUES (0, 'X', '1', '2023-05-05', 'N')");
    Registrata(Vendita(QDate(2024, 1, 10)));
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)), "");
    EXPECT_EQ(Tes("Identif", "NumReg = 1"), "1000000000");
    az->Esegui("UPDATE MovPnTes SET StatoIva = NULL");
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "+", 1)), "");
    EXPECT_EQ(Tes("Identif", "NumReg = 1", "MovPnCassaTes"), "1");
}

TEST_P(FattureCassa, GuastoSullaSecondaDiTreRegistrazioniLasciaLaPrimaELaTerzaEUnaRiga)
{
    // The second invoice is collected in its own registration on a row its header already has.
    for (int g : {10, 11, 12}) {
        Doc d = Vendita(QDate(2024, 1, g));
        if (g == 11)
            d.altreRighe = {{AziendaCassa::Cliente, "A", E("100"), "S"}};
        Registrata(d);
    }
    az->Esegui("INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere)"
               " VALUES (1000000001, 2024, 2, 2, 1, 'A')");
    EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)),
              "\r\n Impossibile inserire Pagamento registrazione (2024 2 Conto 20-01-0001");
    EXPECT_EQ(Tes("COUNT(*)", "NumReg IN (1, 3)"), "2");
    EXPECT_EQ(Tes("COUNT(*)", "NumReg = 2"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaDetApp"), "2");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1), E("440"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'T'"), "2");
    EXPECT_EQ(az->Testo("SELECT StatoIva FROM MovPnTes WHERE NumReg = 2"), "");
}

// Another process's connection holds a write transaction on the company file longer than the run
// waits for it: a run, simulated or real, says that the company is in use in the words of the
// opening, alone and once (in no pass's error line, not again for each later pass), and writes
// nothing; once the other has ended, the simulation goes through. A server has no lock of the
// whole company.
TEST_P(FattureCassa, DittaInScritturaDaUnAltroTerminale)
{
    if (GetParam())
        GTEST_SKIP() << "the write lock of a company file is the embedded database's";
    const Doc f = Registrata(Vendita(QDate(2024, 1, 10)));
    az->Incasso(QDate(2024, 1, 20), f, E("100"));
    // A short busy time-out keeps the wait brief.
    az->Esegui("PRAGMA busy_timeout = 300");
    const QString file = az->az.NomeAltroTerminale();
    {
        AltraScrittura altro(file);
        ASSERT_TRUE(altro.Attiva());
        for (const qint16 simula : {1, 0}) {
            SCOPED_TRACE(simula);
            EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", simula)),
                      DbConnessioni::MsgInUso(QFileInfo(file).absoluteFilePath()));
        }
    }
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTes"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
    EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024")), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp"), "1");
}

// A real run writes the progressives as a real VAT update does: never beside another terminal's
// run that reads them to settle (a simulation) nor beside its real update. Refused with that
// terminal, it writes nothing; once the other run has ended, it runs.
TEST_P(FattureCassa, CorsaRealeMaiAccantoAUnaCorsaDiUnAltroTerminale)
{
    struct Caso {
        const char *nome;
        int mese;         // of the other terminal's ordinary sale and range
        bool altroSimula; // the other terminal's run
        QString rifiuto;
    };
    const Caso casi[] = {
        {"durante una simulazione", 2, true,
         "\r\nC'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o situazione IVA per"
         " cassa) in corso sul terminale \"T2\": riprovare quando sarà terminata"},
        {"durante un aggiornamento reale", 3, false,
         "\r\nC'è un altro aggiornamento IVA in corso sul terminale \"T2\": riprovare quando sarà terminato"},
    };
    Registrata(Vendita(QDate(2024, 1, 10)));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QDate inizio(2024, c.mese, 1);
        Doc ordinaria = Vendita(inizio.addDays(9));
        ordinaria.ivaPerCassa = "N";
        Registrata(ordinaria);
        QProcess t2;
        t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
                 QStringList{az->az.NomeAltroTerminale(), QStringLiteral("T2"), T(inizio),
                             T(inizio.addMonths(1).addDays(-1))} +
                     (c.altroSimula ? QStringList{QStringLiteral("simula")} : QStringList()));
        ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
        ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

        const auto prima = az->Quadro();
        EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0)), c.rifiuto);
        EXPECT_EQ(az->Quadro(), prima);

        t2.write("vai\n");
        t2.waitForBytesWritten(kAttesaMassimaMs);
        EXPECT_EQ(RigaDelFiglio(t2), QStringLiteral("fatto"));
        ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    }
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 0, "+", 1)), "");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassa", 2024, 1), E("220"));
}

TEST_P(FattureCassa, GuastoImprevistoChiudeIlPassaggioMaNonGliAltri)
{
    Doc prima;
    for (int g : {10, 11, 12}) {
        const Doc d = Registrata(Vendita(QDate(2024, 1, g)));
        if (g == 10)
            prima = d;
    }
    az->Incasso(QDate(2024, 1, 25), prima, E("122"));
    StatoRunCassa s = Stato();
    s.guastoDopoRiga = [](qint32 righe) { return righe == 2 ? QString("disco pieno") : QString(); };
    const QString errore = IvaPerCassa::AggiornaIvaCassa(Rq("01/01/2024", "31/01/2024"), s);
    EXPECT_EQ(errore, "\r\nErrore durante la simulazione dell'aggiornamento delle fatture: disco pieno");
    EXPECT_EQ(Tes("NumReg", "1 = 1"), "1");
    // The payments pass still runs, on what the invoice pass committed.
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncassiApp"), "1");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'T'"),
              "2"); // the first invoice and its collection
}

TEST_P(FattureCassa, DataSaldoUnAnnoDopoIlDocumento)
{
    const struct {
        QDate doc, saldo;
    } casi[] = {
        // A 29 February ends on the last day of February (art. 2963 c.5 c.c.).
        {QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {QDate(2023, 3, 1), QDate(2024, 3, 1)},
        {QDate(2023, 12, 31), QDate(2024, 12, 31)},
    };
    for (const auto &c : casi) {
        Doc d = Vendita(QDate(2024, 3, 5));
        d.dataDoc = c.doc;
        Registrata(d);
    }
    ASSERT_EQ(Esegui(Rq("01/03/2024", "31/03/2024", 1, "+", 1)), "");
    for (const auto &c : casi)
        EXPECT_EQ(
            QDate::fromString(Tes("DataSaldo", "DataDoc = '" + c.doc.toString(Qt::ISODate) + "'").left(10),
                              Qt::ISODate),
            c.saldo);
}

TEST_P(FattureCassa, NoteSpostanoImpNotaVarERigheVar)
{
    const Doc f = Registrata(Vendita(QDate(2024, 1, 10)));
    auto nota = [&](const char *causale, const QList<AziendaCassa::Riga> &righe, Valuta totale) {
        Doc n = Vendita(QDate(2024, 2, 5), righe);
        n.causale = causale;
        n.preDocOrig = f.preDoc;
        n.numDocOrig = f.numDoc;
        n.dataDocOrig = f.data;
        n.totale = totale;
        return Registrata(n);
    };
    // A credit note on the customer's credit side lowers the invoice total; a debit note raises it.
    nota("NCV", {{"22", E("-100"), E("-22")}}, E("122"));
    nota("NDV", {{"10", E("50"), E("5")}}, E("55.006"));
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)), "");
    ASSERT_EQ(Esegui(Rq("01/02/2024", "29/02/2024", 1, "+", 2)), "");

    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), E("-66.99"));
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDetApp WHERE Iva = '22'"), E("-100"));
    EXPECT_EQ(az->Importo("SELECT ImpostaVar FROM MovPnCassaDetApp WHERE Iva = '22'"), E("-22"));
    EXPECT_EQ(az->Importo("SELECT Imponibile FROM MovPnCassaDetApp WHERE Iva = '22'"), E("1000"));
    // A code the invoice lacks: a row of its own with no invoice amounts and the note's reference.
    EXPECT_EQ(az->Importo("SELECT Imponibile + Imposta FROM MovPnCassaDetApp WHERE Iva = '10'"), Valuta());
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDetApp WHERE Iva = '10'"), E("50"));
    EXPECT_EQ(Tes("AnnoReg * 100 + NumReg", "Iva = '10'", "MovPnCassaDetApp"), "202403");
    EXPECT_EQ(Tes("Saldato", "1 = 1"), "N"); // its balance recomputed: nothing collected, nothing due yet
    // Notes have no header of their own.
    EXPECT_EQ(Tes("COUNT(*)", "1 = 1"), "1");

    // Taken back in the day-by-day order.
    ASSERT_EQ(Esegui(Rq("01/02/2024", "29/02/2024", 1, "-", 2, -1)), "");
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDetApp WHERE Iva = '22'"), Valuta());
    EXPECT_EQ(az->Importo("SELECT ImpostaVar FROM MovPnCassaDetApp WHERE Iva = '10'"), Valuta());
}

TEST_P(FattureCassa, RigheDiErroreDelleNoteEDelleTestate)
{
    const Doc f = Registrata(Vendita(QDate(2024, 1, 10), {{"22", E("1000"), E("220")}}, "15"));
    Doc senza = Vendita(QDate(2024, 2, 5), {{"22", E("-10"), E("-2.2")}}, "7");
    senza.causale = "NCV";
    senza.preDoc = "NC";
    senza.preDocOrig = "A";
    senza.numDocOrig = "999";
    senza.dataDocOrig = QDate(2024, 1, 10);
    Registrata(senza);
    Doc senzaData = senza;
    senzaData.numDoc = "8";
    senzaData.dataDocOrig = {};
    Registrata(senzaData);
    Doc ordine = senza;
    ordine.numDoc = "9";
    ordine.numDocOrig = f.numDoc;
    Registrata(ordine);
    // A collection of the invoice registered after the note and already updated.
    const int successiva = az->Incasso(QDate(2024, 2, 20), f, E("100"), "INC", {}, "A");
    EXPECT_EQ(Esegui(Rq("01/01/2024", "29/02/2024", 1, "+", 0)),
              "\r\n Impossibile inserire Nota di variazione NC 7 05/02/2024 perchè la registrazione della "
              "fattura a "
              "cui si riferisce non è aggiornata"
              "\r\n Impossibile inserire Nota di variazione NC 8 05/02/2024 perchè la registrazione della "
              "fattura a "
              "cui si riferisce non è aggiornata (data documento mancante)"
              "\r\n Impossibile inserire Nota di variazione NC 9 05/02/2024 perchè esiste operazione "
              "(registrazione: 2024 / " +
                  QString::number(successiva) + ") successiva già aggiornata");
    // With every state the order check does not stop the note.
    az->Esegui("UPDATE MovPnTes SET StatoIva = NULL");
    az->Esegui("DELETE FROM MovPnCassaTesApp");
    az->Esegui("DELETE FROM MovPnCassaDetApp");
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 0, -1)), "");
    EXPECT_EQ(Esegui(Rq("01/02/2024", "29/02/2024", 1, "+", 0, -1)).count("\r\n"), 2);
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), E("-12.2"));

    // An invoice that has its header already; a registration without its first row.
    az->Esegui("UPDATE MovPnTes SET StatoIva = NULL");
    EXPECT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1, -1)),
              "\r\n Impossibile inserire Fattura A 15 10/01/2024 perchè già esistente: registrazione non "
              "aggiornata");
    az->Esegui("DELETE FROM MovPnDett WHERE NumReg = 1");
    EXPECT_EQ(
        Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1, -1)),
        "\r\n Impossibile inserire Fattura A 15 10/01/2024: manca la riga 1 della registrazione 2024 / 1");
}

TEST_P(FattureCassa, RigaDiErroreDellaNotaNonAggiornabile)
{
    const Doc f = Registrata(Vendita(QDate(2023, 2, 10), {{"22", E("1000"), E("220")}}, "3"));
    Doc n = Vendita(QDate(2023, 3, 3), {{"22", E("-100"), E("-22")}}, "12");
    n.causale = "NCV";
    n.preDocOrig = f.preDoc;
    n.numDocOrig = f.numDoc;
    n.dataDocOrig = f.data;
    Registrata(n);
    ASSERT_EQ(Esegui(Rq("01/02/2023", "31/03/2023", 1, "+", 0)), "");
    az->Esegui("ALTER TABLE MovPnCassaDetApp RENAME TO MovPnCassaDetAltrove");
    const QString errore = Esegui(Rq("01/03/2023", "31/03/2023", 1, "-", 2, -1));
    const QString inizio =
        "\r\n Impossibile aggiornare riga iva (22 per la Nota di variazione A 12 03/03/2023: errore (";
    ASSERT_TRUE(errore.startsWith(inizio)) << errore.toStdString();
    const QString coda = errore.mid(inizio.size());
    EXPECT_TRUE(QRegularExpression("^-?\\d+\\) - \\S.*$", QRegularExpression::DotMatchesEverythingOption)
                    .match(coda)
                    .hasMatch())
        << coda.toStdString();
    EXPECT_EQ(errore.count("\r\n"), 1);
}

// The causal's side read as every flag is: "D" written " D", "D " or "d" is "D", and the invoice's
// header stands on it as on the sound "D", the plain letter written. A side the rule cannot read was
// read another way: "D" and a tab trimmed to "D", a letter that is neither, Null or a blank written on
// the header, its collections then signed as if the invoice stood on "D". Now the invoice pass names
// the invoice and its causal's side as stored, writes nothing for it and leaves it not updated.
TEST_P(FattureCassa, SegnoDellaCausaleLettoComeIndicatore)
{
    const struct {
        const char *scritto;
        const char *motivo; // nullptr: read whole
    } casi[] = {
        {"' D'", nullptr},
        {"'D '", nullptr},
        {"'d'", nullptr},
        {"'D\t'", "il segno 'D<U+0009>' non è né 'D' né 'A'"},
        {"'X'", "il segno 'X' non è né 'D' né 'A'"},
        {"' '", "il segno ' ' non è né 'D' né 'A'"},
        {"NULL", "il segno non è indicato ('D' o 'A')"},
    };
    bool primo = true;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.scritto);
        if (!std::exchange(primo, false))
            SetUp();
        az->Esegui(QString("UPDATE Causali SET SegnoPrinc = %1 WHERE Causale = 'FV'").arg(c.scritto));
        Registrata(Vendita(QDate(2024, 1, 10)));
        const QString testo = Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1));
        if (!c.motivo) {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(Tes("SegnoPrinc", "1 = 1"), "D");
            EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1), E("220"));
            continue;
        }
        EXPECT_EQ(testo, "\r\nDocumento A 1 10/01/2024 non elaborato: Reg.Nr. 1 Anno 2024: " +
                             QString::fromUtf8(c.motivo) + " nella causale \"FV\"");
        EXPECT_EQ(Tes("COUNT(*)", "1 = 1"), "0");
        EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1), Valuta());
        EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
    }
}

TEST_P(FattureCassa, InstradamentoDelleRigheSecondoLeRegoleDellIva)
{
    Doc d = Vendita(QDate(2024, 1, 10), {{"N1", E("300"), {}}, {"22", E("0.01"), E("0.0001")}});
    Registrata(d);
    Doc intra = Vendita(QDate(2024, 1, 11), {{"22", E("400"), E("88")}});
    intra.causale = "FVI";
    Registrata(intra);
    Doc dett = Vendita(QDate(2024, 1, 12), {{"10", E("70"), E("7")}});
    dett.causale = "FVF";
    Registrata(dett);
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)), "");
    // No VAT: the ordinary columns. Any VAT, even below the cent: the cash-basis columns.
    EXPECT_EQ(az->Prog("IvaProgApp", "Imponibile", 2024, 1, "N1"), E("300"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassa", 2024, 1, "N1"), Valuta());
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassa", 2024, 1, "22"), E("0.01"));
    // Intra-EU goes to its own columns, never the cash-basis ones.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaCee", 2024, 1, "22"), E("88"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 1, "22"), Valuta());
    // A detailed invoice: no progressive row and no cash VAT row.
    EXPECT_FALSE(az->az.Esiste("IvaProgApp", "Iva = '10'"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaDetApp WHERE Iva = '10'"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp"), "3");
}

INSTANTIATE_TEST_SUITE_P(Backend, FattureCassa, testing::Values(false, true), NomeDelMotore());

} // namespace

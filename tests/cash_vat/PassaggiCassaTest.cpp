#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using Doc = AziendaCassa::Documento;
using IvaPerCassa::RichiestaIvaCassa;

namespace
{
// The order check, the payments pass and the expiry pass, on SQLite and on PostgreSQL.
class PassaggiCassa : public ProvaCassa
{
protected:
    // As the settlement and the situation print drive the engine: once over the range for the
    // invoices, then day by day for notes, collections, payments and expiries, each day's run
    // knowing the day before as its last update; the texts joined.
    QString ComeIChiamanti(const QDate &da, const QDate &a)
    {
        QStringList testi;
        simulazione = IvaPerCassa::NuovaSimulazione();
        testi << Esegui(Rq(T(da), T(a), 1, "+", 1));
        for (QDate giorno = da; giorno <= a; giorno = giorno.addDays(1)) {
            RichiestaIvaCassa rq = Rq(T(giorno), T(giorno), 1, "+", 2);
            rq.dataUltAgg = T(giorno.addDays(-1));
            testi << Esegui(rq);
        }
        QString errore;
        EXPECT_TRUE(IvaPerCassa::ConcludiSimulazione(*simulazione, &errore)) << errore.toStdString();
        simulazione.reset();
        testi.removeAll(QString());
        return testi.join("\r\n");
    }
    Doc Fattura(const QDate &data, const QString &numDoc, const QList<AziendaCassa::Riga> &righe,
                const QString &causale = "FV", const QString &pref = "01",
                const QStringList &conto = AziendaCassa::Cliente)
    {
        Doc d;
        d.data = data;
        d.numDoc = numDoc;
        d.righe = righe;
        d.causale = causale;
        d.pref = pref;
        d.conto = conto;
        az->Registra(d);
        return d;
    }
    QString Conta(const QString &tabella, const QString &where = "1 = 1")
    {
        return az->Testo("SELECT COUNT(*) FROM " + tabella + " WHERE " + where);
    }
    Valuta Iva(const QString &where)
    {
        return az->Importo("SELECT SUM(Imposta) FROM MovPnCassaIncDetApp WHERE " + where);
    }
};

// Run over the account's history, and as a simulation runs it: only on the registrations that
// may name the document, each by its key (read afresh for each check, the test changing them).
TEST_P(PassaggiCassa, OrdineDelleOperazioniSulDocumento)
{
    for (const bool documento : {false, true}) {
        SCOPED_TRACE(documento ? "registrations of the document" : "the account's history");
        az = std::make_unique<AziendaCassa>(GetParam());
        MotoreCassa &m = Motore(true);
        TestataCassa t;
        t.doc = {"A", "15", QDate(2024, 1, 10), "20", "01", "0001"};
        const Doc f = Fattura(QDate(2024, 1, 10), "15", {{"22", E("100"), E("22")}});
        az->Esegui("UPDATE MovPnTes SET StatoIva = 'A'"); // the invoice itself is updated
        // Collections of the document (updated or not) and a note on it, around 10/03.
        const int primaNon = az->Incasso(QDate(2024, 3, 1), f, E("10"));
        const int stessoGiornoNon = az->Incasso(QDate(2024, 3, 10), f, E("10"));
        const int propria = az->Incasso(QDate(2024, 3, 10), f, E("10"));
        const int stessoGiornoDopo = az->Incasso(QDate(2024, 3, 10), f, E("10"), "INC", {}, "A");
        const int dopo = az->Incasso(QDate(2024, 3, 20), f, E("10"), "INC", {}, "T");
        auto ordine = [&](const QDate &data, qint32 numReg, bool piu, bool stessaData) {
            QString reg, parole;
            if (documento)
                stato.simulazione = IvaPerCassa::NuovaSimulazione();
            const bool trovata = m.CtrOrdineOperazioni(t, data, numReg, piu, stessaData, reg, parole);
            EXPECT_EQ(trovata, !reg.isEmpty());
            return trovata ? reg + " " + parole : QString();
        };
        auto reg = [](int n) { return QString("2024 / %1").arg(n); };
        // An update: the earlier one not updated comes first.
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, true, true),
                  reg(primaNon) + " precedente non aggiornata");
        // A take-back sees only later registrations already updated; "T" counts as updated.
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, false, true),
                  reg(stessoGiornoDopo) + " successiva già aggiornata");
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, false, false),
                  reg(dopo) + " successiva già aggiornata");
        az->Esegui(QString("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumReg IN (%1, %2)")
                       .arg(primaNon)
                       .arg(stessoGiornoNon));
        // Without the same-date option a registration of that date is neither earlier nor later.
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, true, false), reg(dopo) + " successiva già aggiornata");
        az->Esegui(QString("UPDATE MovPnTes SET StatoIva = NULL WHERE NumReg IN (%1, %2)")
                       .arg(stessoGiornoNon)
                       .arg(dopo));
        // With it, the same date orders by number; the operation's own registration never counts.
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, true, true),
                  reg(stessoGiornoNon) + " precedente non aggiornata");
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, true, false), "");
        EXPECT_EQ(ordine(QDate(2024, 3, 10), stessoGiornoDopo, false, true), "");

        // A note on the document: compared by date alone.
        Doc n;
        n.data = QDate(2024, 3, 25);
        n.causale = "NCV";
        n.preDoc = "NC";
        n.numDoc = "1";
        n.preDocOrig = "A";
        n.numDocOrig = "15";
        n.dataDocOrig = f.data;
        n.righe = {{"22", E("-10"), E("-2.2")}};
        n.statoIva = "A";
        const int nota = az->Registra(n);
        az->Esegui(QString("UPDATE MovPnTes SET StatoIva = NULL WHERE NumReg = %1").arg(stessoGiornoDopo));
        EXPECT_EQ(ordine(QDate(2024, 3, 25), 1, false, true), "");
        EXPECT_EQ(ordine(QDate(2024, 3, 24), 999, false, true), reg(nota) + " successiva già aggiornata");

        // Rows that are no operation on the document: a row not of the scheme, and another
        // customer's registration with the same document number; both earlier and not updated.
        az->Esegui("UPDATE MovPnTes SET StatoIva = NULL");
        az->Esegui("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumReg = 1"); // the invoice
        az->Esegui(QString("UPDATE MovPnDett SET IvaPerCassa = 'N' WHERE NumReg = %1").arg(primaNon));
        az->Esegui(QString("UPDATE MovPnDett SET IvaPerCassa = 'N' WHERE NumReg = %1").arg(stessoGiornoNon));
        Doc altro = f;
        altro.conto = AziendaCassa::Cliente2;
        az->Incasso(QDate(2024, 2, 1), altro, E("10"));
        EXPECT_EQ(ordine(QDate(2024, 3, 10), propria, true, true), "");

        // A number that differs only in case is the same document to the database: its rows are
        // among the document's registrations, here the earliest of more than one statement holds.
        Doc g;
        g.data = QDate(2024, 4, 2);
        g.numDoc = "Fa7";
        g.righe = {{"22", E("100"), E("22")}};
        g.statoIva = "A";
        az->Registra(g);
        for (int i = 0; i < 8; ++i)
            az->Incasso(QDate(2024, 4, 5), g, E("1"));
        Doc minuscolo = g;
        minuscolo.numDoc = "fA7";
        const int altraGrafia = az->Incasso(QDate(2024, 4, 4), minuscolo, E("10"));
        TestataCassa tg;
        tg.doc = {"A", "Fa7", QDate(2024, 4, 2), "20", "01", "0001"};
        QString r, p;
        if (documento)
            stato.simulazione = IvaPerCassa::NuovaSimulazione();
        ASSERT_TRUE(m.CtrOrdineOperazioni(tg, QDate(2024, 4, 6), 999, true, true, r, p));
        EXPECT_EQ(r + " " + p, reg(altraGrafia) + " precedente non aggiornata");
    }
}

// A collection whose line has lost the date of the invoice it pays finds no invoice: the line of
// the stop says why.
TEST_P(PassaggiCassa, IncassoDiUnDocumentoSenzaData)
{
    const Doc vendita = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    const int incasso = az->Incasso(QDate(2024, 2, 20), vendita, E("610"));
    az->Esegui("UPDATE MovPnDett SET DataDoc = NULL WHERE Anno = 2024 AND RigReg = 1 AND NumReg = " +
               QString::number(incasso));
    EXPECT_EQ(ComeIChiamanti(QDate(2024, 1, 1), QDate(2024, 2, 29)),
              QString("\r\n Impossibile inserire Pagamento per registrazione per documento A 1  nella"
                      " registrazione 2024 %1 perchè la registrazione della fattura a cui si riferisce non è"
                      " aggiornata (data documento mancante)")
                  .arg(incasso));
}

TEST_P(PassaggiCassa, IncassiEPagamentiEScadenzaComeLiChiamanoLiquidazioneESituazione)
{
    // A monthly sale collected in two periods and expired for the rest; a quarterly purchase
    // paid in full; a customer under a procedure begun before the one-year date, without end;
    // a collection of a document that is not there.
    const Doc vendita = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    const Doc acquisto =
        Fattura(QDate(2024, 3, 5), "P7", {{"22", E("500"), E("110")}}, "FA", "02", AziendaCassa::Fornitore);
    const Doc procedura =
        Fattura(QDate(2024, 1, 15), "2", {{"22", E("100"), E("22")}}, "FV", "01", AziendaCassa::Cliente2);
    az->Esegui("UPDATE PianoConti SET DataProcConcDa = '2024-12-01' WHERE Conto = '0002' AND Gruppo = '20'");
    az->Incasso(QDate(2024, 2, 20), vendita, E("610"));
    az->Incasso(QDate(2024, 4, 15), vendita, E("305"));
    az->Incasso(QDate(2024, 5, 10), acquisto, E("610"), "PAG");
    az->Incasso(QDate(2024, 6, 10), procedura, E("61"));
    Doc mancante = vendita;
    mancante.numDoc = "999";
    mancante.dataDoc = QDate(2024, 1, 1);
    const int orfano = az->Incasso(QDate(2024, 3, 20), mancante, E("50"));

    const QString errori = ComeIChiamanti(QDate(2024, 1, 1), QDate(2025, 1, 31));
    EXPECT_EQ(errori,
              QString("\r\n Impossibile inserire Pagamento per registrazione per documento A 999 01/01/2024"
                      " nella registrazione 2024 %1 perchè la registrazione della fattura a cui si"
                      " riferisce non è aggiornata")
                  .arg(orfano));

    // VAT x collected / total in each collection's period, the rest at the one-year date.
    const struct {
        int anno, periodo;
        const char *tipo, *pref, *iva, *scad;
    } attesi[] = {
        {2024, 2, "V", "01", "110", "0"}, // 610 of 1.220 on 20/02
        {2024, 4, "V", "01", "55", "0"},  // 305 on 15/04
        {2024, 6, "V", "01", "11", "0"},  // 61 of 122 on 10/06
        {2025, 1, "V", "01", "55", "55"}, // the rest on 10/01/2025
        {2024, 2, "A", "02", "110", "0"}, // 610 of 610 on 10/05: second quarter
    };
    for (const auto &c : attesi) {
        EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", c.anno, c.periodo, "22", c.tipo, c.pref),
                  E(c.iva))
            << c.anno << "/" << c.periodo << c.tipo;
        EXPECT_EQ(
            az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", c.anno, c.periodo, "22", c.tipo, c.pref),
            E(c.scad))
            << c.anno << "/" << c.periodo << c.tipo;
    }
    EXPECT_EQ(az->Importo("SELECT SUM(ImpostaIvaCassaIncPag) FROM IvaProgApp"), E("341"));
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE NumDoc = '1'"), "S");
    EXPECT_EQ(az->Importo("SELECT ImportoFineAnno FROM MovPnCassaTesApp WHERE NumDoc = '1'"), E("305"));
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE NumDoc = 'P7'"), "S");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE NumDoc = '2'"), "N");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "4");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "PassatoAnno = 'S'"), "1");
    EXPECT_EQ(Conta("MovPnTes", "StatoIva = 'T'"), "7");

    // Taken back over the same range with every state: the twins are as empty as before.
    const QString indietro = Esegui(Rq(T(QDate(2024, 1, 1)), T(QDate(2025, 1, 31)), 1, "-", 0, -1));
    EXPECT_EQ(indietro.count("\r\n"), 1) << indietro.toStdString();
    for (const char *t :
         {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
        EXPECT_EQ(Conta(t), "0") << t;
    for (const char *c : {"ImponibIvaCassa", "ImpostaIvaCassa", "ImponibIvaCassaIncPag",
                          "ImpostaIvaCassaIncPag", "ImpostaIvaCassaIncPagAnno", "ImpostaIvaCassaIncPagScad"})
        EXPECT_EQ(Conta("IvaProgApp", QString(c) + " <> 0"), "0") << c;
    EXPECT_TRUE(IvaPerCassa::AzzeraStatoIvaSimul(az->az.dbc, az->az.conn));
    EXPECT_EQ(Conta("MovPnTes", "StatoIva IS NOT NULL"), "0");
}

TEST_P(PassaggiCassa, PagamentiIntornoAllaScadenzaEAllaDataDelDocumento)
{
    // An invoice of 10/01/2024, due on 10/01/2025.
    const Doc f = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)), "");
    // Paid on the one-year date: recorded; the day after: skipped, no line, the registration marked.
    const int ilGiorno = az->Incasso(QDate(2025, 1, 10), f, E("122"));
    const int dopo = az->Incasso(QDate(2025, 1, 11), f, E("122"));
    // Registered in February but collected before the invoice's date, in its VAT month.
    const int prima = az->Incasso(QDate(2024, 2, 2), f, E("122"), "INC", QDate(2024, 1, 5));
    ASSERT_EQ(Esegui(Rq("01/02/2024", "31/01/2025", 1, "+", 2)), "");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", QString("AnnoReg = 2025 AND NumReg = %1").arg(ilGiorno)), "1");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", QString("AnnoReg = 2025 AND NumReg = %1").arg(dopo)), "0");
    EXPECT_EQ(az->Testo(QString("SELECT StatoIva FROM MovPnTes WHERE NumReg = %1 AND Anno = 2025").arg(dopo)),
              "T");
    // In the invoice's VAT month: January 2024.
    EXPECT_EQ(Iva(QString("AnnoReg = 2024 AND NumReg = %1 AND AnnoPer = 2024 AND Periodo = 1").arg(prima)),
              E("22"));
    EXPECT_EQ(Iva(QString("AnnoReg = 2025 AND NumReg = %1 AND AnnoPer = 2025 AND Periodo = 1").arg(ilGiorno)),
              E("22"));

    // After the one-year date, a payment inside a window begun by then still counts.
    ASSERT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn), 0);
    ASSERT_TRUE(IvaPerCassa::AzzeraStatoIvaSimul(az->az.dbc, az->az.conn));
    az->Esegui("UPDATE PianoConti SET DataProcConcDa = '2024-12-01', DataProcConcA = '2025-06-30'"
               " WHERE Gruppo = '20' AND Conto = '0001'");
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2025")), "");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "3");
    // A window begun after the one-year date does not.
    ASSERT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn), 0);
    ASSERT_TRUE(IvaPerCassa::AzzeraStatoIvaSimul(az->az.dbc, az->az.conn));
    az->Esegui("UPDATE PianoConti SET DataProcConcDa = '2025-01-11' WHERE Gruppo = '20' AND Conto = '0001'");
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2025")), "");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", QString("AnnoReg = 2025 AND NumReg = %1").arg(dopo)), "0");
}

TEST_P(PassaggiCassa, UnaRegistrazioneCheFallisceSiTuttaIndietro)
{
    const Doc f = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/01/2024", 1, "+", 1)), "");
    // A registration collecting this invoice and, on its third row, one that is not there.
    const int doppia = az->Incasso(QDate(2024, 2, 5), f, E("122"));
    az->az.Inserisci("MovPnDett", {{"Anno", 2024},
                                   {"NumReg", doppia},
                                   {"RigReg", 3},
                                   {"GruppoPartita", "20"},
                                   {"MastroPartita", "01"},
                                   {"ContoPartita", "0001"},
                                   {"DareAvere", "A"},
                                   {"ImportoMon", 10},
                                   {"PreDoc", "A"},
                                   {"NumDoc", "404"},
                                   {"DataDoc", QDate(2024, 1, 1)},
                                   {"IvaPerCassa", "S"}});
    const int buona = az->Incasso(QDate(2024, 2, 6), f, E("244"));
    const QString errore = Esegui(Rq("01/02/2024", "29/02/2024", 1, "+", 2));
    EXPECT_EQ(errore.count("\r\n"), 1);
    EXPECT_TRUE(errore.contains("A 404 01/01/2024")) << errore.toStdString();
    // Its first row's collection and its mark went back with it; the next registration went through.
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", QString("NumReg = %1").arg(doppia)), "0");
    EXPECT_EQ(az->Testo(QString("SELECT StatoIva FROM MovPnTes WHERE NumReg = %1").arg(doppia)), "");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", QString("NumReg = %1").arg(buona)), "1");
    EXPECT_EQ(Iva("1 = 1"), E("44"));
}

// The days of a simulation share one transaction on the embedded database: a failing
// registration still goes back alone, what the others did is committed when the caller concludes
// the simulation (another connection sees it), and a simulation dropped without it goes back whole.
TEST_P(PassaggiCassa, IGiorniDiUnaSimulazioneSiConfermanoInsieme)
{
    const Doc f = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    const int doppia = az->Incasso(QDate(2024, 2, 5), f, E("122"));
    az->az.Inserisci("MovPnDett", {{"Anno", 2024},
                                   {"NumReg", doppia},
                                   {"RigReg", 3},
                                   {"GruppoPartita", "20"},
                                   {"MastroPartita", "01"},
                                   {"ContoPartita", "0001"},
                                   {"DareAvere", "A"},
                                   {"ImportoMon", 10},
                                   {"PreDoc", "A"},
                                   {"NumDoc", "404"},
                                   {"DataDoc", QDate(2024, 1, 1)},
                                   {"IvaPerCassa", "S"}});
    const int buona = az->Incasso(QDate(2024, 2, 6), f, E("244"));
    const QString errore = ComeIChiamanti(QDate(2024, 1, 1), QDate(2024, 2, 29));
    EXPECT_EQ(errore.count("A 404 01/01/2024"), 1) << errore.toStdString();

    // What the simulation left, as this connection and (on the embedded database) another one see it.
    auto leggi = [&](const QSqlDatabase &db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString("SELECT (SELECT COUNT(*) FROM MovPnCassaIncassiApp WHERE NumReg = %1),"
                                   " (SELECT COUNT(*) FROM MovPnCassaIncassiApp WHERE NumReg = %2),"
                                   " (SELECT COUNT(*) FROM MovPnCassaTesApp),"
                                   " (SELECT SUM(Imposta) FROM MovPnCassaIncDetApp)")
                               .arg(doppia)
                               .arg(buona)));
        EXPECT_TRUE(q.next());
        return QString("%1 %2 %3 %4")
            .arg(q.value(0).toInt())
            .arg(q.value(1).toInt())
            .arg(q.value(2).toInt())
            .arg(DbIva::AValuta(q.value(3)).aTesto());
    };
    const QString attese = "0 1 1 " + E("44").aTesto();
    EXPECT_EQ(leggi(az->az.db()), attese);
    if (!GetParam()) {
        {
            QSqlDatabase altra = QSqlDatabase::addDatabase("QSQLITE", "altra");
            altra.setDatabaseName(az->az.db().databaseName());
            ASSERT_TRUE(altra.open());
            EXPECT_EQ(leggi(altra), attese);
        }
        QSqlDatabase::removeDatabase("altra");
    }

    // A day run of a simulation dropped without its conclusion: its open transaction goes back
    // (on the server each registration is committed as it goes).
    const int marzo = az->Incasso(QDate(2024, 3, 1), f, E("100"));
    simulazione = IvaPerCassa::NuovaSimulazione();
    RichiestaIvaCassa rq = Rq("01/03/2024", "01/03/2024", 1, "+", 2);
    rq.dataUltAgg = "29/02/2024";
    ASSERT_EQ(Esegui(rq), "");
    const QString diMarzo = QString("NumReg = %1").arg(marzo);
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", diMarzo), "1");
    simulazione.reset();
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", diMarzo), GetParam() ? "1" : "0");
}

TEST_P(PassaggiCassa, LaNotaSiTogliePurConUnIncassoPrecedenteNonAggiornato)
{
    // For real: an invoice and its credit note updated, then a collection of the invoice
    // registered between them and not yet updated. Taking the note back is no update: only a
    // later operation already updated could stop it.
    const Doc f = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
    Doc n;
    n.data = QDate(2024, 3, 5);
    n.causale = "NCV";
    n.preDoc = "NC";
    n.numDoc = "1";
    n.preDocOrig = "A";
    n.numDocOrig = "1";
    n.dataDocOrig = f.data;
    n.righe = {{"22", E("-100"), E("-22")}};
    az->Registra(n);
    ASSERT_EQ(Esegui(Rq("01/01/2024", "31/03/2024", 0)), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTes"), E("-122"));
    az->Incasso(QDate(2024, 2, 20), f, E("100"));
    ASSERT_EQ(Esegui(Rq("05/03/2024", "05/03/2024", 0, "-", 2)), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTes"), Valuta());
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDet"), Valuta());
}

TEST_P(PassaggiCassa, PassaggioDeiScadutiAvantiEIndietro)
{
    // Open headers: one due on the first day of the range, one on the last, one the day after,
    // one whose account is not in the chart, one purchase.
    const QDate da(2025, 3, 1), a(2025, 3, 31);
    az->Testata(1, "1", da.addYears(-1), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Testata(2, "2", a.addYears(-1), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Testata(3, "3", a.addDays(1).addYears(-1), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Testata(4, "4", QDate(2024, 3, 15), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Esegui("UPDATE MovPnCassaTesApp SET ContoPartita = '9999' WHERE Identif = 4");
    az->Testata(5, "5", QDate(2024, 1, 20), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Esegui(
        "UPDATE MovPnCassaTesApp SET TipoReg = 'A', PreProt = '02', SegnoPrinc = 'A' WHERE Identif = 5");
    const RichiestaIvaCassa rq = Rq(T(da), T(a), 1, "+", 2);
    ASSERT_EQ(Esegui(rq), "");
    EXPECT_EQ(Conta("MovPnCassaTesApp", "Saldato = 'S'"), "4");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 3"), "N");
    // A purchase whose company window moves it beyond the run: marked open again, nothing due.
    az->Testata(6, "6", QDate(2024, 3, 20), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Esegui(
        "UPDATE MovPnCassaTesApp SET TipoReg = 'A', PreProt = '02', SegnoPrinc = 'A' WHERE Identif = 6");
    az->parametri["CoGe.DataProcConcDa"] = "01/01/2025";
    az->parametri["CoGe.DataProcConcA"] = "30/06/2025";
    ASSERT_EQ(Esegui(rq), "");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 6"), "N");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif = 6"), "0");

    // Backwards: the headers closed by expiry in the range reopen, their expiry gone; one settled
    // by its collections besides stays settled.
    az->Esegui("INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere)"
               " VALUES (2, 2025, 50, 1, 122, 'A')");
    ASSERT_EQ(Esegui(Rq(T(da), T(a), 1, "-", 2, -1)), "");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 1"), "N");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 2"), "S");
    // The purchase due on 20/01 was made due too (selected by its date up to the range's end),
    // but not in this range: it stays closed.
    EXPECT_EQ(Conta("MovPnCassaTesApp", "DataAggioFine IS NOT NULL AND Identif <> 5"), "0");
    EXPECT_EQ(Conta("MovPnCassaTesApp", "ImportoFineAnno <> 0 AND Identif <> 5"), "0");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif <> 5"), "0");
    EXPECT_EQ(az->Testo("SELECT DataAggioFine FROM MovPnCassaTesApp WHERE Identif = 5").left(10),
              "2025-01-20");
    EXPECT_EQ(Conta("IvaProgApp", "ImpostaIvaCassaIncPagScad <> 0 AND TipoReg = 'V'"), "0");

    // The scheme's end before the range's end: every open header falls due on it.
    az->parametri["CoGe.IvaCassaAttiva"] = "S";
    az->parametri["CoGe.IvaPerCassaA"] = "15/03/2025";
    ASSERT_EQ(Esegui(rq), "");
    EXPECT_EQ(az->Testo("SELECT DataAggioFine FROM MovPnCassaTesApp WHERE Identif = 3").left(10),
              "2025-03-15");
}

// A header's settled flag read as every flag is (DbDialetto::Indicatore): an open one written " N",
// "N " or "n" falls due at its one-year date as an "N" one does, and one closed by expiry written
// with a blank reopens when the expiry is taken back. Read raw, the expiry passed the open ones by:
// their VAT never fell due.
TEST_P(PassaggiCassa, IlFlagDiSaldoSiLeggeComeOgniIndicatore)
{
    const QDate da(2025, 3, 1), a(2025, 3, 31);
    const QStringList aperte = {"N", " N", "N ", "n"};
    for (int i = 0; i < aperte.size(); ++i)
        az->Testata(i + 1, QString::number(i + 1), QDate(2024, 3, 10 + i), E("122"),
                    {{"22", E("100"), E("22")}}, aperte[i], true);
    ASSERT_EQ(Esegui(Rq(T(da), T(a), 1, "+", 2)), "");
    for (int i = 0; i < aperte.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "Saldato '" << aperte[i].toStdString() << "'");
        EXPECT_EQ(az->Testo(QString("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = %1").arg(i + 1)),
                  "S");
        EXPECT_EQ(Iva(QString("Identif = %1 AND PassatoAnno = 'S'").arg(i + 1)), E("22"));
    }
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), E("88"));

    // Closed by that expiry, written with a blank: taken back, each reopens.
    az->Esegui("UPDATE MovPnCassaTesApp SET Saldato = ' S' WHERE Identif = 2");
    az->Esegui("UPDATE MovPnCassaTesApp SET Saldato = 's ' WHERE Identif = 3");
    ASSERT_EQ(Esegui(Rq(T(da), T(a), 1, "-", 2, -1)), "");
    EXPECT_EQ(Conta("MovPnCassaTesApp", "Saldato = 'N'"), "4");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp"), "0");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), Valuta());
}

// A settled flag the rule cannot read: the engine writes "N" or "S" on every header, so Null, blanks,
// a tab kept after the letter and a letter that is neither are no value of it. The expiry pass named
// none of them: "N" and a tab, Null or a blank was no "N" to its selection, and the header stayed open
// for ever, its VAT never due. Now it takes them with the open ones and names each, writing nothing
// for it; the others go on. Backwards, one closed by expiry whose flag reads as neither is named too.
TEST_P(PassaggiCassa, UnFlagDiSaldoIlleggibileSiNomina)
{
    const QDate da(2025, 3, 1), a(2025, 3, 31);
    const struct {
        const char *saldato; // nullptr: Null
        const char *motivo;
    } casi[] = {
        {"N", nullptr},
        {"N\t", "l'indicatore di saldo 'N<U+0009>' non è né 'S' né 'N'"},
        {"X", "l'indicatore di saldo 'X' non è né 'S' né 'N'"},
        {" ", "l'indicatore di saldo ' ' non è né 'S' né 'N'"},
        {"", "l'indicatore di saldo non è indicato ('S' o 'N')"},
        {nullptr, "l'indicatore di saldo non è indicato ('S' o 'N')"},
    };
    QString attesi;
    for (int i = 0; i < int(std::size(casi)); ++i) {
        const QDate data(2024, 3, 10 + i);
        az->Testata(i + 1, QString::number(i + 1), data, E("122"), {{"22", E("100"), E("22")}}, "N", true);
        az->Esegui(QString("UPDATE MovPnCassaTesApp SET Saldato = %1 WHERE Identif = %2")
                       .arg(casi[i].saldato ? QString("'%1'").arg(casi[i].saldato) : QString("NULL"))
                       .arg(i + 1));
        if (casi[i].motivo)
            attesi += QString("\r\n Impossibile aggiornare la scadenza a un anno della fattura A %1 %2 Conto"
                              " 20-01-0001 (Reg.Nr. %1 Anno 2024) perchè %3")
                          .arg(i + 1)
                          .arg(data.toString("dd/MM/yyyy"), QString::fromUtf8(casi[i].motivo));
    }
    EXPECT_EQ(Esegui(Rq(T(da), T(a), 1, "+", 2)), attesi);
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 1"), "S");
    EXPECT_EQ(Iva("Identif = 1 AND PassatoAnno = 'S'"), E("22"));
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif <> 1"), "0");
    EXPECT_EQ(Conta("MovPnCassaTesApp", "DataAggioFine IS NOT NULL"), "1");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), E("22"));

    // Closed by that expiry, then written "S" and a tab: the take-back names it and leaves it.
    az->Esegui("UPDATE MovPnCassaTesApp SET Saldato = 'S\t' WHERE Identif = 1");
    az->Esegui("DELETE FROM MovPnCassaTesApp WHERE Identif <> 1");
    EXPECT_EQ(
        Esegui(Rq(T(da), T(a), 1, "-", 2, -1)),
        "\r\n Impossibile disaggiornare la scadenza a un anno della fattura A 1 10/03/2024 Conto"
        " 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè l'indicatore di saldo 'S<U+0009>' non è né 'S' né 'N'");
    EXPECT_EQ(Iva("Identif = 1 AND PassatoAnno = 'S'"), E("22"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), E("22"));
}

// A header's side (the invoice's causal's, copied when the header was written) read as every flag is:
// " D" or "d" signs its collection as "D" does. One the rule cannot read ("D" and a tab, a letter that is
// neither) was trimmed, or taken for "D" whatever it held: the payments pass now names the collection's
// document and the side as stored, and books nothing of it.
TEST_P(PassaggiCassa, IlSegnoDellaTestataSiLeggeComeOgniIndicatore)
{
    const struct {
        const char *segno;
        const char *motivo; // nullptr: read whole
    } casi[] = {
        {" D", nullptr},
        {"d", nullptr},
        {"D\t", "il segno 'D<U+0009>' non è né 'D' né 'A'"},
        {"X", "il segno 'X' non è né 'D' né 'A'"},
    };
    bool primo = true;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.segno);
        if (!std::exchange(primo, false))
            SetUp();
        Doc f;
        f.data = QDate(2024, 3, 10);
        f.numDoc = "1";
        f.righe = {{"22", E("100"), E("22")}};
        az->Testata(1, "1", f.data, E("122"), f.righe, "N", true);
        az->Esegui(QString("UPDATE MovPnCassaTesApp SET SegnoPrinc = '%1'").arg(c.segno));
        const int incasso = az->Incasso(QDate(2024, 4, 5), f, E("61"));
        const QString testo = Esegui(Rq("05/04/2024", "05/04/2024", 1, "+", 2));
        if (!c.motivo) {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(Iva(QString("AnnoReg = 2024 AND NumReg = %1").arg(incasso)), E("11"));
            continue;
        }
        EXPECT_EQ(testo, QString("\r\n Impossibile inserire Pagamento per documento A 1 10/03/2024 nella"
                                 " registrazione 2024 %1 perchè nella fattura %2")
                             .arg(incasso)
                             .arg(QString::fromUtf8(c.motivo)));
        EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "0");
        EXPECT_EQ(Conta("MovPnCassaIncDetApp"), "0");
    }
}

// A recalculation (every state) copies the real header a collection meets into the working twins with
// what came before its year, and signs the notes and collections on it against the header's side: " D"
// is "D" and the collection is booked; "D" and a tab was trimmed to "D" and booked too. Now the copy
// names the header and its side as stored, and the pass stops before it books anything.
TEST_P(PassaggiCassa, IlRicalcoloNominaLaTestataCheNonSiLegge)
{
    bool primo = true;
    for (const char *segno : {" D", "D\t"}) {
        SCOPED_TRACE(segno);
        if (!std::exchange(primo, false))
            SetUp();
        Doc f;
        f.data = QDate(2024, 3, 10);
        f.numDoc = "1";
        f.righe = {{"22", E("100"), E("22")}};
        f.statoIva = "A";
        az->Registra(f);
        az->Testata(1, "1", f.data, E("122"), f.righe);
        az->Esegui(QString("UPDATE MovPnCassaTes SET SegnoPrinc = '%1'").arg(segno));
        const int incasso = az->Incasso(QDate(2024, 4, 5), f, E("61"));
        const QString testo = Esegui(Rq("05/04/2024", "05/04/2024", 1, "+", 2, -1));
        if (QString(segno).contains(u'\t')) {
            EXPECT_EQ(testo,
                      "\r\nErrore durante la simulazione dell'aggiornamento dei pagamenti: Fattura A 1"
                      " 10/03/2024 Conto 20-01-0001 (Reg.Nr. 1 Anno 2024): il segno 'D<U+0009>' non è né 'D'"
                      " né 'A'");
            EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "0");
            EXPECT_EQ(Conta("MovPnCassaTesApp"), "0");
        } else {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(Iva(QString("AnnoReg = 2024 AND NumReg = %1").arg(incasso)), E("11"));
        }
    }
}

// A header without a one-year date (the engine writes none, the table allows one) reaches a run
// only through its customer's insolvency window: on the window's end it falls due, on any other
// day it stays open.
TEST_P(PassaggiCassa, UnaTestataSenzaDataDiScadenzaScadeAllaFineDellaFinestraDelCliente)
{
    az->Testata(1, "1", QDate(2024, 3, 5), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    az->Esegui("UPDATE MovPnCassaTesApp SET DataSaldo = NULL");
    az->Esegui("UPDATE PianoConti SET DataProcConcDa = '2024-06-01', DataProcConcA = '2025-03-20'"
               " WHERE Gruppo = '20' AND Mastro = '01' AND Conto = '0001'");
    ASSERT_EQ(Esegui(Rq("19/03/2025", "19/03/2025", 1, "+", 2)), "");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 1"), "N");
    ASSERT_EQ(Esegui(Rq("20/03/2025", "20/03/2025", 1, "+", 2)), "");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 1"), "S");
    EXPECT_EQ(az->Importo("SELECT ImportoFineAnno FROM MovPnCassaTesApp WHERE Identif = 1"), E("122"));
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif = 1 AND PassatoAnno = 'S'"), "1");
    EXPECT_EQ(Iva("Identif = 1"), E("22"));
    // On the window's end, in its period: the expiry took no date and was booked under year 0.
    EXPECT_EQ(az->Testo("SELECT DataAggioFine FROM MovPnCassaTesApp WHERE Identif = 1").left(10),
              "2025-03-20");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), E("22"));
}

// A customer's window whose start is no date (Null, or on SQLite text an import can leave there)
// is no window: the invoice falls due on its one-year date.
TEST_P(PassaggiCassa, UnaFinestraSenzaDataDiInizioNonFermaLaScadenza)
{
    QStringList inizi{"NULL"};
    if (!GetParam())
        inizi << "''"
              << "' '"
              << "'abc'"
              << "'15/01/2024'";
    const QDate da(2025, 3, 1), a(2025, 3, 31);
    bool primo = true;
    for (const QString &inizio : inizi) {
        SCOPED_TRACE(inizio.toStdString());
        if (!std::exchange(primo, false))
            SetUp();
        az->Testata(1, "1", QDate(2024, 3, 10), E("122"), {{"22", E("100"), E("22")}}, "N", true);
        az->Esegui(QString("UPDATE PianoConti SET DataProcConcDa = %1, DataProcConcA = NULL"
                           " WHERE Gruppo = '20' AND Mastro = '01' AND Conto = '0001'")
                       .arg(inizio));
        ASSERT_EQ(Esegui(Rq(T(da), T(a), 1, "+", 2)), "");
        EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE Identif = 1"), "S");
        EXPECT_EQ(az->Importo("SELECT ImportoFineAnno FROM MovPnCassaTesApp WHERE Identif = 1"), E("122"));
        EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif = 1 AND PassatoAnno = 'S'"), "1");
    }
}

TEST_P(PassaggiCassa, NelPassaggioDeiScadutiRealeUnaTestataCheFallisceNonFermaLeAltre)
{
    // A real run: a header whose VAT needs a giro entry fails (this program posts none), the
    // headers around it without VAT go through.
    az->Testata(1, "1", QDate(2024, 3, 5), E("100"), {{"N1", E("100"), E("0")}});
    az->Testata(2, "2", QDate(2024, 3, 10), E("122"), {{"22", E("100"), E("22")}});
    az->Testata(3, "3", QDate(2024, 3, 15), E("100"), {{"N1", E("100"), E("0")}});
    const QString errore = Esegui(Rq("01/03/2025", "31/03/2025", 0, "+", 2));
    EXPECT_EQ(errore.count("\r\n"), 1);
    EXPECT_TRUE(errore.startsWith("\r\n Errore nella contabilizzazione nessun numero"))
        << errore.toStdString();
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTes WHERE Identif = 1"), "S");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTes WHERE Identif = 2"), "N");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTes WHERE Identif = 3"), "S");
    EXPECT_EQ(Conta("MovPnCassaIncDet", "Identif = 2"), "0");
}

// The last real update moves to the end of the range only when every pass went through: a
// registration or header any pass rolled back (here for the giro entry this program cannot post)
// leaves it where it was, so it never passes an entry the run did not process.
TEST_P(PassaggiCassa, UltimoAggiornamentoSoloDopoTuttiIPassaggiSenzaGuasti)
{
    const struct {
        const char *nome;
        std::function<void()> prepara;
        bool avanza;
    } casi[] = {
        {"nessun guasto",
         [this] {
             Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
         },
         true},
        {"passaggio delle fatture",
         [this] {
             Doc d;
             d.data = QDate(2024, 1, 10);
             d.numDoc = "1";
             d.righe = {{"22", E("1000"), E("220")}};
             d.altreRighe = {{AziendaCassa::Cliente, "A", E("100"), "S"}};
             az->Registra(d);
         },
         false},
        {"passaggio dei pagamenti",
         [this] {
             const Doc f = Fattura(QDate(2024, 1, 10), "1", {{"22", E("1000"), E("220")}});
             az->Incasso(QDate(2024, 1, 20), f, E("122"));
         },
         false},
        {"passaggio dei scaduti",
         [this] {
             az->Testata(1, "1", QDate(2023, 1, 10), E("122"), {{"22", E("100"), E("22")}});
         },
         false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaCassa>(GetParam());
        c.prepara();
        const QString errore = Esegui(Rq("01/01/2024", "31/01/2024", 0, "+"));
        EXPECT_EQ(errore.isEmpty(), c.avanza) << errore.toStdString();
        EXPECT_EQ(
            az->Testo("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND IvaPerCassaUltAgg IS NOT NULL"),
            c.avanza ? "2" : "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, PassaggiCassa, testing::Values(false, true), NomeDelMotore());

} // namespace

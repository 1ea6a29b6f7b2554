#include "AggioIva.h"
#include "Attesa.h"
#include "AziendaProva.h"
#include "CensimentoIva.h"
#include "CollocazioneIva.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "RigaDelFiglio.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include "Globali.h"
#include "MenuClient.h"
#include "MenuServer.h"
#include "MenuServerThread.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using AggioIva::RichiestaAggiornaIva;

namespace
{
Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

const QStringList Cliente = {"3", "20", "01", "0001"};
const QStringList Fornitore = {"2", "30", "01", "0001"};

// Two activities: "01" settles monthly and keeps a plafond, "02" settles quarterly. Every case
// runs on SQLite and, when SF_ODBC_CONNECT names one, on PostgreSQL through ODBC.
class AggioIvaDb : public SuMotore<bool>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaProva>(GetParam());
        az->Attivita("01", 2024, "M", "S");
        az->Attivita("02", 2024, "T", "N");
        for (const char *tipo : {"V", "A", "C"})
            az->Libro(2024, tipo, "01", "01");
        az->Libro(2024, "V", "02", "02");
        az->Libro(2024, "A", "02", "02");
        az->CodiceIva("22", 22, "0");
        az->CodiceIva("10", 10, "0");
        az->CodiceIva("4V", 4, "0", {{"CodVentSpec", "10"}});
        az->CodiceIva("E10", 0, "2");
        az->CodiceIva("N8C", 0, "3", {{"AggPlafond", "S"}});
        az->CodiceIva("RC22", 22, "0", {{"RevCharge", "S"}});
        az->Causale("FV", "V", "V");
        az->Causale("FA", "A", "A");
        az->Causale("FSP", "V", "V", {{"SplitPay", "S"}});
        az->Causale("AIC", "A", "A", {{"IntraCee", "S"}, {"RevCharge", "S"}});
        az->Causale("ARC", "A", "A", {{"RevCharge", "M"}});
        az->Causale("FVD", "V", "VS");
        az->Causale("IND", "V", "IS");
        az->Causale("COR", "C", "C");
        az->Causale("CVE", "C", "CV");
        az->Causale("FAD", "A", "A", {{"FattDett", "s"}});
        az->Conto(Cliente[0], Cliente[1], Cliente[2], Cliente[3]);
        az->Conto(Fornitore[0], Fornitore[1], Fornitore[2], Fornitore[3]);
    }

    // A sale of `imponibile` at 22 % on the given day.
    int Vendita(const QDate &data, const char *imponibile, const char *imposta, const QString &causale = "FV",
                const QString &pref = "01")
    {
        AziendaProva::Reg r;
        r.data = data;
        r.causale = causale;
        r.pref = pref;
        r.conto = Cliente;
        r.righe = {{"22", E(imponibile), E(imposta)}};
        return az->Registra(r);
    }
    int Acquisto(const QDate &data, const QList<AziendaProva::Riga> &righe, const QString &causale = "FA")
    {
        AziendaProva::Reg r;
        r.data = data;
        r.causale = causale;
        r.conto = Fornitore;
        r.righe = righe;
        return az->Registra(r);
    }

    QString Esegui(qint16 simula, const QString &da, const QString &a, const QString &segno = "+",
                   qint16 tuttiStati = 0, const QString &ultAgg = "01/01/100", const QString &plafDa = {})
    {
        RichiestaAggiornaIva rq;
        rq.dataDa = da;
        rq.dataA = a;
        rq.simula = simula;
        rq.titolo = "Chiusura IVA";
        rq.segno = segno;
        rq.tuttiStati = tuttiStati;
        rq.dataUltAgg = ultAgg;
        StatoRunIva st;
        st.connessioni = &az->dbc;
        st.conn = az->conn;
        st.impostazioni = StatoRunIva::Impostazioni{2, plafDa, {}};
        st.guastoDopoRiga = guasto;
        st.righeLotto = righeLotto;
        avanzamento = {-1, -1};
        st.avanzamento = [this](qint32 righe, qint32 totale, const QString &) {
            avanzamento = {righe, totale};
        };
        return AggioIva::AggiornaIva(rq, st);
    }

    Valuta Prog(const QString &tab, const QString &col, int periodo, const QString &iva = "22",
                const QString &tipoReg = "V", const QString &pref = "01", int anno = 2024)
    {
        return az->Importo(
            tab, col,
            QString("Anno = %1 AND Iva = '%2' AND TipoReg = '%3' AND Pref = '%4' AND Periodo = %5")
                .arg(anno)
                .arg(iva, tipoReg, pref)
                .arg(periodo));
    }

    // The stop of a run that would leave registrations of its range out of the settlements, each
    // "Reg.Nr. N Anno 2024 registro "V" prefisso "01": <reasons>".
    static QString Fuori(qint16 simula, const QStringList &voci)
    {
        return (simula ? QStringLiteral("Simulazione dell'aggiornamento IVA non eseguita")
                       : QStringLiteral("Aggiornamento IVA non eseguito")) +
               QStringLiteral(": queste registrazioni dell'intervallo resterebbero fuori dalle liquidazioni"
                              " IVA:\r\n") +
               voci.join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento.");
    }
    static QString Voce(int numReg, const QString &tipoReg, const QString &pref, const QString &motivi)
    {
        return QStringLiteral("Reg.Nr. %1 Anno 2024%2 prefisso \"%3\": %4")
            .arg(numReg)
            .arg(tipoReg.isEmpty() ? QString() : QStringLiteral(" registro \"%1\"").arg(tipoReg), pref,
                 motivi);
    }

    // The adding run over March (or the given range) stops, simulated and real, naming these
    // registrations, and neither writes anything.
    void FermaSenzaScrivere(const QStringList &voci, const QString &da = "01/03/2024",
                            const QString &a = "31/03/2024")
    {
        const auto prima = az->Fotografia();
        // The progress reaches the total it announced: the lines it names are counted too.
        EXPECT_EQ(Esegui(1, da, a), Fuori(1, voci));
        EXPECT_EQ(avanzamento.first, avanzamento.second);
        EXPECT_EQ(az->Fotografia(), prima);
        EXPECT_EQ(Esegui(0, da, a), Fuori(0, voci));
        EXPECT_EQ(avanzamento.first, avanzamento.second);
        EXPECT_EQ(az->Fotografia(), prima);
    }

    // A registration's VAT year and month as an import may leave them (nullptr: Null).
    void PeriodoIva(int anno, int numReg, const char *annoIva, const char *periodoIva)
    {
        const auto sql = [](const char *valore) {
            return valore ? QString::fromLatin1(valore) : QString("NULL");
        };
        az->Esegui(
            QString("UPDATE MovPnTes SET AnnoIva = %1, PeriodoIva = %2 WHERE Anno = %3 AND NumReg = %4")
                .arg(sql(annoIva), sql(periodoIva))
                .arg(anno)
                .arg(numReg));
    }

    // Each case of a table on a company of its own: SetUp's for the first, a fresh one for each
    // case after it.
    void AziendaDelCaso()
    {
        if (casiIniziati++ > 0)
            SetUp();
    }

    std::unique_ptr<AziendaProva> az;
    std::function<QString(qint32)> guasto;
    int righeLotto = 0;
    // The last progress of a run: lines read, total announced.
    std::pair<qint32, qint32> avanzamento{-1, -1};
    int casiIniziati = 0;
};

QMap<QString, QStringList> Senza(QMap<QString, QStringList> foto, const QStringList &tabelle)
{
    for (const QString &t : tabelle)
        foto.remove(t.toLower());
    return foto;
}

TEST_P(AggioIvaDb, SimulazioneCambiaSoloLeGemelle)
{
    Vendita(QDate(2024, 1, 10), "1000", "220");
    Vendita(QDate(2024, 2, 5), "500", "110");
    Acquisto(QDate(2024, 1, 12), {{"N8C", E("1000"), {}, E("200")}});
    AziendaProva::Reg cv{QDate(2024, 1, 31), "CVE"};
    cv.righe = {{"22", E("120"), {}, E("20")}};
    az->Registra(cv);
    az->Plafond(2024, 1, "01", E("5000"));
    const auto prima = az->Fotografia();

    ASSERT_EQ(Esegui(1, "01/01/2024", "31/03/2024"), "");

    const auto dopo = az->Fotografia();
    EXPECT_EQ(Senza(dopo, {"IvaProgApp", "IvaProgPeriodApp"}),
              Senza(prima, {"IvaProgApp", "IvaProgPeriodApp"}));
    EXPECT_EQ(Prog("IvaProgApp", "Imposta", 1), E("220"));
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 2), E("500"));
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 1, "N8C", "A"), E("800"));
    EXPECT_EQ(Prog("IvaProgApp", "ImponibileND", 1, "N8C", "A"), E("200"));
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiDaVent",
                          "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1"),
              E("100"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
}

TEST_P(AggioIvaDb, PiuPoiMenoLasciaOgniColonnaComEra)
{
    Vendita(QDate(2024, 1, 10), "1000.01", "220");
    Vendita(QDate(2024, 1, 11), "0.05", "0.01", "FSP");
    Acquisto(QDate(2024, 1, 12), {{"22", E("1000"), E("220"), E("400"), E("88")}}, "AIC");
    Acquisto(QDate(2024, 2, 12), {{"4V", E("300"), E("12"), {}, {}, E("300")}});
    Acquisto(QDate(2024, 2, 13), {{"N8C", E("700")}});
    az->Plafond(2024, 0, "01", E("5000"));
    // The twins start from a copy of earlier progressives: the run must give them back untouched.
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");
    ASSERT_EQ(AggioIva::CopiaIvaProgInApp(az->dbc, az->conn, "2024", "", 0), 0);
    const auto copia = az->Fotografia();
    ASSERT_EQ(Esegui(1, "01/01/2024", "31/03/2024", "+", -1), "");
    EXPECT_NE(az->Fotografia()["ivaprogapp"], copia["ivaprogapp"]);
    ASSERT_EQ(Esegui(1, "01/01/2024", "31/03/2024", "-", -1), "");
    const auto dopo = az->Fotografia();
    EXPECT_EQ(dopo["ivaprogapp"].size(), copia["ivaprogapp"].size() + 3); // rows the "+" created stay
    for (const QString &riga : copia["ivaprogapp"])
        EXPECT_TRUE(dopo["ivaprogapp"].contains(riga)) << riga.toStdString();

    // A real run and its de-update: amounts, counts, plafond and marks back where they were.
    const auto primaReale = az->Fotografia();
    ASSERT_EQ(Esegui(0, "01/02/2024", "31/03/2024"), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "5");
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2024 AND Periodo = 0"), E("700"));
    ASSERT_EQ(Esegui(0, "01/02/2024", "31/03/2024", "-"), "");
    const auto tolta = az->Fotografia();
    // The last-update date is the one thing a de-update leaves where the update put it.
    EXPECT_EQ(Senza(tolta, {"IvaProg", "PdcProgIva", "IvaRiep"}),
              Senza(primaReale, {"IvaProg", "PdcProgIva", "IvaRiep"}));
    for (const char *col : {"Imponibile", "Imposta", "BaseVentilaz", "ImponibileND"})
        EXPECT_EQ(az->Importo("IvaProg", col, "Periodo = 2"), Valuta()) << col;
    EXPECT_EQ(az->Testo("SELECT SUM(NumFat) FROM PdcProgIva WHERE Anno = 2024"), "3");
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Periodo = 1"), E("1000.01"));
    EXPECT_EQ(az->Importo("IvaProg", "ImpostaSplitPay", "Periodo = 1"), E("0.01"));
}

TEST_P(AggioIvaDb, GuastoDopo120RigheLasciaILottiPrecedentiENullaDelCorrente)
{
    // 40 registrations of three lines each: 100.00 + 10.00 + 1.00 of taxable amount.
    for (int i = 0; i < 40; ++i) {
        AziendaProva::Reg r{QDate(2024, 1, 1).addDays(i), "FV"};
        r.conto = Cliente;
        r.righe = {{"22", E("100"), E("22")}, {"10", E("10"), E("1")}, {"E10", E("1")}};
        az->Registra(r);
    }
    guasto = [](qint32 riga) { return riga == 120 ? QString("guasto simulato") : QString(); };
    const QString errore = Esegui(0, "01/01/2024", "31/12/2024");
    EXPECT_EQ(errore, "Errore durante l'aggiornamento IVA: guasto simulato");

    // Batches close at the first line of a new registration once they hold 50 lines: after
    // registrations 17 (line 51) and 34 (line 102). The open batch (35 to 40) leaves nothing.
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "34");
    EXPECT_EQ(az->Testo("SELECT MAX(NumReg) FROM MovPnTes WHERE StatoIva = 'A'"), "34");
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = '22'"), E("3400"));
    EXPECT_EQ(az->Importo("IvaProg", "Imposta", "Iva = '10'"), E("34"));
    // Each registration's customer totals went with its own batch, the 34th included.
    EXPECT_EQ(az->Testo("SELECT SUM(NumFat) FROM PdcProgIva"), "34");
    EXPECT_EQ(az->Importo("PdcProgIva", "Imponibile", "CliCoint = 'N'"), E("3740"));
    EXPECT_EQ(az->Importo("PdcProgIva", "Esente", "CliCoint = 'N'"), E("34"));

    // Batches asked below 50 lines still hold 50; larger ones close later (after 20 registrations
    // of 3 lines for 60). Taken back first, so the same lines are selected again.
    guasto = nullptr;
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/12/2024", "-"), "");
    ASSERT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "0");
    guasto = [](qint32 riga) { return riga == 120 ? QString("guasto simulato") : QString(); };
    righeLotto = 10;
    EXPECT_FALSE(Esegui(0, "01/01/2024", "31/12/2024").isEmpty());
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "34");
    guasto = nullptr;
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/12/2024", "-"), "");
    guasto = [](qint32 riga) { return riga == 120 ? QString("guasto simulato") : QString(); };
    righeLotto = 60;
    EXPECT_FALSE(Esegui(0, "01/01/2024", "31/12/2024").isEmpty());
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "20");
    EXPECT_EQ(az->Testo("SELECT SUM(NumFat) FROM PdcProgIva"), "20");
    righeLotto = 0;

    // The same failure in a simulation, whose batches hold 2000 lines by default: nothing of the
    // run stays in the twins.
    ASSERT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    EXPECT_EQ(Esegui(1, "01/01/2024", "31/12/2024", "+", -1),
              "Errore durante la simulazione dell'aggiornamento IVA: guasto simulato");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp"), "0");
}

// A year's selection reaches the run a block of 2000 lines at a time on the server, by a cursor of a
// connection of its own (the company file is read row by row on the run's own): a real run commits
// its batches of 50 lines while the cursor is open and still adds every line once, as on the file;
// stopped halfway, it leaves its committed batches, and run again it adds the rest. The reading's
// connection goes with the run, however the run ends.
TEST_P(AggioIvaDb, SelezioneLettaPerCursoreMentreILottiSiConfermano)
{
    // 700 sales of three lines each, 2.100 lines: 100,00 + 22,00 at 22 %, 10,00 + 1,00 at 10 %, 1,00
    // exempt.
    ASSERT_TRUE(az->dbc.IniziaTransazione(az->conn));
    for (int i = 0; i < 700; ++i) {
        AziendaProva::Reg r{QDate(2024, 1, 1).addDays(i % 366), "FV"};
        r.conto = Cliente;
        r.righe = {{"22", E("100"), E("22")}, {"10", E("10"), E("1")}, {"E10", E("1")}};
        az->Registra(r);
    }
    ASSERT_TRUE(az->dbc.ConfermaTransazione(az->conn));

    // On the server, what the reading's session (named as the run's) last ran, seen from a third one.
    const bool server = GetParam();
    DbConnessioni osservatore;
    QString terza, nome;
    qint64 pid = 0;
    if (server) {
        terza = osservatore.ApriConnessione("ODBC;" + qEnvironmentVariable("SF_ODBC_CONNECT"));
        ASSERT_FALSE(terza.isEmpty()) << osservatore.UltimoErrore().toStdString();
        nome = "sf_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        az->Testo("SELECT set_config('application_name', '" + nome + "', false)");
        pid = az->Testo("SELECT pg_backend_pid()").toLongLong();
    }
    const qsizetype connessioni = QSqlDatabase::connectionNames().size();
    // Seen in the first block and past it: the Qt connections open, and the reading's last statements.
    struct Visto {
        qsizetype connessioni = -1;
        QStringList istruzioni;
    } visti[2];
    auto osserva = [&](Visto &v) {
        v.connessioni = QSqlDatabase::connectionNames().size();
        QSqlQuery q(osservatore.DatabaseDao(terza));
        if (server &&
            q.prepare("SELECT query FROM pg_stat_activity WHERE application_name = ? AND pid <> ?")) {
            q.addBindValue(nome);
            q.addBindValue(pid);
            q.exec();
            while (q.next())
                v.istruzioni << q.value(0).toString().simplified().left(40).toLower();
        }
    };
    qint32 fermaA = 0;
    guasto = [&](qint32 riga) {
        if (riga == 1 || riga == 2050)
            osserva(visti[riga == 1 ? 0 : 1]);
        return riga == fermaA ? QString("guasto simulato") : QString();
    };
    auto lettaPerCursore = [&] {
        SCOPED_TRACE(server ? "PostgreSQL" : "SQLite");
        for (const Visto &v : visti)
            EXPECT_EQ(v.connessioni, connessioni + (server ? 1 : 0));
        // The second block came by the cursor's fetch, after the first batches were committed (the
        // driver may wrap it in a savepoint of its own).
        if (server) {
            ASSERT_EQ(visti[1].istruzioni.size(), 1) << visti[1].istruzioni.join(" | ").toStdString();
            EXPECT_TRUE(QRegularExpression("^(savepoint \\S+;\\s*)?fetch")
                            .match(visti[1].istruzioni.first())
                            .hasMatch())
                << visti[1].istruzioni.first().toStdString();
        }
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni);
        visti[0] = visti[1] = Visto();
    };

    ASSERT_EQ(Esegui(1, "01/01/2024", "31/12/2024"), "");
    lettaPerCursore();
    EXPECT_EQ(az->Importo("IvaProgApp", "Imponibile", "Iva = '22'"), E("70000"));
    EXPECT_EQ(az->Importo("IvaProgApp", "Imposta", "Iva = '10'"), E("700"));

    // The settlement's census of the year reads the same way: a definitive run names all 700 as not
    // updated, the 684th after the second block came.
    int nominate = 0;
    EXPECT_EQ(CensimentoIva::DiLiquidazione(az->dbc, az->conn, 2024, 1, 12, "01", true, {},
                                            [&](CensimentoIva::Voce &&) {
                                                if (++nominate == 1 || nominate == 684)
                                                    osserva(visti[nominate == 1 ? 0 : 1]);
                                            }),
              "");
    EXPECT_EQ(nominate, 700);
    lettaPerCursore();

    // Batches close at the first line of a new registration once they hold 50 lines: every 17
    // registrations. At line 2.050 (the 684th) 680 are committed.
    fermaA = 2050;
    EXPECT_EQ(Esegui(0, "01/01/2024", "31/12/2024"), "Errore durante l'aggiornamento IVA: guasto simulato");
    lettaPerCursore();
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "680");
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = '22'"), E("68000"));

    fermaA = 0;
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/12/2024"), "");
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connessioni);
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "700");
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = '22'"), E("70000"));
    EXPECT_EQ(az->Importo("IvaProg", "Imposta", "Iva = '22'"), E("15400"));
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = '10'"), E("7000"));
    EXPECT_EQ(az->Importo("IvaProg", "Imposta", "Iva = '10'"), E("700"));
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = 'E10'"), E("700"));
    EXPECT_EQ(az->Testo("SELECT SUM(NumFat) FROM PdcProgIva"), "700");

    // The whole year again, each line once: the full run reads all 2.100 lines by the cursor.
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/12/2024", "-"), "");
    visti[0] = visti[1] = Visto();
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/12/2024"), "");
    lettaPerCursore();
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "700");
    EXPECT_EQ(az->Importo("IvaProg", "Imponibile", "Iva = '22'"), E("70000"));
    EXPECT_EQ(az->Importo("IvaProg", "Imposta", "Iva = '22'"), E("15400"));
}

TEST_P(AggioIvaDb, SelezionePerDataOPeriodoIvaStatoENumeri)
{
    Vendita(QDate(2024, 1, 10), "100", "22");         // 1
    AziendaProva::Reg fuori{QDate(2024, 4, 2), "FV"}; // 2: April, VAT period 2
    fuori.annoIva = 2024;
    fuori.periodoIva = 2;
    fuori.righe = {{"22", E("10"), E("2.2")}};
    az->Registra(fuori);
    AziendaProva::Reg soloAnno{QDate(2024, 4, 3), "FV"}; // 3: only AnnoIva set: by its date alone
    soloAnno.annoIva = 2024;
    soloAnno.righe = {{"22", E("1"), E("0.22")}};
    az->Registra(soloAnno);
    AziendaProva::Reg cassa{QDate(2024, 1, 15), "FV"}; // 4: cash-basis, never selected
    cassa.ivaPerCassa = "S";
    cassa.righe = {{"22", E("1000"), E("220")}};
    az->Registra(cassa);
    AziendaProva::Reg gia{QDate(2024, 1, 16), "FV"}; // 5: already updated
    gia.statoIva = "A";
    gia.righe = {{"22", E("5000"), E("1100")}};
    az->Registra(gia);
    Vendita(QDate(2024, 2, 20), "20", "4.4", "FV", "02"); // 6: quarterly activity

    ASSERT_EQ(Esegui(1, "01/01/2024", "29/02/2024"), "");
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 1), E("100"));
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 2), E("10")); // monthly period 2 of its VAT year
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 1, "22", "V", "02"), E("20")); // quarter 1
    EXPECT_EQ(az->Importo("IvaProgApp", "Imponibile", "1 = 1"), E("130"));

    ASSERT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    ASSERT_EQ(Esegui(1, "01/01/2024", "29/02/2024", "+", -1), ""); // every state
    EXPECT_EQ(az->Importo("IvaProgApp", "Imponibile", "1 = 1"), E("5130"));

    ASSERT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    ASSERT_EQ(Esegui(1, "01/01/2024", "29/02/2024", "-"), ""); // "-" takes back the entries marked "A"
    EXPECT_EQ(az->Importo("IvaProgApp", "Imponibile", "1 = 1"), E("-5000"));

    ASSERT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    RichiestaAggiornaIva rq{"01/01/2024", "30/06/2024", 1, "x", "01/01/100", "2", "", "+", 0};
    StatoRunIva st;
    st.connessioni = &az->dbc;
    st.conn = az->conn;
    st.impostazioni = StatoRunIva::Impostazioni{};
    ASSERT_EQ(AggioIva::AggiornaIva(rq, st), "");
    EXPECT_EQ(az->Importo("IvaProgApp", "Imponibile", "1 = 1"), E("31")); // registrations 2, 3, 6
    rq.numRegDa = "abc";
    EXPECT_TRUE(
        AggioIva::AggiornaIva(rq, st).startsWith("Errore durante la simulazione dell'aggiornamento IVA"));
}

// A cash-basis simulation marks "T" what it counts, a collection's registration among them; a mark
// is never an update. The census of what a settlement finds not updated before its period names a
// marked registration as it names one without a state. A real update holds the lock every
// simulation holds shared: the marks it finds were left by one that died, and it clears them before
// it selects, so that it takes the registration and writes "A". The census read a mark as an update,
// and the update named the registration for its state and left it out.
TEST_P(AggioIvaDb, MarcheDiUnaSimulazioneMortaNonSonoAggiornamenti)
{
    for (const char *stato : {"T", " t"}) {
        AziendaProva::Reg r{QDate(2023, 12, 20), "FV"};
        r.statoIva = stato;
        r.conto = Cliente;
        r.righe = {{"22", E("100"), E("22")}};
        az->Registra(r);
    }
    AziendaProva::Reg marcata{QDate(2024, 1, 10), "FV"};
    marcata.statoIva = "T";
    marcata.conto = Cliente;
    marcata.righe = {{"22", E("300"), E("66")}};
    az->Registra(marcata);

    QStringList nominate;
    EXPECT_EQ(CensimentoIva::NonAggiornatePrima(
                  az->dbc, az->conn, 2024, 1, {},
                  [&](CensimentoIva::Voce &&v) { nominate << QString::number(v.numReg); }),
              "");
    EXPECT_EQ(nominate, QStringList({"1", "2"}));

    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'T' OR StatoIva = ' t'"), "0");
    EXPECT_EQ(az->Testo("SELECT StatoIva FROM MovPnTes WHERE Anno = 2024 AND NumReg = 1"), "A");
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 1), E("300"));
}

// The selection in parts reads, in the order of one statement by date (a registration without a
// date where the backend sorts one), the registrations of the date range and those that the rule of
// the decision (CollocazioneIva) places in the range's months by their own VAT year or month,
// whatever their date: a VAT month with a VAT year Null or 0 (the date's year), a VAT year with a
// VAT month Null or 0 (the date's month), both. The selection took a VAT period only when both were
// set, and the rows placed by one of them alone were left to an update that placed them elsewhere.
// With them the rows no month holds without a date, of the range's years, read to be named.
TEST_P(AggioIvaDb, SelezioneInPartiComeUnaSolaIstruzione)
{
    auto reg = [&](const QDate &data, int annoIva, int periodoIva, const QString &statoIva = {}) {
        AziendaProva::Reg r{data, "FV"};
        r.annoIva = annoIva;
        r.periodoIva = periodoIva;
        r.statoIva = statoIva;
        r.righe = {{"22", E("10"), E("2.2")}, {"10", E("10"), E("1")}};
        return az->Registra(r);
    };
    const auto imposta = [&](int numero, const QString &colonne, int anno = 2024) {
        az->Esegui(QString("UPDATE MovPnTes SET %1 WHERE Anno = %2 AND NumReg = %3")
                       .arg(colonne)
                       .arg(anno)
                       .arg(numero));
    };
    reg(QDate(2024, 5, 1), 2024, 3);                       // its period after the range: never read
    reg(QDate(2024, 3, 5), 2024, 2);                       // after the range, its period in it
    reg(QDate(2024, 2, 1), 0, 0);                          // in the range
    reg(QDate(2024, 1, 25), 2024, 2);                      // in the range, its period too
    reg(QDate(2024, 1, 10), 0, 0);                         // in the range
    reg(QDate(2024, 1, 10), 0, 0, "A");                    // in the range, updated
    reg(QDate(2024, 1, 3), 2023, 12);                      // in the range, its period before it
    const int senzaData = reg(QDate(2024, 4, 1), 2024, 1); // without a date, its period in the range
    imposta(senzaData, "DataReg = NULL");
    reg(QDate(2024, 4, 10), 0, 2);                                         // VAT year Null: February
    imposta(reg(QDate(2024, 4, 11), 0, 1), "AnnoIva = 0");                 // VAT year 0: January
    reg(QDate(2024, 4, 12), 0, 3);                                         // VAT year Null: March
    reg(QDate(2023, 4, 12), 0, 2);                                         // February of 2023
    reg(QDate(2023, 2, 13), 2024, 0);                                      // VAT month Null: February
    imposta(reg(QDate(2023, 1, 14), 2024, 0), "PeriodoIva = 0", 2023);     // VAT month 0: January
    reg(QDate(2024, 4, 15), 2024, 0);                                      // April
    imposta(reg(QDate(2024, 4, 16), 0, 0), "AnnoIva = 0, PeriodoIva = 0"); // April
    imposta(reg(QDate(2024, 4, 17), 2024, 13), "PeriodoIva = 13");         // in no month
    imposta(reg(QDate(2024, 4, 18), 0, 2), "DataReg = NULL");              // in no month, without a date
    AziendaProva::Reg prima{QDate(2023, 12, 20), "FV"}; // before the range, its period in it
    prima.annoIva = 2024;
    prima.periodoIva = 1;
    prima.righe = {{"22", E("10"), E("2.2")}};
    az->Registra(prima);

    const QString da =
        " FROM MovPnTes INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
        " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva";
    const QString ordine = " ORDER BY MovPnTes.DataReg, MovPnTes.NumReg, MovPnTes.Anno, MovPnIva.RigaIva";
    auto righe = [&](const QString &where, const QVariantList &valori,
                     const std::function<bool(const QSqlQuery &)> &prendi = {}) {
        QSqlQuery q(az->db());
        EXPECT_TRUE(q.prepare("SELECT MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva, MovPnTes.DataReg,"
                              " MovPnTes.AnnoIva, MovPnTes.PeriodoIva" +
                              da + where + ordine));
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList r;
        while (q.next())
            if (!prendi || prendi(q))
                r << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString();
        return r;
    };
    const QDate inizio(2024, 1, 1), fine(2024, 2, 29);
    const auto mesi = CollocazioneIva::Mesi::DelleDate(inizio, fine);
    // What the decision places in the range's months by its own VAT year or month, or dates in the
    // range; without a date and in no month, of the range's year.
    const auto nellIntervallo = [&](const QSqlQuery &q) {
        const QDate data = DbIva::AData(q.value(3));
        const int annoIva = q.value(4).toInt(), periodoIva = q.value(5).toInt();
        const CollocazioneIva::Mese mese = CollocazioneIva::Di(annoIva, periodoIva, data);
        if (data.isValid())
            return (data >= inizio && data <= fine) ||
                   (CollocazioneIva::PerProprioPeriodo(annoIva, periodoIva) && mesi.Contiene(mese));
        return mese.Valido() ? mesi.Contiene(mese)
                             : CollocazioneIva::AnnoSenzaData(annoIva, q.value(0).toInt()) == 2024;
    };
    for (const auto &[piu, tutti] :
         {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
        SCOPED_TRACE(testing::Message() << (piu ? "+" : "-") << (tutti ? " every state" : ""));
        QString where = " WHERE (MovPnTes.IvaPerCassa IS NULL OR MovPnTes.IvaPerCassa = 'N')";
        QVariantList valori;
        if (!tutti) {
            where += piu ? " AND MovPnTes.StatoIva IS NULL" : " AND MovPnTes.StatoIva = ?";
            if (!piu)
                valori << "A";
        }
        const QStringList attese = righe(where, valori, nellIntervallo);
        EXPECT_EQ(attese.size(), tutti ? 25 : piu ? 23 : 2);
        RichiestaAggiornaIva rq;
        QStringList lette;
        const auto parti =
            AggioIva::Selezione(rq, inizio, fine, piu, tutti,
                                GetParam() ? DbDialetto::Motore::PostgreSQL : DbDialetto::Motore::SQLite);
        ASSERT_EQ(parti.size(), 4u);
        for (const auto &parte : parti)
            lette += righe(parte.where, parte.valori);
        EXPECT_EQ(lette, attese);
        // The range's own through the date index; those before and after it through the VAT
        // period's (the dates bound them, on the server through the date index too). Those without a
        // date are read whole on the embedded database, whose date rule no index holds.
        QSqlQuery q(az->db());
        if (GetParam())
            az->Esegui("SET enable_seqscan = off");
        const std::size_t primaDatata = GetParam() ? 0 : 1;
        for (std::size_t i = primaDatata; i < primaDatata + 3; ++i) {
            ASSERT_TRUE(q.prepare(
                (GetParam() ? "EXPLAIN SELECT MovPnTes.Anno" : "EXPLAIN QUERY PLAN SELECT MovPnTes.Anno") +
                da + parti[i].where + ordine));
            for (int v = 0; v < parti[i].valori.size(); ++v)
                q.bindValue(v, parti[i].valori[v]);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            QStringList piano;
            while (q.next())
                piano << q.value(GetParam() ? 0 : 3).toString();
            const QString testo = piano.join("\n");
            SCOPED_TRACE(testo.toStdString());
            // The server's planner may rather bound those before and after by their dates.
            const bool dellIntervallo = i == primaDatata + 1;
            if (GetParam())
                EXPECT_TRUE(testo.contains("movpntes_datareg") ||
                            (!dellIntervallo && testo.contains("movpntes_annoiva")));
            else
                EXPECT_TRUE(testo.contains(dellIntervallo ? "MovPnTes USING INDEX MovPnTes_DataReg"
                                                          : "MovPnTes USING INDEX MovPnTes_AnnoIva"));
            EXPECT_FALSE(testo.contains(GetParam() ? "Seq Scan on movpntes" : "SCAN MovPnTes"));
        }
        if (GetParam())
            az->Esegui("RESET enable_seqscan");
    }
}

// A registration whose cash-basis flag was never set is an ordinary one: it is updated like "N";
// the schema gives new registrations "N".
TEST_P(AggioIvaDb, FlagIvaPerCassaNonImpostatoComeN)
{
    const int senzaFlag = Vendita(QDate(2024, 3, 10), "1000", "220");
    az->Esegui(QString("UPDATE MovPnTes SET IvaPerCassa = NULL WHERE NumReg = %1").arg(senzaFlag));
    Vendita(QDate(2024, 3, 11), "500", "110");
    AziendaProva::Reg cassa{QDate(2024, 3, 12), "FV"};
    cassa.ivaPerCassa = "S";
    cassa.righe = {{"22", E("300"), E("66")}};
    az->Registra(cassa);
    ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 3), E("1500"));
    EXPECT_EQ(az->Testo(QString("SELECT StatoIva FROM MovPnTes WHERE NumReg = %1").arg(senzaFlag)), "A");

    az->Esegui("INSERT INTO MovPnTes (Anno, NumReg) VALUES (2024, 9999)");
    EXPECT_EQ(az->Testo("SELECT IvaPerCassa FROM MovPnTes WHERE NumReg = 9999"), "N");
}

// A line whose amount has no figure (beyond the limit of an amount, or no number: an infinity the
// embedded database keeps, NaN on the server) is named with its registration before anything is
// written, in a simulation and in a real run: read as 0 it would have left the line out of the
// progressives unseen, and the real run stopped with "errore 6" naming nothing.
TEST_P(AggioIvaDb, ImportoSenzaFiguraFermaLaCorsaSenzaScrivere)
{
    const struct {
        const char *nome;
        QString valore;
        QString motivo;
    } casi[] = {
        {"oltre i limiti", "999999999999999",
         "nella riga IVA 1 l'imponibile '999.999.999.999.999,00' supera il limite di un importo"},
        {"non numerico", GetParam() ? "'NaN'" : "9e999",
         GetParam() ? "nella riga IVA 1 l'imponibile 'nan' non è un numero"
                    : "nella riga IVA 1 l'imponibile 'inf' non è un numero"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        Vendita(QDate(2024, 3, 5), "100", "22");
        const int guasta = Vendita(QDate(2024, 3, 6), "200", "44");
        az->Esegui(
            QString("UPDATE MovPnIva SET Imponibile = %1 WHERE NumReg = %2").arg(c.valore).arg(guasta));
        FermaSenzaScrivere({Voce(guasta, "V", "01", c.motivo)});
    }
}

// A progressive the update would add to holds no amount: the run stops naming the row and its
// column, as the settlement would, and writes nothing; a sum on it would have put the new lines in
// the place of what the row held, and the settlement would have read that short figure. A blank text
// is such a value too: the run said "ok" and wrote January's second sale, 44,00, over the row's 22,00,
// where the settlement names it. A number beyond the limit is written the Italian way (past 15 digits by
// its first ones and their count), as the decision writes one of a line.
TEST_P(AggioIvaDb, ProgressivoSenzaImportoFermaLaCorsa)
{
    struct Caso {
        const char *nome;
        const char *valore;
        // As each database gives it back; none where the server keeps no such value in a number column.
        const char *sqlite, *server;
        const char *motivo;
    };
    const char *nonNumero = "non è un numero";
    const Caso casi[] = {
        {"testo", "'abc'", "abc", nullptr, nonNumero},
        {"testo vuoto", "''", "", nullptr, nonNumero},
        {"uno spazio", "' '", " ", nullptr, nonNumero},
        {"infinito", "9e999", "inf", nullptr, nonNumero},
        {"non numerico", "'NaN'", "NaN", "nan", nonNumero},
        {"oltre i limiti", "999999999999999", "999.999.999.999.999,00", "999.999.999.999.999,00",
         "supera il limite di un importo"},
        // Named by its first digits and how many it has, not by all 301 of them.
        {"molto oltre i limiti", "1e300", "1.000.000.000.000… (301 cifre)", nullptr,
         "supera il limite di un importo"},
    };
    for (const Caso &c : casi) {
        const char *mostrato = GetParam() ? c.server : c.sqlite;
        if (!mostrato)
            continue;
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        Vendita(QDate(2024, 1, 10), "100", "22");
        ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");
        az->Esegui(QStringLiteral("UPDATE IvaProg SET Imposta = %1 WHERE Anno = 2024 AND Periodo = 1")
                       .arg(c.valore));
        const int nuova = Vendita(QDate(2024, 1, 20), "200", "44");
        const auto prima = az->Fotografia();
        EXPECT_EQ(Esegui(0, "01/01/2024", "31/01/2024"),
                  QStringLiteral(
                      "Errore durante l'aggiornamento IVA: il progressivo IvaProg (Anno 2024, Iva \"22\","
                      " TipoReg \"V\", Pref \"01\", Periodo 1) ha nella colonna Imposta '%1', che %2:"
                      " correggerlo e ripetere l'aggiornamento")
                      .arg(QString::fromUtf8(mostrato), QString::fromUtf8(c.motivo)));
        EXPECT_EQ(az->Fotografia(), prima);
        EXPECT_EQ(
            az->Testo(
                QStringLiteral("SELECT COALESCE(StatoIva, '') FROM MovPnTes WHERE NumReg = %1").arg(nuova)),
            "");
    }
}

// A progressive whose amount is Null holds 0, the column's default: the update adds to it.
TEST_P(AggioIvaDb, ProgressivoNulloContaZero)
{
    Vendita(QDate(2024, 1, 10), "100", "22");
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");
    az->Esegui("UPDATE IvaProg SET Imposta = NULL WHERE Anno = 2024 AND Periodo = 1");
    Vendita(QDate(2024, 1, 20), "200", "44");
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");
    EXPECT_EQ(Prog("IvaProg", "Imposta", 1), E("44"));
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 1), E("300"));
}

// Another process's connection holds a write transaction on the company file (BEGIN IMMEDIATE)
// longer than the update waits for it: the update says that the company is being updated by
// another terminal, in the words of the opening, and writes nothing; once the other commits, the
// same update runs. A server has no lock of the whole company.
TEST_P(AggioIvaDb, DittaInScritturaDaUnAltroTerminale)
{
    if (GetParam())
        GTEST_SKIP() << "the write lock of a company file is the embedded database's";
    const int vendita = Vendita(QDate(2024, 3, 10), "1000", "220");
    // A short busy time-out keeps the wait brief.
    az->Esegui("PRAGMA busy_timeout = 300");
    const auto prima = az->Fotografia();
    const QString file = az->NomeAltroTerminale();
    {
        QSqlDatabase altro = QSqlDatabase::addDatabase("QSQLITE", "altro_terminale");
        altro.setDatabaseName(file);
        ASSERT_TRUE(altro.open());
        ASSERT_TRUE(QSqlQuery(altro).exec("BEGIN IMMEDIATE"));
        for (const qint16 simula : {0, 1}) {
            SCOPED_TRACE(simula);
            EXPECT_EQ(Esegui(simula, "01/03/2024", "31/03/2024"),
                      QString("La ditta è in uso da un altro terminale, che sta aggiornando il file %1: "
                              "riprovare tra qualche istante")
                          .arg(file));
            EXPECT_EQ(az->Fotografia(), prima);
        }
        ASSERT_TRUE(QSqlQuery(altro).exec("COMMIT"));
        altro.close();
    }
    QSqlDatabase::removeDatabase("altro_terminale");
    ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 3), E("1000"));
    EXPECT_EQ(az->Testo(QString("SELECT StatoIva FROM MovPnTes WHERE NumReg = %1").arg(vendita)), "A");
}

// Two terminals running the real update of one range: on the server the second read the lines the
// first had not yet committed as not updated and added them again (February-March VAT doubled, both
// saying "ok", or the server's "deadlock detected" in English). The first run holds the update's lock
// for its whole length: the other is told in Italian who holds it and writes nothing; once the first
// has ended, the same run finds nothing left to add.
TEST_P(AggioIvaDb, DueAggiornamentiRealiDelloStessoIntervallo)
{
    for (int i = 0; i < 30; ++i)
        Vendita(QDate(2024, 2, 1).addDays(i), "100", "22");
    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
             {az->NomeAltroTerminale(), QStringLiteral("T2"), QStringLiteral("01/02/2024"),
              QStringLiteral("31/03/2024")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    const auto prima = az->Fotografia();
    EXPECT_EQ(
        Esegui(0, "01/02/2024", "31/03/2024"),
        "C'è un altro aggiornamento IVA in corso sul terminale \"T2\": riprovare quando sarà terminato");
    EXPECT_EQ(az->Fotografia(), prima);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    EXPECT_EQ(RigaDelFiglio(t2), QStringLiteral("fatto"));
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(Esegui(0, "01/02/2024", "31/03/2024"), "");
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 2) + Prog("IvaProg", "Imponibile", 3), E("3000"));
    EXPECT_EQ(Prog("IvaProg", "Imposta", 2) + Prog("IvaProg", "Imposta", 3), E("660"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "30");
}

// A run that reads the progressives to settle never runs beside a real update, which commits them
// every 50 lines: a real update started while another terminal's simulation runs is refused with
// that terminal and writes nothing, and a simulation started while another terminal's real update
// runs likewise; once the other run has ended, each runs.
TEST_P(AggioIvaDb, AggiornamentoRealeESimulazioneNonSiSovrappongono)
{
    struct Caso {
        const char *nome;
        int mese;
        bool altroSimula; // the other terminal's run
        QString rifiuto;  // what this terminal's run, the other kind, is told
    };
    const Caso casi[] = {
        {"aggiornamento reale durante una simulazione", 2, true,
         "C'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o situazione IVA per"
         " cassa) in corso sul terminale \"T2\": riprovare quando sarà terminata"},
        {"simulazione durante un aggiornamento reale", 3, false,
         "C'è un aggiornamento IVA in corso sul terminale \"T2\": riprovare quando sarà terminato"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QDate inizio(2024, c.mese, 1);
        for (int i = 0; i < 28; ++i)
            Vendita(inizio.addDays(i), "100", "22");
        const QString da = inizio.toString("dd/MM/yyyy");
        const QString a = inizio.addMonths(1).addDays(-1).toString("dd/MM/yyyy");
        QProcess t2;
        t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
                 QStringList{az->NomeAltroTerminale(), QStringLiteral("T2"), da, a} +
                     (c.altroSimula ? QStringList{QStringLiteral("simula")} : QStringList()));
        ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
        ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

        const auto prima = az->Fotografia();
        EXPECT_EQ(Esegui(c.altroSimula ? 0 : 1, da, a), c.rifiuto);
        EXPECT_EQ(az->Fotografia(), prima);

        t2.write("vai\n");
        t2.waitForBytesWritten(kAttesaMassimaMs);
        EXPECT_EQ(RigaDelFiglio(t2), QStringLiteral("fatto"));
        ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(Esegui(c.altroSimula ? 0 : 1, da, a), "");
        EXPECT_EQ(Prog("IvaProg", "Imponibile", c.mese), E("2800"));
        EXPECT_EQ(Prog("IvaProg", "Imposta", c.mese), E("616"));
    }
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "56");
}

// A run of the program takes the currency's decimals from the start-up settings and reads
// "PlafPeriodoDa" from the menu each time; a menu that cannot answer fails the run, which then
// writes nothing.
TEST_P(AggioIvaDb, ImpostazioniDelProgrammaEMenuIlleggibile)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    auto server = std::make_unique<MenuServer>();
    server->impostaParametroPersonale("PN", "PlafPeriodoDa", Variant(QStringLiteral("D")));
    MenuServerThread menu(std::move(server));
    ASSERT_TRUE(menu.avvia(QStringLiteral("ProvaAggioIva")));
    MenuClient client;
    ASSERT_TRUE(client.Connetti(QStringLiteral("ProvaAggioIva"), QStringLiteral("StampeFiscali"), QString()));
    struct Ripristina {
        ~Ripristina()
        {
            ggMenuClient = nullptr;
            giNumDecMon = 2;
        }
    } ripristina;
    ggMenuClient = &client;
    giNumDecMon = 0; // lire

    az->Plafond(2023, 12, "01", E("1000"));
    az->Plafond(2024, 1, "01", E("1000"));
    AziendaProva::Reg r{QDate(2024, 1, 10), "FA"};
    r.conto = Fornitore;
    r.dataDoc = QDate(2023, 12, 28);
    r.righe = {{"N8C", E("400.40")}};
    az->Registra(r);
    auto esegui = [&](const char *da, const char *a) {
        RichiestaAggiornaIva rq{da, a, 0, "x", "01/01/100", "", "", "+", 0};
        StatoRunIva st;
        st.connessioni = &az->dbc;
        st.conn = az->conn;
        return AggioIva::AggiornaIva(rq, st);
    };
    ASSERT_EQ(esegui("01/01/2024", "31/01/2024"), "");
    // By document date, in lire.
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2023 AND Periodo = 12"), E("400"));
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 1, "N8C", "A"), E("400"));

    Acquisto(QDate(2024, 2, 10), {{"22", E("100"), E("22")}});
    client.Disconnetti();
    const auto prima = az->Fotografia();
    EXPECT_TRUE(esegui("01/02/2024", "29/02/2024").contains("PlafPeriodoDa"));
    EXPECT_EQ(az->Fotografia(), prima);
}

// The ODBC driver logs every statement the server refuses: the batches of a run leave no such line.
TEST_P(AggioIvaDb, LottiSenzaIstruzioniRifiutateNelRegistro)
{
    for (int giorno = 1; giorno <= 28; ++giorno)
        Acquisto(QDate(2024, 2, giorno), {{"22", E("100"), E("22")}, {"10", E("50"), E("5")}});
    static QStringList registro;
    registro.clear();
    const QtMessageHandler prima = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &testo) { registro << testo; });
    const QString esito = Esegui(0, "01/02/2024", "29/02/2024");
    qInstallMessageHandler(prima);
    ASSERT_EQ(esito, "");
    EXPECT_EQ(registro, QStringList());
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 2, "22", "A"), E("2800"));
}

TEST_P(AggioIvaDb, RicevuteDaVentilareECodiceVentilazioneSpeciale)
{
    AziendaProva::Reg cv{QDate(2024, 5, 31), "cve"};
    cv.righe = {{"22", E("120"), {}, E("20")}, {"22", E("50.005")}};
    az->Registra(cv);
    Acquisto(QDate(2024, 5, 2), {{"4V", E("300"), E("12"), {}, {}, E("300")}});
    az->Libro(2024, "C", "02", "02");
    AziendaProva::Reg trim{QDate(2024, 5, 20), "CVE", "02"}; // quarterly activity: May is quarter 2
    trim.righe = {{"22", E("40")}};
    az->Registra(trim);
    ASSERT_EQ(Esegui(1, "01/05/2024", "31/05/2024"), "");
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiDaVent", "DitAttivita = '01' AND Periodo = 5"),
              E("150.01"));
    EXPECT_FALSE(az->Esiste("IvaProgApp", "TipoReg = 'C'")); // receipts to spread never reach IvaProg
    EXPECT_EQ(Prog("IvaProgApp", "BaseVentilaz", 5, "10", "A"), E("300"));
    EXPECT_EQ(Prog("IvaProgApp", "BaseVentilaz", 5, "4V", "A"), Valuta());
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 5, "4V", "A"), E("300"));
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiDaVent", "DitAttivita = '02' AND Periodo = 2"),
              E("40"));
}

// A taxable code without a rate whose lines carry VAT or feed the ventilation base would be
// settled at rate 0: the run names it and stops before it writes anything. Receipts to spread
// and exempt or non-taxable codes need no rate; taking lines back needs none either.
TEST_P(AggioIvaDb, CodiciSenzaAliquotaFermanoLaCorsaPrimaDiScrivere)
{
    const QString ferma = QStringLiteral("Errore durante la simulazione dell'aggiornamento IVA: ");
    const struct {
        const char *nome;
        QStringList senzaAliquota;
        std::function<void()> registra;
        QString esito;
    } casi[] = {
        {"vendita con imposta",
         {"22"},
         [this] { Vendita(QDate(2024, 3, 5), "100", "22"); },
         ferma + AggioIva::MsgCodiciSenzaAliquota({"22"})},
        {"acquisto nella base di ventilazione di un altro codice",
         {"10"},
         [this] {
             Acquisto(QDate(2024, 3, 5), {{"4V", E("300"), E("12"), {}, {}, E("312")}});
         },
         ferma + AggioIva::MsgCodiciSenzaAliquota({"10"})},
        {"acquisto senza imposta nella propria base di ventilazione",
         {"10"},
         [this] {
             Acquisto(QDate(2024, 3, 5), {{"10", E("300"), {}, {}, {}, E("300")}});
         },
         ferma + AggioIva::MsgCodiciSenzaAliquota({"10"})},
        {"due codici",
         {"22", "10"},
         [this] {
             Vendita(QDate(2024, 3, 5), "100", "22");
             Acquisto(QDate(2024, 3, 6), {{"10", E("100"), E("10")}});
         },
         ferma + AggioIva::MsgCodiciSenzaAliquota({"10", "22"})},
        {"solo corrispettivi da ventilare",
         {"22"},
         [this] {
             AziendaProva::Reg cv{QDate(2024, 3, 31), "CVE"};
             cv.righe = {{"22", E("120")}};
             az->Registra(cv);
         },
         QString()},
        {"esente e non imponibile",
         {"E10", "N8C"},
         [this] {
             Acquisto(QDate(2024, 3, 5), {{"E10", E("100")}, {"N8C", E("200"), {}, {}, {}, E("200")}});
         },
         QString()},
        {"acquisto senza imposta fuori dalla ventilazione",
         {"22"},
         [this] {
             Acquisto(QDate(2024, 3, 5), {{"22", E("100")}});
         },
         QString()},
    };
    // A blank text, which only the embedded database keeps in a rate column, is no rate either.
    QStringList vuoti{QStringLiteral("NULL")};
    if (!GetParam())
        vuoti << QStringLiteral("''") << QStringLiteral("' '");
    for (const QString &vuoto : vuoti) {
        for (const auto &c : casi) {
            SCOPED_TRACE(std::string(c.nome) + " " + vuoto.toStdString());
            AziendaDelCaso();
            c.registra();
            const auto senzaAliquota = [&] {
                for (const QString &codice : c.senzaAliquota)
                    az->Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '%2'")
                                   .arg(vuoto, codice));
            };
            senzaAliquota();
            const auto prima = az->Fotografia();
            EXPECT_EQ(Esegui(1, "01/01/2024", "31/03/2024"), c.esito);
            if (!c.esito.isEmpty()) {
                EXPECT_EQ(az->Fotografia(), prima);
                // Once the lines are on the progressives, taking them back needs no rate.
                for (const QString &codice : c.senzaAliquota)
                    az->Esegui(
                        QStringLiteral("UPDATE TabIva SET Aliquota = 10 WHERE Iva = '%1'").arg(codice));
                ASSERT_EQ(Esegui(0, "01/01/2024", "31/03/2024"), "");
                senzaAliquota();
                EXPECT_EQ(Esegui(0, "01/01/2024", "31/03/2024", "-"), "");
                EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
            }
        }
    }
}

TEST_P(AggioIvaDb, PlafondSoloInRealeConRigaPeriodoOAnno)
{
    az->Plafond(2024, 1, "01", E("10000"));
    az->Plafond(2024, 0, "01", E("50000"));
    az->Plafond(2023, 0, "01", E("50000"));
    Acquisto(QDate(2024, 1, 10), {{"N8C", E("1000"), {}, E("200")}});        // period row: 800
    Acquisto(QDate(2024, 2, 10), {{"N8C", E("300")}});                       // no period 2 row: year row
    Vendita(QDate(2024, 1, 11), "999", "0", "FV");                           // a sale never counts
    Acquisto(QDate(2024, 1, 12), {{"N8C", E("500")}});                       // +500 to period 1
    Acquisto(QDate(2024, 1, 13), {{"N8C", E("1000"), {}, E("200")}}, "FAD"); // detailed invoice: its own 800
    Acquisto(QDate(2024, 2, 14), {{"N8C", E("50")}, {"22", E("10"), E("2.2")}}); // only the plafond code

    ASSERT_EQ(Esegui(1, "01/01/2024", "29/02/2024"), "");
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "1 = 1"), Valuta());

    ASSERT_EQ(Esegui(0, "01/01/2024", "29/02/2024"), "");
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2024 AND Periodo = 1"), E("2100"));
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2024 AND Periodo = 0"), E("350"));
    // The detailed invoice reaches no progressive row.
    EXPECT_EQ(Prog("IvaProg", "Imponibile", 1, "N8C", "A"), E("1300"));

    ASSERT_EQ(Esegui(0, "01/01/2024", "29/02/2024", "-"), "");
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "1 = 1"), Valuta());
}

TEST_P(AggioIvaDb, PlafondPerDataDocumentoNellAnnoPrima)
{
    az->Plafond(2023, 12, "01", E("1000"));
    az->Plafond(2023, 0, "01", E("1000"));
    AziendaProva::Reg r{QDate(2024, 1, 10), "FA"};
    r.conto = Fornitore;
    r.dataDoc = QDate(2023, 12, 28);
    r.righe = {{"N8C", E("400")}};
    az->Registra(r);
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024", "+", 0, "01/01/100", "d"), "");
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2023 AND Periodo = 12"), E("400"));
    EXPECT_EQ(az->Importo("Plafond", "PlafondUtil", "Anno = 2023 AND Periodo = 0"), Valuta());
}

TEST_P(AggioIvaDb, CointestatariEAnnoDelDocumento)
{
    az->Conto("3", "20", "01", "0002", "K1");
    az->Conto("3", "20", "01", "0003");
    az->Conto("3", "20", "01", "0004");
    az->Cointestazione("K1", {{"20", "01", "0002"}, {"20", "01", "0003"}, {"20", "01", "0099"}});
    AziendaProva::Reg r{QDate(2024, 1, 15), "FV"};
    r.conto = {"3", "20", "01", "0002"};
    r.dataDoc = QDate(2023, 12, 20);
    r.rifAnniPrec = "s";
    r.righe = {{"22", E("1000"), E("220")}, {"E10", E("50")}};
    az->Registra(r);
    ASSERT_EQ(Esegui(1, "01/01/2024", "31/01/2024"), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM PdcProgIva"), "0"); // a simulation writes no list totals
    // A member the chart of accounts lacks would be left out of the holding's totals: named, nothing
    // written.
    const auto prima = az->Fotografia();
    EXPECT_EQ(
        Esegui(0, "01/01/2024", "31/01/2024"),
        "Aggiornamento IVA non eseguito: questi documenti rimandano a dati che mancano:\r\n"
        "Reg.Nr. 1 Anno 2024: il conto 20-01-0099 della cointestazione \"K1\" non è nel piano dei conti\r\n"
        "Ripristinare i dati che mancano e ripetere.");
    EXPECT_EQ(az->Fotografia(), prima);
    az->Esegui("DELETE FROM PdcCointDett WHERE Conto = '0099'");
    ASSERT_EQ(Esegui(0, "01/01/2024", "31/01/2024"), "");

    const QString proprio = "CoPartConto = '0002' AND CliCoint = 'N' AND Anno = ";
    // VAT year 2024: registration totals only.
    EXPECT_EQ(az->Importo("PdcProgIva", "Imponibile", proprio + "2024"), E("1000"));
    EXPECT_EQ(az->Importo("PdcProgIva", "Esente", proprio + "2024"), E("50"));
    EXPECT_EQ(az->Testo("SELECT NumFat FROM PdcProgIva WHERE " + proprio + "2024"), "1");
    EXPECT_EQ(az->Importo("PdcProgIva", "CFImpon", proprio + "2024"), Valuta());
    // Document year 2023: list totals and their previous-year part.
    EXPECT_EQ(az->Importo("PdcProgIva", "CFImpon", proprio + "2023"), E("1000"));
    EXPECT_EQ(az->Importo("PdcProgIva", "CFEsente", proprio + "2023"), E("50"));
    EXPECT_EQ(az->Importo("PdcProgIva", "ImponRifAnnoPrec", proprio + "2023"), E("1000"));
    EXPECT_EQ(az->Importo("PdcProgIva", "Imponibile", proprio + "2023"), Valuta());
    // Joint holders: the two members.
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM PdcProgIva WHERE CliCoint = 'S'"), "2");
    EXPECT_EQ(az->Importo("PdcProgIva", "CFImposta", "CliCoint = 'S' AND Anno = 2023"), E("440"));
    EXPECT_EQ(az->Importo("PdcProgIva", "Imponibile", "CliCoint = 'S'"), Valuta());
    EXPECT_EQ(az->Testo("SELECT SUM(NumFat) FROM PdcProgIva WHERE CliCoint = 'S'"), "0");
}

TEST_P(AggioIvaDb, ContoDallaPrimaRigaECausaliSenzaTotaliElenco)
{
    AziendaProva::Reg r{QDate(2024, 2, 1), "FV"};
    r.partitaSulleRigheIva = false; // the customer only on the registration's first row
    r.righe = {{"22", E("100"), E("22")}};
    az->Registra(r);
    AziendaProva::Reg incasso{QDate(2024, 2, 2), "IND"}; // causal type "IS": no list totals
    incasso.righe = {{"22", E("50"), E("11")}};
    az->Registra(incasso);
    AziendaProva::Reg ignoto{QDate(2024, 2, 3), "FV"}; // first row on an account not in the chart
    ignoto.conto = {"3", "20", "01", "0777"};
    ignoto.partitaSulleRigheIva = false;
    ignoto.righe = {{"22", E("7"), E("1.54")}};
    const int n = az->Registra(ignoto);
    // Its totals would be filed nowhere: named, nothing written.
    const auto prima = az->Fotografia();
    EXPECT_EQ(Esegui(0, "01/02/2024", "29/02/2024"),
              QString("Aggiornamento IVA non eseguito: questi documenti rimandano a dati che mancano:\r\n"
                      "Reg.Nr. %1 Anno 2024: il conto 20-01-0777 di tipo '3' della riga 1 non è nel piano dei"
                      " conti\r\nRipristinare i dati che mancano e ripetere.")
                  .arg(n));
    EXPECT_EQ(az->Fotografia(), prima);
    // Its first row with no account: nothing to look up, no totals filed.
    az->Esegui(QString("UPDATE MovPnDett SET TipoPartita = NULL, GruppoPartita = NULL, MastroPartita = NULL,"
                       " ContoPartita = NULL WHERE Anno = 2024 AND NumReg = %1 AND RigReg = 1")
                   .arg(n));
    ASSERT_EQ(Esegui(0, "01/02/2024", "29/02/2024"), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM PdcProgIva"), "1");
    EXPECT_EQ(az->Importo("PdcProgIva", "CFImpon", "CoPartConto = '0001' AND CliCoint = 'N'"), E("100"));
    EXPECT_EQ(az->Testo("SELECT NumFat FROM PdcProgIva"), "1");
    // Marked all the same: the list totals are no condition of the update.
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'A'"), "3");
}

// The customer and supplier totals read two account kinds the VAT lines do not carry: the first row's,
// when the lines name no account, and each joint holder's in the chart of accounts. One the rule
// places nowhere (a non-breaking space before the kind, a kind none of the suite's) was named only
// when the registration was written: 40 sales of three lines each, the last damaged, left the first 34
// updated, their totals filed, and the run stopped half way. The run now names it before its first
// batch and writes nothing.
TEST_P(AggioIvaDb, TipiDiContoDeiTotaliNominatiPrimaDiScrivere)
{
    const QString nbsp = QString(QChar(0x00a0));
    const struct {
        const char *nome;
        bool cointestato; // the last sale's customer is held jointly; else its lines name no account
        QString tipo;     // written on the first row, or on a joint holder's account
    } casi[] = {
        {"prima riga, spazio inseparabile", false, nbsp + "3"},
        {"prima riga, tipo estraneo", false, "4"},
        {"cointestatario, spazio inseparabile", true, nbsp + "3"},
        {"cointestatario, tipo estraneo", true, "4"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        az->Conto("3", "20", "01", "0002", "K1");
        az->Conto("3", "20", "01", "0003");
        az->Cointestazione("K1", {{"20", "01", "0002"}, {"20", "01", "0003"}});
        for (int i = 0; i < 40; ++i) {
            AziendaProva::Reg r{QDate(2024, 1, 1).addDays(i), "FV"};
            r.conto = Cliente;
            if (i == 39) {
                r.conto = c.cointestato ? QStringList{"3", "20", "01", "0002"} : Cliente;
                r.partitaSulleRigheIva = c.cointestato;
            }
            r.righe = {{"22", E("100"), E("22")}, {"10", E("10"), E("1")}, {"E10", E("1")}};
            az->Registra(r);
        }
        QSqlQuery u(az->db());
        ASSERT_TRUE(u.prepare(c.cointestato ? "UPDATE PianoConti SET Tipo = ? WHERE Conto = '0003'"
                                            : "UPDATE MovPnDett SET TipoPartita = ? WHERE NumReg = 40"));
        u.addBindValue(c.tipo);
        ASSERT_TRUE(u.exec()) << u.lastError().text().toStdString();
        const QString riga =
            c.cointestato ? QStringLiteral("PianoConti.Tipo del conto 20-01-0003")
                          : QStringLiteral("MovPnDett.TipoPartita della riga 1 della registrazione Reg.Nr. 40"
                                           " Anno 2024");
        const auto prima = az->Fotografia();
        EXPECT_EQ(
            Esegui(0, "01/01/2024", "31/12/2024"),
            QStringLiteral("Errore durante l'aggiornamento IVA: il valore '%1' di %2 non è uno di quelli"
                           " previsti ('1', '2', '3' o vuoto): correggerlo e ripetere l'aggiornamento")
                .arg(UtilComuni::ValoreVisibile(c.tipo), riga));
        EXPECT_EQ(az->Fotografia(), prima);
        // A simulation files no such totals: it reads no such kind.
        ASSERT_EQ(Esegui(1, "01/01/2024", "31/12/2024"), "");
        EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 1), E("3100"));
    }
}

TEST_P(AggioIvaDb, DataUltimoAggiornamentoNellAnnoDiFineENonIndietro)
{
    az->Attivita("01", 2023, "M", "S");
    az->Libro(2023, "V", "01", "01");
    Vendita(QDate(2024, 3, 1), "10", "2.2");
    AziendaProva::Reg r{QDate(2024, 3, 31), "FV"}; // last line: VAT year 2023
    r.annoIva = 2023;
    r.periodoIva = 12;
    r.righe = {{"22", E("1"), E("0.22")}};
    az->Registra(r);
    ASSERT_EQ(Esegui(1, "01/03/2024", "31/03/2024"), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaRiep WHERE DataUltAgg IS NOT NULL"), "0");
    ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
    EXPECT_EQ(az->Testo("SELECT DataUltAgg FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"),
              "2024-03-31");
    EXPECT_EQ(az->Testo("SELECT DataUltAgg FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'"),
              "2024-03-31");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2023 AND DataUltAgg IS NOT NULL"), "0");
    // An earlier range, even with no known date from the caller, does not move it back.
    ASSERT_EQ(Esegui(0, "01/02/2024", "29/02/2024"), "");
    EXPECT_EQ(az->Testo("SELECT DataUltAgg FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"),
              "2024-03-31");
}

TEST_P(AggioIvaDb, LibroDueAnniDopoERicercaFallitaFermaLaCorsa)
{
    const int vendita = Vendita(QDate(2024, 1, 10), "100", "22", "FV", "09"); // book "09" does not exist
    EXPECT_EQ(AggioIva::CercaAttivitaLibroIva(az->dbc, az->conn, 2024, "V", "09"), "");
    EXPECT_EQ(Esegui(1, "01/01/2024", "31/01/2024"),
              Fuori(1, {Voce(vendita, "V", "09", "manca il registro IVA del suo tipo e prefisso nel 2024")}));

    // A book found two years after is the lookup's answer, but the settlement of 2024 reads the
    // progressives through the books of 2024: the run still names it.
    az->Libro(2026, "V", "09", "02");
    EXPECT_EQ(AggioIva::CercaAttivitaLibroIva(az->dbc, az->conn, 2024, "v", "09"), "02");
    EXPECT_EQ(Esegui(1, "01/01/2024", "31/01/2024"),
              Fuori(1, {Voce(vendita, "V", "09", "manca il registro IVA del suo tipo e prefisso nel 2024")}));
    az->Libro(2024, "V", "09", "02");
    ASSERT_EQ(Esegui(1, "01/01/2024", "31/01/2024"), "");
    EXPECT_EQ(Prog("IvaProgApp", "Imponibile", 1, "22", "V", "09"), E("100")); // quarter 1 of activity "02"

    ASSERT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    az->Esegui("ALTER TABLE LibriIva RENAME TO LibriIvaAltrove");
    const auto prima = az->Fotografia();
    const QString errore = Esegui(1, "01/01/2024", "31/01/2024");
    EXPECT_TRUE(errore.startsWith("Errore durante la simulazione dell'aggiornamento IVA: errore "))
        << errore.toStdString();
    EXPECT_TRUE(
        errore.contains("\r\nErrore durante la ricerca del codice attivita abbinato al libro iva: errore "))
        << errore.toStdString();
    EXPECT_EQ(az->Fotografia(), prima);
    QString testo;
    EXPECT_EQ(AggioIva::CercaAttivitaLibroIva(az->dbc, az->conn, 2024, "V", "01", &testo), "");
    EXPECT_TRUE(
        testo.startsWith("Errore durante la ricerca del codice attivita abbinato al libro iva: errore "));
}

// A registration under a protocol prefix that no VAT book of its kind holds, in its year or the two
// after (an import, a book renamed or deleted): its progressives would go under no activity, which
// no register and no settlement reads. An adding run, simulated or real, names them and stops
// before it writes anything; taking lines back goes on, from the rows their update wrote.
TEST_P(AggioIvaDb, RegistrazioniSenzaLibroFermanoLaCorsaPrimaDiScrivere)
{
    const struct {
        const char *nome;
        std::function<QList<std::pair<int, QString>>()> registra; // number and the kind of register named
        QString pref;
    } casi[] = {
        {"prefisso senza registri",
         [this] {
             return QList{std::pair{Vendita(QDate(2024, 3, 5), "100", "22", "FV", "VX"), QString("V")}};
         },
         "VX"},
        {"registro solo dell'altro tipo",
         [this] {
             az->Libro(2024, "A", "VX", "01");
             return QList{std::pair{Vendita(QDate(2024, 3, 5), "100", "22", "FV", "VX"), QString("V")}};
         },
         "VX"},
        {"registro solo dell'anno prima",
         [this] {
             az->Libro(2023, "V", "VX", "01");
             return QList{std::pair{Vendita(QDate(2024, 3, 5), "100", "22", "FV", "VX"), QString("V")}};
         },
         "VX"},
        {"vendita e acquisto, con la registrazione del periodo IVA datata dopo",
         [this] {
             const int vendita = Vendita(QDate(2024, 3, 5), "100", "22", "FV", "VX");
             AziendaProva::Reg r{QDate(2024, 4, 2), "FA"};
             r.pref = "VX";
             r.annoIva = 2024;
             r.periodoIva = 3;
             r.conto = Fornitore;
             r.righe = {{"22", E("50"), E("11")}};
             const int acquisto = az->Registra(r);
             return QList{std::pair{vendita, QString("V")}, std::pair{acquisto, QString("A")}};
         },
         "VX"},
        {"registro del tipo con il prefisso in minuscolo",
         [this] {
             az->Libro(2024, "V", "vx", "01");
             Vendita(QDate(2024, 3, 5), "100", "22", "FV", "VX");
             return QList<std::pair<int, QString>>{};
         },
         "VX"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        Vendita(QDate(2024, 3, 4), "200", "44"); // a registration of its book, refused with the rest
        const auto senzaLibro = c.registra();
        if (senzaLibro.isEmpty()) {
            ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
            EXPECT_EQ(Prog("IvaProg", "Imponibile", 3, "22", "V", c.pref), E("100"));
            EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NULL"), "0");
            continue;
        }
        QStringList voci;
        for (const auto &[numero, tipo] : senzaLibro)
            voci << Voce(numero, tipo, c.pref, "manca il registro IVA del suo tipo e prefisso nel 2024");
        FermaSenzaScrivere(voci);

        // Updated before the book went: taking it back without the book, whose activity tells its
        // period, would guess the row; the run names it and writes nothing. With the book, to the cent.
        az->Esegui(QStringLiteral("DELETE FROM LibriIva WHERE Pref = '%1'").arg(c.pref));
        az->Libro(2024, "V", c.pref, "01");
        az->Libro(2024, "A", c.pref, "01");
        ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
        EXPECT_EQ(Prog("IvaProg", "Imposta", 3, "22", "V", c.pref), E("22"));
        az->Esegui(QStringLiteral("DELETE FROM LibriIva WHERE Pref = '%1'").arg(c.pref));
        const auto aggiornata = az->Fotografia();
        EXPECT_EQ(Esegui(0, "01/03/2024", "31/03/2024", "-"), Fuori(0, voci));
        EXPECT_EQ(az->Fotografia(), aggiornata);
        az->Libro(2024, "V", c.pref, "01");
        az->Libro(2024, "A", c.pref, "01");
        ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024", "-"), "");
        EXPECT_EQ(Prog("IvaProg", "Imposta", 3, "22", "V", c.pref), Valuta());
        EXPECT_EQ(Prog("IvaProg", "Imposta", 3), Valuta());
        EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
    }
}

// The census of an adding run. Its selection goes through the causal, the VAT book and its
// activity, the VAT code and the state, and a registration that one of them misses dropped out with
// "OK": a sale of 10/03 of 100,00 + 22,00 with one fault each, the run said "" and the settlement
// of March missed its 22,00. Now the run, simulated or real, names it with its reason and stops
// before it writes anything; once it is mended the same run updates it.
TEST_P(AggioIvaDb, RegistrazioniFuoriDalleLiquidazioniFermanoLaCorsa)
{
    const struct {
        const char *nome;
        std::function<int()> registra; // the faulty sale
        QString voce;                  // how the run names it (%1 its number)
        std::function<void(int)> ripara;
        bool soloSqlite = false;
    } casi[] = {
        {"registro senza attività",
         [this] {
             az->Esegui("INSERT INTO LibriIva (Anno, TipoReg, Pref) VALUES (2024, 'V', 'VX')");
             return Vendita(QDate(2024, 3, 10), "100", "22", "FV", "VX");
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": il suo registro IVA del 2024 non indica "
         "l'attività IVA",
         [this](int) { az->Esegui("UPDATE LibriIva SET Attivita = '01' WHERE Pref = 'VX'"); }},
        {"attività che la ditta non ha",
         [this] {
             az->Libro(2024, "V", "VX", "07");
             return Vendita(QDate(2024, 3, 10), "100", "22", "FV", "VX");
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": l'attività IVA \"07\" del suo registro IVA "
         "del "
         "2024"
         " non è fra le attività della ditta",
         [this](int) { az->Attivita("07", 2024, "M"); }},
        {"codice IVA assente dalla tabella",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnIva SET Iva = 'ZZ' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": il codice IVA \"ZZ\" non è nella tabella dei "
         "codici IVA",
         [this](int) { az->CodiceIva("ZZ", 22, "0"); }},
        {"stato IVA che non è né vuoto né A",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnTes SET StatoIva = 'X' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": lo stato IVA 'X' non è uno di quelli previsti"
         " (nessuno, 'A', 'E', 'S')",
         [this](int n) {
             az->Esegui(QString("UPDATE MovPnTes SET StatoIva = NULL WHERE NumReg = %1").arg(n));
         }},
        {"periodo IVA che non è un mese",
         [this] {
             AziendaProva::Reg r{QDate(2024, 3, 10), "FV"};
             r.annoIva = 2024;
             r.periodoIva = 13;
             r.righe = {{"22", E("100"), E("22")}};
             return az->Registra(r);
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": il periodo IVA 13 non è un mese",
         [this](int n) {
             az->Esegui(QString("UPDATE MovPnTes SET PeriodoIva = 3 WHERE NumReg = %1").arg(n));
         }},
        {"causale assente dalla tabella",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnTes SET Causale = 'FX' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 prefisso \"01\": la causale \"FX\" non è nella tabella delle causali",
         [this](int) { az->Causale("FX", "V", "V"); }},
        {"indicatore di IVA per cassa né S né N",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnTes SET IvaPerCassa = 'X' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": l'indicatore di IVA per cassa 'X' non è né"
         " 'S' né 'N'",
         [this](int n) {
             az->Esegui(QString("UPDATE MovPnTes SET IvaPerCassa = 'N' WHERE NumReg = %1").arg(n));
         }},
        // Named as stored, its blank and its case with it.
        {"indicatore di IVA per cassa scritto con uno spazio",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnTes SET IvaPerCassa = ' x' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": l'indicatore di IVA per cassa ' x' non è né"
         " 'S' né 'N'",
         [this](int n) {
             az->Esegui(QString("UPDATE MovPnTes SET IvaPerCassa = 'N' WHERE NumReg = %1").arg(n));
         }},
        // Text the embedded database keeps where a date belongs: it sorted inside the range and was
        // updated under VAT year 0, where no register or settlement reads it.
        {"data che non è una data",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "100", "22");
             az->Esegui(QString("UPDATE MovPnTes SET DataReg = '2024-03-1' WHERE NumReg = %1").arg(n));
             return n;
         },
         "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"01\": la data di registrazione '2024-03-1' non è "
         "una "
         "data",
         [this](int n) {
             az->Esegui(QString("UPDATE MovPnTes SET DataReg = '2024-03-10' WHERE NumReg = %1").arg(n));
         },
         true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.soloSqlite && GetParam())
            continue;
        AziendaDelCaso();
        Vendita(QDate(2024, 3, 4), "200", "44"); // a sound one of the range, refused with it
        const int n = c.registra();
        FermaSenzaScrivere({c.voce.arg(n)});

        c.ripara(n);
        ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
        EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NULL"), "0");
        EXPECT_EQ(az->Importo("IvaProg", "Imposta", "Anno = 2024 AND Periodo = 3 AND TipoReg = 'V'") +
                      az->Importo("IvaProg", "Imposta", "Anno = 2024 AND Periodo = 1 AND TipoReg = 'V'"),
                  E("66"));
    }
}

// A purchase of 30/12/2024 registered on 31/12/2024, 500,00 + 110,00 at 22 %, with its VAT year or
// month set alone: the other half comes from the registration date. With AnnoIva 2025 and no month
// it was written in December 2025 (110,00 deducted a year late), with PeriodoIva 1 and no year in
// January 2024 (before the invoice existed), each with "OK". Now the update names, before it writes,
// a half that names another year than the registration's or that places it before its document's
// settlement period; inside the registration's year and not before the document it stays as it was
// read. Activity "01" settles monthly, "02" by quarter: September is before December's quarter,
// October is not.
TEST_P(AggioIvaDb, PeriodoIvaConUnaSolaMetaNominatoPrimaDiScrivere)
{
    const char *nessuno = nullptr;
    const struct {
        const char *nome;
        const char *annoIva, *periodoIva; // nullptr: Null
        QString pref;
        QString motivo;    // how the update names it; empty: written
        int anno, periodo; // where it is written
    } casi[] = {
        {"anno IVA 2025 senza mese", "2025", nessuno, "01",
         "l'anno IVA 2025 è indicato senza il periodo IVA e non è l'anno della registrazione del 31/12/2024"},
        {"anno IVA 2025 con mese 0", "2025", "0", "01",
         "l'anno IVA 2025 è indicato senza il periodo IVA e non è l'anno della registrazione del 31/12/2024"},
        {"anno IVA 2023 senza mese", "2023", nessuno, "01",
         "l'anno IVA 2023 è indicato senza il periodo IVA e non è l'anno della registrazione del 31/12/2024"},
        {"mese 1 senza anno IVA", nessuno, "1", "01",
         "il periodo IVA 1 è indicato senza l'anno IVA: con l'anno della registrazione del 31/12/2024 cade in"
         " 1/2024, prima del documento del 30/12/2024"},
        {"mese 1 con anno IVA 0", "0", "1", "01",
         "il periodo IVA 1 è indicato senza l'anno IVA: con l'anno della registrazione del 31/12/2024 cade in"
         " 1/2024, prima del documento del 30/12/2024"},
        {"trimestrale, mese 9 senza anno IVA", nessuno, "9", "02",
         "il periodo IVA 9 è indicato senza l'anno IVA: con l'anno della registrazione del 31/12/2024 cade in"
         " 9/2024, prima del documento del 30/12/2024"},
        {"anno IVA 2024 senza mese", "2024", nessuno, "01", "", 2024, 12},
        {"mese 12 senza anno IVA", nessuno, "12", "01", "", 2024, 12},
        {"trimestrale, mese 10 senza anno IVA", nessuno, "10", "02", "", 2024, 4},
        {"anno IVA 2025 e mese 1", "2025", "1", "01", "", 2025, 1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        az->Attivita("01", 2025, "M", "S");
        az->Libro(2025, "A", "01", "01");
        Acquisto(QDate(2024, 12, 2), {{"10", E("100"), E("10")}}); // a sound one of the range
        AziendaProva::Reg r{QDate(2024, 12, 31), "FA"};
        r.pref = c.pref;
        r.dataDoc = QDate(2024, 12, 30);
        r.conto = Fornitore;
        r.righe = {{"22", E("500"), E("110")}};
        const int n = az->Registra(r);
        PeriodoIva(2024, n, c.annoIva, c.periodoIva);
        if (!c.motivo.isEmpty()) {
            FermaSenzaScrivere({Voce(n, "A", c.pref, c.motivo)}, "01/12/2024", "31/12/2024");
            continue;
        }
        ASSERT_EQ(Esegui(0, "01/12/2024", "31/12/2024"), "");
        EXPECT_EQ(Prog("IvaProg", "Imposta", c.periodo, "22", "A", c.pref, c.anno), E("110"));
        EXPECT_EQ(az->Importo("IvaProg", "Imposta", "TipoReg = 'A'"), E("120"));
    }

    // Written before with both halves, where its update put it (December 2025), then left with its
    // year alone: taken back from there, as it was written.
    AziendaDelCaso();
    az->Attivita("01", 2025, "M", "S");
    az->Libro(2025, "A", "01", "01");
    AziendaProva::Reg r{QDate(2024, 12, 31), "FA"};
    r.dataDoc = QDate(2024, 12, 30);
    r.annoIva = 2025;
    r.periodoIva = 12;
    r.conto = Fornitore;
    r.righe = {{"22", E("500"), E("110")}};
    const int n = az->Registra(r);
    ASSERT_EQ(Esegui(0, "01/12/2024", "31/12/2024"), "");
    ASSERT_EQ(Prog("IvaProg", "Imposta", 12, "22", "A", "01", 2025), E("110"));
    az->Esegui(QString("UPDATE MovPnTes SET PeriodoIva = NULL WHERE NumReg = %1").arg(n));
    ASSERT_EQ(Esegui(0, "01/12/2024", "31/12/2024", "-"), "");
    EXPECT_EQ(Prog("IvaProg", "Imposta", 12, "22", "A", "01", 2025), E("0"));
    EXPECT_EQ(az->Testo(QString("SELECT COALESCE(StatoIva, '-') FROM MovPnTes WHERE NumReg = %1").arg(n)),
              "-");
}

// A sale of 20/12/2024, 1.000,00 + 220,00 at 22 %, registered on 10/01/2025 with its VAT month or year
// set alone: the registration date gave the other half, and with the month 12 the update wrote it in
// December 2025 with "OK", a year after the month its VAT is due in (the invoice's, art. 6 DPR
// 633/1972). Now a half set alone that places a sale in another year than its document's is named
// before the update writes; with both halves, or neither, the sale is written where they place it. A
// purchase of the same dates with its month 12 alone is written in December 2025: a purchase may be
// deducted later. So is the purchase's integration on a sales book, whose VAT is charged when the purchase
// is received and registered (art. 17 DPR 633/1972, art. 47 DL 331/1993): the update named it as a sale
// and stopped the whole range; a line of an intra-EU or reverse-charge causal, or of a causal "M" whose
// code is reverse charge, is now read as the purchase. A line of a causal "M" with an ordinary code is a
// sale.
TEST_P(AggioIvaDb, VenditaConUnaSolaMetaInUnAltroAnnoNominata)
{
    const char *nessuno = nullptr;
    const QString altroAnno = QStringLiteral(" della registrazione del 10/01/2025 cade in %1, un anno "
                                             "diverso da quello del documento del 20/12/2024");
    const QString meseSolo = QStringLiteral("il periodo IVA 12 è indicato senza l'anno IVA: con l'anno") +
                             altroAnno.arg("12/2025");
    const struct {
        const char *nome;
        const char *causale;
        const char *annoIva, *periodoIva; // nullptr: Null
        QString motivo;                   // how the update names it; empty: written
        int anno, periodo;                // where it is written
        const char *codice = "22";
        const char *colonna = "Imposta"; // of its VAT
    } casi[] = {
        {"vendita, mese 12 senza anno IVA", "FV", nessuno, "12", meseSolo},
        {"vendita, mese 1 con anno IVA 0", "FV", "0", "1",
         "il periodo IVA 1 è indicato senza l'anno IVA: con l'anno" + altroAnno.arg("1/2025")},
        {"vendita, anno IVA 2025 senza mese", "FV", "2025", nessuno,
         "l'anno IVA 2025 è indicato senza il periodo IVA: con il mese" + altroAnno.arg("1/2025")},
        {"vendita, anno IVA 2024 e mese 12", "FV", "2024", "12", "", 2024, 12},
        {"vendita senza anno né mese IVA", "FV", nessuno, nessuno, "", 2025, 1},
        {"acquisto, mese 12 senza anno IVA", "FA", nessuno, "12", "", 2025, 12},
        {"integrazione intracomunitaria, mese 12 senza anno IVA", "VIN", nessuno, "12", "", 2025, 12, "22",
         "ImpostaCee"},
        {"integrazione intracomunitaria, anno IVA 2025 senza mese", "VIN", "2025", nessuno, "", 2025, 1, "22",
         "ImpostaCee"},
        {"integrazione in reverse charge, mese 12 senza anno IVA", "VRC", nessuno, "12", "", 2025, 12, "22",
         "ImpostaRevCharge"},
        {"reverse charge secondo il codice, codice in reverse charge", "VRM", nessuno, "12", "", 2025, 12,
         "RC22", "ImpostaRevCharge"},
        {"reverse charge secondo il codice, codice ordinario", "VRM", nessuno, "12", meseSolo},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaDelCaso();
        az->Attivita("01", 2025, "M", "S");
        az->Libro(2025, "V", "01", "01");
        az->Libro(2025, "A", "01", "01");
        az->Causale("VIN", "V", "V", {{"IntraCee", "S"}});
        az->Causale("VRC", "V", "V", {{"RevCharge", "S"}});
        az->Causale("VRM", "V", "V", {{"RevCharge", "M"}});
        Acquisto(QDate(2025, 1, 5), {{"10", E("100"), E("10")}}); // a sound one of the range
        const bool vendita = QByteArray(c.causale) != "FA";
        AziendaProva::Reg r{QDate(2025, 1, 10), c.causale};
        r.dataDoc = QDate(2024, 12, 20);
        // An integration's party is the purchase's supplier.
        r.conto = QByteArray(c.causale) == "FV" ? Cliente : Fornitore;
        r.righe = {{c.codice, E("1000"), E("220")}};
        const int n = az->Registra(r);
        PeriodoIva(2025, n, c.annoIva, c.periodoIva);
        if (!c.motivo.isEmpty()) {
            FermaSenzaScrivere(
                {QStringLiteral("Reg.Nr. %1 Anno 2025 registro \"V\" prefisso \"01\": ").arg(n) + c.motivo},
                "01/01/2025", "31/01/2025");
            continue;
        }
        ASSERT_EQ(Esegui(0, "01/01/2025", "31/01/2025"), "");
        const bool ordinaria = QByteArray(c.colonna) == "Imposta";
        EXPECT_EQ(Prog("IvaProg", c.colonna, c.periodo, c.codice, vendita ? "V" : "A", "01", c.anno),
                  E("220"));
        EXPECT_EQ(az->Importo("IvaProg", c.colonna, "1 = 1"), ordinaria ? E("230") : E("220"));
        EXPECT_EQ(az->Importo("IvaProg", "Imposta", "1 = 1"), ordinaria ? E("230") : E("10"));
    }
}

// Lines the update's decision places or names, each against the figure of the same line sound: a
// purchase of 4.000,00 + 880,00 without VAT code was left out of the progressives with "OK" (880,00 of
// deductible VAT short); a line feeding the ventilation base under a special code the table lacks went
// to a row no settlement reads; a code at rate -100 was taken for rate 0; an amount kept as text the
// Italian way was read as 0. Now each is named before anything is written, or read as written.
TEST_P(AggioIvaDb, OgniRigaHaUnaDestinazioneONome)
{
    const struct {
        const char *nome;
        std::function<int()> registra;   // the line, faulty
        QString motivo;                  // how the update names it; empty: counted
        std::function<void(int)> ripara; // its mending
        std::function<Valuta()> cifra;   // the figure of the sound line
        Valuta attesa;
        bool soloSqlite = false;
    } casi[] = {
        {"acquisto senza codice IVA",
         [this] {
             return Acquisto(QDate(2024, 3, 10), {{"", E("4000"), E("880")}});
         },
         "la riga IVA 1 non ha codice IVA",
         [this](int n) { az->Esegui(QString("UPDATE MovPnIva SET Iva = '22' WHERE NumReg = %1").arg(n)); },
         [this] { return Prog("IvaProg", "Imposta", 3, "22", "A"); }, E("880")},
        {"codice di ventilazione che la tabella non ha",
         [this] {
             az->Esegui("UPDATE TabIva SET CodVentSpec = 'VZ' WHERE Iva = '4V'");
             return Acquisto(QDate(2024, 3, 10), {{"4V", E("100"), E("4"), {}, {}, E("104")}});
         },
         "il codice di ventilazione \"VZ\" del codice IVA \"4V\" non è nella tabella dei codici IVA",
         [this](int) { az->Esegui("UPDATE TabIva SET CodVentSpec = '10' WHERE Iva = '4V'"); },
         [this] { return Prog("IvaProg", "BaseVentilaz", 3, "10", "A"); }, E("104")},
        {"imposta scritta all'italiana",
         [this] {
             const int n = Vendita(QDate(2024, 3, 10), "5795", "1274.9");
             az->Esegui(
                 QString(
                     "UPDATE MovPnIva SET Imponibile = '5.795,00', Imposta = '1.274,90' WHERE NumReg = %1")
                     .arg(n));
             return n;
         },
         "", [](int) {}, [this] { return Prog("IvaProg", "Imposta", 3); }, E("1274.9"), true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.soloSqlite && GetParam())
            continue;
        AziendaDelCaso();
        const int n = c.registra();
        if (!c.motivo.isEmpty()) {
            const QString tipo = az->Testo(QString("SELECT Causali.TipoReg FROM MovPnTes INNER JOIN Causali"
                                                   " ON Causali.Causale = MovPnTes.Causale WHERE NumReg = %1")
                                               .arg(n));
            FermaSenzaScrivere({Voce(n, tipo, "01", c.motivo)});
            c.ripara(n);
        }
        ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
        EXPECT_EQ(c.cifra(), c.attesa);
    }
}

// Each key compares as the schema declares it (DbDialetto): without case for the ASCII letters, every
// other character counting. A sale of 10/03 of 100,00 + 22,00 under causal "FY" (a copy of "FV"), prefix
// "VX" (a book of activity "AX", monthly) and code "IVX" at 22 %, and a purchase of 100,00 + 4,00 under
// "4V", whose special ventilation code is "IVX" (104,00 of base); each key of theirs and of the company's
// rows with a blank after, a blank before, in lower case. The decision found the book, its activity and
// the activity's year by trimmed keys and the writer wrote the raw ones: a prefix "VX " was updated with
// "OK" under a row no settlement's join reads, a causal kind "V " under a kind no settlement sums. Now a
// key with a blank finds no row and is named, nothing written; a key in lower case is the same key and
// counts whole, under the keys of the book and of the code as their tables store them.
TEST_P(AggioIvaDb, ChiaviConfrontateComeLoSchema)
{
    using Voci = std::function<QStringList(int vendita, int acquisto, const QString &k)>;
    const auto vendita = [](const QString &tipo, const QString &pref, const QString &motivo) {
        return [=](int v, int, const QString &k) {
            return QStringList{Voce(v, QString(tipo).replace("{k}", k), QString(pref).replace("{k}", k),
                                    QString(motivo).replace("{k}", k))};
        };
    };
    const QString senzaLibro = QStringLiteral("manca il registro IVA del suo tipo e prefisso nel 2024");
    const struct {
        const char *nome;
        const char *chiave; // as the sound company has it
        const char *sql;    // sets it to {k}: %1 the sale, %2 the purchase
        Voci voci;          // how a key with a blank is named
        QStringList righe;  // the rows of March a key in lower case is written under, {k} itself
    } colonne[] = {
        {"MovPnTes.PreProt", "VX",
         "UPDATE MovPnTes SET PreProt = '{k}' WHERE NumReg = %1;"
         "UPDATE MovPnDett SET PreProt = '{k}' WHERE NumReg = %1",
         vendita("V", "{k}", senzaLibro)},
        {"MovPnTes.Causale", "FY", "UPDATE MovPnTes SET Causale = '{k}' WHERE NumReg = %1",
         vendita("", "VX", "la causale \"{k}\" non è nella tabella delle causali")},
        {"MovPnIva.Iva", "IVX", "UPDATE MovPnIva SET Iva = '{k}' WHERE NumReg = %1",
         vendita("V", "VX", "il codice IVA \"{k}\" non è nella tabella dei codici IVA")},
        {"Causali.Causale", "FY", "UPDATE Causali SET Causale = '{k}' WHERE Causale = 'FY'",
         vendita("", "VX", "la causale \"FY\" non è nella tabella delle causali")},
        {"Causali.TipoReg", "V", "UPDATE Causali SET TipoReg = '{k}' WHERE Causale = 'FY'",
         vendita("{k}", "VX", "il tipo di registro IVA '{k}' della causale \"FY\" non è né V, né A, né C")},
        {"LibriIva.Pref",
         "VX",
         "UPDATE LibriIva SET Pref = '{k}' WHERE Pref = 'VX'",
         vendita("V", "VX", senzaLibro),
         {"V/{k}/IVX"}},
        {"LibriIva.TipoReg",
         "V",
         "UPDATE LibriIva SET TipoReg = '{k}' WHERE Pref = 'VX'",
         vendita("V", "VX", senzaLibro),
         {"{k}/VX/IVX"}},
        {"LibriIva.Attivita", "AX", "UPDATE LibriIva SET Attivita = '{k}' WHERE Pref = 'VX'",
         vendita("V", "VX",
                 "l'attività IVA \"{k}\" del suo registro IVA del 2024 non è fra le attività della ditta")},
        {"DitAttivita.DitAttivita", "AX",
         "UPDATE DitAttivita SET DitAttivita = '{k}' WHERE DitAttivita = 'AX'",
         vendita("V", "VX",
                 "l'attività IVA \"AX\" del suo registro IVA del 2024 non è fra le attività della ditta")},
        {"IvaRiep.DitAttivita", "AX", "UPDATE IvaRiep SET DitAttivita = '{k}' WHERE DitAttivita = 'AX'",
         vendita("V", "VX",
                 "la ditta non ha i dati IVA del 2024 dell'attività \"AX\": nessuna liquidazione IVA la"
                 " conterebbe")},
        {"TabIva.Iva",
         "IVX",
         "UPDATE TabIva SET Iva = '{k}' WHERE Iva = 'IVX'",
         [](int v, int a, const QString &) {
             return QStringList{
                 Voce(v, "V", "VX", "il codice IVA \"IVX\" non è nella tabella dei codici IVA"),
                 Voce(a, "A", "01",
                      "il codice di ventilazione \"IVX\" del codice IVA \"4V\" non è nella tabella dei codici"
                      " IVA")};
         },
         {"A/01/{k}", "V/VX/{k}"}},
        {"TabIva.CodVentSpec", "IVX", "UPDATE TabIva SET CodVentSpec = '{k}' WHERE Iva = '4V'",
         [](int, int a, const QString &k) {
             return QStringList{
                 Voce(a, "A", "01",
                      QStringLiteral("il codice di ventilazione \"%1\" del codice IVA \"4V\" non è"
                                     " nella tabella dei codici IVA")
                          .arg(k))};
         }},
    };
    // The rows of March, each with the keys as stored and its VAT and ventilation base.
    const auto righe = [this] {
        QSqlQuery q(az->db());
        EXPECT_TRUE(q.exec("SELECT TipoReg, Pref, Iva, Imposta, BaseVentilaz FROM IvaProg"
                           " WHERE Anno = 2024 AND Periodo = 3"))
            << q.lastError().text().toStdString();
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2/%3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          Valuta::daDouble(q.value(3).toDouble()).aTesto(2),
                          Valuta::daDouble(q.value(4).toDouble()).aTesto(2));
        r.sort();
        return r;
    };
    // The sound company's: the sale's 22,00, the purchase's 4,00 and its 104,00 of base under "IVX".
    const QStringList sane = {"A/01/4V 4.00 0.00", "A/01/IVX 0.00 104.00", "V/VX/IVX 22.00 0.00"};
    const auto caso = [this] {
        AziendaDelCaso();
        az->Attivita("AX", 2024, "M");
        az->Libro(2024, "V", "VX", "AX");
        az->Causale("FY", "V", "V");
        az->CodiceIva("IVX", 22, "0");
        az->Esegui("UPDATE TabIva SET CodVentSpec = 'IVX' WHERE Iva = '4V'");
        const int v = Vendita(QDate(2024, 3, 10), "100", "22", "FY", "VX");
        az->Esegui(QString("UPDATE MovPnIva SET Iva = 'IVX' WHERE NumReg = %1").arg(v));
        const int a = Acquisto(QDate(2024, 3, 11), {{"4V", E("100"), E("4"), {}, {}, E("104")}});
        return std::pair{v, a};
    };
    {
        SCOPED_TRACE("sana");
        caso();
        ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
        ASSERT_EQ(righe(), sane);
    }
    for (const auto &c : colonne) {
        const QString chiave = QString::fromLatin1(c.chiave);
        for (const QString &k : {chiave + u' ', u' ' + chiave, chiave.toLower()}) {
            SCOPED_TRACE(std::string(c.nome) + " '" + k.toStdString() + "'");
            if (k == chiave)
                continue; // no letter to write in lower case
            const auto [v, a] = caso();
            for (const QString &sql : QString::fromUtf8(c.sql).split(u';'))
                az->Esegui(QString(sql)
                               .replace("{k}", k)
                               .replace("%1", QString::number(v))
                               .replace("%2", QString::number(a)));
            if (k.trimmed() == k) {
                // The same key: counted whole, under the keys the tables store.
                ASSERT_EQ(Esegui(0, "01/03/2024", "31/03/2024"), "");
                QStringList attese = sane;
                for (const QString &r : c.righe) {
                    const QString scritta = QString(r).replace("{k}", k);
                    for (QString &a : attese)
                        if (DbDialetto::StessaChiave(a.section(u' ', 0, 0), scritta))
                            a = scritta + u' ' + a.section(u' ', 1);
                }
                attese.sort();
                EXPECT_EQ(righe(), attese);
            } else {
                FermaSenzaScrivere(c.voci(v, a, k));
            }
        }
    }
}

// A VAT code at a rate below 0 was taken for rate 0 with "OK": the update stops on it, as on one
// without a rate, before it writes anything.
// The settlement kind of the sale's activity read as a flag: with blanks around it or in lower case it
// is the kind it names, and a sale of February goes into the first quarter of "02" or into February
// of "01". Any other kind (a letter no settlement knows, a tab after the letter, a blank, '' or Null)
// places no period: the simulated and the real update name the sale with the activity and the kind as
// stored, and write nothing. Such a kind was read as quarterly: "OK", and the sale in period 1.
TEST_P(AggioIvaDb, TipoDiLiquidazioneLettoComeIndicatore)
{
    const struct {
        const char *attivita;
        const char *tipoLiq; // nullptr: Null
        int periodo;         // 0: named
    } casi[] = {
        {"02", "T ", 1},  {"02", " t", 1}, {"02", "t", 1}, {"01", " m", 2},
        {"01", "m", 2},   {"01", "M ", 2}, {"02", "X", 0}, {"02", "T\t", 0},
        {"01", "M\t", 0}, {"02", " ", 0},  {"02", "", 0},  {"02", nullptr, 0},
    };
    for (const auto &c : casi) {
        const QString tipoLiq = c.tipoLiq ? QString::fromLatin1(c.tipoLiq) : QString();
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(QString::fromLatin1(c.attivita), tipoLiq).toStdString());
        AziendaDelCaso();
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = %1 WHERE DitAttivita = '%2'")
                       .arg(c.tipoLiq ? u'\'' + tipoLiq + u'\'' : QStringLiteral("NULL"),
                            QString::fromLatin1(c.attivita)));
        const QString pref = QString::fromLatin1(c.attivita);
        const int numero = Vendita(QDate(2024, 2, 5), "1000", "220", "FV", pref);
        if (c.periodo != 0) {
            ASSERT_EQ(Esegui(0, "01/02/2024", "29/02/2024"), "");
            EXPECT_EQ(Prog("IvaProg", "Imposta", c.periodo, "22", "V", pref), E("220"));
            EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProg"), "1");
            continue;
        }
        const QString causa =
            c.tipoLiq && *c.tipoLiq
                ? QStringLiteral("il tipo di liquidazione '%1' non è né 'M' (mensile) né 'T' (trimestrale)")
                      .arg(UtilComuni::ValoreVisibile(tipoLiq))
                : QStringLiteral("il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)");
        const QString voce =
            Voce(numero, "V", pref,
                 QStringLiteral("nei dati IVA del 2024 dell'attività \"%1\" %2: nessuna liquidazione IVA la"
                                " conterebbe")
                     .arg(pref, causa));
        const auto prima = az->Fotografia();
        EXPECT_EQ(Esegui(1, "01/02/2024", "29/02/2024"), Fuori(1, {voce}));
        EXPECT_EQ(Esegui(0, "01/02/2024", "29/02/2024"), Fuori(0, {voce}));
        EXPECT_EQ(az->Fotografia(), prima);
    }
}

TEST_P(AggioIvaDb, AliquotaNegativaFermaLaCorsa)
{
    Vendita(QDate(2024, 3, 10), "1000", "220");
    az->Esegui("UPDATE TabIva SET Aliquota = -100 WHERE Iva = '22'");
    const auto prima = az->Fotografia();
    for (const qint16 simula : {1, 0}) {
        SCOPED_TRACE(simula);
        EXPECT_EQ(
            Esegui(simula, "01/03/2024", "31/03/2024"),
            QString(simula ? "Errore durante la simulazione dell'aggiornamento IVA: "
                           : "Errore durante l'aggiornamento IVA: ") +
                "L'aliquota del codice IVA \"22\" è negativa: correggerla nella tabella dei codici IVA e "
                "ripetere.");
        EXPECT_EQ(az->Fotografia(), prima);
    }
}

// A VAT code whose rate is no number (a text such as '22%', which only the embedded database keeps,
// NaN or infinity on the server) was called missing ("Manca l'aliquota"): the run names the rate as
// stored, says it is no number, and stops before it writes anything.
TEST_P(AggioIvaDb, AliquotaNonNumeroFermaLaCorsa)
{
    Vendita(QDate(2024, 3, 10), "1000", "220");
    const struct {
        const char *valore; // as written in SQL
        const char *letto;  // as named
        bool sqlite, server;
    } casi[] = {
        {"'22%'", "22%", true, false},
        {"'abc'", "abc", true, false},
        {"'NaN'", "nan", false, true},
        {"'Infinity'", "inf", false, true},
    };
    for (const auto &c : casi) {
        if (!(GetParam() ? c.server : c.sqlite))
            continue;
        SCOPED_TRACE(c.valore);
        az->Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '22'").arg(c.valore));
        const auto prima = az->Fotografia();
        for (const qint16 simula : {1, 0}) {
            SCOPED_TRACE(simula);
            EXPECT_EQ(Esegui(simula, "01/03/2024", "31/03/2024"),
                      QString(simula ? "Errore durante la simulazione dell'aggiornamento IVA: "
                                     : "Errore durante l'aggiornamento IVA: ") +
                          QStringLiteral("L'aliquota '%1' del codice IVA \"22\" non è un numero: correggerla"
                                         " nella tabella dei codici IVA e ripetere.")
                              .arg(QString::fromUtf8(c.letto)));
            EXPECT_EQ(az->Fotografia(), prima);
        }
    }
}

// The range reads a registration date as the dialect does: text with a time on the range's last day
// is that day's, and updated by the range (it was left out with "OK", and the settlement of March
// missed it); text that is no date is named and nothing is written under VAT year 0 (it sorted inside
// the range and was updated there).
TEST_P(AggioIvaDb, DateInTestoSulConfineDellIntervallo)
{
    if (GetParam())
        GTEST_SKIP() << "PostgreSQL holds only dates in a date column";
    const struct {
        const char *testo;
        bool data; // a date, of 31/03
    } casi[] = {
        {"2024-03-31 10:00:00", true}, {"2024-03-31T00:00:00", true}, {"2024-03-31 00:00:00.000", true},
        {"2024-03-30x", false},        {"2024-03-32", false},         {"2024-03-3", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        AziendaDelCaso();
        const int n = Vendita(QDate(2024, 3, 31), "100", "22");
        az->Esegui(QString("UPDATE MovPnTes SET DataReg = '%1' WHERE NumReg = %2")
                       .arg(QLatin1String(c.testo))
                       .arg(n));
        const QString esito = Esegui(0, "01/03/2024", "31/03/2024");
        if (c.data) {
            EXPECT_EQ(esito, "");
            EXPECT_EQ(Prog("IvaProg", "Imposta", 3), E("22"));
            EXPECT_EQ(az->Testo(QString("SELECT StatoIva FROM MovPnTes WHERE NumReg = %1").arg(n)), "A");
            // Not again by the next month's run.
            ASSERT_EQ(Esegui(0, "01/04/2024", "30/04/2024"), "");
            EXPECT_EQ(Prog("IvaProg", "Imposta", 3), E("22"));
        } else {
            EXPECT_EQ(esito, Fuori(0, {Voce(n, "V", "01",
                                            QStringLiteral("la data di registrazione '%1' non è una data")
                                                .arg(QLatin1String(c.testo)))}));
            EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), "0");
        }
        EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProg WHERE Anno = 0"), "0");
    }
}

TEST_P(AggioIvaDb, GemelleCopiaSvuotaEProvaInUso)
{
    az->Libro(2024, "A", "03", "02");
    for (const auto &[pref, tipo] : {std::pair{"01", "V"}, {"02", "V"}, {"03", "A"}, {"77", "V"}})
        az->Esegui(QString("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile, "
                           "ImponibIvaCassaIncPagScad)"
                           " VALUES (2024, '22', '%1', '%2', 1, 100, 7)")
                       .arg(tipo, pref));
    az->Esegui(
        "INSERT INTO IvaProgPeriod (Anno, DitAttivita, Periodo, IncassiDaVent) VALUES (2024, '01', 1, 5)");
    az->Esegui(
        "INSERT INTO IvaProgPeriod (Anno, DitAttivita, Periodo, IncassiDaVent) VALUES (2024, '02', 1, 6)");
    az->Esegui(
        "INSERT INTO IvaProgPeriod (Anno, DitAttivita, Periodo, IncassiDaVent) VALUES (2023, '02', 1, 6)");

    EXPECT_EQ(AggioIva::EsisteIvaProgApp(az->dbc, az->conn), 0);
    EXPECT_EQ(AggioIva::CopiaIvaProgInApp(az->dbc, az->conn, "2024", "02", -1), 0);
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp"), "2");
    EXPECT_EQ(AggioIva::EsisteIvaProgApp(az->dbc, az->conn), 1);
    EXPECT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn), 0);
    EXPECT_EQ(AggioIva::CopiaIvaProgInApp(az->dbc, az->conn, "2024", "", 0),
              0); // a row without its book is never copied
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp"), "3");
    EXPECT_EQ(az->Importo("IvaProgApp", "ImponibIvaCassaIncPagScad", "1 = 1"), E("21"));
    EXPECT_EQ(AggioIva::CopiaIvaProgPeriodInApp(az->dbc, az->conn, "2024", "02", -1), 0);
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiDaVent", "1 = 1"), E("6"));
    EXPECT_EQ(AggioIva::SvuotaIvaProgPeriodApp(az->dbc, az->conn), 0);
    // A column that a later subsystem adds to the table and its twin is copied as well.
    az->Esegui("ALTER TABLE IvaProgPeriod ADD COLUMN IncassiAggiunti NUMERIC");
    az->Esegui("ALTER TABLE IvaProgPeriodApp ADD COLUMN IncassiAggiunti NUMERIC");
    az->Esegui("UPDATE IvaProgPeriod SET IncassiAggiunti = 3");
    EXPECT_EQ(AggioIva::CopiaIvaProgPeriodInApp(az->dbc, az->conn, "2024", "", 0), 0);
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiDaVent", "1 = 1"), E("11"));
    EXPECT_EQ(az->Importo("IvaProgPeriodApp", "IncassiAggiunti", "1 = 1"), E("6"));
    QString errore;
    EXPECT_EQ(AggioIva::CopiaIvaProgInApp(az->dbc, az->conn, "2024", "", 0, &errore),
              1); // the twin was not emptied
    EXPECT_TRUE(errore.startsWith("Errore(")) << errore.toStdString();

    EXPECT_EQ(AggioIva::EsisteMovPnCassaTesApp(az->dbc, az->conn), 0);
    // A test that cannot read the twin answers "in use", never "free".
    az->Esegui("DROP TABLE IvaProgApp");
    az->Esegui("DROP TABLE MovPnCassaTesApp");
    errore.clear();
    EXPECT_EQ(AggioIva::EsisteIvaProgApp(az->dbc, az->conn, &errore), 1);
    EXPECT_TRUE(errore.startsWith("Errore durante la ricerca dei dati nel file di appoggio: errore "));
    EXPECT_EQ(AggioIva::EsisteMovPnCassaTesApp(az->dbc, az->conn), 1);
    errore.clear();
    EXPECT_EQ(AggioIva::SvuotaIvaProgApp(az->dbc, az->conn, &errore), 1);
    EXPECT_FALSE(errore.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(Backend, AggioIvaDb, testing::Values(false, true), NomeDelMotore());
} // namespace

// The list's statement run on a real company, SQLite and PostgreSQL through ODBC: its rows for
// the real tables and for a simulation, its toggles and periods, and its amounts checked
// against the register they come from.
#include "ElencoIvaPerCassa.h"
#include "ProvaElenco.h"
#include "ScenariCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <QRegularExpression>

using namespace ScenariCassa;
using Esito = ElencoIvaPerCassa::Esito;

namespace
{

// The list of one period, as the settlement's other data open it (both toggles off).
struct Lista {
    ElencoIvaPerCassa elenco;
    Lista(int anno, int periodo, const QString &tipoLiq = QStringLiteral("M"), bool appo = false)
    {
        EleIvaPerCassaSql &s = elenco.ogSql;
        s.oiAnno = qint16(anno);
        s.oiPeriodo = qint16(periodo);
        s.osTipoLiq = tipoLiq;
        s.obAppo = appo;
        if (appo) {
            s.osMovPnCassaTes = EleIvaPerCassaSql::TabTesApp;
            s.osMovPnCassaIncassi = EleIvaPerCassaSql::TabIncassiApp;
            s.osMovPnCassaIncDet = EleIvaPerCassaSql::TabIncDetApp;
        }
        elenco.Modello().ImpostaMaschera(UtilComuni::MascheraNumero(2));
    }
    Esito Costruisci(ContabilitaCassa &c)
    {
        QString errore;
        const Esito e = elenco.Costruisci(c.db, c.conn, &errore);
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        return e;
    }
    QStringList Righe() { return ::Righe(elenco.Modello()); }
};

// Columns: type | NumDoc | DataDoc | ClieForn | Ragione_Sociale | Anno | Nr.Reg. | Causale |
// Dt.Inc/Pag. | Imponibile | Imposta | Inc/Pag Per | Tot.Fattura | Tot.Inc/Pag | Inc.Esente
const QString Acquisti = QStringLiteral("1 |  |  |  | ACQUISTI |  |  |  |  |  |  |  |  |  |");
const QString Vuota20 = QStringLiteral("20 |  |  |  |  |  |  |  |  |  |  |  |  |  |");
const QString Vendite = QStringLiteral("21 |  |  |  | VENDITE |  |  |  |  |  |  |  |  |  |");

const QString Fa15Marzo =
    QStringLiteral("2 | FA/15 | 10/01/2024 | 40-01-0001 | Alfa Forniture S.r.l. | 2024 | 40 | PAG"
                   " | 15/03/2024 | 500,00 | 110,00 | 610,00 | 1.220,00 | 1.220,00 |");
const QString B123Scaduta =
    QStringLiteral("3 | /123 | 01/03/2023 | 40-01-0002 | Beta Servizi S.p.A. | Scaduto | Anno"
                   " |  | 01/03/2024 | 2.000,00 | 440,00 | 0,00 | 2.440,00 |  |");
const QString V9Incasso =
    QStringLiteral("22 | V/9 | 28/02/2024 | 20-01-0102 | Delta Costruzioni S.n.c. | 2024 | 47 | INC"
                   " | 05/03/2024 | 500,00 | 110,00 | 610,00 | 610,00 | 488,00 |");
const QString V9Storno =
    QStringLiteral("22 | V/9 | 28/02/2024 | 20-01-0102 | Delta Costruzioni S.n.c. | 2024 | 48 | RES"
                   " | 08/03/2024 | -100,00 | -22,00 | -122,00 | 610,00 | 488,00 |");
const QString V7Primo =
    QStringLiteral("22 | V/7 | 20/02/2024 | 20-01-0101 | Gamma Commerciale S.r.l. | 2024 | 45 | INC"
                   " | 11/03/2024 | 1.000,00 | 220,00 | 1.220,00 | 2.440,00 | 2.440,00 |");
const QString V7Secondo =
    QStringLiteral("22 | V/7 | 20/02/2024 | 20-01-0101 | Gamma Commerciale S.r.l. | 2024 | 50 | INC"
                   " | 25/03/2024 | 1.000,00 | 220,00 | 1.220,00 | 2.440,00 | 2.440,00 |");
const QString V1Scaduta =
    QStringLiteral("23 | V/1 | 15/03/2023 | 20-01-0101 | Gamma Commerciale S.r.l. | Scaduto | Anno"
                   " |  | 15/03/2024 | 500,00 | 110,00 | 0,00 | 1.220,00 | 610,00 |");

// Total VAT of the taxable split rows of one period and account type, summed straight from the
// register; in a simulation from the working twins plus the real headers without a copy.
Valuta ImpostaRegistro(ContabilitaCassa &c, int periodo, const char *tipoConto, bool appo)
{
    const QString somma = QStringLiteral("SELECT SUM(d.Imposta) FROM %1 d JOIN %2 t ON t.Identif = d.Identif"
                                         " JOIN PianoConti p ON p.Gruppo = t.GruppoPartita AND p.Mastro = "
                                         "t.MastroPartita AND p.Conto = t.ContoPartita"
                                         " WHERE d.AnnoPer = 2024 AND d.Periodo = %3 AND p.Tipo = '%4' AND "
                                         "(d.Imposta <> 0 OR d.Imponibile = 0)");
    const QString reali = somma.arg(QStringLiteral("MovPnCassaIncDet"), QStringLiteral("MovPnCassaTes"))
                              .arg(periodo)
                              .arg(QLatin1String(tipoConto));
    if (!appo)
        return c.Somma(QStringLiteral("SELECT (%1) AS v").arg(reali));
    const QString lavoro =
        somma.arg(QStringLiteral("MovPnCassaIncDetApp"), QStringLiteral("MovPnCassaTesApp"))
            .arg(periodo)
            .arg(QLatin1String(tipoConto));
    return c.Somma(
        QStringLiteral(
            "SELECT COALESCE((%1), 0) + COALESCE((%2 AND NOT EXISTS (SELECT 1 FROM MovPnCassaTesApp a"
            " WHERE a.Identif = t.Identif)), 0) AS v")
            .arg(lavoro, reali));
}

} // namespace

TEST_P(SuCassa, MarzoSulleTabelleReali)
{
    PrimoTrimestre2024(*c);
    Lista l(2024, 3);
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    EXPECT_EQ(l.Righe(), (QStringList{
                             Acquisti,
                             Fa15Marzo,
                             B123Scaduta,
                             // The exempt payment of 124 is left out of the lines but counted as exempt.
                             QStringLiteral("4 |  |  |  | TOTALI ACQUISTI |  |  |  |  | 2.500,00 | 550,00 | "
                                            "610,00 | 3.660,00 | 610,00 | 300,00"),
                             Vuota20,
                             Vendite,
                             V9Incasso,
                             V9Storno,
                             V7Primo,
                             V7Secondo,
                             V1Scaduta,
                             QStringLiteral("24 |  |  |  | TOTALI VENDITE |  |  |  |  | 2.900,00 | 638,00 | "
                                            "2.928,00 | 4.270,00 | 2.928,00 |"),
                         }));
}

TEST_P(SuCassa, FattureSenzaIncassiNelPeriodo)
{
    PrimoTrimestre2024(*c);
    Lista marzo(2024, 3);
    marzo.elenco.ogSql.obMostraFatNoInc = true;
    ASSERT_EQ(marzo.Costruisci(*c), Esito::ConMovimenti);
    const QStringList righe = marzo.Righe();
    // Open invoices of March or earlier without a taxable split in March: FA/30 and V/12 (with its
    // credit note); V/9 is open too but had collections in March.
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^(10|11|12|30|31|32) "))),
              (QStringList{
                  QStringLiteral("10 |  |  |  |  |  |  |  |  |  |  |  |  |  |"),
                  QStringLiteral("11 |  |  |  | FAT.ACQ.SENZA PAGAMENTI |  |  |  |  |  |  |  |  |  |"),
                  QStringLiteral("12 | FA/30 | 05/02/2024 | 40-01-0001 | Alfa Forniture S.r.l. | 2024 | 20 | "
                                 " |  |  |  |  | 610,00 |  |"),
                  QStringLiteral("30 |  |  |  |  |  |  |  |  |  |  |  |  |  |"),
                  QStringLiteral("31 |  |  |  | FAT.VEN.SENZA INCASSI |  |  |  |  |  |  |  |  |  |"),
                  QStringLiteral("32 | V/12 | 10/03/2024 | 20-01-0102 | Delta Costruzioni S.n.c. | 2024 | 55 "
                                 "|  |  |  |  |  | 854,00 |  |"),
              }));
    // The purchase blocks follow the purchase totals.
    EXPECT_EQ(righe.indexOf(QRegularExpression(QStringLiteral("^10 .*"))),
              righe.indexOf(QRegularExpression(QStringLiteral("^4 .*"))) + 1);

    // In February V/9 had no collection yet: it is listed with what it had collected by now,
    // 610,00 - 122,00; V/12 is of March, after the month.
    Lista febbraio(2024, 2);
    febbraio.elenco.ogSql.obMostraFatNoInc = true;
    ASSERT_EQ(febbraio.Costruisci(*c), Esito::ConMovimenti);
    EXPECT_EQ(febbraio.Righe().filter(QRegularExpression(QStringLiteral("^(12|32) "))),
              (QStringList{
                  QStringLiteral("12 | FA/30 | 05/02/2024 | 40-01-0001 | Alfa Forniture S.r.l. | 2024 | 20 | "
                                 " |  |  |  |  | 610,00 |  |"),
                  QStringLiteral("32 | V/9 | 28/02/2024 | 20-01-0102 | Delta Costruzioni S.n.c. | 2024 | 33 "
                                 "|  |  |  |  |  | 610,00 | 488,00 |"),
              }));
}

TEST_P(SuCassa, IncassiEsentiMostratiARichiesta)
{
    PrimoTrimestre2024(*c);
    Lista l(2024, 3);
    l.elenco.ogSql.obMostraIncEse = true;
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    const QStringList righe = l.Righe();
    // The exempt payment comes first by its date; its taxable and VAT are those of taxable rows only.
    EXPECT_EQ(righe.mid(1, 2),
              (QStringList{
                  QStringLiteral("2 | /124 | 10/02/2024 | 40-01-0002 | Beta Servizi S.p.A. | 2024 | 42 | PAG"
                                 " | 10/03/2024 |  |  | 300,00 | 300,00 | 300,00 | 300,00"),
                  Fa15Marzo}));
    // The block's listed payments now include it.
    EXPECT_EQ(ImportiRiga(l.elenco.Modello(), 4),
              (QList<Valuta>{E("2500"), E("550"), E("910"), E("3660"), E("610"), E("300")}));
}

TEST_P(SuCassa, AnnoInteroSenzaCondizioniDiPeriodo)
{
    PrimoTrimestre2024(*c);
    Lista l(2024, 0);
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    const QStringList righe = l.Righe();
    // April's payment and collection join March's; 2023's collection of V/1 stays out.
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^2 "))).size(), 2);
    EXPECT_TRUE(righe.filter(QRegularExpression(QStringLiteral("^22 ")))
                    .last()
                    .contains(QStringLiteral("| 2024 | 62 | INC | 10/04/2024 |")));
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^22 "))).size(), 5);
    EXPECT_EQ(ImportiRiga(l.elenco.Modello(), 4).mid(0, 2), (QList<Valuta>{E("3000"), E("660")}));
    EXPECT_EQ(ImportiRiga(l.elenco.Modello(), 24).mid(0, 2), (QList<Valuta>{E("3000"), E("660")}));
}

TEST_P(SuCassa, ImpostaDelleRigheUgualeAlTotaleEAlRegistro)
{
    // Every collection and payment falls in one period: the VAT listed line by line adds up
    // to the VAT of the period's total row and to the VAT made due by the register.
    PrimoTrimestre2024(*c);
    for (int periodo : {3, 4}) {
        SCOPED_TRACE(periodo);
        Lista l(2024, periodo);
        ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
        ModelloEleIvaPerCassa &m = l.elenco.Modello();
        EXPECT_EQ(SommaColonna(m, 15, {2, 3}), ImportiRiga(m, 4).value(1));
        EXPECT_EQ(SommaColonna(m, 15, {22, 23}), ImportiRiga(m, 24).value(1));
        EXPECT_EQ(ImportiRiga(m, 4).value(1), ImpostaRegistro(*c, periodo, "2", false));
        EXPECT_EQ(ImportiRiga(m, 24).value(1), ImpostaRegistro(*c, periodo, "3", false));
    }
}

TEST_P(SuCassa, SimulazioneSenzaFattureDoppie)
{
    const PrimoTrimestre p = PrimoTrimestre2024(*c);
    SimulazioneMarzo(*c, p);
    Lista l(2024, 3, QStringLiteral("M"), true);
    l.elenco.ogSql.obMostraFatNoInc = true;
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    const QStringList righe = l.Righe();
    auto colonneRiga = [&righe](const QString &inizio) {
        QStringList r;
        for (const QString &riga : righe)
            if (riga.startsWith(inizio))
                r << riga.section(QStringLiteral(" | "), 1, 1) + QStringLiteral(" ") +
                         riga.section(QStringLiteral(" | "), 6, 6);
        return r;
    };
    // Working rows and real rows of headers without a working copy, each invoice once.
    EXPECT_EQ(
        colonneRiga(QStringLiteral("2 ")),
        (QStringList{QStringLiteral("FA/40 73"), QStringLiteral("FA/15 40"), QStringLiteral("FA/30 70")}));
    EXPECT_EQ(colonneRiga(QStringLiteral("3 ")), QStringList{QStringLiteral("/123 Anno")});
    EXPECT_EQ(colonneRiga(QStringLiteral("22 ")),
              (QStringList{QStringLiteral("V/9 47"), QStringLiteral("V/9 48"), QStringLiteral("V/7 45"),
                           QStringLiteral("V/7 50"), QStringLiteral("V/9 71")}));
    EXPECT_EQ(colonneRiga(QStringLiteral("23 ")), QStringList{QStringLiteral("V/1 Anno")});
    // FA/30 and V/9 are settled in the simulation; V/12 has no working copy.
    EXPECT_EQ(colonneRiga(QStringLiteral("12 ")), QStringList());
    EXPECT_EQ(colonneRiga(QStringLiteral("32 ")), QStringList{QStringLiteral("V/12 55")});
    for (const char *intestazione : {"1 ", "4 ", "10 ", "11 ", "20 ", "21 ", "24 ", "30 ", "31 "})
        EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(intestazione))).size(),
                  1)
            << intestazione;
}

TEST_P(SuCassa, SimulazioneTotaliDalleDueMeta)
{
    const PrimoTrimestre p = PrimoTrimestre2024(*c);
    SimulazioneMarzo(*c, p);
    Lista l(2024, 3, QStringLiteral("M"), true);
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    ModelloEleIvaPerCassa &m = l.elenco.Modello();
    // Purchases: working FA/30 (500 + 110, paid 610) and FA/40 (300 + 66, paid 366); real FA/15
    // (500 + 110, paid 610) and 123 fallen due (2.000 + 440), exempt 300 of 124.
    EXPECT_EQ(ImportiRiga(m, 4),
              (QList<Valuta>{E("3300"), E("726"), E("1586"), E("4636"), E("1586"), E("300")}));
    // Sales: working V/9 (500 - 100 + 100, 110 - 22 + 22, collected 610); real V/7 and V/1.
    EXPECT_EQ(ImportiRiga(m, 24),
              (QList<Valuta>{E("3000"), E("660"), E("3050"), E("4270"), E("3050"), Valuta()}));
    EXPECT_EQ(ImportiRiga(m, 4).value(1), ImpostaRegistro(*c, 3, "2", true));
    EXPECT_EQ(ImportiRiga(m, 24).value(1), ImpostaRegistro(*c, 3, "3", true));
    EXPECT_EQ(SommaColonna(m, 15, {2, 3}), ImportiRiga(m, 4).value(1));
    EXPECT_EQ(SommaColonna(m, 15, {22, 23}), ImportiRiga(m, 24).value(1));
}

TEST_P(SuCassa, SimulazioneMetaUgualiContanoEntrambe)
{
    using R = ContabilitaCassa::Registrazione;
    c->Fornitore(QStringLiteral("0001"), QStringLiteral("Alfa Forniture S.r.l."));
    // Two invoices of 500,00 + 22 % = 610,00, each paid in full in March: one in the real
    // register only, the other only in the simulation. Their halves are equal and both count.
    const int reale =
        c->Registra({"0001", "A", "1", {2024, 3, 1}, 2024, 10, 2024, 3, E("500"), E("110"), "S"});
    c->Incasso(reale, R{2024, 11, {2024, 3, 2}, QStringLiteral("PAG"), {}}, 2, E("610"), "D",
               {{2024, 3, E("500"), E("110")}});
    const int simulata =
        c->Registra({"0001", "A", "2", {2024, 3, 1}, 2024, 12, 2024, 3, E("500"), E("110"), "S"},
                    ContabilitaCassa::Lavoro);
    c->Incasso(simulata, R{2024, 13, {2024, 3, 2}, QStringLiteral("PAG"), {}}, 2, E("610"), "D",
               {{2024, 3, E("500"), E("110")}}, ContabilitaCassa::Lavoro);
    Lista l(2024, 3, QStringLiteral("M"), true);
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    EXPECT_EQ(ImportiRiga(l.elenco.Modello(), 4),
              (QList<Valuta>{E("1000"), E("220"), E("1220"), E("1220"), E("1220"), Valuta()}));
}

TEST_P(SuCassa, LimiteDelMeseNelTrimestre)
{
    c->Cliente(QStringLiteral("0101"), QStringLiteral("Gamma Commerciale S.r.l."));
    // Open invoices of May and July: the second quarter reaches month 6, the second month month 2.
    c->Registra({"0101", "V", "5", {2024, 5, 10}, 2024, 40, 2024, 5, E("100"), E("22")});
    c->Registra({"0101", "V", "7", {2024, 7, 10}, 2024, 60, 2024, 7, E("100"), E("22")});
    struct Caso {
        const char *tipoLiq;
        int periodo;
        QStringList fatture;
    };
    for (const Caso &caso :
         {Caso{"T", 2, {"V/5"}}, Caso{"t", 2, {"V/5"}}, Caso{"M", 2, {}}, Caso{"T", 3, {"V/5", "V/7"}},
          Caso{"M", 7, {"V/5", "V/7"}}, Caso{"M", 0, {"V/5", "V/7"}}}) {
        SCOPED_TRACE(std::string(caso.tipoLiq) + std::to_string(caso.periodo));
        Lista l(2024, caso.periodo, QString::fromLatin1(caso.tipoLiq));
        l.elenco.ogSql.obMostraFatNoInc = true;
        ASSERT_EQ(l.Costruisci(*c), caso.fatture.isEmpty() ? Esito::Vuoto : Esito::ConMovimenti);
        QStringList fatture;
        const QStringList righe = l.Righe();
        for (const QString &riga : righe.filter(QRegularExpression(QStringLiteral("^32 "))))
            fatture << riga.section(QStringLiteral(" | "), 1, 1);
        EXPECT_EQ(fatture, caso.fatture);
        // The headings need no journal entry: MovPnTes is empty here.
        if (!caso.fatture.isEmpty()) {
            EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^(1|11|21|31) "))).size(), 4);
        }
    }
}

TEST_P(SuCassa, IncassoConQuoteInDuePeriodi)
{
    using R = ContabilitaCassa::Registrazione;
    c->Cliente(QStringLiteral("0101"), QStringLiteral("Gamma Commerciale S.r.l."));
    // V/20: 600,00 + 22 % = 732,00 and 120,00 exempt, collected at once (852,00) on 20/03; the
    // VAT of 100,00 + 22,00 and 70,00 of the exempt part fall in April.
    const int v20 =
        c->Registra({"0101", "V", "20", {2024, 3, 1}, 2024, 70, 2024, 3, E("600"), E("132"), "S"});
    c->Incasso(v20, R{2024, 80, {2024, 3, 20}, QStringLiteral("INC"), {}}, 1, E("852"), "A",
               {{2024, 3, E("500"), E("110")},
                {2024, 4, E("100"), E("22")},
                {2024, 3, E("50"), E("0")},
                {2024, 4, E("70"), E("0")}});
    // V/21: 30,00 exempt, open; its only collection in March is exempt.
    const int v21 = c->Registra({"0101", "V", "21", {2024, 3, 5}, 2024, 71, 2024, 3, E("30"), E("0")});
    c->Incasso(v21, R{2024, 81, {2024, 3, 25}, QStringLiteral("INC"), {}}, 1, E("30"), "A",
               {{2024, 3, E("30"), E("0")}});

    Lista l(2024, 3);
    l.elenco.ogSql.obMostraFatNoInc = true;
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    ModelloEleIvaPerCassa &m = l.elenco.Modello();
    // The line shows all its taxable split rows, whatever the period; its exempt amount and the
    // totals only March's.
    EXPECT_EQ(ImportiRiga(m, 22), (QList<Valuta>{E("600"), E("132"), E("852"), E("732"), E("852"), E("50")}));
    EXPECT_EQ(ImportiRiga(m, 24), (QList<Valuta>{E("500"), E("110"), E("852"), E("732"), E("852"), E("80")}));
    // An invoice whose only split in the period is exempt counts as without collections.
    QStringList righe = l.Righe();
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^32 "))).size(), 1);
    EXPECT_EQ(righe.filter(QStringLiteral("| V/21 |")).size(), 1);

    // With the exempt collections its collection is listed instead.
    l.elenco.ogSql.obMostraIncEse = true;
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    righe = l.Righe();
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^32 "))).size(), 0);
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^22 "))).size(), 2);
}

TEST_P(SuCassa, PeriodoSenzaMovimentiEVuoto)
{
    PrimoTrimestre2024(*c);
    // June: no line, no expiry; the open invoices are not asked for.
    Lista l(2024, 6);
    EXPECT_EQ(l.Costruisci(*c), Esito::Vuoto);
    EXPECT_EQ(l.elenco.Modello().rowCount(), 0);
    // Asked for, they are something to show.
    l.elenco.ogSql.obMostraFatNoInc = true;
    EXPECT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
}

TEST_P(SuCassa, UnErroreLasciaLElencoSenzaRighe)
{
    PrimoTrimestre2024(*c);
    Lista l(2024, 3);
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    ASSERT_GT(l.elenco.Modello().rowCount(), 0);
    QString errore;
    // A table name that is neither the table nor its twin never reaches the statement.
    l.elenco.ogSql.osMovPnCassaIncDet = QStringLiteral("MovPnCassaIncDet; DROP TABLE PianoConti");
    EXPECT_EQ(l.elenco.Costruisci(c->db, c->conn, &errore), Esito::Errore);
    EXPECT_TRUE(errore.contains(QStringLiteral("Tabella non prevista"))) << errore.toStdString();
    EXPECT_EQ(l.elenco.Modello().rowCount(), 0);
    EXPECT_TRUE(l.elenco.Handle().isEmpty());
    // A statement the database refuses.
    l.elenco.ogSql.osMovPnCassaIncDet = EleIvaPerCassaSql::TabIncDet;
    ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
    c->Esegui(QStringLiteral("DROP TABLE MovPnCassaIncDet"));
    EXPECT_EQ(l.elenco.Costruisci(c->db, c->conn, &errore), Esito::Errore);
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(l.elenco.Modello().rowCount(), 0);
}

// The side of a collection row and the kind of a header's account read by the flag rule: a blank before
// or after the value, or lower case, reads as the sound value and March lists what the undamaged company
// lists; a tab after it, or a value that is neither, is named and the list is not built. Read raw, V/9's
// collection with a blank was listed as a give-back, and the invoices of a customer whose kind had a
// blank were in neither half.
TEST_P(SuCassa, SegniETipiLettiComeLaRegolaONominati)
{
    const QString v9 = QStringLiteral("fattura V/9 del 28/02/2024 conto 20-01-0102");
    const QString v12 = QStringLiteral("fattura V/12 del 10/03/2024 conto 20-01-0102");
    const struct {
        const char *nome, *sql, *valore;
        QStringList nominati; // empty: read as the sound value
    } casi[] = {
        {"segno, spazio prima", "UPDATE MovPnCassaIncassi SET DareAvere = ? WHERE NumReg = 47", " A", {}},
        {"segno minuscolo, spazio dopo",
         "UPDATE MovPnCassaIncassi SET DareAvere = ? WHERE NumReg = 47",
         "a ",
         {}},
        {"segno e tabulazione",
         "UPDATE MovPnCassaIncassi SET DareAvere = ? WHERE NumReg = 47",
         "A\t",
         {v9 + QStringLiteral(
                   ", incasso o pagamento della registrazione 2024 47 riga 1: il segno 'A<U+0009>' non è né"
                   " 'D' né 'A'")}},
        {"segno che non è un segno",
         "UPDATE MovPnCassaIncassi SET DareAvere = ? WHERE NumReg = 47",
         "x",
         {v9 +
          QStringLiteral(", incasso o pagamento della registrazione 2024 47 riga 1: il segno 'x' non è né"
                         " 'D' né 'A'")}},
        {"tipo, spazio prima",
         "UPDATE PianoConti SET Tipo = ? WHERE Gruppo = '20' AND Conto = '0102'",
         " 3",
         {}},
        {"tipo, spazio dopo",
         "UPDATE PianoConti SET Tipo = ? WHERE Gruppo = '20' AND Conto = '0102'",
         "3 ",
         {}},
        {"tipo e tabulazione",
         "UPDATE PianoConti SET Tipo = ? WHERE Gruppo = '20' AND Conto = '0102'",
         "3\t",
         {v9 + QStringLiteral(": il tipo del conto '3<U+0009>' non è né '2' né '3'"),
          v12 + QStringLiteral(": il tipo del conto '3<U+0009>' non è né '2' né '3'")}},
        {"tipo che non è un tipo",
         "UPDATE PianoConti SET Tipo = ? WHERE Gruppo = '20' AND Conto = '0102'",
         "x",
         {v9 + QStringLiteral(": il tipo del conto 'x' non è né '2' né '3'"),
          v12 + QStringLiteral(": il tipo del conto 'x' non è né '2' né '3'")}},
    };
    PrimoTrimestre2024(*c);
    Lista sana(2024, 3);
    ASSERT_EQ(sana.Costruisci(*c), Esito::ConMovimenti);
    const QStringList righe = sana.Righe();
    ASSERT_TRUE(righe.contains(V9Incasso));
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        c->Esegui(QString::fromLatin1(caso.sql), {Variant(QString::fromLatin1(caso.valore))});
        Lista l(2024, 3);
        QString errore;
        const Esito e = l.elenco.Costruisci(c->db, c->conn, &errore);
        if (caso.nominati.isEmpty()) {
            EXPECT_EQ(e, Esito::ConMovimenti) << errore.toStdString();
            EXPECT_EQ(l.Righe(), righe);
        } else {
            EXPECT_EQ(e, Esito::Errore);
            EXPECT_EQ(errore,
                      QStringLiteral("Elenco non eseguito: nelle fatture con IVA per cassa un tipo di conto o"
                                     " un segno ha un valore che non si sa leggere:\r\n") +
                          caso.nominati.join(QStringLiteral("\r\n")) +
                          QStringLiteral("\r\nCorreggerli e ripetere."));
            EXPECT_EQ(l.elenco.Modello().rowCount(), 0);
        }
        c->Esegui(QStringLiteral("UPDATE MovPnCassaIncassi SET DareAvere = 'A' WHERE NumReg = 47"));
        c->Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = '3' WHERE Gruppo = '20' AND Conto = '0102'"));
    }
}

// The open invoices read by their settled flag as every reader reads it: V/12's "N" written " N" or "n"
// lists it as "N" does. A flag the rule cannot read ("N" and a tab, a letter that is neither, a blank,
// Null) left V/12 out of the open invoices, as if settled; the list now names the invoice and its flag,
// on the real tables and in a simulation, and shows nothing.
TEST_P(SuCassa, FlagDiSaldoIlleggibileNominato)
{
    const PrimoTrimestre p = PrimoTrimestre2024(*c);
    const struct {
        const char *scritto;
        const char *motivo; // nullptr: read whole
    } casi[] = {
        {"' N'", nullptr},
        {"'n'", nullptr},
        {"'N\t'", "l'indicatore di saldo 'N<U+0009>' non è né 'S' né 'N'"},
        {"'X'", "l'indicatore di saldo 'X' non è né 'S' né 'N'"},
        {"' '", "l'indicatore di saldo ' ' non è né 'S' né 'N'"},
        {"NULL", "l'indicatore di saldo non è indicato ('S' o 'N')"},
    };
    for (bool appo : {false, true}) {
        const QString tabella = appo ? QStringLiteral("MovPnCassaTesApp") : QStringLiteral("MovPnCassaTes");
        if (appo)
            c->CopiaInLavoro(p.v12);
        const auto lista = [&](QString *errore) {
            Lista l(2024, 3, QStringLiteral("M"), appo);
            l.elenco.ogSql.obMostraFatNoInc = true;
            const Esito e = l.elenco.Costruisci(c->db, c->conn, errore);
            return std::pair{e, l.Righe()};
        };
        QString errore;
        const auto sana = lista(&errore);
        ASSERT_EQ(sana.first, Esito::ConMovimenti) << errore.toStdString();
        ASSERT_EQ(sana.second.filter(QStringLiteral("32 | V/12")).size(), 1);
        for (const auto &caso : casi) {
            SCOPED_TRACE(testing::Message() << caso.scritto << (appo ? " simulazione" : ""));
            c->Esegui(QStringLiteral("UPDATE %1 SET Saldato = %2 WHERE Identif = %3")
                          .arg(tabella, QString::fromLatin1(caso.scritto))
                          .arg(p.v12));
            errore.clear();
            const auto esito = lista(&errore);
            if (!caso.motivo) {
                EXPECT_EQ(esito.first, Esito::ConMovimenti) << errore.toStdString();
                EXPECT_EQ(esito.second, sana.second);
            } else {
                EXPECT_EQ(esito.first, Esito::Errore);
                EXPECT_EQ(errore, QStringLiteral(
                                      "Fattura V 12 10/03/2024 Conto 20-01-0102 (Reg.Nr. 55 Anno 2024): ") +
                                      QString::fromUtf8(caso.motivo));
                EXPECT_EQ(esito.second, QStringList());
            }
            c->Esegui(
                QStringLiteral("UPDATE %1 SET Saldato = 'N' WHERE Identif = %2").arg(tabella).arg(p.v12));
        }
    }
}

// Activity "01" settles monthly on book V, "02" quarterly on book V2: March of "01" and the
// third quarter of "02" are both period 3. Each settlement's list holds its own activity's
// collections only, lines and totals, on the real tables and in a simulation.
TEST_P(SuCassa, SoloLaAttivitaDellaLiquidazione)
{
    c->Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita) VALUES"
                             " (2024, 'V', 'V', '01'), (2024, 'V', 'V2', '02')"));
    c->Cliente(QStringLiteral("0101"), QStringLiteral("Gamma Commerciale S.r.l."));
    c->Cliente(QStringLiteral("0102"), QStringLiteral("Delta Costruzioni S.n.c."));
    // 100,00 + 22 % collected on 20/03; 200,00 + 22 % collected on 15/08.
    ContabilitaCassa::Fattura mensile{QStringLiteral("0101"),
                                      QStringLiteral("V"),
                                      QStringLiteral("1"),
                                      QDate(2024, 3, 5),
                                      2024,
                                      10,
                                      2024,
                                      3,
                                      E("100"),
                                      E("22")};
    ContabilitaCassa::Fattura trimestrale{QStringLiteral("0102"),
                                          QStringLiteral("V2"),
                                          QStringLiteral("1"),
                                          QDate(2024, 7, 5),
                                          2024,
                                          20,
                                          2024,
                                          7,
                                          E("200"),
                                          E("44")};
    trimestrale.pref = QStringLiteral("V2");
    const int m = c->Registra(mensile), t = c->Registra(trimestrale);
    c->Incasso(m, {2024, 30, QDate(2024, 3, 20), QStringLiteral("INC")}, 2, E("122"), QStringLiteral("A"),
               {{2024, 3, E("100"), E("22")}});
    c->Incasso(t, {2024, 40, QDate(2024, 8, 15), QStringLiteral("INC")}, 2, E("244"), QStringLiteral("A"),
               {{2024, 3, E("200"), E("44")}});
    // The simulation's copy of the monthly invoice; the quarterly one is listed from the real rows.
    c->CopiaInLavoro(m);
    const struct {
        const char *attivita, *tipoLiq;
        bool appo;
        const char *data; // the one collection listed
        Valuta imposta;   // the VAT of the sales total row
    } casi[] = {
        {"01", "M", false, "20/03/2024", E("22")},
        {"02", "T", false, "15/08/2024", E("44")},
        {"01", "M", true, "20/03/2024", E("22")},
        {"02", "T", true, "15/08/2024", E("44")},
    };
    for (const auto &k : casi) {
        SCOPED_TRACE(testing::Message() << k.attivita << (k.appo ? " simulazione" : " reale"));
        Lista l(2024, 3, QString::fromLatin1(k.tipoLiq), k.appo);
        l.elenco.ogSql.osAttivita = QString::fromLatin1(k.attivita);
        ASSERT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
        const QStringList righe = l.Righe().filter(QRegularExpression(QStringLiteral("^22 ")));
        ASSERT_EQ(righe.size(), 1) << righe.join(u'\n').toStdString();
        EXPECT_TRUE(righe.first().contains(QString::fromLatin1(k.data))) << righe.first().toStdString();
        EXPECT_EQ(ImportiRiga(l.elenco.Modello(), 24).value(1), k.imposta);
    }
    // Without an activity, as before: both collections, 66,00 of VAT.
    Lista tutte(2024, 3);
    ASSERT_EQ(tutte.Costruisci(*c), Esito::ConMovimenti);
    EXPECT_EQ(ImportiRiga(tutte.elenco.Modello(), 24).value(1), E("66"));
}

// The third quarter of activity "02": its one collection, of 15/08 on the sale 1 of book V2 (200,00 +
// 44,00), as the list finds it by the book of the header's register kind. That kind read as every
// reader reads it: "V" written " V", "v" or "V " lists the collection as "V" does. Any other value
// found no book of "02": the collection and its 44,00 of VAT were left out and the list said nothing;
// now it names the invoice and its kind as stored, on the real tables and in a simulation, and shows
// nothing. A share written twice counted its VAT twice (88,00): now it is named too.
TEST_P(SuCassa, TipoRegistroEQuoteDoppieNominati)
{
    c->Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita) VALUES"
                             " (2024, 'V', 'V', '01'), (2024, 'V', 'V2', '02')"));
    c->Cliente(QStringLiteral("0102"), QStringLiteral("Delta Costruzioni S.n.c."));
    ContabilitaCassa::Fattura trimestrale{QStringLiteral("0102"),
                                          QStringLiteral("V2"),
                                          QStringLiteral("1"),
                                          QDate(2024, 7, 5),
                                          2024,
                                          20,
                                          2024,
                                          7,
                                          E("200"),
                                          E("44")};
    trimestrale.pref = QStringLiteral("V2");
    const int t = c->Registra(trimestrale);
    c->Incasso(t, {2024, 40, QDate(2024, 8, 15), QStringLiteral("INC")}, 2, E("244"), QStringLiteral("A"),
               {{2024, 3, E("200"), E("44")}});
    const QString fattura =
        QStringLiteral("Fattura V2 1 05/07/2024 Conto 20-01-0102 (Reg.Nr. 20 Anno 2024): ");
    const QString nbsp = QString(QChar(0xA0)) + u'V';
    const struct {
        std::optional<QString> scritto; // nullopt: Null
        const char *motivo;             // nullptr: read whole
    } casi[] = {
        {QStringLiteral(" V"), nullptr},
        {QStringLiteral("v"), nullptr},
        {QStringLiteral("V "), nullptr},
        {nbsp, "il tipo di registro '<U+00A0>V' non è né 'V' né 'A'"},
        {QStringLiteral("X"), "il tipo di registro 'X' non è né 'V' né 'A'"},
        {QStringLiteral("V\t"), "il tipo di registro 'V<U+0009>' non è né 'V' né 'A'"},
        {std::nullopt, "il tipo di registro non è indicato ('V' o 'A')"},
    };
    for (bool appo : {false, true}) {
        const QString tes = appo ? QStringLiteral("MovPnCassaTesApp") : QStringLiteral("MovPnCassaTes");
        const QString incDet =
            appo ? QStringLiteral("MovPnCassaIncDetApp") : QStringLiteral("MovPnCassaIncDet");
        if (appo)
            c->CopiaInLavoro(t);
        const auto lista = [&](QString *errore) {
            Lista l(2024, 3, QStringLiteral("T"), appo);
            l.elenco.ogSql.osAttivita = QStringLiteral("02");
            const Esito e = l.elenco.Costruisci(c->db, c->conn, errore);
            return std::tuple{e, l.Righe(), ImportiRiga(l.elenco.Modello(), 24).value(1)};
        };
        QString errore;
        const auto sana = lista(&errore);
        ASSERT_EQ(std::get<0>(sana), Esito::ConMovimenti) << errore.toStdString();
        ASSERT_EQ(std::get<1>(sana).filter(QRegularExpression(QStringLiteral("^22 "))).size(), 1);
        ASSERT_EQ(std::get<2>(sana), E("44"));
        for (const auto &caso : casi) {
            SCOPED_TRACE(testing::Message() << (caso.scritto ? caso.scritto->toStdString() : "Null")
                                            << (appo ? " simulazione" : ""));
            c->Esegui(QStringLiteral("UPDATE %1 SET TipoReg = ? WHERE Identif = ?").arg(tes),
                      {caso.scritto ? Variant(*caso.scritto) : Variant::Null(), Variant(qint32(t))});
            errore.clear();
            const auto esito = lista(&errore);
            if (!caso.motivo) {
                EXPECT_EQ(std::get<0>(esito), Esito::ConMovimenti) << errore.toStdString();
                EXPECT_EQ(std::get<1>(esito), std::get<1>(sana));
            } else {
                EXPECT_EQ(std::get<0>(esito), Esito::Errore);
                EXPECT_EQ(errore, fattura + QString::fromUtf8(caso.motivo));
                EXPECT_EQ(std::get<1>(esito), QStringList());
            }
            c->Esegui(QStringLiteral("UPDATE %1 SET TipoReg = 'V' WHERE Identif = ?").arg(tes),
                      {Variant(qint32(t))});
        }
        // The collection's share written twice.
        c->Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE Identif = ?").arg(incDet),
                  {Variant(qint32(t))});
        errore.clear();
        const auto doppia = lista(&errore);
        EXPECT_EQ(std::get<0>(doppia), Esito::Errore);
        EXPECT_EQ(errore,
                  fattura + QStringLiteral("la quota del codice IVA \"22\" della registrazione 2024 40"
                                           " riga 2 nel periodo 3/2024 è registrata 2 volte"));
        EXPECT_EQ(std::get<1>(doppia), QStringList());
        c->Esegui(QStringLiteral("DELETE FROM %1 WHERE Identif = ?").arg(incDet), {Variant(qint32(t))});
        c->Esegui(QStringLiteral("INSERT INTO %1 (Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg,"
                                 " Imponibile, Imposta) VALUES (?, '22', 2024, 3, 2024, 40, 2, 200, 44)")
                      .arg(incDet),
                  {Variant(qint32(t))});
    }
}

// The third quarter: the sale 1 of 05/07/2024, 200,00 + 44,00, half collected on 15/08 (100,00 +
// 22,00). Its share's VAT, taxable, code, year or period, which the engine writes on every share, found
// Null (or blank on the embedded database): a Null VAT or period left the collection out of the list and
// its 22,00 out of the total (a Null taxable with it), a Null code was read as none, with nothing said.
// The invoice's one-year date found Null on the open header: its VAT would never fall due, and the list
// of its period would never show it. Each is now named, on the real tables and in a simulation, and
// the list shows nothing.
TEST_P(SuCassa, ValoriDellaQuotaNonLeggibiliNominati)
{
    c->Cliente(QStringLiteral("0102"), QStringLiteral("Delta Costruzioni S.n.c."));
    ContabilitaCassa::Fattura fattura{QStringLiteral("0102"),
                                      QStringLiteral("V"),
                                      QStringLiteral("1"),
                                      QDate(2024, 7, 5),
                                      2024,
                                      20,
                                      2024,
                                      7,
                                      E("200"),
                                      E("44")};
    const int t = c->Registra(fattura);
    c->Incasso(t, {2024, 40, QDate(2024, 8, 15), QStringLiteral("INC")}, 2, E("122"), QStringLiteral("A"),
               {{2024, 8, E("100"), E("22")}});
    const QString documento =
        QStringLiteral("Fattura V 1 05/07/2024 Conto 20-01-0102 (Reg.Nr. 20 Anno 2024): ");
    const QString quota = QStringLiteral(
        "la quota del codice IVA \"%1\" della registrazione 2024 40 riga 2 nel periodo %2/%3: ");
    const struct {
        const char *tabella, *danno;
        bool soloSQLite;
        QString motivo;
    } casi[] = {
        {"MovPnCassaIncDet", "Imposta = NULL", false,
         quota.arg(u"22", u"8", u"2024") + QStringLiteral("l'importo Imposta è vuoto")},
        {"MovPnCassaIncDet", "Imposta = ''", true,
         quota.arg(u"22", u"8", u"2024") + QStringLiteral("l'importo Imposta '' non è un numero")},
        {"MovPnCassaIncDet", "Imponibile = NULL, Imposta = NULL", false,
         quota.arg(u"22", u"8", u"2024") +
             QStringLiteral("l'importo Imponibile è vuoto, l'importo Imposta è vuoto")},
        {"MovPnCassaIncDet", "Periodo = NULL", false,
         quota.arg(u"22", u"", u"2024") + QStringLiteral("il periodo Periodo è vuoto")},
        {"MovPnCassaIncDet", "AnnoPer = ''", true,
         quota.arg(u"22", u"8", u"") + QStringLiteral("il periodo AnnoPer '' non è un numero")},
        {"MovPnCassaIncDet", "Iva = NULL", false,
         quota.arg(u"", u"8", u"2024") + QStringLiteral("la chiave Iva è vuota")},
        {"MovPnCassaTes", "DataSaldo = NULL", false, QStringLiteral("la data DataSaldo è vuota")},
        {"MovPnCassaTes", "DataSaldo = ''", true, QStringLiteral("la data DataSaldo '' non è una data")},
    };
    for (bool appo : {false, true}) {
        if (appo)
            c->CopiaInLavoro(t);
        const auto lista = [&](QString *errore) {
            Lista l(2024, 8, QStringLiteral("M"), appo);
            const Esito e = l.elenco.Costruisci(c->db, c->conn, errore);
            return std::tuple{e, l.Righe(), ImportiRiga(l.elenco.Modello(), 24).value(1)};
        };
        QString errore;
        const auto sana = lista(&errore);
        ASSERT_EQ(std::get<0>(sana), Esito::ConMovimenti) << errore.toStdString();
        ASSERT_EQ(std::get<2>(sana), E("22"));
        for (const auto &caso : casi) {
            if (GetParam() == Backend::PostgreSQL && caso.soloSQLite)
                continue;
            SCOPED_TRACE(testing::Message()
                         << caso.tabella << " " << caso.danno << (appo ? " simulazione" : ""));
            const QString tabella =
                QString::fromLatin1(caso.tabella) + (appo ? QStringLiteral("App") : QString());
            c->Esegui(QStringLiteral("CREATE TABLE Sana AS SELECT * FROM %1").arg(tabella));
            c->Esegui(QStringLiteral("UPDATE %1 SET %2").arg(tabella, QString::fromLatin1(caso.danno)));
            errore.clear();
            const auto esito = lista(&errore);
            EXPECT_EQ(std::get<0>(esito), Esito::Errore);
            EXPECT_EQ(errore, documento + caso.motivo);
            EXPECT_EQ(std::get<1>(esito), QStringList());
            c->Esegui(QStringLiteral("DELETE FROM %1").arg(tabella));
            c->Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM Sana").arg(tabella));
            c->Esegui(QStringLiteral("DROP TABLE Sana"));
        }
        EXPECT_EQ(std::get<1>(lista(&errore)), std::get<1>(sana));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, SuCassa, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

// The same rows on both backends, for every toggle, on the real tables and in a simulation.
using ElencoDueBackend = ConPostgres;

TEST_F(ElencoDueBackend, StesseRigheSuSQLiteEPostgreSQL)
{
    ContabilitaCassa sqlite(Backend::SQLite), postgres(Backend::PostgreSQL);
    ASSERT_TRUE(sqlite.errore.isEmpty() && postgres.errore.isEmpty());
    for (ContabilitaCassa *c : {&sqlite, &postgres})
        SimulazioneMarzo(*c, PrimoTrimestre2024(*c));
    for (bool appo : {false, true})
        for (bool fatNoInc : {false, true})
            for (bool incEse : {false, true})
                for (int periodo : {0, 3}) {
                    SCOPED_TRACE(testing::Message() << appo << fatNoInc << incEse << periodo);
                    QList<QStringList> righe;
                    for (ContabilitaCassa *c : {&sqlite, &postgres}) {
                        Lista l(2024, periodo, QStringLiteral("M"), appo);
                        l.elenco.ogSql.obMostraFatNoInc = fatNoInc;
                        l.elenco.ogSql.obMostraIncEse = incEse;
                        EXPECT_EQ(l.Costruisci(*c), Esito::ConMovimenti);
                        righe << l.Righe();
                    }
                    EXPECT_EQ(righe.at(0), righe.at(1));
                }
}

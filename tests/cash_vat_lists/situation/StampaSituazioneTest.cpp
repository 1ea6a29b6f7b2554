// The situation of the cash-basis invoices on a real company, SQLite and PostgreSQL through ODBC:
// the rows its statement selects (the same on both backends), the widening and narrowing
// conditions, the rules of the amounts it prints, and the fixed-length text of whole prints
// compared with files checked by hand.
#include "AmbienteSituazione.h"
#include "ApplicazioneTest.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "OpzSta.h"
#include "PilotaModali.h"
#include "ProvaElenco.h"
#include "ScenarioSituazione.h"
#include "SqlStaIvaCassa.h"
#include "StaIvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UscitaRegistra.h"
#include "UtilComuni.h"

#include <QDir>
#include <functional>

using ScenarioSituazione::Fatture;

namespace
{

// Widgets need the application before the fixtures that hold them are built.
class AmbienteApp : public ::testing::Environment
{
public:
    void SetUp() override { ApplicazioneTest(); }
};
[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteApp);

QString TestoData(const Variant &valore)
{
    const QDate d = UtilComuni::AData(valore);
    return Data::EVuota(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

class Situazione : public SuCassa
{
protected:
    void SetUp() override
    {
        SuCassa::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        f = ScenarioSituazione::Fine2024(*c);
        ambiente = std::make_unique<AmbienteSituazione>(c->db, c->conn, QDate(2024, 12, 31));
    }
    void TearDown() override { ambiente.reset(); }

    // The statement as the print builds it, with these settings.
    SqlStaIvaCassa Sql(const std::function<void(SqlStaIvaCassa &)> &imposta = {}) const
    {
        SqlStaIvaCassa s;
        s.oiAnno = 2024;
        s.obFineAnno = true;
        s.motore = *c->db.MotoreDi(c->conn);
        if (imposta)
            imposta(s);
        return s;
    }

    // The rows of the statement: kind, account, document, date, the sums (Null shown as such),
    // the note's year and the expiry date.
    QStringList Righe(const SqlStaIvaCassa &s, bool completo = true)
    {
        const SqlStaIvaCassa::Istruzione ist = s.ComponiSql();
        DbRecordset rs;
        const QString h = rs.Apri(c->db, c->conn, ist.testo, ist.parametri);
        EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString() << "\n" << ist.testo.toStdString();
        QStringList righe;
        for (; !h.isEmpty() && !rs.Fine(h); rs.Succ(h)) {
            auto testo = [&](const char *nome) { return rs.Campo(h, QLatin1String(nome)).toString(); };
            const QString documento = testo("PreDoc") + u'/' + testo("NumDoc");
            if (!completo) {
                righe << documento;
                continue;
            }
            QStringList celle = {testo("TipoConto"), testo("DescrConto"), documento,
                                 TestoData(rs.Campo(h, QStringLiteral("DataDoc")))};
            for (const char *importo : {"FatImpon", "FatImponVar", "FatImpos", "FatImposVar", "IncImpon",
                                        "IncImpos", "PrecImpon", "PrecImpos"}) {
                const Variant v = rs.CampoNull(h, QLatin1String(importo));
                celle << (v.isNull() ? QStringLiteral("Null") : UtilComuni::AValuta(v).aTesto(2));
            }
            celle << testo("AnnoNV") << TestoData(rs.CampoNull(h, QStringLiteral("DataAggioFine")));
            righe << celle.join(u'|');
        }
        if (!h.isEmpty())
            rs.Chiudi(h);
        return righe;
    }

    // A print of the situation with the window's defaults (both sides, by account name).
    std::unique_ptr<StaIvaCassa> Stampa(bool fineAnno, int ordinamento = 1)
    {
        auto s = std::make_unique<StaIvaCassa>(ambiente->Contesto());
        s->obFineAnno = fineAnno;
        s->oiAnno = 2024;
        s->osAttivita = QStringLiteral("01");
        s->osDataCorr = QStringLiteral("15/12/2024");
        s->oiOrdinamento = ordinamento;
        return s;
    }

    // The text of one column of a printed row (columns of 10, 10, 4, 6, 41, seven of 12, 4 and
    // 4 characters, one blank between them).
    static QString Cella(const QString &riga, int colonna)
    {
        static const int larghezze[] = {10, 10, 4, 6, 41, 12, 12, 12, 12, 12, 12, 12, 4, 4};
        int inizio = 0;
        for (int i = 1; i < colonna; ++i)
            inizio += larghezze[i - 1] + 1;
        return riga.mid(inizio, larghezze[colonna - 1]).trimmed();
    }
    // The printed row of a document (its number column as printed).
    static QString Riga(const QStringList &righe, const QString &documento)
    {
        for (const QString &r : righe)
            if (Cella(r, 1) == documento)
                return r;
        return QString();
    }

    Fatture f{};
    std::unique_ptr<AmbienteSituazione> ambiente;
};

// ---- the statement --------------------------------------------------------------------------

TEST_P(Situazione, RigheDiFineAnnoUgualiSuEntrambiIDatabase)
{
    // A real header with a working copy (5) is listed once, with the simulated collection; a
    // header only the simulation made (V/20) is listed too; V/3 of 2022 never is.
    EXPECT_EQ(
        Righe(Sql()),
        QStringList({
            "2|Alfa Forniture S.r.l.|FA/15|05/03/2024|1000.00|0.00|220.00|0.00|500.00|110.00|0.00|0.00||",
            "2|Alfa Forniture S.r.l.|./77|10/10/2024|300.00|0.00|66.00|0.00|Null|Null|0.00|0.00||",
            "3|Delta Servizi S.n.c.|V/9|28/02/2024|500.00|-100.00|110.00|-22.00|200.00|44.00|0.00|0.00|2024|",
            "3|Delta Servizi S.n.c.|./5|01/12/2024|100.00|0.00|22.00|0.00|50.00|11.00|0.00|0.00||",
            "3|Gamma Arredi S.r.l.|V/1|15/03/2023|1000.00|100.00|220.00|22.00|1100.00|242.00|600.00|132.00|"
            "2024|",
            "3|Gamma Arredi S.r.l.|V/7|20/02/2024|2000.00|0.00|440.00|0.00|1000.00|220.00|0.00|0.00||",
            "3|Gamma Arredi S.r.l.|V/20|05/12/2024|400.00|0.00|88.00|0.00|Null|Null|0.00|0.00||",
        }));
}

TEST_P(Situazione, ASituazioneCorrenteOgniIncassoConta)
{
    const QStringList righe = Righe(Sql([](SqlStaIvaCassa &s) {
        s.obFineAnno = false;
        s.obAnniPrec = true;
    }));
    // V/1: both collections, also the one of an earlier year; the expired 123 with its date.
    EXPECT_TRUE(righe.contains(
        "3|Gamma Arredi "
        "S.r.l.|V/1|15/03/2023|1000.00|100.00|220.00|22.00|1100.00|242.00|600.00|132.00|2024|"))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(righe.contains(
        "2|Beta Ricambi S.p.A.|./123|01/03/2023|2000.00|0.00|440.00|0.00|Null|Null|Null|Null||01/03/2024"))
        << righe.join(u'\n').toStdString();
}

struct CasoSelezione {
    const char *nome;
    std::function<void(SqlStaIvaCassa &)> imposta;
    QStringList documenti;
};

TEST_P(Situazione, SelezioniEOrdinamenti)
{
    const CasoSelezione casi[] = {
        {"fine anno per cliente", {}, {"FA/15", "./77", "V/9", "./5", "V/1", "V/7", "V/20"}},
        {"fine anno per data",
         [](SqlStaIvaCassa &s) { s.oiOrdinamento = 0; },
         {"FA/15", "./77", "V/1", "V/7", "V/9", "./5", "V/20"}},
        // The settled V/7 and V/1 only count at the end of the year.
        {"corrente",
         [](SqlStaIvaCassa &s) { s.obFineAnno = false; },
         {"FA/15", "./77", "V/9", "./5", "V/20"}},
        {"fine anno con anni precedenti",
         [](SqlStaIvaCassa &s) { s.obAnniPrec = true; },
         {"FA/15", "./77", "./123", "V/9", "./5", "V/1", "V/7", "V/20"}},
        {"corrente con anni precedenti",
         [](SqlStaIvaCassa &s) {
             s.obFineAnno = false;
             s.obAnniPrec = true;
         },
         {"FA/15", "./77", "./123", "V/9", "./5", "V/1", "V/20"}},
        {"solo scaduti",
         [](SqlStaIvaCassa &s) {
             s.obScaduti = true;
             s.obAnniPrec = true;
         },
         {"./123"}},
        {"solo acquisti", [](SqlStaIvaCassa &s) { s.obVendite = false; }, {"FA/15", "./77"}},
        {"solo vendite",
         [](SqlStaIvaCassa &s) { s.obAcquisti = false; },
         {"V/9", "./5", "V/1", "V/7", "V/20"}},
        {"nessun lato",
         [](SqlStaIvaCassa &s) {
             s.obAcquisti = false;
             s.obVendite = false;
         },
         {}},
        {"scadenza entro il 31/03/2025",
         [](SqlStaIvaCassa &s) { s.osDataSaldo = QStringLiteral("31/03/2025"); },
         {"FA/15", "V/9", "V/1", "V/7"}},
        {"attività 01",
         [](SqlStaIvaCassa &s) {
             s.mbMultiAtt = true;
             s.osAttivita = QStringLiteral("01");
         },
         {"FA/15", "./77", "V/9", "./5", "V/1", "V/7"}},
        {"attività 02",
         [](SqlStaIvaCassa &s) {
             s.mbMultiAtt = true;
             s.osAttivita = QStringLiteral("02");
         },
         {"V/20"}},
        // Invoices of 2024 and 2025 only; the open ones of 2024 are still listed.
        {"fine anno 2025",
         [](SqlStaIvaCassa &s) { s.oiAnno = 2025; },
         {"FA/15", "./77", "V/9", "./5", "V/20"}},
    };
    for (const CasoSelezione &caso : casi)
        EXPECT_EQ(Righe(Sql(caso.imposta), false), caso.documenti) << caso.nome;
}

// ---- the print ------------------------------------------------------------------------------

TEST_P(Situazione, FineAnnoDaIncassareEIlResiduoDiImpostaAl31Dicembre)
{
    auto s = Stampa(true);
    const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
    ASSERT_EQ(t.esito, EsitoStampa::Completata);
    // V/7: 440,00 of VAT, 220,00 collected in March 2024; the 220,00 collected on 10/01/2025 is
    // VAT of 2025 (art. 32-bis D.L. 83/2012), so at 31/12/2024 220,00 is still to be collected.
    const QString v7 = Riga(t.righe, QStringLiteral("V/7"));
    ASSERT_FALSE(v7.isEmpty()) << t.Tutto().toStdString();
    EXPECT_EQ(Cella(v7, 7), QStringLiteral("440,00"));
    EXPECT_EQ(Cella(v7, 10), QStringLiteral("220,00"));
    EXPECT_EQ(Cella(v7, 9), QStringLiteral("1.000,00"));
    EXPECT_EQ(Cella(v7, 13), QStringLiteral("Parz"));

    // V/1 of 2023 with a debit note of 2024: shown without the note, collected beyond it.
    const QString v1 = Riga(t.righe, QStringLiteral("V/1*"));
    ASSERT_FALSE(v1.isEmpty()) << t.Tutto().toStdString();
    EXPECT_EQ(QStringList({Cella(v1, 6), Cella(v1, 7), Cella(v1, 8), Cella(v1, 9), Cella(v1, 10),
                           Cella(v1, 11), Cella(v1, 12)}),
              QStringList({"1.000,00", "220,00", "1.220,00", "-100,00", "-22,00", "500,00", "110,00"}));
    EXPECT_TRUE(v1.mid(167).startsWith(QStringLiteral("NV Prec"))) << v1.toStdString();

    // V/9 with its credit note of the same year merged; a document without prefix.
    const QString v9 = Riga(t.righe, QStringLiteral("V/9*"));
    EXPECT_EQ(
        QStringList({Cella(v9, 6), Cella(v9, 7), Cella(v9, 8), Cella(v9, 9), Cella(v9, 10), Cella(v9, 13)}),
        QStringList({"400,00", "88,00", "488,00", "200,00", "44,00", "Parz"}));
    const QString a77 = Riga(t.righe, QStringLiteral("77"));
    EXPECT_EQ(Cella(a77, 5), QStringLiteral("Alfa Forniture S.r.l.(40-01-0001)"));
    EXPECT_EQ(QStringList({Cella(a77, 9), Cella(a77, 10), Cella(a77, 13)}),
              QStringList({"300,00", "66,00", ""}));
}

TEST_P(Situazione, ScadutoSegnatoNellUltimaColonna)
{
    auto s = Stampa(true);
    s->obAnniPrec = true;
    const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
    const QString b123 = Riga(t.righe, QStringLiteral("123"));
    ASSERT_FALSE(b123.isEmpty()) << t.Tutto().toStdString();
    EXPECT_EQ(Cella(b123, 14), QStringLiteral("S"));
    // Its VAT fell due by the term: nothing collected, all of it still in the residual.
    EXPECT_EQ(Cella(b123, 10), QStringLiteral("440,00"));
}

struct CasoAtteso {
    const char *file;
    bool fineAnno;
    int ordinamento;
};

TEST_P(Situazione, StampeUgualiAiFileAttesi)
{
    // 22 lines a page: the sales block starts on the first page and goes on to the next.
    const CasoAtteso casi[] = {{"fine_anno_per_cliente.txt", true, 1},
                               {"fine_anno_per_data.txt", true, 0},
                               {"corrente_per_cliente.txt", false, 1},
                               {"corrente_per_data.txt", false, 0}};
    for (const CasoAtteso &caso : casi) {
        auto s = Stampa(caso.fineAnno, caso.ordinamento);
        const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s, 22);
        EXPECT_EQ(t.esito, EsitoStampa::Completata) << caso.file;
        EXPECT_TRUE(t.Tutto().contains(QStringLiteral("Pag. 2"))) << caso.file;
        ConfrontaAtteso(QString::fromLatin1(caso.file), t.Tutto());
        if (HasFatalFailure())
            return;
    }
}

TEST_P(Situazione, PiuAttivitaNelSottotitolo)
{
    ambiente->Menu().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("s"));
    auto s = Stampa(true);
    s->osAttivita = QStringLiteral("02");
    const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
    ASSERT_EQ(t.esito, EsitoStampa::Completata);
    EXPECT_TRUE(t.Tutto().contains(QStringLiteral("situazione fine anno 2024; Attività: 02")))
        << t.Tutto().toStdString();
    EXPECT_FALSE(Riga(t.righe, QStringLiteral("V/20")).isEmpty());
    EXPECT_TRUE(Riga(t.righe, QStringLiteral("V/7")).isEmpty());
    // Only sales: one block.
    EXPECT_FALSE(t.Tutto().contains(QStringLiteral("ACQUISTI")));
    EXPECT_TRUE(t.Tutto().contains(QStringLiteral("TOTALI VENDITE")));
}

TEST_P(Situazione, NienteDaStampare)
{
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    auto s = Stampa(true);
    s->obAcquisti = false;
    s->obVendite = false;
    const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
    EXPECT_EQ(t.esito, EsitoStampa::NienteDaStampare);
    EXPECT_EQ(pilota.Testi(), QStringList{QStringLiteral("Non ci sono dati nell'intervallo richiesto")});
    EXPECT_EQ(pilota.Titoli(), QStringList{QStringLiteral("Stampa situazione fatture iva per cassa")});
    EXPECT_FALSE(s->obStaAtt);
    EXPECT_EQ(StampaBase::oiStaAtt(), 0);
}

TEST_P(Situazione, UnLavoroCheNonPartEFallitoConLaSuaRagione)
{
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    auto s = Stampa(true);
    OpzSta opz;
    ambiente->TestoFisso(opz);
    opz.osFisFileName = QDir(ambiente->Cartella()).filePath(QStringLiteral("manca/situazione.txt"));
    s->ogOpzSta = &opz;
    EXPECT_EQ(s->AvviaStampa(), EsitoStampa::Fallita);
    EXPECT_FALSE(s->osErrore().isEmpty());
    ASSERT_EQ(pilota.Testi().size(), 1);
    EXPECT_TRUE(pilota.Testi().first().startsWith(
        QStringLiteral("(Stampa situazione fatture iva per cassa) Errore durante la stampa  ")))
        << pilota.Testi().first().toStdString();
    EXPECT_FALSE(s->obStaAtt);
}

// The kind of a header's account read by the flag rule: with a blank before or after it, a customer's
// invoices are in the sales of a print of sales only and a supplier's in the purchases of a print of
// both, as on the undamaged company; a kind with a tab, or one that is neither, stops the print before
// its first page, naming the invoices. Read raw, the customer's were in no print of sales and the
// supplier's were printed among the sales.
TEST_P(Situazione, TipiDeiContiLettiComeLaRegolaONominati)
{
    const auto stampa = [&](bool soloVendite) {
        auto s = Stampa(true);
        s->obAcquisti = !soloVendite;
        return ambiente->StampaTesto(*s);
    };
    const AmbienteSituazione::Testo vendite = stampa(true);
    const AmbienteSituazione::Testo tutte = stampa(false);
    ASSERT_EQ(vendite.esito, EsitoStampa::Completata);
    ASSERT_TRUE(vendite.Tutto().contains(QStringLiteral("Delta Servizi S.n.c.(20-01-0004)")));
    ASSERT_TRUE(tutte.Tutto().contains(QStringLiteral("Alfa Forniture S.r.l.(40-01-0001)")));
    const struct {
        const char *nome, *conto, *valore;
        bool soloVendite;
        const char *nominato; // the invoice named first; nullptr: read as the sound kind
    } casi[] = {
        {"cliente, spazio prima", "0004", " 3", true, nullptr},
        {"fornitore, spazio dopo", "0001", "2 ", false, nullptr},
        {"cliente, tabulazione", "0004", "3\t", true, "fattura V/9 del 28/02/2024 conto 20-01-0004"},
        {"fornitore, tipo che non è un tipo", "0001", "x", false,
         "fattura FA/15 del 05/03/2024 conto 40-01-0001"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString gruppo = caso.soloVendite ? QStringLiteral("20") : QStringLiteral("40");
        c->Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = ? WHERE Gruppo = ? AND Conto = ?"),
                  {Variant(QString::fromLatin1(caso.valore)), Variant(gruppo),
                   Variant(QString::fromLatin1(caso.conto))});
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("OK"));
        const AmbienteSituazione::Testo t = stampa(caso.soloVendite);
        if (!caso.nominato) {
            EXPECT_EQ(t.esito, EsitoStampa::Completata);
            EXPECT_EQ(t.Tutto(), (caso.soloVendite ? vendite : tutte).Tutto());
            EXPECT_EQ(pilota.Testi(), QStringList());
        } else {
            EXPECT_EQ(t.esito, EsitoStampa::Fallita);
            ASSERT_EQ(pilota.Testi().size(), 1);
            const QString testo = pilota.Testi().first();
            EXPECT_TRUE(testo.startsWith(QStringLiteral("(Stampa situazione fatture iva per cassa) Errore "
                                                        "durante la stampa  Stampa non eseguita: nelle"
                                                        " fatture con IVA per cassa un tipo di conto o un "
                                                        "segno ha un valore che non si sa leggere:\r\n")))
                << testo.toStdString();
            EXPECT_TRUE(
                testo.contains(QString::fromLatin1(caso.nominato) +
                               QStringLiteral(": il tipo del conto '%1' non è né '2' né '3'\r\n")
                                   .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(caso.valore)))))
                << testo.toStdString();
            EXPECT_TRUE(t.righe.isEmpty());
        }
        c->Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = ? WHERE Gruppo = ? AND Conto = ?"),
                  {Variant(caso.soloVendite ? QStringLiteral("3") : QStringLiteral("2")), Variant(gruppo),
                   Variant(QString::fromLatin1(caso.conto))});
    }
}

// The open invoices read by their settled flag as every reader reads it: 77's "N" written " N" or "n"
// prints as the sound one does. A flag the rule cannot read ("N" and a tab, a letter that is neither, a
// blank, Null) left 77 out as if settled, its 300,00 + 66,00 gone from the purchases still open; the
// print now stops before its first page, naming the invoice and its flag as stored.
TEST_P(Situazione, FlagDiSaldoIlleggibileNominato)
{
    auto sana = Stampa(true);
    const AmbienteSituazione::Testo atteso = ambiente->StampaTesto(*sana);
    ASSERT_EQ(atteso.esito, EsitoStampa::Completata);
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
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.scritto);
        c->Esegui(QStringLiteral("UPDATE MovPnCassaTes SET Saldato = %1 WHERE Identif = %2")
                      .arg(QString::fromLatin1(caso.scritto))
                      .arg(f.a77));
        PilotaModali pilota;
        if (caso.motivo)
            pilota.Premi(QStringLiteral("OK"));
        auto s = Stampa(true);
        const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
        if (!caso.motivo) {
            EXPECT_EQ(t.esito, EsitoStampa::Completata);
            EXPECT_EQ(t.Tutto(), atteso.Tutto());
        } else {
            EXPECT_EQ(t.esito, EsitoStampa::Fallita);
            EXPECT_TRUE(t.righe.isEmpty());
            ASSERT_EQ(pilota.Testi().size(), 1);
            EXPECT_TRUE(pilota.Testi().first().endsWith(
                QStringLiteral("Fattura . 77 10/10/2024 Conto 40-01-0001 (Reg.Nr. 60 Anno 2024): ") +
                QString::fromUtf8(caso.motivo)))
                << pilota.Testi().first().toStdString();
        }
        c->Esegui(QStringLiteral("UPDATE MovPnCassaTes SET Saldato = 'N' WHERE Identif = %1").arg(f.a77));
    }
}

// The register kind of a header read as every reader reads it: V/20 of book V2 (activity 02, in the
// working twins), its "V" written " V", "v" or "V " prints as the sound one does. Any other value found
// no book of "02": V/20 was left out of activity 02's situation, its 400,00 + 88,00 gone from the sales
// still to collect, with nothing said; the print now stops before its first page, naming the invoice
// and its kind as stored. A share written twice (V/9's collection of 05/03/2024) counted its 44,00 of
// VAT collected twice: it is named the same way. Two headers of an unreadable kind are each named.
TEST_P(Situazione, TipoRegistroEQuoteDoppieNominati)
{
    ambiente->Menu().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("s"));
    const auto stampa = [&] {
        auto s = Stampa(true);
        s->osAttivita = QStringLiteral("02");
        return s;
    };
    auto sana = stampa();
    const AmbienteSituazione::Testo atteso = ambiente->StampaTesto(*sana);
    ASSERT_EQ(atteso.esito, EsitoStampa::Completata);
    ASSERT_FALSE(Riga(atteso.righe, QStringLiteral("V/20")).isEmpty());
    const struct {
        std::optional<QString> scritto; // nullopt: Null
        const char *motivo;             // nullptr: read whole
    } casi[] = {
        {QStringLiteral(" V"), nullptr},
        {QStringLiteral("v"), nullptr},
        {QStringLiteral("V "), nullptr},
        {QString(QChar(0xA0)) + u'V', "il tipo di registro '<U+00A0>V' non è né 'V' né 'A'"},
        {QStringLiteral("X"), "il tipo di registro 'X' non è né 'V' né 'A'"},
        {std::nullopt, "il tipo di registro non è indicato ('V' o 'A')"},
    };
    const auto nominato = [&](const char *motivo, const QString &fattura) {
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("OK"));
        auto s = stampa();
        const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
        EXPECT_EQ(t.esito, EsitoStampa::Fallita);
        EXPECT_TRUE(t.righe.isEmpty());
        ASSERT_EQ(pilota.Testi().size(), 1);
        EXPECT_TRUE(pilota.Testi().first().endsWith(fattura + QString::fromUtf8(motivo)))
            << pilota.Testi().first().toStdString();
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.scritto ? caso.scritto->toStdString() : "Null");
        c->Esegui(QStringLiteral("UPDATE MovPnCassaTesApp SET TipoReg = ? WHERE Identif = ?"),
                  {caso.scritto ? Variant(*caso.scritto) : Variant::Null(), Variant(qint32(f.v20))});
        if (!caso.motivo) {
            auto s = stampa();
            const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
            EXPECT_EQ(t.esito, EsitoStampa::Completata);
            EXPECT_EQ(t.Tutto(), atteso.Tutto());
        } else {
            nominato(caso.motivo,
                     QStringLiteral("Fattura V 20 05/12/2024 Conto 20-01-0003 (Reg.Nr. 92 Anno 2024): "));
        }
        c->Esegui(QStringLiteral("UPDATE MovPnCassaTesApp SET TipoReg = 'V' WHERE Identif = ?"),
                  {Variant(qint32(f.v20))});
    }
    // Two headers whose kind does not read, one in the register and one in the working twins: the print
    // named the first alone, so that the user mended it and was stopped again by the next. Each is named.
    c->Esegui(QStringLiteral("UPDATE MovPnCassaTes SET TipoReg = ? WHERE Identif = ?"),
              {Variant(QString(QChar(0xA0)) + u'V'), Variant(qint32(f.v9))});
    c->Esegui(QStringLiteral("UPDATE MovPnCassaTesApp SET TipoReg = 'X' WHERE Identif = ?"),
              {Variant(qint32(f.v20))});
    nominato(
        "il tipo di registro 'X' non è né 'V' né 'A'",
        QStringLiteral("Fattura V 9 28/02/2024 Conto 20-01-0004 (Reg.Nr. 6 Anno 2024): il tipo di registro"
                       " '<U+00A0>V' non è né 'V' né 'A'\r\nFattura V 20 05/12/2024 Conto 20-01-0003"
                       " (Reg.Nr. 92 Anno 2024): "));
    for (const char *tabella : {"MovPnCassaTes", "MovPnCassaTesApp"})
        c->Esegui(
            QStringLiteral("UPDATE %1 SET TipoReg = 'V' WHERE Identif IN (?, ?)").arg(QLatin1String(tabella)),
            {Variant(qint32(f.v9)), Variant(qint32(f.v20))});
    c->Esegui(QStringLiteral("INSERT INTO MovPnCassaIncDet SELECT * FROM MovPnCassaIncDet WHERE Identif = ?"),
              {Variant(qint32(f.v9))});
    nominato(
        "la quota del codice IVA \"22\" della registrazione 2024 22 riga 2 nel periodo 3/2024 è registrata 2"
        " volte",
        QStringLiteral("Fattura V 9 28/02/2024 Conto 20-01-0004 (Reg.Nr. 6 Anno 2024): "));
}

// V/9's collection of 05/03/2024 (200,00 + 44,00) with its share's VAT, taxable, code or period Null
// (or blank on the embedded database), which the engine writes on every share: a Null VAT left the 44,00
// collected among the VAT still to collect, with nothing said. The open V/9's one-year date Null (or
// blank), in the register or in the working twins, left its VAT never to fall due. The print now stops
// before its first page, naming the invoice and the value.
TEST_P(Situazione, ValoriDellaQuotaNonLeggibiliNominati)
{
    auto sana = Stampa(true);
    const AmbienteSituazione::Testo atteso = ambiente->StampaTesto(*sana);
    ASSERT_EQ(atteso.esito, EsitoStampa::Completata);
    const QString v9 = QStringLiteral("Fattura V 9 28/02/2024 Conto 20-01-0004 (Reg.Nr. 6 Anno 2024): ");
    const QString quota =
        QStringLiteral("la quota del codice IVA \"%1\" della registrazione 2024 22 riga 2 nel periodo %2: ");
    const struct {
        const char *tabella, *danno;
        bool soloSQLite;
        QString motivo;
    } casi[] = {
        {"MovPnCassaIncDet", "Imposta = NULL", false,
         quota.arg(QStringLiteral("22"), QStringLiteral("3/2024")) +
             QStringLiteral("l'importo Imposta è vuoto")},
        {"MovPnCassaIncDet", "Imposta = ''", true,
         quota.arg(QStringLiteral("22"), QStringLiteral("3/2024")) +
             QStringLiteral("l'importo Imposta '' non è un numero")},
        {"MovPnCassaIncDet", "Imponibile = NULL", false,
         quota.arg(QStringLiteral("22"), QStringLiteral("3/2024")) +
             QStringLiteral("l'importo Imponibile è vuoto")},
        {"MovPnCassaIncDet", "AnnoPer = NULL", false,
         quota.arg(QStringLiteral("22"), QStringLiteral("3/")) +
             QStringLiteral("il periodo AnnoPer è vuoto")},
        {"MovPnCassaIncDet", "Iva = ''", false,
         quota.arg(QString(), QStringLiteral("3/2024")) + QStringLiteral("la chiave Iva '' è vuota")},
        {"MovPnCassaTes", "DataSaldo = NULL", false, QStringLiteral("la data DataSaldo è vuota")},
        {"MovPnCassaTes", "DataSaldo = ''", true, QStringLiteral("la data DataSaldo '' non è una data")},
        {"MovPnCassaTesApp", "DataSaldo = NULL", false, QStringLiteral("la data DataSaldo è vuota")},
    };
    for (const auto &caso : casi) {
        if (GetParam() == Backend::PostgreSQL && caso.soloSQLite)
            continue;
        SCOPED_TRACE(testing::Message() << caso.tabella << " " << caso.danno);
        const QString tabella = QString::fromLatin1(caso.tabella);
        // V/9 is in the register only; the twins' case damages the open 5 the simulation copied.
        const bool gemella = tabella.endsWith(QStringLiteral("App"));
        const int fattura = gemella ? f.v5 : f.v9;
        c->Esegui(QStringLiteral("CREATE TABLE Sana AS SELECT * FROM %1").arg(tabella));
        c->Esegui(QStringLiteral("UPDATE %1 SET %2 WHERE Identif = ?")
                      .arg(tabella, QString::fromLatin1(caso.danno)),
                  {Variant(qint32(fattura))});
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("OK"));
        auto s = Stampa(true);
        const AmbienteSituazione::Testo t = ambiente->StampaTesto(*s);
        EXPECT_EQ(t.esito, EsitoStampa::Fallita);
        EXPECT_TRUE(t.righe.isEmpty());
        ASSERT_EQ(pilota.Testi().size(), 1);
        const QString documento =
            gemella ? QStringLiteral("Fattura . 5 01/12/2024 Conto 20-01-0004 (Reg.Nr. 90 Anno 2024): ") : v9;
        EXPECT_TRUE(pilota.Testi().first().endsWith(documento + caso.motivo))
            << pilota.Testi().first().toStdString();
        c->Esegui(QStringLiteral("DELETE FROM %1").arg(tabella));
        c->Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM Sana").arg(tabella));
        c->Esegui(QStringLiteral("DROP TABLE Sana"));
    }
    auto dopo = Stampa(true);
    EXPECT_EQ(ambiente->StampaTesto(*dopo).Tutto(), atteso.Tutto());
}

// What a recording back end saw, kept after the job releases it.
class UscitaCopiata : public UscitaRegistra
{
public:
    explicit UscitaCopiata(QList<PaginaStampa> *dest) : m_dest(dest) {}
    QString Chiudi(bool pbCompleta) override
    {
        *m_dest = pagine;
        return UscitaRegistra::Chiudi(pbCompleta);
    }

private:
    QList<PaginaStampa> *m_dest;
};

TEST_P(Situazione, InGraficaTuttoDentroLaPaginaOrizzontale)
{
    auto s = Stampa(true);
    OpzSta opz;
    opz.ImpostaDefault(OpzSta::Stampante, true);
    s->ogOpzSta = &opz;
    QList<PaginaStampa> pagine;
    s->UsaUscita(std::make_unique<UscitaCopiata>(&pagine));
    ASSERT_EQ(s->AvviaStampa(), EsitoStampa::Completata);
    ASSERT_FALSE(pagine.isEmpty());
    const PaginaStampa &p = pagine.first();
    EXPECT_GT(p.larghezza, p.altezza);
    QStringList testi;
    for (const OpDisegno &op : p.operazioni) {
        if (op.tipo != OpDisegno::Testo)
            continue;
        testi << op.testo;
        EXPECT_GE(op.x1, 0) << op.testo.toStdString();
        EXPECT_LE(op.x2, p.larghezza) << op.testo.toStdString();
    }
    EXPECT_TRUE(testi.contains(QStringLiteral("situazione fine anno 2024")))
        << testi.join(u'|').toStdString();
    for (const char *atteso :
         {"ACQUISTI", "VENDITE", "Da pagare", "Da incassare", "TOTALI ACQUISTI", "TOTALI VENDITE"})
        EXPECT_TRUE(testi.contains(QLatin1String(atteso))) << atteso;
}

INSTANTIATE_TEST_SUITE_P(Backend, Situazione, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace

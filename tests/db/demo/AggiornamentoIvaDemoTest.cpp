// The real VAT update of the demo company (ordinary and cash-basis) on an open connection, on
// SQLite and on PostgreSQL: what it marks, what it books in the cash register and in the journal,
// and the VAT it makes due checked against the cash-basis rule.
#include "AggiornamentoIvaDemo.h"
#include "DbConnessioni.h"
#include "GeneraDemo.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"
#include "SchemaProvaPg.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Backend = MotoreProva;

Valuta Denaro(const QVariant &v)
{
    return v.isNull() ? Valuta() : Valuta::daDouble(v.toDouble());
}

QDate Giorno(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate()
                                          : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The VAT of a collection under art. 32-bis D.L. 83/2012, worked out here apart from the engine:
// the invoice's VAT in the share collected of its total, to the cent, halves away from zero.
Valuta QuotaIva(Valuta imposta, Valuta incassato, Valuta totale)
{
    const qint64 i = imposta.grezzo() / 100, c = incassato.grezzo() / 100, t = totale.grezzo() / 100;
    const qint64 prodotto = i * c;
    const qint64 q = (std::abs(prodotto) * 2 + std::abs(t)) / (2 * std::abs(t));
    return Valuta::daGrezzo(((prodotto < 0) != (t < 0) ? -q : q) * 100);
}

// A demo company on a connection of its own: a new SQLite file, or a schema of its own in the
// PostgreSQL database of SF_ODBC_CONNECT, dropped at the end.
class DemoAperta
{
public:
    DemoAperta(Backend backend, const OpzioniDemo &opzioni) : opz(opzioni)
    {
        if (backend == Backend::SQLite) {
            const QString file = m_dir.filePath(QStringLiteral("demo.sqlite"));
            if (!GeneraDemo::CreaFileSqlite(file, opz, &m_errore))
                return;
            conn = db.ApriConnessione(file);
            if (conn.isEmpty()) {
                m_errore = db.UltimoErrore();
                return;
            }
            // A throwaway file: no disk wait at each commit of the daily runs.
            db.Esegui(conn, QStringLiteral("PRAGMA synchronous = OFF"));
            return;
        }
        conn = db.ApriConnessione(QStringLiteral("ODBC;") + qEnvironmentVariable("SF_ODBC_CONNECT"));
        if (conn.isEmpty()) {
            m_errore = db.UltimoErrore();
            return;
        }
        const QString schema =
            QStringLiteral("demo_agg_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        for (const QString &sql :
             {QStringLiteral("CREATE SCHEMA %1").arg(schema),
              QStringLiteral("SET search_path TO %1").arg(SchemaProvaPg::Percorso(schema))}) {
            const auto esito = db.Esegui(conn, sql);
            if (!esito.ok()) {
                m_errore = esito.errore;
                return;
            }
            m_schemaPg = schema;
        }
        QSqlDatabase qdb = db.DatabaseDao(conn);
        GeneraDemo::Carica(qdb, opz, &m_errore);
    }

    // The demo's last registration: its operations and the integrations of their purchases, before
    // any giro entry.
    qint64 UltimaRegistrazione()
    {
        return Conta(QStringLiteral("SELECT MAX(NumReg) FROM MovPnTes WHERE Causale <> 'GIV'"));
    }

    ~DemoAperta()
    {
        if (conn.isEmpty())
            return;
        if (!m_schemaPg.isEmpty()) {
            db.Esegui(conn, QStringLiteral("SET search_path TO public"));
            db.Esegui(conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schemaPg));
        }
        db.ChiudiConnessione(conn);
    }

    DemoAperta(const DemoAperta &) = delete;
    DemoAperta &operator=(const DemoAperta &) = delete;

    const QString &Errore() const { return m_errore; }

    QList<QVariantList> Righe(const QString &sql, const QVariantList &valori = {})
    {
        QSqlQuery q(db.DatabaseDao(conn));
        q.setForwardOnly(true);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori.at(i));
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QList<QVariantList> righe;
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            righe << r;
        }
        return righe;
    }
    qint64 Conta(const QString &sql, const QVariantList &valori = {})
    {
        const auto righe = Righe(sql, valori);
        return righe.isEmpty() ? -1 : righe.front().value(0).toLongLong();
    }

    // The first day with something of the scheme still to process before limite, invalid if none.
    QDate PrimaDataNonAggiornata(const QDate &limite)
    {
        const auto elenco = ParametriDemo::Elenco(opz);
        const LettoreParametri lettore = [elenco](const QString &nome, const QString &predefinito) {
            for (const auto &[chiave, valore] : elenco)
                if (chiave.compare(nome, Qt::CaseInsensitive) == 0)
                    return valore;
            return predefinito;
        };
        QDate data;
        QString errore;
        const bool trovata = IvaPerCassa::CercaPrimaDataNonAgg(
            db, conn, lettore, data, limite.toString(QStringLiteral("dd/MM/yyyy")), &errore);
        EXPECT_EQ(errore, QString());
        return trovata ? data : QDate();
    }

    OpzioniDemo opz;
    DbConnessioni db;
    QString conn;

private:
    QTemporaryDir m_dir;
    QString m_schemaPg;
    QString m_errore;
};

OpzioniDemo Opzioni()
{
    OpzioniDemo opz;
    opz.registrazioni = 600;
    return opz;
}

class AggiornamentoDemo : public SuMotore<Backend>
{
protected:
    void PreparaCaso() override
    {
        demo = std::make_unique<DemoAperta>(GetParam(), Opzioni());
        ASSERT_TRUE(demo->Errore().isEmpty()) << demo->Errore().toStdString();
    }

    // What must hold after an update up to fino.
    void VerificaFinoAl(const QDate &fino)
    {
        DemoAperta &d = *demo;
        const QVariantList alla = {fino};
        // Every ordinary entry with VAT lines up to the date is VAT-updated, none after it but those
        // whose own VAT period lies within.
        const QString conIva = QStringLiteral(
            " AND EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)");
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes t WHERE t.DataReg <= ? AND t.StatoIva IS NULL"
                          " AND t.IvaPerCassa = 'N'" +
                              conIva,
                          alla),
                  0);
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes t WHERE t.DataReg > ? AND t.StatoIva IS NOT NULL"
                          " AND (t.PeriodoIva IS NULL OR t.PeriodoIva > ?)",
                          {fino, fino.month()}),
                  0);
        // The cash-basis invoices and the collections and payments up to the date too.
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes t WHERE t.DataReg <= ? AND t.StatoIva IS NULL"
                          " AND t.IvaPerCassa = 'S'" +
                              conIva,
                          alla),
                  0);
        EXPECT_EQ(
            d.Conta("SELECT COUNT(*) FROM MovPnTes t WHERE t.DataReg <= ? AND t.StatoIva IS NULL"
                    " AND EXISTS (SELECT 1 FROM MovPnDett r WHERE r.Anno = t.Anno AND r.NumReg = t.NumReg"
                    " AND r.IvaPerCassa = 'S')",
                    alla),
            0);
        // A real run: the working twins stay empty, no simulation mark is left.
        for (const char *gemella : {"IvaProgApp", "IvaProgPeriodApp", "MovPnCassaTesApp", "MovPnCassaDetApp",
                                    "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
            EXPECT_EQ(d.Conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(gemella)), 0) << gemella;
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'T'"), 0);

        // The real cash register holds one header per cash-basis invoice up to the date, its total
        // the invoice's, due at the latest one year after the invoice.
        const auto fatture =
            d.Righe("SELECT t.Anno, t.NumReg, t.DataDoc, r.ImportoMon FROM MovPnTes t"
                    " JOIN Causali c ON c.Causale = t.Causale"
                    " JOIN MovPnDett r ON r.Anno = t.Anno AND r.NumReg = t.NumReg AND r.RigReg = 1"
                    " WHERE t.IvaPerCassa = 'S' AND c.NotaVar = 'N' AND t.DataReg <= ?",
                    alla);
        ASSERT_GT(fatture.size(), 3);
        const auto testate = d.Righe("SELECT AnnoReg, NumReg, DataSaldo, ImpTotale FROM MovPnCassaTes");
        QMap<QString, QVariantList> perFattura;
        for (const QVariantList &t : testate)
            perFattura.insert(t[0].toString() + "/" + t[1].toString(), t);
        EXPECT_EQ(perFattura.size(), testate.size());
        EXPECT_EQ(testate.size(), fatture.size());
        for (const QVariantList &f : fatture) {
            const QString chiave = f[0].toString() + "/" + f[1].toString();
            ASSERT_TRUE(perFattura.contains(chiave)) << chiave.toStdString();
            const QVariantList &t = perFattura[chiave];
            EXPECT_EQ(Giorno(t[2]), Giorno(f[2]).addYears(1)) << chiave.toStdString();
            EXPECT_EQ(Denaro(t[3]), Denaro(f[3])) << chiave.toStdString();
        }

        // The giro entries: numbered after the demo's registrations without gaps, two balanced
        // rows each, on the demo's giro causal, each named by the collection that caused it.
        const auto giri = d.Righe("SELECT NumReg, DataReg, Causale, StatoIva, IvaPerCassa FROM MovPnTes"
                                  " WHERE NumReg > ? ORDER BY NumReg",
                                  {d.UltimaRegistrazione()});
        ASSERT_FALSE(giri.isEmpty());
        qint64 atteso = d.UltimaRegistrazione();
        for (const QVariantList &g : giri) {
            EXPECT_EQ(g[0].toLongLong(), ++atteso);
            EXPECT_EQ(g[2].toString(), "GIV");
            EXPECT_TRUE(g[3].isNull());
            EXPECT_EQ(g[4].toString(), "N");
            EXPECT_LE(Giorno(g[1]), fino);
            Valuta dare, avere;
            const auto righe =
                d.Righe("SELECT DareAvere, ImportoMon FROM MovPnDett WHERE Anno = ? AND NumReg = ?",
                        {d.opz.anno, g[0]});
            EXPECT_EQ(righe.size(), 2) << g[0].toInt();
            for (const QVariantList &r : righe)
                (r[0].toString() == "D" ? dare : avere) += Denaro(r[1]);
            EXPECT_EQ(dare, avere) << g[0].toInt();
            EXPECT_FALSE(dare.eZero()) << g[0].toInt();
        }
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes t WHERE t.Causale = 'GIV' AND NOT EXISTS"
                          " (SELECT 1 FROM MovPnCassaIncassi i WHERE i.AnnoMovIva = t.Anno"
                          " AND i.NumRegMovIva = t.NumReg)"),
                  0);

        // The last cash-basis update is the date, and nothing of the scheme is left up to it.
        EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM IvaRiep WHERE Anno = ? AND (IvaPerCassaUltAgg IS NULL"
                          " OR IvaPerCassaUltAgg <> ?)",
                          {d.opz.anno, fino}),
                  0);
        EXPECT_EQ(d.PrimaDataNonAggiornata(fino), QDate());
        EXPECT_EQ(d.PrimaDataNonAggiornata(fino.addDays(1)), QDate());
    }

    std::unique_ptr<DemoAperta> demo;
};

TEST_P(AggiornamentoDemo, FinoAlTrimestreEPoiOltre)
{
    DemoAperta &d = *demo;
    // Before: the cash-basis invoices of January are waiting.
    ASSERT_TRUE(d.PrimaDataNonAggiornata(QDate(2024, 3, 31)).isValid());

    const QDate marzo(2024, 3, 31);
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(d.db, d.conn, d.opz, marzo), QString());
    VerificaFinoAl(marzo);
    // Something after March is still waiting for the next run.
    EXPECT_TRUE(d.PrimaDataNonAggiornata(QDate(2024, 12, 31)).isValid());

    // The VAT each collection makes due is the share collected of the invoice's VAT
    // (art. 32-bis D.L. 83/2012). The engine takes it out of the amount collected at the invoice's
    // rate, so a part payment may stand one cent away from the proportion; the payment that
    // settles the invoice makes the sum its VAT to the cent. Each giro entry moves exactly the
    // VAT its collection made due.
    auto verificaQuote = [&d]() -> std::pair<int, int> {
        const auto incassi = d.Righe(
            "SELECT i.Identif, i.AnnoReg, i.NumReg, i.Importo, i.AnnoMovIva, i.NumRegMovIva, t.ImpTotale,"
            " t.ImpNotaVar, (SELECT SUM(x.Imposta) FROM MovPnCassaDet x WHERE x.Identif = t.Identif),"
            " (SELECT COUNT(*) FROM MovPnCassaDet x WHERE x.Identif = t.Identif), t.Saldato"
            " FROM MovPnCassaIncassi i JOIN MovPnCassaTes t ON t.Identif = i.Identif");
        const Valuta centesimo = *Valuta::daTesto(u"0.01");
        int verificati = 0, saldati = 0;
        for (const QVariantList &i : incassi) {
            if (i[9].toInt() != 1 || !Denaro(i[7]).eZero())
                continue; // one rate and no note: the plain rule applies
            ++verificati;
            const Valuta imposta = Denaro(i[8]);
            const Valuta quota = QuotaIva(imposta, Denaro(i[3]), Denaro(i[6]));
            const auto ripartita =
                d.Righe("SELECT SUM(Imposta) FROM MovPnCassaIncDet WHERE Identif = ? AND AnnoReg = ?"
                        " AND NumReg = ?",
                        {i[0], i[1], i[2]});
            const Valuta dovuta = Denaro(ripartita.value(0).value(0));
            EXPECT_LE((dovuta - quota).assoluto(), centesimo) << i[2].toInt();
            const auto giro =
                d.Righe("SELECT ImportoMon FROM MovPnDett WHERE Anno = ? AND NumReg = ? AND RigReg = 1",
                        {i[4], i[5]});
            EXPECT_EQ(giro.size(), 1) << i[2].toInt();
            EXPECT_EQ(Denaro(giro.value(0).value(0)), dovuta) << i[2].toInt();
            if (Denaro(i[3]) == Denaro(i[6])) {
                EXPECT_EQ(dovuta, imposta) << i[2].toInt();
            }
            if (i[10].toString() == "S") {
                ++saldati;
                const auto tutta =
                    d.Righe("SELECT SUM(Imposta) FROM MovPnCassaIncDet WHERE Identif = ?", {i[0]});
                EXPECT_EQ(Denaro(tutta.value(0).value(0)), imposta) << i[2].toInt();
            }
        }
        return {verificati, saldati};
    };
    const int primi = verificaQuote().first;
    EXPECT_GT(primi, 0);

    // A second call carries on from there: nothing is booked twice, the numbering goes on.
    const qint64 giriMarzo = d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE Causale = 'GIV'");
    const auto testateMarzo =
        d.Righe("SELECT Identif, ImpTotale, Saldato FROM MovPnCassaTes WHERE DataDoc <= ?"
                " ORDER BY Identif",
                {marzo});
    const QDate giugno(2024, 6, 30);
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(d.db, d.conn, d.opz, giugno), QString());
    VerificaFinoAl(giugno);
    EXPECT_GT(d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE Causale = 'GIV'"), giriMarzo);
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE Causale = 'GIV' AND DataReg <= ?", {marzo}),
              giriMarzo);
    const auto testateDopo = d.Righe("SELECT Identif, ImpTotale FROM MovPnCassaTes WHERE DataDoc <= ?"
                                     " ORDER BY Identif",
                                     {marzo});
    ASSERT_EQ(testateDopo.size(), testateMarzo.size());
    for (qsizetype k = 0; k < testateDopo.size(); ++k) {
        EXPECT_EQ(testateDopo[k][0], testateMarzo[k][0]);
        EXPECT_EQ(Denaro(testateDopo[k][1]), Denaro(testateMarzo[k][1]));
    }
    const auto [tutti, tuttiSaldati] = verificaQuote();
    EXPECT_GT(tutti, primi);
    EXPECT_GT(tuttiSaldati, 0);
}

TEST_P(AggiornamentoDemo, DataFuoriAnnoRifiutataSenzaScrivere)
{
    DemoAperta &d = *demo;
    for (const QDate &data : {QDate(2023, 12, 31), QDate(2025, 1, 1), QDate()}) {
        EXPECT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(d.db, d.conn, d.opz, data),
                  "La data dell'aggiornamento IVA deve cadere nell'anno 2024");
    }
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL"), 0);
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnCassaTes"), 0);
}

// Without its causal a giro entry cannot be written: the run says so, and the collection that
// needed it stays as it was, with no half-written registration left in the journal.
TEST_P(AggiornamentoDemo, SenzaCausaleDelGirocontoNienteAMeta)
{
    DemoAperta &d = *demo;
    ASSERT_EQ(d.Conta("SELECT COUNT(*) FROM Causali WHERE Causale = 'GIV'"), 1);
    const auto esito = d.db.Esegui(d.conn, QStringLiteral("DELETE FROM Causali WHERE Causale = 'GIV'"));
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString();
    const qint64 ultima = d.Conta("SELECT MAX(NumReg) FROM MovPnTes");
    const QString errore = AggiornamentoIvaDemo::AggiornaConnessione(d.db, d.conn, d.opz, QDate(2024, 3, 31));
    EXPECT_TRUE(errore.startsWith("Aggiornamento IVA per cassa del ")) << errore.toStdString();
    EXPECT_TRUE(errore.contains("la causale del giroconto IVA \"GIV\" non è nella tabella delle causali"))
        << errore.toStdString();
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnTes WHERE NumReg > ?", {ultima}), 0);
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnDett WHERE NumReg > ?", {ultima}), 0);
    EXPECT_EQ(d.Conta("SELECT COUNT(*) FROM MovPnCassaIncassi"), 0);
    // The first collection of the scheme is still waiting.
    EXPECT_TRUE(d.PrimaDataNonAggiornata(QDate(2024, 3, 31)).isValid());
}

INSTANTIATE_TEST_SUITE_P(Backend, AggiornamentoDemo, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace

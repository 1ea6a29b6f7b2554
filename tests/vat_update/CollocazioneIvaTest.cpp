// The one rule of the VAT month a registration falls in, in SQL and in C++ (CollocazioneIva): on a
// real company database, SQLite and PostgreSQL, every combination of a VAT year Null, 0, of the
// year or of another, a VAT month Null, 0, of the range or outside it, or no month, and a date
// inside the range, before it, after it, none (a text that is no date, or a date with a time, on the
// embedded database) is taken by the conditions exactly when the decision's reading places it in
// the months; and the conditions reach their rows through the indexes of the VAT period and of the
// date, never by reading the whole table.
#include "CollocazioneIva.h"
#include "AziendaProva.h"
#include "DbIva.h"
#include "RigaSelIva.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace
{

class CollocazioneIvaDb : public SuMotore<bool>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaProva>(GetParam()); }
    DbDialetto::Motore Motore() const
    {
        return GetParam() ? DbDialetto::Motore::PostgreSQL : DbDialetto::Motore::SQLite;
    }
    // The registrations a condition takes, by number.
    std::set<int> Prese(const CollocazioneIva::Condizione &c)
    {
        QSqlQuery q(az->db());
        EXPECT_TRUE(q.prepare("SELECT NumReg FROM MovPnTes WHERE " + c.sql))
            << q.lastError().text().toStdString();
        for (int i = 0; i < c.valori.size(); ++i)
            q.bindValue(i, c.valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << c.sql.toStdString();
        std::set<int> numeri;
        while (q.next())
            numeri.insert(q.value(0).toInt());
        return numeri;
    }
    QString Piano(const QString &sql, const QVariantList &valori)
    {
        QSqlQuery q(az->db());
        EXPECT_TRUE(q.prepare((GetParam() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql))
            << q.lastError().text().toStdString();
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList righe;
        while (q.next())
            righe << q.value(GetParam() ? 0 : 3).toString();
        return righe.join(u'\n');
    }
    std::unique_ptr<AziendaProva> az;
};

TEST_P(CollocazioneIvaDb, LeCondizioniPrendonoCioCheLaDecisioneColloca)
{
    // Every registration of the table, as the VAT update's selection reads it.
    const QList<QVariant> anni = {QVariant(QMetaType::fromType<int>()), 0, 2024, 2023, -1};
    const QList<QVariant> mesi = {QVariant(QMetaType::fromType<int>()), 0, 1, 3, 4, 12, 13};
    QList<QVariant> date = {QDate(2024, 3, 15),
                            QDate(2024, 1, 1),
                            QDate(2023, 12, 31),
                            QDate(2024, 4, 1),
                            QDate(2025, 3, 10),
                            QDate(2023, 3, 10),
                            QVariant(QMetaType::fromType<QDate>())};
    if (!GetParam())
        date << QString("15/03/2024") << QString("2024-03-31 23:59:00") << QString("");
    int numero = 0;
    QSqlQuery ins(az->db());
    ASSERT_TRUE(ins.prepare(
        "INSERT INTO MovPnTes (Anno, NumReg, DataReg, AnnoIva, PeriodoIva) VALUES (2024, ?, ?, ?, ?)"));
    for (const QVariant &data : date)
        for (const QVariant &anno : anni)
            for (const QVariant &mese : mesi) {
                ins.bindValue(0, ++numero);
                ins.bindValue(1, data);
                ins.bindValue(2, anno);
                ins.bindValue(3, mese);
                ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
            }
    // The decision's reading of each, by number.
    struct Letta {
        QDate data;
        int annoIva = 0, periodoIva = 0;
    };
    std::map<int, Letta> lette;
    QSqlQuery q(az->db());
    ASSERT_TRUE(q.exec("SELECT NumReg, DataReg, AnnoIva, PeriodoIva FROM MovPnTes"));
    while (q.next()) {
        RigaSelIva r;
        r.dataReg = DbIva::AData(q.value(1));
        r.annoIva = q.value(2).toInt();
        r.periodoIva = q.value(3).toInt();
        RigaSelIva::CalcolaAnniPeriodi(r);
        lette[q.value(0).toInt()] = {r.dataReg, r.annoIva, r.periodoIva};
        // The decision and the rule read alike.
        const CollocazioneIva::Mese m = CollocazioneIva::Di(r.annoIva, r.periodoIva, r.dataReg);
        EXPECT_EQ(m.anno, r.annoDataReg);
        EXPECT_EQ(m.mese, r.periodoDataReg);
    }
    ASSERT_EQ(lette.size(), std::size_t(numero));

    using CollocazioneIva::Mesi;
    const struct {
        const char *nome;
        Mesi mesi;
    } intervalli[] = {
        {"marzo 2024", Mesi::DellAnno(2024, 3, 3)},
        {"primo trimestre 2024", Mesi::DellAnno(2024, 1, 3)},
        {"dicembre 2023 - marzo 2024", Mesi::DelleDate(QDate(2023, 12, 1), QDate(2024, 3, 31))},
        {"fino a marzo 2024", Mesi::FinoA(2024, 3)},
        {"fino a dicembre 2023", Mesi::FinoA(2023, 12)},
    };
    for (const auto &i : intervalli) {
        SCOPED_TRACE(i.nome);
        std::set<int> proprio, perData, nei;
        for (const auto &[n, l] : lette) {
            const CollocazioneIva::Mese m = CollocazioneIva::Di(l.annoIva, l.periodoIva, l.data);
            const bool dentro = i.mesi.Contiene(m);
            const bool suo = CollocazioneIva::PerProprioPeriodo(l.annoIva, l.periodoIva);
            if (suo && dentro)
                proprio.insert(n);
            // By its date: placed there by it, or placed nowhere and named on its days.
            const bool neiGiorni =
                l.data.isValid() && l.data >= i.mesi.PrimoGiorno() && l.data <= i.mesi.UltimoGiorno();
            if (!suo && neiGiorni) {
                perData.insert(n);
                EXPECT_EQ(dentro, m.Valido()) << n;
            }
            if (dentro) {
                EXPECT_TRUE(proprio.count(n) || perData.count(n)) << n;
            }
        }
        std::set_union(proprio.begin(), proprio.end(), perData.begin(), perData.end(),
                       std::inserter(nei, nei.begin()));
        EXPECT_EQ(Prese(CollocazioneIva::ProprioPeriodoNei(Motore(), i.mesi)), proprio);
        EXPECT_EQ(
            Prese(CollocazioneIva::PerDataNeiGiorni(Motore(), i.mesi.PrimoGiorno(), i.mesi.UltimoGiorno())),
            perData);
        EXPECT_EQ(Prese(CollocazioneIva::Nei(Motore(), i.mesi)), nei);
        // The month the rows are placed in, as a key.
        QSqlQuery k(az->db());
        const CollocazioneIva::Condizione c = CollocazioneIva::ProprioPeriodoNei(Motore(), i.mesi);
        ASSERT_TRUE(k.prepare("SELECT NumReg, " + CollocazioneIva::ChiaveProprioPeriodo(Motore()) +
                              " FROM MovPnTes WHERE " + c.sql));
        for (int v = 0; v < c.valori.size(); ++v)
            k.bindValue(v, c.valori[v]);
        ASSERT_TRUE(k.exec()) << k.lastError().text().toStdString();
        while (k.next()) {
            const Letta &l = lette[k.value(0).toInt()];
            EXPECT_EQ(k.value(1).toInt(), CollocazioneIva::Di(l.annoIva, l.periodoIva, l.data).Chiave())
                << k.value(0).toInt();
        }
    }
    // Without a date and in no month: by the VAT year from 1 on, else the registration's year.
    for (const auto &[anno, altro] : {std::pair{2024, 2024}, std::pair{2023, 2023}, std::pair{2023, 2024}}) {
        std::set<int> attese;
        for (const auto &[n, l] : lette)
            if (!l.data.isValid() && !CollocazioneIva::Di(l.annoIva, l.periodoIva, l.data).Valido()) {
                const int a = CollocazioneIva::AnnoSenzaData(l.annoIva, 2024);
                if (a >= anno && a <= altro)
                    attese.insert(n);
            }
        EXPECT_FALSE(attese.empty());
        EXPECT_EQ(Prese(CollocazioneIva::SenzaDataNegliAnni(Motore(), anno, altro)), attese);
    }
}

TEST_P(CollocazioneIvaDb, LeCondizioniLeggonoGliIndici)
{
    // Discouraged, so that a plan that can use the index shows it even on a small company.
    if (GetParam())
        az->Esegui("SET enable_seqscan = off");
    const auto indice = [&](const QString &piano, const char *nome) {
        if (GetParam()) {
            EXPECT_TRUE(piano.toLower().contains(QString(nome).toLower())) << piano.toStdString();
            EXPECT_FALSE(piano.toLower().contains("seq scan on movpntes")) << piano.toStdString();
        } else {
            EXPECT_TRUE(piano.contains(QString("MovPnTes USING INDEX %1").arg(nome)) ||
                        piano.contains(QString("MovPnTes USING COVERING INDEX %1").arg(nome)))
                << piano.toStdString();
            EXPECT_FALSE(piano.contains("SCAN MovPnTes")) << piano.toStdString();
        }
    };
    using CollocazioneIva::Mesi;
    for (const Mesi &m : {Mesi::DellAnno(2024, 3, 3), Mesi::DelleDate(QDate(2023, 12, 1), QDate(2024, 3, 31)),
                          Mesi::FinoA(2024, 3)}) {
        const CollocazioneIva::Condizione proprio = CollocazioneIva::ProprioPeriodoNei(Motore(), m);
        indice(Piano("SELECT NumReg FROM MovPnTes WHERE " + proprio.sql, proprio.valori), "MovPnTes_AnnoIva");
        const CollocazioneIva::Condizione data =
            CollocazioneIva::PerDataNeiGiorni(Motore(), m.PrimoGiorno(), m.UltimoGiorno());
        indice(Piano("SELECT NumReg FROM MovPnTes WHERE " + data.sql, data.valori), "MovPnTes_DataReg");
        const CollocazioneIva::Condizione nei = CollocazioneIva::Nei(Motore(), m);
        const QString piano = Piano("SELECT NumReg FROM MovPnTes WHERE " + nei.sql, nei.valori);
        indice(piano, "MovPnTes_AnnoIva");
        indice(piano, "MovPnTes_DataReg");
    }
    if (GetParam())
        az->Esegui("RESET enable_seqscan");
}

INSTANTIATE_TEST_SUITE_P(Backend, CollocazioneIvaDb, testing::Values(false, true), NomeDelMotore());

} // namespace

// The statements a day of a simulation runs reach the entries of that day through the date
// indexes (or a registration through its key), never by reading the year's entries: the plans
// of both planners, on SQLite (EXPLAIN QUERY PLAN) and on PostgreSQL (EXPLAIN, sequential scans
// discouraged, so that a plan that can use the index shows it even on a small company).
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using IvaPerCassa::RichiestaIvaCassa;

namespace
{

class PianiCassa : public ProvaCassa
{
protected:
    // The plan of a statement with its values bound, one line per step.
    QString Piano(const QString &sql, const QVariantList &valori)
    {
        QSqlQuery q(az->az.db());
        const QString spiega =
            GetParam() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        EXPECT_TRUE(q.prepare(spiega + sql)) << q.lastError().text().toStdString() << "\n"
                                             << sql.toStdString();
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QStringList righe;
        while (q.next())
            righe << q.value(GetParam() ? 0 : 3).toString();
        return righe.join(u'\n');
    }
    // The table is read through the index and never scanned whole.
    void AttraversoIndice(const QString &piano, const QString &tabella, const QString &indice)
    {
        if (GetParam()) {
            const QString p = piano.toLower();
            EXPECT_TRUE(p.contains(indice.toLower() + QStringLiteral(" on ") + tabella.toLower()) ||
                        p.contains(QStringLiteral("using ") + indice.toLower() + QStringLiteral(" on ") +
                                   tabella.toLower()) ||
                        p.contains(QStringLiteral("index scan on ") + indice.toLower()))
                << piano.toStdString();
            EXPECT_FALSE(p.contains(QStringLiteral("seq scan on ") + tabella.toLower()))
                << piano.toStdString();
        } else {
            EXPECT_TRUE(
                piano.contains(QStringLiteral("SEARCH %1 USING INDEX %2 ").arg(tabella, indice)) ||
                piano.contains(QStringLiteral("SEARCH %1 USING COVERING INDEX %2 ").arg(tabella, indice)))
                << piano.toStdString();
            EXPECT_FALSE(piano.contains(QStringLiteral("SCAN %1").arg(tabella))) << piano.toStdString();
        }
    }
    DbDialetto::Motore MotoreDb() const
    {
        return GetParam() ? DbDialetto::Motore::PostgreSQL : DbDialetto::Motore::SQLite;
    }
    QString Chiave() const
    {
        return GetParam() ? QStringLiteral("movpntes_pkey") : QStringLiteral("sqlite_autoindex_MovPnTes_1");
    }
};

TEST_P(PianiCassa, UnGiornoLeggeSoloIlSuoGiorno)
{
    // A few entries of the scheme, so that the planners see tables with rows.
    AziendaCassa::Documento d;
    d.data = QDate(2024, 3, 5);
    d.numDoc = "1";
    d.righe = {{"22", E("100"), E("22")}};
    az->Registra(d);
    az->Incasso(QDate(2024, 3, 20), d, E("122"));
    // A company file carries no statistics: the SQLite planner goes by the statement alone.
    if (GetParam())
        az->Esegui("SET enable_seqscan = off");

    for (const qint16 modoNote : {qint16(0), qint16(2)}) {
        SCOPED_TRACE(testing::Message() << "modoNote " << modoNote);
        RichiestaIvaCassa rq = Rq("20/03/2024", "20/03/2024", 1, "+", modoNote);
        rq.dataUltAgg = "19/03/2024";
        const auto [fatture, valoriFatture] = MotoreCassa::SqlFattureDelleDate(MotoreDb(), rq, true, false);
        AttraversoIndice(Piano(fatture, valoriFatture), "MovPnTes",
                         GetParam() ? "movpntes_datareg" : "MovPnTes_DataReg");
        const auto [periodo, valoriPeriodo] = MotoreCassa::SqlFattureDelPeriodo(
            MotoreDb(), rq, true, false, std::pair<qint16, qint32>{2024, 1});
        AttraversoIndice(Piano(periodo, valoriPeriodo), "MovPnTes", Chiave());
        // Those the run takes by the VAT period their own VAT year or month gives, when it reads them
        // all: through the VAT period's index, where it read the whole table.
        const auto [periodi, valoriPeriodi] =
            MotoreCassa::SqlFattureDelPeriodo(MotoreDb(), rq, true, false, std::nullopt);
        AttraversoIndice(Piano(periodi, valoriPeriodi), "MovPnTes",
                         GetParam() ? "movpntes_annoiva" : "MovPnTes_AnnoIva");
        const auto [pagamenti, valoriPagamenti] = MotoreCassa::SqlPagamenti(MotoreDb(), rq, true, false);
        AttraversoIndice(Piano(pagamenti, valoriPagamenti), "MovPnTes",
                         GetParam() ? "movpntes_datareg" : "MovPnTes_DataReg");
        // The headers with a one-year date up to the day's, those without one that a window takes, and
        // those without one or a window, met to be named.
        const auto scaduti = Motore(true).SqlScaduti(rq);
        EXPECT_EQ(scaduti.size(), 3u);
        for (const auto &[sql, valori] : scaduti)
            AttraversoIndice(Piano(sql, valori), "MovPnCassaTesApp",
                             GetParam() ? "movpncassatesapp_datasaldo_saldato"
                                        : "MovPnCassaTesApp_DataSaldo_Saldato");
    }
    // The latest giro registration updated, once a run: through the index of the causals.
    const auto [ultima, valoriUltima] = MotoreCassa::SqlUltimaData(MotoreDb());
    AttraversoIndice(Piano(ultima, valoriUltima), "MovPnTes",
                     GetParam() ? QStringLiteral("movpntes_causale") : QStringLiteral("MovPnTes_Causale"));
    // The order check of a simulation: the registrations that may name the document, their rows
    // by their key and not the account's history on the account's index.
    for (const bool stessaData : {false, true}) {
        const auto [ordine, valoriOrdine] =
            MotoreCassa::SqlOrdineOperazioni(MotoreDb(), {"A", "1", QDate(2024, 3, 5), "20", "01", "0001"},
                                             QDate(2024, 3, 20), 2, true, stessaData, {{2024, 2}, {2024, 3}});
        const QString piano = Piano(ordine, valoriOrdine);
        AttraversoIndice(piano, "MovPnTes", Chiave());
        AttraversoIndice(piano, "MovPnDett",
                         GetParam() ? QStringLiteral("movpndett_pkey")
                                    : QStringLiteral("sqlite_autoindex_MovPnDett_1"));
    }
    if (GetParam())
        az->Esegui("RESET enable_seqscan");
}

INSTANTIATE_TEST_SUITE_P(Backend, PianiCassa, testing::Values(false, true), NomeDelMotore());

} // namespace

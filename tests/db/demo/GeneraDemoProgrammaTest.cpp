// genera-demo as scripts/demo runs it: the demo company VAT-updated up to a date of its year.
#include "Attesa.h"
#include "StampaQt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

int Esegui(const QStringList &argomenti, QString *uscita = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SF_GENERA_DEMO), argomenti);
    EXPECT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    if (uscita)
        *uscita = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

TEST(GeneraDemoProgramma, AggiornaLIvaFinoAllaDataDellAnno)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    QString uscita;
    ASSERT_EQ(Esegui({QStringLiteral("--sqlite"), file, QStringLiteral("--aggiorna-iva-al"),
                      QStringLiteral("30/09/2024")},
                     &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("IVA aggiornata fino al 30/09/2024"))) << uscita.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const auto numero = [&q](const char *sql) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        // Every entry with VAT lines up to the date is updated, ordinary or cash-basis, none after it.
        const char *conIva =
            " AND EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)";
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnTes t WHERE StatoIva = 'A'"), 0);
        EXPECT_EQ(numero((QByteArray("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg <= '2024-09-30' AND "
                                     "StatoIva IS NULL") +
                          conIva)
                             .constData()),
                  0);
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg > '2024-09-30' AND StatoIva IS NOT NULL"),
            0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND DataUltAgg <> '2024-09-30'"), 0);
        // The cash-basis update went with it: collections and payments updated, the VAT they made
        // due moved by giro entries, the last cash-basis update at the date.
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM MovPnTes t WHERE DataReg <= '2024-09-30' AND StatoIva IS NULL"
                   " AND EXISTS (SELECT 1 FROM MovPnDett d WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg"
                   " AND d.IvaPerCassa = 'S')"),
            0);
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnCassaTes"), 0);
        EXPECT_GT(numero("SELECT COUNT(*) FROM MovPnTes WHERE Causale = 'GIV'"), 0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaRiep WHERE Anno = 2024 AND"
                         " (IvaPerCassaUltAgg IS NULL OR IvaPerCassaUltAgg <> '2024-09-30')"),
                  0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM MovPnCassaTesApp"), 0);
        EXPECT_GT(numero("SELECT COUNT(*) FROM IvaProg WHERE Anno = 2024"), 0);
        // The progressives are the real ones: the working twins stay empty.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM IvaProgApp"), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
}

TEST(GeneraDemoProgramma, DataFuoriDallAnnoRifiutata)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    for (const char *data : {"30/09/2023", "31/02/2024", "settembre"}) {
        QString uscita;
        EXPECT_EQ(Esegui({QStringLiteral("--sqlite"), file, QStringLiteral("--aggiorna-iva-al"),
                          QString::fromUtf8(data)},
                         &uscita),
                  2)
            << data;
        EXPECT_TRUE(uscita.contains(QStringLiteral("Data dell'aggiornamento IVA non valida")))
            << uscita.toStdString();
    }
}

} // namespace

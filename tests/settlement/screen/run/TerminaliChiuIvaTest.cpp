// Two terminals closing the same activity's period, on SQLite and on PostgreSQL through ODBC: while
// one definitive run holds its locks the other is refused with the holder's terminal and writes
// nothing; once the first has stored, the second, reading again under the lock, finds the period
// closed. One row, the year's last period advanced once.
#include "Attesa.h"
#include "EsecuzioneProva.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;
using namespace EsecuzioneProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

class DueTerminali : public ::testing::TestWithParam<Motore>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Motore::PostgreSQL && !AziendaChiuIva::PostgresDisponibile())
            GTEST_SKIP() << "SF_ODBC_CONNECT not set: no PostgreSQL for the server path";
        az = std::make_unique<AziendaChiuIva>(GetParam());
        SenzaIvaPerCassa(*az);
        ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
    }
    void TearDown() override { delete f; }

    static QString Risposta(QProcess &figlio)
    {
        QElapsedTimer t;
        t.start();
        while (!figlio.canReadLine() && t.elapsed() < kAttesaMassimaMs && figlio.state() == QProcess::Running)
            figlio.waitForReadyRead(200);
        return QString::fromLocal8Bit(figlio.readLine()).trimmed();
    }
    void Stampa()
    {
        pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
    }
    int Intero(const char *sql) { return az->Valore(QString::fromLatin1(sql)).toString().toInt(); }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

TEST_P(DueTerminali, UnaSolaChiusuraDelPeriodo)
{
    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_CHIUSURA), {az->nome, QStringLiteral("T2")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(Risposta(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    f = ApriFinestra(*az, pilota);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
    ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
    Stampa();
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("La chiusura IVA dell'anno 2024 dell'attività 01 è in corso sul terminale T2"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod"), 0);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    const QString fine = Risposta(t2);
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(t2.exitCode(), 0) << fine.toStdString() << t2.readAllStandardError().toStdString();
    EXPECT_TRUE(fine.startsWith(QStringLiteral("fatto"))) << fine.toStdString();

    // The window still shows January as the next period: the run reads the year again under the
    // lock and refuses it.
    ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
    Stampa();
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Periodo non successivo all'ultimo elaborato"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod"), 1);
    EXPECT_EQ(Intero("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"), 1);
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                     " AND Periodo = 1 AND DaTrasmettere = 'S'"),
              1);
    EXPECT_TRUE(BlocchiLiberi(*az));
}

INSTANTIATE_TEST_SUITE_P(Motori, DueTerminali, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &info) {
                             return info.param == Motore::SQLite ? std::string("SQLite")
                                                                 : std::string("PostgreSQL");
                         });

} // namespace

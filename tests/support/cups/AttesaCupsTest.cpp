// A job the private scheduler delivers is found where the capture backend leaves it; a job the
// backend refuses is reported at once with the scheduler's reason, not after a timeout.
#include "AttesaCups.h"

#include <QCoreApplication>
#include <QFile>
#include <cups/cups.h>
#include <gtest/gtest.h>

namespace
{

// The title of this process's jobs: found among the jobs other executables send at the same time.
QByteArray Titolo()
{
    return "attesa-cups-" + QByteArray::number(QCoreApplication::applicationPid());
}

// Sends a few bytes to the queue as a raw job; the job's id, or 0.
int Invia(const char *coda, const QByteArray &dati)
{
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, coda, Titolo().constData(), 0, nullptr);
    if (id == 0)
        return 0;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, coda, id, "dati", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return 0;
    cupsWriteRequestData(CUPS_HTTP_DEFAULT, dati.constData(), static_cast<size_t>(dati.size()));
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, coda) == IPP_STATUS_OK ? id : 0;
}

struct Caso {
    const char *coda;
    bool consegnato;
    const char *nelMotivo; // what the reason must say when the job is not delivered
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.coda;
}

class AttesaCupsTest : public ::testing::TestWithParam<Caso>
{
};

TEST_P(AttesaCupsTest, EsitoDelLavoro)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    const Caso c = GetParam();
    const QByteArray dati("riga di prova\r\n");
    const int id = Invia(c.coda, dati);
    ASSERT_GT(id, 0) << cupsLastErrorString();

    const AttesaCups::Esito e = AttesaCups::AttendiLavoro(c.coda, id, 120000);
    EXPECT_EQ(e.id, id);
    EXPECT_EQ(e.consegnato, c.consegnato) << e.motivo.toStdString();
    // The job is found by its own title too.
    EXPECT_TRUE(AttesaCups::LavoriConTitolo(c.coda, QString::fromLatin1(Titolo())).contains(id));
    if (c.consegnato) {
        QFile f(e.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.file.toStdString();
        EXPECT_EQ(f.readAll(), dati);
    } else {
        // Given up by the scheduler, not by the wait's clock.
        EXPECT_TRUE(e.motivo.contains(QStringLiteral("aborted"))) << e.motivo.toStdString();
        EXPECT_TRUE(e.motivo.contains(QString::fromUtf8(c.nelMotivo))) << e.motivo.toStdString();
        EXPECT_TRUE(e.motivo.contains(QStringLiteral("Backend returned status 1"))) << e.motivo.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Code, AttesaCupsTest,
                         ::testing::Values(Caso{"grezza", true, ""},
                                           Caso{"rifiuta", false, "coda di prova fuori servizio"}),
                         [](const auto &i) { return std::string(i.param.coda); });

} // namespace

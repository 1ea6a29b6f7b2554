/*
 * Starts several processes that write keys into one INI file at the same time, then checks that no
 * write was lost. The writers are runs of a separate program, whose path comes from the
 * SCRITTORE_INI macro, and they share the file, a key count and a start time, each with its own
 * prefix. The test waits while the file keeps changing and reads it through FileIni only after all
 * the processes have ended.
 */
#include "Attesa.h"
#include "FileIni.h"
#include "StampaQt.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

TEST(ConcorrenzaIni, ProcessiCheScrivonoInsiemeNonPerdonoChiavi)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("comune.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; file comune\r\n[Comune]\r\nEsistente=1\r\n");
    }
    constexpr int kChiavi = 200;
    const QStringList prefissi = {QStringLiteral("Primo"), QStringLiteral("Secondo"),
                                  QStringLiteral("Terzo")};
    // Every writer starts at the same moment, once all of them are up.
    const QString partenza = QString::number(QDateTime::currentMSecsSinceEpoch() + 500);

    // QProcess can be neither copied nor moved, hence the pointers. If an assertion leaves the
    // test early, their destruction kills the writers still running.
    std::vector<std::unique_ptr<QProcess>> processi;
    for (const QString &prefisso : prefissi) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(SCRITTORE_INI), {file, prefisso, QString::number(kChiavi), partenza});
        ASSERT_TRUE(p->waitForStarted()) << qPrintable(p->errorString());
        processi.push_back(std::move(p));
    }
    // Waited for as long as they write: on a loaded machine their writes may take minutes, and only
    // a file nobody has written for the ceiling means that a writer is stuck.
    QElapsedTimer senzaScritture;
    senzaScritture.start();
    std::pair<QDateTime, qint64> visto;
    for (;;) {
        bool vivi = false;
        // Each wait lasts at most 100 ms, so the file is looked at again several times a second.
        for (const auto &p : processi)
            if (p->state() != QProcess::NotRunning && !p->waitForFinished(100))
                vivi = true;
        if (!vivi)
            break;
        const QFileInfo ora(file);
        // The pair starts with an invalid time and size zero, so the first round counts as a
        // change.
        if (const std::pair adesso{ora.lastModified(), ora.size()}; adesso != visto) {
            visto = adesso;
            senzaScritture.restart();
        }
        ASSERT_LT(senzaScritture.elapsed(), kAttesaMassimaMs) << "the writers have stopped writing the file";
    }
    for (const auto &p : processi) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    const FileIni ini(file);
    EXPECT_EQ(ini.valore(QStringLiteral("Comune"), QStringLiteral("Esistente")), QStringLiteral("1"));
    // Three writers with 200 keys each, plus Esistente, make 601.
    EXPECT_EQ(ini.chiavi(QStringLiteral("Comune")).size(), 1 + kChiavi * prefissi.size());
    for (const QString &prefisso : prefissi) {
        for (int i = 1; i <= kChiavi; ++i) {
            const QString n = QString::number(i);
            // Stops at the first lost key, which is named in the message, instead of reporting
            // hundreds.
            ASSERT_EQ(ini.valore(QStringLiteral("Comune"), prefisso + n), QStringLiteral("valore ") + n)
                << qPrintable(prefisso + n);
        }
        EXPECT_EQ(ini.valore(prefisso, QStringLiteral("Ultima")), QString::number(kChiavi));
    }
    // Comune plus one section for each writer's prefix, four in all.
    EXPECT_EQ(ini.sezioni().size(), 1 + prefissi.size());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
}

} // namespace

#include "FineProgramma.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace
{

::testing::AssertionResult Segnale(const QString &programma, int segnale)
{
    return ::testing::AssertionFailure()
           << "the program " << programma.toStdString() << " was ended by signal " << segnale << " ("
           << ::strsignal(segnale) << ")";
}

} // namespace

namespace FineProgramma
{

void AdottaProgrammi()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

::testing::AssertionResult Terminato(qint64 pid, int ms, int *codice)
{
    if (pid <= 0)
        return ::testing::AssertionFailure() << "no program to wait for (pid " << pid << ")";
    QElapsedTimer t;
    t.start();
    for (;;) {
        int stato = 0;
        const pid_t r = ::waitpid(pid_t(pid), &stato, WNOHANG);
        if (r == pid_t(pid)) {
            if (WIFSIGNALED(stato))
                return Segnale(QString::number(pid), WTERMSIG(stato));
            if (codice)
                *codice = WEXITSTATUS(stato);
            return ::testing::AssertionSuccess();
        }
        if (r < 0 && errno != EINTR)
            return ::testing::AssertionFailure()
                   << "the program " << pid << " is no child of the test: " << ::strerror(errno);
        if (t.elapsed() > ms)
            return ::testing::AssertionFailure()
                   << "the program " << pid << " has not ended in " << ms << " ms";
        // The test's own event loop serves the programs meanwhile (the menu, the agents).
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

::testing::AssertionResult Terminato(QProcess &processo, int ms, int *codice)
{
    const QString programma = processo.program();
    QElapsedTimer t;
    t.start();
    while (processo.state() != QProcess::NotRunning && t.elapsed() <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    if (processo.state() != QProcess::NotRunning)
        return ::testing::AssertionFailure()
               << "the program " << programma.toStdString() << " has not ended in " << ms << " ms";
    // Qt gives a crashed program's signal as its exit code.
    if (processo.exitStatus() == QProcess::CrashExit)
        return Segnale(programma, processo.exitCode());
    if (codice)
        *codice = processo.exitCode();
    return ::testing::AssertionSuccess();
}

void Uccidi(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return;
    int stato = 0;
    ::waitpid(pid_t(pid), &stato, 0);
}

} // namespace FineProgramma

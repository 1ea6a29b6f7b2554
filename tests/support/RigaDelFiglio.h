#pragma once

#include "Attesa.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// The next line a child process writes, trimmed, waited for while the child runs and at most the
// shared ceiling; empty when it ends or the ceiling passes first.
inline QString RigaDelFiglio(QProcess &figlio)
{
    QElapsedTimer t;
    t.start();
    while (!figlio.canReadLine() && t.elapsed() < kAttesaMassimaMs && figlio.state() == QProcess::Running)
        figlio.waitForReadyRead(200);
    return QString::fromLocal8Bit(figlio.readLine()).trimmed();
}

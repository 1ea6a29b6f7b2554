#pragma once

#include "Attesa.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Lets the event loop run until the condition holds, or the time (ms) is up: the time is long,
// as a busy machine needs, and it is spent only when a test fails.
inline bool Attendi(const std::function<bool()> &condizione, int ms = kAttesaMassimaMs)
{
    QElapsedTimer t;
    t.start();
    while (!condizione() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condizione();
}

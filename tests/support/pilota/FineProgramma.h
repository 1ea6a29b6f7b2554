#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

class QProcess;

// How a real program a test started ended. A program ended by a signal (a crash, an abort) fails
// the check naming the signal, also when the test only waited for it to be gone.
namespace FineProgramma
{

// Makes this process adopt the programs its own children start detached (the menu's programs),
// once their launcher lets them go: their end can then be read here. Call it before they start.
void AdottaProgrammi();
// Waits up to ms for the program pid, a child of this process (its own or adopted), to end, and
// reaps it: success when it exited by itself, its exit status in codice; a failure when it is
// still running, was killed by a signal, or is no child of this process.
::testing::AssertionResult Terminato(qint64 pid, int ms, int *codice = nullptr);
// The same for a program started through QProcess.
::testing::AssertionResult Terminato(QProcess &processo, int ms, int *codice = nullptr);
// Ends a program a failed test left running, and reaps it.
void Uccidi(qint64 pid);

} // namespace FineProgramma

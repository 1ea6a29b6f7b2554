#pragma once

#include <QString>

// A job handed to a CUPS queue, as the print that sent it sees it: the queue, the scheduler's job
// number and, once the print has waited on it, whether the scheduler is done with it.
struct LavoroStampante {
    QString coda;
    int numero = 0;      // 0 when the scheduler gave none back
    bool finito = false; // the scheduler completed it while the print waited
};

namespace LavoroCups
{

// How long a print waits at its end for the scheduler to take its job through, so that a queue
// that refuses it is told while the user is still there. A job still running after this is left
// to the scheduler.
constexpr int kAttesaMs = 10000;

struct Esito {
    bool rifiutato = false; // aborted, cancelled or stopped by the scheduler
    bool finito = false;    // completed
    QString motivo;         // the scheduler's reason, for a refused job
};

// Waits up to ms for the job to leave the queue, the event loop kept running; at once when the
// scheduler gives it up.
Esito Attendi(const QString &coda, int numero, int ms = kAttesaMs);

} // namespace LavoroCups

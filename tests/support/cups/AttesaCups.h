#pragma once

#include <QString>

// The private CUPS scheduler that scripts/test starts (scripts/cups-test): SF_CUPS_SERVER its
// socket, SF_CUPS_USCITA the folder where the capture backend leaves each job, SF_CUPS_LOG its
// error log.
namespace AttesaCups
{

// True when the scheduler runs; then CUPS_SERVER points the process at it.
bool Attivo();

// The highest job id of the queue (0 when it has none), to tell a new job from older ones.
int UltimoLavoro(const char *coda);

struct Esito {
    bool consegnato = false;
    int id = 0;
    QString file;   // where the capture backend left the job
    QString motivo; // why it was not delivered: the job's state, its message and the log's lines
};

// Waits, keeping the event loop running, for the first job of the queue after dopoId to be
// delivered. Returns at once when the scheduler gives the job up (stopped, cancelled, aborted,
// or its queue stopped), with the reason; after ms without an outcome, with the job's state.
Esito AttendiConsegna(const char *coda, int dopoId, int ms = 30000);

} // namespace AttesaCups

#pragma once

#include "Attesa.h"

#include <QList>
#include <QString>

// The private CUPS scheduler that scripts/test starts (scripts/cups-test): SF_CUPS_SERVER its
// socket, SF_CUPS_USCITA the folder where the capture backend leaves each job, SF_CUPS_LOG its
// error log. Several test executables print to its queues at once: each names its own job, by
// the number the print reports or by a title of its own, never by "the queue's newest job", and
// the executables that print take the CTest resource lock "code_cups_private".
namespace AttesaCups
{

// True when the scheduler runs; then CUPS_SERVER points the process (and the programs it starts)
// at it.
bool Attivo();

// The jobs of the queue with the given title (job-name), in the order they were made.
QList<int> LavoriConTitolo(const char *coda, const QString &titolo);
// Every job of the queue, whatever its title, in the order they were made: while the lock is held
// no other executable prints, so a job that appears meanwhile is the test's own (a raw job is
// titled by its temporary file, not by the print).
QList<int> Lavori(const char *coda);

struct Esito {
    bool consegnato = false;
    int id = 0;
    QString file;   // where the capture backend left the job
    QString motivo; // why it was not delivered: the job's state, its message and the log's lines
};

// Waits, keeping the event loop running, for the job to be delivered. Returns at once when the
// scheduler gives the job up (stopped, cancelled, aborted, or its queue stopped), with the reason;
// after ms without an outcome, with the job's state.
Esito AttendiLavoro(const char *coda, int id, int ms = kAttesaMassimaMs);

} // namespace AttesaCups

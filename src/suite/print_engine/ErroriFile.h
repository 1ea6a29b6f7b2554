#pragma once

#include <QString>

class QFileDevice;

// The reason a file output could not be written, in Italian, as the user reads it: the system's
// reason ("permesso negato", "file o cartella inesistente", "spazio su disco esaurito" for a full
// disk or quota...), else Qt's kind of failure with the system's number. piErrno is errno as it
// stood right after the failing call.
QString MotivoErroreFile(const QFileDevice &pgFile, int piErrno);

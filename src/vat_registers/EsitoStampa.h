#pragma once

// How a print run ended; book counters and entry states move only on Completata.
enum class EsitoStampa {
    Completata, // the book printed to its end
    Interrotta, // stopped by the user, or the preview was left
    Fallita,    // an error ended the run (already reported)
    NessunDato  // nothing to print
};

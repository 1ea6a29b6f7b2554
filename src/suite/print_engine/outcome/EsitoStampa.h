#pragma once

// How a print class's AvviaStampa ended. Book counters, entry states and stored settlements
// move only on Completata.
enum class EsitoStampa {
    Completata,       // every page went to its destination
    Interrotta,       // stopped by the user, or the preview was left
    Fallita,          // the job did not start or an error stopped it
    NienteDaStampare, // nothing matched the selections
    Rifiutata,        // refused before its first page (its options cannot hold it): nothing went out
    // Only from a window's launch of a print to the screen: the window was unloaded while its
    // preview was open (the program's end, its own close). The request stops there at once,
    // touching nothing more: the end may have released the database.
    FinestraScaricata,
};

inline const char *NomeEsito(EsitoStampa e)
{
    switch (e) {
    case EsitoStampa::Completata:
        return "Completata";
    case EsitoStampa::Interrotta:
        return "Interrotta";
    case EsitoStampa::Fallita:
        return "Fallita";
    case EsitoStampa::NienteDaStampare:
        return "NienteDaStampare";
    case EsitoStampa::Rifiutata:
        return "Rifiutata";
    case EsitoStampa::FinestraScaricata:
        return "FinestraScaricata";
    }
    return "?";
}

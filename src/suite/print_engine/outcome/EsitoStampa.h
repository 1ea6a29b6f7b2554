#pragma once

// How a print class's AvviaStampa ended. Book counters, entry states and stored settlements
// move only on Completata.
enum class EsitoStampa {
    Completata,       // every page went to its destination
    Interrotta,       // stopped by the user, or the preview was left
    Fallita,          // the job did not start or an error stopped it
    NienteDaStampare, // nothing matched the selections
    Rifiutata,        // refused before its first page (its options cannot hold it): nothing went out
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
    }
    return "?";
}

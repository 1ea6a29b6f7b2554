#include "BloccoGemelle.h"

#include "BloccoLibro.h"

namespace AggioIva
{

QString ChiaveBloccoGemelle()
{
    return BloccoLibro::Chiave({QStringLiteral("GemelleIva")});
}

QString DomandaGemelleOccupate(bool lasciateDaUnaCorsaMorta)
{
    return lasciateDaUnaCorsaMorta
               ? QStringLiteral("Un'elaborazione precedente è stata interrotta e ha lasciato i suoi dati di "
                                "lavoro: confermi la loro cancellazione e il proseguimento della nuova "
                                "elaborazione ?")
               : QStringLiteral("C'è un'altra elaborazione in corso: confermi sua interruzione e "
                                "proseguimento nuova elaborazione ?");
}

} // namespace AggioIva

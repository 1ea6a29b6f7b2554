#include "BloccoProgressivi.h"

#include "AggioIva.h"
#include "BloccoLibro.h"

namespace AggioIva
{

std::unique_ptr<BloccoLibro> BloccaLetturaProgressivi(DbConnessioni &db, const QString &conn,
                                                      const QString &terminale, QString &messaggio)
{
    auto blocco = std::make_unique<BloccoLibro>(db, conn, ChiaveBloccoAggiornamento(), terminale,
                                                BloccoLibro::Uso::Condiviso);
    if (blocco->Preso())
        return blocco;
    if (blocco->Esito() == BloccoLibro::Stato::Occupato)
        messaggio = QStringLiteral("C'è un aggiornamento IVA in corso") +
                    (blocco->Detentore().trimmed().isEmpty()
                         ? QStringLiteral(" su un altro terminale")
                         : QStringLiteral(" sul terminale ") + blocco->Detentore().trimmed()) +
                    QStringLiteral(": riprovare quando sarà terminato");
    else
        messaggio = QStringLiteral("Impossibile verificare se c'è un aggiornamento IVA in corso: ") +
                    blocco->Errore();
    return nullptr;
}

QString MsgLetturaProgressiviInCorso(const QString &detentore)
{
    return QStringLiteral("C'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o"
                          " situazione IVA per cassa) in corso") +
           (detentore.isEmpty() ? QString() : QStringLiteral(" sul terminale \"%1\"").arg(detentore)) +
           QStringLiteral(": riprovare quando sarà terminata");
}

} // namespace AggioIva

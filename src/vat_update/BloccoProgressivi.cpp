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
        messaggio = QStringLiteral("C'è un aggiornamento IVA in corso ") +
                    BloccoLibro::SulTerminale(blocco->Detentore()) +
                    QStringLiteral(": riprovare quando sarà terminato");
    else
        messaggio = QStringLiteral("Impossibile verificare se c'è un aggiornamento IVA in corso: ") +
                    blocco->Errore();
    return nullptr;
}

std::unique_ptr<BloccoLibro> BloccaScritturaProgressivi(DbConnessioni &db, const QString &conn,
                                                        const QString &terminale, QString &messaggio,
                                                        bool &guasto)
{
    guasto = false;
    auto blocco = std::make_unique<BloccoLibro>(db, conn, ChiaveBloccoAggiornamento(), terminale);
    if (blocco->Preso())
        return blocco;
    if (blocco->Esito() == BloccoLibro::Stato::Occupato && blocco->DetentoreCondiviso())
        messaggio = MsgLetturaProgressiviInCorso(blocco->Detentore());
    else if (blocco->Esito() == BloccoLibro::Stato::Occupato)
        messaggio = QStringLiteral("C'è un altro aggiornamento IVA in corso ") +
                    BloccoLibro::SulTerminale(blocco->Detentore()) +
                    QStringLiteral(": riprovare quando sarà terminato");
    else {
        guasto = true;
        messaggio = QStringLiteral("Impossibile verificare se c'è un altro aggiornamento IVA in corso: ") +
                    blocco->Errore();
    }
    return nullptr;
}

QString MsgLetturaProgressiviInCorso(const QString &detentore)
{
    return QStringLiteral("C'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o"
                          " situazione IVA per cassa) in corso ") +
           BloccoLibro::SulTerminale(detentore) + QStringLiteral(": riprovare quando sarà terminata");
}

} // namespace AggioIva

/*
 * Builds the error text from the given DatiErrore and hands it to the menu client when there is
 * one; the loading notice is closed afterwards, whether or not a menu received the message.
 */
#include "AziendaUtilFinestre.h"
#include "Globali.h"
#include "MenuClient.h"
#include "UtilClient.h"

namespace UtilClient
{

void ErroreAlMenu(const std::optional<QString> &pvError, const std::optional<qint32> &pverr,
                  const QString &psMsgAggPri, const QString &psMsgAggDop, const DatiErrore &errore)
{
    const QString testo = errore.Testo(pvError, pverr, psMsgAggPri, psMsgAggDop);
    if (ggMenuClient)
        ggMenuClient->Richiesta(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), testo);
    try {
        AziendaUtil::ChiudiAvvisoCaricamento();
    } catch (...) {
        // The notice may already be gone.
    }
}

} // namespace UtilClient

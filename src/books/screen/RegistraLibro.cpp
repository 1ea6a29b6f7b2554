#include "RegistraLibro.h"

#include "ErroreMenu.h"
#include "FinestraLibro.h"
#include "Globali.h"
#include "MenuClient.h"
#include "frmMsgCom.h"

namespace RegistraLibro
{

ContestoLibro ContestoProgramma()
{
    ContestoLibro c;
    c.libro.db = ggDbase;
    c.libro.conn = gsConnAzie;
    c.libro.leggiParam = [](const QString &nome, const QString &predefinito) {
        if (!ggMenuClient)
            return predefinito;
        try {
            return ggMenuClient->LeggiParam(nome, predefinito).toString();
        } catch (const ErroreMenu &) {
            return predefinito;
        }
    };
    c.libro.decimaliMoneta = giNumDecMon;
    c.libro.avviso = [](const QString &testo, const QString &titolo) {
        frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, titolo);
    };
    c.messaggio = c.libro.avviso;
    c.errore = [](const QString &testo) { frmMsgCom::MsgErrfrm(testo); };
    return c;
}

void DatiDelMenu(FinestraLibro &finestra)
{
    if (!ggMenuClient)
        return;
    try {
        finestra.osNomeTerminale = ggMenuClient->NomeTerminale();
        finestra.osSuffissoChiave = ggMenuClient->SuffissoChiave();
    } catch (const ErroreMenu &) {
        // Without the menu the window works under an empty terminal code.
    }
}

} // namespace RegistraLibro

/*
 * Gathers the program-wide connection, parameters, decimals and message callbacks into the
 * contexts a book window works with, and copies the menu's terminal code and key suffix into the
 * window.
 */
#include "RegistraLibro.h"

#include "ContestoMenu.h"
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
    c.libro = ContestoStampa(ggDbase, gsConnAzie, ContestoMenu::Parametri(), giNumDecMon);
    // Must follow the line above: it copies the callback ContestoStampa has just set, and would
    // otherwise copy an empty one.
    c.messaggio = c.libro.avviso;
    c.errore = [](const QString &testo) { frmMsgCom::MsgErrfrm(testo); };
    return c;
}

ContestoStampaLibro ContestoStampa(DbConnessioni *db, const QString &conn, const LettoreParametri &leggiParam,
                                   int decimaliMoneta)
{
    ContestoStampaLibro c;
    c.db = db;
    c.conn = conn;
    c.leggiParam = leggiParam;
    c.decimaliMoneta = decimaliMoneta;
    c.avviso = [](const QString &testo, const QString &titolo) {
        frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, titolo);
    };
    return c;
}

void DatiDelMenu(FinestraLibro &finestra)
{
    if (!ggMenuClient)
        return;
    // The values are read in turn, so a failure on the suffix leaves the terminal code already
    // assigned.
    try {
        finestra.osNomeTerminale = ggMenuClient->NomeTerminale();
        finestra.osSuffissoChiave = ggMenuClient->SuffissoChiave();
    } catch (const ErroreMenu &) {
        // Without the menu the window works under an empty terminal code.
    }
}

} // namespace RegistraLibro

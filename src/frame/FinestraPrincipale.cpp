#include "FinestraPrincipale.h"

#include "ErroreMenu.h"
#include "Globali.h"
#include "MenuClient.h"
#include "Messaggi.h"

#include <QCloseEvent>

FinestraPrincipale::FinestraPrincipale(const QString &nome, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 420);
}

bool FinestraPrincipale::Carica()
{
    m_loadOk = 1;
    return true;
}

void FinestraPrincipale::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(windowTitle(), objectName(), m_keySec);
}

void FinestraPrincipale::MenuFrm()
{
    if (!ggMenuClient)
        return;
    try {
        ggMenuClient->MostraMenu(QStringLiteral("Tutti"));
    } catch (const ErroreMenu &) {
        Messaggi::Mostra(QStringLiteral("Il menu non è più disponibile"));
    }
}

void FinestraPrincipale::VisStaAttuale()
{
}

void FinestraPrincipale::closeEvent(QCloseEvent *evento)
{
    // Control goes back to the menu when a loaded main window closes.
    if (m_loadOk == 1 && ggMenuClient) {
        try {
            ggMenuClient->FineFunzione(m_keySec);
        } catch (const ErroreMenu &) {
            // The menu is gone: nothing to hand back to.
        }
    }
    QDialog::closeEvent(evento);
}

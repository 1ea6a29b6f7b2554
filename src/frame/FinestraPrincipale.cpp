#include "FinestraPrincipale.h"

#include "AziendaUtilFinestre.h"
#include "Globali.h"
#include "MenuClient.h"
#include "StatoStampa.h"
#include "UtilClientFrame.h"
#include "frmMsgCom.h"
#include "mainStLumbraChiusura.h"

FinestraPrincipale::FinestraPrincipale(const QString &nome, const QString &caption, QWidget *parent)
    : FinestraBase(nome, parent, false), m_caption(caption)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool FinestraPrincipale::Carica()
{
    m_loadOk = 1;
    return true;
}

void FinestraPrincipale::Form_Load()
{
    Registra();
    m_loadOk = -1;
    AziendaUtil::InizioLoadForm(this, false);
    if (!Carica()) {
        m_loadOk = -1;
        return;
    }
    m_loadOk = 1;
    AziendaUtil::FineLoadForm(this);
}

void FinestraPrincipale::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(m_caption, objectName(), m_keySec);
}

void FinestraPrincipale::MenuFrm()
{
    mainStLumbra::RitornaMenu();
}

void FinestraPrincipale::VisStaAttuale()
{
}

QString FinestraPrincipale::TestoStampaAttiva() const
{
    return QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");
}

void FinestraPrincipale::MostraStampaAttiva()
{
    frmMsgCom::msgCom(TestoStampaAttiva());
}

void FinestraPrincipale::Form_Unload(bool &annulla)
{
    if (m_loadOk != 1)
        return;
    if (giStaAtt == 1 || m_richieste > 0) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    try {
        UtilClient::UnloadForm(this, -1);
    } catch (...) {
        frmMsgCom::MsgErrfrm();
    }
}

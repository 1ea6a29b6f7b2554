#include "FrmComlinStampa.h"

#include "AziendaUtilStampeStampanti.h"
#include "GlobaliStampa.h"
#include "FrmVStampa.h"
#include "IComlinStampa.h"
#include "IServiziStampanti.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QBoxLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <exception>

FrmComlinStampa::FrmComlinStampa(QWidget *parent)
    : FrmStampaLista(QStringLiteral("Stampa dati della lista"), parent),
      mgOpzStaGrid(std::make_unique<OpzSta>())
{
    setObjectName(QStringLiteral("FrmComlinStampa"));
    ComUsaDef = new QPushButton(QStringLiteral("Stampante predefinita"), this);
    ComUsaDef->setObjectName(QStringLiteral("ComUsaDef"));
    ComUsaDef->setAutoDefault(false);
    // Under the destination button, beside the font and destination choices.
    mColonnaBottoni->insertWidget(2, ComUsaDef);
    connect(ComUsaDef, &QPushButton::clicked, this, [this] { ComUsaDef_Click(); });
    CaricaComune();
}

FrmComlinStampa::~FrmComlinStampa() = default;

OpzSta &FrmComlinStampa::OpzStaGrid()
{
    return *mgOpzStaGrid;
}

void FrmComlinStampa::CmdStampa_Click()
{
    if (StampaInCorso())
        return;
    if (!ogComlin)
        return;
    Stampa &s = ogComlin->ogSta();
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    s.ofrmVStampa = &FrmVStampa::Istanza();
    s.ofrmStampaInCorso = &frmStampaInCorso::Istanza();
    s.ogPrtStam = QPrinterInfo::printerInfo(servizi.NomeStampanteCorrente());
    s.ogOpzSta = mgOpzStaGrid.get();

    int orientamento = -1;
    QString tipo;
    if (!SceltaCompleta(orientamento, tipo))
        return;
    if (s.ogOpzSta->oiStaVid == OpzSta::Stampante && !servizi.ImpostaStampante(*s.ogOpzSta, false)) {
        MessaggiStampe::MsgCom(QStringLiteral("Impossibile impostare la stampante predefinita") +
                               QStringLiteral("\r\nper stampare su ") + s.ogOpzSta->osNomeStampante +
                               QStringLiteral(" uscire dal programma e rientrare") +
                               QStringLiteral("\r\nOppure scegliere un'altra stampante"));
        return;
    }
    IComlinStampa *chiamante = ogComlin;
    ogComlin = nullptr;
    chiamante->AvviaStampa(mgFontGrid, orientamento, tipo);
}

void FrmComlinStampa::ComUsaDef_Click()
{
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    QString nome, mancante, porta;
    bool fallito = false;
    try {
        if (AziendaUtilStampe::giStampanteImp == 1)
            servizi.UsaStampanteDef(nome, mancante, porta);
        else
            // Until the program has made a printer current, the current one is the default.
            nome = servizi.NomeStampanteCorrente();
    } catch (const std::exception &) {
        fallito = true;
    }
    auto altraSessione = [](const QString &psNome) {
        MessaggiStampe::MsgCom(
            QStringLiteral("La stampante (") + psNome +
            QStringLiteral(") predefinita appartiene ad un'altra sessione") +
            QStringLiteral("\r\nScegliere una stampante o cambiare la stampante predefinita"));
    };
    if (fallito || UtilComuni::ValoreVuoto(Variant(nome), UtilComuni::TipoTesto, 1, false)) {
        if (servizi.StampAltraSess(mancante, GlobaliStampa::Attuale().glIdSessione)) {
            altraSessione(mancante);
            return;
        }
        if (AziendaUtilStampe::giStampanteImp == 1) {
            servizi.MsgStampanteDef(QStringLiteral("NomeStampante"), mancante, OpzStaGrid().osChiaveSta);
            return;
        }
    } else if (servizi.StampAltraSess(nome, GlobaliStampa::Attuale().glIdSessione)) {
        altraSessione(nome);
        return;
    }
    OpzStaGrid().osNomeStampante.clear();
    OpzStaGrid().osNomePorta = porta;
    VisStaAttuale();
}

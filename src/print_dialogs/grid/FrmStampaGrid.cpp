#include "FrmStampaGrid.h"

#include "GlobaliStampa.h"
#include "AziendaUtilStampe.h"
#include "FrmVStampa.h"
#include "IServiziStampanti.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StileSta.h"
#include "UtStampaGrid.h"
#include "frmStampaInCorso.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QRadioButton>
#include <exception>

int FrmStampaGrid::oiOrientDefault = 0;

namespace
{
FrmStampaGrid *gIstanza = nullptr;

// The options live for the whole run, across unloads of the dialog.
OpzSta &OpzioniGriglia()
{
    static OpzSta opzioni;
    return opzioni;
}
} // namespace

FrmStampaGrid::FrmStampaGrid() : FrmStampaLista(QStringLiteral("Stampa dati della griglia"), nullptr)
{
    setObjectName(QStringLiteral("FrmStampaGrid"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 62);
    CaricaComune();
    if (oiOrientDefault == 1)
        OptOrientamento[1]->setChecked(true);
    else if (oiOrientDefault == 2)
        OptOrientamento[0]->setChecked(true);
}

FrmStampaGrid::~FrmStampaGrid()
{
    if (gIstanza == this)
        gIstanza = nullptr;
}

FrmStampaGrid &FrmStampaGrid::Carica()
{
    if (!gIstanza)
        gIstanza = new FrmStampaGrid;
    return *gIstanza;
}

FrmStampaGrid *FrmStampaGrid::IstanzaEsistente()
{
    return gIstanza;
}

void FrmStampaGrid::Scarica()
{
    delete gIstanza;
}

OpzSta &FrmStampaGrid::OpzStaGrid()
{
    return OpzioniGriglia();
}

void FrmStampaGrid::closeEvent(QCloseEvent *event)
{
    if (gIstanza == this)
        gIstanza = nullptr;
    FrmStampaLista::closeEvent(event);
}

void FrmStampaGrid::CmdStampa_Click()
{
    if (StampaInCorso())
        return;
    OpzSta &opz = OpzStaGrid();
    Stampa &s = UtStampaGrid::StaGrid();
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    try {
        s.ofrmVStampa = &FrmVStampa::Istanza();
        s.ofrmStampaInCorso = &frmStampaInCorso::Istanza();
        s.ogPrtStam = QPrinterInfo::printerInfo(servizi.NomeStampanteCorrente());
        s.ogOpzSta = &opz;
        s.ScriviPar(QStringLiteral("AttendiPdfNoStampa"), 12, Variant(true));
        servizi.ImpStaCorr(&s);
        // Printer: make it current and, for an automatic PDF, name the file and prepare the
        // e-mail, as every print's set-up does.
        if (opz.oiStaVid == OpzSta::Stampante)
            AziendaUtilStampe::IniParamStampa(opz.osChiaveSta, s, {}, 1);
        StileSta stile;
        AziendaUtilStampe::DefStiliIntest(s, stile);
        AziendaUtilStampe::DefStiliCorpo(s, stile);
    } catch (const std::exception &e) {
        MessaggiStampe::MsgSistema(QString(),
                                   MessaggiStampe::TestoErrore(QString(), 0, QString::fromUtf8(e.what())),
                                   QMessageBox::Warning);
        UtStampaGrid::ggStaGrid.reset();
        return;
    }
    int orientamento = -1;
    QString tipo;
    if (!SceltaCompleta(orientamento, tipo))
        return;
    UtStampaGrid::AvviaStampaGriglia(mgFontGrid, orientamento, tipo);
}

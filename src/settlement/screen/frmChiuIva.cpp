#include "frmChiuIva.h"

#include "AziendaUtilAiuto.h"
#include "AziendaUtilDb.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "ControlliFinestra.h"
#include "DatiErrore.h"
#include "EventiFinestra.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "StChiuIvaSta.h"
#include "StatoStampa.h"
#include "Twips.h"
#include "UtilClient.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using ControlliFinestra::Area;
using ControlliFinestra::Campo;
using ControlliFinestra::Pulsante;

namespace
{

const char *const Blu = "color: rgb(0, 0, 255)";
const char *const Rosso = "color: rgb(255, 0, 0)";

} // namespace

frmChiuIva::frmChiuIva(const ContestoChiuIva &contesto, QWidget *parent)
    : FinestraPrincipale(QStringLiteral("frmChiuIva"), ChiuIva::TitoloChiusura, parent), m_ctx(contesto)
{
    HelpContextID = ContestoAiuto;
    resize(Twips::Px(11580), Twips::Px(8100));
    CreaControlli();
    CollegaTxt();
    ogSceltaDestinazione = [this](OpzSta &opz) { FrmSceltaStam::Apri(opz, this); };
    ogAnteprimaAperta = [] { return GlobaliStampa::Attuale().giVisAttiva == -1; };
}

frmChiuIva::~frmChiuIva()
{
    delete ogChiuIvaAltDat;
    // A run cut short by the window's end leaves neither twins nor locks behind.
    Pulizia();
}

// ---- controls -------------------------------------------------------------------------------

void frmChiuIva::CreaControlli()
{
    auto etichetta = [](QWidget *padre, const QString &testo, const QRect &area, const QString &nome = {}) {
        auto *l = new QLabel(testo, padre);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        l->setGeometry(area);
        return l;
    };
    // The blue framed labels that show a value read.
    auto valore = [&etichetta](QWidget *padre, const QString &nome, const QRect &area) {
        QLabel *l = etichetta(padre, QString(), area, nome);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setStyleSheet(QString::fromLatin1(Blu));
        return l;
    };
    auto spunta = [](QWidget *padre, const QString &nome, const QString &testo, const QRect &area) {
        auto *c = new QCheckBox(testo, padre);
        c->setObjectName(nome);
        c->setGeometry(area);
        return c;
    };
    auto cornice = [this](const QString &nome, const QString &testo, const QRect &area) {
        auto *g = new QGroupBox(testo, this);
        g->setObjectName(nome);
        g->setGeometry(area);
        return g;
    };
    auto opzioni = [this](QGroupBox *g, const QString &gruppo, const QStringList &testi,
                          const QList<QRect> &aree) {
        for (int i = 0; i < testi.size(); ++i) {
            auto *o = new QRadioButton(testi.at(i), g);
            o->setObjectName(QStringLiteral("%1(%2)").arg(gruppo).arg(i));
            o->setGeometry(aree.at(i));
            connect(o, &QRadioButton::clicked, this,
                    [this, gruppo, i] { ControlliFinestra::Gestore([&] { EseguiClick(gruppo, i); }); });
        }
    };

    // The captions on the left take the room their text needs in the fonts of Linux desktops,
    // wider than the design's: the fields beside them stand further right.
    etichetta(this, QStringLiteral("Anno:"), Area(120, 165, 940, 240));
    Campo(this, 10, Area(1080, 120, 735, 285));
    etichetta(this, QStringLiteral("Data Chiusura:"), Area(2040, 165, 1500, 240));
    Campo(this, 25, Area(3600, 120, 1155, 285));
    etichetta(this, QStringLiteral("Attività:"), Area(120, 570, 940, 240));
    Campo(this, 20, Area(1080, 525, 735, 285));
    auto *aiuto = new QPushButton(QStringLiteral("..."), this);
    aiuto->setObjectName(QStringLiteral("ComHlp(20)"));
    aiuto->setGeometry(Area(1830, 525, 285, 285));
    aiuto->setAutoDefault(false);
    aiuto->setFocusPolicy(Qt::NoFocus);
    connect(aiuto, &QPushButton::clicked, this,
            [this] { ControlliFinestra::Gestore([this] { ComHlp_Click(20); }); });
    Lab20 = valore(this, QStringLiteral("Lab(20)"), Area(2160, 525, 4440, 285));

    const int xValore = 4200;
    const int largCaption = 4020;
    etichetta(this, QStringLiteral("Data ultimo aggiornamento:"), Area(120, 975, largCaption, 240));
    LabDataUltAgg = valore(this, QStringLiteral("LabDataUltAgg"), Area(xValore, 930, 1335, 285));
    LabelDataUltAggCassa =
        etichetta(this, QStringLiteral("Data ult. agg. iva per cassa:"), Area(120, 1335, largCaption, 240),
                  QStringLiteral("LabelDataUltAggCassa"));
    LabDataUltAggCassa = valore(this, QStringLiteral("LabDataUltAggCassa"), Area(xValore, 1290, 1335, 285));
    etichetta(this, QStringLiteral("Data ultima chiusura IVA in esecuzione:"),
              Area(120, 1695, largCaption, 240));
    LabDataUltChius = valore(this, QStringLiteral("LabDataUltChius"), Area(xValore, 1650, 1335, 285));
    etichetta(this, QStringLiteral("Tipo liquidazione:"), Area(120, 2055, largCaption, 240));
    LabTipoLiq = valore(this, QStringLiteral("LabTipoLiq"), Area(xValore, 2010, 1335, 285));
    etichetta(this, QStringLiteral("Ultimo periodo chiusura IVA in esecuzione:"),
              Area(120, 2415, largCaption, 240));
    LabUltPerElab = valore(this, QStringLiteral("LabUltPerElab"), Area(xValore, 2370, 1335, 285));

    FraChiusura =
        cornice(QStringLiteral("FraChiusura"), QStringLiteral("Chiusura: "), Area(5760, 900, 2880, 1755));
    opzioni(FraChiusura, QStringLiteral("OptTipoChiusura"),
            {QStringLiteral("Periodica"), QStringLiteral("Annuale"), QStringLiteral("Ricalcolo Op.Att/Pass")},
            {Area(120, 300, 2640, 255), Area(120, 600, 2640, 255), Area(120, 900, 2640, 255)});
    Lab28 = etichetta(FraChiusura, QStringLiteral("Fino al periodo:"), Area(120, 1320, 1500, 240),
                      QStringLiteral("Lab(28)"));
    Campo(FraChiusura, 28, Area(1680, 1275, 555, 285));
    Lab28->hide();
    Txt(28)->hide();
    FraChiu74Ter = cornice(QStringLiteral("FraChiu74Ter"), QStringLiteral("Art 74 ter: Tipo Chiusura:"),
                           Area(8760, 900, 2700, 1755));
    opzioni(
        FraChiu74Ter, QStringLiteral("OptTipoChiusura74Ter"),
        {QStringLiteral("Attività normale"), QStringLiteral("Art. 74 Ter"), QStringLiteral("Riepilogativa")},
        {Area(120, 300, 2460, 255), Area(120, 600, 2460, 255), Area(120, 900, 2460, 255)});
    FraChiu74Ter->hide();

    etichetta(this, QStringLiteral("Periodo:"), Area(120, 2835, 940, 240));
    Campo(this, 30, Area(1080, 2790, 555, 285));
    FraTipoElab = cornice(QStringLiteral("FraTipoElab"), QStringLiteral("Tipo elaborazione: "),
                          Area(5760, 2700, 5700, 615));
    opzioni(FraTipoElab, QStringLiteral("OptTipoElab"),
            {QStringLiteral("Prova"), QStringLiteral("Esecuzione"), QStringLiteral("Ristampa")},
            {Area(120, 270, 1740, 255), Area(1980, 270, 1740, 255), Area(3840, 270, 1740, 255)});
    Opzione(QStringLiteral("OptTipoElab"), 0)->setChecked(true);

    CheTenerConto =
        spunta(this, QStringLiteral("CheTenerConto"),
               QStringLiteral("Tener conto dell'IVA versata nel 4o trimestre:"), Area(120, 3270, 4800, 255));
    cheNoStampo1921 = spunta(this, QStringLiteral("cheNoStampo1921"),
                             QStringLiteral("Non aggiornare l'iva versata:"), Area(120, 3570, 4800, 255));
    cheNoStampo1921->setChecked(true);
    cheNoStampo1921->hide();
    CheDetta = spunta(this, QStringLiteral("CheDetta"), QStringLiteral("Dettaglio codici iva:"),
                      Area(120, 3870, 4800, 255));
    CheDetta->setChecked(true);
    cheInDettRevCha = spunta(this, QStringLiteral("cheInDettRevCha"),
                             QStringLiteral("Iva Reverse Charge in dettaglio"), Area(5760, 3450, 3600, 255));
    cheInDettRSM = spunta(this, QStringLiteral("cheInDettRSM"), QStringLiteral("Iva San Marino in dettaglio"),
                          Area(5760, 3750, 3600, 255));
    cheInDettIvaAgri = spunta(this, QStringLiteral("cheInDettIvaAgri"),
                              QStringLiteral("Iva Agricola in dettaglio"), Area(5760, 4050, 3600, 255));
    CheContrIva = spunta(this, QStringLiteral("CheContrIva"), QStringLiteral("Controllo righe Iva mancanti"),
                         Area(9480, 3450, 1980, 255));
    CheContrIva->hide();

    LabMessAgg = etichetta(
        this,
        QStringLiteral("ATTENZIONE:   Occorre aver eseguito l'Aggiornamento IVA del periodo da stampare"),
        Area(120, 4380, 11340, 285), QStringLiteral("LabMessAgg"));
    LabMessAnnoDefinitiva = etichetta(
        this,
        QStringLiteral(
            "Attenzione: al termine della Chiusura Annuale, il programma aggiornerà il credito iniziale iva "
            "del nuovo anno (Dati iniziali iva)"),
        Area(120, 4680, 11340, 480), QStringLiteral("LabMessAnnoDefinitiva"));
    for (QLabel *l : {LabMessAgg, LabMessAnnoDefinitiva}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setStyleSheet(QString::fromLatin1(Rosso));
        l->hide();
    }

    FraSimulo = cornice(QStringLiteral("FraSimulo"), QStringLiteral("Simulo aggiornamento iva: "),
                        Area(120, 5220, 5520, 735));
    etichetta(FraSimulo, QStringLiteral("Data Registrazione da:"), Area(120, 375, 2250, 240));
    Campo(FraSimulo, 40, Area(2400, 330, 1155, 285));
    etichetta(FraSimulo, QStringLiteral("a:"), Area(3660, 375, 300, 240), QStringLiteral("LabPeriodoA"));
    Campo(FraSimulo, 50, Area(3960, 330, 1155, 285));
    FraSimulo->hide();

    picElab = new QFrame(this);
    picElab->setObjectName(QStringLiteral("picElab"));
    picElab->setGeometry(Area(5760, 5220, 5700, 735));
    etichetta(picElab, QStringLiteral("Giorno in elaborazione:"), Area(120, 285, 2000, 240));
    txtInElab = new QLineEdit(picElab);
    txtInElab->setObjectName(QStringLiteral("txtInElab"));
    txtInElab->setGeometry(Area(2200, 240, 1400, 285));
    txtInElab->setReadOnly(true);
    picElab->hide();

    FrmIntestazione = cornice(QStringLiteral("FrmIntestazione"), QStringLiteral("Intestazione:"),
                              Area(120, 6060, 5520, 1080));
    opzioni(FrmIntestazione, QStringLiteral("OptIntestazione"),
            {QStringLiteral("Stampa con intestazione"), QStringLiteral("Stampa senza intestazione")},
            {Area(120, 300, 2460, 255), Area(2580, 300, 2900, 255)});
    Opzione(QStringLiteral("OptIntestazione"), 0)->setChecked(true);
    CheStaNumPag = spunta(FrmIntestazione, QStringLiteral("CheStaNumPag"),
                          QStringLiteral("Stampa numero pagina"), Area(120, 660, 2500, 255));
    etichetta(FrmIntestazione, QStringLiteral("Numero prima pagina:"), Area(2640, 690, 2200, 240));
    Campo(FrmIntestazione, 80, Area(4860, 645, 540, 285));

    etichetta(this, QStringLiteral("Margine Alto (Righe/mm):"), Area(5760, 6165, 2900, 240));
    Campo(this, 60, Area(8700, 6120, 735, 285));
    etichetta(this, QStringLiteral("Margine Basso (Righe/mm):"), Area(5760, 6525, 2900, 240));
    Campo(this, 70, Area(8700, 6480, 735, 285));

    Pulsante(this, QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), Area(120, 7260, 1800, 435),
             &frmChiuIva::ComStampa_Click);
    Pulsante(this, QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"),
             Area(2040, 7260, 2100, 435), &frmChiuIva::cmdStaVid_Click);
    Pulsante(this, QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
             Area(4260, 7260, 3300, 435), &frmChiuIva::comSceStam_Click);
    Pulsante(this, QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), Area(9660, 7260, 1800, 435),
             &frmChiuIva::ComChiudi_Click);
    // One box: the destination it shows names the printer itself ("Stampante: ..."), so a caption
    // beside it would say "Stampante" twice on one line.
    labStaAttuale = etichetta(this, QStringLiteral("Stampante attuale:"), Area(120, 7785, 11340, 285),
                              QStringLiteral("labStaAttuale"));
    labStaAttuale->setFrameShape(QFrame::Panel);
    labStaAttuale->setFrameShadow(QFrame::Sunken);
    labStaAttuale->setAlignment(Qt::AlignCenter);
    labStaAttuale->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128)"));

    TimSel = new QTimer(this);
    TimSel->setObjectName(QStringLiteral("TimSel"));
    TimSel->setSingleShot(true);
    TimSel->setInterval(100);
    connect(TimSel, &QTimer::timeout, this,
            [this] { ControlliFinestra::Gestore([this] { TimSel_Timer(); }); });
}

QRadioButton *frmChiuIva::Opzione(const QString &gruppo, int indice) const
{
    return findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
}

int frmChiuIva::Scelto(const QString &gruppo) const
{
    for (int i = 0; QRadioButton *o = Opzione(gruppo, i); ++i) {
        if (o->isChecked())
            return i;
    }
    return -1;
}

ChiuIva::TipoChiusura frmChiuIva::TipoChiusura() const
{
    return ChiuIva::TipoChiusura(Scelto(QStringLiteral("OptTipoChiusura")));
}

ChiuIva::TipoElab frmChiuIva::TipoElab() const
{
    return ChiuIva::TipoElab(Scelto(QStringLiteral("OptTipoElab")));
}

ChiuIva::TipoChiusura74Ter frmChiuIva::TipoChiusura74Ter() const
{
    if (!Uguale(m_stato.msArt74Ter, "S"))
        return ChiuIva::TipoChiusura74Ter::Nessuna;
    return ChiuIva::TipoChiusura74Ter(Scelto(QStringLiteral("OptTipoChiusura74Ter")));
}

int frmChiuIva::Intestazione() const
{
    return Scelto(QStringLiteral("OptIntestazione"));
}

void frmChiuIva::Scegli(const QString &gruppo, int indice)
{
    QRadioButton *o = Opzione(gruppo, indice);
    if (!o)
        return;
    o->setChecked(true);
    EseguiClick(gruppo, indice);
}

void frmChiuIva::EseguiClick(const QString &gruppo, int indice)
{
    // A handler that chooses an option of its own group does not run itself again.
    if (m_clickInCorso.contains(gruppo))
        return;
    m_clickInCorso << gruppo;
    try {
        if (gruppo == u"OptTipoChiusura")
            OptTipoChiusura_Click(indice);
        else if (gruppo == u"OptTipoChiusura74Ter")
            OptTipoChiusura74Ter_Click(indice);
        else if (gruppo == u"OptTipoElab")
            OptTipoElab_Click(indice);
        else if (gruppo == u"OptIntestazione")
            OptIntestazione_Click(indice);
    } catch (...) {
        m_clickInCorso.removeAll(gruppo);
        throw;
    }
    m_clickInCorso.removeAll(gruppo);
}

bool frmChiuIva::Uguale(const QString &valore, const char *codice) const
{
    return valore.compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

int frmChiuIva::Msg(const QString &testo, const QStringList &pulsanti, const QString &titolo)
{
    return frmMsgCom::msgCom(testo, pulsanti.value(0),
                             pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt,
                             std::nullopt, titolo.isEmpty() ? std::nullopt : std::optional<QString>(titolo));
}

// ---- load and unload ------------------------------------------------------------------------

bool frmChiuIva::Carica()
{
    m_stato.msTitoloForm = CaptionBase();
    try {
        m_stato.mbStaVidTemp = false;
        m_stato.mbVStampaCaricata = false;
        mgOpzSta = std::make_unique<OpzSta>();
        AziendaUtilStampe::IniOpzSta(*mgOpzSta, osKeySec());
        VisStaAttuale();
        oiAltriDati = -1;
        oiInDett = -1;
        m_stato.msIvaCassaAttiva = m_ctx.Param(QStringLiteral("CoGe.IvaCassaAttiva"));
        TotaliChiuIva::AzzeraTotali(m_totali);
        m_stato.msChiaveTotAcq = ChiuIva::ChiaveTotAcq;
        m_stato.msChiaveTotVen = ChiuIva::ChiaveTotVen;
        m_stato.msChiaveTotCor = ChiuIva::ChiaveTotCor;
        const bool lire = gsMoneta.compare(gsCodLira, Qt::CaseInsensitive) == 0;
        m_stato.msFormVal =
            UtilComuni::MascheraNumero(lire ? giNumDecLira : giNumDecEuro, QStringLiteral("#,##0"));
        const QDate lavoro = gtDataLav.isValid() ? gtDataLav : QDate::currentDate();
        Txt(10)->setText(QString::number(lavoro.year()));
        Txt(20)->setEnabled(Uguale(m_ctx.Param(QStringLiteral("CoGe.MultiAttivita")), "S"));
        QString errore;
        Txt(20)->setText(AziendaUtil::AttivitaDefault(*m_ctx.db, m_ctx.conn, nullptr, &errore));
        // The look-up names itself in its error text.
        if (!errore.isEmpty())
            Msg(errore);
        if (!Txt(20)->text().trimmed().isEmpty())
            AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), Txt(20), Lab20);
        Txt(25)->setText(UtilComuni::Formatta(Variant(lavoro), QStringLiteral("dd/mm/yyyy")));
        Scegli(QStringLiteral("OptTipoChiusura"), 0);
        LeggiDatiGenDichPeriodica();
        LeggiDatiInizialiIva();
        m_stato.msStaPagFisc =
            m_ctx.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
        if (Intestazione() == 0) {
            CheStaNumPag->setEnabled(true);
            LeggiUltPagRegIva();
            ProponiPrimaPagina();
            CheStaNumPag->setChecked(Uguale(m_stato.msStaPagFisc, "S"));
        }
    } catch (...) {
        UtilClient::ErroreAlMenu(std::nullopt, std::nullopt, m_stato.msTitoloForm + QStringLiteral("\r\n"));
        gbNoRitorno = true;
        return false;
    }
    TimSel->start();
    return FinestraPrincipale::Carica();
}

void frmChiuIva::Form_Unload(bool &annulla)
{
    // A refused close leaves every window as it was: the refusal comes before anything closes.
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    // A settlement printed to the preview closes with this window.
    if (oiLoadOk() == 1 && m_stato.mbVStampaCaricata) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->close();
        m_stato.mbVStampaCaricata = false;
    }
}

bool frmChiuIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (SoloCambioFinestra(evento))
        return QDialog::eventFilter(oggetto, evento);
    bool esito = false;
    ControlliFinestra::Gestore([&] { esito = FinestraPrincipale::eventFilter(oggetto, evento); });
    return esito;
}

void frmChiuIva::keyPressEvent(QKeyEvent *evento)
{
    if (!TastoInvioEsc(evento, PassoInvio::OrdineTab))
        FinestraPrincipale::keyPressEvent(evento);
}

void frmChiuIva::VisStaAttuale()
{
    if (mgOpzSta)
        labStaAttuale->setText(mgOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void frmChiuIva::TimSel_Timer()
{
    TimSel->stop();
    AvvisoRegistrazioniInCorso();
}

void frmChiuIva::AvvisoRegistrazioniInCorso()
{
    Msg(QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO"));
}

// ---- buttons --------------------------------------------------------------------------------

void frmChiuIva::ComStampa_Click()
{
    if (oiInDett > 0)
        return;
    ElaboraChiusura();
}

void frmChiuIva::cmdStaVid_Click()
{
    if (TipoElab() == ChiuIva::TipoElab::Esecuzione &&
        frmMsgCom::msgCom(
            QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"),
            QStringLiteral("&Ok"), QStringLiteral("&Annulla")) == 2)
        return;
    // The run gives the destination back when it ends.
    m_stato.miStaVidPrec = mgOpzSta->oiStaVid;
    m_stato.mbStaVidTemp = true;
    AziendaUtilStampe::StampaAVideo(*this, *mgOpzSta, 0);
}

void frmChiuIva::comSceStam_Click()
{
    mgOpzSta->oiFisMrAlt = UtilComuni::AInteger(Variant(Txt(60)->text()));
    mgOpzSta->oiFisMrBas = UtilComuni::AInteger(Variant(Txt(70)->text()));
    if (ogSceltaDestinazione)
        ogSceltaDestinazione(*mgOpzSta);
    VisStaAttuale();
    Txt(60)->setText(QString::number(mgOpzSta->oiFisMrAlt));
    Txt(70)->setText(QString::number(mgOpzSta->oiFisMrBas));
}

void frmChiuIva::ComChiudi_Click()
{
    close();
}

void frmChiuIva::ComHlp_Click(int indice)
{
    FunVarie::TxtKeyUp(this, indice, 113);
}

void frmChiuIva::RipristinaDestinazione()
{
    if (!m_stato.mbStaVidTemp)
        return;
    mgOpzSta->oiStaVid = m_stato.miStaVidPrec;
    VisStaAttuale();
    m_stato.mbStaVidTemp = false;
}

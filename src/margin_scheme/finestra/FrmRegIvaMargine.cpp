#include "FrmRegIvaMargine.h"

#include "AziendaUtilFinestre.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "Colori.h"
#include "ControlloSequenza.h"
#include "Data.h"
#include "DbRecordset.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "RecuperoRegIva.h"
#include "StRegIvaMargine.h"
#include "Twips.h"
#include "UtilClient.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaRecupero.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA Beni Usati");
const qint32 ContestoAiuto = 50355;

} // namespace

FrmRegIvaMargine::FrmRegIvaMargine(const ContestoRegIva &contesto, QWidget *parent)
    : FinestraRegistroIva(QStringLiteral("FrmRegIvaMargine"), Titolo, contesto, parent)
{
    resize(Twips::Px(11850), Twips::Px(8070));
    CreaControlli();
    CollegaTxt();
}

FrmRegIvaMargine::~FrmRegIvaMargine()
{
    delete m_altDat;
}

// ---- controls -------------------------------------------------------------------------------

void FrmRegIvaMargine::CreaControlli()
{
    auto *griglia = new QGridLayout(this);
    // The options on one line of the frame; righe, when given, stacks that line over others.
    auto gruppo = [this](const QString &nome, const QString &base, const QString &caption,
                         const QStringList &opzioni, int predef, QVBoxLayout *righe = nullptr) {
        auto *g = new QGroupBox(caption, this);
        g->setObjectName(nome);
        auto *l = new QHBoxLayout;
        if (righe) {
            g->setLayout(righe);
            righe->addLayout(l);
        } else {
            g->setLayout(l);
        }
        for (int i = 0; i < opzioni.size(); ++i) {
            auto *o = new QRadioButton(opzioni.at(i), g);
            o->setObjectName(QStringLiteral("%1(%2)").arg(base).arg(i));
            o->setChecked(i == predef);
            l->addWidget(o);
            connect(o, &QRadioButton::clicked, this, [this, base, i] {
                if (base == u"OptTipoStampa")
                    OptTipoStampa_Click(i);
                else if (base == u"OptTipoRegistro")
                    OptTipoRegistro_Click(i);
                else if (base == u"OptIntestazione")
                    OptIntestazione_Click(i);
            });
        }
        return g;
    };
    auto campo = [this](int indice, QWidget *genitore) {
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
        return t;
    };
    auto etichetta = [this](const QString &testo, const QString &nome = {}) {
        auto *l = new QLabel(testo, this);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        return l;
    };
    auto avviso = [&](const QString &nome, const QString &testo) {
        QLabel *l = etichetta(testo, nome);
        l->setStyleSheet(QStringLiteral("color: red"));
        l->setAlignment(Qt::AlignCenter);
        l->setVisible(false);
        return l;
    };

    int r = 0;
    griglia->addWidget(
        gruppo(QStringLiteral("FrmTipoStampa"), QStringLiteral("OptTipoStampa"),
               QStringLiteral("Tipo di Stampa:"),
               {QStringLiteral("Prestampa"), QStringLiteral("Stampa"), QStringLiteral("Ristampa")}, 0),
        r++, 0, 1, 4);
    LabDate = etichetta(QStringLiteral("Registrazione:  data dal:"), QStringLiteral("LabDate"));
    griglia->addWidget(LabDate, r, 0);
    griglia->addWidget(campo(10, this), r, 1);
    griglia->addWidget(etichetta(QStringLiteral("al:")), r, 2);
    griglia->addWidget(campo(20, this), r++, 3);
    griglia->addWidget(etichetta(QStringLiteral("Anno:")), r, 0);
    griglia->addWidget(campo(30, this), r++, 1);
    griglia->addWidget(gruppo(QStringLiteral("FrmTipoRegistro"), QStringLiteral("OptTipoRegistro"),
                              QStringLiteral("Tipo di Registro:"),
                              {QStringLiteral("Vendite"), QStringLiteral("Acquisti")}, 0),
                       r++, 0, 1, 4);
    griglia->addWidget(etichetta(QStringLiteral("Prefisso:")), r, 0);
    griglia->addWidget(campo(40, this), r++, 1);
    griglia->addWidget(etichetta(QStringLiteral("Num. e data ultimo protocollo stampato sul registro:")), r,
                       0, 1, 2);
    labNumUltimo = etichetta(QString(), QStringLiteral("labNumUltimo"));
    labDataUltimo = etichetta(QString(), QStringLiteral("labDataUltimo"));
    for (QLabel *l : {labNumUltimo, labDataUltimo}) {
        l->setStyleSheet(QStringLiteral("color: blue"));
        l->setFrameShape(QFrame::Box);
    }
    griglia->addWidget(labNumUltimo, r, 2);
    griglia->addWidget(labDataUltimo, r++, 3);
    CheControlloSequenza = new QCheckBox(QStringLiteral("Controllo sequenza"), this);
    CheControlloSequenza->setObjectName(QStringLiteral("CheControlloSequenza"));
    griglia->addWidget(CheControlloSequenza, r++, 0, 1, 2);

    // The margins on a second line of the frame: on the options' line they made the window wider
    // than the screen.
    auto *righe = new QVBoxLayout;
    QGroupBox *intest = gruppo(
        QStringLiteral("FrmIntestazione"), QStringLiteral("OptIntestazione"), QStringLiteral("Intestazione:"),
        {QStringLiteral("Stampa con intestazione"), QStringLiteral("Stampa senza intestazione")}, 0, righe);
    CheStaNumPag = new QCheckBox(QStringLiteral("Stampa numero pagina"), intest);
    CheStaNumPag->setObjectName(QStringLiteral("CheStaNumPag"));
    static_cast<QHBoxLayout *>(righe->itemAt(0)->layout())->addWidget(CheStaNumPag);
    auto *margini = new QHBoxLayout;
    margini->addWidget(new QLabel(QStringLiteral("Margine Alto (Righe/mm):"), intest));
    margini->addWidget(campo(50, intest));
    margini->addWidget(new QLabel(QStringLiteral("Margine Basso (Righe/mm):"), intest));
    margini->addWidget(campo(60, intest));
    righe->addLayout(margini);
    griglia->addWidget(intest, r++, 0, 1, 4);
    griglia->addWidget(
        gruppo(QStringLiteral("FrmDatiinstampa"), QStringLiteral("OptDati"),
               QStringLiteral("Dati in stampa:"),
               {QStringLiteral("Prot.+Doc."), QStringLiteral("Reg.+Prot."), QStringLiteral("Reg.+Doc.")}, 0),
        r, 0, 1, 2);
    griglia->addWidget(gruppo(QStringLiteral("FrmOrientamento"), QStringLiteral("OptOrientamento"),
                              QStringLiteral("Orientamento:"),
                              {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1),
                       r++, 2, 1, 2);

    FrmRistampa = new QGroupBox(this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    auto *lr = new QHBoxLayout(FrmRistampa);
    lr->addWidget(new QLabel(QStringLiteral("Prefisso e Nr. ultimo protocollo stampato:"), FrmRistampa));
    lr->addWidget(campo(70, FrmRistampa));
    lr->addWidget(campo(80, FrmRistampa));
    lr->addWidget(new QLabel(QStringLiteral("del"), FrmRistampa));
    lr->addWidget(campo(90, FrmRistampa));
    FrmRistampa->setEnabled(false);
    griglia->addWidget(FrmRistampa, r++, 0, 1, 4);

    LabMessSta = avviso(
        QStringLiteral("LabMessSta"),
        QStringLiteral("ATT. E' Obbligatorio stampare, nella stampa definitiva, PRIMA il Registro ACQUISTI"));
    griglia->addWidget(LabMessSta, r++, 0, 1, 4);
    LabMessAgg =
        avviso(QStringLiteral("LabMessAgg"),
               QStringLiteral("ATT. Occorre aver eseguito l'Aggiornamento IVA del periodo da stampare"));
    griglia->addWidget(LabMessAgg, r++, 0, 1, 4);

    auto pulsante = [this](const QString &nome, const QString &caption, void (FrmRegIvaMargine::*azione)()) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(nome);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    griglia->addWidget(
        pulsante(QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), &FrmRegIvaMargine::ComStampa_Click),
        r, 0);
    griglia->addWidget(pulsante(QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"),
                                &FrmRegIvaMargine::cmdStaVid_Click),
                       r, 1);
    griglia->addWidget(pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
                                &FrmRegIvaMargine::comSceStam_Click),
                       r, 2);
    griglia->addWidget(
        pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), &FrmRegIvaMargine::ComChiudi_Click),
        r++, 3);
    griglia->addWidget(etichetta(QStringLiteral("Stampante attuale:")), r, 0);
    labStaAttuale = etichetta(QString(), QStringLiteral("labStaAttuale"));
    labStaAttuale->setStyleSheet(QStringLiteral("color: gray"));
    labStaAttuale->setFrameShape(QFrame::Box);
    labStaAttuale->setAlignment(Qt::AlignCenter);
    griglia->addWidget(labStaAttuale, r++, 1, 1, 3);

    TimSel = new QTimer(this);
    TimSel->setObjectName(QStringLiteral("TimSel"));
    TimSel->setSingleShot(true);
    TimSel->setInterval(100);
    connect(TimSel, &QTimer::timeout, this, &FrmRegIvaMargine::TimSel_Timer);
}

QString FrmRegIvaMargine::TipoRegistro() const
{
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), 2);
    return tipo == 0 ? QStringLiteral("V") : tipo == 1 ? QStringLiteral("A") : QString();
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmRegIvaMargine::Carica()
{
    HelpContextID = ContestoAiuto;
    msCaption = CaptionBase();
    oiInDett = -1;
    try {
        oiAbilRW = UtilComuni::ValoreSwitch(osParam, QStringLiteral("RO"))
                               .compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0
                       ? 0
                       : 1;
        mbStaVideo = false;
        obFattoVis = false;
        ogOpzSta = std::make_unique<OpzSta>();
        AziendaUtilStampe::IniOpzSta(*ogOpzSta, osKeySec());
        VisStaAttuale();
        mbNcAcqNoSepar =
            Uguale(m_ctx.libro.ParPers(QStringLiteral("PN"), QStringLiteral("NcAcqSepar"), QString()), "N");
        AzzeraSelezioni();
        m_sel.gdMargAltReg = ogOpzSta->oiFisMrAlt;
        m_sel.gdMargBasReg = ogOpzSta->oiFisMrBas;
        Txt(50)->setText(Numero(m_sel.gdMargAltReg));
        Txt(60)->setText(Numero(m_sel.gdMargBasReg));
        oiRecupero = -1;
        const QDate lavoro = gtDataLav.isValid() ? gtDataLav : QDate::currentDate();
        Txt(30)->setText(QString::number(lavoro.year()));
        labDataUltimo->clear();
        labNumUltimo->clear();
        LabDate->setText(QStringLiteral("Registrazione:  data dal:"));
        FrmRistampa->setEnabled(false);
        m_sel.gsTerminaleReg = osNomeTerminale;
        m_sel.gsIdPrgReg = SelRegIva::ComponiIdPrg(osKeySec(), osSuffissoChiave);
        m_sel.gsTermAppReg = m_sel.gsTerminaleReg;
        msTerminale = m_sel.gsTermAppReg;
        msStaPagFisc =
            m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
        OptIntestazione_Click(IndiceScelto(QStringLiteral("OptIntestazione"), 2));
        if (!UnaPerTerminale())
            return false;
    } catch (const std::exception &e) {
        ErroreCaricamento(QString::fromUtf8(e.what()));
        gbNoRitorno = true;
        return false;
    }
    TimSel->start();
    return FinestraPrincipale::Carica();
}

void FrmRegIvaMargine::Form_Unload(bool &annulla)
{
    if (oiLoadOk() == 1 && ((ogStStampa && ogStStampa->obStaAtt) || oiInDett == 1)) {
        FunVarie::MsgBox(TestoStampaAttiva());
        annulla = true;
        return;
    }
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    if (obFattoVis) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->close();
    }
    m_unaPerTerminale.reset();
}

void FrmRegIvaMargine::VisStaAttuale()
{
    if (ogOpzSta)
        labStaAttuale->setText(ogOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FrmRegIvaMargine::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Registri IVA Beni usati"),
                                       QStringLiteral("frmRegIvaMargine"), osKeySec());
}

void FrmRegIvaMargine::ErroreCaricamento(const QString &testo)
{
    UtilClient::ErroreAlMenu(testo, std::nullopt, msCaption + QStringLiteral("\r\n"));
}

QString FrmRegIvaMargine::TestoStampaInterrotta() const
{
    return QStringLiteral("Una stampa definitiva dei registri IVA beni usati risulta interrotta: occorre completarla "
                          "prima di lanciare una nuova stampa.");
}

// ---- buttons --------------------------------------------------------------------------------

void FrmRegIvaMargine::ComStampa_Click()
{
    if (oiInDett == 1)
        return;
    if (StampaLibro::oiStaAtt() == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(10)->text()), UtilComuni::TipoData)) {
        Msg(QStringLiteral("Si prega di inserire la data di inizio estrazione"));
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(20)->text()), UtilComuni::TipoData)) {
        Msg(QStringLiteral("Si prega di inserire la data di fine estrazione"));
        return;
    }
    if (UtilComuni::ControllaDate(Txt(10), Txt(20), 7) == 1) {
        Msg(QStringLiteral("Si prega di inserire le date di registrazione in ordine crescente"));
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(30)->text()), UtilComuni::TipoInteger)) {
        Msg(QStringLiteral("Si prega di inserire l'anno per i libri iva"));
        return;
    }
    if (InErrore(Txt(40))) {
        Msg(QStringLiteral("Si prega di inserire un prefisso valido"));
        return;
    }
    if (Opzione(QStringLiteral("OptIntestazione"), 1)->isChecked() &&
        (UtilComuni::ADouble(Variant(Txt(50)->text())) == 0 ||
         UtilComuni::ADouble(Variant(Txt(60)->text())) == 0)) {
        Msg(QStringLiteral(
            "Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda della "
            "stampante di destinazione"));
        return;
    }
    if (Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked() && Txt(70)->text().trimmed().isEmpty()) {
        Msg(QStringLiteral("Si prega di indicare il prefisso dell'ultimo protocollo stampato"));
        return;
    }
    // Without a terminal code the phase rows of several terminals would be one row.
    if (Opzione(QStringLiteral("OptTipoStampa"), 1)->isChecked() && osNomeTerminale.trimmed().isEmpty()) {
        Msg(QStringLiteral(
            "Stampa definitiva non consentita: il menu non ha indicato il codice del terminale"));
        return;
    }

    LeggiSelezioni();

    if (m_sel.giTipoStaReg != 2 && m_sel.giControlloSeq == 1) {
        QString testo;
        int risultato = 0;
        ControllaSequenza(testo, risultato);
        // An error of the check is a fault too: the sequence was not shown to be right.
        if (risultato == 1) {
            if (m_sel.giTipoStaReg == 0) {
                if (Msg(testo + QStringLiteral(" Confermi la stampa dei dati ?"),
                        {QStringLiteral("&OK"), QStringLiteral("&No")}) == 2)
                    return;
            } else {
                Msg(testo + QStringLiteral(" Stampa non permessa"));
                return;
            }
        }
    }

    // This terminal's own print left in progress stops any new print, so that its phase row is
    // never replaced; another terminal's stops a request for the same book.
    QList<RecuperoRegIva::StampaInterrotta> inSospeso;
    QString errore;
    if (!RecuperoRegIva::CercaFase(m_ctx, m_sel.gsIdPrgReg, inSospeso, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    for (const auto &s : std::as_const(inSospeso)) {
        if (s.utente.compare(m_sel.gsTermAppReg, Qt::CaseInsensitive) == 0) {
            FermaPer(s);
            return;
        }
    }

    m_libri.clear();
    if (m_sel.giTipoStaReg == 2 || !m_sel.gsPrefissoReg.isEmpty()) {
        // A typed prefix is one book, also without entries: so the summary of a period without
        // sales is printed.
        const QString prefisso = m_sel.gsPrefissoReg.isEmpty() ? m_sel.gsPrefRistampa : m_sel.gsPrefissoReg;
        LibroRegIva libro;
        libro.prefisso = prefisso.toUpper();
        RegIva::LeggiLibroIvaMargine(m_ctx, m_sel, prefisso, libro);
        m_libri << libro;
    } else {
        CaricaPrefissi();
    }
    for (const auto &s : std::as_const(inSospeso)) {
        for (const LibroRegIva &libro : std::as_const(m_libri)) {
            if (s.StessoLibro(m_sel.giAnnoReg, m_sel.gsTipoRegistro, libro.prefisso)) {
                FermaPer(s);
                m_libri.clear();
                return;
            }
        }
    }

    m_sel.giFaseReg = 0;
    if (SalvaSelezioni() != 0)
        return;

    if (m_libri.isEmpty()) {
        Msg(QStringLiteral(
            "Non esistono movimenti per il registro selezionato.\r\n\r\nPer stampare il prospetto di "
            "riepilogo sul Registro Vendite, ripetere la stampa digitando in 'Prefisso'\r\nquello del "
            "Registro Vendite Beni Usati"));
        return;
    }
    miLibroCorr = 0;
    IniziaCorsaStampe();
    StampaCiclo();
}

void FrmRegIvaMargine::cmdStaVid_Click()
{
    if (!Opzione(QStringLiteral("OptTipoStampa"), 0)->isChecked()) {
        if (frmMsgCom::msgCom(
                QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"),
                QStringLiteral("&Ok"), QStringLiteral("&Annulla")) == 2)
            return;
    }
    // The destination before the screen comes back once the loop over the books ends.
    mbStaVideo = true;
    miStaVidPrec = ogOpzSta->oiStaVid;
    AziendaUtilStampe::StampaAVideo(*this, *ogOpzSta, 0);
    // A request refused before its loop started gives the destination back at once.
    if (oiInDett != 1)
        RestituisciDestinazione();
}

void FrmRegIvaMargine::LeggiLibro(const QString &prefisso, LibroRegIva &libro)
{
    RegIva::LeggiLibroIvaMargine(m_ctx, m_sel, prefisso, libro);
}

// ---- options and fields ---------------------------------------------------------------------

void FrmRegIvaMargine::OptIntestazione_Click(int indice)
{
    if (indice == 1) {
        CheStaNumPag->setChecked(false);
        CheStaNumPag->setEnabled(false);
    } else {
        CheStaNumPag->setEnabled(true);
        CheStaNumPag->setChecked(Uguale(msStaPagFisc, "S"));
    }
}

void FrmRegIvaMargine::OptTipoRegistro_Click(int)
{
    if (FrmRistampa->isEnabled()) {
        Txt(90)->setEnabled(false);
        Txt(90)->clear();
    }
    if (Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked())
        AggUltProt();
    txt_LostFocus(40);
}

void FrmRegIvaMargine::OptTipoStampa_Click(int indice)
{
    if (indice == 2) {
        FrmRistampa->setEnabled(true);
        AggUltProt();
    } else {
        FrmRistampa->setEnabled(false);
        Txt(70)->clear();
        Txt(80)->clear();
        Txt(90)->clear();
    }
    LabMessAgg->setVisible(indice == 1);
    LabMessSta->setVisible(true);
}

void FrmRegIvaMargine::AggUltProt()
{
    const QString tipo = TipoRegistro();
    if (!tipo.isEmpty())
        Txt(70)->setText(m_ctx.libro.Param(tipo == u"V" ? QStringLiteral("Ditta.RegIvaVen")
                                                        : QStringLiteral("Ditta.RegIvaAcq")));
}

void FrmRegIvaMargine::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    if (indice == 30)
        UtilComuni::EntraCampo(Txt(indice), 3);
    else if (indice == 40)
        UtilComuni::EntraCampo(Txt(indice), 10);
    else if (indice == 80)
        UtilComuni::EntraCampo(Txt(indice), 4);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FrmRegIvaMargine::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 10:
    case 20:
    case 90:
        FunVarie::CtrData(t, -2);
        if (indice == 10 && !Data::EVuota(UtilComuni::AData(Variant(t->text()))))
            Txt(30)->setText(QString::number(UtilComuni::AData(Variant(t->text())).year()));
        break;
    case 30:
        if (!InErrore(t))
            LeggiUltProtStampato();
        break;
    case 40:
        if (t->text().trimmed().isEmpty()) {
            Colori::ImpostaBackColor(t, glColFinestra);
            labDataUltimo->clear();
            labNumUltimo->clear();
            break;
        }
        {
            const QString tipo = TipoRegistro();
            const QString elenco =
                tipo.isEmpty() ? QString()
                               : m_ctx.libro.Param(tipo == u"V" ? QStringLiteral("Ditta.EleRegIvaVen")
                                                                : QStringLiteral("Ditta.EleRegIvaAcq"));
            const bool inElenco = elenco.contains(t->text(), Qt::CaseInsensitive);
            Colori::ImpostaBackColor(t, inElenco ? glColFinestra : glColErrore);
            if (inElenco) {
                LeggiUltProtStampato();
                Colori::ImpostaBackColor(t, mbLibroMargine ? glColFinestra : glColErrore);
            }
        }
        break;
    case 80:
        UtilComuni::EsciCampo(t, 3);
        break;
    default:
        break;
    }
}

// ---- sequence check -------------------------------------------------------------------------

void FrmRegIvaMargine::ControllaSequenza(QString &psMsg, int &piRisultato)
{
    FunVarie::Clessidra(true);
    const ControlloSequenza::Esito esito = ControlloSequenza::Controlla(m_ctx, m_sel, mbNcAcqNoSepar, true);
    FunVarie::Clessidra(false);
    psMsg = esito.msg;
    piRisultato = esito.risultato;
}

// ---- the loop over the books ----------------------------------------------------------------

void FrmRegIvaMargine::CaricaPrefissi()
{
    FunVarie::Clessidra(true);
    m_libri = RegIva::CaricaPrefissiMargine(m_ctx, m_sel);
    FunVarie::Clessidra(false);
}

void FrmRegIvaMargine::StampaCiclo()
{
    const LibroRegIva &libro = m_libri.at(miLibroCorr);
    m_sel.gsPrefCorr = libro.prefisso;
    m_sel.gsIntestLibro = libro.intestazione;
    m_sel.gsAttivitaLibro = libro.attivita;
    oiInDett = 1;
    m_altDat = new frmReIvaAltDatMarg(this);
    m_altDat->osKeySec = osKeySec();
    m_altDat->Carica();
    m_altDat->LabPrefisso()->setText(QStringLiteral("Stampa prefisso ") + m_sel.gsPrefCorr +
                                     QStringLiteral(" ") + libro.intestazione);
    setEnabled(false);
    m_altDat->show();
}

void FrmRegIvaMargine::DopoStampa()
{
    const int salta = m_altDat ? m_altDat->oiSalta : 1;
    if (m_altDat) {
        m_altDat->hide();
        m_altDat->deleteLater();
        m_altDat = nullptr;
    }
    setEnabled(true);
    show();
    QCoreApplication::processEvents();
    activateWindow();

    if (salta == 0) {
        // The pages continue the book's own counter.
        if (RegIva::StampaLibro(
                m_ctx, m_sel, [this] { return AvviaStampaRegIvaMargine(); }, m_sel.gsPrefCorr) != 0) {
            oiInDett = -1;
            RestituisciDestinazione();
            FineCorsaStampe();
            return;
        }
        m_sel.gsTermAppReg = msTerminale;
    }
    if (miLibroCorr + 1 >= m_libri.size()) {
        DopoStampaFine();
    } else {
        ++miLibroCorr;
        StampaCiclo();
    }
}

EsitoStampa FrmRegIvaMargine::AvviaStampaRegIvaMargine()
{
    ogOpzSta->oiFisMrAlt = AInteroPari(m_sel.gdMargAltReg);
    ogOpzSta->oiFisMrBas = AInteroPari(m_sel.gdMargBasReg);
    if (!ogStStampa)
        ogStStampa = std::make_unique<StRegIvaMargine>(m_ctx.libro, m_sel);
    ogStStampa->ogOpzSta = ogOpzSta.get();
    const bool video = ogOpzSta->oiStaVid == OpzSta::Video;
    if (video)
        obFattoVis = true;
    const EsitoStampa esito = ogStStampa->AvviaStampa();
    RegistraFileLibro(ogStStampa->osFileScritto());
    // A print to the screen is over when its preview closes.
    if (video)
        FunVarie::AttendiMentre(ogAnteprimaAperta);
    return esito;
}

// ---- selections -----------------------------------------------------------------------------

void FrmRegIvaMargine::MostraTipoRegistro(const QString &tipo)
{
    if (tipo == u"V" || tipo == u"A")
        Scegli(QStringLiteral("OptTipoRegistro"), tipo == u"V" ? 0 : 1);
}

void FrmRegIvaMargine::MostraOpzioniProprie()
{
    Opzione(QStringLiteral("OptDati"), 0)->setChecked(m_sel.giDatiInStampa1 == 1);
    Opzione(QStringLiteral("OptDati"), 1)->setChecked(m_sel.giDatiInStampa2 == 1);
    Opzione(QStringLiteral("OptDati"), 2)->setChecked(m_sel.giDatiInStampa3 == 1);
}

void FrmRegIvaMargine::LeggiUltProtStampato(const QString &psPref, bool pbConPref)
{
    const QString prefisso = pbConPref ? psPref : Txt(40)->text();
    mbLibroMargine = false;
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(30)->text()));
    if (anno == 0)
        return;
    labDataUltimo->clear();
    labNumUltimo->clear();
    DbRecordset rs;
    const QString h = rs.Apri(m_ctx.Db(), m_ctx.Conn(),
                              QStringLiteral("SELECT UltDocStam, DataUltDocStam, RegimeMargine FROM LibriIva"
                                             " WHERE Anno = ? AND TipoReg = ? AND Pref = ?"),
                              {Variant(double(anno)), Variant(TipoRegistro()), Variant(prefisso)});
    if (h.isEmpty()) {
        Msg(QStringLiteral("Errore durante la lettura dei libri iva"));
        return;
    }
    if (!rs.Vuoto(h)) {
        labDataUltimo->setText(
            UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataUltDocStam")))),
                                 QStringLiteral("dd/mm/yyyy")));
        labNumUltimo->setText(rs.CampoNull(h, QStringLiteral("UltDocStam")).toString());
        mbLibroMargine = Uguale(rs.Campo(h, QStringLiteral("RegimeMargine")).toString(), "S");
    }
    rs.Chiudi(h);
}

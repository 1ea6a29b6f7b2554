/*
 * Window that prints the cash-basis VAT situation at a year end or at the current date, first
 * simulating the VAT days still to be processed. ComStampa_Click checks the fields and takes the
 * locks; Elabora empties the twin tables, has Simula run the engine up to the requested date where
 * needed, and prints through a StaIvaCassa kept between runs. Ripulisci then empties the twins
 * again. mtDataPriNonAgg decides whether and from which day to simulate, while mtDataCorr is the
 * date of a current situation. The twins are shared by the company, so their lock has to cover
 * everything from the emptying to the cleaning.
 */
#include "frmStaIvaCassa.h"

#include "AvanzamentoMotore.h"
#include "AziendaUtilAiuto.h"
#include "AziendaUtilDb.h"
#include "AziendaUtilFinestre.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "BloccoGemelle.h"
#include "BloccoLibro.h"
#include "BloccoProgressivi.h"
#include "Colori.h"
#include "Data.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "MotoreSitCassa.h"
#include "OpzSta.h"
#include "PulsanteACapo.h"
#include "StaIvaCassa.h"
#include "StatoStampa.h"
#include "Twips.h"
#include "UtilClient.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <stdexcept>

namespace
{

constexpr int ContestoAiuto = 44028;
const QString Titolo = QStringLiteral("Stampa situazione fatture iva per cassa");
const QString CRLF = QStringLiteral("\r\n");
// Stands for "no day pending". Being later than any date in use, it lets the comparisons with
// mtDataPriNonAgg work without a special case. It has to stay equal to the limit text passed to
// CercaPrimaDataNonAgg.
const QDate NessunaData(2999, 12, 31);

// Positions and sizes in this window are written in twips; each of the four values is converted to
// pixels on its own.
QRect Area(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(Twips::Px(sinistra), Twips::Px(alto), Twips::Px(larghezza), Twips::Px(altezza));
}

// An empty date gives an empty text. The labels and the engine's requests both use this format, so
// a label's text can be passed on to the engine as it is.
QString Testo(const QDate &data)
{
    return Data::EVuota(data) ? QString() : data.toString(QStringLiteral("dd/MM/yyyy"));
}

// A failure of a reader the print button cannot go on without: reported by its error handling.
class ErroreSituazione : public std::runtime_error
{
public:
    explicit ErroreSituazione(const QString &testo) : std::runtime_error(testo.toStdString()) {}
};

} // namespace

frmStaIvaCassa::frmStaIvaCassa(const ContestoStaIvaCassa &contesto, QWidget *parent)
    : FinestraPrincipale(QStringLiteral("frmStaIvaCassa"), Titolo, parent), m_ctx(contesto),
      m_motore(std::make_unique<MotoreSitCassa>(contesto))
{
    resize(Twips::Px(9030), Twips::Px(7320));
    CreaControlli();
    CollegaTxt();
}

frmStaIvaCassa::~frmStaIvaCassa() = default;

void frmStaIvaCassa::ImpostaMotore(std::unique_ptr<MotoreSitCassa> motore)
{
    // A null pointer leaves the constructor's engine in place, so the other methods use m_motore
    // without testing it.
    if (motore)
        m_motore = std::move(motore);
}

// ---- controls -------------------------------------------------------------------------------

void frmStaIvaCassa::CreaControlli()
{
    // Some object names given below are also search keys: Lab(20), Frame1 and FraOrdina are looked
    // up again with findChild, and a control renamed only here would no longer be found there.
    auto etichetta = [](QWidget *padre, const QString &nome, const QString &testo, const QRect &area) {
        auto *l = new QLabel(testo, padre);
        l->setObjectName(nome);
        l->setGeometry(area);
        return l;
    };
    auto blu = [this, &etichetta](const QString &nome, const QRect &area, bool grassetto) {
        QLabel *l = etichetta(this, nome, QString(), area);
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(QStringLiteral("color: blue") +
                         (grassetto ? QStringLiteral("; font-weight: bold") : QString()));
        return l;
    };
    auto campo = [](QWidget *padre, int indice, const QRect &area) {
        auto *t = new QLineEdit(padre);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
        t->setGeometry(area);
        return t;
    };
    auto opzione = [](QWidget *padre, const QString &nome, const QString &testo, const QRect &area) {
        auto *o = new QRadioButton(testo, padre);
        o->setObjectName(nome);
        o->setGeometry(area);
        return o;
    };
    auto spunta = [this](const QString &nome, const QString &testo, const QRect &area, bool spuntata) {
        auto *c = new QCheckBox(testo, this);
        c->setObjectName(nome);
        c->setGeometry(area);
        c->setChecked(spuntata);
        return c;
    };

    QLabel *intestazione = etichetta(this, QStringLiteral("LabSelData(1)"), Titolo, Area(0, 120, 9030, 330));
    intestazione->setAlignment(Qt::AlignCenter);
    QFont grande = intestazione->font();
    grande.setPointSize(12);
    grande.setBold(true);
    intestazione->setFont(grande);

    etichetta(this, QStringLiteral("Label1(14)"), QStringLiteral("Attività:"), Area(240, 660, 1455, 255));
    campo(this, 20, Area(1800, 600, 735, 285));
    ComHlp20 = new QPushButton(QStringLiteral("..."), this);
    ComHlp20->setObjectName(QStringLiteral("ComHlp(20)"));
    ComHlp20->setGeometry(Area(2580, 600, 330, 285));
    ComHlp20->setAutoDefault(false);
    // Without focus of its own, the button can be clicked while the cursor stays in the field, so
    // the click does not set off the field's leaving checks.
    ComHlp20->setFocusPolicy(Qt::NoFocus);
    connect(ComHlp20, &QPushButton::clicked, this, [this] { ComHlp_Click(20); });
    blu(QStringLiteral("Lab(20)"), Area(3000, 600, 5790, 285), false);

    etichetta(this, QStringLiteral("Label1(2)"), QStringLiteral("Ultima data aggiornata IVA per cassa:"),
              Area(240, 1080, 3975, 255));
    LabDataUltAgg = blu(QStringLiteral("LabDataUltAgg"), Area(4320, 1050, 1455, 285), true);
    etichetta(this, QStringLiteral("Label1(1)"), QStringLiteral("Prima data non aggiornata IVA per cassa:"),
              Area(240, 1440, 3975, 255));
    LabDataPriNonAgg = blu(QStringLiteral("LabDataPriNonAgg"), Area(4320, 1410, 1455, 285), true);

    auto *Frame1 = new QGroupBox(QStringLiteral("Stampa situazione"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Area(240, 1860, 4215, 1215));
    // Qt makes radio buttons exclusive among those with the same parent. Their own group boxes
    // keep the two choices independent; placed directly on the window, the five buttons would
    // switch one another off.
    OptSituazioneA[0] = opzione(Frame1, QStringLiteral("OptSituazioneA(0)"), QStringLiteral("a fine anno"),
                                Area(120, 330, 1560, 285));
    campo(Frame1, 10, Area(1800, 330, 735, 285));
    OptSituazioneA[1] = opzione(Frame1, QStringLiteral("OptSituazioneA(1)"), QStringLiteral("corrente al"),
                                Area(120, 750, 1560, 285));
    OptSituazioneA[1]->setChecked(true);
    LabDataCorrente =
        etichetta(Frame1, QStringLiteral("LabDataCorrente"), QString(), Area(1800, 750, 1455, 285));
    QFont grassetto = LabDataCorrente->font();
    grassetto.setBold(true);
    LabDataCorrente->setFont(grassetto);

    auto *FraOrdina = new QGroupBox(QStringLiteral("Tipo ordinamento:"), this);
    FraOrdina->setObjectName(QStringLiteral("FraOrdina"));
    FraOrdina->setGeometry(Area(4680, 1860, 4110, 1215));
    FraOrdina->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(64, 64, 64); font-weight: bold }"));
    OptOrdinamento[0] = opzione(FraOrdina, QStringLiteral("OptOrdinamento(0)"),
                                QStringLiteral("Data e numero documento"), Area(120, 300, 3840, 255));
    OptOrdinamento[1] =
        opzione(FraOrdina, QStringLiteral("OptOrdinamento(1)"),
                QStringLiteral("Descrizione cliente e Data documento"), Area(120, 600, 3840, 255));
    OptOrdinamento[2] =
        opzione(FraOrdina, QStringLiteral("OptOrdinamento(2)"),
                QStringLiteral("Data registrazione e data documento"), Area(120, 900, 3840, 255));
    OptOrdinamento[1]->setChecked(true);
    // The third order is hidden but still created, because the styling loop below and
    // StampaSituazione go through all three buttons. From this window the user can therefore
    // choose only 0 or 1.
    OptOrdinamento[2]->setVisible(false);
    for (QRadioButton *o : {OptOrdinamento[0], OptOrdinamento[1], OptOrdinamento[2]})
        o->setStyleSheet(QStringLiteral("color: black; font-weight: normal"));

    etichetta(this, QStringLiteral("Label1(0)"), QStringLiteral("Documenti che scadono entro il:"),
              Area(240, 3300, 3015, 255));
    campo(this, 30, Area(3360, 3240, 1215, 285));

    CheAnniPrec = spunta(QStringLiteral("CheAnniPrec"),
                         QStringLiteral("Stampa anche documenti anni precedenti incassati/pagati nell'anno"),
                         Area(240, 3780, 8550, 285), false);
    CheSoloScaduti =
        spunta(QStringLiteral("CheSoloScaduti"), QStringLiteral("Solo documenti scaduti (passato un anno)"),
               Area(240, 4140, 8550, 285), false);
    CheAcquisti =
        spunta(QStringLiteral("CheAcquisti"), QStringLiteral("Acquisti"), Area(240, 4560, 1800, 285), true);
    CheVendite =
        spunta(QStringLiteral("CheVendite"), QStringLiteral("Vendite"), Area(2160, 4560, 1800, 285), true);

    picElab = new QWidget(this);
    picElab->setObjectName(QStringLiteral("picElab"));
    picElab->setGeometry(Area(4680, 3180, 4110, 420));
    etichetta(picElab, QStringLiteral("Label1(11)"), QStringLiteral("Giorno in elaborazione"),
              Area(60, 90, 2100, 255));
    txtInElab = new QLineEdit(picElab);
    txtInElab->setObjectName(QStringLiteral("txtInElab"));
    txtInElab->setGeometry(Area(2280, 60, 1215, 285));
    txtInElab->setReadOnly(true);
    txtInElab->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until SimulaGiorni starts its daily passes.
    picElab->hide();

    auto pulsante = [this](const QString &nome, const QString &caption, int sinistra,
                           void (frmStaIvaCassa::*azione)()) {
        QPushButton *p = new PulsanteACapo(caption, this);
        p->setObjectName(nome);
        p->setGeometry(Area(sinistra, 5100, 2040, 675));
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    pulsante(QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), 240, &frmStaIvaCassa::ComStampa_Click);
    pulsante(QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"), 2400,
             &frmStaIvaCassa::cmdStaVid_Click);
    pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"), 4560,
             &frmStaIvaCassa::comSceStam_Click);
    pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), 6720, &frmStaIvaCassa::ComChiudi_Click);

    labStaAttuale = etichetta(this, QStringLiteral("labStaAttuale"), QStringLiteral("Stampante attuale:"),
                              Area(240, 6000, 8550, 495));
    labStaAttuale->setAlignment(Qt::AlignCenter);
    labStaAttuale->setFrameShape(QFrame::Box);
    labStaAttuale->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192)"));

    TimChiudi = new QTimer(this);
    TimChiudi->setObjectName(QStringLiteral("TimChiudi"));
    // The short interval lets Carica return before the window closes itself.
    TimChiudi->setInterval(1);
    connect(TimChiudi, &QTimer::timeout, this, &frmStaIvaCassa::TimChiudi_Timer);
}

int frmStaIvaCassa::Msg(const QString &testo, const std::optional<QString> &titolo)
{
    return frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, titolo);
}

// ---- load and unload ------------------------------------------------------------------------

bool frmStaIvaCassa::Carica()
{
    setProperty("HelpContextID", ContestoAiuto);
    msCaption = CaptionBase();
    mbFattoVis = false;
    try {
        // Created before VisStaAttuale, which reads the printer description from it, and kept
        // until the window unloads.
        mgOpzSta = std::make_unique<OpzSta>();
        AziendaUtilStampe::IniOpzSta(*mgOpzSta, osKeySec());
        VisStaAttuale();
        if (m_ctx.ParamUguale(QStringLiteral("CoGe.IvaCassaAttiva"), QStringLiteral("N"))) {
            Msg(QStringLiteral("Iva per cassa NON attiva: funzione non utilizzabile"));
            // The closing is left to the timer, and the result is true because the load itself did
            // not fail. The dates are not read in this case.
            TimChiudi->start();
            return true;
        }
        const bool multi = m_ctx.ParamUguale(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("S"));
        Txt(20)->setEnabled(multi);
        ComHlp20->setEnabled(multi);
        QString errore;
        // The default activity has to be in the field before CercaDatiUltAgg, which reads it back
        // from there to find the yearly record.
        Txt(20)->setText(AziendaUtil::AttivitaDefault(*m_ctx.db, m_ctx.conn, nullptr, &errore));
        if (!errore.isEmpty())
            throw ErroreSituazione(errore);
        CercaDatiUltAgg();
    } catch (const std::exception &e) {
        UtilClient::ErroreAlMenu(QString::fromUtf8(e.what()), 0, msCaption + CRLF);
        gbNoRitorno = true;
        return false;
    }
    return true;
}

void frmStaIvaCassa::CercaDatiUltAgg()
{
    // Fills the date labels, the proposed year and mtDataCorr. A failed search for the first
    // pending day is only shown and the load goes on, while a failed reading of the yearly record
    // throws and makes Carica return false.
    const QDate lavoro = m_ctx.dataLav;
    const QString errore = LeggiPrimaDataNonAgg();
    if (!errore.isEmpty())
        Msg(errore, QStringLiteral("Aggiornamento IVA"));
    // With a working date in 2024, a first pending day in 2024 proposes 2023, one in 2022 proposes
    // 2022, and no pending day proposes 2024 itself.
    Txt(10)->setText(QString::number(mtDataPriNonAgg == NessunaData
                                         ? lavoro.year()
                                         : std::min(lavoro.year() - 1, mtDataPriNonAgg.year())));

    // The last real update: of the working year, else of the year before.
    const QString attivita = Txt(20)->text();
    Variant ultimo;
    for (int anno : {lavoro.year(), lavoro.year() - 1}) {
        // The list goes in holding the field name and comes back holding its value, so it is built
        // anew for each year.
        Variant campi = QList<Variant>{Variant(QStringLiteral("Null_IvaPerCassaUltAgg"))};
        QString erroreRiep;
        const Variant trovato = AziendaUtil::LeggiIvaRiep(*m_ctx.db, m_ctx.conn, campi, qint16(anno),
                                                          attivita, false, &erroreRiep);
        if (!erroreRiep.isEmpty())
            throw ErroreSituazione(erroreRiep);
        // A year without a record counts like one with a null date: both send the loop on to the
        // year before.
        ultimo = trovato.toBool() ? campi.toArray().value(0) : Variant();
        if (trovato.toBool() && !ultimo.isNull())
            break;
    }
    const QDate u = UtilComuni::AData(ultimo);
    QDate corrente = lavoro;
    if (ultimo.isNull() || ultimo.isEmpty() || Data::EVuota(u)) {
        LabDataUltAgg->clear();
    } else {
        LabDataUltAgg->setText(Testo(u));
        // The working date is kept if it follows the last update within the same year, or if that
        // update is of an earlier year and the first pending day falls in the working year. Last
        // update 10/03 with working date 15/03 gives 15/03; with working date 05/03 it gives
        // 10/03. Last update in December 2023, working date in 2024 and nothing pending gives the
        // December date.
        const bool lavoroDopo = u.year() == lavoro.year() && lavoro > u;
        const bool nuovoAnno = u.year() < lavoro.year() && mtDataPriNonAgg.year() == lavoro.year();
        if (!lavoroDopo && !nuovoAnno)
            corrente = u;
    }
    // A pending day of an earlier year: the current situation stops the day before it.
    if (mtDataPriNonAgg.year() < corrente.year())
        corrente = mtDataPriNonAgg.addDays(-1);
    // With a pending day of 20/12/2023 and a working date in 2024 this is 19/12/2023.
    // ComStampa_Click takes it as the situation date whenever the year-end option is not chosen.
    mtDataCorr = corrente;
    LabDataCorrente->setText(Testo(mtDataCorr));
}

QString frmStaIvaCassa::LeggiPrimaDataNonAgg()
{
    QDate primo;
    QString errore;
    // A day found exactly at the limit also counts as none. The error is returned rather than
    // thrown, because the callers differ: the load shows it and goes on, Elabora shows it and
    // stops.
    const bool trovata = m_motore->CercaPrimaDataNonAgg(primo, QStringLiteral("31/12/2999"), &errore);
    mtDataPriNonAgg = trovata ? primo : NessunaData;
    if (mtDataPriNonAgg == NessunaData)
        LabDataPriNonAgg->clear();
    else
        LabDataPriNonAgg->setText(Testo(mtDataPriNonAgg));
    return errore;
}

void frmStaIvaCassa::Form_Unload(bool &annulla)
{
    if (oiLoadOk() != 1)
        return;
    // The print object belongs to this window: letting the window go now would destroy it during
    // its own print.
    if (mgStaIvaCassa && mgStaIvaCassa->obStaAtt) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    // The base class can refuse as well, so nothing is released, and mbChiusura is not set, until
    // it has agreed.
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    mbChiusura = true;
    // Only a window that has printed to video closes the preview; deleteLater leaves the deletion
    // to the event loop.
    if (mbFattoVis) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->deleteLater();
    }
    // The print object goes before the options, because it holds a plain pointer to them in
    // ogOpzSta.
    mgStaIvaCassa.reset();
    mgOpzSta.reset();
}

void frmStaIvaCassa::keyPressEvent(QKeyEvent *evento)
{
    if (!TastoInvioEsc(evento, PassoInvio::CatenaQt))
        FinestraPrincipale::keyPressEvent(evento);
}

void frmStaIvaCassa::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(CaptionBase(), objectName(), osKeySec());
}

void frmStaIvaCassa::VisStaAttuale()
{
    if (mgOpzSta)
        labStaAttuale->setText(mgOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

// ---- fields ---------------------------------------------------------------------------------

void frmStaIvaCassa::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    // The year field is prepared on entry with the same argument 2 that EsciCampo gets in
    // txt_LostFocus; the two calls have to stay matched.
    if (indice == 10)
        UtilComuni::EntraCampo(Txt(indice), 2);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void frmStaIvaCassa::txt_LostFocus(int indice)
{
    // The focus leaves the fields as the window goes: nothing to check any more.
    if (mbChiusura)
        return;
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    // Failures are shown here, because Qt does not support exceptions that leave an event handler.
    try {
        switch (indice) {
        case 10:
            UtilComuni::EsciCampo(t, 2, QStringLiteral("#"));
            break;
        case 20:
            AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), t,
                                    findChild<QLabel *>(QStringLiteral("Lab(20)")));
            break;
        case 30:
            FunVarie::CtrData(t, -2);
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
}

void frmStaIvaCassa::txt_KeyUp(int indice, int keyCode, int shift)
{
    // Only the activity field has a help list, opened by key codes 113 and 114 without modifiers.
    // ComHlp_Click passes 113 for the button next to it.
    if (indice != 20 || shift != 0 || (keyCode != 113 && keyCode != 114))
        return;
    try {
        int scelto = 0;
        AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), Txt(20),
                                    findChild<QLabel *>(QStringLiteral("Lab(20)")), keyCode, std::nullopt,
                                    scelto);
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
}

void frmStaIvaCassa::ComHlp_Click(int indice)
{
    FunVarie::TxtKeyUp(this, indice, 113);
}

// ---- buttons --------------------------------------------------------------------------------

void frmStaIvaCassa::cmdStaVid_Click()
{
    if (InRichiesta())
        return;
    AziendaUtilStampe::StampaAVideo(*this, *mgOpzSta, -1);
}

void frmStaIvaCassa::comSceStam_Click()
{
    if (InRichiesta())
        return;
    FrmSceltaStam::Apri(*mgOpzSta, this);
    // The dialog works on the same options object, so the label is written again once it returns.
    VisStaAttuale();
}

void frmStaIvaCassa::ComChiudi_Click()
{
    close();
}

void frmStaIvaCassa::TimChiudi_Timer()
{
    // Stopped first, so that a close that is refused is not tried again at each tick.
    TimChiudi->stop();
    close();
}

void frmStaIvaCassa::ComStampa_Click()
{
    // The window is locked while its simulation or print runs.
    if (InRichiesta())
        return;
    if (m_ctx.ParamUguale(QStringLiteral("CoGe.IvaCassaAttiva"), QStringLiteral("N"))) {
        Msg(QStringLiteral("Iva per cassa NON attiva: funzione non utilizzabile"));
        close();
        return;
    }
    if (giStaAtt == 1) {
        Msg(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        return;
    }
    QString nome;
    int indice = -1;
    // The name and index that come back let the focus go to the field at fault, provided it is one
    // of the Txt fields.
    if (UtilComuni::ControllaForm(this, glColErrore, &nome, &indice)) {
        Msg(QStringLiteral("Ci sono dati non validi"));
        if (nome.compare(u"txt", Qt::CaseInsensitive) == 0 && Txt(indice))
            Txt(indice)->setFocus();
        return;
    }

    QDate situazione;
    qint16 anno = 0;
    if (OptSituazioneA[0]->isChecked()) {
        if (Colori::BackColor(Txt(10)) == glColErrore ||
            UtilComuni::ValoreVuoto(Variant(Txt(10)->text()), UtilComuni::TipoTesto)) {
            Msg(QStringLiteral("Inserire un anno valido"));
            Txt(10)->setFocus();
            return;
        }
        anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
        // With the first pending day in 2023, the year 2023 is accepted and simulated up to
        // 31/12/2023, while 2024 is refused. With nothing pending the limit is 2999.
        if (anno > mtDataPriNonAgg.year()) {
            Msg(QStringLiteral("L'anno non può essere successivo all'anno della prima registrazione non "
                               "aggiornata"));
            Txt(10)->setFocus();
            return;
        }
        situazione = QDate(anno, 12, 31);
    } else {
        // The current situation uses the date worked out at load, the same one LabDataCorrente
        // shows, and takes its year from it.
        situazione = mtDataCorr;
        anno = qint16(situazione.year());
    }
    if (!CheAcquisti->isChecked() && !CheVendite->isChecked()) {
        Msg(QStringLiteral("Selezionare Acquisti e/o Vendite"));
        return;
    }

    // The twins are company-wide: one live simulation at a time, on any terminal.
    BloccoLibro blocco(*m_ctx.db, m_ctx.conn, AggioIva::ChiaveBloccoGemelle(), m_ctx.terminale);
    // A lock held elsewhere and a lock that could not be tried get different messages, and both
    // end the run before the twins are touched. The lock objects are locals of this method, so
    // they live until it returns, after Ripulisci.
    if (blocco.Esito() == BloccoLibro::Stato::Occupato) {
        Msg(QStringLiteral("C'è un'altra elaborazione in corso ") +
                BloccoLibro::SulTerminale(blocco.Detentore()) +
                QStringLiteral(": riprovare quando sarà terminata"),
            Titolo);
        return;
    }
    if (!blocco.Preso()) {
        Msg(QStringLiteral("Impossibile verificare se c'è un'altra elaborazione in corso: ") +
                blocco.Errore(),
            Titolo);
        return;
    }
    // The simulation reads the progressives: never beside a real VAT update.
    QString messaggio;
    const std::unique_ptr<BloccoLibro> progressivi =
        AggioIva::BloccaLetturaProgressivi(*m_ctx.db, m_ctx.conn, m_ctx.terminale, messaggio);
    if (!progressivi) {
        Msg(messaggio, Titolo);
        return;
    }
    // Rows in the twins with their lock free were left by a simulation that did not end; a count
    // that failed is taken as a run in progress.
    QString errore;
    // Rows in either table are enough to raise the question, since the two counts are added up.
    // This flag only tells the question whether both counts succeeded.
    bool contate = true;
    int inUso = m_motore->EsisteMovPnCassaTesApp(&errore);
    if (!errore.isEmpty()) {
        Msg(errore);
        contate = false;
    }
    errore.clear();
    inUso += m_motore->EsisteIvaProgApp(&errore);
    if (!errore.isEmpty()) {
        Msg(errore);
        contate = false;
    }
    // Answer 2 is the second button, "No". Any other answer goes on, and Elabora then empties what
    // was left in the twins.
    if (inUso > 0 && frmMsgCom::msgCom(AggioIva::DomandaGemelleOccupate(contate), QStringLiteral("&Si"),
                                       QStringLiteral("&No")) == 2) {
        Msg(QStringLiteral("Elaborazione interrotta"), Titolo);
        return;
    }

    // The simulation's days and the preview let events through: the window stays until the run
    // has cleaned up.
    const RichiestaInCorso corsa(*this);
    // From here the early returns of Elabora come back to this method and its exceptions are
    // caught below, so in both cases the cleaning and the unlocking follow.
    Blocca(true);
    try {
        Elabora(situazione, anno);
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
    // Cleans before unlocking the window and while both locks are still held, so no other run can
    // find these rows or lose its own to the emptying.
    Ripulisci();
    Blocca(false);
}

void frmStaIvaCassa::Blocca(bool blocca)
{
    // A run that ended by an error in the middle of its days takes its progress box away too.
    if (!blocca)
        picElab->hide();
    AziendaUtilStampe::AbilTastiSta(this, !blocca);
    for (const char *nome : {"Frame1", "FraOrdina"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(nome)))
            w->setEnabled(!blocca);
    for (QWidget *w : {static_cast<QWidget *>(CheAnniPrec), static_cast<QWidget *>(CheSoloScaduti),
                       static_cast<QWidget *>(CheAcquisti), static_cast<QWidget *>(CheVendite),
                       static_cast<QWidget *>(Txt(30))})
        w->setEnabled(!blocca);
    // Unlocking must not open the activity field to a company with a single activity, so the
    // parameter is applied again as in Carica.
    const bool multi = m_ctx.ParamUguale(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("S"));
    Txt(20)->setEnabled(!blocca && multi);
    ComHlp20->setEnabled(!blocca && multi);
}

void frmStaIvaCassa::Elabora(const QDate &situazione, qint16 anno)
{
    QString errore;
    // Each of the three returns a value above 0 on failure and puts the reason in errore. The
    // first failure ends the run before anything is simulated or printed.
    for (int (MotoreSitCassa::*svuota)(QString *) :
         {&MotoreSitCassa::SvuotaIvaProgApp, &MotoreSitCassa::SvuotaIvaProgPeriodApp,
          &MotoreSitCassa::SvuotaMovPnCassaApp}) {
        if ((m_motore.get()->*svuota)(&errore) > 0) {
            Msg(errore);
            return;
        }
    }
    // The twins' lock is this run's: a mark found now was left by a simulation that died. The first
    // day not updated is read once the marks are gone, as it stands now: another terminal's update
    // may have moved it since the window read it.
    if (!m_motore->AzzeraStatoIvaSimul(&errore))
        throw ErroreSituazione(errore);
    // Refreshes mtDataPriNonAgg for the comparison below; the situation date stays the one chosen
    // when the button was pressed.
    errore = LeggiPrimaDataNonAgg();
    if (!errore.isEmpty()) {
        Msg(errore, QStringLiteral("Aggiornamento IVA"));
        return;
    }
    // First pending day 10/04: a situation at 31/03 is printed without simulation and the twins
    // stay empty, while one at 10/04 simulates that single day. When Simula returns false it has
    // already shown its message, so the print is just skipped.
    if (situazione >= mtDataPriNonAgg && !Simula(situazione))
        return;
    StampaSituazione(anno);
}

bool frmStaIvaCassa::Simula(const QDate &situazione)
{
    QString errore;
    // Comes before the engine's passes; as with the emptying methods, a result above 0 is a
    // failure.
    if (m_motore->CopiaTesApertiInApp(Testo(situazione), true, &errore) > 0) {
        Msg(errore);
        return false;
    }
    QString ultAgg = LabDataUltAgg->text();
    // A situation at 31/12/2022 with mtDataCorr in 2024 takes the last update from the 2022
    // record. If that year has no record at all, the run stops with a message.
    if (situazione.year() < mtDataCorr.year()) {
        // An earlier year: its own last update.
        Variant campi = QList<Variant>{Variant(QStringLiteral("Null_IvaPerCassaUltAgg"))};
        const Variant trovato = AziendaUtil::LeggiIvaRiep(
            *m_ctx.db, m_ctx.conn, campi, qint16(situazione.year()), Txt(20)->text(), false, &errore);
        if (!errore.isEmpty())
            throw ErroreSituazione(errore);
        if (!trovato.toBool()) {
            Msg(DatiInizialiIva::MsgMancanti(situazione.year(), Txt(20)->text()), Titolo);
            return false;
        }
        // The engine reads this text only in real runs: a year never updated passes it empty.
        ultAgg = Testo(UtilComuni::AData(campi.toArray().value(0)));
    }

    // This request spans all the days from the first pending one to the situation date.
    // SimulaGiorni sends it once as it stands, then reuses the same object for the single days
    // with modoNote at 0.
    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = Testo(mtDataPriNonAgg);
    rq.dataA = Testo(situazione);
    rq.simula = 1;
    rq.titolo = QStringLiteral("Situazione iva per cassa");
    rq.dataUltAgg = LabDataUltAgg->text();
    rq.segno = QStringLiteral("+");
    rq.tuttiStati = 0;
    rq.modoNote = 1;
    QString errori;
    {
        // The engine's passes under the hourglass, their rows in the program's progress window.
        AvanzamentoMotore avanzamento;
        m_motore->avanzamento = avanzamento.Gancio();
        // Takes the hook off even if SimulaGiorni throws. Being declared after avanzamento it is
        // destroyed first, so the engine does not keep a hook into an object that is gone.
        const auto fine = qScopeGuard([this] { m_motore->avanzamento = nullptr; });
        errori = SimulaGiorni(rq, situazione, ultAgg);
    }
    // The marks are cleared before the errors are looked at, so a simulation that ended with
    // errors does not leave them behind.
    if (!m_motore->AzzeraStatoIvaSimul(&errore))
        throw ErroreSituazione(errore);
    // An error on a single day is enough to prevent the print, even if the other days went
    // through.
    if (!errori.isEmpty()) {
        Msg(errori, Titolo);
        return false;
    }
    return true;
}

QString frmStaIvaCassa::SimulaGiorni(IvaPerCassa::RichiestaIvaCassa &rq, const QDate &situazione,
                                     QString ultAgg)
{
    // The pass over the whole span comes first, and an error in it skips the daily passes. A text
    // of blanks alone counts as no error.
    QString errori = m_motore->AggiornaIvaCassa(rq);
    if (errori.trimmed().isEmpty()) {
        errori.clear();
        // An invoice a day cannot take is met again by every later day (an open header's flag no rule
        // reads, each day's expiry): each of the days' lines is shown once.
        QStringList righe;
        picElab->show();
        rq.modoNote = 0;
        // Each day is a request of its own, with the day before as its last update. From 01/04 to
        // 03/04 there are three passes: 01/04 with the text received, 02/04 with 01/04 and 03/04
        // with 02/04.
        for (QDate giorno = mtDataPriNonAgg; giorno <= situazione; giorno = giorno.addDays(1)) {
            txtInElab->setText(Testo(giorno));
            // Lets the progress box repaint, but also lets the user's clicks in, which is why
            // ComStampa_Click locks the window before coming here.
            QCoreApplication::processEvents();
            rq.dataDa = txtInElab->text();
            rq.dataA = txtInElab->text();
            rq.dataUltAgg = ultAgg;
            const QString erroriGiorno = m_motore->AggiornaIvaCassa(rq);
            // A failing day does not stop the others: all the errors are shown once. But a company
            // file busy with another terminal's write would keep every later day waiting to fail.
            if (DbConnessioni::EMsgInUso(erroriGiorno)) {
                errori = erroriGiorno;
                break;
            }
            if (!erroriGiorno.trimmed().isEmpty())
                for (const QString &riga : erroriGiorno.split(CRLF))
                    if (!riga.trimmed().isEmpty() && !righe.contains(riga))
                        righe << riga;
            ultAgg = txtInElab->text();
        }
        picElab->hide();
        // The busy message set before the break leaves errori filled, so it is shown alone,
        // without the lines collected from earlier days.
        if (errori.isEmpty() && !righe.isEmpty())
            errori = CRLF + righe.join(CRLF);
    }
    return errori;
}

void frmStaIvaCassa::StampaSituazione(qint16 anno)
{
    if (!mgStaIvaCassa)
        mgStaIvaCassa = std::make_unique<StaIvaCassa>(m_ctx);
    StaIvaCassa &s = *mgStaIvaCassa;
    // Read from the button again rather than passed in: Blocca has kept the group disabled since
    // the checks, so the choice still matches anno.
    s.obFineAnno = OptSituazioneA[0]->isChecked();
    s.oiAnno = anno;
    s.osAttivita = Txt(20)->text();
    s.osDataCorr = LabDataCorrente->text();
    for (int i = 0; i <= 2; ++i) {
        if (OptOrdinamento[i]->isChecked()) {
            s.oiOrdinamento = i;
            break;
        }
    }
    s.obAnniPrec = CheAnniPrec->isChecked();
    s.obScaduti = CheSoloScaduti->isChecked();
    s.obAcquisti = CheAcquisti->isChecked();
    s.obVendite = CheVendite->isChecked();
    s.osDataSaldo = Txt(30)->text();
    s.ogOpzSta = mgOpzSta.get();
    const bool video = mgOpzSta->oiStaVid == OpzSta::Video;
    // Set before the print starts, so that Form_Unload knows there may be a preview to close.
    if (video)
        mbFattoVis = true;
    s.AvviaStampa();
    // The simulated rows stay in the twins until the user has left the preview. The window refuses
    // to unload while its run goes on (Form_Unload), so the run's cleaning always follows the wait.
    if (video)
        FunVarie::AttendiMentre(this, [] { return GlobaliStampa::Attuale().giVisAttiva == -1; });
}

void frmStaIvaCassa::Ripulisci()
{
    QString errore;
    // The results are not tested, so a step that fails does not keep the following ones from being
    // tried. Rows left in the twins are met again by the counts and the emptying of the next run.
    m_motore->SvuotaIvaProgApp(&errore);
    m_motore->SvuotaIvaProgPeriodApp(&errore);
    m_motore->SvuotaMovPnCassaApp(&errore);
    m_motore->AzzeraStatoIvaSimul(&errore);
}

/*
 * Holds what the book windows inherit: radio options found by object name, the print options in
 * ogOpzSta, and the launch of a print with its wait for the preview. A derived window builds its
 * controls first, because CaricaOpzioni then creates ogOpzSta and writes to labStaAttuale;
 * margins, destination and printing dereference those options. TimSel leads to the check for an
 * interrupted print, and while a recovery window is open this one stays disabled until
 * DopoRecupero closes it.
 */
#include "FinestraLibro.h"

#include "AziendaUtilStampe.h"
#include "Colori.h"
#include "ContestoLibro.h"
#include "FinestraRecuperoLibro.h"
#include "FinestreModali.h"
#include "FrmSceltaStam.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "ProtocolloLibro.h"
#include "StampaBase.h"
#include "UtilComuni.h"
#include "frmMsgCom.h"

#include <QCheckBox>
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

FinestraLibro::FinestraLibro(const QString &nome, const QString &titolo, QWidget *parent)
    : FinestraPrincipale(nome, titolo, parent)
{
    // Both hooks are replaceable members. The preview one reads giVisAttiva afresh at each call,
    // which is what lets the wait in AvviaConAnteprima end.
    ogSceltaDestinazione = [this](OpzSta &opz) { FrmSceltaStam::Apri(opz, this); };
    ogAnteprimaAperta = [] { return GlobaliStampa::Attuale().giVisAttiva == -1; };
}

// m_recupero is a QPointer: it reads null once the recovery window has been destroyed, and
// deleting null does nothing.
FinestraLibro::~FinestraLibro()
{
    // The recovery window is a window of its own, not a child of this one.
    delete m_recupero;
}

bool FinestraLibro::Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The cast does not check the range, so
// the rounded value must fit in -32768..32767.
qint16 FinestraLibro::AInteroPari(double valore)
{
    // Halves go to the even neighbour, as the options' conversion does.
    return qint16(std::nearbyint(valore));
}

QString FinestraLibro::Numero(double valore)
{
    return UtilComuni::ConvertiTipo(Variant(valore), UtilComuni::TipoTesto).toString();
}

// A field's background colour is itself the error state: there is no separate flag, so recolouring
// the field changes the answer.
bool FinestraLibro::InErrore(const QWidget *campo)
{
    return Colori::BackColor(campo) == glColErrore;
}

// Does nothing until CaricaOpzioni has created the options; labStaAttuale must exist by then.
void FinestraLibro::VisStaAttuale()
{
    if (ogOpzSta)
        labStaAttuale->setText(ogOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FinestraLibro::keyPressEvent(QKeyEvent *evento)
{
    if (!TastoInvioEsc(evento, PassoInvio::CatenaQt))
        FinestraPrincipale::keyPressEvent(evento);
}

void FinestraLibro::ComChiudi_Click()
{
    close();
}

void FinestraLibro::TimSel_Timer()
{
    // The method is public, so a direct call can come while the timer is pending; stopping it
    // keeps the check from running twice.
    TimSel->stop();
    ControllaStampaInterrotta();
}

// ---- options --------------------------------------------------------------------------------

QRadioButton *FinestraLibro::Opzione(const QString &nome, int indice) const
{
    // OptTipoStampa with index 0 looks for "OptTipoStampa(0)", the name GruppoOpzioni gives, at
    // any depth in the window; null when there is none.
    return findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(nome).arg(indice));
}

int FinestraLibro::IndiceScelto(const QString &nome, int quanti) const
{
    // quanti must not exceed the options built under this name, because the result of Opzione is
    // used without a null check.
    for (int i = 0; i < quanti; ++i) {
        if (Opzione(nome, i)->isChecked())
            return i;
    }
    return -1;
}

void FinestraLibro::Scegli(const QString &nome, int indice)
{
    // Choosing an option in code runs its handler, as a click does.
    QRadioButton *o = Opzione(nome, indice);
    // A missing option is ignored, and one already chosen runs its handler again only where
    // RipeteSceltaFatta says so.
    if (!o || (o->isChecked() && !RipeteSceltaFatta()))
        return;
    // setChecked does not emit clicked, the signal the handler is connected to, hence the explicit
    // call that follows.
    o->setChecked(true);
    OpzioneScelta(nome, indice);
}

// Other base names do nothing here; a window with further option frames overrides this to handle
// them.
void FinestraLibro::OpzioneScelta(const QString &base, int indice)
{
    if (base == u"OptTipoStampa")
        OptTipoStampa_Click(indice);
    else if (base == u"OptIntestazione")
        OptIntestazione_Click(indice);
}

// ---- destination and print ------------------------------------------------------------------

void FinestraLibro::CaricaOpzioni(int &piAbilRW)
{
    // Becomes 0 when the RO switch reads "/RO" in whatever case, 1 otherwise.
    piAbilRW = UtilComuni::ValoreSwitch(osParam, QStringLiteral("RO"))
                           .compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0
                   ? 0
                   : 1;
    obFattoVis = false;
    // This destroys the previous options, so no print may still hold the raw pointer that
    // AvviaConAnteprima hands out.
    ogOpzSta = std::make_unique<OpzSta>();
    // The options saved for this print (key gsKeyPrg + osKeySec), else the defaults.
    AziendaUtilStampe::IniOpzSta(*ogOpzSta, osKeySec());
    VisStaAttuale();
}

void FinestraLibro::MarginiInOpzioni(double alto, double basso)
{
    // Rounded by AInteroPari, so a margin of 12.5 is stored as 12.
    ogOpzSta->oiFisMrAlt = AInteroPari(alto);
    ogOpzSta->oiFisMrBas = AInteroPari(basso);
}

void FinestraLibro::SceltaConMargini(int alto, int basso)
{
    // The typed margins go into the options first, so that the destination dialog starts from
    // them.
    ogOpzSta->oiFisMrAlt = UtilComuni::AInteger(Variant(Txt(alto)->text()));
    ogOpzSta->oiFisMrBas = UtilComuni::AInteger(Variant(Txt(basso)->text()));
    if (ogSceltaDestinazione)
        ogSceltaDestinazione(*ogOpzSta);
    VisStaAttuale();
    // Rewritten even when no dialog is set, so that the fields show the whole numbers the options
    // really hold.
    Txt(alto)->setText(QString::number(ogOpzSta->oiFisMrAlt));
    Txt(basso)->setText(QString::number(ogOpzSta->oiFisMrBas));
}

EsitoStampa FinestraLibro::AvviaConAnteprima(StampaBase &stampa, const std::function<EsitoStampa()> &lancio,
                                             const std::function<void()> &dopo)
{
    // The window keeps ownership: stampa only borrows the options, and gets them even when lancio
    // replaces AvviaStampa.
    stampa.ogOpzSta = ogOpzSta.get();
    // Read once before the launch, so the wait below follows the destination the print started
    // with. obFattoVis is set before the outcome is known, and a failed launch leaves it true.
    const bool video = ogOpzSta->oiStaVid == OpzSta::Video;
    if (video)
        obFattoVis = true;
    const EsitoStampa esito = lancio ? lancio() : stampa.AvviaStampa();
    if (dopo)
        dopo();
    // A print to the screen is over when its preview closes; a window whose print writes the
    // book stays until then, so that the book is written. One unloaded meanwhile ends the request.
    if (video) {
        // Declared outside the if so that it lasts through the wait; being local, it is released
        // on both ways out.
        std::optional<RichiestaInCorso> richiesta;
        if (ScriveIlLibro())
            richiesta.emplace(*this);
        if (!FunVarie::AttendiMentre(this, ogAnteprimaAperta))
            return EsitoStampa::FinestraScaricata;
    }
    // The outcome of the launch, fixed before the wait: closing the preview does not change it.
    return esito;
}

// ---- controls -------------------------------------------------------------------------------

QGroupBox *FinestraLibro::GruppoOpzioni(const QString &nome, const QString &base, const QString &caption,
                                        const QStringList &opzioni, int predef, QVBoxLayout *righe)
{
    auto *g = new QGroupBox(caption, this);
    g->setObjectName(nome);
    auto *l = new QHBoxLayout;
    if (righe) {
        // The frame takes ownership of righe, which must not already be the layout of another
        // widget.
        g->setLayout(righe);
        righe->addLayout(l);
    } else {
        g->setLayout(l);
    }
    for (int i = 0; i < opzioni.size(); ++i) {
        auto *o = new QRadioButton(opzioni.at(i), g);
        o->setObjectName(QStringLiteral("%1(%2)").arg(base).arg(i));
        // A predef outside the list, such as -1, leaves every option unchecked. The handler does
        // not run for this initial choice, since it answers clicked and not a change of state.
        o->setChecked(i == predef);
        l->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, base, i] { OpzioneScelta(base, i); });
    }
    return g;
}

QLineEdit *FinestraLibro::Campo(int indice, QWidget *genitore)
{
    auto *t = new QLineEdit(genitore);
    t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
    return t;
}

QLabel *FinestraLibro::Etichetta(const QString &testo, const QString &nome, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore ? genitore : this);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QGroupBox *FinestraLibro::CreaIntestazione(QVBoxLayout *righe)
{
    QGroupBox *intest = GruppoOpzioni(
        QStringLiteral("FrmIntestazione"), QStringLiteral("OptIntestazione"), QStringLiteral("Intestazione:"),
        {QStringLiteral("Stampa con intestazione"), QStringLiteral("Stampa senza intestazione")}, 0, righe);
    // The check box joins the options' line. With righe that line is taken as its item 0, so righe
    // must arrive empty.
    CheStaNumPag = new QCheckBox(QStringLiteral("Stampa numero pagina"), intest);
    CheStaNumPag->setObjectName(QStringLiteral("CheStaNumPag"));
    (righe ? righe->itemAt(0)->layout() : intest->layout())->addWidget(CheStaNumPag);
    return intest;
}

// riga advances by two: starting from 5, the buttons take row 5, the label row 6, and the caller
// gets back 7.
void FinestraLibro::CreaPulsanti(QGridLayout *griglia, int &riga)
{
    auto pulsante = [this](const QString &nome, const QString &caption, void (FinestraLibro::*azione)()) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(nome);
        // An auto-default button takes Enter as a click; with this off, Enter on a focused button
        // passes on to keyPressEvent.
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    griglia->addWidget(
        pulsante(QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), &FinestraLibro::ComStampa_Click),
        riga, 0);
    griglia->addWidget(pulsante(QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"),
                                &FinestraLibro::cmdStaVid_Click),
                       riga, 1);
    griglia->addWidget(pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
                                &FinestraLibro::comSceStam_Click),
                       riga, 2);
    griglia->addWidget(
        pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), &FinestraLibro::ComChiudi_Click),
        riga++, 3);
    // One box: the destination it shows names the printer itself ("Stampante: ..."), so a caption
    // beside it would say "Stampante" twice on one line.
    labStaAttuale = Etichetta(QStringLiteral("Stampante attuale:"), QStringLiteral("labStaAttuale"));
    griglia->addWidget(labStaAttuale, riga++, 0, 1, 4);

    TimSel = new QTimer(this);
    TimSel->setObjectName(QStringLiteral("TimSel"));
    // The timer is only prepared here: the check runs once, 100 ms after something starts it.
    TimSel->setSingleShot(true);
    TimSel->setInterval(100);
    connect(TimSel, &QTimer::timeout, this, &FinestraLibro::TimSel_Timer);
}

// ---- recovery -------------------------------------------------------------------------------

void FinestraLibro::MostraRecupero(FinestraRecuperoLibro *recupero)
{
    m_recupero = recupero;
    // 1 while the recovery window is open, -1 otherwise; DopoRecupero puts it back.
    oiRecupero = 1;
    setEnabled(false);
    FinestreModali::MostraSopra(recupero, this);
}

void FinestraLibro::DopoRecupero()
{
    // The state is restored before close(), so that whatever runs on closing finds no recovery
    // open. Clearing m_recupero also takes that window out of the destructor's delete.
    setEnabled(true);
    oiRecupero = -1;
    m_recupero = nullptr;
    close();
}

void FinestraLibro::MostraSelezioniSalvate(const ContestoLibro &ctx, const QString &idPrg,
                                           const QString &terminale, qint16 &faseIni)
{
    QString errore;
    const std::optional<bool> salvate = ProtocolloLibro::SelezioniSalvate(ctx, idPrg, terminale, &errore);
    // No value means the reading failed, which differs from false, nothing saved; in both cases
    // faseIni and the controls stay as they were.
    if (!salvate) {
        ctx.Errore(errore);
        return;
    }
    if (*salvate) {
        faseIni = 100;
        // The order matters: the selections are read, then shown, then option 0 is chosen so that
        // it prevails over what MostraSelezioni may have set. The reprint frame is disabled last,
        // after the option's handler has run.
        LeggiSelezioniSalvate();
        MostraSelezioni();
        Scegli(QStringLiteral("OptTipoStampa"), 0);
        FrmRistampa->setEnabled(false);
    }
}

// ---- selections -----------------------------------------------------------------------------

int FinestraLibro::SalvaSelezioni()
{
    QString errore;
    // A nonzero code of whatever value becomes 1 once the user has been told.
    if (ScriviSelezioni(&errore) != 0) {
        frmMsgCom::msgCom(errore);
        return 1;
    }
    return 0;
}

void FinestraLibro::LeggiSelezioniSalvate()
{
    // Nothing is returned, so the caller goes on after a failed reading too.
    QString errore;
    if (RileggiSelezioni(&errore) != 0)
        frmMsgCom::msgCom(errore, QStringLiteral("&Ok"), std::nullopt, std::nullopt, CaptionBase());
}

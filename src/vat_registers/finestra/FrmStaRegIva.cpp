/*
 * Drives the window from which VAT registers are printed, one book per register prefix.
 * ComStampa_Click checks the input, copies it into m_sel, builds the list m_libri and starts
 * StampaCiclo. That opens a small dialog for the current book and returns; the run goes on in
 * DopoStampa, which prints or skips the book and then calls StampaCiclo for the next one or ends
 * the run. Because the loop is spread over events, its state lives in members: miIndPref is the
 * current book and oiInDett is above zero while a run is open. Carica must have filled the options
 * and the terminal before any print starts.
 */
#include "FrmStaRegIva.h"

#include "AppoTemp.h"
#include "AziendaUtilFinestre.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "Colori.h"
#include "ControlloSequenza.h"
#include "Data.h"
#include "DbRecordset.h"
#include "FrmSceltaStam.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "RecuperoRegIva.h"
#include "StRegIva.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "frmStaRegIvaAltDat.h"
#include "frmStaRegIvaRecupero.h"
#include "FrmVStampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA");

} // namespace

FrmStaRegIva::FrmStaRegIva(const ContestoRegIva &contesto, QWidget *parent)
    : FinestraRegistroIva(QStringLiteral("FrmStaRegIva"), Titolo, contesto, parent)
{
    // The widgets come first and the wiring of the fields second. No options or selections are
    // read in this body; Carica fills them in later.
    CreaControlli();
    CollegaTxt();
}

FrmStaRegIva::~FrmStaRegIva()
{
    // The dialog is also a Qt child of this window, but deleting it here destroys it while the
    // members of this class still exist, not later during base class destruction. The QPointer is
    // null if the dialog has already gone, and deleting null does nothing.
    delete m_altDat;
}

// ---- controls -------------------------------------------------------------------------------

void FrmStaRegIva::CreaControlli()
{
    auto *griglia = new QGridLayout(this);
    // Builds a titled row of radio buttons and returns the box. Buttons that share a parent
    // exclude one another, so each box holds its own independent choice.
    auto gruppo = [this](const QString &nome, const QString &caption, const QStringList &opzioni, int predef) {
        auto *g = new QGroupBox(caption, this);
        g->setObjectName(nome);
        auto *l = new QHBoxLayout(g);
        // Derives the button name from the box name. A box name that is not listed falls through
        // to OptOrientamento, so a further group needs its own case here.
        const QString base = nome == u"FrmTipoStampa"      ? QStringLiteral("OptTipoStampa")
                             : nome == u"FrmTipoRegistro"  ? QStringLiteral("OptTipoRegistro")
                             : nome == u"FrmIntestazione"  ? QStringLiteral("OptIntestazione")
                             : nome == u"FrmDatiinstampa"  ? QStringLiteral("OptDati")
                                                           : QStringLiteral("OptOrientamento");
        for (int i = 0; i < opzioni.size(); ++i) {
            auto *o = new QRadioButton(opzioni.at(i), g);
            // The name joins group and index, for instance OptTipoStampa(2) for Ristampa. It is
            // the same pair that Opzione is called with, so reordering the captions changes what
            // the rest of the code reads.
            o->setObjectName(QStringLiteral("%1(%2)").arg(base).arg(i));
            // The default is set before the connection, and the signal is clicked, which
            // setChecked does not emit. Choices made by code therefore run no handler; Carica
            // calls OptIntestazione_Click itself for that reason.
            o->setChecked(i == predef);
            l->addWidget(o);
            connect(o, &QRadioButton::clicked, this, [this, base, i] {
                // Clicks on OptDati and OptOrientamento match no branch: nothing else in the
                // window depends on them at that moment.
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
    // The number in the name is the field's identity: txt_GotFocus and txt_LostFocus choose their
    // action by it.
    auto campo = [this](int indice) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
        return t;
    };
    auto etichetta = [this](const QString &testo, const QString &nome = {}) {
        auto *l = new QLabel(testo, this);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        return l;
    };

    // r is the current grid row. It stays put while a row is being filled, and the last widget of
    // the row advances it.
    int r = 0;
    griglia->addWidget(gruppo(QStringLiteral("FrmTipoStampa"), QStringLiteral("Tipo di Stampa:"),
                              {QStringLiteral("Prestampa"), QStringLiteral("Stampa"), QStringLiteral("Ristampa")}, 0),
                       r++, 0, 1, 4);
    LabDate = etichetta(QStringLiteral("Registrazione:  data dal:"), QStringLiteral("LabDate"));
    griglia->addWidget(LabDate, r, 0);
    griglia->addWidget(campo(10), r, 1);
    griglia->addWidget(etichetta(QStringLiteral("al:")), r, 2);
    griglia->addWidget(campo(20), r++, 3);
    griglia->addWidget(etichetta(QStringLiteral("Anno:")), r, 0);
    griglia->addWidget(campo(30), r++, 1);
    // The order of these captions is fixed by the arrays indexed with it: 0, 1 and 2 become V, A
    // and C in TipoRegistro and pick the matching company parameter in AggUltProt and
    // ElencoPrefissi.
    griglia->addWidget(gruppo(QStringLiteral("FrmTipoRegistro"), QStringLiteral("Tipo di Registro:"),
                              {QStringLiteral("Vendite"), QStringLiteral("Acquisti"), QStringLiteral("Corrispettivi")}, 0),
                       r++, 0, 1, 4);
    CheStaDescConti = new QCheckBox(QStringLiteral("Stampo descrizione conti"), this);
    CheStaDescConti->setObjectName(QStringLiteral("CheStaDescConti"));
    CheNumProtocollo = new QCheckBox(QStringLiteral("Considero numero protocollo"), this);
    CheNumProtocollo->setObjectName(QStringLiteral("CheNumProtocollo"));
    CheNumProtocollo->setChecked(true);
    griglia->addWidget(CheStaDescConti, r, 0, 1, 2);
    griglia->addWidget(CheNumProtocollo, r++, 2, 1, 2);
    griglia->addWidget(etichetta(QStringLiteral("Prefisso:")), r, 0);
    griglia->addWidget(campo(40), r++, 1);
    griglia->addWidget(etichetta(QStringLiteral("Num. e data ultimo protocollo stampato sul registro:")), r, 0, 1, 2);
    labNumUltimo = etichetta(QString(), QStringLiteral("labNumUltimo"));
    labDataUltimo = etichetta(QString(), QStringLiteral("labDataUltimo"));
    labNumUltimo->setStyleSheet(QStringLiteral("color: blue"));
    labDataUltimo->setStyleSheet(QStringLiteral("color: blue"));
    griglia->addWidget(labNumUltimo, r, 2);
    griglia->addWidget(labDataUltimo, r++, 3);
    CheControlloSequenza = new QCheckBox(QStringLiteral("Controllo sequenza"), this);
    CheControlloSequenza->setObjectName(QStringLiteral("CheControlloSequenza"));
    griglia->addWidget(CheControlloSequenza, r++, 0, 1, 2);
    QGroupBox *intest = gruppo(QStringLiteral("FrmIntestazione"), QStringLiteral("Intestazione:"),
                               {QStringLiteral("Stampa con intestazione"), QStringLiteral("Stampa senza intestazione")}, 0);
    CheStaNumPag = new QCheckBox(QStringLiteral("Stampa numero pagina"), intest);
    CheStaNumPag->setObjectName(QStringLiteral("CheStaNumPag"));
    intest->layout()->addWidget(CheStaNumPag);
    griglia->addWidget(intest, r++, 0, 1, 4);
    griglia->addWidget(etichetta(QStringLiteral("Margine Alto (Righe/mm):")), r, 0);
    griglia->addWidget(campo(50), r, 1);
    griglia->addWidget(etichetta(QStringLiteral("Margine Basso (Righe/mm):")), r, 2);
    griglia->addWidget(campo(60), r++, 3);
    griglia->addWidget(gruppo(QStringLiteral("FrmDatiinstampa"), QStringLiteral("Dati in stampa:"),
                              {QStringLiteral("Prot.+Doc."), QStringLiteral("Reg.+Prot."), QStringLiteral("Reg.+Doc.")}, 0),
                       r, 0, 1, 2);
    griglia->addWidget(gruppo(QStringLiteral("FrmOrientamento"), QStringLiteral("Orientamento:"),
                              {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1),
                       r++, 2, 1, 2);
    FrmRistampa = new QGroupBox(QStringLiteral("Dati obbligatori in caso di ristampa:"), this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    FrmRistampa->setStyleSheet(QStringLiteral("QGroupBox { color: red }"));
    auto *lr = new QHBoxLayout(FrmRistampa);
    lr->addWidget(new QLabel(QStringLiteral("Prefisso e Nr. ultimo protocollo stampato:"), FrmRistampa));
    for (int i : {70, 80}) {
        // Fields 70, 80 and 90 are made as children of the window and then moved into the box, so
        // that enabling or disabling FrmRistampa covers them all.
        QLineEdit *t = campo(i);
        t->setParent(FrmRistampa);
        lr->addWidget(t);
    }
    lr->addWidget(new QLabel(QStringLiteral("del"), FrmRistampa));
    QLineEdit *t90 = campo(90);
    t90->setParent(FrmRistampa);
    lr->addWidget(t90);
    // Matches the default choice Prestampa; OptTipoStampa_Click enables the box when Ristampa is
    // chosen.
    FrmRistampa->setEnabled(false);
    griglia->addWidget(FrmRistampa, r++, 0, 1, 4);

    auto pulsante = [this](const QString &nome, const QString &caption, void (FrmStaRegIva::*azione)()) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(nome);
        // Inside a QDialog, Qt makes push buttons auto-default, and Enter pressed in a field could
        // then start a print.
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    griglia->addWidget(pulsante(QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), &FrmStaRegIva::ComStampa_Click),
                       r, 0);
    griglia->addWidget(
        pulsante(QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"), &FrmStaRegIva::cmdStaVid_Click), r, 1);
    griglia->addWidget(pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
                                &FrmStaRegIva::comSceStam_Click),
                       r, 2);
    griglia->addWidget(pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), &FrmStaRegIva::ComChiudi_Click),
                       r++, 3);
    griglia->addWidget(etichetta(QStringLiteral("Stampante attuale:")), r, 0);
    labStaAttuale = etichetta(QString(), QStringLiteral("labStaAttuale"));
    griglia->addWidget(labStaAttuale, r++, 1, 1, 3);

    TimSel = new QTimer(this);
    TimSel->setObjectName(QStringLiteral("TimSel"));
    // Fires once per start, and Carica starts it as its last step before the base class load.
    TimSel->setSingleShot(true);
    TimSel->setInterval(100);
    connect(TimSel, &QTimer::timeout, this, &FrmStaRegIva::TimSel_Timer);
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmStaRegIva::Carica()
{
    // Loads the window in a fixed order: print options first, then the selections and fields that
    // take values from them, then the terminal's claim on the window. An exception on the way is
    // reported and turned into a false result.
    HelpContextID = 50350;
    msTitoloForm = CaptionBase();
    // Minus one means that no run is open. StampaCiclo sets 1, and ComStampa_Click ignores
    // requests while the value is above zero.
    oiInDett = -1;
    try {
        // The /RO switch, in either letter case, gives 0; any other value gives 1.
        oiAbilRW = UtilComuni::ValoreSwitch(osParam, QStringLiteral("RO")).compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0 ? 0 : 1;
        mbStaVideo = false;
        obFattoVis = false;
        ogOpzSta = std::make_unique<OpzSta>();
        // The options saved for this print (key gsKeyPrg + osKeySec), else the defaults.
        AziendaUtilStampe::IniOpzSta(*ogOpzSta, osKeySec());
        VisStaAttuale();
        mbNcAcqNoSepar = Uguale(m_ctx.libro.ParPers(QStringLiteral("PN"), QStringLiteral("NcAcqSepar"), QString()), "N");
        AzzeraSelezioni();
        // The margins are written after AzzeraSelezioni, and to the selections as well as to
        // fields 50 and 60, so that both start from the same saved values.
        m_sel.gdMargAltReg = ogOpzSta->oiFisMrAlt;
        m_sel.gdMargBasReg = ogOpzSta->oiFisMrBas;
        Txt(50)->setText(Numero(m_sel.gdMargAltReg));
        Txt(60)->setText(Numero(m_sel.gdMargBasReg));
        oiRecupero = -1;
        // The working date decides the proposed year; today's date stands in when no valid working
        // date is set.
        const QDate lavoro = gtDataLav.isValid() ? gtDataLav : QDate::currentDate();
        Txt(30)->setText(QString::number(lavoro.year()));
        labDataUltimo->clear();
        labNumUltimo->clear();
        FrmRistampa->setEnabled(false);
        m_sel.gsTerminaleReg = osNomeTerminale;
        m_sel.gsIdPrgReg = SelRegIva::ComponiIdPrg(osKeySec(), osSuffissoChiave);
        m_sel.gsTermAppReg = m_sel.gsTerminaleReg;
        // Keeps this window's own terminal code, from which DopoStampa restores gsTermAppReg after
        // each printed book.
        msTerminale = m_sel.gsTermAppReg;
        // Must be read before OptIntestazione_Click is called below, since that handler sets the
        // page number box from it.
        msStaPagFisc = m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
        OptIntestazione_Click(IndiceScelto(QStringLiteral("OptIntestazione"), 2));
        // A refusal here ends the load before the timer starts, just as an exception does.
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

void FrmStaRegIva::Form_Unload(bool &annulla)
{
    // While the register print reports itself active, the close is refused and the window stays as
    // it is.
    if (oiLoadOk() == 1 && ogStStampa && ogStStampa->obStaAtt) {
        Msg(TestoStampaAttiva());
        annulla = true;
        return;
    }
    // The base class may also refuse. The preview and the terminal's claim are given up only after
    // it has agreed, so a window that stays open keeps both.
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    // obFattoVis is set by AvviaStampaRegIva for prints to the screen, so a preview is left alone
    // if this window never made one.
    if (obFattoVis) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->close();
    }
    m_unaPerTerminale.reset();
}

void FrmStaRegIva::VisStaAttuale()
{
    if (ogOpzSta)
        labStaAttuale->setText(ogOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FrmStaRegIva::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Registri IVA"), QStringLiteral("frmStaRegIva"), osKeySec());
}

void FrmStaRegIva::ErroreCaricamento(const QString &testo)
{
    m_ctx.Errore(msTitoloForm + QStringLiteral("\r\n") + testo);
}

QString FrmStaRegIva::TestoStampaInterrotta() const
{
    return QStringLiteral("Una stampa definitiva dei registri IVA risulta interrotta: occorre completarla prima di"
                          " lanciare una nuova stampa.");
}

// ---- buttons --------------------------------------------------------------------------------

void FrmStaRegIva::ComStampa_Click()
{
    // Runs the checks from the cheapest to the dearest: the fields, then the protocol sequence,
    // then prints left in progress, then the books. It returns once the first book's dialog is
    // shown, not when the printing is over.
    if (oiInDett > 0)
        return;
    // Unlike oiInDett, which belongs to this window, this is a static query on the print class and
    // so does not depend on this window's state.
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
    // Both margins are needed when the heading is left out. With 12 above and 0 below the request
    // is refused; with the heading chosen, the same values pass.
    if (Opzione(QStringLiteral("OptIntestazione"), 1)->isChecked() &&
        (UtilComuni::ADouble(Variant(Txt(50)->text())) == 0 || UtilComuni::ADouble(Variant(Txt(60)->text())) == 0)) {
        Msg(QStringLiteral("Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda della "
                           "stampante di destinazione"));
        return;
    }
    // The reprint prefix is required because it names the book whenever field 40 is left empty.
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

    // Comes after the field checks, so a request refused by them leaves m_sel as it was.
    LeggiSelezioni();

    if (m_sel.giTipoStaReg != 2 && m_sel.giControlloSeq == 1) {
        FunVarie::Clessidra(true);
        const auto esito = ControlloSequenza::Controlla(m_ctx, m_sel, mbNcAcqNoSepar);
        FunVarie::Clessidra(false);
        // An error of the check is a fault too: the sequence was not shown to be right.
        if (esito.risultato == 1) {
            // The same finding weighs differently by type: a preliminary print (0) may go on if
            // the user confirms, a final print (1) is stopped outright, and a reprint (2) never
            // reaches this check.
            if (m_sel.giTipoStaReg == 0) {
                if (Msg(esito.msg + QStringLiteral(" Confermi la stampa dei dati ?"),
                        {QStringLiteral("&OK"), QStringLiteral("&No")}) == 2)
                    return;
            } else {
                Msg(esito.msg + QStringLiteral(" Stampa non permessa"));
                return;
            }
        }
    }

    // This terminal's own print left in progress stops any new print, so that its phase row is
    // never replaced; another terminal's stops a request for the same book.
    QList<RecuperoRegIva::StampaInterrotta> inSospeso;
    QString errore;
    // If the search itself fails, the print is refused, since pending prints could then not be
    // ruled out.
    if (!RecuperoRegIva::CercaFase(m_ctx, m_sel.gsIdPrgReg, inSospeso, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    for (const auto &s : std::as_const(inSospeso)) {
        // Tested before the books are read because the requested book does not matter here: a
        // pending print of this same terminal blocks every request.
        if (s.utente.compare(m_sel.gsTermAppReg, Qt::CaseInsensitive) == 0) {
            FermaPer(s);
            return;
        }
    }

    m_libri.clear();
    // A reprint, or a prefix typed in field 40, leads to a list of exactly one book. In the other
    // cases CaricaPrefissi supplies the books to print.
    if (m_sel.giTipoStaReg == 2 || !m_sel.gsPrefissoReg.isEmpty()) {
        LibroRegIva libro;
        // The typed prefix wins over the reprint prefix, and the result is put in upper case. With
        // field 40 empty and a reprint prefix of b, the book is B.
        libro.prefisso = (m_sel.gsPrefissoReg.isEmpty() ? m_sel.gsPrefRistampa : m_sel.gsPrefissoReg).toUpper();
        RegIva::LeggiLibroIva(m_ctx, m_sel, libro.prefisso, libro);
        m_libri << libro;
    } else {
        FunVarie::Clessidra(true);
        m_libri = RegIva::CaricaPrefissi(m_ctx, m_sel);
        FunVarie::Clessidra(false);
    }
    for (const auto &s : std::as_const(inSospeso)) {
        for (const LibroRegIva &libro : std::as_const(m_libri)) {
            // Year, register type and prefix must all agree. If another terminal has sales book A
            // of 2024 pending, a request for book B of that year goes on, while a list containing
            // A is stopped as a whole.
            if (s.StessoLibro(m_sel.giAnnoReg, m_sel.gsTipoRegistro, libro.prefisso)) {
                FermaPer(s);
                m_libri.clear();
                return;
            }
        }
    }

    // Phase zero is stored with the selections before any book is printed; if saving them fails,
    // the run does not start.
    m_sel.giFaseReg = 0;
    if (SalvaSelezioni() != 0)
        return;

    // Only a list from CaricaPrefissi can be empty here, because the single-book branch adds its
    // entry in any case.
    if (m_libri.isEmpty()) {
        QString testo = QStringLiteral("Non esistono movimenti per il registro selezionato");
        if (Opzione(QStringLiteral("OptTipoStampa"), 1)->isChecked())
            testo += QStringLiteral("\r\n\r\nAccertarsi che sia stato eseguito l'Aggiornamento IVA per il periodo da "
                                    "stampare\r\n(Menu Contabilità - I.V.A.)\r\n oppure che il periodo non sia già "
                                    "stato stampato in modo 'definitivo' sul registro");
        Msg(testo);
        return;
    }
    // The index must be reset before StampaCiclo, which takes the book at this position without
    // checking the range.
    miIndPref = 0;
    IniziaCorsaStampe();
    StampaCiclo();
}

void FrmStaRegIva::cmdStaVid_Click()
{
    // Stampa and Ristampa both ask for confirmation; Prestampa goes straight on.
    if (!Opzione(QStringLiteral("OptTipoStampa"), 0)->isChecked()) {
        if (frmMsgCom::msgCom(QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"),
                              QStringLiteral("&Ok"), QStringLiteral("&Annulla")) == 2)
            return;
    }
    // The destination before the screen comes back once the last register is printed.
    mbStaVideo = true;
    // Must be saved before StampaAVideo receives the options, or the destination to return to
    // would be lost.
    miStaVidPrec = ogOpzSta->oiStaVid;
    AziendaUtilStampe::StampaAVideo(*this, *ogOpzSta, 0);
    // A request refused before its loop started gives the destination back at once.
    if (oiInDett <= 0)
        RestituisciDestinazione();
}

void FrmStaRegIva::OptIntestazione_Click(int indice)
{
    // Without a heading the page number is switched off and locked. Going back to the heading sets
    // the box from the StaPagFisc parameter again, so a tick changed by hand is not kept.
    if (indice == 1) {
        CheStaNumPag->setChecked(false);
        CheStaNumPag->setEnabled(false);
    } else {
        CheStaNumPag->setEnabled(true);
        CheStaNumPag->setChecked(Uguale(msStaPagFisc, "S"));
    }
}

void FrmStaRegIva::OptTipoRegistro_Click(int indice)
{
    const bool corrispettivi = indice == 2;
    // Both boxes apply to receipts alone. Disabling them does not clear them, so their ticks are
    // still there when receipts are chosen again.
    CheStaDescConti->setEnabled(corrispettivi);
    CheNumProtocollo->setEnabled(corrispettivi);
    // With the reprint box disabled, field 90 needs no change of its own, as it is already
    // disabled with its parent.
    if (FrmRistampa->isEnabled()) {
        Txt(90)->setEnabled(corrispettivi);
        if (!corrispettivi)
            Txt(90)->clear();
    }
    if (Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked())
        AggUltProt();
    // The list of valid prefixes depends on the register type, so the prefix already typed is
    // checked again: one valid for sales may be missing from the purchases list.
    txt_LostFocus(40);
}

void FrmStaRegIva::OptTipoStampa_Click(int indice)
{
    if (indice == 2) {
        FrmRistampa->setEnabled(true);
        AggUltProt();
    } else {
        // Leaving the reprint also empties its three fields, so no old protocol data stays behind
        // in a disabled box.
        FrmRistampa->setEnabled(false);
        Txt(70)->clear();
        Txt(80)->clear();
        Txt(90)->clear();
    }
}

// ---- the loop over the books ----------------------------------------------------------------

void FrmStaRegIva::StampaCiclo()
{
    // Prepares one book and hands over to its dialog. The reference points into m_libri, so the
    // list must not change while this method runs.
    const LibroRegIva &libro = m_libri.at(miIndPref);
    m_sel.gsPrefCorr = libro.prefisso;
    m_sel.gsIntestLibro = libro.intestazione;
    m_sel.gsAttivitaLibro = libro.attivita;
    oiInDett = 1;
    // Worked out after gsPrefCorr is set, because it is derived from the selections of the current
    // book.
    msPrefPagine = RegIva::PrefissoPagine(m_ctx.libro, m_sel);
    m_altDat = new frmStaRegIvaAltDat(this);
    m_altDat->osKeySec = osKeySec();
    m_altDat->Carica();
    m_altDat->LabPrefisso()->setText(QStringLiteral("Stampa prefisso ") + m_sel.gsPrefCorr + QStringLiteral(" ") +
                                     libro.intestazione);
    m_altDat->FrmTrasportatori()->setVisible(Uguale(libro.trasportatori, "S"));
    // The window stays locked while the dialog is up, and show returns without waiting. DopoStampa
    // unlocks it again.
    setEnabled(false);
    m_altDat->show();
}

void FrmStaRegIva::DopoStampa()
{
    // Read before the dialog is let go. If the dialog no longer exists, the value 1 makes the book
    // count as skipped, so nothing is printed without its confirmation.
    const int salta = m_altDat ? m_altDat->oiSalta : 1;
    if (m_altDat) {
        m_altDat->hide();
        // Deletion waits for the event loop, since this method may be running inside a call from
        // the dialog. The pointer is cleared at once, so StampaCiclo can set the next dialog.
        m_altDat->deleteLater();
        m_altDat = nullptr;
    }
    setEnabled(true);
    show();
    // Lets the hidden dialog disappear and the window repaint before the print keeps this thread
    // busy.
    QCoreApplication::processEvents();
    activateWindow();

    if (salta == 0) {
        // A result other than zero ends the whole run: if the second of three books fails, the
        // third is not offered. The window becomes idle and the earlier destination is given back
        // here because DopoStampaFine is not reached.
        if (RegIva::StampaLibro(m_ctx, m_sel, [this] { return AvviaStampaRegIva(); }, msPrefPagine) != 0) {
            oiInDett = -1;
            RestituisciDestinazione();
            FineCorsaStampe();
            return;
        }
        m_sel.gsTermAppReg = msTerminale;
    }
    // A skipped book advances the index just like a printed one. With three books, index 2 is the
    // last, since 2 + 1 reaches the size.
    if (miIndPref + 1 >= m_libri.size()) {
        DopoStampaFine();
    } else {
        ++miIndPref;
        StampaCiclo();
    }
}

EsitoStampa FrmStaRegIva::AvviaStampaRegIva()
{
    // The margins are taken from m_sel for each book, so changes made there since Carica reach the
    // print options.
    ogOpzSta->oiFisMrAlt = AInteroPari(m_sel.gdMargAltReg);
    ogOpzSta->oiFisMrBas = AInteroPari(m_sel.gdMargBasReg);
    // Created for the first book and then reused. It exists even when ogLancio replaces the print,
    // because its written file is registered below.
    if (!ogStStampa)
        ogStStampa = std::make_unique<StRegIva>(m_ctx.libro, m_sel);
    // A borrowed pointer; this window keeps ownership. It is set on every print because Carica can
    // replace the options object while ogStStampa lives on.
    ogStStampa->ogOpzSta = ogOpzSta.get();
    const bool video = ogOpzSta->oiStaVid == OpzSta::Video;
    if (video)
        obFattoVis = true;
    const EsitoStampa esito = ogLancio ? ogLancio() : ogStStampa->AvviaStampa();
    RegistraFileLibro(ogStStampa->osFileScritto());
    // A print to the screen is over when its preview closes.
    if (video)
        FunVarie::AttendiMentre(ogAnteprimaAperta);
    return esito;
}

// ---- the recovery's reader of the book ---------------------------------------------------------

void FrmStaRegIva::LeggiLibro(const QString &prefisso, LibroRegIva &libro)
{
    // Reads with the window's current m_sel, so the year and register type in it must already be
    // those of the wanted book.
    RegIva::LeggiLibroIva(m_ctx, m_sel, prefisso, libro);
}

QString FrmStaRegIva::PrefissoPagine() const
{
    return RegIva::PrefissoPagine(m_ctx.libro, m_sel);
}

// ---- selections -----------------------------------------------------------------------------

QString FrmStaRegIva::TipoRegistro() const
{
    static const char *const tipi[] = {"V", "A", "C"};
    // A negative index means that no button is chosen, and the result is then an empty string
    // rather than a read outside the array.
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), 3);
    return tipo >= 0 ? QLatin1String(tipi[tipo]) : QString();
}

void FrmStaRegIva::MostraTipoRegistro(const QString &tipo)
{
    // The inverse of TipoRegistro. An unknown code leaves the present choice untouched.
    const int indice = tipo == u"V" ? 0 : tipo == u"A" ? 1 : tipo == u"C" ? 2 : -1;
    if (indice >= 0)
        Scegli(QStringLiteral("OptTipoRegistro"), indice);
}

void FrmStaRegIva::LeggiOpzioniProprie()
{
    m_sel.giStaDesConti = CheStaDescConti->isChecked() ? 1 : 0;
    m_sel.giConsNumProt = CheNumProtocollo->isChecked() ? 1 : 0;
}

void FrmStaRegIva::MostraOpzioniProprie()
{
    CheStaDescConti->setChecked(m_sel.giStaDesConti == 1);
    CheNumProtocollo->setChecked(m_sel.giConsNumProt == 1);
    // The three flags are tested in order and the first one set wins. If none is set, the buttons
    // keep their state.
    if (m_sel.giDatiInStampa1 == 1)
        Opzione(QStringLiteral("OptDati"), 0)->setChecked(true);
    else if (m_sel.giDatiInStampa2 == 1)
        Opzione(QStringLiteral("OptDati"), 1)->setChecked(true);
    else if (m_sel.giDatiInStampa3 == 1)
        Opzione(QStringLiteral("OptDati"), 2)->setChecked(true);
}

void FrmStaRegIva::LeggiUltProtStampato(const QString &psPref, bool pbConPref)
{
    // The flag, not the text, decides the source: an empty psPref passed with pbConPref true is
    // searched for as it is, while without the flag field 40 is used.
    const QString prefisso = pbConPref ? psPref : Txt(40)->text();
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(30)->text()));
    if (anno == 0)
        return;
    // Cleared before the query, so a failed read or a missing book cannot leave another book's
    // number and date on show.
    labDataUltimo->clear();
    labNumUltimo->clear();
    static const char *const tipi[] = {"V", "A", "C"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), 3);
    DbRecordset rs;
    // The IS NULL test is needed because in SQL a comparison with NULL is not true, and books with
    // no RegimeMargine value would otherwise be dropped. The values must follow the order of the
    // question marks.
    const QString h = rs.Apri(m_ctx.Db(), m_ctx.Conn(),
                              QStringLiteral("SELECT UltDocStam, DataUltDocStam FROM LibriIva WHERE Anno = ?"
                                             " AND (LibriIva.RegimeMargine IS NULL OR LibriIva.RegimeMargine <> ?)"
                                             " AND TipoReg = ? AND Pref = ?"),
                              {Variant(double(anno)), Variant(QStringLiteral("S")),
                               Variant(tipo >= 0 ? QLatin1String(tipi[tipo]) : QString()), Variant(prefisso)});
    if (h.isEmpty()) {
        Msg(QStringLiteral("Errore durante la lettura dei libri iva"));
        return;
    }
    if (!rs.Vuoto(h)) {
        labDataUltimo->setText(UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataUltDocStam")))),
                                                    QStringLiteral("dd/mm/yyyy")));
        labNumUltimo->setText(rs.CampoNull(h, QStringLiteral("UltDocStam")).toString());
        // The flag is how the outcome reaches txt_LostFocus, which colours the prefix field from
        // it.
        mbLibroMancante = false;
    } else {
        mbLibroMancante = true;
    }
    rs.Chiudi(h);
}

void FrmStaRegIva::AggUltProt()
{
    static const char *const parametri[] = {"Ditta.RegIvaVen", "Ditta.RegIvaAcq", "Ditta.RegIvaCorr"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), 3);
    // Overwrites whatever stands in field 70, so changing the register type during a reprint
    // replaces a prefix typed by hand.
    if (tipo >= 0)
        Txt(70)->setText(m_ctx.libro.Param(QLatin1String(parametri[tipo])));
}

QString FrmStaRegIva::ElencoPrefissi() const
{
    static const char *const parametri[] = {"Ditta.EleRegIvaVen", "Ditta.EleRegIvaAcq", "Ditta.EleRegIvaCorr"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), 3);
    return tipo >= 0 ? m_ctx.libro.Param(QLatin1String(parametri[tipo])) : QString();
}

void FrmStaRegIva::txt_GotFocus(int indice)
{
    if (indice == 30)
        UtilComuni::EntraCampo(Txt(indice), 3);
    else if (indice == 40)
        UtilComuni::EntraCampo(Txt(indice), 10);
    else if (indice == 80)
        UtilComuni::EntraCampo(Txt(indice), 4);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FrmStaRegIva::txt_LostFocus(int indice)
{
    // Also called directly by OptTipoRegistro_Click for field 40, so it must work without a real
    // change of focus.
    QLineEdit *t = Txt(indice);
    // Comes before the switch so that the colour chosen for field 40 below is applied last and is
    // not painted over.
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 10:
    case 20:
    case 90:
        FunVarie::CtrData(t, -2);
        // The start date proposes the year: 01/02/2023 puts 2023 in field 30. The text is read
        // after CtrData has handled it, and an empty date leaves the year alone.
        if (indice == 10 && !Data::EVuota(UtilComuni::AData(Variant(t->text()))))
            Txt(30)->setText(QString::number(UtilComuni::AData(Variant(t->text())).year()));
        break;
    case 30:
        if (!InErrore(t))
            LeggiUltProtStampato();
        break;
    case 40:
        if (!t->text().trimmed().isEmpty()) {
            // The prefix is looked for inside the list's text without regard to case.
            const bool inElenco = ElencoPrefissi().contains(t->text(), Qt::CaseInsensitive);
            Colori::ImpostaBackColor(t, inElenco ? glColFinestra : glColErrore);
            if (inElenco) {
                LeggiUltProtStampato();
                // Second stage of the check: a prefix on the list is still marked as wrong when
                // LibriIva has no matching book for the year and type. Prefix B may be listed and
                // yet have no row for 2024.
                Colori::ImpostaBackColor(t, mbLibroMancante ? glColErrore : glColFinestra);
            }
        } else {
            // An empty prefix is valid, since it asks for all the books outside a reprint. No
            // single last protocol applies then, so the labels are emptied.
            Colori::ImpostaBackColor(t, glColFinestra);
            labDataUltimo->clear();
            labNumUltimo->clear();
        }
        break;
    case 80:
        UtilComuni::EsciCampo(t, 3);
        break;
    default:
        break;
    }
}

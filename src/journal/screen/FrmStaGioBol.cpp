/*
 * Runs the window that prints the year's journal: it builds the controls, proposes dates and page
 * from the year's counters, checks a request, hands it to GioBolla::StampaGiornale and leads an
 * interrupted final print to its recovery. m_sel carries the choices to the print object and the
 * recovery, while m_es holds the counters last found for a year. Carica has to come first, because
 * it sets the terminal and the program key under which saved and phase rows are searched.
 * ComStampa_Click then takes the lock before it reads the counters, and reads the counters before
 * the selections that copy them.
 */
#include "FrmStaGioBol.h"

#include "AziendaUtilFinestre.h"
#include "AziendaUtilIva.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "Data.h"
#include "ElencoIndicatori.h"
#include "ErroreMenu.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "RecuperoGioBolla.h"
#include "StGioBolla.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "frmStaGioBolAltriDati.h"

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
#include <cmath>

namespace
{

const QString Titolo = QStringLiteral("Giornale Bollato");
const QString CRLF = QStringLiteral("\r\n");

// The text is also read back: ComStampa_Click parses labDataUltimo, filled from here, with
// UtilComuni::AData, so the mask has to stay one that AData understands.
QString DataLunga(const QDate &data)
{
    return UtilComuni::Formatta(Variant(data), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

// No data is read here. The terminal, the counters and the proposals arrive in Carica, so until
// that has run the fields hold nothing a print could use.
FrmStaGioBol::FrmStaGioBol(const ContestoGioBolla &contesto, QWidget *parent)
    : FinestraLibro(QStringLiteral("FrmStaGioBol"), Titolo, parent), m_ctx(contesto)
{
    CreaControlli();
    CollegaTxt();
}

FrmStaGioBol::~FrmStaGioBol() = default;

// Gives null when m_recupero holds nothing or holds an object of another class, since qobject_cast
// returns null in both cases. The QPointer also turns null once the window is destroyed, so a
// caller has to test it at each use.
QPointer<frmStaGioBolAltriDati> FrmStaGioBol::Recupero() const
{
    return qobject_cast<frmStaGioBolAltriDati *>(m_recupero.data());
}

// ---- controls -------------------------------------------------------------------------------

void FrmStaGioBol::CreaControlli()
{
    HelpContextID = 50300;
    auto *griglia = new QGridLayout(this);
    // r is the current grid row: the last widget of a row carries the r++, and the ones before it
    // use plain r. The print types take row 0, so the two dates share row 1 and the year starts
    // row 2. A new row needs its own r++ on its last widget.
    int r = 0;
    griglia->addWidget(GruppoOpzioni(QStringLiteral("FrmTipoStampa"), QStringLiteral("OptTipoStampa"),
                                     QStringLiteral("Tipo di Stampa:"),
                                     {QStringLiteral("Prestampa"), QStringLiteral("Stampa"),
                                      QStringLiteral("Ristampa (Recupero)")},
                                     0),
                       r++, 0, 1, 4);
    // Kept as a member because Carica rewrites the text when the range is on protocol dates.
    LabDate = Etichetta(QStringLiteral("Registrazione:  data dal:"), QStringLiteral("LabDate"));
    griglia->addWidget(LabDate, r, 0);
    // The number is the key by which Txt finds the field again: 20 and 30 are the dates, 35 the
    // year, 40 and 50 the margins, 60 and 70 the lines of a reprint, 80 and 90 its progressives,
    // 100 the first page. The focus handlers and the checks branch on these numbers, so one
    // changed here must change there too.
    griglia->addWidget(Campo(20, this), r, 1);
    griglia->addWidget(Etichetta(QStringLiteral("al:")), r, 2);
    griglia->addWidget(Campo(30, this), r++, 3);
    griglia->addWidget(Etichetta(QStringLiteral("Anno:")), r, 0);
    QLineEdit *anno = Campo(35, this);
    anno->setMaxLength(4);
    griglia->addWidget(anno, r, 1);
    QLabel *avviso = Etichetta(
        QStringLiteral(
            "Inserire l'anno SOLO SE si vogliono stampare i movimenti con numerazione progressiva "
            "nell'anno cui appartengono, indipendentemente dalla data di registrazione  (Es.Chiusura "
            "fatta ad aprile ma relativa all'anno precedente) "),
        QStringLiteral("Label3"));
    avviso->setWordWrap(true);
    avviso->setStyleSheet(QStringLiteral("color: red"));
    griglia->addWidget(avviso, r++, 2, 1, 2);
    griglia->addWidget(Etichetta(QStringLiteral("Data reg.dell'ultima riga stampata sul bollato:")), r, 0, 1,
                       2);
    labDataUltimo = Etichetta(QString(), QStringLiteral("labDataUltimo"));
    labDataUltimo->setStyleSheet(QStringLiteral("color: blue"));
    labDataUltimo->setFrameShape(QFrame::Box);
    griglia->addWidget(labDataUltimo, r++, 2);

    QGroupBox *intest = CreaIntestazione();
    intest->layout()->addWidget(Etichetta(QStringLiteral("Numero prima pagina:"), QString(), intest));
    intest->layout()->addWidget(Campo(100, intest));
    griglia->addWidget(intest, r++, 0, 1, 4);
    griglia->addWidget(Etichetta(QStringLiteral("Margine Alto (Righe/mm):")), r, 0);
    griglia->addWidget(Campo(40, this), r, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Margine Basso (Righe/mm):")), r, 2);
    griglia->addWidget(Campo(50, this), r++, 3);

    FrmOrdinamento = GruppoOpzioni(
        QStringLiteral("FrmOrdinamento"), QStringLiteral("OptOrdinamento"), QStringLiteral("Ordinamento:"),
        {QStringLiteral("Data Reg.+Nr.Reg."), QStringLiteral("Dt.Reg.+Dt.Prot.+Nr.Prot.+Nr.Reg.")}, -1);
    griglia->addWidget(FrmOrdinamento, r++, 0, 1, 4);
    auto *dati = new QGroupBox(QStringLiteral("Dati in stampa:"), this);
    dati->setObjectName(QStringLiteral("FrmDatiinstampa"));
    auto *ld = new QHBoxLayout(dati);
    const QStringList nomiDati{QStringLiteral("Data Doc."), QStringLiteral("Nr.Doc."),
                               QStringLiteral("Data Prot."), QStringLiteral("Nr. Prot.")};
    // LeggiSelezioni and MostraSelezioni find these boxes by object name and use the result
    // directly, so name and order must stay in step with giDatiInStampaGio1 to 4. Index 2, for
    // instance, is the protocol date and goes to giDatiInStampaGio3.
    for (int i = 0; i < nomiDati.size(); ++i) {
        auto *c = new QCheckBox(nomiDati.at(i), dati);
        c->setObjectName(QStringLiteral("CheDati(%1)").arg(i));
        ld->addWidget(c);
    }
    griglia->addWidget(dati, r, 0, 1, 2);
    griglia->addWidget(GruppoOpzioni(QStringLiteral("FrmOrientamento"), QStringLiteral("OptOrientamento"),
                                     QStringLiteral("Orientamento:"),
                                     {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1),
                       r++, 2, 1, 2);
    CheControlloQuadratura = new QCheckBox(QStringLiteral("Controllo quadratura registrazioni"), this);
    CheControlloQuadratura->setObjectName(QStringLiteral("CheControlloQuadratura"));
    griglia->addWidget(CheControlloQuadratura, r++, 0, 1, 4);

    FrmRistampa = new QGroupBox(QStringLiteral("Dati obbligatori in caso di ristampa:"), this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    FrmRistampa->setStyleSheet(QStringLiteral("QGroupBox { color: red }"));
    auto *lr = new QGridLayout(FrmRistampa);
    lr->addWidget(
        Etichetta(QStringLiteral("Nr. ultima riga dell'ult. pag. stampata bene:"), QString(), FrmRistampa), 0,
        0);
    lr->addWidget(Campo(60, FrmRistampa), 0, 1);
    lr->addWidget(Etichetta(QStringLiteral("Progr. DARE della pag. corrispond.:"), QString(), FrmRistampa), 0,
                  2);
    lr->addWidget(Campo(80, FrmRistampa), 0, 3);
    lr->addWidget(Etichetta(QStringLiteral("Progressivo AVERE:"), QString(), FrmRistampa), 1, 2);
    lr->addWidget(Campo(90, FrmRistampa), 1, 3);
    lr->addWidget(
        Etichetta(QStringLiteral("Nr. ultima riga stampata nel periodo precedente:"), QString(), FrmRistampa),
        2, 0);
    lr->addWidget(Campo(70, FrmRistampa), 2, 1);
    // The enabled state of this group is more than display: LeggiSelezioni takes the restart data
    // from its fields when it is enabled and from the year's counters when it is not.
    // OptTipoStampa_Click switches it on for option 2.
    FrmRistampa->setEnabled(false);
    griglia->addWidget(FrmRistampa, r++, 0, 1, 4);

    CreaPulsanti(griglia, r);
    labStaAttuale->setFrameShape(QFrame::Box);
}

// Turns the list of buttons into msgCom's separate arguments. An empty list passes an empty first
// caption, a second button exists only with two entries or more, and a third entry would be
// ignored. Callers compare the result with 2 for the second button, as cmdStaVid_Click does for
// "&Annulla".
int FrmStaGioBol::Msg(const QString &testo, const QString &titolo, const QStringList &pulsanti)
{
    return frmMsgCom::msgCom(testo, pulsanti.value(0),
                             pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt,
                             std::nullopt, titolo.isEmpty() ? std::nullopt : std::optional<QString>(titolo));
}

// Callers stop the request when the answer is 2, the second button; another answer lets the print
// go on.
int FrmStaGioBol::Domanda(const QString &testo)
{
    return frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), QStringLiteral("&Annulla"), std::nullopt,
                             std::nullopt, 80, false, 600, 12);
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmStaGioBol::Carica()
{
    // Set before the try block because the catch below puts it at the head of the error message.
    msCaption = CaptionBase();
    try {
        CaricaOpzioni(oiAbilRW);
        // Has to come before the margins are set: Azzera does not keep them, so in the other order
        // both fields would show 0 instead of the values from the printer options.
        AzzeraSelezioni();
        m_sel.gdMargAltGio = ogOpzSta->oiFisMrAlt;
        m_sel.gdMargBasGio = ogOpzSta->oiFisMrBas;
        Txt(40)->setText(Numero(m_sel.gdMargAltGio));
        Txt(50)->setText(Numero(m_sel.gdMargBasGio));
        oiRecupero = -1;
        labDataUltimo->clear();
        osDataOp = m_ctx.libro.ParPers(QStringLiteral("PartVis"), QStringLiteral("DATAOP"), QString());
        const bool protocollo = Uguale(osDataOp, "S");
        LabDate->setText(protocollo ? QStringLiteral("Protocollo:  data dal:")
                                    : QStringLiteral("Registrazione:  data dal:"));
        // With protocol dates the order is not the user's to choose: the group is disabled and
        // ComStampa_Click skips its check that an order was picked.
        FrmOrdinamento->setEnabled(!protocollo);
        FrmRistampa->setEnabled(false);
        // The 0 says that the value is a year and not a date. The counters have to be in m_es
        // before AssegnaDefault derives the start date from them; if no row is found, m_es is
        // still as AzzeraSelezioni left it and the proposal falls back on the start of the
        // accounts.
        LeggiEsercizio(Variant(m_ctx.libro.Param(QStringLiteral("CoGe.AnnoCorr"))), 0);
        AssegnaDefault();
        Txt(40)->setText(Numero(m_sel.gdMargAltGio));
        Txt(50)->setText(Numero(m_sel.gdMargBasGio));
        Txt(20)->setText(DataLunga(m_sel.gtDataRegDaGio));

        m_sel.gsTerminaleGio = osNomeTerminale;
        m_sel.gsIstanzaGio.clear();
        if (ggMenuClient) {
            try {
                m_sel.gsIstanzaGio =
                    ggMenuClient
                        ->ProgInEsecuzione(QStringLiteral("tuttiprginesec|") + osSuffissoChiave +
                                               QStringLiteral("~") + osKeySec(),
                                           12)
                        .toString();
            } catch (const ErroreMenu &) {
                // Without an answer the window counts itself alone.
            }
        }
        // An answer that is not a number counts as this window alone.
        m_sel.giIstanzeGio = UtilComuni::AInteger(Variant(m_sel.gsIstanzaGio));
        // Saved choices are written under gsTerminaleGio and read back under gsTermAppGio, both
        // with this program key. The two terminals are equal at load, and ComStampa_Click sets
        // gsTermAppGio back to this terminal after a print, before it reads the saved rows.
        m_sel.gsIdPrgGio = SelGioBolla::ComponiIdPrg(osSuffissoChiave, osKeySec());
        m_sel.gsTermAppGio = m_sel.gsTerminaleGio;
        msTerminale = m_sel.gsTermAppGio;
        // 1 stands for this window by itself, so 2 already means another one is running. A missing
        // menu or an answer that is no number gives less than 2 and lets the window open.
        if (m_sel.giIstanzeGio >= 2) {
            Msg(QStringLiteral(
                "Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
            AziendaUtil::ChiudiAvvisoCaricamento();
            gbNoRitorno = true;
            return false;
        }
        // Without a stored setting the pages are numbered, since the default is "S". It must be
        // read before the call to OptIntestazione_Click below, which sets the page number box from
        // it.
        msStaPagFisc =
            m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
        // Called by hand so that the page number box and field 100 agree with the heading option
        // already selected, and the first page is proposed from the counters just read.
        OptIntestazione_Click(IndiceScelto(QStringLiteral("OptIntestazione"), 2));
    } catch (const std::exception &e) {
        m_ctx.Errore(msCaption + CRLF + QString::fromUtf8(e.what()));
        gbNoRitorno = true;
        return false;
    }
    // Reached only after a complete load: the second instance and the exception both return
    // earlier, with gbNoRitorno set.
    TimSel->start();
    return FinestraPrincipale::Carica();
}

void FrmStaGioBol::Form_Unload(bool &annulla)
{
    // While the print is active the close is refused before the base class is asked, so the print
    // object held by ogStStampa is not torn down under a running print. The pointer is tested
    // because the object does not exist until the first request.
    if (oiLoadOk() == 1 && ogStStampa && ogStStampa->obStaAtt) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    // A refused close leaves every window as it was: a final print or a recovery to the screen
    // writes the journal once its preview closes, so the refusal comes before the preview closes.
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    if (obFattoVis) {
        if (FrmVStampa *v = FrmVStampa::IstanzaEsistente())
            v->close();
    }
}

void FrmStaGioBol::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Giornale Bollato"),
                                       QStringLiteral("frmStaGioBol"), osKeySec());
}

// ---- the year's counters and the proposals --------------------------------------------------

bool FrmStaGioBol::LeggiEsercizio(const Variant &pvAnnoData, int piDaData)
{
    // With piDaData other than 0 the value is a date and its accounting year is used, unless field
    // 35 holds a year: a start date in April 2024 with 2023 typed reads the counters of 2023. With
    // 0 the value is the year itself. False means either a reading error, already shown, or no row
    // for the year; in both cases giAnnoEseGio has already moved to the new year while m_es still
    // holds the earlier counters.
    if (piDaData != 0) {
        m_sel.giAnnoEseGio =
            qint16(AziendaUtil::AnnoContabile(UtilComuni::AData(pvAnnoData), m_ctx.libro.leggiParam));
        const qint16 anno = UtilComuni::AInteger(Variant(Txt(35)->text()));
        if (anno > 0)
            m_sel.giAnnoEseGio = anno;
    } else {
        m_sel.giAnnoEseGio = UtilComuni::AInteger(pvAnnoData);
    }
    GioBolla::Esercizio letto;
    QString errore;
    // Reads into a local, so that a failed read or a missing row leaves m_es, the last page and
    // the label untouched.
    if (!GioBolla::LeggiEsercizio(m_ctx, m_sel.giAnnoEseGio, letto, &errore)) {
        m_ctx.Errore(errore);
        return false;
    }
    // Without a row the window keeps the counters it had.
    if (!letto.trovato)
        return false;
    MostraEsercizio(letto);
    return true;
}

// giAnnoEseGio must already be the year of the counters passed in, because miAnnoPagine is copied
// from it. That copy stays with the year glUltPagGio belongs to even when a later LeggiEsercizio
// changes giAnnoEseGio and finds no row; the print object gets it as its year.
void FrmStaGioBol::MostraEsercizio(const GioBolla::Esercizio &esercizio)
{
    m_es = esercizio;
    m_sel.glUltPagGio = m_es.ultPag;
    miAnnoPagine = m_sel.giAnnoEseGio;
    labDataUltimo->setText(DataLunga(m_es.dataUltArt));
}

// The start is the day after the last line printed: 31/03 proposes 01/04. When the year has no
// such date, the start of the accounts is proposed as it is, without adding a day, and is also
// stored in m_es.dataUltArt. The end date stays empty, so the user has to type it before
// ComStampa_Click accepts the request.
void FrmStaGioBol::AssegnaDefault()
{
    if (!Data::EVuota(m_es.dataUltArt)) {
        m_sel.gtDataRegDaGio = m_es.dataUltArt.addDays(1);
    } else {
        m_es.dataUltArt = UtilComuni::AData(Variant(m_ctx.libro.Param(QStringLiteral("CoGe.DataInizCont"))));
        m_sel.gtDataRegDaGio = m_es.dataUltArt;
    }
    m_sel.gtDataRegAGio = Data::Vuota();
}

// miPaginaProposta remembers the number the window itself put in field 100, and is empty when it
// proposed none. GioBolla::PrimaPagina receives it beside the number in the field, so the two have
// to be set together. With a last page of 12 the proposal is 13; a reprint gets none, and the user
// types the page.
void FrmStaGioBol::PaginaProposta()
{
    miPaginaProposta.reset();
    if (Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked()) {
        Txt(100)->clear();
        return;
    }
    miPaginaProposta = m_sel.glUltPagGio + 1;
    Txt(100)->setText(QString::number(*miPaginaProposta));
}

// ---- options and fields ---------------------------------------------------------------------

void FrmStaGioBol::OptTipoStampa_Click(int indice)
{
    // Enabling the group also switches LeggiSelezioni to its fields. Going back to another print
    // type leaves what was typed in them, but it is ignored while the group is disabled. The page
    // follows the same rule as PaginaProposta, decided here by the index received instead of the
    // button's state.
    FrmRistampa->setEnabled(indice == 2);
    miPaginaProposta.reset();
    if (indice == 2) {
        Txt(100)->clear();
    } else {
        miPaginaProposta = m_sel.glUltPagGio + 1;
        Txt(100)->setText(QString::number(*miPaginaProposta));
    }
}

// Without a heading there are no page numbers: the box is cleared and locked, and field 100 is
// emptied together with its proposal. ComStampa_Click then continues from the year's last page
// plus 1. Returning to the heading sets the box from the user's stored setting, not from the state
// it had before.
void FrmStaGioBol::OptIntestazione_Click(int indice)
{
    if (indice == 1) {
        CheStaNumPag->setChecked(false);
        CheStaNumPag->setEnabled(false);
        Txt(100)->setEnabled(false);
        Txt(100)->clear();
        miPaginaProposta.reset();
    } else {
        CheStaNumPag->setEnabled(true);
        CheStaNumPag->setChecked(Uguale(msStaPagFisc, "S"));
        Txt(100)->setEnabled(true);
        PaginaProposta();
    }
}

void FrmStaGioBol::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    if (indice == 60 || indice == 70)
        UtilComuni::EntraCampo(Txt(indice), 4);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FrmStaGioBol::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 20:
        FunVarie::CtrData(t, -2);
        // A new start date can fall in another accounting year with its own last page, so counters
        // and proposal follow it. When pages are not numbered this can wait, since ComStampa_Click
        // reads the counters from the start date again before printing.
        if (Opzione(QStringLiteral("OptIntestazione"), 0)->isChecked() && CheStaNumPag->isChecked()) {
            LeggiEsercizio(Variant(t->text()), 1);
            PaginaProposta();
        }
        break;
    case 30:
        FunVarie::CtrData(t, -2);
        break;
    case 35:
        if (!t->text().trimmed().isEmpty()) {
            UtilComuni::EsciCampo(t, 2, QStringLiteral("#"));
            // EsciCampo has to run first, because the test looks at the error it may have left on
            // the field. ComStampa_Click makes the same test and refuses a wrong year.
            if (!InErrore(t))
                LeggiEsercizio(Variant(t->text()), 0);
        } else {
            // No year is a valid choice (the accounting year of the start date): a wrong value
            // cleared leaves no error behind.
            Colori::ImpostaBackColor(t, glColFinestra);
            LeggiEsercizio(Variant(Txt(20)->text()), 1);
        }
        break;
    case 60:
    case 70:
        // The lines typed move the progressives proposed.
        ProgressiviRistampa();
        break;
    case 80:
    case 90:
        // Uses the mask of TestoImporto, because ProponiProgressivi compares texts and not
        // amounts: in another format, a proposal left unchanged would look like a figure typed by
        // the user.
        UtilComuni::EsciCampo(t, 5, MascheraProgressivi());
        break;
    case 100:
        UtilComuni::EsciCampo(t, 3);
        break;
    default:
        break;
    }
}

// Each field follows a new proposal only while it is empty or still shows the previous one, so an
// amount typed by the user is kept. If 1000 and 900 were proposed and the user changed the debit
// to 1050, a new proposal of 1200 and 1100 replaces the credit alone. Before the first proposal
// the text compared is empty, so a filled field is left as it is.
void FrmStaGioBol::ProponiProgressivi(QLineEdit *dare, QLineEdit *avere,
                                      const std::optional<GioBolla::Progressivi> &progressivi,
                                      std::optional<std::pair<QString, QString>> &proposti)
{
    if (!progressivi)
        return;
    const std::pair<QString, QString> testi{TestoImporto(progressivi->dare),
                                            TestoImporto(progressivi->avere)};
    const auto segui = [](QLineEdit *campo, const QString &prima, const QString &ora) {
        const QString attuale = campo->text().trimmed();
        if (attuale.isEmpty() || attuale == prima)
            campo->setText(ora);
    };
    segui(dare, proposti ? proposti->first : QString(), testi.first);
    segui(avere, proposti ? proposti->second : QString(), testi.second);
    // Stored even when a field kept the user's amount, so the next comparison is with the latest
    // proposal and not with an older one.
    proposti = testi;
}

QString FrmStaGioBol::TestoImporto(Valuta importo)
{
    return UtilComuni::Formatta(Variant(importo), MascheraProgressivi());
}

QString FrmStaGioBol::MascheraProgressivi()
{
    // A zero is a progressive like any other (the year's first line): the mask that blanks it would
    // leave the field empty, which the restart refuses.
    return gsFmtImpZero.isEmpty() ? UtilComuni::MascheraNumero(giNumDecMon) : gsFmtImpZero;
}

// Must give the same year as LeggiEsercizio called with a date: the year typed wins, else the
// accounting year of the start date. ComStampa_Click takes the lock on this result and then reads
// the counters through LeggiEsercizio, so if the two rules differed the lock would protect another
// year's journal. It leaves m_sel unchanged.
qint16 FrmStaGioBol::AnnoRichiesto(const QDate &da) const
{
    const qint16 annoCampo = UtilComuni::AInteger(Variant(Txt(35)->text()));
    return annoCampo > 0 ? annoCampo : qint16(AziendaUtil::AnnoContabile(da, m_ctx.libro.leggiParam));
}

// Runs when field 60 or 70 is left and gives up without a message until both lines are present and
// valid and a start date is there, since the user may still be filling them in.
void FrmStaGioBol::ProgressiviRistampa()
{
    if (!FrmRistampa->isEnabled() || Txt(60)->text().trimmed().isEmpty() ||
        Txt(70)->text().trimmed().isEmpty() || InErrore(Txt(60)) || InErrore(Txt(70)))
        return;
    const QDate da = UtilComuni::AData(Variant(Txt(20)->text()));
    if (Data::EVuota(da))
        return;
    // Works on a copy: leaving a field must not change the selections, the year or the counters
    // the window holds. LeggiSelezioni puts fields 60 and 70 into the copy as glUltRigaBuona and
    // glUltRigaPerPrec, and the progressives are then computed at the first of these.
    SelGioBolla sel = m_sel;
    LeggiSelezioni(sel);
    sel.giAnnoEseGio = AnnoRichiesto(da);
    GioBolla::Esercizio es;
    QString errore;
    if (!GioBolla::LeggiEsercizio(m_ctx, sel.giAnnoEseGio, es, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    // Only from a line the book keeps the progressives of.
    if (!es.trovato || !GioBolla::ProgressiviDelLibro(sel, es, false))
        return;
    GioBolla::Progressivi progressivi;
    if (!GioBolla::ProgressiviAllaRiga(m_ctx, sel, es, sel.glUltRigaBuona, progressivi, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    ProponiProgressivi(Txt(80), Txt(90), progressivi, m_progressiviProposti);
}

// ---- buttons --------------------------------------------------------------------------------

void FrmStaGioBol::cmdStaVid_Click()
{
    // Both a final print and a reprint ask for confirmation, because sending them to the screen
    // does not make them trials; a "Prestampa" goes straight on.
    if (!Opzione(QStringLiteral("OptTipoStampa"), 0)->isChecked() &&
        Msg(QStringLiteral("Attenzione") + CRLF +
                QStringLiteral("Si sta eseguendo a video una stampa definitiva") + CRLF +
                QStringLiteral("Confermi"),
            QString(), {QStringLiteral("&Ok"), QStringLiteral("&Annulla")}) == 2)
        return;
    AziendaUtilStampe::StampaAVideo(*this, *ogOpzSta, 1);
}

void FrmStaGioBol::comSceStam_Click()
{
    SceltaConMargini(40, 50);
}

// ---- the print request ----------------------------------------------------------------------

bool FrmStaGioBol::ControllaRipresa(const std::array<QLineEdit *, 4> &campi, const QString &mancante)
{
    // The restart comes from data only the user knows.
    const auto msg = [](const QString &testo) {
        frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, Titolo);
    };
    // Empty fields are looked for in all four before errors in any, so a missing figure is
    // reported ahead of a wrong one. The order of campi matters further down: 0 is the last line
    // printed well and 1 the last line of the previous period.
    for (QLineEdit *campo : campi) {
        if (campo->text().trimmed().isEmpty()) {
            msg(mancante);
            UtilComuni::RiportaFuoco(campo);
            return false;
        }
    }
    // A line number or a progressive that is no number would restart the print from 0.
    for (QLineEdit *campo : campi) {
        if (InErrore(campo)) {
            msg(QStringLiteral("Ci sono dei dati errati"));
            UtilComuni::RiportaFuoco(campo);
            return false;
        }
    }
    if (UtilComuni::ALong(Variant(campi[0]->text())) < UtilComuni::ALong(Variant(campi[1]->text()))) {
        msg(QStringLiteral(
            "L'ultima riga stampata bene non può precedere l'ultima riga stampata nel periodo precedente"));
        UtilComuni::RiportaFuoco(campi[0]);
        return false;
    }
    return true;
}

// The checks on the fields come first, then the questions that need the database, then the lock.
// Each refusal returns before a print is started, and a return after the lock was taken releases
// it, because blocco is a local unique_ptr.
void FrmStaGioBol::ComStampa_Click()
{
    if (StampaBase::oiStaAtt() == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        return;
    }
    if (InErrore(Txt(35))) {
        Msg(QStringLiteral("Si prega di inserire un anno valido"));
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(20)->text()), UtilComuni::TipoData, 1, true)) {
        Msg(QStringLiteral("Si prega di inserire la data di inizio estrazione"));
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(30)->text()), UtilComuni::TipoData, 1, true)) {
        Msg(QStringLiteral("Si prega di inserire la data di fine estrazione"));
        return;
    }
    if (CheStaNumPag->isChecked()) {
        if (Txt(100)->text().trimmed().isEmpty()) {
            Msg(QStringLiteral("Numero della prima pagina obbligatorio"), QString());
            UtilComuni::RiportaFuoco(Txt(100));
            return;
        }
        if (InErrore(Txt(100))) {
            Msg(QStringLiteral("Errore nel numero della prima pagina da stampare"), QString());
            UtilComuni::RiportaFuoco(Txt(100));
            return;
        }
    }
    const bool protocollo = Uguale(osDataOp, "S");
    if (UtilComuni::ControllaDate(Txt(20), Txt(30), 7) == 1) {
        Msg(protocollo ? QStringLiteral("Si prega di inserire le date di protocollo in ordine crescente")
                       : QStringLiteral("Si prega di inserire le date di registrazione in ordine crescente"));
        return;
    }
    const QDate da = UtilComuni::AData(Variant(Txt(20)->text()));
    const QDate a = UtilComuni::AData(Variant(Txt(30)->text()));
    // One request works with the counters of a single year, so a range across two accounting years
    // has no single last line, page or progressive to continue from.
    if (AziendaUtil::AnnoContabile(da, m_ctx.libro.leggiParam) !=
        AziendaUtil::AnnoContabile(a, m_ctx.libro.leggiParam)) {
        Msg(QStringLiteral("Le date devono appartenere allo stesso anno contabile"));
        return;
    }
    // Without a heading both margins have to be given, and 0 counts as not given; with a heading
    // they may be 0.
    if (Opzione(QStringLiteral("OptIntestazione"), 1)->isChecked() &&
        (UtilComuni::ADouble(Variant(Txt(40)->text())) == 0 ||
         UtilComuni::ADouble(Variant(Txt(50)->text())) == 0)) {
        Msg(QStringLiteral(
            "Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda della "
            "stampante di destinazione"));
        return;
    }
    if (!protocollo && IndiceScelto(QStringLiteral("OptOrdinamento"), 2) < 0) {
        Msg(QStringLiteral("Si prega di indicare il tipo di ordinamento"));
        return;
    }
    const bool definitiva = Opzione(QStringLiteral("OptTipoStampa"), 1)->isChecked();
    const bool ristampa = Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked();
    // ControllaRipresa compares the first two fields with each other, so 60 and 70 must stay in
    // this order at the front.
    if (ristampa &&
        !ControllaRipresa({Txt(60), Txt(70), Txt(80), Txt(90)},
                          QStringLiteral("In caso di ristampa indicare l'ultima riga stampata bene, "
                                         "l'ultima riga del periodo precedente e i progressivi DARE e"
                                         " AVERE")))
        return;
    // Without a terminal code the phase rows of several terminals would be one row.
    if ((definitiva || ristampa) && osNomeTerminale.trimmed().isEmpty()) {
        Msg(GioBolla::MsgSenzaTerminale());
        return;
    }

    if (definitiva) {
        const qint16 annoCampo = UtilComuni::AInteger(Variant(Txt(35)->text()));
        GioBolla::Precedente prec;
        QString errore;
        if (!GioBolla::MovimentoPrecedente(
                m_ctx, Txt(35)->text().trimmed().isEmpty() ? m_sel.giAnnoEseGio : annoCampo, da, prec,
                &errore)) {
            m_ctx.Errore(errore);
            return;
        }
        // Earlier entries not yet printed are a warning and not a refusal: the message names the
        // one found, and the user may print all the same.
        if (prec.trovato &&
            Domanda(QStringLiteral("Ci sono movimenti in data (o anno) precedente, non stampati.") + CRLF +
                    QStringLiteral(" (Reg.Nr.") + QString::number(prec.numReg) + QStringLiteral(" del ") +
                    DataLunga(prec.dataReg) + QStringLiteral(" Anno ") + QString::number(prec.anno) +
                    QStringLiteral(")") + CRLF + QStringLiteral("   Confermi ugualmente la stampa?")) == 2)
            return;
        // The last printed date is taken back from the label. Only a gap raises the question:
        // after 31/03 a start on 01/04 passes, while 02/04 asks for confirmation.
        const QDate ultima = UtilComuni::AData(Variant(labDataUltimo->text()));
        FunVarie::CtrData(Txt(20), -2);
        if (!labDataUltimo->text().trimmed().isEmpty() && !Data::EVuota(ultima) && da > ultima.addDays(1) &&
            Domanda(
                QStringLiteral("Data inizio stampa maggiore della prima data successiva all'ultima stampata. "
                               "Confermi?")) == 2)
            return;
    }

    // One final print or reprint of a year's journal at a time: the lock is taken before its
    // counters are read and held until the request ends.
    std::unique_ptr<BloccoLibro> blocco;
    if (definitiva || ristampa) {
        const qint16 anno = AnnoRichiesto(da);
        QString messaggio;
        blocco = GioBolla::PrendiBlocco(m_ctx, anno, msTerminale, &messaggio);
        if (!blocco) {
            Msg(messaggio);
            return;
        }
    }
    // Read again even if the window already shows them: another terminal may have printed since
    // then, and once the lock is held the figures are current. The call also sets giAnnoEseGio,
    // which the message below, the search for an interrupted print and the page rule use.
    const bool esercizio = LeggiEsercizio(Variant(Txt(20)->text()), 1);
    // Stopped here, before the balance check reads the period: in the words of the print's own check.
    if ((definitiva || ristampa) && !esercizio) {
        Msg(GioBolla::MsgEsercizioMancante(m_sel.giAnnoEseGio, definitiva ? 1 : 2));
        return;
    }
    // Must follow the reading of the counters: for a preliminary or final print it copies the last
    // line and the progressives from m_es as the point where numbering goes on. The balance check
    // and the print both work on the result.
    LeggiSelezioni();

    if (m_sel.giControlloQua == 1) {
        FunVarie::Clessidra(true);
        const GioBolla::Quadratura q = GioBolla::ControllaQuadratura(m_ctx, m_sel);
        FunVarie::Clessidra(false);
        // A check that failed has not shown the entries to balance.
        if (q.errore) {
            Msg(QStringLiteral("Errore durante il controllo di quadratura delle registrazioni") + CRLF +
                    q.msg,
                QString());
            return;
        }
        if (q.risultato == 1) {
            Msg(q.msg);
            return;
        }
    }

    // An interrupted final print is completed before any new print, so that its phase row and
    // marks are never lost; rows of the year locked here are interrupted ones.
    RecuperoGioBolla::StampaInterrotta interrotta;
    QString errore;
    // With the lock held, the locked year is passed. A preliminary print takes no lock and passes
    // 0, so nothing is assumed about the year and inCorso alone tells a running print from a dead
    // one.
    if (!RecuperoGioBolla::CercaFase(m_ctx, m_sel.gsIdPrgGio, blocco ? m_sel.giAnnoEseGio : qint16(0),
                                     interrotta, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    // A phase that belongs to a print still running does not stop this request; only an
    // interrupted one turns it into a recovery.
    if (interrotta.fase != 0 && !interrotta.inCorso) {
        Msg(QStringLiteral(
            "Una stampa definitiva del giornale risulta interrotta: occorre completarla con il recupero"
            " prima di lanciare una nuova stampa."));
        // Released before the recovery window is opened; otherwise this request would still hold
        // the year until the method returned.
        blocco.reset();
        GestioneRecupero(interrotta.utente, interrotta.fase);
        return;
    }

    m_sel.giNumPagGio = CheStaNumPag->isChecked() ? -1 : 0;
    // Created at the first request and kept for the next ones, so the first page and the year
    // below are set again each time.
    if (!ogStStampa)
        ogStStampa = std::make_unique<StGioBolla>(m_ctx.libro, m_sel);
    // Without a first page (no heading) the print goes on after the year's last page, so that
    // the page counter is left as it was.
    ogStStampa->olNumPag = Txt(100)->text().trimmed().isEmpty()
                               ? m_sel.glUltPagGio + 1
                               : UtilComuni::ALong(Variant(Txt(100)->text()));
    // A final print's first page is the counter's as it stands under the lock (the page rule).
    if (definitiva && m_sel.giNumPagGio != 0) {
        qint32 prima = 0;
        if (GioBolla::PrimaPagina(m_ctx, m_sel.giAnnoEseGio, ogStStampa->olNumPag, miPaginaProposta, prima) !=
            0)
            return;
        // The page that came out of the rule replaces the typed one in the print, in the field and
        // in the proposal, so the three agree if the user repeats the request.
        ogStStampa->olNumPag = prima;
        Txt(100)->setText(QString::number(prima));
        miPaginaProposta = prima;
    }
    // Kept with a final print's phase: its recovery prints from it.
    m_sel.glPrimaPagGio = ogStStampa->olNumPag;
    ogStStampa->oiAnno = miAnnoPagine;
    FunVarie::Clessidra(true);
    const int esito = GioBolla::StampaGiornale(m_ctx, m_sel, [this] { return AvviaStampaGiornale(); });
    FunVarie::Clessidra(false);
    // When the restart is refused the cursor goes to the debit progressive. This and the other
    // non-zero results end the request with the fields as typed, so they can be corrected and sent
    // again.
    if (esito == GioBolla::RipresaRifiutata)
        UtilComuni::RiportaFuoco(Txt(80));
    if (esito != 0)
        return;
    // The print is over, so another terminal may take the year from here on. The window may have
    // been closed in the meantime, which is why Scaricata is asked before the fields are touched
    // again.
    blocco.reset();
    if (Scaricata())
        return;

    m_sel.gsTermAppGio = msTerminale;
    LeggiSelezioniSalvate();
    if (definitiva && !Data::EVuota(m_sel.gtDataRegAGio)) {
        // The next period starts the day after this one.
        m_sel.gtDataRegDaGio = m_sel.gtDataRegAGio.addDays(1);
        m_sel.gtDataRegAGio = Data::Vuota();
        // The new start date may open another accounting year, for example when the period ended
        // on the last day of one, so the counters are read for that date. If that year has no row
        // yet, m_es keeps the counters it had.
        LeggiEsercizio(Variant(m_sel.gtDataRegDaGio), 1);
        labDataUltimo->setText(DataLunga(m_es.dataUltArt));
    }
    // Sets the type back to "Prestampa", so from here the local definitiva, not the option, tells
    // what was printed. It also sets the last page to field 100 less 1, which is why the counters
    // are read again below: for a print of pages 13 to 20 it leaves 12, and the new reading gives
    // 20 and proposes 21.
    MostraSelezioni();
    // The next print is proposed the page after the one this print ended on.
    if (definitiva && CheStaNumPag->isChecked() && LeggiEsercizio(Variant(Txt(20)->text()), 1))
        PaginaProposta();
    return;
}

// Called back by GioBolla::StampaGiornale, so the result goes to that function and not directly to
// ComStampa_Click. The margins are copied from m_sel into the printer options before the print
// object starts.
EsitoStampa FrmStaGioBol::AvviaStampaGiornale()
{
    MarginiInOpzioni(m_sel.gdMargAltGio, m_sel.gdMargBasGio);
    if (!ogStStampa)
        ogStStampa = std::make_unique<StGioBolla>(m_ctx.libro, m_sel);
    return AvviaConAnteprima(*ogStStampa);
}

// ---- recovery -------------------------------------------------------------------------------

void FrmStaGioBol::ControllaStampaInterrotta()
{
    Msg(QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO"));
    // The accounting kind by its one reading: ' g' is ordinary; one that holds a tab is named, not
    // taken for another kind.
    static const ElencoIndicatori::Colonna &contabilita =
        ElencoIndicatori::Di("TabEseCoge", "TipoContabilita");
    // An accounting kind that cannot be read and one other than "G" each give a warning, but
    // neither stops the window.
    const std::optional<QString> tipo = ElencoIndicatori::Leggi(contabilita, m_es.tipoContabilita);
    if (!tipo)
        Msg(QStringLiteral("ATTENZIONE: ") + ElencoIndicatori::NonPrevisto(contabilita, m_es.tipoContabilita,
                                                                           QStringLiteral("dell'esercizio")));
    else if (*tipo != u"G")
        Msg(QStringLiteral(
            "ATTENZIONE: AZIENDA IN REGIME DI SEMPLIFICATA O FORFETTARIA. QUESTA STAMPA NON HA VALORE "
            "FISCALE"));
    // Cleared before the search, so that after an error it says "none" and not an earlier phase.
    // GestioneRecupero sets it when an interrupted print is found.
    m_sel.giFaseIniGio = 0;
    RecuperoGioBolla::StampaInterrotta trovata;
    QString errore;
    // No lock is held at this point, hence year 0; inCorso then separates a print still running
    // elsewhere from one that needs recovery. When a recovery is opened the saved selections are
    // not shown, because GestioneRecupero loads those of the interrupted print.
    if (!RecuperoGioBolla::CercaFase(m_ctx, m_sel.gsIdPrgGio, 0, trovata, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    if (trovata.fase != 0 && !trovata.inCorso) {
        GestioneRecupero(trovata.utente, trovata.fase);
        return;
    }
    // A final print running on another terminal is not interrupted: nothing to recover.
    if (trovata.inCorso)
        Msg(GioBolla::MsgInCorso(trovata.anno, trovata.detentore));
    MostraSelezioniSalvate(m_ctx, m_sel.gsIdPrgGio, m_sel.gsTermAppGio, m_sel.giFaseIniGio);
}

void FrmStaGioBol::GestioneRecupero(const QString &psUtente, qint16 piFase)
{
    m_sel.giFaseIniGio = piFase;
    MarginiInOpzioni(m_sel.gdMargAltGio, m_sel.gdMargBasGio);
    // The interrupted print's own selections, whichever terminal made it, and its year's counters.
    GioBolla::Esercizio es;
    QString errore;
    // A failure is shown but does not stop the recovery window from opening, and the counters
    // displayed stay as they were. After a success m_sel belongs to the interrupted print,
    // including the year that MostraEsercizio pairs with the counters in es.
    if (RecuperoGioBolla::Prepara(m_ctx, m_sel, psUtente, es, &errore) != 0)
        Msg(errore);
    else if (es.trovato)
        MostraEsercizio(es);
    MostraRecupero(new frmStaGioBolAltriDati(this, psUtente));
}

// ---- selections -----------------------------------------------------------------------------

void FrmStaGioBol::AzzeraSelezioni()
{
    // Azzera keeps the keys, the year of the counters and the last page, while m_es goes back to
    // its defaults. Until LeggiEsercizio finds a row, the last line and the progressives in m_es
    // are therefore no year's real figures.
    m_sel.Azzera();
    m_es = GioBolla::Esercizio();
}

void FrmStaGioBol::LeggiSelezioni()
{
    LeggiSelezioni(m_sel);
}

// Fills the object it is given, so ProgressiviRistampa can use it on a copy. It does not set the
// keys, the year of the counters or the page figures; callers that need them set them separately.
void FrmStaGioBol::LeggiSelezioni(SelGioBolla &sel)
{
    // IndiceScelto is negative when no option is chosen, and the maximum turns that into 0, the
    // first option. This matters for the order, which may be left unchosen when the dates are
    // protocol dates.
    sel.giTipoStaGio = qint16(std::max(0, IndiceScelto(QStringLiteral("OptTipoStampa"), 3)));
    sel.giAnnoGio = UtilComuni::AInteger(Variant(Txt(35)->text()));
    sel.gtDataRegDaGio = UtilComuni::AData(Variant(Txt(20)->text()));
    sel.gtDataRegAGio = UtilComuni::AData(Variant(Txt(30)->text()));
    sel.gsDataOpGio = Uguale(osDataOp, "S") ? QStringLiteral("S") : QString();
    sel.giIntestGio = qint16(std::max(0, IndiceScelto(QStringLiteral("OptIntestazione"), 2)));
    sel.gdMargAltGio = UtilComuni::ADouble(Variant(Txt(40)->text()));
    sel.gdMargBasGio = UtilComuni::ADouble(Variant(Txt(50)->text()));
    sel.giControlloQua = CheControlloQuadratura->isChecked() ? 1 : 0;
    sel.giOrdinamentoGio = qint16(std::max(0, IndiceScelto(QStringLiteral("OptOrdinamento"), 2)));
    qint16 *dati[] = {&sel.giDatiInStampaGio1, &sel.giDatiInStampaGio2, &sel.giDatiInStampaGio3,
                      &sel.giDatiInStampaGio4};
    for (int i = 0; i < 4; ++i)
        *dati[i] = findChild<QCheckBox *>(QStringLiteral("CheDati(%1)").arg(i))->isChecked() ? 1 : 0;
    sel.giOrientGio = qint16(std::max(0, IndiceScelto(QStringLiteral("OptOrientamento"), 2)));
    if (!FrmRistampa->isEnabled()) {
        // A preliminary or final print numbers on from the year's last line and prints every row.
        sel.glUltRigaBuona = sel.glUltRigaPerPrec = m_es.ultRiga;
        sel.gdProgrDareRist = m_es.progrDare;
        sel.gdProgrAvereRist = m_es.progrAvere;
    } else {
        sel.glUltRigaBuona = UtilComuni::ALong(Variant(Txt(60)->text()));
        sel.glUltRigaPerPrec = UtilComuni::ALong(Variant(Txt(70)->text()));
        sel.gdProgrDareRist = UtilComuni::AValuta(Variant(Txt(80)->text()));
        sel.gdProgrAvereRist = UtilComuni::AValuta(Variant(Txt(90)->text()));
    }
}

void FrmStaGioBol::MostraSelezioni()
{
    // The saved print type is not shown again: after each print the window returns to "Prestampa",
    // so a second final print has to be chosen on purpose.
    Scegli(QStringLiteral("OptTipoStampa"), 0);
    FrmRistampa->setEnabled(false);
    m_sel.giTipoStaGio = 0;
    // Once emptied, these fields accept the next proposal, whatever the previous one was, because
    // ProponiProgressivi fills an empty field.
    for (int i : {60, 70, 90, 80})
        Txt(i)->clear();
    Txt(20)->setText(DataLunga(m_sel.gtDataRegDaGio));
    Txt(30)->setText(DataLunga(m_sel.gtDataRegAGio));
    // The page before the first page of the print just made; an empty field leaves it alone.
    if (!Txt(100)->text().trimmed().isEmpty())
        m_sel.glUltPagGio = std::max<qint32>(0, UtilComuni::ALong(Variant(Txt(100)->text())) - 1);
    // A saved value outside the two options is brought to the nearest one: -1 selects 0 and 5
    // selects 1.
    Scegli(QStringLiteral("OptIntestazione"), qBound<int>(0, m_sel.giIntestGio, 1));
    Txt(40)->setText(Numero(m_sel.gdMargAltGio));
    Txt(50)->setText(Numero(m_sel.gdMargBasGio));
    MarginiInOpzioni(m_sel.gdMargAltGio, m_sel.gdMargBasGio);
    CheControlloQuadratura->setChecked(m_sel.giControlloQua == 1);
    if (QRadioButton *o =
            Opzione(QStringLiteral("OptOrdinamento"), qBound<int>(0, m_sel.giOrdinamentoGio, 1)))
        o->setChecked(true);
    const qint16 dati[] = {m_sel.giDatiInStampaGio1, m_sel.giDatiInStampaGio2, m_sel.giDatiInStampaGio3,
                           m_sel.giDatiInStampaGio4};
    // Only an exact 1 ticks the box, the value LeggiSelezioni stores for a ticked one. The
    // orientation below is looser: a value other than 0 selects "Verticale".
    for (int i = 0; i < 4; ++i)
        findChild<QCheckBox *>(QStringLiteral("CheDati(%1)").arg(i))->setChecked(dati[i] == 1);
    Opzione(QStringLiteral("OptOrientamento"), m_sel.giOrientGio != 0 ? 1 : 0)->setChecked(true);
    FrmOrdinamento->setEnabled(true);
    FrmRistampa->setEnabled(false);
}

/*
 * Takes a VAT register request from the window's fields to printed books. StampaRichiesta checks
 * the fields, copies them into m_sel, looks for unfinished prints, fills m_libri and starts the
 * loop. StampaCiclo opens the further-data window for the book at miLibroCorr; DopoStampa prints
 * or skips that book and moves to the next, until DopoStampaFine closes the run. A print left
 * interrupted goes to the recovery window instead. CaricaRegistro has to succeed first, because it
 * sets the scratch-row keys in m_sel and takes the terminal's lock.
 */
#include "FinestraRegistroIva.h"

#include "AziendaUtilFinestre.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "Colori.h"
#include "ControlloSequenza.h"
#include "Data.h"
#include "DbRecordset.h"
#include "FinestraAltriDatiRegistro.h"
#include "FinestreModali.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "PagineLibro.h"
#include "RipresaRegIva.h"
#include "StampaBase.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "frmStaRegIvaRecupero.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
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
#include <utility>

FinestraRegistroIva::FinestraRegistroIva(const QString &nome, const QString &titolo,
                                         const ContestoLibro &contesto, QWidget *parent)
    : FinestraLibro(nome, titolo, parent), m_ctx(contesto), msNome(nome), msTitolo(titolo)
{
}

FinestraRegistroIva::~FinestraRegistroIva() = default;

// Null when no recovery window is open or when m_recupero holds a window of another class, so
// callers must test the result.
QPointer<frmStaRegIvaRecupero> FinestraRegistroIva::Recupero() const
{
    return qobject_cast<frmStaRegIvaRecupero *>(m_recupero.data());
}

// The second and third buttons are passed on only when the list holds them; an empty list gives an
// empty first caption. The result is the number of the button pressed, counted from 1:
// StampaRichiesta compares it with 2 to detect "&No".
int FinestraRegistroIva::Msg(const QString &testo, const QStringList &pulsanti)
{
    return frmMsgCom::msgCom(testo, pulsanti.value(0),
                             pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt,
                             pulsanti.size() > 2 ? std::optional<QString>(pulsanti.at(2)) : std::nullopt,
                             msTitolo);
}

// The lock's key joins the window name, the scratch-row key and the terminal, so m_sel must
// already hold gsIdPrgReg and gsTerminaleReg. The lock stays in m_unaPerTerminale until
// ScaricaRegistro drops it; a failed attempt drops it at once and the load is refused.
bool FinestraRegistroIva::UnaPerTerminale()
{
    // The scratch rows and the phase are the terminal's: two copies of the window on one terminal
    // would write the same rows.
    m_unaPerTerminale = std::make_unique<BloccoLibro>(
        m_ctx.Db(), m_ctx.Conn(), BloccoLibro::Chiave({msNome, m_sel.gsIdPrgReg, m_sel.gsTerminaleReg}),
        m_sel.gsTerminaleReg);
    if (m_unaPerTerminale->Preso())
        return true;
    // A lock held by another copy and a lock that could not be taken because of an error are told
    // apart, so that the user does not look for a second window that does not exist.
    if (m_unaPerTerminale->Esito() == BloccoLibro::Stato::Occupato)
        Msg(QStringLiteral("Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
    else
        ErroreCaricamento(m_unaPerTerminale->Errore());
    m_unaPerTerminale.reset();
    gbNoRitorno = true;
    return false;
}

// Ends a request that met an unfinished print: one still running is only reported, while a dead
// one opens its recovery with the user and phase it was written under, which may be another
// terminal's. The callers return straight after it.
void FinestraRegistroIva::FermaPer(const RecuperoRegIva::StampaInterrotta &s)
{
    if (s.inCorso) {
        Msg(RegIva::MsgInCorso(s.prefisso, s.detentore));
        return;
    }
    Msg(TestoStampaInterrotta());
    GestioneRecupero(s.utente, s.fase);
}

void FinestraRegistroIva::comSceStam_Click()
{
    SceltaConMargini(50, 60);
}

// The register kind is handled here because changing it also alters the reprint fields and the
// prefix check; the other option groups go to the base class.
void FinestraRegistroIva::OpzioneScelta(const QString &base, int indice)
{
    if (base == u"OptTipoRegistro")
        OptTipoRegistro_Click(indice);
    else
        FinestraLibro::OpzioneScelta(base, indice);
}

void FinestraRegistroIva::ScegliDestinazione()
{
    if (ogSceltaDestinazione)
        ogSceltaDestinazione(*ogOpzSta);
}

bool FinestraRegistroIva::NumeraPagine() const
{
    return CheStaNumPag->isChecked();
}

void FinestraRegistroIva::DopoStampaFine()
{
    LeggiSelezioniSalvate();
    MostraSelezioni();
    oiInDett = -1;
    RestituisciDestinazione();
    FineCorsaStampe();
}

// Opens a run over the books. While obCorsa is true RegistraFileLibro collects the files written,
// so the list is emptied here and shown by FineCorsaStampe as one message instead of one for each
// book.
void FinestraRegistroIva::IniziaCorsaStampe()
{
    m_ciclo.emplace(*this);
    ogOpzSta->obCorsa = true;
    ogOpzSta->osFileCorsa.clear();
    m_fileLibri.clear();
}

void FinestraRegistroIva::RegistraFileLibro(const QString &file)
{
    // The three-argument form of arg fills the places in one pass, so a "%1" inside a heading or a
    // path is not taken for a place to fill.
    if (ogOpzSta->obCorsa && !file.isEmpty())
        m_fileLibri << QStringLiteral("Registro \"%1\" %2: %3")
                           .arg(m_sel.gsPrefCorr, m_sel.gsIntestLibro.trimmed(),
                                QDir::toNativeSeparators(file));
}

void FinestraRegistroIva::FineCorsaStampe()
{
    // The loop marker goes before the test on obCorsa, so it is cleared even when no run of files
    // is open. A second call then finds obCorsa false and shows nothing.
    m_ciclo.reset();
    if (!ogOpzSta->obCorsa)
        return;
    ogOpzSta->obCorsa = false;
    ogOpzSta->osFileCorsa.clear();
    // The list is emptied before the message is shown, so nothing from this run is left for the
    // next. After a failure on the third of four books, the files of the first two are still
    // reported.
    const QStringList libri = std::exchange(m_fileLibri, {});
    if (libri.size() == 1)
        m_ctx.Messaggio(QStringLiteral("La stampa è stata salvata nel file:\r\n") + libri.first(), msTitolo);
    else if (libri.size() > 1)
        m_ctx.Messaggio(QStringLiteral("Le stampe sono state salvate nei file:\r\n") +
                            libri.join(QStringLiteral("\r\n")),
                        msTitolo);
}

void FinestraRegistroIva::RestituisciDestinazione()
{
    if (mbStaVideo) {
        // The destination saved for a print to the screen comes back once, then is forgotten.
        ogOpzSta->oiStaVid = miStaVidPrec;
        mbStaVideo = false;
        VisStaAttuale();
    }
}

// ---- recovery -------------------------------------------------------------------------------

void FinestraRegistroIva::ControllaStampaInterrotta()
{
    Msg(QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO"));
    m_sel.giFaseIniReg = 0;
    QList<RecuperoRegIva::StampaInterrotta> inSospeso;
    if (!LeggiInSospeso(inSospeso))
        return;
    // A print still running on its terminal is only reported; an interrupted one is recovered.
    for (const auto &s : std::as_const(inSospeso)) {
        if (s.inCorso) {
            Msg(RegIva::MsgInCorso(s.prefisso, s.detentore));
            continue;
        }
        GestioneRecupero(s.utente, s.fase);
        if (oiRecupero == -1)
            close();
        // Only the first interrupted print found is recovered in this pass: the entries after it
        // are not looked at and the saved selections are not shown.
        return;
    }
    MostraSelezioniSalvate(m_ctx, m_sel.gsIdPrgReg, m_sel.gsTermAppReg, m_sel.giFaseIniReg);
}

// False means the search failed and the error has already been shown. Callers must then stop,
// since an unread list would look the same as no print in progress.
bool FinestraRegistroIva::LeggiInSospeso(QList<RecuperoRegIva::StampaInterrotta> &inSospeso)
{
    QString errore;
    if (RecuperoRegIva::CercaFase(m_ctx, m_sel.gsIdPrgReg, inSospeso, &errore))
        return true;
    m_ctx.Errore(errore);
    return false;
}

void FinestraRegistroIva::GestioneRecupero(const QString &psUtente, qint16 piFase)
{
    m_sel.giFaseIniReg = piFase;
    MarginiInOpzioni(m_sel.gdMargAltReg, m_sel.gdMargBasReg);
    QString errore;
    // The interrupted print's own selections and book, whichever terminal made it.
    if (RecuperoRegIva::Prepara(m_ctx, m_sel, psUtente, &errore) != 0)
        Msg(errore);
    oiErrore = 0;
    MostraRecupero(new frmStaRegIvaRecupero(this, psUtente));
}

// ---- selections -----------------------------------------------------------------------------

void FinestraRegistroIva::AzzeraSelezioni()
{
    m_sel.Azzera();
    oiErrore = 0;
}

void FinestraRegistroIva::LeggiSelezioni()
{
    m_sel.giTipoStaReg = qint16(IndiceScelto(QStringLiteral("OptTipoStampa"), 3));
    m_sel.gtDataRegDa = UtilComuni::AData(Variant(Txt(10)->text()));
    m_sel.gtDataRegA = UtilComuni::AData(Variant(Txt(20)->text()));
    m_sel.giAnnoReg = UtilComuni::AInteger(Variant(Txt(30)->text()));
    m_sel.gsTipoRegistro = TipoRegistro();
    m_sel.gsPrefissoReg = Txt(40)->text();
    m_sel.giControlloSeq = CheControlloSequenza->isChecked() ? 1 : 0;
    m_sel.giIntestReg = qint16(IndiceScelto(QStringLiteral("OptIntestazione"), 2));
    m_sel.gdMargAltReg = UtilComuni::ADouble(Variant(Txt(50)->text()));
    m_sel.gdMargBasReg = UtilComuni::ADouble(Variant(Txt(60)->text()));
    LeggiOpzioniProprie();
    const int dati = IndiceScelto(QStringLiteral("OptDati"), 3);
    // Exactly one flag is set for a chosen option: the second one, "Reg.+Prot.", gives 0, 1, 0.
    m_sel.giDatiInStampa1 = dati == 0;
    m_sel.giDatiInStampa2 = dati == 1;
    m_sel.giDatiInStampa3 = dati == 2;
    m_sel.giOrientReg = qint16(IndiceScelto(QStringLiteral("OptOrientamento"), 2));
    // The restart counts only while the reprint group is enabled. Otherwise protocol and date go
    // back to 0 and empty, which RipresaRegIva reads as a start from the first document; values
    // left from an earlier reprint would make this print begin part way through the book.
    if (FrmRistampa->isEnabled()) {
        m_sel.gsPrefRistampa = Txt(70)->text();
        m_sel.glNumRistampa = UtilComuni::ALong(Variant(Txt(80)->text()));
        m_sel.gtDataRistampa = UtilComuni::AData(Variant(Txt(90)->text()));
    } else {
        m_sel.gsPrefRistampa.clear();
        m_sel.glNumRistampa = 0;
        m_sel.gtDataRistampa = Data::Vuota();
    }
}

void FinestraRegistroIva::MostraSelezioni()
{
    // The saved print type is shown again only for an interrupted print (phases 1 to 3). With no
    // phase, or with saved selections (100), the window goes back to "Prestampa", so a final print
    // or a reprint has to be chosen anew.
    if (m_sel.giFaseIniReg != 0 && m_sel.giFaseIniReg != 100) {
        Scegli(QStringLiteral("OptTipoStampa"), m_sel.giTipoStaReg);
    } else {
        Scegli(QStringLiteral("OptTipoStampa"), 0);
        FrmRistampa->setEnabled(false);
        m_sel.giTipoStaReg = 0;
    }
    Txt(10)->setText(UtilComuni::Formatta(Variant(m_sel.gtDataRegDa), QStringLiteral("dd/mm/yyyy")));
    Txt(20)->setText(UtilComuni::Formatta(Variant(m_sel.gtDataRegA), QStringLiteral("dd/mm/yyyy")));
    // The year is padded to four digits: 2024 stays "2024" and 0 shows as "0000".
    Txt(30)->setText(QStringLiteral("%1").arg(m_sel.giAnnoReg, 4, 10, QLatin1Char('0')));
    MostraTipoRegistro(m_sel.gsTipoRegistro.toUpper());
    Txt(40)->setText(m_sel.gsPrefissoReg);
    if (!m_sel.gsPrefissoReg.isEmpty())
        LeggiUltProtStampato();
    CheControlloSequenza->setChecked(m_sel.giControlloSeq == 1);
    // The group has two options, so a saved value outside 0 to 1 is brought to the nearer end: 5
    // selects the second and -1 the first.
    Scegli(QStringLiteral("OptIntestazione"), qBound<int>(0, m_sel.giIntestReg, 1));
    Txt(50)->setText(Numero(m_sel.gdMargAltReg));
    Txt(60)->setText(Numero(m_sel.gdMargBasReg));
    MarginiInOpzioni(m_sel.gdMargAltReg, m_sel.gdMargBasReg);
    MostraOpzioniProprie();
    Opzione(QStringLiteral("OptOrientamento"), m_sel.giOrientReg != 0 ? 1 : 0)->setChecked(true);
    FrmRistampa->setEnabled(m_sel.giTipoStaReg == 2);
}

// ---- controls -------------------------------------------------------------------------------

void FinestraRegistroIva::CreaTipoEDate(QGridLayout *griglia, int &riga, const QStringList &tipi)
{
    // riga comes in as the first free grid row and goes out as the next one. It is increased with
    // the last cell placed on a row, so a widget added to an existing row must go before that
    // increase.
    griglia->addWidget(
        GruppoOpzioni(QStringLiteral("FrmTipoStampa"), QStringLiteral("OptTipoStampa"),
                      QStringLiteral("Tipo di Stampa:"),
                      {QStringLiteral("Prestampa"), QStringLiteral("Stampa"), QStringLiteral("Ristampa")}, 0),
        riga++, 0, 1, 4);
    LabDate = Etichetta(QStringLiteral("Registrazione:  data dal:"), QStringLiteral("LabDate"));
    griglia->addWidget(LabDate, riga, 0);
    griglia->addWidget(Campo(10, this), riga, 1);
    griglia->addWidget(Etichetta(QStringLiteral("al:")), riga, 2);
    griglia->addWidget(Campo(20, this), riga++, 3);
    griglia->addWidget(Etichetta(QStringLiteral("Anno:")), riga, 0);
    griglia->addWidget(Campo(30, this), riga++, 1);
    griglia->addWidget(GruppoOpzioni(QStringLiteral("FrmTipoRegistro"), QStringLiteral("OptTipoRegistro"),
                                     QStringLiteral("Tipo di Registro:"), tipi, 0),
                       riga++, 0, 1, 4);
}

void FinestraRegistroIva::CreaPrefisso(QGridLayout *griglia, int &riga)
{
    griglia->addWidget(Etichetta(QStringLiteral("Prefisso:")), riga, 0);
    griglia->addWidget(Campo(40, this), riga++, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Num. e data ultimo protocollo stampato sul registro:")),
                       riga, 0, 1, 2);
    labNumUltimo = Etichetta(QString(), QStringLiteral("labNumUltimo"));
    labDataUltimo = Etichetta(QString(), QStringLiteral("labDataUltimo"));
    labNumUltimo->setStyleSheet(QStringLiteral("color: blue"));
    labDataUltimo->setStyleSheet(QStringLiteral("color: blue"));
    griglia->addWidget(labNumUltimo, riga, 2);
    griglia->addWidget(labDataUltimo, riga++, 3);
    CheControlloSequenza = new QCheckBox(QStringLiteral("Controllo sequenza"), this);
    CheControlloSequenza->setObjectName(QStringLiteral("CheControlloSequenza"));
    griglia->addWidget(CheControlloSequenza, riga++, 0, 1, 2);
}

void FinestraRegistroIva::CreaDatiOrientamento(QGridLayout *griglia, int &riga)
{
    // Both groups share one row, two columns each; only the second moves riga on.
    griglia->addWidget(
        GruppoOpzioni(
            QStringLiteral("FrmDatiinstampa"), QStringLiteral("OptDati"), QStringLiteral("Dati in stampa:"),
            {QStringLiteral("Prot.+Doc."), QStringLiteral("Reg.+Prot."), QStringLiteral("Reg.+Doc.")}, 0),
        riga, 0, 1, 2);
    griglia->addWidget(GruppoOpzioni(QStringLiteral("FrmOrientamento"), QStringLiteral("OptOrientamento"),
                                     QStringLiteral("Orientamento:"),
                                     {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1),
                       riga++, 2, 1, 2);
}

QGroupBox *FinestraRegistroIva::CreaRistampa(const QString &titolo)
{
    FrmRistampa = new QGroupBox(titolo, this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    if (!titolo.isEmpty())
        FrmRistampa->setStyleSheet(QStringLiteral("QGroupBox { color: red }"));
    auto *lr = new QHBoxLayout(FrmRistampa);
    lr->addWidget(new QLabel(QStringLiteral("Prefisso e Nr. ultimo protocollo stampato:"), FrmRistampa));
    lr->addWidget(Campo(70, FrmRistampa));
    lr->addWidget(Campo(80, FrmRistampa));
    lr->addWidget(new QLabel(QStringLiteral("del"), FrmRistampa));
    lr->addWidget(Campo(90, FrmRistampa));
    // The fields lie inside the group, so disabling it disables them all. It starts disabled to
    // match "Prestampa"; OptTipoStampa_Click and MostraSelezioni enable it for a reprint. The
    // caller has to place the returned group in its layout.
    FrmRistampa->setEnabled(false);
    return FrmRistampa;
}

// ---- load and unload ------------------------------------------------------------------------

bool FinestraRegistroIva::CaricaRegistro(qint32 contestoAiuto)
{
    HelpContextID = contestoAiuto;
    msCaption = CaptionBase();
    oiInDett = -1;
    try {
        mbStaVideo = false;
        CaricaOpzioni(oiAbilRW);
        mbNcAcqNoSepar =
            Uguale(m_ctx.libro.ParPers(QStringLiteral("PN"), QStringLiteral("NcAcqSepar"), QString()), "N");
        // The reset also zeroes the margins, so the values from the print options are copied into
        // m_sel after it and not before.
        AzzeraSelezioni();
        m_sel.gdMargAltReg = ogOpzSta->oiFisMrAlt;
        m_sel.gdMargBasReg = ogOpzSta->oiFisMrBas;
        Txt(50)->setText(Numero(m_sel.gdMargAltReg));
        Txt(60)->setText(Numero(m_sel.gdMargBasReg));
        oiRecupero = -1;
        // The year proposed is that of the working date, or today's when no valid working date is
        // set.
        const QDate lavoro = gtDataLav.isValid() ? gtDataLav : QDate::currentDate();
        Txt(30)->setText(QString::number(lavoro.year()));
        labDataUltimo->clear();
        labNumUltimo->clear();
        FrmRistampa->setEnabled(false);
        // These keys must be complete before UnaPerTerminale below, which builds the lock from
        // them. msTerminale keeps the terminal's own code so that DopoStampa can put gsTermAppReg
        // back after a book.
        m_sel.gsTerminaleReg = osNomeTerminale;
        m_sel.gsIdPrgReg = SelRegIva::ComponiIdPrg(osKeySec(), osSuffissoChiave);
        m_sel.gsTermAppReg = m_sel.gsTerminaleReg;
        msTerminale = m_sel.gsTermAppReg;
        msStaPagFisc =
            m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
        // Applies the heading option's effect on page numbering by hand. It needs msStaPagFisc,
        // read just above, to decide whether the box starts ticked.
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

void FinestraRegistroIva::ScaricaRegistro(bool &annulla)
{
    FinestraPrincipale::Form_Unload(annulla);
    // A cancelled unload leaves the window open, so it must keep its preview and its terminal
    // lock.
    if (annulla)
        return;
    if (obFattoVis) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->close();
    }
    m_unaPerTerminale.reset();
}

// ---- a print request ------------------------------------------------------------------------

void FinestraRegistroIva::StampaRichiesta()
{
    // A run over the books spans several windows and events, so a new request can arrive while one
    // is open; it is dropped without a message, since it would replace m_libri and m_sel under the
    // running loop.
    if (CicloInCorso())
        return;
    if (StampaBase::oiStaAtt() == 1) {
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
        Msg(PrefissoNonValido());
        return;
    }
    // Without a heading the user must give both margins, and 0 counts as not given: 12 above and 0
    // below is refused.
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

    // The checks above read the fields, those below read m_sel, so the copy has to happen here. A
    // request refused further down leaves m_sel holding the new values.
    LeggiSelezioni();

    // A reprint of a receipts register by protocol needs both the number and the date of the last
    // receipt printed. With 30 typed and no date, the request stops and the focus goes to field
    // 90; with neither typed it goes on from the first document.
    if (m_sel.giTipoStaReg == 2) {
        if (const auto manca = RipresaRegIva::Incompleta(m_sel, RegistriMargine());
            manca != RipresaRegIva::Mancante::Nulla) {
            Msg(RipresaRegIva::MsgIncompleta(m_sel, manca));
            UtilComuni::RiportaFuoco(manca == RipresaRegIva::Mancante::Protocollo ? Txt(80) : Txt(90));
            return;
        }
    }

    if (m_sel.giTipoStaReg != 2 && m_sel.giControlloSeq == 1) {
        QString testo;
        int risultato = 0;
        ControllaSequenza(testo, risultato);
        // An error of the check is a fault too: the sequence was not shown to be right.
        if (risultato == 1) {
            // A fault in the sequence is a question for a trial print, which changes nothing if
            // the user goes on, and a refusal for a final one. Reprints never get here.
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
    if (!LeggiInSospeso(inSospeso))
        return;
    // This pass needs only the terminal, so it runs before any book is read. The pass further down
    // compares books and has to wait until m_libri is filled.
    for (const auto &s : std::as_const(inSospeso)) {
        if (s.utente.compare(m_sel.gsTermAppReg, Qt::CaseInsensitive) == 0) {
            FermaPer(s);
            return;
        }
    }

    m_libri.clear();
    if (m_sel.giTipoStaReg == 2 || !m_sel.gsPrefissoReg.isEmpty()) {
        // A typed prefix is one book, also without entries (the margin-scheme window prints the
        // summary of a period without sales so). The book's prefix compares without case.
        LibroRegIva libro;
        // The prefix typed for the request wins; a reprint without one takes the prefix of the
        // last protocol printed. With field 40 empty and "v1" in field 70, the book is "V1".
        libro.prefisso =
            (m_sel.gsPrefissoReg.isEmpty() ? m_sel.gsPrefRistampa : m_sel.gsPrefissoReg).toUpper();
        LeggiLibro(libro.prefisso, libro);
        m_libri << libro;
    } else {
        CaricaPrefissi();
    }
    for (const auto &s : std::as_const(inSospeso)) {
        for (const LibroRegIva &libro : std::as_const(m_libri)) {
            // The same book, or the same pages: a print of another book on this one's counter.
            const QString pagine =
                PagineLibro::LibroRegistro(m_ctx.libro, m_sel.giAnnoReg, m_sel.gsTipoRegistro, libro.prefisso)
                    .pref;
            if (s.StessoLibro(m_sel.giAnnoReg, m_sel.gsTipoRegistro, libro.prefisso) ||
                s.NumeraLibro(m_sel.giAnnoReg, m_sel.gsTipoRegistro, pagine)) {
                FermaPer(s);
                // The request is given up, so its books are dropped as well and no later step can
                // print them.
                m_libri.clear();
                return;
            }
        }
    }

    // The phase is among the values SelRegIva saves, as "Fase", so it is set to 0 (no print in
    // progress) before the selections are written.
    m_sel.giFaseReg = 0;
    if (SalvaSelezioni() != 0)
        return;

    // Tested after saving, so the selections are kept even when the period has no book.
    // StampaCiclo relies on this test, because it takes the first book without checking the list.
    if (m_libri.isEmpty()) {
        Msg(TestoSenzaMovimenti());
        return;
    }
    miLibroCorr = 0;
    IniziaCorsaStampe();
    StampaCiclo();
}

void FinestraRegistroIva::ControllaSequenza(QString &psMsg, int &piRisultato)
{
    FunVarie::Clessidra(true);
    const ControlloSequenza::Esito esito =
        ControlloSequenza::Controlla(m_ctx, m_sel, mbNcAcqNoSepar, RegistriMargine());
    FunVarie::Clessidra(false);
    psMsg = esito.msg;
    piRisultato = esito.risultato;
}

void FinestraRegistroIva::CaricaPrefissi()
{
    FunVarie::Clessidra(true);
    m_libri = LibriConMovimenti();
    FunVarie::Clessidra(false);
}

void FinestraRegistroIva::cmdStaVid_Click()
{
    // The question is asked for every type except "Prestampa", so a reprint to the screen has to
    // be confirmed too.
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
    if (!Scaricata() && !CicloInCorso())
        RestituisciDestinazione();
}

// ---- the loop over the books ----------------------------------------------------------------

void FinestraRegistroIva::StampaCiclo()
{
    // miLibroCorr must be a valid index: StampaRichiesta starts it at 0 on a list that is not
    // empty, and DopoStampa checks the size before increasing it. The reference points into
    // m_libri, which must not change while this method uses it.
    const LibroRegIva &libro = m_libri.at(miLibroCorr);
    m_sel.gsPrefCorr = libro.prefisso;
    m_sel.gsIntestLibro = libro.intestazione;
    m_sel.gsAttivitaLibro = libro.attivita;
    oiInDett = 1;
    // Worked out once the book is in m_sel, and kept in a member because the print starts later,
    // in DopoStampa, which passes it on as the book whose page counter is continued.
    msPrefPagine = PrefissoPagine();
    m_altDat = NuovaFinestraAltriDati();
    m_altDat->osKeySec = osKeySec();
    m_altDat->Carica();
    m_altDat->LabPrefisso()->setText(QStringLiteral("Stampa prefisso ") + m_sel.gsPrefCorr +
                                     QStringLiteral(" ") + libro.intestazione);
    MostraLibroAltriDati(libro);
    // The window stays disabled while the further data are open, so no second request can be made
    // from it; DopoStampa enables it again.
    setEnabled(false);
    FinestreModali::MostraSopra(m_altDat, this);
}

void FinestraRegistroIva::DopoStampa()
{
    // oiSalta at 0 prints the book and any other value skips it. With no further-data window there
    // is nothing confirmed, so the book counts as skipped.
    const int salta = m_altDat ? m_altDat->oiSalta : 1;
    if (m_altDat) {
        m_altDat->hide();
        // deleteLater puts the deletion off until control is back in the event loop, because this
        // call may come from a handler of that same window.
        m_altDat->deleteLater();
        m_altDat = nullptr;
    }
    setEnabled(true);
    show();
    QCoreApplication::processEvents();
    activateWindow();

    if (salta == 0) {
        // The pages continue the counter of the book msPrefPagine names.
        const int esito = StampaLibroRegistro([this] { return StampaLibroRecupero(); }, msPrefPagine);
        // Unloaded while the book's preview was open: nothing more runs on the window.
        if (Scaricata())
            return;
        // A failed book ends the whole run: the books after it are not offered. The screen
        // destination is given back and the files already written are listed, as at a normal end.
        if (esito != 0) {
            oiInDett = -1;
            RestituisciDestinazione();
            FineCorsaStampe();
            return;
        }
        // The next book must use this terminal's own rows again, whichever terminal's rows the
        // print just done was reading.
        m_sel.gsTermAppReg = msTerminale;
    }
    // Tested again for the skipped book, which does not pass the test above: the events processed
    // earlier may have unloaded the window.
    if (Scaricata())
        return;
    // With three books the indexes are 0, 1 and 2; at 2 the sum reaches 3 and the run closes. A
    // skipped book moves the index on like a printed one.
    if (miLibroCorr + 1 >= m_libri.size()) {
        DopoStampaFine();
    } else {
        ++miLibroCorr;
        StampaCiclo();
    }
}

// The margins go into the print options before the launch, since the print reads them there. The
// file name is read inside the callback, when it runs, and not at the time of this call.
EsitoStampa FinestraRegistroIva::StampaLibroCorrente(StampaBase &stampa,
                                                     const std::function<EsitoStampa()> &lancio)
{
    MarginiInOpzioni(m_sel.gdMargAltReg, m_sel.gdMargBasReg);
    return AvviaConAnteprima(stampa, lancio, [&] { RegistraFileLibro(stampa.osFileScritto()); });
}

// ---- options and fields ---------------------------------------------------------------------

void FinestraRegistroIva::OptIntestazione_Click(int indice)
{
    // A book without heading has no page numbers, so the box is cleared and locked. Going back to
    // a heading sets it from the StaPagFisc setting, which replaces a tick the user had changed.
    if (indice == 1) {
        CheStaNumPag->setChecked(false);
        CheStaNumPag->setEnabled(false);
    } else {
        CheStaNumPag->setEnabled(true);
        CheStaNumPag->setChecked(Uguale(msStaPagFisc, "S"));
    }
}

// A reprint enables its fields and proposes the prefix of the current register kind. Any other
// type empties them, so an old restart does not come back when the group is enabled again.
void FinestraRegistroIva::OptTipoStampa_Click(int indice)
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
}

void FinestraRegistroIva::TipoRegistroScelto(bool corrispettivi)
{
    if (FrmRistampa->isEnabled()) {
        // Only receipts registers restart by date as well as by number, so for the other kinds the
        // date is emptied and locked.
        Txt(90)->setEnabled(corrispettivi);
        if (!corrispettivi)
            Txt(90)->clear();
    }
    if (Opzione(QStringLiteral("OptTipoStampa"), 2)->isChecked())
        AggUltProt();
    // The prefixes allowed depend on the register kind, so the one already typed is checked again
    // as if the user had just left the field.
    txt_LostFocus(40);
}

// The letters follow the order of the options, and a window with fewer kinds uses the first ones.
// MostraTipoRegistro and the parameter tables in AggUltProt and ElencoPrefissi use the same order,
// so a change here must be made in all of them.
QString FinestraRegistroIva::TipoRegistro() const
{
    static const char *const tipi[] = {"V", "A", "C"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), TipiRegistro());
    return tipo >= 0 ? QLatin1String(tipi[tipo]) : QString();
}

void FinestraRegistroIva::MostraTipoRegistro(const QString &tipo)
{
    const int indice = tipo == u"V" ? 0 : tipo == u"A" ? 1 : tipo == u"C" ? 2 : -1;
    // A kind this window does not offer leaves the choice as it is: "C" gives 2, which a window
    // with two kinds rejects.
    if (indice >= 0 && indice < TipiRegistro())
        Scegli(QStringLiteral("OptTipoRegistro"), indice);
}

void FinestraRegistroIva::AggUltProt()
{
    static const char *const parametri[] = {"Ditta.RegIvaVen", "Ditta.RegIvaAcq", "Ditta.RegIvaCorr"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), TipiRegistro());
    if (tipo >= 0)
        Txt(70)->setText(m_ctx.libro.Param(QLatin1String(parametri[tipo])));
}

QString FinestraRegistroIva::ElencoPrefissi() const
{
    static const char *const parametri[] = {"Ditta.EleRegIvaVen", "Ditta.EleRegIvaAcq",
                                            "Ditta.EleRegIvaCorr"};
    const int tipo = IndiceScelto(QStringLiteral("OptTipoRegistro"), TipiRegistro());
    return tipo >= 0 ? m_ctx.libro.Param(QLatin1String(parametri[tipo])) : QString();
}

// Returns 1 when a row was found, 0 when there is none and -1 when the year is 0 or the read
// failed. The year is put before valori, so the first placeholder in sql must be the year. The
// optional riga gets the recordset while it is still open, to read further columns; it must not
// close it.
int FinestraRegistroIva::MostraUltProt(const QString &sql, const QList<Variant> &valori,
                                       const std::function<void(DbRecordset &, const QString &)> &riga)
{
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(30)->text()));
    if (anno == 0)
        return -1;
    // Cleared before the read, so that a book without a row, or a failed read, does not leave the
    // previous book's figures on show. A year of 0 returns earlier and leaves them.
    labDataUltimo->clear();
    labNumUltimo->clear();
    DbRecordset rs;
    const QString h = rs.Apri(m_ctx.Db(), m_ctx.Conn(), sql, QList<Variant>{Variant(double(anno))} + valori);
    if (h.isEmpty()) {
        Msg(QStringLiteral("Errore durante la lettura dei libri iva"));
        return -1;
    }
    int trovato = 0;
    if (!rs.Vuoto(h)) {
        labDataUltimo->setText(
            UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataUltDocStam")))),
                                 QStringLiteral("dd/mm/yyyy")));
        labNumUltimo->setText(rs.CampoNull(h, QStringLiteral("UltDocStam")).toString());
        if (riga)
            riga(rs, h);
        trovato = 1;
    }
    rs.Chiudi(h);
    return trovato;
}

void FinestraRegistroIva::txt_GotFocus(int indice)
{
    if (indice == 30)
        UtilComuni::EntraCampo(Txt(indice), 3);
    else if (indice == 40)
        UtilComuni::EntraCampo(Txt(indice), 10);
    else if (indice == 80)
        UtilComuni::EntraCampo(Txt(indice), 4);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FinestraRegistroIva::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 10:
    case 20:
    case 90:
        FunVarie::CtrData(t, -2);
        // A valid start date also sets the year, over any year typed before: 15/03/2024 puts 2024
        // in field 30. An empty date leaves the year alone.
        if (indice == 10 && !Data::EVuota(UtilComuni::AData(Variant(t->text()))))
            Txt(30)->setText(QString::number(UtilComuni::AData(Variant(t->text())).year()));
        break;
    case 30:
        if (!InErrore(t))
            LeggiUltProtStampato();
        break;
    case 40:
        if (!t->text().trimmed().isEmpty()) {
            const bool inElenco = ElencoPrefissi().contains(t->text(), Qt::CaseInsensitive);
            Colori::ImpostaBackColor(t, inElenco ? glColFinestra : glColErrore);
            // The prefix is judged twice: first against the company's list, then, once its last
            // protocol has been read, by LibroPrefissoValido. The second colour replaces the
            // first, so a listed prefix can still end up marked as an error.
            if (inElenco) {
                LeggiUltProtStampato();
                Colori::ImpostaBackColor(t, LibroPrefissoValido() ? glColFinestra : glColErrore);
            }
        } else {
            // An empty prefix is valid, as it asks for all the books, but then there is no single
            // last protocol to show.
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

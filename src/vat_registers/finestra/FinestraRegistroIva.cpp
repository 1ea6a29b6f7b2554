/*
 * Drives a register print window, with the derived window supplying the controls and the kind of
 * books. When the start-up timer fires, it looks for prints left in progress: an interrupted one
 * is handed to the recovery window, otherwise the saved selections are loaded and shown. All the
 * steps share m_sel, which is filled from the controls, saved, read back and shown again, while
 * ogOpzSta carries margins and destination. A request's run over several books goes from
 * IniziaCorsaStampe through one RegistraFileLibro for each file to FineCorsaStampe, which
 * DopoStampaFine calls last.
 */
#include "FinestraRegistroIva.h"

#include "Colori.h"
#include "Data.h"
#include "FrmSceltaStam.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "UtilComuni.h"
#include "frmMsgCom.h"
#include "frmStaRegIvaRecupero.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <utility>

// ogOpzSta is still empty after construction and must be set before margins, destination or a run
// are touched, because those methods dereference it unchecked. The two functions set here are
// defaults that a caller can replace.
FinestraRegistroIva::FinestraRegistroIva(const QString &nome, const QString &titolo,
                                         const ContestoRegIva &contesto, QWidget *parent)
    : FinestraPrincipale(nome, titolo, parent), m_ctx(contesto), msNome(nome), msTitolo(titolo)
{
    ogSceltaDestinazione = [this](OpzSta &opz) { FrmSceltaStam::Apri(opz, this); };
    ogAnteprimaAperta = [] { return GlobaliStampa::Attuale().giVisAttiva == -1; };
}

FinestraRegistroIva::~FinestraRegistroIva()
{
    // The QPointer turns null by itself if the recovery window is destroyed first, and deleting
    // null does nothing.
    delete m_recupero;
}

bool FinestraRegistroIva::Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// With the default rounding mode 12.5 gives 12 and 13.5 gives 14. The value must fit in 16 bits.
qint16 FinestraRegistroIva::AInteroPari(double valore)
{
    // Halves go to the even neighbour, as the options' conversion does.
    return qint16(std::nearbyint(valore));
}

QString FinestraRegistroIva::Numero(double valore)
{
    return UtilComuni::ConvertiTipo(Variant(valore), UtilComuni::TipoTesto).toString();
}

// A field's error state is kept only in its background colour, so repainting the field in another
// colour also clears its error.
bool FinestraRegistroIva::InErrore(const QWidget *campo)
{
    return Colori::BackColor(campo) == glColErrore;
}

// Buttons are found by object name, group and index together, as in "OptDati(1)"; the answer is
// null when no such button exists.
QRadioButton *FinestraRegistroIva::Opzione(const QString &nome, int indice) const
{
    return findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(nome).arg(indice));
}

// Indices 0 to quanti - 1 must all have a button, since the result of Opzione is used without a
// test. With no button chosen the answer is -1, which LeggiSelezioni stores as it is.
int FinestraRegistroIva::IndiceScelto(const QString &nome, int quanti) const
{
    for (int i = 0; i < quanti; ++i) {
        if (Opzione(nome, i)->isChecked())
            return i;
    }
    return -1;
}

void FinestraRegistroIva::Scegli(const QString &nome, int indice)
{
    // Choosing an option in code runs its handler, as a click does.
    QRadioButton *o = Opzione(nome, indice);
    if (!o || (o->isChecked() && !RipeteSceltaFatta()))
        return;
    // setChecked does not emit clicked, so the handler is called by group name below. A group not
    // named there, such as OptDati, only changes its button.
    o->setChecked(true);
    if (nome == u"OptTipoStampa")
        OptTipoStampa_Click(indice);
    else if (nome == u"OptTipoRegistro")
        OptTipoRegistro_Click(indice);
    else if (nome == u"OptIntestazione")
        OptIntestazione_Click(indice);
}

int FinestraRegistroIva::Msg(const QString &testo, const QStringList &pulsanti)
{
    return frmMsgCom::msgCom(testo, pulsanti.value(0),
                             pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt,
                             pulsanti.size() > 2 ? std::optional<QString>(pulsanti.at(2)) : std::nullopt,
                             msTitolo);
}

bool FinestraRegistroIva::UnaPerTerminale()
{
    // The scratch rows and the phase are the terminal's: two copies of the window on one terminal
    // would write the same rows.
    m_unaPerTerminale = std::make_unique<BloccoLibro>(
        m_ctx.Db(), m_ctx.Conn(), BloccoLibro::Chiave({msNome, m_sel.gsIdPrgReg, m_sel.gsTerminaleReg}),
        m_sel.gsTerminaleReg);
    // The lock object stays in the member after success, so the terminal remains taken for as long
    // as the window holds it.
    if (m_unaPerTerminale->Preso())
        return true;
    if (m_unaPerTerminale->Esito() == BloccoLibro::Stato::Occupato)
        Msg(QStringLiteral("Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
    else
        ErroreCaricamento(m_unaPerTerminale->Errore());
    m_unaPerTerminale.reset();
    gbNoRitorno = true;
    return false;
}

void FinestraRegistroIva::keyPressEvent(QKeyEvent *evento)
{
    // Enter moves on, as in every window of the program; it never presses a button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Shift+Enter goes back to the previous field.
        focusNextPrevChild(!(evento->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (evento->key() == Qt::Key_Escape)
        return;
    FinestraPrincipale::keyPressEvent(evento);
}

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
    // The dialog works on ogOpzSta, not on the text boxes, so margins just typed are copied in
    // before it opens and copied back afterwards.
    ogOpzSta->oiFisMrAlt = UtilComuni::AInteger(Variant(Txt(50)->text()));
    ogOpzSta->oiFisMrBas = UtilComuni::AInteger(Variant(Txt(60)->text()));
    ScegliDestinazione();
    VisStaAttuale();
    Txt(50)->setText(QString::number(ogOpzSta->oiFisMrAlt));
    Txt(60)->setText(QString::number(ogOpzSta->oiFisMrBas));
}

void FinestraRegistroIva::ComChiudi_Click()
{
    close();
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

void FinestraRegistroIva::TimSel_Timer()
{
    // Stopped before the check starts, so that one start of the timer gives one check, even if the
    // check waits on its messages.
    TimSel->stop();
    ControllaStampaInterrotta();
}

void FinestraRegistroIva::DopoStampaFine()
{
    LeggiSelezioniSalvate();
    MostraSelezioni();
    oiInDett = -1;
    RestituisciDestinazione();
    FineCorsaStampe();
}

void FinestraRegistroIva::IniziaCorsaStampe()
{
    ogOpzSta->obCorsa = true;
    ogOpzSta->osFileCorsa.clear();
    m_fileLibri.clear();
}

// The three texts are put in by a single arg call, so a "%2" inside a title or a path stays as
// written. Outside a run, or with an empty file name, nothing is noted.
void FinestraRegistroIva::RegistraFileLibro(const QString &file)
{
    if (ogOpzSta->obCorsa && !file.isEmpty())
        m_fileLibri << QStringLiteral("Registro %1 %2: %3")
                           .arg(m_sel.gsPrefCorr, m_sel.gsIntestLibro.trimmed(),
                                QDir::toNativeSeparators(file));
}

void FinestraRegistroIva::FineCorsaStampe()
{
    // A second call finds obCorsa already false and shows no message again.
    if (!ogOpzSta->obCorsa)
        return;
    ogOpzSta->obCorsa = false;
    ogOpzSta->osFileCorsa.clear();
    // The list is emptied before any message appears, so the next run cannot inherit these files.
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
    QString errore;
    // When the search fails the method ends here, before any saved selections are loaded.
    if (!RecuperoRegIva::CercaFase(m_ctx, m_sel.gsIdPrgReg, inSospeso, &errore)) {
        m_ctx.Errore(errore);
        return;
    }
    // A print still running on its terminal is only reported; an interrupted one is recovered.
    for (const auto &s : std::as_const(inSospeso)) {
        if (s.inCorso) {
            Msg(RegIva::MsgInCorso(s.prefisso, s.detentore));
            continue;
        }
        // Only the first interrupted print found is recovered; the return below leaves later ones
        // untouched and skips loading the saved selections.
        GestioneRecupero(s.utente, s.fase);
        if (oiRecupero == -1)
            close();
        return;
    }
    const auto salvate =
        RecuperoRegIva::SelezioniSalvate(m_ctx, m_sel.gsIdPrgReg, m_sel.gsTermAppReg, &errore);
    // Two answers are told apart: no value means that the read failed, while a false value means
    // there is nothing saved and the controls stay as they are.
    if (!salvate) {
        m_ctx.Errore(errore);
        return;
    }
    if (*salvate) {
        // MostraSelezioni treats phase 100 like 0, so the saved selections come back as a
        // preliminary print even if they were saved from another type.
        m_sel.giFaseIniReg = 100;
        LeggiSelezioniSalvate();
        MostraSelezioni();
        Scegli(QStringLiteral("OptTipoStampa"), 0);
        FrmRistampa->setEnabled(false);
    }
}

void FinestraRegistroIva::GestioneRecupero(const QString &psUtente, qint16 piFase)
{
    m_sel.giFaseIniReg = piFase;
    ogOpzSta->oiFisMrAlt = AInteroPari(m_sel.gdMargAltReg);
    ogOpzSta->oiFisMrBas = AInteroPari(m_sel.gdMargBasReg);
    QString errore;
    // The interrupted print's own selections and book, whichever terminal made it.
    if (RecuperoRegIva::Prepara(m_ctx, m_sel, psUtente, &errore) != 0)
        Msg(errore);
    oiErrore = 0;
    m_recupero = new frmStaRegIvaRecupero(this, psUtente);
    oiRecupero = 1;
    // The window stays disabled while the recovery works on the same m_sel; DopoRecupero enables
    // it again.
    setEnabled(false);
    m_recupero->show();
}

void FinestraRegistroIva::DopoRecupero()
{
    setEnabled(true);
    oiRecupero = -1;
    // Let go before closing, so the destructor no longer deletes the recovery window.
    m_recupero = nullptr;
    close();
}

// ---- selections -----------------------------------------------------------------------------

void FinestraRegistroIva::AzzeraSelezioni()
{
    m_sel.Azzera();
    oiErrore = 0;
}

void FinestraRegistroIva::LeggiSelezioni()
{
    // The index is the print type that CondizioniRegistro switches on: 1 takes entries in state
    // "E", 2 those in state "S", and other values the preliminary selection.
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
    // At most one of the three flags becomes true; with no button chosen all three are false.
    const int dati = IndiceScelto(QStringLiteral("OptDati"), 3);
    m_sel.giDatiInStampa1 = dati == 0;
    m_sel.giDatiInStampa2 = dati == 1;
    m_sel.giDatiInStampa3 = dati == 2;
    m_sel.giOrientReg = qint16(IndiceScelto(QStringLiteral("OptOrientamento"), 2));
    // Reprint fields in a disabled frame may still hold text. Clearing the values keeps an old
    // date from reaching CondizioniRegistro as a restart point.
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
    // The saved type counts only while a final print's phase is open. With type 2 and phase 3 the
    // type stays 2 and the last line enables the reprint frame; with type 2 and phase 0 it becomes
    // 0 and the frame is disabled.
    if (m_sel.giFaseIniReg != 0 && m_sel.giFaseIniReg != 100) {
        Scegli(QStringLiteral("OptTipoStampa"), m_sel.giTipoStaReg);
    } else {
        Scegli(QStringLiteral("OptTipoStampa"), 0);
        FrmRistampa->setEnabled(false);
        m_sel.giTipoStaReg = 0;
    }
    Txt(10)->setText(UtilComuni::Formatta(Variant(m_sel.gtDataRegDa), QStringLiteral("dd/mm/yyyy")));
    Txt(20)->setText(UtilComuni::Formatta(Variant(m_sel.gtDataRegA), QStringLiteral("dd/mm/yyyy")));
    // Padded to four digits, so year 0 shows as "0000".
    Txt(30)->setText(QStringLiteral("%1").arg(m_sel.giAnnoReg, 4, 10, QLatin1Char('0')));
    MostraTipoRegistro(m_sel.gsTipoRegistro.toUpper());
    Txt(40)->setText(m_sel.gsPrefissoReg);
    if (!m_sel.gsPrefissoReg.isEmpty())
        LeggiUltProtStampato();
    CheControlloSequenza->setChecked(m_sel.giControlloSeq == 1);
    // A saved value outside the two buttons is brought to the nearest one: -1 chooses 0 and 5
    // chooses 1.
    Scegli(QStringLiteral("OptIntestazione"), qBound<int>(0, m_sel.giIntestReg, 1));
    Txt(50)->setText(Numero(m_sel.gdMargAltReg));
    // The box keeps the decimals while the print options take a whole number: 12.5 is shown in
    // full but passed on as 12.
    ogOpzSta->oiFisMrAlt = AInteroPari(m_sel.gdMargAltReg);
    Txt(60)->setText(Numero(m_sel.gdMargBasReg));
    ogOpzSta->oiFisMrBas = AInteroPari(m_sel.gdMargBasReg);
    MostraOpzioniProprie();
    // Any saved value other than 0 chooses button 1, which DatiRegistro reads as portrait once
    // LeggiSelezioni has stored it.
    Opzione(QStringLiteral("OptOrientamento"), m_sel.giOrientReg != 0 ? 1 : 0)->setChecked(true);
    FrmRistampa->setEnabled(m_sel.giTipoStaReg == 2);
}

// Answers 0 when saved and 1 on failure, after the error has been shown, so a caller need not
// report it again.
int FinestraRegistroIva::SalvaSelezioni()
{
    QString errore;
    if (m_sel.Salva(m_ctx.Db(), m_ctx.Conn(), &errore) != 0) {
        frmMsgCom::msgCom(errore);
        return 1;
    }
    return 0;
}

void FinestraRegistroIva::LeggiSelezioniSalvate()
{
    QString errore;
    if (m_sel.Rileggi(m_ctx.Db(), m_ctx.Conn(), &errore) != 0)
        Msg(errore);
}

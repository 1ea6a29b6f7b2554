/*
 * Finishes an interrupted final print from the opener's selections. The constructor turns the
 * phase reached (giFaseIniReg) into the fields shown, enabled and filled in. Proponi works out the
 * first page again as the restart fields are left, and ComProsegui_Click checks the input, writes
 * it into the selections and runs the opener's recovery. The selections are shared with the
 * opener, so what is written here is what its print reads. After construction the opener is
 * reached only through Apritore, which gives null once its window is gone.
 */
#include "frmStaRegIvaRecupero.h"

#include "AziendaUtilFinestre.h"
#include "Colori.h"
#include "Data.h"
#include "FinestraLibro.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IApritoreRecupero.h"
#include "IServiziStampanti.h"
#include "OpzSta.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "RipresaRegIva.h"
#include "StampaLibro.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

frmStaRegIvaRecupero::frmStaRegIvaRecupero(IApritoreRecupero *opener, const QString &utente)
    : FinestraRecuperoLibro(QStringLiteral("frmStaRegIvaRecupero"), QStringLiteral("Registri IVA"),
                            qobject_cast<FinestraLibro *>(opener->Finestra())),
      m_opener(opener)
{
    QVBoxLayout *l = CreaTitolo();

    auto *tipo = new QGroupBox(QStringLiteral("Tipo di Registro:"), this);
    tipo->setObjectName(QStringLiteral("FrmTipoRegistro"));
    auto *lt = new QHBoxLayout(tipo);
    const QStringList tipi{QStringLiteral("Vendite"), QStringLiteral("Acquisti"),
                           QStringLiteral("Corrispettivi")};
    // The kind of register comes from the interrupted print and can't be changed here. The buttons
    // also serve as storage: txt_LostFocus finds them by name to learn which list of prefixes
    // applies.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(tipi.at(i), tipo);
        o->setObjectName(QStringLiteral("OptTipoRegistro(%1)").arg(i));
        o->setEnabled(false);
        lt->addWidget(o);
    }
    l->addWidget(tipo);

    FrmRistampa = new QGroupBox(this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    auto *lr = new QHBoxLayout(FrmRistampa);
    LabPrefisso = new QLabel(QStringLiteral("Prefisso e Nr. ultimo protocollo stampato:"), FrmRistampa);
    LabPrefisso->setObjectName(QStringLiteral("LabPrefisso"));
    lr->addWidget(LabPrefisso);
    lr->addWidget(Campo(10, FrmRistampa));
    lr->addWidget(Campo(20, FrmRistampa));
    LabDel30 = new QLabel(QStringLiteral("del"), FrmRistampa);
    LabDel30->setObjectName(QStringLiteral("LabDel(30)"));
    lr->addWidget(LabDel30);
    lr->addWidget(Campo(30, FrmRistampa));
    l->addWidget(FrmRistampa);

    FrmTrasportatori = new QGroupBox(QStringLiteral("Fatture Trasportatori:"), this);
    FrmTrasportatori->setObjectName(QStringLiteral("FrmTrasportatori"));
    auto *ltr = new QHBoxLayout(FrmTrasportatori);
    auto *labDate = new QLabel(QStringLiteral("Data registrazione sostitutiva:"), FrmTrasportatori);
    labDate->setObjectName(QStringLiteral("LabDate"));
    ltr->addWidget(labDate);
    ltr->addWidget(Campo(40, FrmTrasportatori));
    ltr->addWidget(new QLabel(QStringLiteral("(se lasciata vuota, viene ignorata)"), FrmTrasportatori));
    l->addWidget(FrmTrasportatori);

    auto *lp = new QHBoxLayout;
    CheStaNumPag = new QCheckBox(QStringLiteral("Stampa numero pagina:"), this);
    CheStaNumPag->setObjectName(QStringLiteral("CheStaNumPag"));
    lp->addWidget(CheStaNumPag);
    lp->addWidget(new QLabel(QStringLiteral("Numero prima pagina:"), this));
    lp->addWidget(Campo(50, this));
    l->addLayout(lp);
    CreaNotaFogliTenuti(l);
    auto *label2 = new QLabel(
        QStringLiteral("Occorre premere il pulsante \"Recupero\" per terminare l'elaborazione"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    l->addWidget(label2);

    CreaPulsanti(l);
    labStaAttuale = new QLabel(this);
    labStaAttuale->setObjectName(QStringLiteral("labStaAttuale"));
    l->addWidget(labStaAttuale);
    CollegaTxt();

    // The preparation, from the interrupted print's own selections (already read back by the
    // opener): its register kind, its book and what its phase asks of the user.
    SelRegIva &sel = opener->Sel();
    osKeySec = opener->ChiaveRecupero();
    // The terminal is named only when the interrupted print ran on another one; codes differing
    // only in case count as the same terminal.
    if (utente.compare(opener->TerminaleRecupero(), Qt::CaseInsensitive) != 0) {
        Lab1->setText(QStringLiteral("L'ultima stampa del bollato eseguita dal terminale ") + utente);
        Lab2->setText(QStringLiteral(" risulta interrotta."));
    } else {
        Lab1->setText(QStringLiteral("L'ultima stampa del bollato eseguita risulta interrotta."));
    }
    const QString t = sel.gsTipoRegistro.toUpper();
    // The index is that of the radio buttons, so "c" becomes "C" and ticks button 2. An unknown
    // kind gives -1: no button is ticked and the protocol date stays hidden.
    const int indice = t == u"V" ? 0 : t == u"A" ? 1 : t == u"C" ? 2 : -1;
    if (indice >= 0)
        findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(indice))->setChecked(true);
    // A receipts register is resumed by protocol date.
    Txt(30)->setVisible(indice == 2);
    LabDel30->setVisible(indice == 2);
    const QString prefisso = sel.gsPrefCorr;
    const bool prefissoNoto = !prefisso.trimmed().isEmpty();
    Txt(10)->setText(prefisso);
    // A prefix known from the interrupted print is locked, as the recovery must work on that same
    // book; otherwise the user has to type it.
    Txt(10)->setEnabled(!prefissoNoto);
    // Only phase 2 asks for a last protocol; in phase 1 the field is disabled and Proponi takes 0
    // instead.
    Txt(20)->setEnabled(sel.giFaseIniReg == 2);
    if (sel.giFaseIniReg == 3) {
        // Only the declaration is left: the prefix is shown when known, else nothing is asked.
        LabPrefisso->setText(QStringLiteral("Prefisso:"));
        Txt(20)->setVisible(false);
        Txt(30)->setVisible(false);
        LabDel30->setVisible(false);
        FrmRistampa->setVisible(prefissoNoto);
    }
    FrmTrasportatori->setVisible(false);
    if (prefissoNoto) {
        sel.gsPrefRistampa = prefisso;
        // A book that is not found leaves this one empty, so the carriers' group stays hidden.
        LibroRegIva libro;
        libro.prefisso = prefisso.toUpper();
        opener->LeggiLibro(libro.prefisso, libro);
        FrmTrasportatori->setVisible(libro.trasportatori == u"S");
    }
    CheStaNumPag->setChecked(opener->NumeraPagine());
    // After a recovery that kept sheets of its chain, the restart proposed is where that recovery restarted:
    // nothing those sheets hold is printed again.
    if (sel.giFaseIniReg == 2 && prefissoNoto) {
        std::optional<PagineLibro::FogliTenuti> tenuti;
        QString errore;
        // A failed reading is reported and the window still opens, with the restart fields left
        // for the user to fill in.
        if (!RipresaRegIva::TenutiDallaInterrotta(opener->Contesto(), sel, opener->RegistriMargine(), tenuti,
                                                  &errore)) {
            opener->Contesto().Errore(errore);
        } else if (tenuti) {
            const RipresaRegIva::Inizio ripresa = RipresaRegIva::DellaInterrotta(sel);
            // A restart protocol of 0 stands for none, and the field stays empty rather than
            // showing a number ComProsegui_Click would refuse.
            if (ripresa.ultimo != 0)
                Txt(20)->setText(QString::number(ripresa.ultimo));
            if (indice == 2 && !Data::EVuota(ripresa.data))
                Txt(30)->setText(UtilComuni::Formatta(Variant(ripresa.data), QStringLiteral("dd/mm/yyyy")));
        }
    }
    // The dead print's first page, as it kept it, when the recovery prints: only a proposal, the
    // recovery reads the counter again under the book's lock.
    sel.glPaginaProposta.reset();
    // Runs after the protocol and date fields are filled, because the proposal is worked out from
    // their text.
    Proponi();

    oiNohelp = 0;
    HelpContextID = 50350;
    AziendaUtil::InizioLoadForm(this, false);
    VisStaAttuale();
    AziendaUtil::FineLoadForm(this);
}

// Nothing clears m_opener when the opener's window is destroyed, so the base class's link to that
// window decides whether the pointer may still be used. Callers must stop on null.
IApritoreRecupero *frmStaRegIvaRecupero::Apritore() const
{
    return m_libro ? m_opener : nullptr;
}

// Copies the typed restart into the selections, has the first page worked out from them, and shows
// it with its note. It runs once at construction and again whenever the protocol, date or page
// field is left. Phases other than 1 and 2 have no page to propose, and their selections are left
// alone.
void frmStaRegIvaRecupero::Proponi()
{
    IApritoreRecupero *opener = Apritore();
    if (!opener)
        return;
    SelRegIva &sel = opener->Sel();
    if (sel.giFaseIniReg != 1 && sel.giFaseIniReg != 2)
        return;
    // The last protocol as the recovery will read it: typed only when the dead print was printing.
    const bool stampava = sel.giFaseIniReg == 2;
    sel.glNumRistampa = stampava ? UtilComuni::ALong(Variant(Txt(20)->text())) : 0;
    // isHidden rather than isVisible, because the first call comes from the constructor, when the
    // window is not on screen yet and isVisible would be false even for a receipts register.
    sel.gtDataRistampa =
        stampava && !Txt(30)->isHidden() ? UtilComuni::AData(Variant(Txt(30)->text())) : Data::Vuota();
    // Half a restart proposes nothing: the proposal waits for the other half.
    if (RipresaRegIva::Incompleta(sel, opener->RegistriMargine()) != RipresaRegIva::Mancante::Nulla)
        return;
    // A page the user typed over the proposal stays (the recovery checks it under the lock), and the note
    // follows it.
    const QString campo = Txt(50)->text().trimmed();
    // With 13 proposed before, a field still holding 13 follows the new proposal, while 15 counts
    // as typed and is kept. An emptied field counts as not typed and gets the proposal back.
    const bool digitata = !campo.isEmpty() && !(m_proposta && campo == QString::number(*m_proposta));
    RecuperoRegIva::Proposta proposta;
    QString errore;
    // A typed page is passed along so that the note can refer to it. An error is reported without
    // leaving the method, so the lines below still replace the earlier proposal.
    if (!RecuperoRegIva::PaginaProposta(
            opener->Contesto(), sel, opener->PrefissoPagine(), opener->RegistriMargine(), proposta, &errore,
            digitata ? std::optional<qint32>(UtilComuni::ALong(Variant(campo))) : std::nullopt))
        opener->Contesto().Errore(errore);
    if (proposta.pagina && !digitata)
        Txt(50)->setText(QString::number(*proposta.pagina));
    // Remembered even when the typed page stays in the field, so that the next call compares it
    // with the latest proposal.
    m_proposta = proposta.pagina;
    sel.glPaginaProposta = proposta.pagina;
    // A date of several documents is said beside the note, as the fields it follows are left.
    QStringList nota{proposta.nota, proposta.stessaData};
    // Empty texts are dropped so that the joined note has no blank line.
    nota.removeAll(QString());
    MostraNotaFogliTenuti(nota.join(u'\n'));
}

// All the checks come before the first write to the selections, so input refused here leaves them
// as they were. A refused field keeps the window open for correction; so do a page or restart
// refused by the recovery itself. Any other outcome closes the window.
void frmStaRegIvaRecupero::ComProsegui_Click()
{
    IApritoreRecupero *opener = Apritore();
    if (!opener)
        return;
    SelRegIva &sel = opener->Sel();
    const qint16 fase = sel.giFaseIniReg;
    if (CheStaNumPag->isChecked() && Txt(50)->text().trimmed().isEmpty()) {
        Msg(QStringLiteral("Primo numero di stampa obbligatorio"), QString());
        UtilComuni::RiportaFuoco(Txt(50));
        return;
    }
    // Unlike a wrong field, a print already running can't be corrected here: the opener is told
    // that the recovery failed and the window closes.
    if (StampaLibro::oiStaAtt() == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        opener->RecuperoFallito();
        close();
        return;
    }
    // Phase 3 has only the declaration left and may go on without a prefix.
    if (fase < 3 && Txt(10)->text().trimmed().isEmpty()) {
        Msg(QStringLiteral("Impossibile procedere con il recupero senza indicare il prefisso"));
        return;
    }
    // The colour is the verdict txt_LostFocus left on the prefix when the field was last left.
    if (Colori::BackColor(Txt(10)) == glColErrore) {
        Msg(QStringLiteral("Prefisso non valido"));
        return;
    }
    // An empty protocol passes here and is left to the recovery to judge; a filled field that
    // reads as 0 is refused.
    if (!Txt(20)->text().trimmed().isEmpty() && UtilComuni::ALong(Variant(Txt(20)->text())) == 0) {
        Msg(QStringLiteral("Numero protocollo non valido"));
        return;
    }
    if (!Txt(30)->text().trimmed().isEmpty() && Data::EVuota(UtilComuni::AData(Variant(Txt(30)->text())))) {
        Msg(QStringLiteral("Data protocollo non valida"));
        return;
    }

    sel.glNumRistampa = UtilComuni::ALong(Variant(Txt(20)->text()));
    // In the other phases the restart date already in the selections is kept.
    if (fase == 2)
        sel.gtDataRistampa = UtilComuni::AData(Variant(Txt(30)->text()));
    // The prefix is kept both as typed and in capitals; the book is looked up by the latter.
    sel.gsPrefRistampa = Txt(10)->text();
    sel.gsPrefCorr = Txt(10)->text().toUpper();
    sel.gtDataRegSost =
        FrmTrasportatori->isHidden() ? Data::Vuota() : UtilComuni::AData(Variant(Txt(40)->text()));
    // Starts from the heading and activity already in the selections: a missing book leaves them
    // untouched, so they are written back unchanged instead of being blanked.
    LibroRegIva libro{sel.gsPrefCorr, QString(), sel.gsIntestLibro, sel.gsAttivitaLibro};
    opener->LeggiLibro(sel.gsPrefCorr, libro);
    sel.gsIntestLibro = libro.intestazione;
    sel.gsAttivitaLibro = libro.attivita;
    sel.giNumPagReg = CheStaNumPag->isChecked() ? -1 : 0;
    sel.glPaginaReg = UtilComuni::ALong(Variant(Txt(50)->text()));

    int esito = 0;
    {
        // A print to the screen waits on its preview: the window refuses the program's end and its
        // own close meanwhile, and stays an object until the print has returned, and runs nothing
        // more, should it be unloaded all the same.
        const Forms::Trattieni trattieni(this);
        // Declared after trattieni and so destroyed before it, while the window is still held as
        // an object. The block must end before the close() calls below, which the window would
        // otherwise refuse.
        const RecuperoInCorso inCorso(*this);
        esito = opener->RecuperaLibro(
            sel, [opener] { return opener->StampaLibroRecupero(); }, opener->PrefissoPagine());
        // Tested inside the block, while trattieni still exists. Once the window has been
        // unloaded, neither its fields nor the opener may be touched.
        if (trattieni.Scaricata())
            return;
    }
    // A first page or a restart refused wrote nothing: the window stays for the user to give another.
    if (esito == RegIva::PaginaRifiutata) {
        UtilComuni::RiportaFuoco(Txt(50));
        return;
    }
    if (esito == RegIva::RipresaRifiutata) {
        // Puts the focus on the half of the restart to be given: the date when it is the missing
        // one, the protocol when that is. With neither missing, SenzaProtocollo chooses, and true
        // leads to the date.
        const auto manca = RipresaRegIva::Incompleta(sel, opener->RegistriMargine());
        const bool data = manca == RipresaRegIva::Mancante::Nulla
                              ? RipresaRegIva::SenzaProtocollo(sel, opener->RegistriMargine())
                              : manca == RipresaRegIva::Mancante::Data;
        UtilComuni::RiportaFuoco(data ? Txt(30) : Txt(20));
        return;
    }
    // The two refusals have already returned, so any code other than 0 here is a real failure, and
    // the opener must know before the window closes.
    if (esito != 0)
        opener->RecuperoFallito();
    close();
}

void frmStaRegIvaRecupero::txt_GotFocus(int indice)
{
    if (indice == 20)
        UtilComuni::EntraCampo(Txt(20), 4);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

// Leaving the prefix sets the colour ComProsegui_Click later reads, and shows or hides the
// carriers' date. Leaving the protocol, the date or the page works out the proposal again, after
// the field's own check where it has one.
void frmStaRegIvaRecupero::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 10: {
        if (t->text().trimmed().isEmpty()) {
            Colori::ImpostaBackColor(t, glColErrore);
            break;
        }
        Colori::ImpostaBackColor(t, glColFinestra);
        // In the order of the radio buttons, since the index of the ticked one picks the
        // parameter: 0 sales, 1 purchases, 2 receipts.
        static const char *const parametri[] = {"Ditta.EleRegIvaVen", "Ditta.EleRegIvaAcq",
                                                "Ditta.EleRegIvaCorr"};
        int tipo = -1;
        for (int i = 0; i < 3; ++i) {
            if (findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(i))->isChecked())
                tipo = i;
        }
        IApritoreRecupero *opener = Apritore();
        if (!opener)
            break;
        // With no kind ticked the list is empty, so whatever prefix was typed ends up marked as an
        // error.
        const QString elenco =
            tipo >= 0 ? opener->Contesto().libro.Param(QLatin1String(parametri[tipo])) : QString();
        if (!elenco.contains(t->text(), Qt::CaseInsensitive))
            Colori::ImpostaBackColor(t, glColErrore);
        // Read into an empty book, so that a prefix without one hides the carriers' group instead
        // of keeping the answer for the prefix typed before.
        LibroRegIva libro;
        opener->LeggiLibro(t->text().toUpper(), libro);
        if (libro.trasportatori == u"S") {
            FrmTrasportatori->setVisible(true);
        } else {
            // The substitute date belongs to a carriers' book only.
            FrmTrasportatori->setVisible(false);
            Txt(40)->clear();
        }
        break;
    }
    case 20:
        UtilComuni::EsciCampo(t, 3);
        Proponi();
        break;
    case 30:
        FunVarie::CtrData(t, -2);
        Proponi();
        break;
    case 40:
        FunVarie::CtrData(t, -2);
        break;
    case 50:
        Proponi();
        break;
    default:
        break;
    }
}

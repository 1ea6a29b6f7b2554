/*
 * Drives the window that asks for a multi-activity VAT summary and turns the answer into a stored
 * computation and a print. Carica fills the fields and proposes a first page, the focus handlers
 * validate them and mark errors by colour, and ComStampa_Click packs them into a RichiestaRiep for
 * EseguiRichiesta. That method locks the register's page numbers when pages are numbered, runs the
 * computation, prints through one StChiRiep kept between runs, and raises the register's counter
 * once a first print completes. The last page read, the proposal and the print options are shared
 * state, so the year must be filled in before the register or the activities are looked up.
 */
#include "FrmChiRiep.h"

#include "AziendaUtilAiuto.h"
#include "AziendaUtilDb.h"
#include "AziendaUtilFinestre.h"
#include "AziendaUtilIva.h"
#include "AziendaUtilStampe.h"
#include "AziendaUtilStampeFinestre.h"
#include "BloccoLibro.h"
#include "ChiRiep.h"
#include "Colori.h"
#include "DatiInizialiIva.h"
#include "DbRecordset.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "PagineLibro.h"
#include "RecuperoRegIva.h"
#include "StChiRiep.h"
#include "StampaBase.h"
#include "TransAzienda.h"
#include "UtilClient.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace
{

const QString Titolo = QStringLiteral("Chiusura iva riepilogativa di più attività");
const QString TitoloMessaggi = QStringLiteral("Chiusura  Iva riepilogativa di più attività");

// A field's background colour is its error state: the month check in txt_LostFocus paints it and
// ComStampa_Click reads it back here. No separate flag exists, so repainting a field for another
// purpose would also change whether a print is accepted.
bool InErrore(const QWidget *campo)
{
    return Colori::BackColor(campo) == glColErrore;
}

bool Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The name of a run's record on the register (PagineLibro::RegistraCorsa): one a summary of the year.
QString ChiaveCorsa(const RichiestaRiep &r)
{
    // Month 3 gives "ChiusuraRiepilogativa|3", the annual summary "ChiusuraRiepilogativa|0".
    // RegistraCorsa and TogliCorsa must be given the same key, or the record left before writing
    // could not be found again to take it back.
    return QStringLiteral("ChiusuraRiepilogativa|%1").arg(r.obAnnuale ? qint16(0) : r.oiMese);
}

// The run as the next run on the register names the pages it printed, should it record none:
// "dalla chiusura IVA riepilogativa di gennaio, interrotta".
QString DescriviCorsa(const RichiestaRiep &r)
{
    // The period's name is looked up for a periodic run only; when it comes back empty, the number
    // stands in for it, so the sentence never ends in a blank.
    const QString mese = r.obAnnuale ? QString() : AziendaUtil::DescPeriodo(u"M", r.oiMese).toLower();
    QString corsa;
    if (r.obAnnuale)
        corsa = QStringLiteral("dalla chiusura IVA riepilogativa annuale");
    else if (mese.isEmpty())
        corsa = QStringLiteral("dalla chiusura IVA riepilogativa del periodo %1").arg(r.oiMese);
    else
        corsa = QStringLiteral("dalla chiusura IVA riepilogativa di ") + mese;
    return corsa + QStringLiteral(", interrotta");
}

// A label whose texts take turns ("Iva versata:", "Iva versata per mese:", ...): it keeps the room of
// the longest, so the fields beside it and the buttons stay where they are whichever it shows.
class EtichettaAlterna : public QLabel
{
public:
    EtichettaAlterna(const QStringList &testi, QWidget *parent)
        : QLabel(testi.value(0), parent), m_testi(testi)
    {
    }
    // Both hints are widened: with the preferred size alone, a narrow window could still shrink
    // the label to the text of the moment and shift the fields beside it.
    QSize sizeHint() const override { return PiuLarga(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return PiuLarga(QLabel::minimumSizeHint()); }

private:
    // The width a label of this font takes for each text, measured as a label measures its own.
    QSize PiuLarga(QSize misura) const
    {
        // A scratch label with the same font measures each text, so the visible label is never
        // altered and no layout is triggered while it is being asked for its size. The width only
        // grows from the base hint; the height stays the base's.
        QLabel prova;
        prova.setFont(font());
        for (const QString &t : m_testi) {
            prova.setText(t);
            misura.setWidth(std::max(misura.width(), prova.sizeHint().width()));
        }
        return misura;
    }

    QStringList m_testi;
};

// A control shown only in some states keeps its room while hidden, so nothing below it moves.
void TieniPosto(QWidget *w)
{
    // sizePolicy() returns a copy, so the flag has no effect until the policy is set back on the
    // widget.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

// Copies the context and adapts it to the computation: m_riep receives the database, terminal and
// decimals, and its messages, questions and errors are turned into dialogs here, so ChiRiep needs
// no window of its own. No data is read yet; that waits for Carica.
FrmChiRiep::FrmChiRiep(const ContestoChiRiep &contesto, QWidget *parent)
    : FinestraPrincipale(QStringLiteral("FrmChiRiep"), Titolo, parent), m_ctx(contesto)
{
    // A notifier supplied by the caller is kept; the dialog is a fallback for a context that
    // brings none.
    if (!m_ctx.libro.avviso)
        m_ctx.libro.avviso = [](const QString &testo, const QString &titolo) {
            frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, titolo);
        };
    m_riep.db = m_ctx.libro.db;
    m_riep.conn = m_ctx.libro.conn;
    m_riep.terminale = m_ctx.terminale;
    m_riep.decimali = m_ctx.decimali;
    m_riep.messaggio = [](const QString &testo) { frmMsgCom::msgCom(testo); };
    // At most two buttons reach the dialog: the first is an empty text if the list is empty, the
    // second is passed only when there is one, and further entries are ignored.
    m_riep.domanda = [](const QString &testo, const QStringList &pulsanti) {
        return frmMsgCom::msgCom(testo, pulsanti.value(0),
                                 pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt);
    };
    m_riep.errore = [](const QString &testo) { frmMsgCom::MsgErrfrm(testo); };
    // Asked repeatedly by the wait in EseguiRichiesta while a preview is on screen. Being a
    // replaceable function, it keeps the wait independent of the global it reads.
    ogAnteprimaAperta = [] { return GlobaliStampa::Attuale().giVisAttiva == -1; };
    CreaControlli();
    CollegaTxt();
}

FrmChiRiep::~FrmChiRiep() = default;

// ---- controls -------------------------------------------------------------------------------

void FrmChiRiep::CreaControlli()
{
    // Builds the grid row by row: r is the current row and is advanced by the last widget placed
    // on it. The object names are part of the contract, because Label1 and OptTipoChiusura find
    // their controls by names such as "Label1(50)"; renaming one makes its lookup return null.
    auto *griglia = new QGridLayout(this);
    auto campo = [this](int indice) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
        return t;
    };
    auto etichetta = [this](const QString &testo, const QString &nome) {
        auto *l = new QLabel(testo, this);
        l->setObjectName(nome);
        return l;
    };
    auto label1 = [&](int indice, const QString &testo) {
        return etichetta(testo, QStringLiteral("Label1(%1)").arg(indice));
    };

    int r = 0;
    griglia->addWidget(
        etichetta(QStringLiteral("Prima di eseguire questa funzione verificare di aver eseguito le "
                                 "chiusure di tutte le attività "),
                  QStringLiteral("Label2")),
        r++, 0, 1, 4);
    auto *fra = new QGroupBox(QStringLiteral("Tipo Chiusura:"), this);
    fra->setObjectName(QStringLiteral("FraChiusura"));
    auto *lf = new QHBoxLayout(fra);
    // The position in this list is the button's index everywhere else: 0 is periodic and 1 annual,
    // so the order cannot be changed alone.
    const QStringList tipi{QStringLiteral("Periodica"), QStringLiteral("Annuale")};
    for (int i = 0; i < tipi.size(); ++i) {
        auto *o = new QRadioButton(tipi.at(i), fra);
        o->setObjectName(QStringLiteral("OptTipoChiusura(%1)").arg(i));
        lf->addWidget(o);
        // Connected to clicked, which Qt emits for the user's action and not for setChecked.
        // Selecting a button from code therefore leaves the fields as they are, and the caller
        // must arrange them itself, as Carica does.
        connect(o, &QRadioButton::clicked, this, [this, i] { OptTipoChiusura_Click(i); });
    }
    griglia->addWidget(fra, r++, 0, 1, 4);

    griglia->addWidget(label1(5, QStringLiteral("Mese:")), r, 0);
    griglia->addWidget(campo(20), r, 1);
    griglia->addWidget(label1(3, QStringLiteral("Anno:")), r, 2);
    griglia->addWidget(campo(30), r++, 3);
    griglia->addWidget(label1(1, QStringLiteral("Num.prima pagina:")), r, 0);
    griglia->addWidget(campo(40), r++, 1);
    auto *versata =
        new EtichettaAlterna({QStringLiteral("Iva versata:"), QStringLiteral("Iva versata per mese:"),
                              QStringLiteral("Iva versata totale per l'anno:")},
                             this);
    // Named like the plain labels, so Label1(50) finds it and changes its text without knowing
    // that it is the widened kind.
    versata->setObjectName(QStringLiteral("Label1(50)"));
    griglia->addWidget(versata, r, 0);
    griglia->addWidget(campo(50), r, 1);
    griglia->addWidget(label1(55, QStringLiteral("(lasciare vuoto per versare iva calcolata)")), r++, 2, 1,
                       2);
    griglia->addWidget(label1(60, QStringLiteral("Iva versata per trimestre:")), r, 0);
    griglia->addWidget(campo(60), r, 1);
    griglia->addWidget(label1(65, QStringLiteral("(da usare in mancanza di accorpamento)")), r++, 2, 1, 2);
    // The quarterly field shows only at a quarter's end with both kinds of activities: its row stays.
    for (QWidget *w : {static_cast<QWidget *>(Label1(60)), static_cast<QWidget *>(Txt(60)),
                       static_cast<QWidget *>(Label1(65))}) {
        // The size policy comes before the hide: the row is laid out at its full height from the
        // start, and PeriodDiverse can later show or hide the three widgets without moving the
        // rows below.
        TieniPosto(w);
        w->hide();
    }

    // The reference activity of the computation: the default activity, never shown.
    QLabel *attivita = label1(2, QStringLiteral("Attività di riferimento:"));
    griglia->addWidget(attivita, r, 0);
    griglia->addWidget(campo(5), r, 1);
    Lab5 = etichetta(QString(), QStringLiteral("Lab(5)"));
    Lab5->setStyleSheet(QStringLiteral("color: blue"));
    Lab5->setFrameShape(QFrame::Box);
    griglia->addWidget(Lab5, r++, 2, 1, 2);
    for (QWidget *w :
         {static_cast<QWidget *>(attivita), static_cast<QWidget *>(Txt(5)), static_cast<QWidget *>(Lab5)})
        w->hide();

    auto pulsante = [this](const QString &nome, const QString &caption, void (FrmChiRiep::*azione)()) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(nome);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    griglia->addWidget(
        pulsante(QStringLiteral("ComStampa"), QStringLiteral("&Stampa"), &FrmChiRiep::ComStampa_Click), r, 0);
    griglia->addWidget(pulsante(QStringLiteral("cmdStaVid"), QStringLiteral("&Stampa a Video"),
                                &FrmChiRiep::cmdStaVid_Click),
                       r, 1);
    griglia->addWidget(pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
                                &FrmChiRiep::comSceStam_Click),
                       r, 2);
    griglia->addWidget(
        pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), &FrmChiRiep::ComChiudi_Click), r++,
        3);
    // One box, as the cash-basis situation's: the destination it shows names the printer itself
    // ("Stampante: ..."), so a caption beside it would say "Stampante" twice on one line.
    labStaAttuale = etichetta(QStringLiteral("Stampante attuale:"), QStringLiteral("labStaAttuale"));
    labStaAttuale->setFrameShape(QFrame::Box);
    labStaAttuale->setAlignment(Qt::AlignCenter);
    labStaAttuale->setStyleSheet(QStringLiteral("color: gray"));
    griglia->addWidget(labStaAttuale, r++, 0, 1, 4);
    // After the last increment r is an empty row; giving it the stretch sends spare height there
    // instead of spreading the filled rows apart.
    griglia->setRowStretch(r, 1);

    TimSel = new QTimer(this);
    TimSel->setObjectName(QStringLiteral("TimSel"));
    TimSel->setSingleShot(true);
    TimSel->setInterval(100);
    connect(TimSel, &QTimer::timeout, this, &FrmChiRiep::TimSel_Timer);
}

// Returns null when no button has that index. Callers dereference the result at once, so they may
// pass only indexes that CreaControlli has created; the same holds for Label1.
QRadioButton *FrmChiRiep::OptTipoChiusura(int indice) const
{
    return findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(%1)").arg(indice));
}

QLabel *FrmChiRiep::Label1(int indice) const
{
    return findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(indice));
}

int FrmChiRiep::Msg(const QString &testo)
{
    return frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, TitoloMessaggi);
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmChiRiep::Carica()
{
    // Fills the window before it is shown. The order matters: the options exist before the
    // destination is displayed, and the year is written before PeriodDiverse and
    // LeggiUltPagRegIva, which both read it from the field. Any exception is reported to the menu,
    // sets gbNoRitorno and makes the load fail.
    HelpContextID = 44810;
    msTitoloForm = CaptionBase();
    try {
        mbFattoVis = false;
        mgOpzSta = std::make_unique<OpzSta>();
        AziendaUtilStampe::IniOpzSta(*mgOpzSta, osKeySec());
        VisStaAttuale();
        QString errore;
        Txt(5)->setText(AziendaUtil::AttivitaDefault(*m_ctx.libro.db, m_ctx.libro.conn, nullptr, &errore));
        if (!errore.isEmpty())
            throw std::runtime_error(errore.toStdString());
        if (!Txt(5)->text().trimmed().isEmpty())
            Decodifica();
        // The working date decides the year when it is valid; otherwise today's does. A user
        // working on last year's accounts is thus offered that year.
        const QDate lavoro = gtDataLav.isValid() ? gtDataLav : QDate::currentDate();
        Txt(30)->setText(QString::number(lavoro.year()));
        PeriodDiverse();
        // With the setting at anything but S, whatever its case, the first page starts at 0,
        // meaning unnumbered, and no proposal is stored. A setting that is absent counts as S and
        // takes the numbering branch.
        if (!Uguale(m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"),
                                        QStringLiteral("S")),
                    "S")) {
            Txt(40)->setText(QStringLiteral("0"));
        } else {
            LeggiUltPagRegIva();
            ProponiPrimaPagina();
        }
        // The month is still empty at this point, so the PeriodDiverse call above has already put
        // the payment fields in the state that suits a periodic request.
        OptTipoChiusura(0)->setChecked(true);
    } catch (const std::exception &e) {
        UtilClient::ErroreAlMenu(QString::fromUtf8(e.what()), std::nullopt,
                                 msTitoloForm + QStringLiteral("\r\n"));
        gbNoRitorno = true;
        return false;
    }
    TimSel->start();
    return FinestraPrincipale::Carica();
}

void FrmChiRiep::TimSel_Timer()
{
    TimSel->stop();
}

void FrmChiRiep::Form_Unload(bool &annulla)
{
    // A window whose load did not succeed goes straight to the base: the print checks below
    // concern a window that was fully loaded.
    if (oiLoadOk() != 1) {
        FinestraPrincipale::Form_Unload(annulla);
        return;
    }
    // A print still running uses mgSta and the options, so the close is refused before anything is
    // released.
    if (mgSta && mgSta->obStaAtt) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    // A request that goes on refuses here, before its print and options are released.
    FinestraPrincipale::Form_Unload(annulla);
    if (annulla)
        return;
    // The preview is closed only if this window has sent a print to the screen; one opened by
    // somebody else is left alone.
    if (mbFattoVis) {
        if (FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente())
            anteprima->close();
    }
    // The print goes before the options because it holds a plain pointer to them in ogOpzSta; the
    // opposite order would leave it pointing at freed memory.
    mgSta.reset();
    mgOpzSta.reset();
}

QString FrmChiRiep::TestoStampaAttiva() const
{
    return QStringLiteral("Stampa ancora attiva, non è possibile uscire dal programma");
}

void FrmChiRiep::VisStaAttuale()
{
    // Does nothing until Carica has created the options, since the text shown is worked out from
    // them and the current printer's name.
    if (mgOpzSta)
        labStaAttuale->setText(mgOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FrmChiRiep::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Chiusura Iva Riepilogativa"),
                                       QStringLiteral("frmChiRiep"), osKeySec());
}

// ---- fields ---------------------------------------------------------------------------------

void FrmChiRiep::Decodifica()
{
    AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), Txt(5), Lab5);
}

// Separates two outcomes: a database failure throws, while a year without a register returns false
// with libro filled as far as the lookup went. The proposal accepts the second case, PrendiPagine
// refuses it.
bool FrmChiRiep::LibroPagine(qint16 anno, PagineLibro::Chiusure &libro) const
{
    QString errore;
    if (!PagineLibro::LibroChiusure(
            *m_ctx.libro.db, m_ctx.libro.conn, anno,
            m_ctx.libro.ParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QString()),
            m_ctx.libro.Param(QStringLiteral("ditta.RegIvaVen")),
            m_ctx.libro.Param(QStringLiteral("ditta.RegIvaCorr")), libro, &errore))
        throw std::runtime_error(errore.toStdString());
    return libro.trovato;
}

void FrmChiRiep::LeggiUltPagRegIva()
{
    // Looked up afresh for every year: a year without registers proposes page 1.
    PagineLibro::Chiusure libro;
    LibroPagine(UtilComuni::AInteger(Variant(Txt(30)->text())), libro);
    mlUltPagReg = libro.ultima;
}

void FrmChiRiep::ProponiPrimaPagina()
{
    // With 57 as the last page the field shows 58. The value is also remembered, so that a run can
    // tell a proposal left untouched from a number the user typed, and treat the two differently
    // if the counter has moved since.
    m_paginaProposta = mlUltPagReg + 1;
    Txt(40)->setText(QString::number(*m_paginaProposta));
}

// Reserves the register's numbering for a run and reads its last page. The steps are ordered: find
// the book, lock it, look for an interrupted final print, then read the counter, because what is
// read before the lock could still change. False means the user has been told why; a database
// failure throws. The lock object belongs to the caller's pagine and lives as long as that does.
bool FrmChiRiep::PrendiPagine(qint16 anno, PagineRiep &pagine)
{
    PagineLibro::Chiusure chiusure;
    if (!LibroPagine(anno, chiusure)) {
        // Numbered on no book, every summary would print the same pages.
        Msg(QStringLiteral(
                "Chiusura riepilogativa non eseguita: nell'anno %1 non c'è né il registro delle vendite"
                " \"%2\" né quello dei corrispettivi \"%3\" (LibriIva) su cui numerarne le pagine.\r\n"
                "Aggiungere il registro, o stampare senza numero di pagina (prima pagina 0).")
                .arg(anno)
                .arg(chiusure.vendite.pref, chiusure.libro.pref));
        return false;
    }
    pagine.libro = chiusure.libro;
    // Held until the pages are recorded: another terminal numbers none of them meanwhile.
    pagine.blocco = std::make_unique<BloccoLibro>(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro.Chiave(),
                                                  m_ctx.terminale, PagineLibro::AttivitaRiepilogo);
    // A lock held elsewhere is an ordinary refusal with a message naming the holder; any other
    // failure to take it is an error and is thrown further down.
    if (pagine.blocco->Esito() == BloccoLibro::Stato::Occupato) {
        const QString altrove = PagineLibro::MsgNumerateAltrove(pagine.libro, pagine.blocco->Detentore(),
                                                                pagine.blocco->Attivita());
        Msg((altrove.isEmpty()
                 ? QStringLiteral("La stampa definitiva del registro \"%1\" dell'anno %2 è in corso ")
                           .arg(pagine.libro.pref)
                           .arg(anno) +
                       BloccoLibro::SulTerminale(pagine.blocco->Detentore()) + u'.'
                 : altrove) +
            QStringLiteral(" Attenderne la fine prima di stampare la chiusura IVA riepilogativa."));
        return false;
    }
    if (!pagine.blocco->Preso())
        throw std::runtime_error(pagine.blocco->Errore().toStdString());
    // Under the lock a final print that numbered these pages and left its phase was interrupted.
    ContestoLibro libri;
    libri.libro = m_ctx.libro;
    QList<RecuperoRegIva::StampaInterrotta> trovate;
    QString errore;
    if (!RecuperoRegIva::DelLibro(libri, anno, pagine.libro.tipoReg, pagine.libro.pref, false, trovate,
                                  &errore))
        throw std::runtime_error(errore.toStdString());
    // One interrupted print is enough to stop the run, so only the first found is named; another
    // would be named at the next attempt.
    if (!trovate.isEmpty()) {
        Msg(RecuperoRegIva::MsgLibroDaCompletare(
            trovate.first(),
            QStringLiteral(" prima di stampare la chiusura IVA riepilogativa sulle sue pagine")));
        return false;
    }
    PagineLibro::Contatore contatore;
    if (!PagineLibro::Leggi(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro, contatore, &errore))
        throw std::runtime_error(errore.toStdString());
    // A counter read without error may still have no value; its motivo then explains the refusal.
    // Going on would mean numbering pages from an unknown position.
    if (!contatore.ultima) {
        Msg(PagineLibro::Fermata(QStringLiteral("Chiusura riepilogativa non eseguita"), contatore.motivo));
        return false;
    }
    // Pages a run printed on the book and never recorded: this one prints their numbers again.
    QString avviso;
    if (!PagineLibro::PagineNonValide(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro, avviso, &errore))
        throw std::runtime_error(errore.toStdString());
    // Unlike the refusals above, this is a notice and the run continues.
    if (!avviso.isEmpty())
        Msg(avviso);
    pagine.ultima = *contatore.ultima;
    return true;
}

// Decides whether the paid amount is asked once or separately for monthly and quarterly
// activities. The visibility set here is more than appearance: ComStampa_Click reads the quarterly
// amount, and sets obVersataTrimVisibile, according to whether field 60 is hidden. It throws if
// the activities cannot be read.
void FrmChiRiep::PeriodDiverse()
{
    Label1(50)->show();
    Txt(50)->show();
    Label1(55)->show();
    // At a quarter's end with both monthly and quarterly activities each kind has its own field.
    const qint16 mese = UtilComuni::AInteger(Variant(Txt(20)->text()));
    bool mensili = false;
    bool trimestrali = false;
    // Months 3, 6, 9 and 12 pass. An empty month reads as 0 and is excluded explicitly, since 0 %
    // 3 is also 0; period 13 leaves 1 and is excluded by the remainder. In those cases no query is
    // run.
    if (mese != 0 && mese % 3 == 0) {
        DbRecordset rs;
        const QString h = rs.Apri(*m_ctx.libro.db, m_ctx.libro.conn,
                                  QStringLiteral("SELECT TipoLiq FROM IvaRiep WHERE Anno = ?"),
                                  {Variant(UtilComuni::AInteger(Variant(Txt(30)->text())))});
        if (h.isEmpty())
            throw std::runtime_error(rs.UltimoErrore().toStdString());
        // Stops as soon as both kinds have been met, because further rows could not change the
        // answer.
        while (!rs.Vuoto(h) && !rs.Fine(h) && !(mensili && trimestrali)) {
            // A kind that is neither is named by the computation.
            switch (DatiInizialiIva::LeggiTipoLiq(rs.Campo(h, QStringLiteral("TipoLiq")).toString())) {
            case DatiInizialiIva::TipoLiq::Mensile:
                mensili = true;
                break;
            case DatiInizialiIva::TipoLiq::Trimestrale:
                trimestrali = true;
                break;
            case DatiInizialiIva::TipoLiq::Nessuno:
                break;
            }
            rs.Succ(h);
        }
        rs.Chiudi(h);
    }
    const bool entrambi = mensili && trimestrali;
    Label1(50)->setText(entrambi ? QStringLiteral("Iva versata per mese:") : QStringLiteral("Iva versata:"));
    for (QWidget *w : {static_cast<QWidget *>(Label1(60)), static_cast<QWidget *>(Txt(60)),
                       static_cast<QWidget *>(Label1(65))})
        w->setVisible(entrambi);
}

// An annual request has no month, so the field is set to 0 and disabled, and the quarterly amount
// is hidden so that it is not read. Going back to periodic re-enables the month and lets
// PeriodDiverse choose the fields again.
void FrmChiRiep::OptTipoChiusura_Click(int indice)
{
    if (indice == 1) {
        Txt(20)->setEnabled(false);
        Txt(20)->setText(QStringLiteral("0"));
        Label1(50)->setText(QStringLiteral("Iva versata totale per l'anno:"));
        Label1(50)->show();
        Txt(50)->show();
        Label1(55)->show();
        Label1(60)->hide();
        Txt(60)->hide();
        Label1(65)->hide();
    } else {
        Txt(20)->setEnabled(true);
        PeriodDiverse();
    }
}

void FrmChiRiep::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    // The value on entry is kept so that txt_LostFocus can tell a real change from merely passing
    // through the field.
    if (indice == 30)
        miAnnoPrec = UtilComuni::AInteger(Variant(Txt(30)->text()));
    else if (indice == 5)
        msAttivitaPrec = Txt(5)->text();
    else if (indice == 20)
        miMesePrec = UtilComuni::AInteger(Variant(Txt(20)->text()));
    else if (indice == 50)
        UtilComuni::EntraCampo(Txt(50), 6);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FrmChiRiep::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    try {
        switch (indice) {
        case 30:
        case 5: {
            if (indice == 30)
                UtilComuni::EsciCampo(t, 2, QStringLiteral("#"));
            else
                Decodifica();
            // With either field in error the previous values are left untouched, so the comparison
            // below still sees a change once the field is corrected.
            if (InErrore(Txt(5)) || InErrore(Txt(30)))
                break;
            const qint16 anno = UtilComuni::AInteger(Variant(Txt(30)->text()));
            // Acts on a change only: without this test, tabbing across the year would replace a
            // first page the user had typed with the proposal.
            if (Txt(5)->text().compare(msAttivitaPrec, Qt::CaseInsensitive) != 0 || anno != miAnnoPrec) {
                // The register's page is proposed here whatever the setting proposed at load.
                if (anno > 0 && !Txt(5)->text().trimmed().isEmpty()) {
                    LeggiUltPagRegIva();
                    ProponiPrimaPagina();
                    PeriodDiverse();
                }
                miAnnoPrec = anno;
                msAttivitaPrec = Txt(5)->text();
            }
            break;
        }
        case 20:
            if (!t->text().trimmed().isEmpty()) {
                const qint16 mese = UtilComuni::AInteger(Variant(t->text()));
                // The accepted periods are 1 to 13; 0 and 14 turn the field to the error colour,
                // which later blocks the print.
                if (mese < 1 || mese > 13) {
                    Colori::ImpostaBackColor(t, glColErrore);
                } else {
                    Colori::ImpostaBackColor(t, glColFinestra);
                    if (mese != miMesePrec)
                        PeriodDiverse();
                }
            }
            break;
        case 40:
            UtilComuni::EsciCampo(t, 3);
            break;
        case 50:
            UtilComuni::EsciCampo(t, 6, QStringLiteral("#,##0.00"));
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
}

void FrmChiRiep::txt_KeyUp(int indice, int keyCode, int shift)
{
    if (indice != 5 || shift != 0 || (keyCode != 113 && keyCode != 114))
        return;
    int scelto = 0;
    AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), Txt(5), Lab5, keyCode, std::nullopt, scelto);
}

// False means text that is not an acceptable amount. An empty field is valid and leaves importo
// without a value, so the computation can distinguish "pay what was calculated" from an amount
// that was entered.
bool FrmChiRiep::Versata(QLineEdit *campo, std::optional<Valuta> &importo) const
{
    const QString testo = campo->text().trimmed();
    importo.reset();
    if (testo.isEmpty())
        return true;
    importo = UtilComuni::ImportoCampo(testo);
    return importo.has_value();
}

// ---- buttons --------------------------------------------------------------------------------

void FrmChiRiep::ComStampa_Click()
{
    // Checks run from the general to the particular and each failure stops with its own message,
    // so nothing is computed from a half-valid form. The request is built only after the year,
    // period, activity and first page have passed.
    if (StampaBase::oiStaAtt() == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        return;
    }
    if (InErrore(Txt(30))) {
        Msg(QStringLiteral("Si prega di inserire un anno valido"));
        return;
    }
    const bool periodica = OptTipoChiusura(0)->isChecked();
    if (periodica && (UtilComuni::ValoreVuoto(Variant(Txt(20)->text()), UtilComuni::TipoInteger, 1, true) ||
                      InErrore(Txt(20)))) {
        Msg(QStringLiteral("Si prega di inserire il periodo"));
        Txt(20)->setFocus();
        return;
    }
    if (UtilComuni::ValoreVuoto(Variant(Txt(5)->text()), UtilComuni::TipoTesto, 1, true)) {
        Msg(QStringLiteral("Si prega di inserire il codice attività"));
        return;
    }
    // A first page that is no number would print the pages unnumbered.
    if (InErrore(Txt(40))) {
        Msg(QStringLiteral("Errore nel numero della prima pagina da stampare"));
        Txt(40)->setFocus();
        return;
    }
    RichiestaRiep r;
    r.oiAnno = UtilComuni::AInteger(Variant(Txt(30)->text()));
    r.oiMese = periodica ? UtilComuni::AInteger(Variant(Txt(20)->text())) : qint16(0);
    r.obAnnuale = !periodica;
    r.osAttivita = Txt(5)->text().trimmed();
    // isHidden reports the state set on the field itself; isVisible would also depend on whether
    // its window is on screen.
    r.obVersataTrimVisibile = !Txt(60)->isHidden();
    // A paid amount that is no amount, or beyond what an amount field takes, would be stored as
    // 0: the run is refused instead.
    for (QLineEdit *campo : {Txt(50), Txt(60)}) {
        // A hidden field may still hold text from an earlier period; skipping it leaves its amount
        // unset in the request.
        if (campo->isHidden())
            continue;
        if (!Versata(campo, campo == Txt(50) ? r.ouIvaVersata : r.ouIvaVersataTrim)) {
            Msg(QStringLiteral("Si prega di inserire un importo valido per l'iva versata"));
            campo->setFocus();
            return;
        }
    }
    EseguiRichiesta(r);
}

// Carries one request from page reservation to recording. The run may end early at several points,
// so the outcome, the run's record and the buttons are each handled on their own path.
void FrmChiRiep::EseguiRichiesta(const RichiestaRiep &richiesta)
{
    // The computation and the preview let events through: the window stays until the run ends,
    // and its buttons come back however it ends.
    struct Corsa {
        FrmChiRiep *f;
        RichiestaInCorso richiesta;
        explicit Corsa(FrmChiRiep *finestra) : f(finestra), richiesta(*finestra)
        {
            AziendaUtilStampe::AbilTastiSta(f, false);
        }
        ~Corsa()
        {
            // The events let through may have unloaded the window during the run; its buttons are
            // then left alone.
            if (!f->Scaricata())
                AziendaUtilStampe::AbilTastiSta(f, true);
        }
    } corsa(this);
    m_esito.reset();
    // A run that stores its rows records its pages only after its print: before it writes, it leaves
    // on the register a record of its run, which names those pages to the next run there should they
    // stay unrecorded (the page rule), and takes it back when it prints no page.
    PagineRiep pagine;
    // True from the moment the record is on the register until it is withdrawn. togliCorsa clears
    // it even after an error, so a failed removal is reported once and not tried again.
    bool registrata = false;
    const auto togliCorsa = [&] {
        QString errore;
        if (registrata && !PagineLibro::TogliCorsa(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro,
                                                   ChiaveCorsa(richiesta), &errore))
            frmMsgCom::MsgErrfrm(errore);
        registrata = false;
    };
    // Set just before the print starts. From then on pages may exist on paper, so an exception no
    // longer withdraws the record that names them.
    bool stampata = false;
    try {
        // Numbered pages are the register's (the page rule): its lock for the whole run, its counter
        // read under it, the pages recorded by a run that stores its rows.
        const qint32 campo = UtilComuni::ALong(Variant(Txt(40)->text()));
        // Page 0 means an unnumbered print: no lock, no counter and no record on the register.
        if (campo != 0 && !PrendiPagine(richiesta.oiAnno, pagine))
            return;
        qint32 prima = campo;
        // The computation calls this before it writes. It captures local variables by reference,
        // so it must not outlive this method: it is cleared right after ElaboraDati, and again in
        // the catch for when an exception skips that line.
        m_riep.primaDiScrivere = [&] {
            if (campo == 0)
                return true;
            // The final first page is settled here from the counter read under the lock, the
            // number in the field and the proposal; it may differ from the field, and prima
            // carries it on to the print.
            const PagineLibro::Prima p =
                PagineLibro::PrimaPagina(pagine.libro, pagine.ultima, campo, m_paginaProposta);
            if (!p.rifiuto.isEmpty()) {
                Msg(PagineLibro::Fermata(QStringLiteral("Chiusura riepilogativa non eseguita"), p.rifiuto));
                return false;
            }
            if (!p.avviso.isEmpty())
                Msg(p.avviso);
            prima = p.pagina;
            // Its first write: nothing is written or printed without it, and the user is told what
            // could not be done, beside the database's words.
            QString errore;
            if (!PagineLibro::RegistraCorsa(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro,
                                            ChiaveCorsa(richiesta), {prima, DescriviCorsa(richiesta)},
                                            &errore)) {
                Msg(QStringLiteral("Chiusura riepilogativa non eseguita: la stampa sulle pagine del registro"
                                   " \"%1\" non si può registrare: ")
                        .arg(pagine.libro.pref) +
                    errore);
                return false;
            }
            registrata = true;
            return true;
        };
        const bool elaborata = ChiRiep::ElaboraDati(m_riep, richiesta, m_stato);
        m_riep.primaDiScrivere = nullptr;
        if (!elaborata)
            return;
        // A reprint records no page: the proposal left as it was is the page after the counter.
        if (campo != 0 && m_stato.mbRistampa && m_paginaProposta && campo == *m_paginaProposta)
            prima = pagine.ultima + 1;
        // Created at the first print and reused; every member it prints from is set again below,
        // so nothing of the previous request carries over.
        if (!mgSta)
            mgSta = std::make_unique<StChiRiep>(m_ctx.libro);
        mgSta->oiAnno = richiesta.oiAnno;
        mgSta->oiMese = richiesta.oiMese;
        mgSta->obMensile = m_stato.mbMensile;
        mgSta->ogFigure = m_stato.mFigure;
        mgSta->olNumPag = prima;
        mgSta->oiTipoChiusura = richiesta.obAnnuale ? 1 : 0;
        mgSta->ogOpzSta = mgOpzSta.get();
        const bool video = mgOpzSta->oiStaVid == OpzSta::Video;
        if (video)
            mbFattoVis = true;
        stampata = true;
        m_esito = mgSta->AvviaStampa();
        // olNumPag is the next page to print, so if it has not moved no page came out and the
        // record has nothing to name.
        if (mgSta->olNumPag == prima)
            togliCorsa();
        // A print to the screen is over when its preview closes; a window unloaded meanwhile is
        // left as it is.
        if (video && !FunVarie::AttendiMentre(this, ogAnteprimaAperta))
            return;
        // Pages are recorded only when numbered, newly stored and completely printed. Starting at
        // 58, three pages leave olNumPag at 61, so 60 is recorded as the last one used.
        if (campo != 0 && !m_stato.mbRistampa && m_esito == EsitoStampa::Completata)
            RegistraPagine(pagine, mgSta->olNumPag - 1);
        // The counter is read again rather than calculated, so the next proposal reflects what was
        // really recorded, even if recording failed.
        if (campo != 0) {
            LeggiUltPagRegIva();
            ProponiPrimaPagina();
        }
        if (campo != 0 && m_stato.mbRistampa && mgSta->olNumPag > prima)
            Msg(QStringLiteral("Questa ristampa della chiusura riepilogativa non registra le sue pagine, che"
                               " portano i numeri delle prossime pagine del registro \"%1\": non va"
                               " conservata tra le pagine del registro.")
                    .arg(pagine.libro.pref));
    } catch (const std::exception &e) {
        m_riep.primaDiScrivere = nullptr;
        // A failure before the print has used no page, so the record is taken back; after it, the
        // record stays for the next run on the register to find.
        if (!stampata)
            togliCorsa();
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
}

// Raises the register's counter to the last printed page in a transaction opened as immediate. The
// pages are already out and cannot be undone, so a failure does not throw: it is shown with the
// page reached, and the caller goes on to read the counter again.
void FrmChiRiep::RegistraPagine(const PagineRiep &pagine, qint32 ultima)
{
    TransAzienda trans(*m_ctx.libro.db, m_ctx.libro.conn, TransAzienda::Inizio::Immediato);
    QString errore = trans.Attiva() ? QString() : trans.Errore();
    // Each step runs only if the one before succeeded, and errore keeps the words of the one that
    // failed: the opening, the raise or the commit.
    if (errore.isEmpty() &&
        PagineLibro::Alza(*m_ctx.libro.db, m_ctx.libro.conn, pagine.libro, ultima, &errore) &&
        !trans.Conferma())
        errore = trans.Errore();
    if (!errore.isEmpty())
        frmMsgCom::MsgErrfrm(
            QStringLiteral("La chiusura riepilogativa è stata stampata fino alla pagina %1, ma il"
                           " contatore delle pagine %2 non è stato aggiornato: ")
                .arg(ultima)
                .arg(pagine.libro.Nome()) +
            errore);
}

void FrmChiRiep::cmdStaVid_Click()
{
    AziendaUtilStampe::StampaAVideo(*this, *mgOpzSta, 1);
}

void FrmChiRiep::comSceStam_Click()
{
    // The dialog works on the same options object the next print will point to, so the destination
    // shown is refreshed from it afterwards.
    FrmSceltaStam::Apri(*mgOpzSta, this);
    VisStaAttuale();
}

void FrmChiRiep::ComChiudi_Click()
{
    close();
}

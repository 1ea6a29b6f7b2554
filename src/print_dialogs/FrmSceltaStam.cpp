/*
 * Runs the modal dialog in which the user chooses printer, screen, file or fixed-length file,
 * editing the caller's options in place through ogOpzSta. Carica builds the one shared instance
 * and scales it; the caller then sets ogOpzSta, VisDecodOk refuses or fills the controls, and
 * Mostra shows the window and unloads it. Key and focus events of the controls pass through
 * eventFilter, which sends text boxes to the handlers that colour them and store page numbers.
 * closeEvent first finishes the box being edited, then lets ControlliChiusura decide. During
 * construction ogOpzSta is still null, so handlers that write options must not be reached then
 * without a test.
 */
#include "FrmSceltaStam.h"

#include "AmbienteDialoghi.h"
#include "MessaggiDialoghi.h"
#include "OpzSta.h"
#include "ScorciatoiaFuoco.h"
#include "ServiziStampantiDialogo.h"
#include "TastiFinestra.h"
#include "UtilComuni.h"
#include "modHTMLHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// A QPointer turns null by itself when the dialog is destroyed, for instance together with its
// parent, so Carica then builds a new one instead of returning a dead reference.
QPointer<FrmSceltaStam> FrmSceltaStam::s_caricata;

namespace
{

// The window at 100 %: 10860 x 5985 twips.
constexpr int LarghezzaPx = 724;
// At 15 twips to the pixel, 5985 / 15 = 399 and 10860 / 15 = 724. Positions passed to Metti use
// the same 100 % pixels.
constexpr int AltezzaPx = 399;
constexpr int FontPx = 11;

const QColor coloreErrore(255, 0, 0);       // glColErrore, 255
const QColor coloreFuoco(0x80, 0xFF, 0xFF); // the got-focus colour of the print dialogs

// The preview-size window "Grandezza visualizzazione stampe", until the print services give theirs.
bool GrandezzaPredefinita(QWidget *pgPadre, int &piScala, int &piMemVid)
{
    QDialog dlg(pgPadre);
    dlg.setObjectName(QStringLiteral("frmVStaPar"));
    dlg.setWindowTitle(QStringLiteral("Grandezza visualizzazione stampe"));
    auto *lay = new QVBoxLayout(&dlg);
    auto *valore = new QLabel(&dlg);
    auto *scala = new QSlider(Qt::Horizontal, &dlg);
    scala->setObjectName(QStringLiteral("VsbProp"));
    scala->setRange(50, 180);
    scala->setSingleStep(5);
    scala->setPageStep(25);
    // The range is set before the value because the slider clamps: a scale of 200 opens at 180
    // and, after OK, comes back as 180. Both reference arguments are written only after OK.
    scala->setValue(piScala);
    valore->setText(QString::number(scala->value()));
    QObject::connect(scala, &QSlider::valueChanged, valore, [valore](int v) { valore->setNum(v); });
    auto *memVid = new QCheckBox(QStringLiteral("Memorizza pagine"), &dlg);
    memVid->setObjectName(QStringLiteral("CheMemVid"));
    memVid->setChecked(piMemVid == 1);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dlg);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    lay->addWidget(valore);
    lay->addWidget(scala);
    lay->addWidget(memVid);
    lay->addWidget(ok);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    piScala = scala->value();
    piMemVid = memVid->isChecked() ? 1 : 0;
    return true;
}

// "Desc|*.a;*.b|Desc2|*.c" as Qt writes file filters.
QStringList FiltriQt(const QString &psFiltro)
{
    // Parts are taken in pairs, so "Testo|*.txt;*.csv" becomes "Testo (*.txt *.csv)". A
    // description left at the end without its pattern is dropped, because the loop needs i + 1
    // inside the list.
    const QStringList parti = psFiltro.split(u'|');
    QStringList filtri;
    for (int i = 0; i + 1 < parti.size(); i += 2)
        filtri.append(parti.at(i) + QStringLiteral(" (") + QString(parti.at(i + 1)).replace(u';', u' ') +
                      QStringLiteral(")"));
    return filtri;
}

QString SceltaFilePredefinita(QWidget *pgPadre, const QString &psTitolo, const QString &psFiltro,
                              const QString &psCartella, int &piIndice)
{
    const QStringList filtri = FiltriQt(psFiltro);
    QString scelto = filtri.value(0);
    const QString nome = QFileDialog::getSaveFileName(pgPadre, psTitolo, psCartella,
                                                      filtri.join(QStringLiteral(";;")), &scelto);
    // The index is 1-based; a filter that is not found in the list gives -1 + 1 = 0. It is written
    // after a cancel too, so callers tell a cancel by the empty name.
    piIndice = int(filtri.indexOf(scelto)) + 1;
    return nome;
}

void Colora(QWidget *pgCampo, const QColor &pcColore)
{
    QPalette p = pgCampo->palette();
    // An invalid colour stands for the normal background, read from the application palette so
    // that it follows the current style.
    p.setColor(QPalette::Base, pcColore.isValid() ? pcColore : QApplication::palette().color(QPalette::Base));
    pgCampo->setPalette(p);
}

bool InErrore(const QWidget *pgCampo)
{
    // The background colour is the only record of a wrong value: no separate flag exists. Painting
    // a box in another colour therefore clears its error, which is why the focus handlers test
    // this before recolouring.
    return pgCampo->palette().color(QPalette::Base) == coloreErrore;
}

} // namespace

FrmSceltaStam::FrmSceltaStam(QWidget *pgPadre) : QDialog(pgPadre)
{
    // Creation of the window.
    oiRichDatiEmail = 0;
    setObjectName(QStringLiteral("FrmSceltaStam"));
    setWindowTitle(QStringLiteral("Scelta della modalità di stampa"));
    // Closing must not delete the object, because Mostra still uses it after exec() returns and
    // does the unloading itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setProperty("HelpContextID", 88);
    codFile = [this](const QString &t, const QString &f, const QString &c, int &i) {
        return SceltaFilePredefinita(this, t, f, c, i);
    };
    Costruisci();
    // The caller can set ogOpzSta only after the constructor has finished, so nothing loaded here
    // may depend on the options. VisDecodOk and Form_Activate read them later.
    Form_Load();
}

FrmSceltaStam::~FrmSceltaStam() = default;

FrmSceltaStam &FrmSceltaStam::Carica(QWidget *pgPadre)
{
    // The parent counts only when the dialog is created; a call that finds it loaded returns it
    // under its first parent.
    if (!s_caricata)
        s_caricata = new FrmSceltaStam(pgPadre);
    return *s_caricata;
}

bool FrmSceltaStam::Caricata()
{
    return !s_caricata.isNull();
}

bool FrmSceltaStam::Apri(OpzSta &pgOpzSta, QWidget *pgPadre)
{
    FrmSceltaStam &dlg = Carica(pgPadre);
    dlg.ogOpzSta = &pgOpzSta;
    // The options must be in place before this call, which returns false without them. A refusal
    // returns before Mostra, so the dialog stays loaded for the next call.
    if (!dlg.VisDecodOk())
        return false;
    dlg.Mostra();
    return true;
}

void FrmSceltaStam::Mostra()
{
    // While oiRichDatiEmail is 1000, closeEvent ignores a close as long as this is false, so each
    // showing starts with the close barred in that state.
    m_chiusuraConsentita = false;
    setModal(true);
    exec();
    // Unloaded once closed; the caller's options stay with the caller.
    if (s_caricata == this)
        s_caricata = nullptr;
    // Deletion waits for the event loop because this method is still running on the object. The
    // shared pointer is cleared first, so a Carica made before the deletion builds a new dialog
    // and does not return the dying one.
    deleteLater();
    if (const auto &chiusura = AmbienteDialoghi::Attuale().richiestaChiusura)
        chiusura(0);
}

// ---- building ---------------------------------------------------------------------------------

void FrmSceltaStam::Metti(QWidget *pgControllo, int x, int y, int larghezza, int altezza)
{
    // Scala computes from this stored rectangle and not from the current geometry, so scaling
    // again does not add up rounding errors. A control placed without Metti would keep its size
    // when the window is scaled.
    m_disegno.insert(pgControllo, QRect(x, y, larghezza, altezza));
    pgControllo->setGeometry(x, y, larghezza, altezza);
}

QLabel *FrmSceltaStam::Etichetta(QWidget *pgPadre, const QString &psTesto, int x, int y, int larghezza,
                                 int altezza)
{
    auto *l = new QLabel(psTesto, pgPadre);
    Metti(l, x, y, larghezza, altezza);
    return l;
}

QLineEdit *FrmSceltaStam::Testo(QWidget *pgPadre, int piIndice, int x, int y, int larghezza, int altezza)
{
    auto *t = new QLineEdit(pgPadre);
    t->setObjectName(QStringLiteral("txt(%1)").arg(piIndice));
    // This property tells eventFilter and Campo_LostFocus that the box belongs to the txt array. A
    // QLineEdit without it goes to CampoFisso_LostFocus instead.
    t->setProperty("indice", piIndice);
    txt.insert(piIndice, t);
    Metti(t, x, y, larghezza, altezza);
    return t;
}

QLabel *FrmSceltaStam::Valore(QWidget *pgPadre, const QString &psNome, int x, int y, int larghezza)
{
    auto *l = new QLabel(pgPadre);
    l->setObjectName(psNome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    Metti(l, x, y, larghezza, 21);
    return l;
}

void FrmSceltaStam::Costruisci()
{
    // The three building steps must precede the search for children below: a control created later
    // would get no event filter, and its Enter key and focus changes would bypass eventFilter.
    CostruisciPrincipale();
    CostruisciSalPar();
    CostruisciPdfEmail();
    // The window sees every key and every focus change of its controls first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Push buttons in a QDialog are auto-default, which lets Enter press one. Here Enter moves the
    // focus, as eventFilter arranges.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Every text box checks or stores its value on leaving it: a button pressed by its shortcut
    // takes the focus first, as a click does, so the box is left before the button reads it.
    ScorciatoiaFuoco::Installa(
        this, [](const QWidget *w) { return qobject_cast<const QLineEdit *>(w) != nullptr; });
}

void FrmSceltaStam::CostruisciPrincipale()
{
    LabStaAttuale = new QLabel(this);
    LabStaAttuale->setObjectName(QStringLiteral("LabStaAttuale"));
    LabStaAttuale->setFrameShape(QFrame::Panel);
    LabStaAttuale->setFrameShadow(QFrame::Sunken);
    LabStaAttuale->setAlignment(Qt::AlignCenter);
    QFont grassetto = LabStaAttuale->font();
    grassetto.setBold(true);
    LabStaAttuale->setFont(grassetto);
    Metti(LabStaAttuale, 8, 6, 708, 22);

    auto *fra0 = new QGroupBox(QStringLiteral("Stampa su: "), this);
    fra0->setObjectName(QStringLiteral("Fra(0)"));
    Fra.insert(0, fra0);
    Metti(fra0, 8, 34, 196, 120);
    const QStringList dest = {QStringLiteral("&Stampante"), QStringLiteral("&Video"), QStringLiteral("&File"),
                              QStringLiteral("File/stam. a &lung. fissa")};
    for (int i = 0; i < 4; ++i) {
        auto *o = new QRadioButton(dest.at(i), fra0);
        o->setObjectName(QStringLiteral("OptStampaSu(%1)").arg(i));
        OptStampaSu.insert(i, o);
        Metti(o, 12, 22 + i * 23, 176, 20);
        // clicked answers the user and not setChecked, so selecting option 0 below does not run
        // the handler, which uses ogOpzSta without testing it. For the same reason VisDecodOk
        // calls the handler itself after checking a button.
        connect(o, &QRadioButton::clicked, this, [this, i] { OptStampaSu_Click(i); });
    }
    OptStampaSu.value(0)->setChecked(true);

    CheNumPag = new QCheckBox(QStringLiteral("Mess.Numero pagine"), this);
    CheNumPag->setObjectName(QStringLiteral("CheNumPag"));
    Metti(CheNumPag, 14, 160, 188, 20);
    // toggled fires for changes made by code as well, possibly before the options are set, hence
    // the test of ogOpzSta.
    connect(CheNumPag, &QCheckBox::toggled, this, [this](bool v) {
        if (ogOpzSta)
            ogOpzSta->ScriviValore(QStringLiteral("MostraNumPag"), 12, Variant(v));
    });

    auto *lab9 = Etichetta(this, QStringLiteral("Stampanti disponibili"), 14, 186, 134);
    lab9->setObjectName(QStringLiteral("Lab(9)"));
    Lab.insert(9, lab9);
    labTotStamp = Etichetta(this, QString(), 150, 186, 50);
    labTotStamp->setObjectName(QStringLiteral("labTotStamp"));

    auto bottone = [this](QPushButton *&b, const char *nome, const QString &testo, int y) {
        b = new QPushButton(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        Metti(b, 8, y, 196, 27);
    };
    bottone(ComSalOpz, "ComSalOpz", QStringLiteral("Salva op&zioni stampa"), 212);
    bottone(ComCancOpz, "ComCancOpz", QStringLiteral("Canc. op&zioni stampa"), 244);
    bottone(ComUsaDef, "ComUsaDef", QStringLiteral("Stampante predefinita"), 276);
    bottone(ComChiudi, "ComChiudi", QStringLiteral("&Chiudi"), 364);
    // Going through close() brings this button to closeEvent, so it meets the same checks as the
    // window's own close button.
    connect(ComChiudi, &QPushButton::clicked, this, &QWidget::close);
    // Saving and cancelling options share one panel; the argument is true for cancelling.
    connect(ComSalOpz, &QPushButton::clicked, this, [this] { ApriSalPar(false); });
    connect(ComCancOpz, &QPushButton::clicked, this, [this] { ApriSalPar(true); });
    connect(ComUsaDef, &QPushButton::clicked, this, [this] { ComUsaDef_Click(); });

    const QStringList titoli = {QStringLiteral("Scelta della stampante:"),
                                QStringLiteral("Opzioni di Visualizzazione:"),
                                QStringLiteral("Opzioni del file:"),
                                QStringLiteral("Opzioni per la stampa / file a lunghezza fissa:")};
    // The four frames lie on the same rectangle, and the index of each equals its destination
    // number. The filled background keeps the frames underneath from showing through the one
    // raised on top.
    for (int i = 0; i < 4; ++i) {
        auto *f = new QGroupBox(titoli.at(i), this);
        f->setObjectName(QStringLiteral("FraOpz(%1)").arg(i));
        f->setAutoFillBackground(true);
        FraOpz.insert(i, f);
        Metti(f, 212, 34, 504, 357);
    }
    CostruisciStampante(FraOpz.value(0));
    CostruisciVideo(FraOpz.value(1));
    CostruisciFile(FraOpz.value(2));
    CostruisciFissa(FraOpz.value(3));
    // The frame created last would lie on top, so the one matching the button checked at the start
    // is raised.
    FraOpz.value(0)->raise();
}

void FrmSceltaStam::CostruisciVideo(QGroupBox *f)
{
    Etichetta(f, QStringLiteral("Fattore di visualizzazione:"), 12, 32, 170);
    labFatt = Valore(f, QStringLiteral("labFatt"), 186, 30, 60);
    labFatt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Etichetta(f, QStringLiteral("Memorizza pagine:"), 12, 60, 170);
    LabMemVid = Valore(f, QStringLiteral("LabMemVid"), 186, 58, 60);
    auto *cambia = new QPushButton(QStringLiteral("Cambia"), f);
    cambia->setObjectName(QStringLiteral("ComOpz(1)"));
    ComOpz.insert(1, cambia);
    Metti(cambia, 262, 42, 90, 27);
    connect(cambia, &QPushButton::clicked, this, [this] { ComOpz1_Click(); });
    // Boxes 30 and 40 show the same PaginaDa and PaginaA as boxes 10 and 20; txt_LostFocus copies
    // each change to the twin.
    Etichetta(f, QStringLiteral("Stampa Pagine da:"), 12, 326, 112);
    Testo(f, 30, 126, 324, 60);
    Etichetta(f, QStringLiteral("a:"), 198, 326, 18);
    Testo(f, 40, 218, 324, 60);
}

// ---- load and opening -------------------------------------------------------------------------

void FrmSceltaStam::Form_Load()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    miInCaricamento = 0;

    msStampNoCassetti =
        amb.LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("StampantiNoCassetti"), QString());
    // With a comma at both ends, each name is enclosed by commas: "A,B" becomes ",A,B,". An empty
    // setting and the word "tutte", in any letter case, stay as they are.
    if (!msStampNoCassetti.isEmpty() && msStampNoCassetti.compare(u"tutte", Qt::CaseInsensitive) != 0) {
        if (!msStampNoCassetti.startsWith(u','))
            msStampNoCassetti.prepend(u',');
        if (!msStampNoCassetti.endsWith(u','))
            msStampNoCassetti.append(u',');
    }

    // The window's own screen factor, under "Risoluzione Video", key "StaVid".
    osRisVidKey = QStringLiteral("StaVid");
    odRisVidVal =
        amb.fattoreSchermo ? amb.fattoreSchermo(this, osRisVidKey, QSize(LarghezzaPx, AltezzaPx)) : 1;

    // Printer grid (the system's printers when the session's list cannot be had), port grid.
    ServiziStampantiDialogo &st = amb.Stampanti();
    // The system list is kept in a member besides being shown: it fills the port grid and also
    // replaces the session's list when that returns no value.
    m_stampantiSistema = st.StampantiSistema();
    const QList<StampanteDialogo> lista = st.ListaStampanti().value_or(m_stampantiSistema);
    labTotStamp->setText(QString::number(lista.size()));
    RiempiGriglia(GriPri, lista, 45, 15);
    RiempiGriglia(GriPorte, m_stampantiSistema, 40, 10);

    CheNumPag->setChecked(ogOpzSta && ogOpzSta->LeggiValore(QStringLiteral("MostraNumPag"), 12).toBool());

    // Both boxes start cleared; Form_Activate ticks them from the options once the window becomes
    // active.
    ChePdfAutom->setChecked(false);
    CheInviaEmail->setChecked(false);
    MostraCasellePdf();

    // Scaling comes after the grids are filled, because it measures the printer names to size
    // their column.
    Scala(odRisVidVal);
}

void FrmSceltaStam::Scala(double pdFattore)
{
    if (pdFattore <= 0)
        pdFattore = 1;
    // Adding 0.5 before the cut rounds to the nearest pixel: at a factor of 1.25 the height 399
    // gives 498.75 and becomes 499, and the font of 11 gives 13.75 and becomes 14.
    auto px = [pdFattore](int v) { return int(v * pdFattore + 0.5); };
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px(FontPx));
    setFont(f);
    for (auto it = m_disegno.cbegin(); it != m_disegno.cend(); ++it) {
        const QRect r = it.value();
        it.key()->setGeometry(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
    }
    setFixedSize(px(LarghezzaPx), px(AltezzaPx));
    for (QTableWidget *g : {GriPri, GriPorte}) {
        g->verticalHeader()->setDefaultSectionSize(px(18));
        g->horizontalHeader()->setFixedHeight(px(20));
    }
    const QFontMetrics fm(f);
    // The names take what they need, up to half the grid; the port takes the rest, so no column
    // hides beyond the grid: a device address longer than that is shortened in its middle.
    for (QTableWidget *g : {GriPri, GriPorte}) {
        g->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("9999")) + px(8));
        g->resizeColumnToContents(1);
        g->setColumnWidth(1, std::min(g->columnWidth(1) + px(8), g->viewport()->width() / 2));
        g->horizontalHeader()->setStretchLastSection(true);
        g->setTextElideMode(Qt::ElideMiddle);
    }
}

void FrmSceltaStam::RiempiGriglia(QTableWidget *g, const QList<StampanteDialogo> &pgLista, int, int)
{
    // clear() removes the headings along with the cells, so they are set again on each filling.
    // The grid takes ownership of the items given to setItem and deletes them on the next clear.
    g->clear();
    g->setColumnCount(3);
    g->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Nome"), QStringLiteral("Porta")});
    g->setRowCount(int(pgLista.size()));
    for (int i = 0; i < pgLista.size(); ++i) {
        // The first column holds the position in the list counted from 0, so the last row reads
        // one less than the total shown in labTotStamp for the printer grid.
        g->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        g->setItem(i, 1, new QTableWidgetItem(pgLista.at(i).nome));
        g->setItem(i, 2, new QTableWidgetItem(pgLista.at(i).porta));
    }
}

bool FrmSceltaStam::VisDecodOk()
{
    // The refusal comes before any control is filled or any option read. Without a staAtt callback
    // the dialog opens as if no print were running.
    if (AmbienteDialoghi::Attuale().staAtt && AmbienteDialoghi::Attuale().staAtt() == 1) {
        MessaggiDialoghi::MsgBox(
            this,
            QStringLiteral("C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"),
            true);
        return false;
    }
    if (!ogOpzSta)
        return false;
    ImpostaCboCassetti();
    ImpostaCboTipoCarta();
    VisStaAttuale();
    for (int i = 0; i <= 3; ++i) {
        bool disab = false;
        ogOpzSta->StaSuDisab(i, &disab);
        OptStampaSu.value(i)->setEnabled(!disab);
    }
    // A destination outside 0 to 3 has no button and leaves the current page in view. The handler
    // is called even though nothing was clicked, because it enables the matching frame and
    // refreshes the label at the top.
    const int dest = ogOpzSta->oiStaVid;
    if (OptStampaSu.contains(dest)) {
        OptStampaSu.value(dest)->setChecked(true);
        OptStampaSu_Click(dest);
    }
    CheForzaVert->setChecked(ogOpzSta->obForzaVert != 0);
    const QString da =
        UtilComuni::Formatta(ogOpzSta->LeggiValore(QStringLiteral("PaginaDa"), 12), QStringLiteral("#"));
    const QString a =
        UtilComuni::Formatta(ogOpzSta->LeggiValore(QStringLiteral("PaginaA"), 12), QStringLiteral("#"));
    // Setting the text from code moves no focus, so txt_LostFocus does not run and nothing is
    // written back to the options while they are being shown.
    txt.value(10)->setText(da);
    txt.value(20)->setText(a);
    MostraVideo();
    MostraOpzFile();
    MostraOpzFissa();
    return true;
}

void FrmSceltaStam::VisStaAttuale()
{
    if (ogOpzSta)
        LabStaAttuale->setText(
            ogOpzSta->DescrStaAttuale(AmbienteDialoghi::Attuale().Stampanti().StampanteCorrente().nome));
}

void FrmSceltaStam::changeEvent(QEvent *pgEvento)
{
    QDialog::changeEvent(pgEvento);
    // ActivationChange arrives both when the window gains and when it loses activation; only the
    // gain counts. This also happens on returning from a message box, so Form_Activate must bear
    // being run many times.
    if (pgEvento->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FrmSceltaStam::Form_Activate()
{
    if (!ogOpzSta)
        return;
    // A value other than 0 marks the time in which the boxes are set by code and not by the user,
    // so it must be back at 0 on leaving.
    miInCaricamento = -1;
    // isVisibleTo asks whether the box would show if the dialog did, so a hidden dialog does not
    // count against it; only a box hidden on its own, or inside a hidden container, gives false.
    // An automatic PDF setting is thus ignored while its box is hidden.
    const bool pdf =
        ChePdfAutom->isVisibleTo(this) && ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil"), 12).toBool();
    ChePdfAutom->setChecked(pdf);
    CheInviaEmail->setEnabled(pdf);
    if (CheInviaEmail->isVisibleTo(this) && ogOpzSta->LeggiValore(QStringLiteral("EmailInvia"), 12).toBool())
        CheInviaEmail->setChecked(true);
    // The boxes' handlers ran as they were set. No event runs here: the window system's next
    // activation would be handled inside this one.
    miInCaricamento = 0;
}

// ---- destination, pages, preview --------------------------------------------------------------

void FrmSceltaStam::OptStampaSu_Click(int piIndice)
{
    // Disabling the covered frames keeps Tab and Enter from moving the focus into controls the
    // user cannot see. The index must be 0 to 3, since FraOpz has no frame for others.
    for (QGroupBox *f : std::as_const(FraOpz))
        f->setEnabled(false);
    FraOpz.value(piIndice)->setEnabled(true);
    FraOpz.value(piIndice)->raise();
    if (piIndice == 1)
        ogOpzSta->obVidParOk = true;
    // The destination is stored before the label is refreshed, because VisStaAttuale asks the
    // options themselves for the description.
    ogOpzSta->oiStaVid = piIndice;
    VisStaAttuale();
}

void FrmSceltaStam::MostraVideo()
{
    // odFatt is a factor and the label a percentage: 0.85 is shown as 85.
    labFatt->setText(QString::number(UtilComuni::Arrotonda(ogOpzSta->odFatt * 100, 'A', 1)));
    LabMemVid->setText(ogOpzSta->obMemVid == 1 ? QStringLiteral("Si") : QStringLiteral("No"));
    txt.value(30)->setText(
        UtilComuni::Formatta(ogOpzSta->LeggiValore(QStringLiteral("PaginaDa"), 12), QStringLiteral("#")));
    txt.value(40)->setText(
        UtilComuni::Formatta(ogOpzSta->LeggiValore(QStringLiteral("PaginaA"), 12), QStringLiteral("#")));
}

void FrmSceltaStam::ComOpz1_Click()
{
    const double risVidSta = AmbienteDialoghi::Attuale().gdRisVidSta;
    // A factor of 0 would ask the window to open at 0, below the 50 at which its slider starts, so
    // 1 takes its place.
    if (ogOpzSta->odFatt == 0)
        ogOpzSta->odFatt = 1;
    // The window works in per cent relative to the screen factor. With odFatt 1.2 and gdRisVidSta
    // 1.5 it opens at 80, and on OK 80 / 100 * 1.5 gives 1.2 again. Without a positive screen
    // factor the plain percentage is used both ways.
    int scala = risVidSta > 0 ? int(UtilComuni::Arrotonda(ogOpzSta->odFatt / risVidSta * 100, 'A', 1))
                              : int(ogOpzSta->odFatt * 100);
    int memVid = ogOpzSta->obMemVid;
    const auto &finestra = AmbienteDialoghi::Attuale().grandezzaVisualizzazione;
    const bool ok = finestra ? finestra(this, scala, memVid) : GrandezzaPredefinita(this, scala, memVid);
    // Closed without OK: nothing changes.
    if (!ok)
        return;
    ogOpzSta->odFatt =
        risVidSta > 0 ? UtilComuni::Arrotonda(scala / 100.0 * risVidSta, 'A', 1, -4) : scala / 100.0;
    ogOpzSta->obMemVid = memVid;
    ogOpzSta->obVidParOk = true;
    MostraVideo();
}

void FrmSceltaStam::txt_GotFocus(QLineEdit *pgCampo)
{
    if (!InErrore(pgCampo))
        Colora(pgCampo, coloreFuoco);
    // The text on entry is kept so that txt_LostFocus can tell whether the user changed it.
    pgCampo->setProperty("tag", pgCampo->text());
    // Selecting waits for the event loop, since a mouse press that gave the focus is handled after
    // this and would undo the selection. With the box as context, the call is dropped if the box
    // is destroyed first.
    QTimer::singleShot(0, pgCampo, &QLineEdit::selectAll);
}

void FrmSceltaStam::txt_LostFocus(int piIndice)
{
    QLineEdit *campo = txt.value(piIndice);
    // This removes the focus colour from a valid box, while a wrong one stays red until its value
    // is checked again.
    if (!InErrore(campo))
        Colora(campo, QColor());
    switch (piIndice) {
    case 10:
    case 20:
    case 30:
    case 40: {
        // A whole number of pages, shown without zero; anything else is marked wrong.
        const QString t = campo->text().trimmed();
        // An empty box counts as 0 and is valid. "007" is rewritten as "7" and "0" as empty, while
        // "40000" or "abc" turn the box red and keep the text as typed.
        bool ok = t.isEmpty();
        int valore = 0;
        if (!ok) {
            valore = t.toInt(&ok);
            ok = ok && valore >= 0 && valore <= 32767;
        }
        if (ok)
            campo->setText(valore == 0 ? QString() : QString::number(valore));
        Colora(campo, ok ? QColor() : coloreErrore);
        const bool da = piIndice == 10 || piIndice == 30;
        // The upper limit of 32767 checked above makes the narrowing to qint16 lossless.
        ogOpzSta->ScriviValore(da ? QStringLiteral("PaginaDa") : QStringLiteral("PaginaA"), 2,
                               Variant(ok ? qint16(valore) : UtilComuni::AInteger(Variant(t))));
        // The pairs are 10 with 30 and 20 with 40. The twin gets text and palette only after the
        // check has coloured this box, so a wrong value is red on both pages.
        QLineEdit *gemello = txt.value(piIndice == 10 ? 30 : piIndice == 30 ? 10 : piIndice == 20 ? 40 : 20);
        gemello->setText(campo->text());
        gemello->setPalette(campo->palette());
        break;
    }
    case 1017:
    case 1019:
    case 1117:
    case 1119:
    case 1217:
    case 1219:
        // An unchanged text skips the check, so the box keeps the colour it had. The check only
        // colours the box; no option is written here.
        if (campo->text().compare(campo->property("tag").toString(), Qt::CaseInsensitive) != 0) {
            const QString t = campo->text().trimmed();
            bool ok = t.isEmpty();
            if (!ok) {
                const int v = t.toInt(&ok);
                ok = ok && v >= 0 && v <= 32767;
            }
            Colora(campo, ok ? QColor() : coloreErrore);
        }
        break;
    default:
        break;
    }
}

void FrmSceltaStam::txt_KeyUp(int piIndice, int piTasto, Qt::KeyboardModifiers piShift)
{
    // Only box 1520 reacts, and only to F2 to F5 pressed alone. Qt numbers these keys in sequence,
    // so F2 is passed on as 113 and F5 as 116, their Windows key codes.
    if (piIndice != 1520 || piTasto < Qt::Key_F2 || piTasto > Qt::Key_F5)
        return;
    if (piShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    const auto &scelta = AmbienteDialoghi::Attuale().sceltaEmailCliente;
    if (!scelta)
        return;
    const QString indirizzo = scelta(this, piIndice, 113 + (piTasto - Qt::Key_F2), 0);
    // An empty answer leaves the address already typed in place.
    if (!indirizzo.isEmpty())
        txt.value(1520)->setText(indirizzo);
}

// ---- closing and keys -------------------------------------------------------------------------

void FrmSceltaStam::Campo_LostFocus(QLineEdit *pgCampo)
{
    if (pgCampo->property("indice").isValid())
        txt_LostFocus(pgCampo->property("indice").toInt());
    else
        CampoFisso_LostFocus(pgCampo);
}

bool FrmSceltaStam::ControlliChiusura()
{
    if (!ogOpzSta)
        return true;
    // Destinations 2 and 3 print to a file and keep separate names, so only the name of the chosen
    // one is required. A name made of spaces counts as missing.
    if ((ogOpzSta->oiStaVid == 2 && ogOpzSta->osFileName.trimmed().isEmpty()) ||
        (ogOpzSta->oiStaVid == 3 && ogOpzSta->osFisFileName.trimmed().isEmpty())) {
        MessaggiDialoghi::MsgBox(
            this, QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
        return false;
    }
    // A last page of 0 means no upper bound, so any first page goes with it.
    const int da = ogOpzSta->LeggiValore(QStringLiteral("PaginaDa"), 12).toInteger();
    const int a = ogOpzSta->LeggiValore(QStringLiteral("PaginaA"), 12).toInteger();
    // Pages 5 to 3 are refused; 5 to 5 and 5 to 0 pass.
    if (a > 0 && da > a) {
        MessaggiDialoghi::MsgBox(this, QStringLiteral("Selezione Pagina Da maggiore di Pagina A"));
        return false;
    }
    return true;
}

void FrmSceltaStam::closeEvent(QCloseEvent *pgEvento)
{
    // While a running print asks for e-mail data only the panel's own buttons end the dialog.
    if (oiRichDatiEmail == 1000 && !m_chiusuraConsentita) {
        pgEvento->ignore();
        return;
    }
    // A close that moves no focus (the window's own close button) leaves the box being edited
    // first, so the checks read what it shows.
    if (auto *campo = qobject_cast<QLineEdit *>(focusWidget()); campo && ogOpzSta)
        Campo_LostFocus(campo);
    // When a check fails, the close is ignored and the dialog stays open with its options as
    // edited, so the user can correct them.
    if (!ControlliChiusura()) {
        pgEvento->ignore();
        return;
    }
    pgEvento->accept();
    // This ends exec() in Mostra. The result is Accepted however the window was closed, because
    // the options were changed in place and there is no cancelling to report.
    QDialog::done(QDialog::Accepted);
}

void FrmSceltaStam::reject()
{
    // A rejection is turned into a close, so it cannot end the dialog without passing the checks
    // in closeEvent.
    close();
}

bool FrmSceltaStam::eventFilter(QObject *pgOggetto, QEvent *pgEvento)
{
    auto *campo = qobject_cast<QLineEdit *>(pgOggetto);
    const bool inTxt = campo && campo->property("indice").isValid();
    switch (pgEvento->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(pgEvento);
        // The help key first: F1 opens the page of the dialog (or of its active control).
        if (k->key() == Qt::Key_F1) {
            // The help call takes Windows codes: 112 is F1, and the modifiers add up as Shift 1,
            // Ctrl 2 and Alt 4, so Ctrl+Shift gives 3. If it does not take the key, the event goes
            // on as usual.
            int tasto = 112;
            const int maiusc = (k->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                               (k->modifiers() & Qt::ControlModifier ? 2 : 0) |
                               (k->modifiers() & Qt::AltModifier ? 4 : 0);
            if (modHTMLHelp::TastoAiuto(tasto, maiusc, this))
                return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter acts like Tab and Shift+Enter like Shift+Tab. Returning true stops the key
            // here, and the focus change brings the usual FocusOut checks for the box being left.
            TastiFinestra::FuocoDaTastiera(this);
            focusNextPrevChild(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Escape is swallowed, so it does not reach QDialog, which would reject the dialog.
        if (k->key() == Qt::Key_Escape)
            return true;
        break;
    }
    case QEvent::KeyRelease:
        if (inTxt) {
            auto *k = static_cast<QKeyEvent *>(pgEvento);
            txt_KeyUp(campo->property("indice").toInt(), k->key(), k->modifiers());
        }
        break;
    case QEvent::FocusIn:
        if (inTxt)
            txt_GotFocus(campo);
        break;
    case QEvent::MouseButtonDblClick:
        // A double-click on the frame "Stampa su: " hides options of the print (the engine's).
        if (pgOggetto == Fra.value(0) && ogOpzSta)
            ogOpzSta->obOpzNascosta = true;
        break;
    case QEvent::FocusOut:
        // The options must be set, because txt_LostFocus writes into them without a test of its
        // own. The event then continues to the box, which still needs it for its own focus
        // handling.
        if (campo && ogOpzSta)
            Campo_LostFocus(campo);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(pgOggetto, pgEvento);
}

QString FrmSceltaStam::LeggiParEmail(const QString &psNome) const
{
    // The parameter is read from the session at each call and not kept here, so a later change to
    // it is seen.
    return AmbienteDialoghi::Attuale().LeggiParMenu(psNome).toString();
}

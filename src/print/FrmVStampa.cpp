/*
 * Shows a print on screen page by page and holds it back until the user asks for more. A page
 * arrives through MostraPagina, and Continua keeps its caller waiting in a nested event loop until
 * the forward arrow on the last page, the exit button or a stop ends the wait. Pages already seen
 * are saved as PNG files in a temporary folder, so the arrows can show them again without the
 * print. The window keeps its own page counters and copies them to the Stampa with Scrivi. Istanza
 * gives out one shared window, which is deleted together with its folder on closing.
 */
#include "FrmVStampa.h"

#include "CorniceFinestra.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "RisVid.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"
#include "modHTMLHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace
{
FrmVStampa *gIstanza = nullptr;

// Sizes of the design, in twips (15 twips = 1 pixel).
constexpr int kTwip = 15;
// 495 / 15 gives 33 pixels; 100 / 15 below is cut to 6.
constexpr int kAltTasti = 495 / kTwip;
constexpr int kBordo = 100 / kTwip; // the page may be pulled this far from the area's edges

void Sfondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

FrmVStampa::FrmVStampa(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmVStampa"));
    setWindowTitle(QStringLiteral("Visualizzazione Stampa"));
    Sfondo(this, QColor(0x80, 0x80, 0x80));
    resize(800, 600);

    PicTasti = new QWidget(this);
    PicTasti->setObjectName(QStringLiteral("PicTasti"));
    Sfondo(PicTasti, QColor(0xC0, 0xC0, 0xC0));

    ComEsci = new QPushButton(QStringLiteral("&Esci"), PicTasti);
    ComEsci->setObjectName(QStringLiteral("ComEsci"));
    ComEsci->setEnabled(false);
    connect(ComEsci, &QPushButton::clicked, this, [this] { ComEsci_Click(); });

    const QStyle::StandardPixmap frecce[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    // Arrow 1 is first page, 2 back, 3 forward and 4 last; imaMuovi_Click and Disabilita rely on
    // these numbers. All stay disabled until AbilitaComandi.
    for (int i = 1; i <= 4; ++i) {
        auto *b = new QToolButton(PicTasti);
        b->setObjectName(QStringLiteral("imaMuovi(%1)").arg(i));
        b->setIcon(style()->standardIcon(frecce[i - 1]));
        b->setIconSize(QSize(kAltTasti - 6, kAltTasti - 6));
        b->setAutoRaise(true);
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, i] { imaMuovi_Click(i); });
        imaMuovi.insert(i, b);
    }
    labPage = new QLabel(QStringLiteral("Pag.000"), PicTasti);
    labPage->setObjectName(QStringLiteral("labPage"));
    labPage->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(17.25);
    f.setBold(true);
    labPage->setFont(f);
    LabMsg = new QLabel(PicTasti);
    LabMsg->setObjectName(QStringLiteral("LabMsg"));
    QFont fm(QStringLiteral("MS Sans Serif"));
    fm.setPointSize(18);
    fm.setBold(true);
    LabMsg->setFont(fm);

    int x = 4;
    ComEsci->setGeometry(x, 4, 70, kAltTasti - 8);
    x += 78;
    for (int i : {1, 2}) {
        imaMuovi[i]->setGeometry(x, 0, kAltTasti, kAltTasti);
        x += kAltTasti;
    }
    labPage->setGeometry(x, 0, 130, kAltTasti);
    x += 130;
    for (int i : {3, 4}) {
        imaMuovi[i]->setGeometry(x, 0, kAltTasti, kAltTasti);
        x += kAltTasti;
    }
    LabMsg->setGeometry(x + 12, 0, 400, kAltTasti);

    PicPrinc = new QWidget(this);
    PicPrinc->setObjectName(QStringLiteral("PicPrinc"));
    Sfondo(PicPrinc, QColor(0x80, 0x80, 0x80));
    PicSec = new QLabel(PicPrinc);
    PicSec->setObjectName(QStringLiteral("PicSec"));
    Sfondo(PicSec, Qt::white);
    PicSec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicSec->resize(10, 10);
    hscPosOri = new QScrollBar(Qt::Horizontal, this);
    hscPosOri->setObjectName(QStringLiteral("hscPosOri"));
    vscPosVert = new QScrollBar(Qt::Vertical, this);
    vscPosVert->setObjectName(QStringLiteral("vscPosVert"));
    // The page offset is the bar's value with its sign turned: 50 moves the page 50 pixels left,
    // and the minimum of -6 leaves a 6 pixel strip beside it.
    connect(hscPosOri, &QScrollBar::valueChanged, this, [this](int v) { PicSec->move(-v, PicSec->y()); });
    connect(vscPosVert, &QScrollBar::valueChanged, this, [this](int v) { PicSec->move(PicSec->x(), -v); });

    SistImgFrecce();
    // DimensionaPagina reads m_altTasti, so it needs a value before the first call. The layout is
    // done at design size here and again after the scaling.
    m_altTasti = kAltTasti;
    DimensionaPagina();
    osRisVidKey = QStringLiteral("StaVid");
    setProperty("osRisVidKey", osRisVidKey);
    double fattore = -2;
    RisVid::CalcolaRisVid(this, 0, fattore);
    // The scaling grew the toolbar and its buttons: the page area starts below them.
    m_altTasti = std::max(PicTasti->height(), PicTasti->childrenRect().bottom() + 1);
    setFocusPolicy(Qt::StrongFocus);
    // The wheel turned over the page moves the page.
    PicPrinc->installEventFilter(this);
    PicSec->installEventFilter(this);
    DimensionaPagina();
}

bool FrmVStampa::eventFilter(QObject *pgOggetto, QEvent *pgEvento)
{
    // The progress window shown by the print: placed off the page once it is up.
    if (pgEvento->type() == QEvent::Show && pgOggetto == frmStampaInCorso::IstanzaEsistente()) {
        // Deferred to the event loop, when the Show event has been handled; returning false lets
        // the progress window handle it as usual.
        QTimer::singleShot(0, this, [this] { SistemaAvanzamento(); });
        return false;
    }
    if (pgEvento->type() == QEvent::Wheel && (pgOggetto == PicPrinc || pgOggetto == PicSec)) {
        wheelEvent(static_cast<QWheelEvent *>(pgEvento));
        return true;
    }
    return QWidget::eventFilter(pgOggetto, pgEvento);
}

FrmVStampa::~FrmVStampa()
{
    // WA_DeleteOnClose deletes the window later, when Istanza may already have built another; the
    // test keeps the old window from clearing the new one's pointer.
    if (gIstanza == this)
        gIstanza = nullptr;
}

FrmVStampa &FrmVStampa::Istanza()
{
    if (!gIstanza) {
        gIstanza = new FrmVStampa;
        gIstanza->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *gIstanza;
}

FrmVStampa *FrmVStampa::IstanzaEsistente()
{
    return gIstanza;
}

QString FrmVStampa::CartellaPagine() const
{
    return m_dir ? m_dir->path() : QString();
}

// Page 3 ends in ".003". The result is empty before ImpostaStampa sets the prefix and after the
// window closes.
QString FrmVStampa::FilePagina(int piPagina) const
{
    if (msPrefFile.isEmpty())
        return QString();
    return msPrefFile + QStringLiteral(".") +
           UtilComuni::Formatta(Variant(qint32(piPagina)), QStringLiteral("000"));
}

void FrmVStampa::Etichetta(int piPagina)
{
    labPage->setText(QStringLiteral("Pag.") +
                     UtilComuni::Formatta(Variant(qint32(piPagina)), QStringLiteral("000")));
}

void FrmVStampa::Scrivi()
{
    if (!m_stampa)
        return;
    m_stampa->oiPagVis = m_pagVis;
    m_stampa->oiUltPag = m_ultPag;
    m_stampa->oiUltPagSalv = m_ultPagSalv;
    m_stampa->obMemVid = m_memVid;
}

// The message label is itself the state: changing these texts only here, or only where they are
// passed to ScriviMessaggio, would make the forward arrow ask for pages that never come.
bool FrmVStampa::Terminata() const
{
    // Ended, to its last page or by a stop: no page is left to ask for.
    return LabMsg->text().compare(QStringLiteral("Stampa Terminata"), Qt::CaseInsensitive) == 0 ||
           LabMsg->text().compare(QStringLiteral("Stampa interrotta"), Qt::CaseInsensitive) == 0;
}

// Attaches a print and resets the counters, message and exit flag; null only detaches the old one.
// Prints may follow each other in one open window: the folder is made once and the window is shown
// only for the first.
void FrmVStampa::ImpostaStampa(Stampa *pgStampa)
{
    m_stampa = pgStampa;
    if (!pgStampa)
        return;
    if (!m_dir) {
        // Each preview keeps its pages in a folder of its own, so that no other preview or
        // program can read or delete them.
        const QString base = pgStampa->osDirTemp.isEmpty() ? QDir::tempPath() : pgStampa->osDirTemp;
        m_dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("anteprima-XXXXXX")));
        if (!m_dir->isValid())
            m_dir = std::make_unique<QTemporaryDir>();
    }
    // Prints that follow each other share the folder, so the minute and second in the prefix help
    // keep their pages apart.
    msPrefFile = QDir(m_dir->path())
                     .filePath(pgStampa->osIdTemp + QTime::currentTime().toString(QStringLiteral("mmss")));
    // Without a usable folder the preview still runs, but forward only.
    m_memVid = pgStampa->obMemVid && m_dir->isValid();
    m_ultPagSalv = 0;
    m_pagVis = 1;
    m_ultPag = 1;
    Scrivi();
    Etichetta(m_pagVis);
    LabMsg->clear();
    mbEsci = false;
    miPaginaDa = pgStampa->ogOpzSta
                     ? UtilComuni::AInteger(pgStampa->ogOpzSta->LeggiValore(QStringLiteral("PaginaDa")), true)
                     : 0;
    m_avanzamentoNascosto = false;
    if (frmStampaInCorso *avanz = frmStampaInCorso::IstanzaEsistente())
        avanz->installEventFilter(this);
    if (!obAttivo) {
        obAttivo = true;
        GlobaliStampa::Attuale().giVisAttiva = -1;
        Sistema();
        show();
        // Once shown the window may have its frame: placed again with it.
        Sistema();
        raise();
        activateWindow();
    }
    SistemaAvanzamento();
}

void FrmVStampa::Sistema()
{
    // All of the window on the screen with its title bar and frame: its bottom edge and scroll
    // bars stay in view under a window manager and above a desktop's panel. At the screen's left
    // edge: what the screen has beside it goes to the progress window, off the page.
    resize(size().boundedTo(CorniceFinestra::DimensioneMassima(this)));
    CorniceFinestra::SpostaCornice(this, CorniceFinestra::AreaUtile(this).topLeft());
}

// Gives the part of the page that can be seen, in screen coordinates. PicSec keeps a size even
// with no page in it, hence the test on m_pagina.
QRect FrmVStampa::PaginaSulloSchermo() const
{
    const QRect visibile = PicSec->geometry() & PicPrinc->rect();
    if (m_pagina.isNull() || visibile.isEmpty())
        return QRect();
    return QRect(PicPrinc->mapToGlobal(visibile.topLeft()), visibile.size());
}

// Runs after a new page, a move or a resize, and when the progress window appears. It does nothing
// unless that window belongs to the attached print.
void FrmVStampa::SistemaAvanzamento()
{
    frmStampaInCorso *avanz = frmStampaInCorso::IstanzaEsistente();
    if (!avanz || !obAttivo || !isVisible() || !m_stampa || m_stampa->ofrmStampaInCorso != avanz)
        return;
    const QRect pagina = PaginaSulloSchermo();
    const QRect area = CorniceFinestra::AreaUtile(this);
    // The frame counts too, since it would cover the page just as well. A QRect's right edge is
    // its last pixel, hence the QPoint(1, 1) added below: with the area ending at 1919 and a width
    // of 300, the left edge is 1919 - 300 + 1 = 1620.
    const QSize fuori = avanz->size().grownBy(CorniceFinestra::Margini(avanz));
    if (pagina.isEmpty()) {
        // No page yet: nothing to cover; the window stays on the screen, at its corner.
        if (avanz->isVisible())
            CorniceFinestra::SpostaCornice(avanz, area.bottomRight() - QPoint(fuori.width(), fuori.height()) +
                                                      QPoint(1, 1));
        return;
    }
    // Beside the page where the screen has room for the window: right, left, below, above.
    const QRect liberi[] = {
        QRect(QPoint(pagina.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(pagina.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), pagina.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), pagina.top() - 1)),
    };
    for (const QRect &libero : liberi) {
        if (libero.width() < fuori.width() || libero.height() < fuori.height())
            continue;
        // The corner of the free room farthest from the page's top left, where its text starts.
        CorniceFinestra::SpostaCornice(avanz, libero.bottomRight() - QPoint(fuori.width(), fuori.height()) +
                                                  QPoint(1, 1));
        // Only a window hidden by this method is shown again. The flag is cleared before show(),
        // whose Show event brings control back here through eventFilter.
        if (m_avanzamentoNascosto) {
            m_avanzamentoNascosto = false;
            avanz->show();
        }
        return;
    }
    // No room beside the page: the progress window stays out of sight while the page shows; the
    // preview's page number and its "Esci", which stops the print, do its work meanwhile.
    if (avanz->isVisible()) {
        m_avanzamentoNascosto = true;
        avanz->hide();
    }
}

void FrmVStampa::wheelEvent(QWheelEvent *event)
{
    // The vertical bar comes first; the wheel goes to the horizontal one only when the vertical
    // bar is hidden.
    QScrollBar *barra = vscPosVert->isVisible() ? vscPosVert : hscPosOri->isVisible() ? hscPosOri : nullptr;
    if (!barra) {
        event->ignore();
        return;
    }
    QApplication::sendEvent(barra, event);
}

void FrmVStampa::keyPressEvent(QKeyEvent *event)
{
    int tasto = event->key() == Qt::Key_F1 ? 112 : 0;
    // Shift, Ctrl and Alt add 1, 2 and 4, so Ctrl+Alt+F1 asks for help with 6.
    int maiusc = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        maiusc |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        maiusc |= 2;
    if (event->modifiers() & Qt::AltModifier)
        maiusc |= 4;
    if (tasto && modHTMLHelp::TastoAiuto(tasto, maiusc, this))
        return;
    const std::pair<int, QAbstractSlider::SliderAction> azioni[] = {
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto &[chiave, azione] : azioni) {
        if (event->key() == chiave) {
            if (vscPosVert->isEnabled())
                vscPosVert->triggerAction(azione);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Forgets the print only if it is the attached one, so a late call for an old print cannot detach
// its successor. The window does not own the print: the pointer must be dropped before the print
// goes away, because Scrivi and Continua still use it.
void FrmVStampa::LasciaStampa(const Stampa *pgStampa)
{
    if (m_stampa && m_stampa == pgStampa)
        m_stampa = nullptr;
}

// A new page becomes both the shown and the last page. It is held only in memory until
// imaMuovi_Click saves it.
void FrmVStampa::MostraPagina(const QImage &pgPagina, int piPagina)
{
    m_pagina = pgPagina;
    m_pagVis = piPagina;
    m_ultPag = piPagina;
    Scrivi();
    Etichetta(piPagina);
    PicSec->setPixmap(QPixmap::fromImage(m_pagina));
    PicSec->resize(m_pagina.size().isEmpty() ? QSize(10, 10) : m_pagina.size());
    DimensionaPagina();
    SistemaAvanzamento();
}

// Blocks its caller while events still run. An exit asked before the call makes it return at once
// and is used up. No reason is returned: exit, close and stop show in the print's oiInterrompi.
void FrmVStampa::Continua()
{
    mbContinua = false;
    if (mbEsci) {
        mbEsci = false;
        return;
    }
    // WaitForMoreEvents sleeps between events, so the flags are tested again only after one
    // arrives. m_stampa is tested on each round because a handler may detach it.
    m_inAttesa = true;
    // A stop asked from the progress window ends the wait at once, not at the next page.
    while (!mbEsci && !mbContinua && !(m_stampa && m_stampa->oiInterrompi != 0))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_inAttesa = false;
    mbEsci = false;
}

void FrmVStampa::ScriviMessaggio(const QString &psTesto)
{
    LabMsg->setText(psTesto);
}

void FrmVStampa::AbilitaComandi()
{
    for (QToolButton *b : std::as_const(imaMuovi))
        b->setEnabled(true);
    ComEsci->setEnabled(true);
    SistImgFrecce();
}

void FrmVStampa::SistImgFrecce()
{
    // The icons grey themselves when their arrow is disabled.
    for (QToolButton *b : std::as_const(imaMuovi))
        b->update();
}

void FrmVStampa::Disabilita()
{
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("Non c'è abbastanza memoria per memorizzare le pagine:\r\n"
                                         "Provare con una dimensione di caratteri minore.\r\n"
                                         "MEMORIZZAZIONE DISABILITATA"));
    // With m_memVid off the saved pages are out of reach, so arrows 1, 2 and 4 go and only forward
    // and exit stay.
    m_memVid = false;
    for (int i : {1, 2, 4})
        imaMuovi[i]->setEnabled(false);
    SistImgFrecce();
    QApplication::restoreOverrideCursor();
    // Numbering goes on from the last page: without this, a failure while showing page 3 of 5
    // would label the next new page 4 instead of 6.
    m_pagVis = m_ultPag;
    Etichetta(m_pagVis);
    Scrivi();
}

// Writes m_pagina under the number m_pagVis, so the two must still belong together. The format is
// named because the file's extension is a number. False means no page or a failed write.
bool FrmVStampa::SalvaPaginaCorrente()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = !m_pagina.isNull() && m_pagina.save(FilePagina(m_pagVis), "PNG");
    QApplication::restoreOverrideCursor();
    return ok;
}

// Counters and picture change only once the file has been read; a failed read ends in Disabilita.
// m_ultPag is untouched, since looking back does not change which page is last.
void FrmVStampa::MostraDaFile(int piPagina)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImage img(FilePagina(piPagina));
    QApplication::restoreOverrideCursor();
    if (img.isNull()) {
        Disabilita();
        return;
    }
    m_pagVis = piPagina;
    Etichetta(piPagina);
    m_pagina = img;
    PicSec->setPixmap(QPixmap::fromImage(m_pagina));
    PicSec->resize(m_pagina.size());
    Scrivi();
    DimensionaPagina();
}

void FrmVStampa::imaMuovi_Click(int piIndice)
{
    // The next page is being produced: there is nothing to keep or show until it is out.
    if (m_pagina.isNull() && !Terminata())
        return;
    hscPosOri->setValue(0);
    vscPosVert->setValue(0);
    // The last page is saved once, on the first arrow click, since the switch below may replace
    // m_pagina. With m_pagVis and m_ultPag at 3 and m_ultPagSalv at 2, page 3 is written and
    // m_ultPagSalv becomes 3.
    if (m_pagVis == m_ultPag && m_ultPagSalv < m_pagVis && m_memVid) {
        if (!SalvaPaginaCorrente()) {
            Disabilita();
            return;
        }
        m_ultPagSalv = m_pagVis;
        Scrivi();
    }
    switch (piIndice) {
    // miPaginaDa is the lowest page the arrows go back to; below 1 it counts as 1.
    case 1:
        if (m_memVid && m_pagVis >= miPaginaDa)
            MostraDaFile(miPaginaDa < 1 ? 1 : miPaginaDa);
        break;
    case 2:
        if (m_memVid && m_pagVis > std::max(1, miPaginaDa))
            MostraDaFile(m_pagVis - 1);
        break;
    // From page 3 of 5 the stored page 4 is shown. From page 5 of 5 with the print still going,
    // the counters move to 6, the page is emptied so that further clicks are ignored, and
    // mbContinua lets Continua return. When the print has ended, the number goes back to 5.
    case 3:
        ++m_pagVis;
        if (m_memVid && m_pagVis <= m_ultPag) {
            const int n = m_pagVis;
            --m_pagVis;
            MostraDaFile(n);
        } else if (!Terminata()) {
            Etichetta(m_pagVis);
            m_ultPag = m_pagVis;
            m_pagina = QImage();
            PicSec->clear();
            Scrivi();
            mbContinua = true;
        } else {
            --m_pagVis;
        }
        break;
    case 4:
        if (m_memVid)
            MostraDaFile(m_ultPag);
        break;
    default:
        break;
    }
}

// Asks the print to stop and ends a wait in Continua. The window closes here only when giStaAtt is
// 0, because closeEvent refuses while a print is active.
void FrmVStampa::ComEsci_Click()
{
    if (m_stampa)
        m_stampa->obFineVis = true;
    QApplication::processEvents();
    mbEsci = true;
    // Tested again because processEvents may have run a handler that detached the print.
    if (m_stampa)
        m_stampa->oiInterrompi = 2;
    if (giStaAtt == 0)
        close();
}

// Scrivi must run after the counters are reset and before m_stampa is cleared, so that the print
// sees the final values. The progress window is closed and its pointer cleared in the same step,
// so the print keeps no pointer to it.
void FrmVStampa::closeEvent(QCloseEvent *event)
{
    GlobaliStampa &a = GlobaliStampa::Attuale();
    if (giStaAtt == 1) {
        QMessageBox::critical(this, QStringLiteral("Visualizzazione Stampe"),
                              QStringLiteral("Non si puo' uscire\r\nStampa ancora attiva"));
        event->ignore();
        return;
    }
    obAttivo = false;
    m_dir.reset(); // the kept pages go with their folder
    msPrefFile.clear();
    m_ultPagSalv = 0;
    m_pagVis = 1;
    m_ultPag = 1;
    if (m_stampa) {
        Scrivi();
        m_stampa->obFineVis = true;
        m_stampa->oiInterrompi = 1;
        if (m_stampa->ofrmStampaInCorso) {
            m_stampa->ofrmStampaInCorso->Chiudi();
            m_stampa->ofrmStampaInCorso = nullptr;
        }
        m_stampa = nullptr;
    }
    mbEsci = true; // a wait still running ends with the window
    // Done now rather than at deletion, so an Istanza call in between gets a new window.
    if (gIstanza == this)
        gIstanza = nullptr;
    event->accept();
    a.ChiediChiusura();
    a.giVisAttiva = 0;
}

void FrmVStampa::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized()) {
        DimensionaPagina();
        SistemaAvanzamento();
    }
}

void FrmVStampa::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    SistemaAvanzamento();
}

void FrmVStampa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    DimensionaPagina();
    SistImgFrecce();
}

// Places the toolbar, page area and scroll bars; a page that fits both ways sits at the top left
// without bars. With an 800 by 600 window, a 33 pixel toolbar and a 700 by 1000 page, the height
// left is 567, so only the vertical bar shows, with a range from -6 to 1000 - 567 + 6 = 439.
void FrmVStampa::DimensionaPagina()
{
    const int altTasti = m_altTasti;
    const int larInt = width();
    const int altInt = std::max(0, height() - altTasti);
    PicTasti->setGeometry(0, 0, larInt, altTasti);
    PicTasti->raise();
    PicPrinc->setGeometry(0, altTasti, larInt, altInt);
    const QSize pag = PicSec->size();
    if (altInt >= pag.height() && larInt >= pag.width()) {
        hscPosOri->hide();
        hscPosOri->setEnabled(false);
        vscPosVert->hide();
        PicSec->move(0, 0);
        return;
    }
    const int larBarra = vscPosVert->sizeHint().width();
    const int altBarra = hscPosOri->sizeHint().height();
    const bool vert = pag.height() > altInt;
    const bool oriz = pag.width() > larInt;
    const int larArea = std::max(0, vert ? larInt - larBarra : larInt);
    const int altArea = std::max(0, oriz ? altInt - altBarra : altInt);
    PicPrinc->setGeometry(0, altTasti, larArea, altArea);
    hscPosOri->setGeometry(0, altTasti + altArea, larArea, altBarra);
    vscPosVert->setGeometry(larArea, altTasti, larBarra, altArea);
    hscPosOri->setRange(-kBordo, std::max(0, pag.width() - larArea + kBordo));
    vscPosVert->setRange(-kBordo, std::max(0, pag.height() - altArea + kBordo));
    // A page step is about a tenth of the hidden part and a single step about a hundredth: for 433
    // hidden pixels they are 44 and 5. The + 1 keeps a step from being zero.
    auto passi = [](QScrollBar *b, int piDiff) {
        b->setPageStep(std::abs(piDiff / 10) + 1);
        b->setSingleStep(std::abs(piDiff / 100) + 1);
    };
    hscPosOri->setEnabled(oriz);
    hscPosOri->setVisible(oriz);
    vscPosVert->setEnabled(vert);
    vscPosVert->setVisible(vert);
    if (oriz)
        passi(hscPosOri, pag.width() - larArea);
    if (vert)
        passi(vscPosVert, pag.height() - altArea);
    if (oriz && !vert)
        PicPrinc->setGeometry(0, altTasti, larInt, altArea);
    else if (vert && !oriz)
        PicPrinc->setGeometry(0, altTasti, larArea, altInt);
}

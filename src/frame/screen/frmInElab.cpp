/*
 * Shows the progress of a long run as a caption, two counts and a bar. Istanza supplies the one
 * shared window, MostraElab resets and shows it, FaseElab starts a phase with its total,
 * AvanzaElab reports the count done and ChiudiElab hides the window. The methods that change what
 * is seen end with a repaint, which draws at once instead of waiting for the event loop that a
 * busy run may not reach.
 */
#include "frmInElab.h"

#include "CorniceFinestra.h"
#include "Forms.h"
#include "RisVid.h"
#include "Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace
{

// The rectangle is in twips and becomes pixels here, at the factor 1; the constructor's closing
// Form_Load does the scaling.
QLabel *etichetta(QWidget *padre, const char *nome, const QString &testo, QRect twips, double punti,
                  bool grassetto, bool bordo)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(Twips::Px(twips.x()), Twips::Px(twips.y()), Twips::Px(twips.width()),
                   Twips::Px(twips.height()));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    l->setFont(f);
    if (bordo)
        l->setFrameShape(QFrame::Box);
    return l;
}

} // namespace

frmInElab::frmInElab(QWidget *parent) : FinestraBase(QStringLiteral("frmInElab"), parent)
{
    setWindowTitle(QStringLiteral("In Elaborazione"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(Twips::Px(8715), Twips::Px(2910));

    m_pic = new QFrame(this);
    m_pic->setObjectName(QStringLiteral("PicMsgElab"));
    m_pic->setGeometry(0, 0, Twips::Px(8715), Twips::Px(2895));
    m_pic->hide();
    m_labMsg = etichetta(m_pic, "LabMsgElab", QStringLiteral("in Elaborazione"), {360, 180, 7980, 1035}, 18,
                         false, true);
    m_labFatti = etichetta(m_pic, "LabFatti", QStringLiteral("1"), {2400, 1500, 1320, 375}, 12, true, true);
    // Centred where it was designed, and wider: the design's narrow box cut "di" in the fonts of
    // Linux desktops.
    m_labDi = etichetta(m_pic, "LabDi", QStringLiteral("di"), {3990, 1560, 600, 255}, 9.75, false, false);
    m_labDaFare =
        etichetta(m_pic, "labDaFare", QStringLiteral("999999"), {4800, 1500, 1320, 375}, 12, true, true);
    m_bar = new QProgressBar(m_pic);
    m_bar->setObjectName(QStringLiteral("proDaFare"));
    m_bar->setGeometry(Twips::Px(360), Twips::Px(2160), Twips::Px(8055), Twips::Px(435));
    m_bar->setTextVisible(false);
    // Must stay last: the scaling reaches only the controls that already exist.
    Form_Load();
}

void frmInElab::Form_Load()
{
    // -2 asks for the factor from the settings. The variable is local, so the result is not shared
    // with other windows through it.
    double fattore = -2;
    RisVid::CalcolaRisVid(this, 0, fattore);
}

frmInElab *frmInElab::Istanza()
{
    // The QPointer turns null by itself when the window is deleted, so a dead window is replaced
    // on the next call.
    static QPointer<frmInElab> istanza;
    // One unloaded and still held by the run that showed it goes with that run.
    if (!istanza || !Forms::Caricata(istanza))
        istanza = new frmInElab;
    return istanza;
}

void frmInElab::MostraElab()
{
    m_labMsg->setText(QStringLiteral("in Elaborazione"));
    m_labFatti->setText(QStringLiteral("0"));
    m_labDaFare->setText(QStringLiteral("0"));
    // An empty bar: a range of 0 to 0 would make QProgressBar show its busy animation instead.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_pic->show();
    // Centred on the screen with its title bar and frame.
    CorniceFinestra::Centra(this);
    show();
    raise();
    repaint();
}

void frmInElab::FaseElab(const QString &caption, qint32 totale)
{
    m_labMsg->setText(caption);
    m_labFatti->setText(QStringLiteral("0"));
    m_labDaFare->setText(QString::number(totale));
    // A total of 0 still gets a range of 0 to 1, for the same reason as in MostraElab, while the
    // label shows the true 0.
    m_bar->setRange(0, std::max<qint32>(totale, 1));
    m_bar->setValue(0);
    repaint();
}

void frmInElab::AvanzaElab(qint32 fatti)
{
    m_labFatti->setText(QString::number(fatti));
    // QProgressBar ignores a value outside its range, so the count is capped: with a total of 10
    // and 12 done, the label says 12 and the bar stands full at 10.
    m_bar->setValue(std::min(fatti, m_bar->maximum()));
    repaint();
}

void frmInElab::ChiudiElab()
{
    // The window is only hidden, so Istanza can hand out the same one for the next run.
    hide();
}

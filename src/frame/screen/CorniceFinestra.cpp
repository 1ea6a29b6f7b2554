/*
 * Sizes and places a top-level window with its frame reckoned in, since Qt's size covers only the
 * inside. Contieni and Centra share Sistema, which shrinks the window if needed, then keeps or
 * centres it.
 */
#include "CorniceFinestra.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace CorniceFinestra
{

QMargins Margini(const QWidget *finestra)
{
    const QRect dentro = finestra->geometry();
    const QRect fuori = finestra->frameGeometry();
    // Before a frame exists the differences are 0 and the estimate stands; a title bar of 37 gives
    // 37 on top.
    return QMargins(std::max(dentro.left() - fuori.left(), kStimata.left()),
                    std::max(dentro.top() - fuori.top(), kStimata.top()),
                    std::max(fuori.right() - dentro.right(), kStimata.right()),
                    std::max(fuori.bottom() - dentro.bottom(), kStimata.bottom()));
}

QRect AreaUtile(const QWidget *finestra)
{
    const QScreen *schermo =
        finestra->isVisible() && finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    return schermo ? schermo->availableGeometry() : QRect();
}

QSize DimensioneMassima(const QWidget *finestra)
{
    const QRect area = AreaUtile(finestra);
    const QMargins m = Margini(finestra);
    return QSize(std::max(0, area.width() - m.left() - m.right()),
                 std::max(0, area.height() - m.top() - m.bottom()));
}

void SpostaCornice(QWidget *finestra, const QPoint &angolo)
{
    // The inside is placed (setGeometry), so the frame falls where it is reckoned both under a
    // window manager, which draws it round the inside, and before it.
    const QMargins m = Margini(finestra);
    finestra->setGeometry(QRect(angolo + QPoint(m.left(), m.top()), finestra->size()));
}

namespace
{

void Sistema(QWidget *finestra, bool centra)
{
    const QRect area = AreaUtile(finestra);
    if (area.isEmpty())
        return;
    const QSize massima = DimensioneMassima(finestra);
    if (finestra->width() > massima.width() || finestra->height() > massima.height())
        finestra->resize(finestra->size().boundedTo(massima));
    const QMargins m = Margini(finestra);
    // WA_Moved tells a window given a position from one that never had any; the latter is centred
    // even if it would fit.
    if (!centra && finestra->testAttribute(Qt::WA_Moved) &&
        area.contains(finestra->geometry().marginsAdded(m)))
        return;
    // In a 1920 by 1040 area at 0,0 an 800 by 600 inside with the least frame measures 808 by 634,
    // so its corner goes to 556,203. A window that its minimum size keeps larger than the area
    // starts at the area's corner.
    const QSize fuori = finestra->size().grownBy(m);
    SpostaCornice(finestra, QPoint(area.x() + std::max(0, (area.width() - fuori.width()) / 2),
                                   area.y() + std::max(0, (area.height() - fuori.height()) / 2)));
}

} // namespace

void Contieni(QWidget *finestra)
{
    Sistema(finestra, false);
}

void Centra(QWidget *finestra)
{
    Sistema(finestra, true);
}

} // namespace CorniceFinestra

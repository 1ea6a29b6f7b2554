#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// A top-level window on the screen with the frame a window manager puts round it (title bar and
// borders), inside the area the desktop leaves to windows (its panels left out).
namespace CorniceFinestra
{

// The title bar and borders of the usual desktops, for a window whose own are not known yet.
inline constexpr QMargins kStimata{4, 30, 4, 4};

// The window's frame: its own, where the window manager has given it a larger one than the usual
// desktops'; at least theirs, since a window not shown yet, shown a moment ago or shown with no
// window manager has none, or a token one.
QMargins Margini(const QWidget *finestra);
// The area of the window's screen (the primary one before it is shown) that windows may use.
QRect AreaUtile(const QWidget *finestra);
// The largest inside of the window that keeps it, with its frame, in the area.
QSize DimensioneMassima(const QWidget *finestra);
// Shrinks the window to the largest size that fits (its controls stay as they are) and moves it so
// that its frame lies in the area: where it is when it fits there, else centred.
void Contieni(QWidget *finestra);
// The same, always centred in the area.
void Centra(QWidget *finestra);
// Moves the window so that its frame's top left corner is at the point (screen coordinates).
void SpostaCornice(QWidget *finestra, const QPoint &angolo);

} // namespace CorniceFinestra

#pragma once

#include <QMargins>
#include <QString>
#include <QStringList>

class QWidget;

// What a user sees of a window, checked on the window as it stands on the screen: every visible
// control lies inside the window and inside its container, and shows its text whole (a label,
// a button, a check box, a frame's title, a text box's text, a grid's headings and cells); a
// word-wrapped label is measured at its wrap width; no two controls side by side cover each other;
// a read-only text view shows each line of its text across and a scroll bar for the lines below.
// The window itself, with the title bar and frame a window manager gives it, fits the screen's
// available area, and lies in it when the program placed it.
// One line per fault, naming the control; empty when the window shows everything.
QStringList DifettiGeometria(QWidget *finestra);

// The title bar and borders counted for a window that has none (no window manager): about what
// the usual desktops draw.
inline constexpr QMargins kDecorazioni{4, 30, 4, 4};

// The window's screenshot, named after the window and the screen's size
// ($SF_BUILD_DIR/screenshots/<nome>-<larghezza>x<altezza>.png), and its faults.
QStringList FotografaEControlla(QWidget *finestra, const QString &nome);

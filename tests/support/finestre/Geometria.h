#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user sees of a window, checked on the window as it stands on the screen: every visible
// control lies inside the window and inside its container, and shows its text whole (a label,
// a button, a check box, a frame's title, a text box's text, a grid's headings and cells); a
// word-wrapped label is measured at its wrap width. The window itself fits the screen.
// One line per fault, naming the control; empty when the window shows everything.
QStringList DifettiGeometria(QWidget *finestra);

// The window's screenshot, named after the window and the screen's size
// ($SF_BUILD_DIR/screenshots/<nome>-<larghezza>x<altezza>.png), and its faults.
QStringList FotografaEControlla(QWidget *finestra, const QString &nome);

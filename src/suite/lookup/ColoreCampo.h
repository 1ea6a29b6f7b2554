#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

// Field colours in the suite's form: 0x00BBGGRR, or a system colour when the high bit is set
// (0x80000005 is the window background).
namespace ColoreCampo
{

// The background of the widget's text area in that colour; a system colour gives back the
// style's own background.
void Imposta(QWidget *campo, qint32 colore);
// The colour as Qt sees it; invalid for a system colour.
QColor DaSuite(qint32 colore);

} // namespace ColoreCampo

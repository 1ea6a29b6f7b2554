#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

// Background colours as the settings give them: 0x00BBGGRR, or a system colour with the high
// bit set (0x80000005 the window colour of fields, 0x8000000F the face of buttons and windows).
// A control's colour is kept on it, so that comparisons see the exact value that was set.
namespace Colori
{

constexpr qint32 ColoreFinestra = qint32(0x80000005);
constexpr qint32 FacciaPulsante = qint32(0x8000000F);

QColor DaLong(qint32 colore);
// The colour last set, or the one the control has by its kind: the window colour for fields
// and lists, the face colour for everything else.
qint32 BackColor(const QWidget *controllo);
void ImpostaBackColor(QWidget *controllo, qint32 colore);

} // namespace Colori

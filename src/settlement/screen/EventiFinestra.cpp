/*
 * Separates focus changes caused by window activation or popups from all other events.
 */
#include "EventiFinestra.h"

#include <QFocusEvent>

bool SoloCambioFinestra(const QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only after the type check above.
    const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
}

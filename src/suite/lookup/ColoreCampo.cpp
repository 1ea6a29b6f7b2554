#include "ColoreCampo.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ColoreCampo
{

QColor DaSuite(qint32 colore)
{
    const auto v = static_cast<quint32>(colore);
    if (v & 0x80000000u)
        return {};
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void Imposta(QWidget *campo, qint32 colore)
{
    if (!campo)
        return;
    QColor c = DaSuite(colore);
    if (!c.isValid())
        c = QApplication::palette(campo).color(QPalette::Base);
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, c);
    campo->setPalette(p);
}

} // namespace ColoreCampo

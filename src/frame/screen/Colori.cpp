/*
 * Turns numeric colours into palette colours and paints controls with them; the number itself is
 * stored as a dynamic property, which BackColor reads before falling back on the kind of control.
 */
#include "Colori.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace
{

const char *const Proprieta = "BackColor";

bool eCampo(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

namespace Colori
{

QColor DaLong(qint32 colore)
{
    const quint32 c = quint32(colore);
    // Here the low byte picks a palette role, so 0x8000000F gives the button colour; an index not
    // listed gives the window colour.
    if (c & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (c & 0xFFu) {
        case 5:
            return p.color(QPalette::Base);
        case 8:
            return p.color(QPalette::Text);
        case 0xF:
            return p.color(QPalette::Button);
        default:
            return p.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

qint32 BackColor(const QWidget *controllo)
{
    const QVariant v = controllo->property(Proprieta);
    if (v.isValid())
        return v.toInt();
    return eCampo(controllo) ? ColoreFinestra : FacciaPulsante;
}

void ImpostaBackColor(QWidget *controllo, qint32 colore)
{
    controllo->setProperty(Proprieta, colore);
    QPalette p = controllo->palette();
    const QColor c = DaLong(colore);
    if (eCampo(controllo) || qobject_cast<QComboBox *>(controllo)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // A plain child widget does not fill its own background, so without this the new Window
        // colour would not show.
        controllo->setAutoFillBackground(true);
    }
    controllo->setPalette(p);
}

} // namespace Colori

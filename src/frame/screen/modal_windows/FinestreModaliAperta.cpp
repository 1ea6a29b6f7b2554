#include "FinestreModaliAperta.h"

#include <QApplication>
#include <QWidget>

namespace FinestreModali
{

QWidget *Aperta()
{
    QWidget *modale = QApplication::activeModalWidget();
    if (modale && modale->isVisible() && modale->windowModality() == Qt::ApplicationModal)
        return modale;
    // A window shown over its owner may have come after the modal display.
    const QList<QWidget *> finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre) {
        if (w->isVisible() && w->windowModality() == Qt::ApplicationModal)
            return w;
    }
    return nullptr;
}

} // namespace FinestreModali

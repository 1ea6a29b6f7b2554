/*
 * Looks for a visible application-modal window, first as Qt's active modal widget, then among the
 * top-level windows.
 */
#include "ModaleAperta.h"

#include <QApplication>
#include <QWidget>

QWidget *ModaleAperta()
{
    QWidget *modale = QApplication::activeModalWidget();
    if (modale && modale->isVisible() && modale->windowModality() == Qt::ApplicationModal)
        return modale;
    // Also reached when the active one is modal to its owner alone.
    const QList<QWidget *> finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre) {
        if (w->isVisible() && w->windowModality() == Qt::ApplicationModal)
            return w;
    }
    return nullptr;
}

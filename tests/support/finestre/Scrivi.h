#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The user clicks into the box (its window comes to the front) and types over what it shows.
// Tests that include it link Qt6::Test.
inline void Scrivi(QLineEdit *campo, const QString &testo)
{
    campo->window()->activateWindow();
    QApplication::setActiveWindow(campo->window());
    campo->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, testo);
}

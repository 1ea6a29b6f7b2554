/*
 * Shows modal notices: each function builds a box, waits in exec until it is closed and then
 * returns, so callers can act on the answer at once.
 */
#include "MessaggiDialoghi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MessaggiDialoghi
{

void MsgBox(QWidget *pgPadre, const QString &psTesto, bool pbStop)
{
    QMessageBox box(pbStop ? QMessageBox::Critical : QMessageBox::NoIcon, QApplication::applicationName(),
                    psTesto, QMessageBox::Ok, pgPadre);
    box.exec();
}

int MsgCom(QWidget *pgPadre, const QString &psTesto, const QStringList &psBottoni)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), psTesto, QMessageBox::NoButton,
                    pgPadre);
    QList<QPushButton *> bottoni;
    for (const QString &b : psBottoni)
        bottoni.append(box.addButton(b, QMessageBox::AcceptRole));
    if (!bottoni.isEmpty())
        box.setDefaultButton(bottoni.first());
    box.exec();
    // The first button is index 0 and answers 1; a button outside the list gives -1 and answers 0.
    const int i = int(bottoni.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return i < 0 ? 0 : i + 1;
}

} // namespace MessaggiDialoghi

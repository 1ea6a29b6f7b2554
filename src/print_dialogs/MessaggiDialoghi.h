#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The notices of the destination dialog. Plain message boxes carry one OK button and the
// application's title; the message window carries up to three buttons and answers the 1-based
// number of the one pressed.
namespace MessaggiDialoghi
{
void MsgBox(QWidget *pgPadre, const QString &psTesto, bool pbStop = false);
int MsgCom(QWidget *pgPadre, const QString &psTesto, const QStringList &psBottoni = {QStringLiteral("&Ok")});
} // namespace MessaggiDialoghi

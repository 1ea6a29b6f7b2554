#pragma once

#include <QMessageBox>
#include <QString>

// The messages of the print services: the program's message window with one "&Ok" button,
// and the plain system boxes some steps show.
namespace MessaggiStampe
{
void MsgCom(const QString &psTesto, const QString &psTitolo = QString());
void MsgSistema(const QString &psTitolo, const QString &psTesto, QMessageBox::Icon piIcona);
// The standard error text: leading text, "Errore(", the number, "): ", the description,
// " - " and the source when there is one (Messaggi::TestoErrore: no number for an error without one).
QString TestoErrore(const QString &psPrima, int piNumero, const QString &psDescrizione,
                    const QString &psSorgente = QString());
} // namespace MessaggiStampe

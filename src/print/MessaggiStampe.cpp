#include "MessaggiStampe.h"

#include "Messaggi.h"
#include "frmMsgCom.h"

#include <QApplication>

namespace MessaggiStampe
{

void MsgCom(const QString &psTesto, const QString &psTitolo)
{
    frmMsgCom::msgCom(psTesto, QStringLiteral("&Ok"), std::nullopt, std::nullopt,
                      psTitolo.isEmpty() ? std::nullopt : std::optional<QString>(psTitolo));
}

void MsgSistema(const QString &psTitolo, const QString &psTesto, QMessageBox::Icon piIcona)
{
    QMessageBox box(piIcona, psTitolo.isEmpty() ? QApplication::applicationDisplayName() : psTitolo, psTesto,
                    QMessageBox::Ok);
    box.exec();
}

QString TestoErrore(const QString &psPrima, int piNumero, const QString &psDescrizione,
                    const QString &psSorgente)
{
    return Messaggi::TestoErrore(piNumero, psDescrizione, psSorgente, psPrima);
}

} // namespace MessaggiStampe

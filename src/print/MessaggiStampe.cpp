#include "MessaggiStampe.h"

#include "frmMsgCom.h"

#include <QApplication>

namespace MessaggiStampe
{

void MsgCom(const QString &psTesto)
{
    frmMsgCom::msgCom(psTesto);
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
    QString t = psPrima + QStringLiteral("Errore(") + QString::number(piNumero) + QStringLiteral("): ");
    t += psDescrizione;
    if (!psSorgente.isEmpty())
        t += QStringLiteral(" - ") + psSorgente;
    return t;
}

} // namespace MessaggiStampe

#include "MessaggiStampe.h"

#include <QApplication>
#include <QPushButton>

namespace MessaggiStampe
{

void MsgCom(const QString &psTesto)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), psTesto);
    box.setObjectName(QStringLiteral("frmMsgCom"));
    QPushButton *ok = box.addButton(QStringLiteral("&Ok"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.exec();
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

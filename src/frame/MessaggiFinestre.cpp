#include "MessaggiFinestre.h"

#include "AvanzElab.h"
#include "AziendaUtilFinestre.h"
#include "Messaggi.h"
#include "frmConn.h"
#include "frmInElab.h"
#include "frmMsgCom.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace MessaggiFinestre
{
namespace
{

QMessageBox::Icon IconaBox(Messaggi::Icona i)
{
    switch (i) {
    case Messaggi::Icona::Critica:
        return QMessageBox::Critical;
    case Messaggi::Icona::Domanda:
        return QMessageBox::Question;
    case Messaggi::Icona::Esclamazione:
        return QMessageBox::Warning;
    case Messaggi::Icona::Informazione:
        return QMessageBox::Information;
    case Messaggi::Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

int MostraBox(const Messaggi::Messaggio &m)
{
    // Questions and notices without an icon are the program's own message window.
    if (m.icona == Messaggi::Icona::Nessuna && !m.pulsanti.isEmpty() && m.pulsanti.size() <= 3) {
        const auto pulsante = [&m](int i) {
            return i < m.pulsanti.size() ? std::optional<QString>(m.pulsanti.at(i)) : std::nullopt;
        };
        return frmMsgCom::msgCom(m.testo, m.pulsanti.first(), pulsante(1), pulsante(2),
                                 m.titolo.isEmpty() ? std::nullopt : std::optional<QString>(m.titolo));
    }
    QMessageBox box(IconaBox(m.icona), m.titolo.isEmpty() ? QApplication::applicationDisplayName() : m.titolo,
                    QString(m.testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QList<QPushButton *> pulsanti;
    for (const QString &p : m.pulsanti)
        pulsanti << box.addButton(p, QMessageBox::AcceptRole);
    if (!pulsanti.isEmpty())
        box.setDefaultButton(pulsanti.first());
    box.exec();
    const qsizetype i = pulsanti.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return i < 0 ? 0 : int(i + 1);
}

// The notice a window shows while it loads: the window's title on the splash window.
void MostraCaricamento(const QString &caption, const QString &testo)
{
    // The suite's title and version, as at start-up; a menu that cannot be asked leaves them out.
    try {
        AziendaUtil::MostraInfoConn(true, false);
    } catch (const std::exception &) {
    }
    frmConn *f = frmConn::Istanza();
    f->setWindowTitle(caption);
    f->txtNomeDb->setText(testo);
    f->Mostra();
}

} // namespace

void Installa()
{
    Messaggi::ImpostaGestore(MostraBox);
    Messaggi::ImpostaGestoreInput(
        [](const QString &prompt, const QString &titolo, const QString &proposta) -> std::optional<QString> {
            bool ok = false;
            const QString r = QInputDialog::getText(
                nullptr, titolo, QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                QLineEdit::Normal, proposta, &ok);
            if (!ok)
                return std::nullopt;
            return r;
        });
    AziendaUtil::ImpostaAvvisoCaricamento({MostraCaricamento, [] { frmConn::Scarica(); }});
    AvanzElab::ImpostaFornitore([] { return static_cast<VistaElab *>(frmInElab::Istanza()); });
    Messaggi::ImpostaGestoreConnessione([](const QString &caption) {
        if (caption.isEmpty()) {
            frmConn::Scarica();
            return;
        }
        frmConn *f = frmConn::Istanza();
        f->setWindowTitle(caption);
        f->Mostra();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace MessaggiFinestre

#include "MessaggiFinestre.h"

#include "AvanzElab.h"
#include "AziendaUtilFinestre.h"
#include "Messaggi.h"
#include "frmConn.h"
#include "frmInElab.h"
#include "frmMsgCom.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>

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

// Without a screen nobody can answer a box; the automatic tests of the program, which run it
// on the offscreen platform, read the messages from the file they name instead.
QString FileProva()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return {};
    return qEnvironmentVariable("SF_MESSAGGI_FILE");
}

void Registra(const QString &file, const QJsonObject &o)
{
    QFile f(file);
    if (f.open(QIODevice::Append | QIODevice::WriteOnly))
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

void Installa()
{
    const QString file = FileProva();
    if (!file.isEmpty()) {
        Messaggi::ImpostaGestore([file](const Messaggi::Messaggio &m) {
            Registra(file, QJsonObject{{QStringLiteral("testo"), m.testo},
                                       {QStringLiteral("pulsanti"), QJsonArray::fromStringList(m.pulsanti)}});
            // One button is pressed; of several the last, the one that gives up, so that a
            // test never loops on a retry.
            return int(m.pulsanti.size());
        });
        Messaggi::ImpostaGestoreInput([file](const QString &prompt, const QString &titolo, const QString &) {
            Registra(file,
                     QJsonObject{{QStringLiteral("testo"), prompt}, {QStringLiteral("titolo"), titolo}});
            return std::optional<QString>();
        });
    } else {
        Messaggi::ImpostaGestore(MostraBox);
        Messaggi::ImpostaGestoreInput([](const QString &prompt, const QString &titolo,
                                         const QString &proposta) -> std::optional<QString> {
            bool ok = false;
            const QString r = QInputDialog::getText(
                nullptr, titolo, QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                QLineEdit::Normal, proposta, &ok);
            if (!ok)
                return std::nullopt;
            return r;
        });
    }
    AziendaUtil::ImpostaAvvisoCaricamento({[](const QString &caption, const QString &testo) {
                                               frmConn *f = frmConn::Istanza();
                                               f->setWindowTitle(caption);
                                               f->txtNomeDb->setText(testo);
                                               f->show();
                                               f->repaint();
                                           },
                                           [] { frmConn::Scarica(); }});
    AvanzElab::ImpostaFornitore([] { return static_cast<VistaElab *>(frmInElab::Istanza()); });
    Messaggi::ImpostaGestoreConnessione([](const QString &caption) {
        if (caption.isEmpty()) {
            frmConn::Scarica();
            return;
        }
        frmConn *f = frmConn::Istanza();
        f->setWindowTitle(caption);
        f->show();
        f->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace MessaggiFinestre

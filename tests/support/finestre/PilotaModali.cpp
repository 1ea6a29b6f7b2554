#include "PilotaModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QWidget>

PilotaModali::PilotaModali()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &PilotaModali::controlla);
    m_timer.start();
}

PilotaModali::~PilotaModali() = default;

void PilotaModali::Premi(const QString &bottone, std::function<void(QWidget *)> azione)
{
    m_risposte.append({bottone, std::move(azione)});
}

QString PilotaModali::TestoDi(QWidget *finestra)
{
    if (auto *box = qobject_cast<QMessageBox *>(finestra))
        return box->text();
    if (auto *txt = finestra->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"));
        txt && txt->isVisible())
        return txt->toPlainText();
    if (auto *lab = finestra->findChild<QLabel *>(QStringLiteral("LabMessaggio")))
        return lab->text();
    return {};
}

QString PilotaModali::Fotografa(QWidget *finestra, const QString &nome)
{
    const QString base = qEnvironmentVariable("SF_BUILD_DIR");
    QDir dir(base);
    if (!dir.mkpath(QStringLiteral("screenshots")))
        return {};
    const QString percorso = dir.filePath(QStringLiteral("screenshots/%1.png").arg(nome));
    return finestra->grab().save(percorso) ? percorso : QString();
}

void PilotaModali::controlla()
{
    QWidget *modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible()) {
        m_ultima = nullptr;
        return;
    }
    if (modale == m_ultima || m_risposte.isEmpty())
        return;
    const Risposta r = m_risposte.takeFirst();
    m_ultima = modale;
    m_testi << TestoDi(modale);
    m_titoli << modale->windowTitle();
    if (r.azione)
        r.azione(modale);
    for (QAbstractButton *b : modale->findChildren<QAbstractButton *>()) {
        QString caption = b->text();
        caption.remove(u'&');
        QString cercato = r.bottone;
        cercato.remove(u'&');
        if (b->isVisible() &&
            (caption.compare(cercato, Qt::CaseInsensitive) == 0 || b->objectName() == r.bottone)) {
            b->click();
            return;
        }
    }
    m_errori << r.bottone;
}

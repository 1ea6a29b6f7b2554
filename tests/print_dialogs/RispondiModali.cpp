#include "RispondiModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

RispondiModali::RispondiModali()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &RispondiModali::controlla);
    m_timer.start();
}

void RispondiModali::controlla()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || m_risposte.isEmpty())
        return;
    const QString voluto = m_risposte.takeFirst();
    m_testi.append(box->text());
    for (QAbstractButton *b : box->buttons()) {
        if (QString(b->text()).remove(u'&').compare(voluto, Qt::CaseInsensitive) == 0) {
            b->click();
            return;
        }
    }
    box->close();
}

#include "RispondiModali.h"

#include "GuardiaModali.h"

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
    QWidget *modale = QApplication::activeModalWidget();
    auto *box = qobject_cast<QMessageBox *>(modale);
    if (!box && modale && modale->isVisible() && !m_passi.isEmpty() &&
        m_risposte.size() <= m_passi.first().risposteRimaste) {
        // Run from a timer of its own: an action that opens a modal window would otherwise
        // hold this timer inside its slot, and Qt does not fire a timer re-entrantly.
        QTimer::singleShot(0, this, m_passi.takeFirst().azione);
        return;
    }
    if (!box || !box->isVisible() || m_risposte.isEmpty())
        return;
    const QString voluto = m_risposte.takeFirst();
    m_testi.append(box->text());
    for (QAbstractButton *b : box->buttons()) {
        if (GuardiaModali::SenzaAcceleratore(b->text()).compare(voluto, Qt::CaseInsensitive) == 0) {
            b->click();
            return;
        }
    }
    // Closing it with some other button would let the test run on a road it did not mean.
    GuardiaModali::Istanza().Fallisci(
        box, QStringLiteral("the answer's button \"%1\" is not in the message box").arg(voluto));
}

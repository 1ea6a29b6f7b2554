/*
 * Counts preview showings through a filter on the application, which also sees a preview created
 * later, while a 20 ms timer leaves the preview from the event loop. The first visible preview
 * with no print running gets the action; later ticks only press "Esci".
 */
#include "OsservaAnteprima.h"

#include "FrmVStampa.h"
#include "StampaBase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

OsservaAnteprima::OsservaAnteprima(std::function<void(FrmVStampa *)> prima) : m_prima(std::move(prima))
{
    QCoreApplication::instance()->installEventFilter(this);
    m_utente.setInterval(20);
    QObject::connect(&m_utente, &QTimer::timeout, this, &OsservaAnteprima::Guarda);
    m_utente.start();
}

OsservaAnteprima::~OsservaAnteprima()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void OsservaAnteprima::Guarda()
{
    // The user leaves the preview once its print no longer runs: "Esci" on a running print would
    // stop it instead.
    QPointer<FrmVStampa> v = FrmVStampa::IstanzaEsistente();
    if (!v || !v->isVisible() || StampaBase::oiStaAtt() != 0)
        return;
    if (!m_lasciata) {
        m_lasciata = true;
        if (m_prima)
            m_prima(v);
        // The action may have hidden or destroyed the preview, which the QPointer then shows as
        // null.
        if (!v || !v->isVisible())
            return;
    }
    v->ComEsci_Click();
}

bool OsservaAnteprima::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Show && qobject_cast<FrmVStampa *>(oggetto))
        ++m_aperture;
    // The base returns false, so the event still reaches its object.
    return QObject::eventFilter(oggetto, evento);
}

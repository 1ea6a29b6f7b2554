#include "OsservaAnteprima.h"

#include "FrmVStampa.h"
#include "StampaBase.h"

#include <QCoreApplication>
#include <QEvent>

OsservaAnteprima::OsservaAnteprima()
{
    QCoreApplication::instance()->installEventFilter(this);
    // The user leaves the preview once its print no longer runs: "Esci" on a running print would
    // stop it instead.
    m_utente.setInterval(20);
    QObject::connect(&m_utente, &QTimer::timeout, [] {
        FrmVStampa *v = FrmVStampa::IstanzaEsistente();
        if (v && v->isVisible() && StampaBase::oiStaAtt() == 0)
            v->ComEsci_Click();
    });
    m_utente.start();
}

OsservaAnteprima::~OsservaAnteprima()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool OsservaAnteprima::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Show && qobject_cast<FrmVStampa *>(oggetto))
        ++m_aperture;
    return QObject::eventFilter(oggetto, evento);
}

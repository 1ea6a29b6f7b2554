#include "CablaggioServizi.h"
#include "RegistraChiRiep.h"
#include "RegistraChiuIva.h"
#include "RegistraGioBol.h"
#include "RegistraRegIva.h"
#include "RegistraRegIvaMargine.h"
#include "RegistraStaIvaCassa.h"
#include "TraduzioneQt.h"
#include "mainStLumbraAvvio.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stampe-fiscali"));
    QApplication::setApplicationDisplayName(QStringLiteral("Stampe fiscali"));
    CaricaTraduzioneQt(app);
    // The hidden main window's part: the program lives while its windows do, and ends through
    // the closing request, never because the last window was closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // The subsystems' windows take the place of the frame's shells before the first one opens.
    RegistraRegIva::Registra();
    RegistraGioBol::Registra();
    RegistraRegIvaMargine::Registra();
    RegistraChiuIva::Registra();
    RegistraChiRiep::Registra();
    RegistraStaIvaCassa::Registra();
    // The services above the frame are wired once the start-up has opened the company.
    mainStLumbra::ImpostaCablaggio(&CablaggioServizi::Collega, &CablaggioServizi::Rilascia);
    if (!mainStLumbra::Main()) {
        // Windows the failed start let go are deleted while the application object still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 1;
    }
    return QApplication::exec();
}

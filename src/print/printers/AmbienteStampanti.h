#pragma once

#include <QString>
#include <functional>

class DbConnessioni;
class MenuClient;

// What the printer and e-mail routines take from the program: the menu link, the
// common database, the program key and the two ini files. The frame fills it at
// start-up; tests fill it with their own menu and files.
struct AmbienteStampanti {
    MenuClient *menu = nullptr;
    DbConnessioni *db = nullptr;
    QString connMenu;                    // key of the suite's common database, empty until opened
    std::function<QString()> apriDbMenu; // opens the common database and answers its key
    QString keyPrg;                      // this program's key in the menu
    QString fileIni;                     // this terminal's ini file
    QString fileIniCom;                  // the common ini file, empty when there is none
    // The message window with one "&Ok" button.
    std::function<void(const QString &)> messaggio;
};

// The one environment of the program.
AmbienteStampanti &Ambiente();

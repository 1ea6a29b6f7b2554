#pragma once

#include <QString>

class MenuClient;

// Program-wide settings that the window pieces read; start-up fills them once.
inline QString gsKeyPrg;     // this program's key in the menu
inline QString gsFileIni;    // the terminal's ini file
inline QString gsFileIniCom; // the common ini file, empty when there is none
inline QString gsBeepCome;   // how the program beeps
inline QString gsDataMinima = QStringLiteral("01/01/1900");
inline QString gsDescAzie;     // the company, after every window title
inline QString gsMassimizzato; // "2" when this terminal's windows open maximised
inline QString gsEsitoFine;    // why the last end was refused
inline int giSuona = 0;
inline bool gbNoRitorno = false;
inline double gdRisVid = 0;
inline double gdRisVidPers = 0;
inline double gdRisVidMsg = -2;
inline qint32 glColErrore = 255;
inline qint32 glColFinestra = qint32(0x80000005);
inline qint32 glColGotFocus = 0xFFFF80;
inline qint32 glColLostFocus = qint32(0x80000005);
inline qint32 glColBackForm = 0;
inline MenuClient *ggMenuClient = nullptr;

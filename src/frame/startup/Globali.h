#pragma once

#include <QDate>
#include <QString>

class DbConnessioni;
class MenuClient;

// Program-wide values set once at start-up and read everywhere afterwards.

// Start-up
inline QString gsIstanzaMenu; // switch "M"
inline QString gsKeyPrg;      // switch "P" up to its first blank
inline QString gsKeySecPrg;   // the rest of switch "P"
inline QString gsProcCorr;    // the identifier the menu gives this program
inline QString gsEsitoFine;
inline int giSuona = 0;
inline QString gsCodAiuto;
inline QString gsDirImmagini;
inline QString gsFileHelp; // the help file, switch "H" of the launch parameter
inline QString gsBeepCome;
inline QString gsDataMinima;
inline double gdRisVid = 0;
inline double gdRisVidPers = 0;
inline double gdRisVidSta = 0;
inline double gdRisVidHelp = 0;
inline double gdRisVidMsg = 0;
inline MenuClient *ggMenuClient = nullptr;
inline DbConnessioni *ggDbase = nullptr;

// Ini files and databases
inline QString gsFileIni;    // the terminal's ini file
inline QString gsFileIniCom; // the common ini file, empty when there is none
inline QString gsNomeDBAzie;
inline QString gsConnectDBAzie;
inline QString gsPwdDbAzie;
inline QString gsConnAzie; // connection key of the company database
inline QString gsAccMenuPwd;
inline QString gsNomeDBMenu;
inline QString gsConnectDBMenu;
inline QString gsConnMenu; // connection key of the common database, empty until opened

// Company settings
inline QDate gtDataLav;
inline QString gsDescAzie;
inline QString gsMoneta;
inline QString gsCodLira;
inline QString gsCodEuro;
inline int giNumDecLira = 2;
inline int giNumDecEuro = 2;
inline int giNumDecMon = 2;
inline QString gsFmtImp;
inline QString gsFmtImpZero;
inline qint32 glColErrore = 255;
inline qint32 glColFinestra = qint32(0x80000005);
inline qint32 glColGotFocus = 0xFFFF80;
inline qint32 glColLostFocus = qint32(0x80000005);
inline qint32 glColBackForm = 0;
inline QString gsMassimizzato;
inline QString gsArrotIvaEuro;
inline QString gsTastierinoVirgola;
inline QString gsDecodHelpAbil;
inline bool gbDecodHelpPersKey = false;
inline QString gsFormatData;
inline bool gbNoRitorno = false;

// The command line as the switches are read from it (arguments joined by blanks).
inline QString gsRigaComando;

#pragma once

#include <QDate>
#include <QString>
#include <functional>

class IServiziStampanti;
class MenuClient;
class Stampa;

// The program-wide values the print services share with the rest of the program: filled at
// start-up by the frame, read and written by the print classes and the print windows.
struct AmbienteStampe {
    // One print at a time: 1 while a job runs; set by the print classes, cleared by the engine
    // through the owner of the job.
    int giStaAtt = 0;
    // -1 while the preview window is open; callers printing to the screen wait on it.
    int giVisAttiva = 0;
    // 1 once the options' printer has been made the current printer.
    int giStampanteImp = 0;
    // The job being set up, for the e-mail routines.
    Stampa *ggStaCorr = nullptr;
    // Screen factor of the print windows; 0 or less leaves the preview size as read.
    double gdRisVidSta = 0;
    // Terminal-session pattern of printer names ("%§" is the session number) and this session.
    QString gsTermSessAggNome;
    qint32 glIdSessione = 0;

    QString gsKeyPrg;     // this program's key in the menu
    QString gsFileIni;    // terminal ini file
    QString gsFileIniCom; // common ini file, empty when there is none
    QString gsDirImmagini;
    QDate gtDataLav; // working date
    MenuClient *ggMenuClient = nullptr;

    // Registers the personal print fonts of the common database as styles of the job.
    std::function<void(Stampa &)> CaricaFontPers;
    // Terminal-server session of the process (0 when sessions cannot be listed).
    std::function<qint32()> SessioneTerm;
    // Printer, PDF and e-mail services; null means the plain services of this library.
    IServiziStampanti *ggServiziStampanti = nullptr;

    static AmbienteStampe &Attuale();
    // The printer services in use.
    static IServiziStampanti &Servizi();
};

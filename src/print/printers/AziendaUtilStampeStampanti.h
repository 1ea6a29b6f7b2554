#pragma once

#include "StampanteInstallata.h"

#include <QList>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class IElencoStampanti;
class OpzSta;

// Printers: the installed printers with their ports, the current printer of the next
// job, the program's default printer and the terminal-session form of printer names.
//
// The program never changes the system's default printer. Its own default printer,
// which stands where the desktop default stood, lives in a "win.ini" of the program in
// the user's configuration folder (FileWinIni), section "windows", key "device", as
// "name,driver,port". Until the program first makes a printer current, the current
// printer is that default when it is installed, else the system's default queue.
namespace AziendaUtilStampe
{
// 1 once the program has made an installed printer the current printer; never reset.
extern qint16 giStampanteImp;
// This process's terminal session (0 on Linux, which switches translation off) and the
// session pattern of printer names ("%§" stands for the session number).
extern qint32 glIdSessione;
extern QString gsTermSessAggNome;

// The source of the installed printers; none given means the CUPS queues. A new
// source lets the current printer follow the default again.
void ImpostaElencoStampanti(std::shared_ptr<IElencoStampanti> pgElenco);
QList<StampanteInstallata> StampantiInstallate();
// The printer the next job prints on: its name (empty when there is none) and Qt's
// description of it (null for a name Qt does not know).
QString StampanteCorrente();
QPrinterInfo InfoStampanteCorrente();
// The program's own win.ini.
QString FileWinIni();

// The PDF printer names of stored options ("PDFCreator", "PDF995"): they stand for the
// engine's own PDF writer, which is always there.
bool StampantePdf(const QString &psNome);

// Session translation, as pure functions of the pattern and the session number. It is
// in force only with a pattern and a session of 2 or more.
bool TraduzioneAttiva(const QString &psModello, qint32 plSessione);
QString MarcaSessione(const QString &psModello, qint32 plSessione);
QString NomeStampDaIni(const QString &psNome, const QString &psModello, qint32 plSessione);
QString NomeStampPerIni(const QString &psNome, const QString &psModello, qint32 plSessione);
// True when the name holds the marker of a session from 2 to 30 other than the given one.
bool StampAltraSess(const QString &psNome, qint32 plSessione, const QString &psModello);
// The same on the program-wide pattern and session.
QString NomeStampDaIni(const QString &psNome);
QString NomeStampPerIni(const QString &psNome);
bool StampAltraSess(const QString &psNome, qint32 plSessione);

// The installed printer that is the program's default, or none (then psNomeMancante
// holds the name that is not installed). The port comes from the default's entry.
std::optional<StampanteInstallata> LeggiStampanteDef(QString &psNome, QString &psNomeMancante,
                                                     QString &psPorta);
// Only once giStampanteImp is 1: makes the program's default the current printer.
// False (the default is not installed) leaves the current printer alone.
bool UsaStampanteDef(QString &psNome, QString &psNomeMancante, QString &psPorta);
// Makes the options' printer the current printer; with pbMessaggio a failure is shown.
// "StampanteDefOri" keeps the former default when the default had to change.
bool ImpostaStampante(OpzSta &pgOpzSta, bool pbMessaggio);
// Names and ports of the installed printers of this session; lists left untouched when
// none qualifies.
void ListaStampanti(QStringList &psNomi, QStringList &psPorte);
// Port and driver of an installed printer (empty for an unknown name).
QString LeggiPortaStampante(const QString &psNome, QString &psDriver);
// Splits "driver,port[,more]".
void SeparaPorta(const QString &psValore, QString &psDriver, QString &psPorta);
// Makes the printer the program's default; false when it has no driver and port.
bool ImpostaStampanteDefWin(const QString &psNome);
// Writes the program's default printer; false with the reason shown when the file
// cannot be written.
bool ScriviStampanteDef(const QString &psNome, const QString &psDriver, const QString &psPorta);
// Tells that the default printer is missing and clears the key in the print's section.
void MsgStampanteDef(const QString &psChiave, const QString &psNome, const QString &psSezione);
// True when the printer can be printed on (an empty name can).
bool ImpostaStampanteNome(const QString &psNome, bool pbMessaggio, const QString &psNomeMostrato);
// A printer reached over the network: a Windows share ("\\server\queue") or a queue
// whose device address is a network one.
bool StampanteRete(const StampanteInstallata &pgStampante);
// The options' port from the installed printer of that name; tray and paper to 0.
bool PortaStampante(OpzSta &pgOpzSta, const QString &psNome);
} // namespace AziendaUtilStampe

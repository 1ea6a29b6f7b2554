/*
 * Decides which printer the next job goes to and keeps the program's own default in an ini file.
 * Names are looked up, ignoring case, in a replaceable source that is asked again at each lookup.
 * StampanteCorrente falls through three levels: the name held in CorrenteImpostata, the default of
 * the ini file, then the system's queue. ImpostaStampante fills the first level and sets
 * giStampanteImp to 1; from then on UsaStampanteDef is the way back to the default, and the ini
 * default is no longer rewritten to reach a printer that is not installed.
 */
#include "AziendaUtilStampeStampanti.h"

#include "AmbienteStampanti.h"
#include "ElencoStampantiCups.h"
#include "FileIni.h"
#include "MenuClient.h"
#include "OpzSta.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace AziendaUtilStampe
{
qint16 giStampanteImp = 0;
qint32 glIdSessione = 0;
QString gsTermSessAggNome;

namespace
{
constexpr auto kCRLF = "\r\n";
constexpr qint32 kPrimaSessione = 2;
constexpr qint32 kUltimaSessione = 30;

// Answers a reference so that ImpostaElencoStampanti can replace the pointer. The source is
// created at first use, and again after a null one was set, so callers can use the result without
// testing it.
std::shared_ptr<IElencoStampanti> &Elenco()
{
    static std::shared_ptr<IElencoStampanti> elenco;
    if (!elenco)
        elenco = std::make_shared<ElencoStampantiCups>();
    return elenco;
}

// The printer the program made current; empty while the current printer follows the
// program's default.
QString &CorrenteImpostata()
{
    static QString nome;
    return nome;
}

// An empty name is answered without asking the source. The result carries the installed spelling
// of the name, which callers store instead of the one they were given.
std::optional<StampanteInstallata> Installata(const QString &psNome)
{
    if (psNome.isEmpty())
        return std::nullopt;
    for (const StampanteInstallata &s : StampantiInstallate())
        if (s.DeviceName.compare(psNome, Qt::CaseInsensitive) == 0)
            return s;
    return std::nullopt;
}

QString Sostituisci(const QString &psTesto, const QString &psCerca, const QString &psCon)
{
    return UtilComuni::SostituisciTutti({Variant(1), psTesto, psCerca, psCon, Variant(1)});
}

// Without a message handler in the environment the text is dropped, so callers must go by the
// return value to learn of a failure.
void Messaggio(const QString &psTesto)
{
    if (Ambiente().messaggio)
        Ambiente().messaggio(psTesto);
}

// The default entry "name,driver,port" of the program's win.ini.
QString VoceDefault()
{
    return FileIni(FileWinIni())
        .valore(QStringLiteral("windows"), QStringLiteral("device"), QStringLiteral(",,,"));
}
} // namespace

void ImpostaElencoStampanti(std::shared_ptr<IElencoStampanti> pgElenco)
{
    Elenco() = std::move(pgElenco);
    // A printer made current belongs to the former source.
    CorrenteImpostata().clear();
}

QList<StampanteInstallata> StampantiInstallate()
{
    return Elenco()->Stampanti();
}

QString StampanteCorrente()
{
    // A name made current is answered as it stands, without looking it up again in the installed
    // printers.
    if (!CorrenteImpostata().isEmpty())
        return CorrenteImpostata();
    QString nome, mancante, porta;
    if (const auto def = LeggiStampanteDef(nome, mancante, porta))
        return def->DeviceName;
    // Reached when the ini file names no default or one that is not installed. The system's queue
    // must itself be in the source's list, otherwise there is no current printer and the name is
    // empty.
    const QString sistema = Elenco()->Predefinita();
    if (const auto s = Installata(sistema))
        return s->DeviceName;
    return QString();
}

QPrinterInfo InfoStampanteCorrente()
{
    const QString nome = StampanteCorrente();
    return nome.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(nome);
}

QString FileWinIni()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("stampe-fiscali/win.ini"));
}

bool StampantePdf(const QString &psNome)
{
    // Blanks around a stored name are ignored, but the rest must match whole: " pdf995 " is a PDF
    // printer, "PDF995 bis" is not.
    const QString n = psNome.trimmed();
    return n.compare(u"PDFCreator", Qt::CaseInsensitive) == 0 ||
           n.compare(u"PDF995", Qt::CaseInsensitive) == 0;
}

// ---- session translation -------------------------------------------------------------

bool TraduzioneAttiva(const QString &psModello, qint32 plSessione)
{
    return !psModello.isEmpty() && plSessione >= kPrimaSessione;
}

QString MarcaSessione(const QString &psModello, qint32 plSessione)
{
    // Works on a copy because replace changes the string in place. With the pattern "(sess. %§)"
    // and session 3 the marker is "(sess. 3)".
    return QString(psModello).replace(QStringLiteral("%§"), QString::number(plSessione));
}

QString NomeStampDaIni(const QString &psNome, const QString &psModello, qint32 plSessione)
{
    if (!TraduzioneAttiva(psModello, plSessione))
        return psNome;
    // The stored name holds the pattern itself, so it stays valid when the session number changes:
    // in session 3 "HP (sess. %§)" becomes "HP (sess. 3)". NomeStampPerIni does the reverse before
    // a name is stored.
    return Sostituisci(psNome, psModello, MarcaSessione(psModello, plSessione));
}

QString NomeStampPerIni(const QString &psNome, const QString &psModello, qint32 plSessione)
{
    if (!TraduzioneAttiva(psModello, plSessione))
        return psNome;
    return Sostituisci(psNome, MarcaSessione(psModello, plSessione), psModello);
}

bool StampAltraSess(const QString &psNome, qint32 plSessione, const QString &psModello)
{
    // Without a pattern, or in session 0 or 1, no printer counts as another session's, so
    // ListaStampanti leaves none out for that reason.
    if (psNome.isEmpty() || psModello.isEmpty() || plSessione < kPrimaSessione)
        return false;
    for (qint32 n = kPrimaSessione; n <= kUltimaSessione; ++n) {
        if (n != plSessione && psNome.contains(MarcaSessione(psModello, n), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString NomeStampDaIni(const QString &psNome)
{
    return NomeStampDaIni(psNome, gsTermSessAggNome, glIdSessione);
}

QString NomeStampPerIni(const QString &psNome)
{
    return NomeStampPerIni(psNome, gsTermSessAggNome, glIdSessione);
}

bool StampAltraSess(const QString &psNome, qint32 plSessione)
{
    return StampAltraSess(psNome, plSessione, gsTermSessAggNome);
}

// ---- default and current printer -----------------------------------------------------

std::optional<StampanteInstallata> LeggiStampanteDef(QString &psNome, QString &psNomeMancante,
                                                     QString &psPorta)
{
    const QString voce = VoceDefault();
    psNomeMancante.clear();
    const qsizetype virgola = voce.indexOf(u',');
    psNome = virgola < 0 ? voce : voce.left(virgola);
    const QString resto = virgola < 0 ? QString() : voce.mid(virgola + 1);
    const qsizetype virgola2 = resto.indexOf(u',');
    psPorta = virgola2 < 0 ? QString() : resto.mid(virgola2 + 1);
    for (const StampanteInstallata &s : StampantiInstallate())
        if (s.DeviceName.compare(psNome, Qt::CaseInsensitive) == 0)
            return s;
    // The name moves from psNome to psNomeMancante. When the ini file has no default both end up
    // empty, and UsaStampanteDef uses that to tell "no default" from "default not installed".
    psNomeMancante = psNome;
    psNome.clear();
    return std::nullopt;
}

bool UsaStampanteDef(QString &psNome, QString &psNomeMancante, QString &psPorta)
{
    // Until a printer has been made current, StampanteCorrente already follows the default and
    // nothing has to be put back. The three output strings then keep what the caller passed.
    if (giStampanteImp != 1)
        return true;
    if (const auto def = LeggiStampanteDef(psNome, psNomeMancante, psPorta)) {
        CorrenteImpostata() = def->DeviceName;
        return true;
    }
    // A default that is named but not installed is a failure the caller can report by name; the
    // system's queue does not silently replace it.
    if (!psNomeMancante.isEmpty())
        return false;
    // The program's win.ini names no default: the system's default queue stands for it, as it stood
    // for the current printer before the program chose one. Without it a load said that the default
    // printer "" was missing and emptied the print's saved printer.
    CorrenteImpostata().clear();
    const auto sistema = Installata(Elenco()->Predefinita());
    if (!sistema)
        return false;
    psNome = sistema->DeviceName;
    psPorta = sistema->Port;
    return true;
}

bool ImpostaStampante(OpzSta &pgOpzSta, bool pbMessaggio)
{
    const QString nome = pgOpzSta.osNomeStampante;
    // Neither an empty name nor a PDF name stands for a queue, so this succeeds and the current
    // printer stays what it was.
    if (nome.isEmpty() || StampantePdf(nome))
        return true;
    if (const auto s = Installata(nome)) {
        CorrenteImpostata() = s->DeviceName;
        giStampanteImp = 1;
        return true;
    }
    bool fatto = false;
    if (giStampanteImp != 1) {
        // The former printer must be read before the default is rewritten, because afterwards
        // StampanteCorrente would follow the new default. The value is emptied again below when
        // the change did not succeed.
        pgOpzSta.ScriviValore(QStringLiteral("StampanteDefOri"), 8, StampanteCorrente());
        // Writing the entry is not enough to succeed: the current printer is read again and must
        // now be the one asked for.
        if (ImpostaStampanteDefWin(nome))
            fatto = StampanteCorrente().compare(nome, Qt::CaseInsensitive) == 0;
        if (!fatto)
            pgOpzSta.ScriviValore(QStringLiteral("StampanteDefOri"), 8, QString());
    }
    if (pbMessaggio && !fatto) {
        Messaggio(QStringLiteral("Impossibile impostare la stampante predefinita") + kCRLF +
                  QStringLiteral("La stampa verrà fatta su ") + StampanteCorrente() + kCRLF +
                  QStringLiteral("per stampare su ") + nome +
                  QStringLiteral(" uscire dal programma e rientrare"));
    }
    return fatto;
}

void ListaStampanti(QStringList &psNomi, QStringList &psPorte)
{
    QStringList nomi, porte;
    for (const StampanteInstallata &s : StampantiInstallate()) {
        if (s.DeviceName.trimmed().isEmpty() || StampAltraSess(s.DeviceName, glIdSessione))
            continue;
        // Both lists grow together, so the same index gives a printer's name and its port.
        nomi.append(s.DeviceName);
        porte.append(s.Port);
    }
    if (nomi.isEmpty())
        return;
    psNomi = nomi;
    psPorte = porte;
}

QString LeggiPortaStampante(const QString &psNome, QString &psDriver)
{
    // Cleared first, so that an unknown name cannot leave the driver of an earlier call in the
    // caller's variable.
    psDriver.clear();
    const auto s = Installata(psNome);
    if (!s)
        return QString();
    psDriver = s->Driver;
    return s->Port;
}

void SeparaPorta(const QString &psValore, QString &psDriver, QString &psPorta)
{
    // Both results are emptied first, so a value without a comma gives two empty strings. The port
    // is what stands between the first and the second comma: "drv,lp1,15,45" gives "drv" and
    // "lp1".
    psDriver.clear();
    psPorta.clear();
    const qsizetype virgola = psValore.indexOf(u',');
    if (virgola < 0)
        return;
    psDriver = psValore.left(virgola);
    const qsizetype virgola2 = psValore.indexOf(u',', virgola + 1);
    if (virgola2 >= 0)
        psPorta = psValore.mid(virgola + 1, virgola2 - virgola - 1);
}

bool ImpostaStampanteDefWin(const QString &psNome)
{
    if (psNome.isEmpty())
        return false;
    QString driver;
    const QString porta = LeggiPortaStampante(psNome, driver);
    // An unknown name comes back with both parts empty and is refused here. So is an installed
    // queue for which the source gave no driver or no port.
    if (driver.isEmpty() || porta.isEmpty())
        return false;
    return ScriviStampanteDef(psNome, driver, porta);
}

bool ScriviStampanteDef(const QString &psNome, const QString &psDriver, const QString &psPorta)
{
    const QString file = FileWinIni();
    // The program's folder may not exist yet at the first write; mkpath creates the missing levels
    // and accepts one that is already there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    FileIni ini(file);
    if (ini.scrivi(QStringLiteral("windows"), QStringLiteral("Device"),
                   psNome + u',' + psDriver + u',' + psPorta))
        return true;
    Messaggio(QStringLiteral("Impossibile memorizzare la stampante predefinita: ") + ini.errore());
    return false;
}

void MsgStampanteDef(const QString &psChiave, const QString &psNome, const QString &psSezione)
{
    Messaggio(
        QStringLiteral("Nella lista delle stampanti non è disponibile la stampante predefinita ") + psNome +
        kCRLF +
        QStringLiteral("Uscire dal programma e rientrare per avere impostato la stampante predefinita"));
    // The file where the key stands: the terminal's first, then the common one; the
    // terminal's when it stands in neither.
    const AmbienteStampanti &a = Ambiente();
    // An empty file name counts as a file without the key, so an environment with only one of the
    // two files works too.
    auto haChiave = [&](const QString &psFile) {
        return !psFile.isEmpty() && FileIni(psFile).chiavi(psSezione).contains(psChiave, Qt::CaseInsensitive);
    };
    const QString dove = !haChiave(a.fileIni) && haChiave(a.fileIniCom) ? a.fileIniCom : a.fileIni;
    // With no terminal file, and the key absent from the common one, there is nowhere to write and
    // the message is all that happens.
    if (!dove.isEmpty())
        FileIni(dove).scrivi(psSezione, psChiave, QString());
}

bool ImpostaStampanteNome(const QString &psNome, bool pbMessaggio, const QString &psNomeMostrato)
{
    // Unlike ImpostaStampante, this only answers whether the printer can be used: an installed one
    // is not made current and giStampanteImp stays as it is.
    if (psNome.isEmpty() || StampantePdf(psNome) || Installata(psNome))
        return true;
    bool usabile = false;
    if (giStampanteImp != 1) {
        // A trial: the default is switched to the printer, the outcome is read through
        // StampanteCorrente, and the printer that was current before is written back as the
        // default. Its name must be taken before the switch.
        const QString prima = StampanteCorrente();
        if (ImpostaStampanteDefWin(psNome)) {
            usabile = StampanteCorrente().compare(psNome, Qt::CaseInsensitive) == 0;
            QString driver;
            const QString porta = LeggiPortaStampante(prima, driver);
            ScriviStampanteDef(prima, driver, porta);
        }
    }
    if (pbMessaggio && !usabile) {
        // The caller may give the name to show as the printer that will be used; without one the
        // message shows the current printer.
        const QString mostrato = psNomeMostrato.isEmpty() ? StampanteCorrente() : psNomeMostrato;
        Messaggio(QStringLiteral("Impossibile impostare la stampante predefinita") + kCRLF +
                  QStringLiteral("La stampa verrà fatta su ") + mostrato + kCRLF +
                  QStringLiteral("per stampare su ") + psNome +
                  QStringLiteral(" uscire dal programma e rientrare"));
    }
    return usabile;
}

bool StampanteRete(const StampanteInstallata &pgStampante)
{
    // The literal is two backslashes, the start of a share name. Such a name is decided here
    // without looking at the port: it counts as a network printer only when the menu's
    // "OSPlatform" is 2, and without a menu it does not.
    if (pgStampante.DeviceName.startsWith(QStringLiteral("\\\\"))) {
        MenuClient *menu = Ambiente().menu;
        return menu && menu->LeggiParam(QStringLiteral("OSPlatform"), QString()).toString().trimmed() == u"2";
    }
    static const QStringList schemiRete = {
        QStringLiteral("ipp"), QStringLiteral("ipps"),   QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("lpd"), QStringLiteral("socket"), QStringLiteral("smb"),  QStringLiteral("dnssd")};
    const QString schema = QUrl(pgStampante.Port).scheme().toLower();
    return schemiRete.contains(schema);
}

bool PortaStampante(OpzSta &pgOpzSta, const QString &psNome)
{
    // For an unknown name the options keep their port, tray and paper as they were.
    const auto s = Installata(psNome);
    if (!s)
        return false;
    pgOpzSta.osNomePorta = s->Port;
    pgOpzSta.ScriviValore(QStringLiteral("NumCassetto"), 12, Variant(qint16(0)));
    pgOpzSta.ScriviValore(QStringLiteral("NumTipoCarta"), 12, Variant(qint16(0)));
    return true;
}
} // namespace AziendaUtilStampe

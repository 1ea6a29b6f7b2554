#include "modHTMLHelp.h"

#include "Messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace modHTMLHelp
{

namespace
{

QString &FileHelp()
{
    static QString file;
    return file;
}

// A page the desktop cannot open (no opener installed, none that takes the file) is named to
// the user, who can open it by hand.
void NominaLaPagina(const QUrl &url)
{
    Messaggi::Mostra(QStringLiteral("Impossibile aprire la pagina della guida: nessun programma del desktop "
                                    "apre il file\r\n%1\r\nAprirlo con il browser.")
                         .arg(QDir::toNativeSeparators(url.toLocalFile())),
                     {QStringLiteral("&Ok")}, Messaggi::Icona::Esclamazione);
}

// The desktop's opener of the pages, xdg-open, run by the program itself: the desktop's own
// services report success as soon as xdg-open has started, while it may still find nothing to
// open an HTML page with (exit status 3 on a desktop without a browser). Its exit status is read
// without waiting, as it may run as long as the browser it started: the window does not freeze.
// An opener still running at the program's end is left to run (no parent deletes it): the
// browser the user is reading stays.
bool ApriConIlDesktop(const QUrl &url)
{
    auto *processo = new QProcess;
    processo->setProgram(QStringLiteral("xdg-open"));
    processo->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->setStandardOutputFile(QProcess::nullDevice());
    // Its reasons, when it fails, go where the program's own go.
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The message waits for the process's signal to return, so that no modal loop runs inside it.
    const auto fallito = [processo, url] {
        processo->deleteLater();
        QTimer::singleShot(0, qApp, [url] { NominaLaPagina(url); });
    };
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, fallito](int codice, QProcess::ExitStatus stato) {
                         if (stato == QProcess::NormalExit && codice == 0)
                             processo->deleteLater();
                         else
                             fallito();
                     });
    QObject::connect(processo, &QProcess::errorOccurred, processo, [fallito](QProcess::ProcessError errore) {
        // A process that started reports its end through finished.
        if (errore == QProcess::FailedToStart)
            fallito();
    });
    processo->start();
    return true;
}

std::function<bool(const QUrl &)> &Apritore()
{
    static std::function<bool(const QUrl &)> apritore = ApriConIlDesktop;
    return apritore;
}

// Keys in lower case: context numbers, "sommario", "indice".
QHash<QString, QString> LeggiMappa(const QString &file)
{
    QHash<QString, QString> mappa;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return mappa;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty() || riga.startsWith(u'#'))
            continue;
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale <= 0)
            continue;
        mappa.insert(riga.left(uguale).trimmed().toLower(), riga.mid(uguale + 1).trimmed());
    }
    return mappa;
}

QUrl Pagina(const QString &file, const QString &chiave)
{
    const auto mappa = LeggiMappa(file);
    QString pagina = mappa.value(chiave.toLower());
    if (pagina.isEmpty())
        pagina = mappa.value(QStringLiteral("sommario"));
    if (pagina.isEmpty())
        return {};
    // Pages are names beside the map, never paths elsewhere.
    if (pagina.contains(u'/') || pagina.contains(u'\\'))
        return {};
    return QUrl::fromLocalFile(QFileInfo(file).absolutePath() + u'/' + pagina);
}

void Apri(const QUrl &url)
{
    if (url.isValid() && !Apritore()(url))
        NominaLaPagina(url);
}

} // namespace

void ImpostaFileHelp(const QString &psFile)
{
    FileHelp() = psFile;
}

QString FileHelpImpostato()
{
    return FileHelp();
}

void ImpostaApritore(std::function<bool(const QUrl &)> apritore)
{
    Apritore() = apritore ? std::move(apritore) : ApriConIlDesktop;
}

QString FileHelpChm()
{
    QString file = FileHelp().trimmed();
    if (file.isEmpty())
        return {};
    // A help file of another kind (the suite's ".chm", a page) stands for the map of its name.
    if (!file.endsWith(QStringLiteral(".map"), Qt::CaseInsensitive)) {
        const qsizetype punto = file.lastIndexOf(u'.');
        if (punto > file.lastIndexOf(u'/'))
            file.truncate(punto);
        file += QStringLiteral(".map");
    }
    return QFileInfo(file).isFile() ? file : QString();
}

qint32 HelpContextID(const QWidget *pgControllo)
{
    if (!pgControllo)
        return 0;
    bool ok = false;
    const qint32 v = pgControllo->property("HelpContextID").toInt(&ok);
    return ok ? v : 0;
}

qint32 HelpContextContenitore(QWidget *pgControllo)
{
    for (QWidget *c = pgControllo ? pgControllo->parentWidget() : nullptr; c; c = c->parentWidget()) {
        if (const qint32 v = HelpContextID(c); v >= 1)
            return v;
        if (c->isWindow())
            break;
    }
    return 0;
}

qint32 HelpContextAttivo(QWidget *pgForm)
{
    QWidget *attivo = QApplication::focusWidget();
    if (!attivo || !pgForm || (attivo != pgForm && !pgForm->isAncestorOf(attivo)))
        attivo = pgForm ? pgForm->focusWidget() : nullptr;
    if (attivo && attivo != pgForm) {
        if (const qint32 v = HelpContextID(attivo); v >= 1)
            return v;
        if (const qint32 v = HelpContextContenitore(attivo); v != 0)
            return v;
    }
    return HelpContextID(pgForm);
}

void HelpArgomento(QWidget *, const QString &psFile)
{
    Apri(Pagina(psFile, QStringLiteral("Sommario")));
}

void HelpContesto(QWidget *, const QString &psFile, qint32 plContesto)
{
    Apri(PaginaContesto(psFile, plContesto));
}

void HelpIndice(QWidget *, const QString &psFile)
{
    Apri(Pagina(psFile, QStringLiteral("Indice")));
}

QUrl PaginaContesto(const QString &psFile, qint32 plContesto)
{
    return Pagina(psFile, QString::number(plContesto));
}

bool TastoAiuto(int &piKeyCode, int piShift, QWidget *pgForm, qint32 plContesto)
{
    if (piKeyCode != 112)
        return false;
    const QString file = FileHelpChm();
    if (file.isEmpty())
        return false;
    if (piShift == 2)
        HelpArgomento(pgForm, file);
    else if (piShift == 4)
        HelpIndice(pgForm, file);
    else
        HelpContesto(pgForm, file, plContesto > -1 ? plContesto : HelpContextAttivo(pgForm));
    piKeyCode = 0;
    return true;
}

} // namespace modHTMLHelp

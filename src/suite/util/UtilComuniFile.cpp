#include "UtilComuni.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace UtilComuni
{

namespace
{

QString barre(QString percorso)
{
    percorso.replace(u'\\', u'/');
    return percorso;
}

bool assoluto(const QString &percorso)
{
    static const QRegularExpression unita(QStringLiteral("^[A-Za-z]:/"));
    return percorso.startsWith(u'/') || unita.match(percorso).hasMatch();
}

// A folder that only this user can enter: a real directory (not a link), owned by the user,
// with no access for group and others. Made when missing.
bool cartellaPrivata(const QString &percorso)
{
    const QByteArray p = QFile::encodeName(percorso);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {
    };
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

QMutex mutexStampa;
QString cartellaRiserva; // made once when the usual folder cannot be used

} // namespace

QString ComponiPath(const QString &nome, const QString &drive, const QString &cartella)
{
    const QString n = barre(nome.trimmed());
    if (assoluto(n))
        return n;
    QString r;
    for (const QString &parte : {barre(drive.trimmed()), barre(cartella.trimmed()), n}) {
        if (parte.isEmpty())
            continue;
        if (r.isEmpty())
            r = parte;
        else if (r.endsWith(u'/') && parte.startsWith(u'/'))
            r += parte.mid(1);
        else if (r.endsWith(u'/') || parte.startsWith(u'/'))
            r += parte;
        else
            r += u'/' + parte;
    }
    return r;
}

bool EsisteFile(const QString &percorso)
{
    if (percorso.trimmed().isEmpty())
        return false;
    const QFileInfo f(barre(percorso));
    return f.exists() && !f.isDir();
}

QString Cartella()
{
    QString c = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

QString TestoStampa()
{
    QMutexLocker blocco(&mutexStampa);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString solita =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
            ? runtime + QStringLiteral("/stampe-fiscali")
            : QDir::tempPath() + QStringLiteral("/stampe-fiscali-") + QString::number(::geteuid());
    if (cartellaPrivata(solita))
        return solita + u'/';
    // Someone else holds the usual name: a fresh folder of our own instead, kept for the run.
    if (!cartellaRiserva.isEmpty() && cartellaPrivata(cartellaRiserva))
        return cartellaRiserva + u'/';
    QByteArray modello = QFile::encodeName(QDir::tempPath() + QStringLiteral("/stampe-fiscali-XXXXXX"));
    if (::mkdtemp(modello.data()) == nullptr)
        return QString();
    cartellaRiserva = QFile::decodeName(modello);
    return cartellaRiserva + u'/';
}

} // namespace UtilComuni

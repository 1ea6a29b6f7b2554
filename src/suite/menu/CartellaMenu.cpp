#include "CartellaMenu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Longest path a Unix socket address holds, its final NUL excluded.
constexpr qsizetype LunghezzaMassimaSocket = 107;

void imposta(QString *errore, const QString &testo)
{
    if (errore)
        *errore = testo;
}

// True when path is a real folder of this user with no access for others; creates it when
// missing. A folder of ours with a looser mode is tightened.
bool cartellaPrivata(const QString &percorso, bool crea, QString *errore)
{
    const QByteArray p = QFile::encodeName(percorso);
    struct stat st {
    };
    if (::lstat(p.constData(), &st) != 0) {
        if (errno != ENOENT || !crea) {
            imposta(errore, QStringLiteral("Cartella %1 non accessibile: %2")
                                .arg(percorso, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
            imposta(errore, QStringLiteral("Impossibile creare la cartella %1: %2")
                                .arg(percorso, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        if (::lstat(p.constData(), &st) != 0) {
            imposta(errore, QStringLiteral("Cartella %1 non accessibile").arg(percorso));
            return false;
        }
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        imposta(errore, QStringLiteral("%1 non è una cartella").arg(percorso));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        imposta(errore, QStringLiteral("La cartella %1 appartiene a un altro utente").arg(percorso));
        return false;
    }
    if ((st.st_mode & 0077) != 0 && ::chmod(p.constData(), 0700) != 0) {
        imposta(errore, QStringLiteral("La cartella %1 è accessibile ad altri utenti").arg(percorso));
        return false;
    }
    return true;
}

} // namespace

QString CartellaMenu::Cartella(QString *errore)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString base;
    QString nome;
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        // The runtime folder itself must be ours and private, or it does not count.
        QString scarto;
        if (cartellaPrivata(runtime, false, &scarto)) {
            base = runtime;
            nome = QStringLiteral("menu-azienda");
        }
    }
    if (base.isEmpty()) {
        base = QDir::tempPath();
        nome = QStringLiteral("menu-azienda-%1").arg(::geteuid());
    }
    const QString cartella = QDir(base).absoluteFilePath(nome);
    if (!cartellaPrivata(cartella, true, errore))
        return QString();
    return cartella;
}

QString CartellaMenu::PercorsoSocket(const QString &istanza, QString *errore)
{
    const QString cartella = Cartella(errore);
    if (cartella.isEmpty())
        return QString();

    const QString pulita = istanza.trimmed().toLower();
    static const QRegularExpression semplice(QStringLiteral("^[a-z0-9_-]{1,32}$"));
    QString nome;
    if (pulita.isEmpty())
        nome = QStringLiteral("menu");
    else if (semplice.match(pulita).hasMatch())
        nome = QStringLiteral("menu-") + pulita;
    else
        nome = QStringLiteral("menu-h") +
               QString::fromLatin1(
                   QCryptographicHash::hash(pulita.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));

    const QString percorso = cartella + QLatin1Char('/') + nome;
    if (QFile::encodeName(percorso).size() > LunghezzaMassimaSocket) {
        imposta(errore, QStringLiteral("Percorso del collegamento al menu troppo lungo: %1").arg(percorso));
        return QString();
    }
    return percorso;
}

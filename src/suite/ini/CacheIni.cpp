#include "CacheIni.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <ctime>
#include <sys/stat.h>

namespace
{

// A file modified less than this long ago is read again on every call.
constexpr std::int64_t kSecondiDiFiducia = 3;

struct Impronta {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t dimensione = 0;
    timespec modificato{};
    timespec cambiato{};

    Impronta() = default;
    explicit Impronta(const struct stat &s)
        : dispositivo(s.st_dev), inode(s.st_ino), dimensione(s.st_size), modificato(s.st_mtim),
          cambiato(s.st_ctim)
    {
    }

    bool operator==(const Impronta &a) const
    {
        return dispositivo == a.dispositivo && inode == a.inode && dimensione == a.dimensione &&
               modificato.tv_sec == a.modificato.tv_sec && modificato.tv_nsec == a.modificato.tv_nsec &&
               cambiato.tv_sec == a.cambiato.tv_sec && cambiato.tv_nsec == a.cambiato.tv_nsec;
    }

    bool stabile() const
    {
        timespec adesso{};
        clock_gettime(CLOCK_REALTIME, &adesso);
        const std::int64_t ultimo = std::max(modificato.tv_sec, cambiato.tv_sec);
        return adesso.tv_sec - ultimo > kSecondiDiFiducia;
    }
};

struct Voce {
    Impronta impronta;
    bool stabile = false;
    QByteArray byte;
    std::shared_ptr<const ContenutoIni> contenuto;
};

QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Keyed by the path as given: the identity check, not the key, decides whether an entry is
// still good, so two spellings of one path only cost a second entry.
QHash<QString, Voce> &voci()
{
    static QHash<QString, Voce> v;
    return v;
}

const std::shared_ptr<const ContenutoIni> &vuoto()
{
    static const std::shared_ptr<const ContenutoIni> v = std::make_shared<const ContenutoIni>();
    return v;
}

} // namespace

std::shared_ptr<const ContenutoIni> CacheIni::contenuto(const QString &percorso)
{
    if (percorso.isEmpty()) {
        return vuoto();
    }
    struct stat s {
    };
    if (::stat(QFile::encodeName(percorso).constData(), &s) != 0 || !S_ISREG(s.st_mode)) {
        dimentica(percorso);
        return vuoto();
    }
    {
        QMutexLocker lock(&mutex());
        const auto it = voci().constFind(percorso);
        if (it != voci().cend() && it->stabile && it->impronta == Impronta(s)) {
            return it->contenuto;
        }
    }

    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &s) != 0) {
        return vuoto();
    }
    const QByteArray byte = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return vuoto();
    }
    // The identity is the one of the file actually read, which a writer may have replaced
    // since the stat above.
    const Impronta letta(s);
    QMutexLocker lock(&mutex());
    Voce &voce = voci()[percorso];
    // A recently written file is read on every call, but parsed again only when its bytes differ.
    if (!voce.contenuto || voce.byte != byte) {
        voce.byte = byte;
        voce.contenuto = std::make_shared<const ContenutoIni>(byte);
    }
    voce.impronta = letta;
    voce.stabile = letta.stabile();
    return voce.contenuto;
}

void CacheIni::dimentica(const QString &percorso)
{
    QMutexLocker lock(&mutex());
    voci().remove(percorso);
}

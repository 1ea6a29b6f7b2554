#include "ErroriFile.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace
{

struct Motivo {
    int numero;
    const char *testo;
};

// The system's reasons a file output meets, in the user's words.
constexpr Motivo Motivi[] = {
    {EACCES, "permesso negato"},
    {EPERM, "operazione non permessa"},
    {ENOENT, "file o cartella inesistente"},
    {ENOSPC, "spazio su disco esaurito"},
    {EDQUOT, "spazio su disco esaurito"},
    {EROFS, "file system di sola lettura"},
    {EISDIR, "il nome indica una cartella"},
    {ENOTDIR, "una parte del percorso non è una cartella"},
    {ENAMETOOLONG, "nome del file troppo lungo"},
    {ELOOP, "troppi collegamenti simbolici nel percorso"},
    {EEXIST, "il file esiste già"},
    {ETXTBSY, "file in uso"},
    {EBUSY, "dispositivo o risorsa occupati"},
    {EFBIG, "file troppo grande"},
    {EMFILE, "troppi file aperti"},
    {ENFILE, "troppi file aperti nel sistema"},
    {EIO, "errore di lettura o scrittura sul dispositivo"},
    {ENXIO, "dispositivo inesistente"},
    {ENODEV, "dispositivo inesistente"},
    {EINVAL, "nome o operazione non validi"},
    {EAGAIN, "risorsa temporaneamente non disponibile"},
    {EINTR, "operazione interrotta"},
    {ESTALE, "file di rete non più disponibile"},
    {ENOMEM, "memoria esaurita"},
};

QString TestoDi(int piErrno)
{
    return QString::fromLocal8Bit(std::strerror(piErrno));
}

// Qt's own kind of failure, when the system gave none.
QString TestoErroreQt(QFileDevice::FileError peErrore)
{
    switch (peErrore) {
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura");
    case QFileDevice::WriteError:
        return QStringLiteral("errore di scrittura");
    case QFileDevice::FatalError:
        return QStringLiteral("errore irreparabile");
    case QFileDevice::ResourceError:
        return QStringLiteral("risorse del sistema esaurite");
    case QFileDevice::OpenError:
        return QStringLiteral("impossibile aprire il file");
    case QFileDevice::AbortError:
        return QStringLiteral("operazione annullata");
    case QFileDevice::TimeOutError:
        return QStringLiteral("tempo scaduto");
    case QFileDevice::RemoveError:
        return QStringLiteral("impossibile eliminare il file");
    case QFileDevice::RenameError:
        return QStringLiteral("impossibile rinominare il file");
    case QFileDevice::PositionError:
        return QStringLiteral("impossibile posizionarsi nel file");
    case QFileDevice::ResizeError:
        return QStringLiteral("impossibile cambiare la dimensione del file");
    case QFileDevice::PermissionsError:
        return QStringLiteral("impossibile cambiare i permessi del file");
    case QFileDevice::CopyError:
        return QStringLiteral("impossibile copiare il file");
    default:
        return QStringLiteral("errore non specificato");
    }
}

} // namespace

QString MotivoErroreFile(const QFileDevice &pgFile, int piErrno)
{
    // Qt's text is the system's for the failing call: the number it stands for, or the one the call
    // left when Qt says nothing of its own (its save files sometimes report only "Unknown error").
    const QString qt = pgFile.errorString();
    int numero = 0;
    if (piErrno != 0 && (qt.isEmpty() || qt == u"Unknown error" || qt == TestoDi(piErrno))) {
        numero = piErrno;
    } else {
        for (const Motivo &m : Motivi)
            if (qt == TestoDi(m.numero)) {
                numero = m.numero;
                break;
            }
    }
    for (const Motivo &m : Motivi)
        if (m.numero == numero)
            return QString::fromUtf8(m.testo);
    QString testo = TestoErroreQt(pgFile.error());
    if (numero != 0)
        testo += QStringLiteral(" (errore di sistema %1)").arg(numero);
    return testo;
}

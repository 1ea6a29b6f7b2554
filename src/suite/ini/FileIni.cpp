#include "FileIni.h"

#include "CacheIni.h"
#include "ContenutoIni.h"
#include "Win1252.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace
{

// Long enough for any honest writer; a crashed one is detected at once by its process id.
constexpr int kAttesaBloccoMs = 30000;

QString senzaVirgolette(const QString &valore)
{
    // A value enclosed in matching single or double quotes is read without them.
    if (valore.size() >= 2 && (valore.front() == u'"' || valore.front() == u'\'') &&
        valore.back() == valore.front()) {
        return valore.mid(1, valore.size() - 2);
    }
    return valore;
}

bool haACapo(const QString &testo)
{
    return testo.contains(u'\r') || testo.contains(u'\n') || testo.contains(QChar(0));
}

// Names that would read back as another line (a header, a comment, another key) are refused
// rather than written into the file.
bool sezioneValida(const QString &sezione)
{
    const QStringView s = ContenutoIni::senzaSpazi(sezione);
    return !s.isEmpty() && !haACapo(sezione) && !s.contains(u']');
}

bool chiaveValida(const QString &chiave)
{
    const QStringView k = ContenutoIni::senzaSpazi(chiave);
    return !k.isEmpty() && !haACapo(chiave) && !k.contains(u'=') && k.front() != u'[' && k.front() != u';';
}

} // namespace

FileIni::FileIni(QString percorso) : percorso_(std::move(percorso))
{
}

int FileIni::leggi(const QString &sezione, const QString &chiave, const QString &predefinito,
                   QString &valore) const
{
    std::optional<QString> trovato;
    if (!ContenutoIni::senzaSpazi(sezione).isEmpty() && !ContenutoIni::senzaSpazi(chiave).isEmpty()) {
        trovato = CacheIni::contenuto(percorso_)->valore(sezione, chiave);
    }
    if (!trovato) {
        valore = predefinito;
        return 0;
    }
    valore = senzaVirgolette(*trovato);
    return static_cast<int>(valore.size());
}

QString FileIni::valore(const QString &sezione, const QString &chiave, const QString &predefinito) const
{
    QString v;
    leggi(sezione, chiave, predefinito, v);
    return v;
}

int FileIni::leggiIntero(const QString &sezione, const QString &chiave, int predefinito) const
{
    QString v;
    if (leggi(sezione, chiave, {}, v) == 0) {
        return predefinito;
    }
    qsizetype i = 0;
    bool negativo = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) {
        negativo = v[i] == u'-';
        ++i;
    }
    // 32-bit arithmetic wrapping on overflow, as the profile call does.
    quint32 n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        n = n * 10u + static_cast<quint32>(v[i].unicode() - u'0');
    }
    return static_cast<int>(negativo ? 0u - n : n);
}

QStringList FileIni::sezioni() const
{
    return CacheIni::contenuto(percorso_)->sezioni();
}

QStringList FileIni::chiavi(const QString &sezione) const
{
    return CacheIni::contenuto(percorso_)->chiavi(sezione);
}

bool FileIni::fallisce(const QString &testo)
{
    errore_ = testo;
    return false;
}

bool FileIni::controllaNomi(const QString &sezione, const QString *chiave)
{
    if (!sezioneValida(sezione)) {
        return fallisce(QStringLiteral("Nome di sezione non valido nel file ini: \"%1\".").arg(sezione));
    }
    if (chiave && !chiaveValida(*chiave)) {
        return fallisce(QStringLiteral("Nome di chiave non valido nel file ini: \"%1\".").arg(*chiave));
    }
    return true;
}

bool FileIni::scrivi(const QString &sezione, const QString &chiave, const QString &valore)
{
    if (!controllaNomi(sezione, &chiave)) {
        return false;
    }
    if (haACapo(valore)) {
        return fallisce(QStringLiteral("Il valore della chiave \"%1\" contiene un a capo, che un file ini "
                                       "non può contenere.")
                            .arg(chiave));
    }
    for (const QString *testo : {&sezione, &chiave, &valore}) {
        if (!Win1252::codifica(*testo)) {
            return fallisce(QStringLiteral("Il testo \"%1\" contiene caratteri che il file ini non può "
                                           "memorizzare.")
                                .arg(*testo));
        }
    }
    return modifica([&](ContenutoIni &c) { return c.imposta(sezione, chiave, valore); });
}

bool FileIni::cancellaChiave(const QString &sezione, const QString &chiave)
{
    if (!controllaNomi(sezione, &chiave)) {
        return false;
    }
    return modifica([&](ContenutoIni &c) { return c.cancellaChiave(sezione, chiave); });
}

bool FileIni::cancellaSezione(const QString &sezione)
{
    if (!controllaNomi(sezione, nullptr)) {
        return false;
    }
    return modifica([&](ContenutoIni &c) { return c.cancellaSezione(sezione); });
}

bool FileIni::modifica(const std::function<bool(ContenutoIni &)> &cambia)
{
    errore_.clear();
    if (percorso_.isEmpty()) {
        return fallisce(QStringLiteral("Nessun file ini indicato."));
    }

    QLockFile blocco(percorso_ + QStringLiteral(".lock"));
    if (!blocco.tryLock(kAttesaBloccoMs)) {
        if (blocco.error() == QLockFile::LockFailedError) {
            return fallisce(
                QStringLiteral("Il file ini %1 è in uso da un altro programma: riprovare.").arg(percorso_));
        }
        return fallisce(QStringLiteral("Impossibile bloccare il file ini %1 per aggiornarlo: verificare "
                                       "che la cartella esista e sia scrivibile.")
                            .arg(percorso_));
    }

    // Read again under the lock: what another process wrote a moment ago must be kept.
    QByteArray attuale;
    QFile file(percorso_);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            return fallisce(
                QStringLiteral("Impossibile leggere il file ini %1: %2").arg(percorso_, file.errorString()));
        }
        attuale = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            return fallisce(
                QStringLiteral("Impossibile leggere il file ini %1: %2").arg(percorso_, file.errorString()));
        }
        file.close();
    }

    ContenutoIni contenuto(attuale);
    if (!cambia(contenuto)) {
        return true;
    }

    QSaveFile nuovo(percorso_);
    if (!nuovo.open(QIODevice::WriteOnly) || nuovo.write(contenuto.byte()) < 0 || !nuovo.commit()) {
        return fallisce(
            QStringLiteral("Impossibile scrivere il file ini %1: %2").arg(percorso_, nuovo.errorString()));
    }
    CacheIni::dimentica(percorso_);
    return true;
}

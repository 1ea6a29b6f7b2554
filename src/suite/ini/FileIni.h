#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ContenutoIni;

// One ini file with the semantics of the Windows profile calls: sections and keys compare
// without case, names and values are trimmed of blanks, a value enclosed in matching quotes
// is read without them, nothing is escaped. The file is Windows-1252 text; lines may end in
// CR LF or LF, and new lines take the file's own ending (CR LF for a new file).
//
// A missing file reads as empty. Every write takes a lock file next to the ini (its name
// followed by ".lock"), reads the file again, changes only its key or section and replaces
// the file atomically, so that processes writing the same file never lose each other's keys.
// A write leaves the rest of the file byte for byte as it was; one that changes nothing (the
// same value, a key or section that is not there) leaves the file untouched. Repeated reads
// of an unchanged file are served from a cache shared by the process.
class FileIni
{
public:
    explicit FileIni(QString percorso = {});

    const QString &percorso() const { return percorso_; }

    // Puts in `valore` the value of the key, or `predefinito` when the key is missing, and
    // answers the length of the value found: 0 when the key is missing or empty.
    int leggi(const QString &sezione, const QString &chiave, const QString &predefinito,
              QString &valore) const;
    QString valore(const QString &sezione, const QString &chiave, const QString &predefinito = {}) const;
    // As the profile integer read: the leading whole number of the value ("12abc" is 12, a
    // value without digits 0), `predefinito` when the key is missing or empty.
    int leggiIntero(const QString &sezione, const QString &chiave, int predefinito) const;
    QStringList sezioni() const;
    QStringList chiavi(const QString &sezione) const;

    // Creates or replaces the key, creating the section and the file when needed; an empty
    // value is written as such. Leading blanks of the value are not kept, as on Windows.
    // Refused (false, with the reason in errore()): an empty name, a section name with "]", a
    // key name with "=" or beginning with "[" or ";", a line break anywhere, a character
    // Windows-1252 cannot hold; also a file that cannot be locked, read or replaced.
    bool scrivi(const QString &sezione, const QString &chiave, const QString &valore);
    bool cancellaChiave(const QString &sezione, const QString &chiave);
    // Removes the section with every line in it, down to the next section.
    bool cancellaSezione(const QString &sezione);

    // Why the last write failed, in Italian; empty after a write that succeeded.
    const QString &errore() const { return errore_; }

private:
    bool modifica(const std::function<bool(ContenutoIni &)> &cambia);
    bool fallisce(const QString &testo);
    bool controllaNomi(const QString &sezione, const QString *chiave);

    QString percorso_;
    QString errore_;
};

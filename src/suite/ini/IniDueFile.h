#pragma once

#include "FileIni.h"

#include <QString>

// The terminal's ini file and the common ini file shared by every terminal, read as one: a key
// is taken from the terminal file when it holds a value there, else from the common file,
// else the caller's default applies. A key present but empty in the terminal file therefore
// falls through to the common file.
class IniDueFile
{
public:
    // An empty `comune` means there is no common file.
    IniDueFile(QString terminale, QString comune);

    // Puts the value found, or `predefinito`, in `valore`; answers the length of the value
    // found, 0 when neither file holds the key with a value.
    int leggi(const QString &sezione, const QString &chiave, const QString &predefinito,
              QString &valore) const;
    QString valore(const QString &sezione, const QString &chiave, const QString &predefinito = {}) const;

    const FileIni &terminale() const { return terminale_; }
    const FileIni &comune() const { return comune_; }

private:
    FileIni terminale_;
    FileIni comune_;
};

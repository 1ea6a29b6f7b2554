#include "IniDueFile.h"

IniDueFile::IniDueFile(QString terminale, QString comune)
    : terminale_(std::move(terminale)), comune_(std::move(comune))
{
}

int IniDueFile::leggi(const QString &sezione, const QString &chiave, const QString &predefinito,
                      QString &valore) const
{
    for (const FileIni *file : {&terminale_, &comune_}) {
        QString trovato;
        const int lunghezza = file->leggi(sezione, chiave, {}, trovato);
        if (lunghezza > 0) {
            valore = trovato;
            return lunghezza;
        }
    }
    valore = predefinito;
    return 0;
}

QString IniDueFile::valore(const QString &sezione, const QString &chiave, const QString &predefinito) const
{
    QString v;
    leggi(sezione, chiave, predefinito, v);
    return v;
}

#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// The parameters file of menu-azienda: "key=value" lines; blank lines and lines beginning with
// "#" or ";" are skipped. "NomeTerminale", "DataLavoro" (dd/mm/yyyy or yyyy-mm-dd) and
// "PathIniTerminale" are the terminal's; every other key is a menu parameter ("CoGe.*",
// "Ditta.*", "CauCon.*", "Personal.<section>.§<key>", "NomeDBAzie", "ConnectDBAzie",
// "VersMenu", ...). Passwords are refused: the menu asks for the login instead.
struct FileParametri {
    QHash<QString, QString> parametri; // as written
    QString nomeTerminale;
    QDate dataLavoro;
    QString pathIniTerminale;
    QStringList avvisi; // lines skipped, with the reason

    static bool Leggi(const QString &percorso, FileParametri &esito, QString *errore);
    static bool ChiaveSegreta(const QString &chiave);
};

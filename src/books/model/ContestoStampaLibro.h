#pragma once

#include "DbDialetto.h"
#include "LettoreParametri.h"

#include <QString>
#include <functional>

class DbConnessioni;

// What a book print works with: the company database, the menu's parameters and the
// message window. Handed to the print class by its window.
struct ContestoStampaLibro {
    DbConnessioni *db = nullptr;
    QString conn; // key of the company connection
    // Menu parameters ("Ditta.RagSoc", "CoGe.AnagrInRegIva", "Personal.<section>.§<key>"...).
    LettoreParametri leggiParam;
    // Shows a notice or an error text to the user (the message window), with its title.
    std::function<void(const QString &testo, const QString &titolo)> avviso;
    // Decimals of the company's currency (2 for the euro, 0 for the lira).
    int decimaliMoneta = 2;

    // A menu parameter, "" when there is no reader.
    QString Param(const QString &nome) const { return leggiParam ? leggiParam(nome, QString()) : QString(); }
    // A personal setting of a section, or the default when the user has not set it.
    QString ParPers(const QString &sezione, const QString &chiave, const QString &predefinito) const;
    // The backend of the company connection, for the SQL that differs (SQLite without one).
    DbDialetto::Motore Motore() const;
};

#pragma once

#include <QString>
#include <optional>

class DbConnessioni;

// Opening the company database at start, and the direct openings of a database.
namespace utilprg
{

// True for an ODBC name: "ODBC;..." connect text, "*.dsn" file data source, a name without ".".
bool DbOdbc(const QString &nomeDb);
// True for a database file: a name with "." that is not an "ODBC;" connect text.
bool DbFileJet(const QString &nomeDb);
// A text that may hold a connect text, with the values of PWD and PASSWORD hidden.
QString SenzaCredenziali(const QString &testo);
// An ODBC attribute value, in braces (with "}" doubled) when it could change the connect text.
QString AttributoOdbc(const QString &valore);
// A database file name from a setting, mapped to its Linux place; nullopt when refused.
std::optional<QString> FileDatabase(const QString &nomeDb);

// Opens a second connection to a database, for the direct readers: the login is used for the
// ODBC forms, pwdDb (the database password) for a database file. Throws ErroreProgramma.
QString ApriDbDao(DbConnessioni &db, const QString &nomeDb, const QString &login, const QString &pwd,
                  const QString &pwdDb);

struct ArgApriDbAzienda {
    QString fileIni = QStringLiteral("Quenby.ini");
    std::optional<QString> sezione; // connection section, "Connessioni" when left out
    bool noChiaviIni = true;        // the caller has set gsNomeDBAzie and gsConnectDBAzie
    bool componiPath = true;
    bool apri = true;
    bool scarica = false; // hide the splash window after the opening
    QString cartella1;
    QString cartella2;
    QString fileSetup = QStringLiteral("C:\\QuenbyInst.ini");
};

// Finds the ini files, opens the company database into conn. 0 when it went through (the
// caller tests conn: empty or "Err:" is a failure), -1 when it gave up after its message.
int ApriDbAzienda(DbConnessioni &db, QString &conn, const ArgApriDbAzienda &arg = {});

} // namespace utilprg

#pragma once

#include <QString>
#include <optional>

class DbConnessioni;

// Opening the company database at start.
namespace utilprg
{

// True for an ODBC name: "ODBC;..." connect text, "*.dsn" file data source, a name without ".".
bool DbOdbc(const QString &nomeDb);
// True for a database file: a name with "." that is not an "ODBC;" connect text.
bool DbFileJet(const QString &nomeDb);
// A text that may hold a connect text, with the values of PWD and PASSWORD hidden.
QString SenzaCredenziali(const QString &testo);
// A database file name from a setting, mapped to its Linux place; nullopt when refused.
std::optional<QString> FileDatabase(const QString &nomeDb);

struct ArgApriDbAzienda {
    QString fileIni = QStringLiteral("Quenby.ini");
    std::optional<QString> sezione; // connection section, "Connessioni" when left out
    bool noChiaviIni = true;        // the caller has set gsNomeDBAzie and gsConnectDBAzie
    bool componiPath = true;
    bool apri = true;
    bool scarica = false;     // hide the splash window after the opening
    bool soloLettura = false; // the launch's "/RO": the opening writes nothing, not even an index
    QString cartella1;
    QString cartella2;
    QString fileSetup = QStringLiteral("C:\\QuenbyInst.ini");
};

// Finds the ini files, opens the company database into conn and adds to it the indexes its
// readings need that a file made before them lacks (IndiciDitta). 0 when it went through (the
// caller tests conn: empty or "Err:" is a failure), -1 when it gave up after its message.
int ApriDbAzienda(DbConnessioni &db, QString &conn, const ArgApriDbAzienda &arg = {});

} // namespace utilprg

#pragma once

#include <QString>

class DbConnessioni;

namespace AziendaUtil
{

// Opens a connection: sets the database password, or the server login from the menu, then
// opens. Answers the connection key; "Err: " and the normalised number after a failure that
// it has reported; empty when the user gave up a refused server login. With archivioDitta the
// database must be a company's (its tables there and readable): any other file or database,
// or one that cannot be read, is reported as not being the company's archive.
QString ApriDatabase(DbConnessioni &db, const QString &nomeDb, const QString &pwd, const QString &connect,
                     bool archivioDitta = false);

// "Errore  n nell'apertura del database." with the description, for the openers' stop box.
QString TestoErroreApertura(int numero, const QString &descrizione);

} // namespace AziendaUtil

#pragma once

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnessioni;

// The reads of the summary's stored rows and of the activities' data: a row as its named columns.
namespace LettureRiep
{

using Riga = QHash<QString, Variant>;

// The rows of a query, the columns named (Null kept); a failed read throws ErroreEsecuzione.
QList<Riga> Righe(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri,
                  const QStringList &campi);
// Its first row; nullopt when there is none.
std::optional<Riga> PrimaRiga(DbConnessioni &db, const QString &conn, const QString &sql,
                              const QList<Variant> &parametri, const QStringList &campi);

} // namespace LettureRiep

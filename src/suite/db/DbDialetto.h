#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The few pieces of SQL text that differ between the embedded database and the servers.
namespace DbDialetto {

enum class Motore { SQLite, PostgreSQL, SqlServer, AltroOdbc };

inline bool EOdbc(Motore m) { return m != Motore::SQLite; }

// A date literal in the backend's form; the empty date (and an invalid one) is NULL.
QString LiteraleData(Motore m, const QDate &data);
// Text concatenation of SQL expressions.
QString Concatena(Motore m, const QStringList &espressioni);
// A SELECT limited to its first rows.
QString Limita(Motore m, const QString &select, int righe);

} // namespace DbDialetto

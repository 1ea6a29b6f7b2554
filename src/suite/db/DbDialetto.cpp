#include "DbDialetto.h"

#include "Data.h"

#include <QRegularExpression>

namespace DbDialetto {

QString LiteraleData(Motore m, const QDate &data)
{
    if (Data::EVuota(data))
        return QStringLiteral("NULL");
    const QString iso = data.toString(Qt::ISODate);
    switch (m) {
    case Motore::SQLite:
        return QLatin1Char('\'') + iso + QLatin1Char('\'');
    case Motore::PostgreSQL:
        return QStringLiteral("DATE '") + iso + QLatin1Char('\'');
    default:
        // The ODBC escape is understood by every ODBC driver.
        return QStringLiteral("{d '") + iso + QStringLiteral("'}");
    }
}

QString Concatena(Motore m, const QStringList &espressioni)
{
    return espressioni.join(m == Motore::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || "));
}

QString Limita(Motore m, const QString &select, int righe)
{
    const QString n = QString::number(qMax(0, righe));
    if (m == Motore::SqlServer) {
        static const QRegularExpression inizio(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString s = select;
        const auto trovato = inizio.match(s);
        if (trovato.hasMatch())
            s.insert(trovato.capturedEnd(), QStringLiteral(" TOP ") + n);
        return s;
    }
    return select.trimmed() + QStringLiteral(" LIMIT ") + n;
}

QString Vuoto(Motore m, TipoVuoto tipo)
{
    if (m == Motore::SQLite)
        return tipo == TipoVuoto::Testo ? QStringLiteral("''") : QStringLiteral("NULL");
    const bool sqlServer = m == Motore::SqlServer;
    switch (tipo) {
    case TipoVuoto::Testo:
        return QStringLiteral("CAST(NULL AS VARCHAR(255))");
    case TipoVuoto::Data:
        return sqlServer ? QStringLiteral("CAST(NULL AS DATETIME)") : QStringLiteral("CAST(NULL AS DATE)");
    case TipoVuoto::Intero:
        return QStringLiteral("CAST(NULL AS INTEGER)");
    case TipoVuoto::Numero:
        return QStringLiteral("CAST(NULL AS NUMERIC(19,4))");
    }
    return QStringLiteral("NULL");
}

QString NulliPrimi(Motore m, const QString &espressione)
{
    // SQL Server orders Null first and knows no NULLS FIRST.
    if (m == Motore::SqlServer)
        return espressione;
    return espressione + QStringLiteral(" NULLS FIRST");
}

QString NullSeVuoto(Motore m, const QString &colonna)
{
    if (m != Motore::SQLite)
        return colonna;
    return QStringLiteral("NULLIF(") + colonna + QStringLiteral(",'')");
}

} // namespace DbDialetto

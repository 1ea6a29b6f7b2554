#include "DbDialetto.h"

#include "Data.h"
#include "UtilComuni.h"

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

QString DataONull(Motore m, const QString &colonna)
{
    if (m != Motore::SQLite)
        return colonna;
    // date() reads the ISO forms, with or without a time, and gives Null for any other text; the
    // '+0 days' makes it normalise a day the month lacks, so "2024-02-30" fails the comparison as
    // a number (a Julian day to date()) does.
    return QStringLiteral("CASE WHEN date(%1,'+0 days') = substr(%1,1,10) THEN substr(%1,1,10) END")
        .arg(colonna);
}

QString NumeroONull(Motore m, const QString &colonna)
{
    if (m != Motore::SQLite)
        return colonna;
    return QStringLiteral("CASE WHEN typeof(%1) IN ('integer','real') THEN %1"
                          " WHEN trim(%1) GLOB '*[0-9]*' AND NOT ltrim(trim(%1),'+-') GLOB '*[^0-9.,]*'"
                          " THEN %1 END")
        .arg(colonna);
}

QDate DataDaTesto(const QString &testo)
{
    // The time part date() accepts after the day: [ T]HH:MM[:SS[.fff]] and a zone, or blanks.
    static const QRegularExpression ora(
        QStringLiteral("^(\\s*|[ T]\\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?\\s*(Z|[+-]\\d\\d:\\d\\d)?\\s*)$"));
    if (testo.size() < 10 || testo.at(4) != u'-' || testo.at(7) != u'-' ||
        !ora.match(testo.mid(10)).hasMatch())
        return QDate();
    return QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
}

std::optional<double> NumeroDaTesto(const QString &testo)
{
    // The characters NumeroONull lets through; the common conversion reads the form.
    static const QRegularExpression numero(QStringLiteral("^[+-]*[0-9.,]*[0-9][0-9.,]*$"));
    const QString t = testo.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    return UtilComuni::ADouble(Variant(t));
}

} // namespace DbDialetto

#include "Variant.h"

#include "Data.h"
#include "UtilComuniInterno.h"

#include <cmath>
#include <limits>

namespace
{

// Locale-independent parse of a number written with '.' or ','; nullopt when not a number.
std::optional<double> numeroDaTesto(const QString &t)
{
    QString s = t.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // After this a text with both separators, such as "1.234,56", holds two points and fails to
    // parse.
    s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

qint64 arrotondaBanca(double d)
{
    // VB's CLng/CInt round halves to even.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        return 0;
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives
    // 4. The 9.2e18 bound above lies below 2^63, so the cast stays in range.
    return static_cast<qint64>(std::nearbyint(d));
}

} // namespace

bool Variant::isNumeric() const
{
    switch (m_tipo) {
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Double:
    case Tipo::Valuta:
    case Tipo::Boolean:
    // Empty counts as a number, as it converts to 0; Null, dates and arrays do not.
    case Tipo::Empty:
        return true;
    case Tipo::String:
        return numeroDaTesto(std::get<QString>(m_v)).has_value();
    default:
        return false;
    }
}

qint64 Variant::toLongLong() const
{
    switch (m_tipo) {
    case Tipo::Integer:
    case Tipo::Long:
        return std::get<qint64>(m_v);
    case Tipo::Double:
        return arrotondaBanca(std::get<double>(m_v));
    // Halves go to even here, unlike the rounding inside Valuta: 2.5000 is 25000 / 10000 = 2.5 and
    // gives 2.
    case Tipo::Valuta: {
        const qint64 g = std::get<::Valuta>(m_v).grezzo();
        return arrotondaBanca(static_cast<double>(g) / ::Valuta::Scala);
    }
    case Tipo::Boolean:
        return std::get<bool>(m_v) ? -1 : 0;
    case Tipo::String:
        return arrotondaBanca(numeroDaTesto(std::get<QString>(m_v)).value_or(0.0));
    // Days counted from 30 December 1899, which is day 0; 1 January 1900 is 2.
    case Tipo::Date:
        return std::get<QDate>(m_v).toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    default:
        return 0;
    }
}

qint32 Variant::toLong() const
{
    const qint64 v = toLongLong();
    // A value out of range gives 0 instead of its low bits: 3000000000 becomes 0. toInteger does
    // the same with its own limits, so 40000 becomes 0.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return 0;
    return static_cast<qint32>(v);
}

qint16 Variant::toInteger() const
{
    const qint64 v = toLongLong();
    if (v > std::numeric_limits<qint16>::max() || v < std::numeric_limits<qint16>::min())
        return 0;
    return static_cast<qint16>(v);
}

double Variant::toDouble() const
{
    switch (m_tipo) {
    case Tipo::Integer:
    case Tipo::Long:
        return static_cast<double>(std::get<qint64>(m_v));
    case Tipo::Double:
        return std::get<double>(m_v);
    case Tipo::Valuta:
        return std::get<::Valuta>(m_v).aDouble();
    case Tipo::Boolean:
        return std::get<bool>(m_v) ? -1.0 : 0.0;
    case Tipo::String:
        return numeroDaTesto(std::get<QString>(m_v)).value_or(0.0);
    case Tipo::Date:
        return static_cast<double>(toLongLong());
    default:
        return 0.0;
    }
}

::Valuta Variant::toValuta() const
{
    switch (m_tipo) {
    case Tipo::Valuta:
        return std::get<::Valuta>(m_v);
    // Whole numbers skip the double, which loses units beyond 2^53; one too large for the scale
    // throws SuperamentoValuta.
    case Tipo::Integer:
    case Tipo::Long:
        return ::Valuta::daUnita(std::get<qint64>(m_v));
    // Parsed digit by digit, without a double in between; unreadable text gives a zero amount.
    case Tipo::String:
        return ::Valuta::daTesto(std::get<QString>(m_v)).value_or(::Valuta());
    default:
        return ::Valuta::daDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (m_tipo) {
    case Tipo::Boolean:
        return std::get<bool>(m_v);
    case Tipo::String: {
        const QString s = std::get<QString>(m_v).trimmed();
        // "true" matches in any case, "Vero" only as written. Other text counts by its number:
        // "0,5" is true, while "False" is no number and so gives false.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("Vero"))
            return true;
        return toDouble() != 0.0;
    }
    case Tipo::Valuta:
        return !std::get<::Valuta>(m_v).eZero();
    default:
        return toDouble() != 0.0;
    }
}

QDate Variant::toDate() const
{
    switch (m_tipo) {
    case Tipo::Date:
        return std::get<QDate>(m_v);
    case Tipo::String:
        if (const std::optional<QDate> d = UtilComuni::Interno::dataDaTesto(std::get<QString>(m_v)))
            return *d;
        return Data::Vuota();
    // A number is not read back as a day count, though toLongLong turns a date into one.
    default:
        return Data::Vuota();
    }
}

QString Variant::toString() const
{
    switch (m_tipo) {
    case Tipo::Integer:
    case Tipo::Long:
        return QString::number(std::get<qint64>(m_v));
    case Tipo::Double: {
        const double d = std::get<double>(m_v);
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3".
        return QString::number(d, 'g', 15);
    }
    case Tipo::Valuta:
        return std::get<::Valuta>(m_v).aTesto();
    case Tipo::Date:
        return std::get<QDate>(m_v).toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::String:
        return std::get<QString>(m_v);
    case Tipo::Boolean:
        return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

const QList<Variant> &Variant::toArray() const
{
    // Static, so that the returned reference outlives the call.
    static const QList<Variant> vuoto;
    if (m_tipo != Tipo::Array)
        return vuoto;
    return std::get<QList<Variant>>(m_v);
}

QList<Variant> &Variant::array()
{
    // Asking for the list to modify turns any other value into an empty array and drops what it
    // held.
    if (m_tipo != Tipo::Array) {
        m_tipo = Tipo::Array;
        m_v = QList<Variant>();
    }
    return std::get<QList<Variant>>(m_v);
}

bool Variant::operator==(const Variant &o) const
{
    // The order of these tests decides mixed types. Null equals only Null, so it must be settled
    // before the text comparison, where its empty string would match "".
    if (m_tipo == Tipo::Null || o.m_tipo == Tipo::Null)
        return m_tipo == o.m_tipo;
    // One text operand makes it a comparison of texts: the number 5 equals "5" but not "5.0".
    if (m_tipo == Tipo::String || o.m_tipo == Tipo::String)
        return toString() == o.toString();
    if (m_tipo == Tipo::Date || o.m_tipo == Tipo::Date)
        return toDate() == o.toDate();
    if (m_tipo == Tipo::Array || o.m_tipo == Tipo::Array)
        return m_tipo == o.m_tipo && toArray() == o.toArray();
    // A NaN or an infinity has no Valuta: such values compare as doubles, as they did when
    // the conversion gave 0 for them.
    const double a = toDouble();
    const double b = o.toDouble();
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    // Both tests are needed: 1.00001 and 1.00002 round to the same amount but differ as doubles,
    // while large amounts a ten-thousandth apart can share one double.
    return toValuta() == o.toValuta() && a == b;
}

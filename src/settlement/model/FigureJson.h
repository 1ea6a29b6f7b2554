#pragma once

#include "Valuta.h"

#include <QJsonValue>
#include <QString>
#include <cmath>
#include <optional>

// How the kept figures' text reads back: a value of another type, or one no reading places, is none, and
// the reprint names it.
namespace FigureStampa::Json
{

// An amount, kept as text so that no cent is lost.
inline std::optional<Valuta> Importo(const QJsonValue &v)
{
    return v.isString() ? Valuta::daTesto(v.toString()) : std::nullopt;
}

inline std::optional<double> Numero(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble()) ? std::optional<double>(v.toDouble()) : std::nullopt;
}

inline std::optional<qint16> Intero(const QJsonValue &v)
{
    if (!v.isDouble() || v.toDouble() != double(qint16(v.toInt())))
        return std::nullopt;
    return qint16(v.toInt());
}

// A flag, kept as "S" or "N".
inline std::optional<bool> Flag(const QJsonValue &v)
{
    const QString testo = v.toString();
    return testo == u"S" || testo == u"N" ? std::optional<bool>(testo == u"S") : std::nullopt;
}

} // namespace FigureStampa::Json

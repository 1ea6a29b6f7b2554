#pragma once

#include "Variant.h"

#include <QDataStream>
#include <QIODevice>

// Variant on a QDataStream, arrays included. Reading is bounded: nesting depth and array
// length are checked, and a value that cannot be read leaves the stream in an error status.
namespace FlussoVariant
{

constexpr int ProfonditaMassima = 8;
constexpr qint32 ElementiMassimi = 100000;

} // namespace FlussoVariant

QDataStream &operator<<(QDataStream &s, const Variant &v);
QDataStream &operator>>(QDataStream &s, Variant &v);

#pragma once

#include <QDate>

// The utility library's empty date "01/01/100": a real, distinct date meaning "no date".
namespace Data {

inline QDate Vuota() { return QDate(100, 1, 1); }
inline bool EVuota(const QDate &d) { return !d.isValid() || d == Vuota(); }

} // namespace Data

#pragma once

// gtest printers so that failed comparisons show Qt values and money as text.
#include "Valuta.h"
#include "Variant.h"

#include <QDate>
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString &s, std::ostream *os);
void PrintTo(const QByteArray &s, std::ostream *os);
void PrintTo(const QDate &d, std::ostream *os);
QT_END_NAMESPACE
void PrintTo(const Valuta &v, std::ostream *os);
void PrintTo(const Variant &v, std::ostream *os);

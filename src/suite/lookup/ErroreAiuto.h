#pragma once

#include <QString>
#include <stdexcept>

// A failure of the lookup component (unknown lookup, unreadable table); it reaches the window
// that asked, whose event handler reports it.
class ErroreAiuto : public std::runtime_error
{
public:
    explicit ErroreAiuto(const QString &descrizione) : std::runtime_error(descrizione.toStdString()) {}
    QString descrizione() const { return QString::fromStdString(what()); }
};

#pragma once

#include <QString>
#include <functional>

// What the windows' contexts take from the menu of the running program (ggMenuClient), each with
// its fallback, so that a window works without a menu or with one that does not answer.
namespace ContestoMenu
{

// A reader of the menu's parameters (a LettoreParametri): the default when there is no menu or
// it does not answer.
std::function<QString(const QString &nome, const QString &predefinito)> Parametri();

// This terminal's code; empty when there is no menu or it does not answer.
QString Terminale();

} // namespace ContestoMenu

#pragma once

#include <QString>
#include <functional>

// Reads a menu parameter by name with a default (the menu link's LeggiParam). Injected so that
// the data services work without a menu connection, and tests pass a plain table.
using LettoreParametri = std::function<QString(const QString &nome, const QString &predefinito)>;

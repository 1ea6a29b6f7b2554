#pragma once

#include <QString>

// Constants shared by the two ends of the menu link.
namespace ProtocolloMenu
{

// Sent with "Connetti"; a menu that speaks another version refuses the link.
constexpr qint32 Versione = 1;

// The answer to a personal setting ("Personal." + section + ".§" + key) that is not set.
inline QString NonImpostato()
{
    return QStringLiteral("§ç~$!^");
}

inline QString PrefissoPersonale()
{
    return QStringLiteral("Personal.");
}

} // namespace ProtocolloMenu

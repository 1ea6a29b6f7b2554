#pragma once

#include <QString>
#include <optional>

// Paths written in the suite's settings in the Windows form, mapped to Linux places.
// A drive "X:" is the folder <root>/unita/x, a network share "\\server\share" is
// <root>/rete/server/share, where <root> is $XDG_DATA_HOME/quenby (~/.local/share/quenby).
// Backslashes become slashes; Linux absolute and relative paths stay as they are.
// A path that climbs with ".." out of its drive, share or of the folder it is composed in
// is refused (nullopt), so a setting cannot point the program outside its folders.
namespace PercorsiWindows
{

QString Radice();
// True for "X:...", "\\server..." and "/..."
bool Assoluto(const QString &percorso);
std::optional<QString> Traduci(const QString &percorso);
// The name put in the folder of the drive: an absolute name is only translated; a relative one
// is joined to drive and folder and must stay inside them.
std::optional<QString> Componi(const QString &nome, const QString &drive, const QString &cartella);

} // namespace PercorsiWindows

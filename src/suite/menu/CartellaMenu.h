#pragma once

#include <QString>

// Where the menu's sockets live: a folder only this user can enter. It is
// $XDG_RUNTIME_DIR/menu-azienda, or menu-azienda-<uid> in the temporary folder when there is
// no runtime folder. The folder is created with mode 0700 and refused when it is a symbolic
// link, belongs to someone else or is open to others.
namespace CartellaMenu
{

// The folder, created when missing; empty with the reason in errore when it cannot be trusted.
QString Cartella(QString *errore = nullptr);

// The socket path of a menu instance (switch "M"); the instance is reduced to a safe file
// name, without regard to case. Empty with the reason in errore when there is no folder.
QString PercorsoSocket(const QString &istanza, QString *errore = nullptr);

} // namespace CartellaMenu

#pragma once

#include <QString>

// The settings readers the print services use: ini keys over the terminal and common ini
// files, menu parameters and personal settings, through the frame's readers. Without a menu
// link (a print class driven on its own) parameters read as empty and settings as their default.
namespace LettureStampe
{
// The value of the key, terminal file first, then common file, else psDefault, in psValore;
// answers above 0 when the key was found with a value.
int LeggiIni(const QString &psSezione, const QString &psChiave, const QString &psDefault, QString &psValore);
// Writes the key in the file that holds it (terminal first), else in the terminal file.
bool ScriviIni(const QString &psSezione, const QString &psChiave, const QString &psValore);
// A menu parameter as text ("" without a menu).
QString LeggiParMenu(const QString &psNome);
// A personal setting, psDefault when it is not set.
QString LeggiParPers(const QString &psSezione, const QString &psChiave, const QString &psDefault);
QString NomeTerminale();
} // namespace LettureStampe

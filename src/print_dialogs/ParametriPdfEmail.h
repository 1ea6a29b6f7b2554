#pragma once

#include <QList>
#include <QString>
#include <functional>

// The PDF and e-mail settings kept by the menu: their numbers, parameter names and the text that
// asks the menu to store or delete them.
namespace ParametriPdfEmail
{
constexpr int NumeroImpostazioni = 22;

// The per-configuration settings, in the order the dialog lists them.
const QList<int> &IndChiaviConfig();
bool PerConfigurazione(int piNum);
// The password settings: never stored in a file.
bool Password(int piIndice);
// The menu parameter of setting piNum (1 to 22; 5 gives "EmailTo") of configuration piConfig;
// with pbPiuConfig the per-configuration names end in the configuration's digit.
QString NomeParametro(int piNum, int piConfig, bool pbPiuConfig);
// The 67 letters: "g" or "p", then for each configuration 21 settings and the configuration
// number. pfSalva tells whether the save box of an index (n + 100 x (c - 1)) is ticked.
QString ListaSalvaCanc(bool pbComuni, const std::function<bool(int)> &pfSalva);
// The "ScriviIniComuni" text: "+" or "-", the list and "V". Saving never asks for a password
// to be stored.
QString TestoScriviIniComuni(bool pbSalva, bool pbComuni, const std::function<bool(int)> &pfSalva);
} // namespace ParametriPdfEmail

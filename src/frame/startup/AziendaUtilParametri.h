#pragma once

#include "Variant.h"

#include <QString>
#include <optional>

// Menu parameters and personal settings, read through the menu client ggMenuClient.
// Nothing is trapped: an error of the menu link reaches the caller.
namespace AziendaUtil
{

// The menu's answer for a personal setting that is not set.
QString NonImpostato();

// The personal setting "Personal." + section + ".§" + key. When it is not set and both an
// alternative section and key are given, that setting is read instead. letto receives the last
// raw answer; the default replaces the not-set mark when one is given.
Variant LeggiParPers(const QString &sezione, const QString &chiave,
                     const std::optional<Variant> &predefinito = {}, Variant *letto = nullptr,
                     const std::optional<QString> &sezioneAlt = {},
                     const std::optional<QString> &chiaveAlt = {});
// A menu parameter, asked with the empty default.
Variant LeggiParMenu(const QString &nome);
void ScriviParMenu(const QString &nome, const Variant &valore);

} // namespace AziendaUtil

#pragma once

#include "DatiErrore.h"

#include <QString>
#include <optional>

// The program's traffic with the suite's menu about errors.
namespace UtilClient
{

// Sends the standard error text to the menu (request "MsgBox" for "Tutti"): left out, the
// error's description and, when there is one, its source. Then closes the loading notice.
void ErroreAlMenu(const std::optional<QString> &pvError = {}, const std::optional<qint32> &pverr = {},
                  const QString &psMsgAggPri = {}, const QString &psMsgAggDop = {},
                  const DatiErrore &errore = DatiErrore::Corrente());

} // namespace UtilClient

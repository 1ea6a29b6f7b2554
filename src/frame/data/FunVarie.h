#pragma once

#include "Variant.h"

#include <QString>
#include <optional>

namespace FunVarie
{

// Compares two amounts rounded (half away from zero) to -esp decimals: -1, 0 or 1.
// A Null second amount gives 0 when the first is Empty or the empty text, else 1.
int ConfrImporti(const Variant &importo1, const Variant &importo2, int esp = -8);

// SQL that replaces a Null expression: COALESCE(espr, sost), or, with a third operand,
// CASE WHEN espr IS NULL THEN sost ELSE altro END. The operands are SQL written by the program.
QString SqlIIfNull(const QString &espr, const QString &sost, const std::optional<QString> &altro = {});

// -1 (True) for -1, 0 for anything else.
qint16 ValBool(int valore);

} // namespace FunVarie

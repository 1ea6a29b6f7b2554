#pragma once

#include "ContabilitaCassa.h"
#include "ElencoIvaPerCassa.h"
#include "SuDueMotori.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The list's rows as the user reads them: the row type and the visible columns, "|" between.
QStringList Righe(ModelloEleIvaPerCassa &modello);
// The amounts of the first row of a type: Imponibile, Imposta, Incasso, TotFattura, TotIncas,
// IncEsente (Col15 to Col20).
QList<Valuta> ImportiRiga(ModelloEleIvaPerCassa &modello, int tipo);
// Sum of one amount column (14 Imponibile, 15 Imposta, ...) over the rows of the given types.
Valuta SommaColonna(ModelloEleIvaPerCassa &modello, int colonna, const QList<int> &tipi);

// A company on one backend per parameter; the PostgreSQL cases skip without SF_ODBC_CONNECT.
class SuCassa : public SuMotore<Backend>
{
protected:
    void PreparaCaso() override;

    std::unique_ptr<ContabilitaCassa> c;
};

#pragma once

#include "ContestoLibro.h"
#include "SelRegIva.h"

#include <QString>

// The protocol sequence check of the entries not yet on the final register: prefix by prefix,
// the protocol numbers must follow one another without gaps or repeats. With credit notes
// numbered apart, invoices and credit notes are two numberings, checked in two passes.
namespace ControlloSequenza
{

struct Esito {
    int risultato = 0; // 1: a fault (or an error, which counts as one)
    QString msg;       // the first fault, or the error text
    bool errore = false;
};

// ncAcqNoSepar: the personal setting "PN"/"NcAcqSepar" is "N" (purchase credit notes share
// the invoices' numbering). Reads "Ditta.NumNCSepar" from the menu. regimeMargine: only the
// entries of margin-scheme causals, as the margin-scheme registers print them.
Esito Controlla(const ContestoLibro &ctx, const SelRegIva &sel, bool ncAcqNoSepar,
                bool regimeMargine = false);

// "A/12 del 05/03/2023": the prefix (unless empty or "."), the number and the date.
QString Riferimento(const QString &prefisso, const QString &numero, const QDate &data);

} // namespace ControlloSequenza

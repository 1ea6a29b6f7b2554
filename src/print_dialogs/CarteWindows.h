#pragma once

#include "StampanteDialogo.h"

#include <QList>
#include <QPageSize>
#include <QString>

// Paper and tray numbers as the ini files store them: the Windows DMPAPER and DMBIN numbers,
// so that options saved by earlier installations keep their meaning.
namespace CarteWindows
{
// First number given to trays and papers that have no Windows number of their own.
constexpr int NumeroUtente = 256;

// The DMPAPER number of a page size; a size without one gets NumeroUtente + posizione.
int NumeroCarta(const QPageSize &pgCarta, int piPosizione);
// The page size of a DMPAPER number; invalid for 0 and for numbers without a standard size.
QPageSize CartaDaNumero(int piNumero);
// The papers of a list of page sizes, numbered as above.
QList<VoceDriver> VociCarta(const QList<QPageSize> &pgCarte);
// The DMBIN number of an IPP "media-source" keyword ("auto" 7, "manual" 4, "tray-2"
// NumeroUtente + 2, ...); an unknown keyword gets NumeroUtente + 100 + posizione.
int NumeroCassetto(const QString &psParola, int piPosizione);
} // namespace CarteWindows

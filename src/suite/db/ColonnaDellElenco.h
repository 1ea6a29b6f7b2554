#pragma once

#include <QByteArrayAlgorithms>
#include <QLatin1String>
#include <QString>

#include <span>

// The column of a table, or of its working twin, in one of the lists of stored columns
// (ElencoIndicatori, ElencoValori), without case; nullptr when the list has none.
template <class Colonna>
const Colonna *TrovaColonnaDellElenco(std::span<const Colonna> colonne, const QString &tabella,
                                      const QString &colonna)
{
    for (const Colonna &c : colonne) {
        const bool tabellaUguale =
            tabella.compare(QLatin1String(c.tabella), Qt::CaseInsensitive) == 0 ||
            (c.gemella && tabella.compare(QLatin1String(c.gemella), Qt::CaseInsensitive) == 0);
        if (tabellaUguale && colonna.compare(QLatin1String(c.colonna), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The same for names the code spells (read on every row a reader reads): no text is built.
template <class Colonna>
const Colonna *TrovaColonnaDellElenco(std::span<const Colonna> colonne, const char *tabella,
                                      const char *colonna)
{
    for (const Colonna &c : colonne) {
        const bool tabellaUguale =
            qstricmp(tabella, c.tabella) == 0 || (c.gemella && qstricmp(tabella, c.gemella) == 0);
        if (tabellaUguale && qstricmp(colonna, c.colonna) == 0)
            return &c;
    }
    return nullptr;
}

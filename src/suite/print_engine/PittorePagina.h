#pragma once

#include "FontSta.h"
#include "PaginaStampa.h"

#include <QFont>
#include <QHash>
#include <QList>

class QPainter;

// Draws a recorded graphic page on a painter whose device has the given resolution;
// the painter is scaled to millimetres while drawing.
class PittorePagina
{
public:
    PittorePagina(const QList<FontSta> *pgFont, double pdDpi);
    void Disegna(QPainter &pgPainter, const PaginaStampa &pgPagina);

private:
    const QList<FontSta> *m_font;
    double m_dpi;
    QHash<int, QFont> m_cache;
};

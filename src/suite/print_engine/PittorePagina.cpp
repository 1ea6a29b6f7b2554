#include "PittorePagina.h"

#include "MetricaFont.h"

#include <QPainter>

PittorePagina::PittorePagina(const QList<FontSta> *pgFont, double pdDpi) : m_font(pgFont), m_dpi(pdDpi)
{
}

void PittorePagina::Disegna(QPainter &pgPainter, const PaginaStampa &pgPagina)
{
    pgPainter.save();
    pgPainter.scale(m_dpi / 25.4, m_dpi / 25.4);
    pgPainter.setPen(Qt::black);
    int fontAtt = -1;
    for (const OpDisegno &op : pgPagina.operazioni) {
        if (op.tipo == OpDisegno::Linea) {
            QPen penna(Qt::black);
            penna.setWidthF(op.spessore);
            pgPainter.setPen(penna);
            pgPainter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            continue;
        }
        if (op.font != fontAtt) {
            auto it = m_cache.find(op.font);
            if (it == m_cache.end())
                it = m_cache.insert(op.font, MetricaFont::FontPerMillimetri(m_font->value(op.font), m_dpi));
            pgPainter.setFont(*it);
            fontAtt = op.font;
        }
        pgPainter.setPen(Qt::black);
        pgPainter.drawText(QPointF(op.x1, op.y1), op.testo);
    }
    pgPainter.restore();
}

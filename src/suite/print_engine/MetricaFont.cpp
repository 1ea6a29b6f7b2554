#include "MetricaFont.h"

#include <QFontMetricsF>
#include <QImage>

namespace
{
// Reference device: 1200 dpi, so measures do not depend on the screen.
constexpr double kDpiRif = 1200.0;

const QImage &DispositivoRif()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kDpiRif / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}
} // namespace

QString MetricaFont::FamigliaInstallata(const QString &psNome)
{
    const QString n = psNome.trimmed().toLower();
    if (n == u"arial" || n == u"helvetica" || n == u"ms sans serif" || n.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (n == u"courier new" || n == u"courier")
        return QStringLiteral("Liberation Mono");
    if (n == u"times new roman" || n == u"times")
        return QStringLiteral("Liberation Serif");
    if (n == u"arial narrow")
        return QStringLiteral("Liberation Sans Narrow");
    return psNome.trimmed();
}

QFont MetricaFont::Font(const FontSta &pgFont)
{
    QFont f(FamigliaInstallata(pgFont.Name));
    f.setPointSizeF(pgFont.Size > 0 ? pgFont.Size : 8.0);
    f.setBold(pgFont.Bold);
    f.setItalic(pgFont.Italic);
    f.setUnderline(pgFont.Underline);
    f.setStrikeOut(pgFont.Strikethrough);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont MetricaFont::FontPerMillimetri(const FontSta &pgFont, double pdDpi)
{
    QFont f = Font(pgFont);
    // With the painter scaled to millimetres one unit is pdDpi / 25.4 device pixels.
    f.setPointSizeF(f.pointSizeF() * 25.4 / pdDpi);
    return f;
}

MetricaFont::MetricaFont(const FontSta &pgFont)
    : m_scala(25.4 / kDpiRif), m_font(Font(pgFont)), m_fm(m_font, &DispositivoRif())
{
    m_altezza = m_fm.height() * m_scala;
    m_ascesa = m_fm.ascent() * m_scala;
}

double MetricaFont::Larghezza(const QString &psTesto) const
{
    return m_fm.horizontalAdvance(psTesto) * m_scala;
}

double MetricaFont::Altezza() const
{
    return m_altezza;
}

double MetricaFont::Ascesa() const
{
    return m_ascesa;
}

#pragma once

#include "FontSta.h"

#include <QFont>
#include <QFontMetricsF>

// Fonts as this machine has them, measured in millimetres independently of the screen.
class MetricaFont
{
public:
    // The family installed for a family named by the print classes (Arial, Courier New, ...).
    static QString FamigliaInstallata(const QString &psNome);
    // A QFont of the style at its point size.
    static QFont Font(const FontSta &pgFont);
    // The same font sized so that, on a device of piDpi dots per inch whose painter is
    // scaled to millimetres, it keeps its point size.
    static QFont FontPerMillimetri(const FontSta &pgFont, double pdDpi);

    explicit MetricaFont(const FontSta &pgFont);
    double Larghezza(const QString &psTesto) const; // mm
    double Altezza() const;                         // line height, mm
    double Ascesa() const;                          // mm from the top of the line to the baseline

private:
    double m_scala = 0; // mm per reference pixel
    QFont m_font;
    QFontMetricsF m_fm;
    double m_altezza = 0, m_ascesa = 0;
};

#pragma once

#include <QString>

// The font of a style: the attributes the print classes set and read.
struct FontSta {
    QString Name = QStringLiteral("arial");
    double Size = 8.0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;

    bool operator==(const FontSta &) const = default;
};

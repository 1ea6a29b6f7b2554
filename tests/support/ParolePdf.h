#pragma once

#include <QList>
#include <QString>

// The pages of a PDF as pdftotext -bbox reads them: each page's size and its words with their
// boxes, in points from the page's top-left corner.
struct ParolaPdf {
    QString testo;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PaginaPdf {
    double larghezza = 0, altezza = 0;
    QList<ParolaPdf> parole;
};

QList<PaginaPdf> PaginePdf(const QString &psPdf);

// The least distance (mm) of any word of the page from each edge of the sheet.
struct MarginiPdf {
    double sinistro = 0, destro = 0, alto = 0, basso = 0;
};
MarginiPdf MarginiMisurati(const PaginaPdf &pgPagina);

constexpr double kMillimetriPerPunto = 25.4 / 72.0;

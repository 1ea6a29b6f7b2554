#include "ParolePdf.h"
#include "Attesa.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

QList<PaginaPdf> PaginePdf(const QString &psPdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), psPdf, QStringLiteral("-")});
    p.waitForFinished(kAttesaMassimaMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression elemento(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PaginaPdf> pagine;
    for (auto it = elemento.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pagine.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pagine.isEmpty()) {
            pagine.last().parole.append({m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                         m.captured(5).toDouble(), m.captured(6).toDouble()});
        }
    }
    return pagine;
}

MarginiPdf MarginiMisurati(const PaginaPdf &pgPagina)
{
    constexpr double grande = std::numeric_limits<double>::max();
    MarginiPdf m{grande, grande, grande, grande};
    for (const ParolaPdf &p : pgPagina.parole) {
        m.sinistro = std::min(m.sinistro, p.xMin * kMillimetriPerPunto);
        m.destro = std::min(m.destro, (pgPagina.larghezza - p.xMax) * kMillimetriPerPunto);
        m.alto = std::min(m.alto, p.yMin * kMillimetriPerPunto);
        m.basso = std::min(m.basso, (pgPagina.altezza - p.yMax) * kMillimetriPerPunto);
    }
    return m;
}

#include "UscitaPdf.h"

#include "ErroriFile.h"
#include "PittorePagina.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>

UscitaPdf::UscitaPdf(const QString &psFile) : m_file(psFile)
{
}

UscitaPdf::~UscitaPdf()
{
    if (m_painter.isActive())
        m_painter.end();
}

namespace
{
// The layout of a page of the given size: the writer keeps its paper in whole points.
QPageLayout Impaginazione(const QSizeF &pgPaginaMm, bool pbOrizzontale)
{
    // QPageSize takes the paper upright; the layout turns it.
    const QSizeF verticale(std::min(pgPaginaMm.width(), pgPaginaMm.height()),
                           std::max(pgPaginaMm.width(), pgPaginaMm.height()));
    return QPageLayout(
        QPageSize(QSize(qRound(verticale.width() / kMmPerPunto), qRound(verticale.height() / kMmPerPunto))),
        pbOrizzontale ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
} // namespace

QSizeF UscitaPdf::FormatoPagina(bool pbOrizzontale) const
{
    const QSizeF punti =
        Impaginazione(UscitaStampa::FormatoPagina(pbOrizzontale), pbOrizzontale).fullRectPoints().size();
    return punti * kMmPerPunto;
}

QString UscitaPdf::Apri(const ContestoUscita &pgContesto)
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) {
        const int e = errno;
        return QStringLiteral("Impossibile creare il file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), MotivoErroreFile(m_file, e));
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setCreator(QStringLiteral("Stampe fiscali"));
    m_writer->setPageLayout(Impaginazione(pgContesto.pagina, pgContesto.orizzontale));
    m_pittore = std::make_unique<PittorePagina>(pgContesto.font, m_writer->resolution());
    return QString();
}

QMarginsF UscitaPdf::MarginiMinimi() const
{
    return {kMargineMinimoMm, kMargineMinimoMm, kMargineMinimoMm, kMargineMinimoMm};
}

QString UscitaPdf::Pagina(const PaginaStampa &pgPagina, bool)
{
    if (m_prima) {
        if (!m_painter.begin(m_writer.get()))
            return QStringLiteral("Impossibile scrivere il file %1")
                .arg(QDir::toNativeSeparators(m_file.fileName()));
        m_prima = false;
    } else if (!m_writer->newPage()) {
        return QStringLiteral("Impossibile scrivere il file %1")
            .arg(QDir::toNativeSeparators(m_file.fileName()));
    }
    m_pittore->Disegna(m_painter, pgPagina);
    return QString();
}

QString UscitaPdf::Chiudi(bool pbCompleta)
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    if (!pbCompleta || m_prima) {
        // Stopped, or not a page printed: no file.
        m_file.cancelWriting();
        m_file.commit();
        return QString();
    }
    errno = 0;
    if (!m_file.commit()) {
        const int e = errno;
        return QStringLiteral("Errore nella scrittura del file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), MotivoErroreFile(m_file, e));
    }
    return QString();
}

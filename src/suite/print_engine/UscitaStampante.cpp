#include "UscitaStampante.h"

#include "CarteStampante.h"
#include "OpzSta.h"
#include "PittorePagina.h"

#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace
{
// The print engine property through which Qt hands CUPS job options to the queue (Qt's
// PPK_CupsOptions): a list of option names and values.
const auto kOpzioniCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

UscitaStampante::UscitaStampante(const QPrinterInfo &pgCorrente, const OpzSta &pgOpzSta, bool pbForzaVert)
    : m_forzaVert(pbForzaVert || pgOpzSta.obForzaVert != 0)
{
    QPrinterInfo info = pgOpzSta.osNomeStampante.trimmed().isEmpty()
                            ? pgCorrente
                            : QPrinterInfo::printerInfo(pgOpzSta.osNomeStampante.trimmed());
    if (info.isNull() && pgOpzSta.osNomeStampante.trimmed().isEmpty())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        m_errore = pgOpzSta.osNomeStampante.trimmed().isEmpty()
                       ? QStringLiteral("Nessuna stampante disponibile.")
                       : QStringLiteral("La stampante %1 non è disponibile.")
                             .arg(pgOpzSta.osNomeStampante.trimmed());
        return;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_printer->setDocName(pgOpzSta.osChiaveSta.isEmpty() ? QStringLiteral("Stampa") : pgOpzSta.osChiaveSta);
    const QPageSize carta = CarteStampante::CartaDaNumero(
        int(pgOpzSta.LeggiValore(QStringLiteral("NumTipoCarta")).toLong()), info);
    if (carta.isValid())
        m_printer->setPageSize(carta);
    // Qt gives a queue no tray of its own: the tray goes as a CUPS option.
    const QString cassetto = CarteStampante::ParolaCassetto(
        info.printerName(), int(pgOpzSta.LeggiValore(QStringLiteral("NumCassetto")).toLong()));
    if (!cassetto.isEmpty())
        m_printer->printEngine()->setProperty(kOpzioniCups,
                                              QStringList{QStringLiteral("media-source"), cassetto});
}

UscitaStampante::~UscitaStampante()
{
    if (m_painter.isActive())
        m_painter.end();
}

QSizeF UscitaStampante::FormatoPagina(bool pbOrizzontale) const
{
    if (!m_printer)
        return UscitaStampa::FormatoPagina(pbOrizzontale);
    // The page the queue receives: its paper in whole points, as Qt writes it.
    const QSizeF s = QSizeF(m_printer->pageLayout().pageSize().sizePoints()) * kMmPerPunto;
    const QSizeF verticale(std::min(s.width(), s.height()), std::max(s.width(), s.height()));
    return pbOrizzontale ? verticale.transposed() : verticale;
}

QString UscitaStampante::Apri(const ContestoUscita &pgContesto)
{
    if (!m_errore.isEmpty())
        return m_errore;
    m_ruota = pgContesto.orizzontale && m_forzaVert;
    m_printer->setPageOrientation(pgContesto.orizzontale && !m_ruota ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
    m_pittore = std::make_unique<PittorePagina>(pgContesto.font, m_printer->resolution());
    return QString();
}

QMarginsF UscitaStampante::MarginiMinimi() const
{
    if (!m_printer)
        return {};
    QPageLayout l = m_printer->pageLayout();
    l.setUnits(QPageLayout::Millimeter);
    QMarginsF m = l.minimumMargins();
    if (m_ruota) {
        // A page turned on the paper: each side may meet any border of the sheet.
        const double massimo = std::max({m.left(), m.top(), m.right(), m.bottom()});
        m = QMarginsF(massimo, massimo, massimo, massimo);
    }
    return {std::max(m.left(), kMargineMinimoMm), std::max(m.top(), kMargineMinimoMm),
            std::max(m.right(), kMargineMinimoMm), std::max(m.bottom(), kMargineMinimoMm)};
}

QString UscitaStampante::Pagina(const PaginaStampa &pgPagina, bool)
{
    if (m_prima) {
        if (!m_painter.begin(m_printer.get()))
            return QStringLiteral("Impossibile avviare la stampa sulla stampante %1")
                .arg(m_printer->printerName());
        m_prima = false;
    } else if (!m_printer->newPage()) {
        return QStringLiteral("Errore di stampa sulla stampante %1").arg(m_printer->printerName());
    }
    if (m_ruota) {
        // Landscape page on portrait paper: turn it a quarter to the right.
        m_painter.save();
        m_painter.translate(m_printer->width(), 0);
        m_painter.rotate(90);
    }
    m_pittore->Disegna(m_painter, pgPagina);
    if (m_ruota)
        m_painter.restore();
    return QString();
}

QString UscitaStampante::Chiudi(bool pbCompleta)
{
    if (!m_printer)
        return QString();
    if (!pbCompleta && m_painter.isActive())
        m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
    return QString();
}

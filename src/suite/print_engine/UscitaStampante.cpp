#include "UscitaStampante.h"

#include "OpzSta.h"
#include "PittorePagina.h"

#include <QPrinter>

namespace
{
QPrinter::PaperSource Cassetto(int piCodice)
{
    switch (piCodice) {
    case 1:
        return QPrinter::Upper;
    case 2:
        return QPrinter::Lower;
    case 3:
        return QPrinter::Middle;
    case 4:
        return QPrinter::Manual;
    case 5:
        return QPrinter::Envelope;
    case 6:
        return QPrinter::EnvelopeManual;
    case 8:
        return QPrinter::Tractor;
    case 9:
        return QPrinter::SmallFormat;
    case 10:
        return QPrinter::LargeFormat;
    case 11:
        return QPrinter::LargeCapacity;
    case 14:
        return QPrinter::Cassette;
    case 15:
        return QPrinter::FormSource;
    default:
        return QPrinter::Auto;
    }
}
} // namespace

QPageSize UscitaStampante::Carta(int piCodice)
{
    switch (piCodice) {
    case 1:
        return QPageSize(QPageSize::Letter);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 8:
        return QPageSize(QPageSize::A3);
    case 9:
        return QPageSize(QPageSize::A4);
    case 11:
        return QPageSize(QPageSize::A5);
    case 13:
        return QPageSize(QPageSize::B5);
    case 39:
        return QPageSize(QPageSize::FanFoldUS);
    default:
        return QPageSize();
    }
}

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
    const QPageSize carta = Carta(int(pgOpzSta.LeggiValore(QStringLiteral("NumTipoCarta")).toLong()));
    if (carta.isValid())
        m_printer->setPageSize(carta);
    const int cassetto = int(pgOpzSta.LeggiValore(QStringLiteral("NumCassetto")).toLong());
    if (cassetto > 0)
        m_printer->setPaperSource(Cassetto(cassetto));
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
    const QSizeF s = m_printer->pageLayout().pageSize().size(QPageSize::Millimeter);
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

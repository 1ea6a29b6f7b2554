#include "UscitaStampante.h"

#include "CarteStampante.h"
#include "ErroriFile.h"
#include "OpzSta.h"
#include "PittorePagina.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cups/cups.h>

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
    // The tray goes as a CUPS option.
    const QString cassetto = CarteStampante::ParolaCassetto(
        info.printerName(), int(pgOpzSta.LeggiValore(QStringLiteral("NumCassetto")).toLong()));
    if (!cassetto.isEmpty())
        m_opzioniCups << QStringLiteral("media-source") << cassetto;
}

UscitaStampante::~UscitaStampante()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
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
    const QString cartella = pgContesto.dirTemp.isEmpty() ? QDir::tempPath() : pgContesto.dirTemp;
    m_file = std::make_unique<QTemporaryFile>(
        QDir(cartella).filePath(pgContesto.idTemp + QStringLiteral("XXXXXX.pdf")));
    errno = 0;
    if (!m_file->open()) {
        const int e = errno;
        return QStringLiteral("Impossibile preparare la stampa per la stampante %1: %2")
            .arg(m_printer->printerName(), MotivoErroreFile(*m_file, e));
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setCreator(QStringLiteral("Stampe fiscali"));
    m_writer->setTitle(m_printer->docName());
    m_writer->setPageLayout(QPageLayout(m_printer->pageLayout().pageSize(),
                                        m_printer->pageLayout().orientation(), QMarginsF(0, 0, 0, 0)));
    m_pittore = std::make_unique<PittorePagina>(pgContesto.font, m_writer->resolution());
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
        if (!m_painter.begin(m_writer.get()))
            return QStringLiteral("Impossibile avviare la stampa sulla stampante %1")
                .arg(m_printer->printerName());
        m_prima = false;
    } else if (!m_writer->newPage()) {
        return QStringLiteral("Errore di stampa sulla stampante %1").arg(m_printer->printerName());
    }
    if (m_ruota) {
        // Landscape page on portrait paper: turn it a quarter to the right.
        m_painter.save();
        m_painter.translate(m_writer->width(), 0);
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
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    if (!pbCompleta || m_prima || !m_file)
        return QString();
    // Written out before the queue reads the file by its name.
    errno = 0;
    if (!m_file->flush()) {
        const int e = errno;
        return QStringLiteral("Errore di scrittura della stampa per la stampante %1: %2")
            .arg(m_printer->printerName(), MotivoErroreFile(*m_file, e));
    }
    // The options Qt itself gives a CUPS queue: the paper by its name, the turn of a landscape
    // page; then the tray.
    QList<QByteArray> testi{QByteArrayLiteral("media"), m_printer->pageLayout().pageSize().key().toUtf8()};
    if (m_printer->pageLayout().orientation() == QPageLayout::Landscape)
        testi << QByteArrayLiteral("landscape") << QByteArray();
    for (const QString &t : std::as_const(m_opzioniCups))
        testi << t.toUtf8();
    cups_option_t *opzioni = nullptr;
    int quante = 0;
    for (qsizetype i = 0; i + 1 < testi.size(); i += 2)
        quante = cupsAddOption(testi.at(i).constData(), testi.at(i + 1).constData(), quante, &opzioni);
    const int lavoro = cupsPrintFile2(CUPS_HTTP_DEFAULT, m_printer->printerName().toUtf8().constData(),
                                      QFile::encodeName(m_file->fileName()).constData(),
                                      m_printer->docName().toUtf8().constData(), quante, opzioni);
    cupsFreeOptions(quante, opzioni);
    m_file.reset();
    if (lavoro == 0)
        return QStringLiteral("Errore di stampa sulla stampante %1: %2")
            .arg(m_printer->printerName(), QString::fromUtf8(cupsLastErrorString()));
    m_lavoro.coda = m_printer->printerName();
    m_lavoro.numero = lavoro;
    const LavoroCups::Esito esito = LavoroCups::Attendi(m_lavoro.coda, lavoro);
    if (esito.rifiutato)
        return QStringLiteral("La stampante %1 ha rifiutato il lavoro n. %2: %3")
            .arg(m_lavoro.coda)
            .arg(lavoro)
            .arg(esito.motivo);
    m_lavoro.finito = esito.finito;
    return QString();
}

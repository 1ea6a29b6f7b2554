#pragma once

#include "UscitaStampa.h"

#include <QPainter>
#include <QPrinterInfo>
#include <QStringList>
#include <memory>

class OpzSta;
class PittorePagina;
class QPdfWriter;
class QPrinter;
class QTemporaryFile;

// A printer: the options' printer (else the system's current one, else the default),
// with paper and tray from the named values "NumTipoCarta" and "NumCassetto" (the numbers
// the destination dialog offers, CarteStampante): the paper goes to the queue as its media,
// the tray as its "media-source". Forced portrait prints landscape pages turned on portrait
// paper. The margins stay out of the printer's unprintable border.
// The pages are drawn into a temporary PDF that goes to the queue only when the job completes:
// a stopped or failed job sends nothing (QPrinter hands the queue what it has drawn even after
// its abort()). The print then waits a little on the scheduler: a job the queue refuses fails
// the print with the scheduler's reason.
class UscitaStampante : public UscitaStampa
{
public:
    UscitaStampante(const QPrinterInfo &pgCorrente, const OpzSta &pgOpzSta, bool pbForzaVert);
    ~UscitaStampante() override;

    QSizeF FormatoPagina(bool pbOrizzontale) const override;
    QString Apri(const ContestoUscita &pgContesto) override;
    QMarginsF MarginiMinimi() const override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;
    LavoroStampante Lavoro() const override { return m_lavoro; }

private:
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_opzioniCups; // name, value, name, value...
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PittorePagina> m_pittore;
    QPainter m_painter;
    QString m_errore;
    LavoroStampante m_lavoro;
    bool m_forzaVert, m_ruota = false, m_prima = true;
};

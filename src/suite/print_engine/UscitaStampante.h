#pragma once

#include "UscitaStampa.h"

#include <QPainter>
#include <QPrinterInfo>
#include <memory>

class OpzSta;
class PittorePagina;
class QPrinter;

// A printer: the options' printer (else the system's current one, else the default),
// with paper and tray from the named values "NumTipoCarta" and "NumCassetto"
// (Windows codes). Forced portrait prints landscape pages turned on portrait paper.
class UscitaStampante : public UscitaStampa
{
public:
    UscitaStampante(const QPrinterInfo &pgCorrente, const OpzSta &pgOpzSta, bool pbForzaVert);
    ~UscitaStampante() override;

    QSizeF FormatoPagina(bool pbOrizzontale) const override;
    QString Apri(const ContestoUscita &pgContesto) override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;

    // Windows paper codes to Qt page sizes (0 or unknown: the printer's default).
    static QPageSize Carta(int piCodice);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PittorePagina> m_pittore;
    QPainter m_painter;
    QString m_errore;
    bool m_forzaVert, m_ruota = false, m_prima = true;
};

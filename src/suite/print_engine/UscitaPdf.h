#pragma once

#include "UscitaStampa.h"

#include <QPainter>
#include <QSaveFile>
#include <memory>

class QPdfWriter;
class PittorePagina;

// PDF file with selectable text, page by page; the file appears only when the job ends.
class UscitaPdf : public UscitaStampa
{
public:
    explicit UscitaPdf(const QString &psFile);
    ~UscitaPdf() override;

    // The page the writer really makes: A4 in whole points (595 x 842), not its 210 x 297 mm.
    QSizeF FormatoPagina(bool pbOrizzontale) const override;
    QString Apri(const ContestoUscita &pgContesto) override;
    QMarginsF MarginiMinimi() const override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;

private:
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PittorePagina> m_pittore;
    QPainter m_painter;
    bool m_prima = true;
};

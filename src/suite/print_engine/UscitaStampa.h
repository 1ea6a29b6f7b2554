#pragma once

#include "FontSta.h"
#include "LavoroCups.h"
#include "PaginaStampa.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

// What a back end is told when the job starts.
// The least side margin of a drawn page (PDF, preview, printer): texts never touch the edge
// of the sheet, whatever margins the print asks for.
constexpr double kMargineMinimoMm = 5.0;
// Millimetres in a PDF point (1/72 inch).
constexpr double kMmPerPunto = 25.4 / 72.0;

struct ContestoUscita {
    const QList<FontSta> *font = nullptr; // the job's font table (grows while the job runs)
    bool orizzontale = false;
    QSizeF pagina; // mm, graphic mode
    QString dirTemp;
    QString idTemp;
};

// A back end: receives each finished page of a job and renders or writes it.
// Every operation answers an empty text on success, else the error.
class UscitaStampa
{
public:
    virtual ~UscitaStampa() = default;
    // Paper size in millimetres, for the given orientation.
    virtual QSizeF FormatoPagina(bool pbOrizzontale) const;
    // The least margins (mm) that keep every text inside what the output can print, once it
    // is open; the job widens its own margins to them. None for outputs without a page.
    virtual QMarginsF MarginiMinimi() const { return {}; }
    // True for files whose cells hold the printed values (spreadsheets, delimited text): there
    // a text keeps its whole value, since no page bounds it.
    virtual bool ScriveValori() const { return false; }
    virtual QString Apri(const ContestoUscita &pgContesto) = 0;
    // pbUltima: the job is ending with this page.
    virtual QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) = 0;
    // pbCompleta False: the job was stopped or failed; nothing half-written is left behind.
    virtual QString Chiudi(bool pbCompleta) = 0;
    // The job a printer output handed to its queue once closed complete; no queue otherwise.
    virtual LavoroStampante Lavoro() const { return {}; }
    // Recording of every call, for the tests' back end.
    virtual bool RegistraChiamate() const { return false; }
    virtual void Chiamata(const QString &) {}
};

#pragma once

#include "AvanzElab.h"
#include "Forms.h"

#include <QString>
#include <functional>

// A run of an engine (the VAT update, the cash-basis passes) under the hourglass and the
// program's progress window: the window follows the passes the engine reports through its
// progress hook, each pass a phase with its caption and its rows. Both end with the object,
// however the run ends. The run holds the window: unloaded meanwhile (the program's end while a
// simulation lets events through), it stays an object, out of sight, until the run is over.
class AvanzamentoMotore
{
public:
    AvanzamentoMotore();
    ~AvanzamentoMotore();
    AvanzamentoMotore(const AvanzamentoMotore &) = delete;
    AvanzamentoMotore &operator=(const AvanzamentoMotore &) = delete;

    // The engine's progress hook: rows done, rows of the pass, the pass's caption.
    std::function<void(qint32, qint32, const QString &)> Gancio();

private:
    explicit AvanzamentoMotore(VistaElab *vista);

    Forms::Trattieni m_finestra; // outlives m_avanz, which writes to the window to its end
    AvanzElab m_avanz;
    bool m_clessidra = false;
};

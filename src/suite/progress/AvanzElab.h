#pragma once

#include "VistaElab.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The progress of a long run (a check, an update pass): attach the window, prepare, start a
// phase with a caption and a total, advance with the count done, end. Ending also happens when
// the object is destroyed, so a run that leaves by an error never leaves the window on screen.
// The window is repainted only when the bar moves by one thousandth or enough time has passed,
// so a pass over many rows does not spend its time painting.
class AvanzElab
{
public:
    using Fornitore = std::function<VistaElab *()>;

    AvanzElab() = default;
    ~AvanzElab();
    AvanzElab(const AvanzElab &) = delete;
    AvanzElab &operator=(const AvanzElab &) = delete;

    // The program's progress window, for runs that do not know the windows: the frame installs
    // the provider at start; without one FinestraProgramma answers nullptr and nothing is shown.
    static void ImpostaFornitore(Fornitore fornitore);
    static VistaElab *FinestraProgramma();

    // Attaches the window (nullptr: the run shows nothing).
    void ImpostaForm(VistaElab *vista);
    // Shows the window before the first phase, while the run selects its rows.
    void Prepara();
    // Starts a phase; a negative total counts as 0.
    void Avvia(const QString &caption, qint32 totale);
    // The count done; kept between 0 and the total.
    void Avanza(qint32 fatti);
    // Closes the window; safe to call more than once.
    void Termina();
    // The count of a run that reports all its passes through one hook (an engine's progress): a
    // caption or a total other than the phase's, or a count gone back, starts a new phase.
    void Segui(qint32 fatti, qint32 totale, const QString &caption);

    bool attivo() const { return m_mostrata; }
    qint32 totale() const { return m_totale; }
    qint32 fatti() const { return m_fatti; }

    // Least time between two repaints of the count, in milliseconds.
    static constexpr qint64 IntervalloMinimo = 50;

private:
    void mostra();

    VistaElab *m_vista = nullptr;
    bool m_mostrata = false;
    bool m_inFase = false;
    QString m_caption;
    qint32 m_totale = 0;
    qint32 m_fatti = 0;
    qint32 m_millesimoMostrato = -1;
    QElapsedTimer m_ultimo;
};

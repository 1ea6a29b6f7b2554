/*
 * Drives an attached progress window through opening, phases, counts and closing, and passes a
 * count on only when it is worth a repaint. Prepara or Avvia puts the window up, Avanza feeds it,
 * and Termina takes it down and ends the phase. Without a window the same calls still keep the
 * totals and counts, and draw nothing.
 */
#include "AvanzElab.h"

#include <algorithm>
#include <utility>

namespace
{
AvanzElab::Fornitore &fornitore()
{
    static AvanzElab::Fornitore f;
    return f;
}
} // namespace

AvanzElab::~AvanzElab()
{
    Termina();
}

void AvanzElab::ImpostaFornitore(Fornitore f)
{
    fornitore() = std::move(f);
}

VistaElab *AvanzElab::FinestraProgramma()
{
    return fornitore() ? fornitore()() : nullptr;
}

void AvanzElab::ImpostaForm(VistaElab *vista)
{
    // The old window must close before m_vista changes, since Termina acts on m_vista; attaching
    // the same one again leaves it open.
    if (vista != m_vista)
        Termina();
    m_vista = vista;
}

void AvanzElab::mostra()
{
    if (m_vista && !m_mostrata)
        m_vista->MostraElab();
    m_mostrata = m_vista != nullptr;
}

void AvanzElab::Prepara()
{
    mostra();
}

void AvanzElab::Avvia(const QString &caption, qint32 totale)
{
    mostra();
    m_inFase = true;
    m_caption = caption;
    m_totale = std::max<qint32>(totale, 0);
    m_fatti = 0;
    m_millesimoMostrato = 0;
    if (m_vista)
        m_vista->FaseElab(caption, m_totale);
    m_ultimo.start();
}

void AvanzElab::Avanza(qint32 fatti)
{
    m_fatti = std::clamp<qint32>(fatti, 0, m_totale);
    if (!m_vista || !m_mostrata)
        return;
    // The 64-bit product keeps counts above 2,147,483 from overflowing; 1500 of 40000 gives 37.
    const qint32 millesimo = m_totale > 0 ? qint32(qint64(m_fatti) * 1000 / m_totale) : 0;
    const bool fine = m_fatti == m_totale;
    // The final count skips both limits, so the bar ends full.
    if (millesimo == m_millesimoMostrato && !fine && m_ultimo.isValid() &&
        m_ultimo.elapsed() < IntervalloMinimo)
        return;
    m_millesimoMostrato = millesimo;
    m_ultimo.start();
    m_vista->AvanzaElab(m_fatti);
}

void AvanzElab::Termina()
{
    if (m_vista && m_mostrata)
        m_vista->ChiudiElab();
    m_mostrata = false;
    m_inFase = false;
}

void AvanzElab::Segui(qint32 fatti, qint32 totale, const QString &caption)
{
    if (!m_inFase || caption != m_caption || std::max<qint32>(totale, 0) != m_totale || fatti < m_fatti)
        Avvia(caption, totale);
    Avanza(fatti);
}

/*
 * The hourglass and the progress are tied to the object's life: the constructor starts both, the
 * hook forwards the engine's reports, and the destructor ends the progress before the hourglass.
 */
#include "AvanzamentoMotore.h"

#include "FunVarieFinestre.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

AvanzamentoMotore::AvanzamentoMotore() : AvanzamentoMotore(AvanzElab::FinestraProgramma())
{
}

AvanzamentoMotore::AvanzamentoMotore(VistaElab *vista) : m_finestra(dynamic_cast<QWidget *>(vista))
{
    // A caller that already shows the hourglass (a settlement run) keeps it after the engine.
    const QCursor *puntatore = QGuiApplication::overrideCursor();
    m_clessidra = !puntatore || puntatore->shape() != Qt::WaitCursor;
    if (m_clessidra)
        FunVarie::Clessidra(true);
    m_avanz.ImpostaForm(vista);
    m_avanz.Prepara();
}

AvanzamentoMotore::~AvanzamentoMotore()
{
    m_avanz.Termina();
    if (m_clessidra)
        FunVarie::Clessidra(false);
}

std::function<void(qint32, qint32, const QString &)> AvanzamentoMotore::Gancio()
{
    // The hook captures this object by pointer, so the engine must not call it once the object is
    // destroyed.
    return [this](qint32 fatti, qint32 totale, const QString &caption) {
        m_avanz.Segui(fatti, totale, caption);
    };
}

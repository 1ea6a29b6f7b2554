/*
 * Moves the focus to a push button when its shortcut event arrives and then lets the event go on,
 * so the focus leaves the box before Qt clicks the button; one filter object, a child of the
 * window, serves the buttons.
 */
#include "ScorciatoiaFuoco.h"

#include <QPushButton>
#include <QShortcutEvent>

ScorciatoiaFuoco::ScorciatoiaFuoco(QWidget *pgForm, Casella pgCasella)
    : QObject(pgForm), m_form(pgForm), m_casella(std::move(pgCasella))
{
}

void ScorciatoiaFuoco::Installa(QWidget *pgForm, Casella pgCasella)
{
    auto *filtro = pgForm->findChild<ScorciatoiaFuoco *>(QString(), Qt::FindDirectChildrenOnly);
    if (filtro)
        filtro->m_casella = std::move(pgCasella);
    else
        filtro = new ScorciatoiaFuoco(pgForm, std::move(pgCasella));
    for (QPushButton *p : pgForm->findChildren<QPushButton *>()) {
        // Removing first keeps one registration for each button, however often Installa is called.
        p->removeEventFilter(filtro);
        p->installEventFilter(filtro);
    }
}

bool ScorciatoiaFuoco::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::Shortcut || !m_form)
        return false;
    // An ambiguous key only moves the focus among its buttons, as Qt does: nothing is pressed.
    auto *pulsante = qobject_cast<QPushButton *>(oggetto);
    const QWidget *fuoco = m_form->focusWidget();
    if (pulsante && pulsante->window() == m_form && pulsante->isEnabled() &&
        (pulsante->focusPolicy() & Qt::ClickFocus) && fuoco && fuoco != pulsante && m_casella &&
        m_casella(fuoco) && !static_cast<QShortcutEvent *>(evento)->isAmbiguous())
        pulsante->setFocus(Qt::ShortcutFocusReason);
    // False in every case: the button still has to receive the shortcut and do its click.
    return false;
}

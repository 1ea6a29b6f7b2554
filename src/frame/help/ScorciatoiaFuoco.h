#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Qt clicks a button by its access key (Alt+letter) without moving the focus, so the box being
// edited is never left: its leave routine (normalise, check, store) would not run before the
// button's action reads it. Installed on a window, a push button pressed by its shortcut takes the
// focus first, as a click gives it, whenever the focus stands in one of the window's boxes.
class ScorciatoiaFuoco : public QObject
{
    Q_OBJECT

public:
    // Tells the boxes whose leaving the window handles from the other focused controls.
    using Casella = std::function<bool(const QWidget *)>;

    // Watches the window's push buttons made so far; called again, it adds those made since and
    // takes the new rule. It lives as long as the window.
    static void Installa(QWidget *pgForm, Casella pgCasella);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ScorciatoiaFuoco(QWidget *pgForm, Casella pgCasella);

    QPointer<QWidget> m_form;
    Casella m_casella;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

// The program's loaded windows in the order they were loaded: the hidden main window first.
// A window is loaded from its registration until it is unloaded or destroyed. Its name is its
// objectName, its caption its windowTitle.
namespace Forms
{

QList<QWidget *> Elenco();
int Conta();
QWidget *Finestra(int indice);
void Registra(QWidget *finestra);
void Rimuovi(QWidget *finestra);
bool Caricata(const QWidget *finestra);
// Unloads the window: its close event runs and may refuse, also when the window's own unload is
// under way (InScarico). True when it is no longer loaded.
bool Scarica(QWidget *finestra);
// Deletes an unloaded window once control is back in the event loop or, while a handler of it
// holds it (Trattieni), once the last holder lets it go.
void Elimina(QWidget *finestra);

// Held by a handler of a window across a call that may wait in an event loop of its own (a print
// to the screen waiting for its preview to close): a window unloaded meanwhile, by its own close or
// by the program's end, stays an object until the hold ends, so that nothing after the wait runs on
// a deleted window. Its options, its context and the database may be gone all the same (the end
// releases them): after the wait the handler asks Scaricata and, when it answers true, returns at
// once, touching nothing of the window.
class Trattieni
{
public:
    explicit Trattieni(QWidget *finestra);
    ~Trattieni();
    Trattieni(const Trattieni &) = delete;
    Trattieni &operator=(const Trattieni &) = delete;

    // True when the window, loaded when the hold began, has been unloaded since. A window deleted
    // though held (the hold did not hold) is reported as a critical message and answers true too:
    // nothing of it may run.
    bool Scaricata() const;

private:
    QWidget *m_chiave;
    QPointer<QWidget> m_finestra;
    QString m_nome;
    bool m_caricata;
};

// Held by a window's close event while its unload runs. An unload may wait in an event loop of its
// own (the settlement's other data print and wait on the preview), and QWidget::close answers at
// once that a window already closing has closed, without asking it: Scarica asks such a window by
// a close event of its own, so that the program's end meanwhile meets its refusal.
class InScarico
{
public:
    explicit InScarico(QWidget *finestra);
    ~InScarico();
    InScarico(const InScarico &) = delete;
    InScarico &operator=(const InScarico &) = delete;

private:
    const QWidget *m_finestra;
};

} // namespace Forms

#include "FinestreModali.h"

#include "Forms.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace
{

// The windows made transient here, each with the owner it was shown over (null: the window it
// blocks is looked for at each showing).
QHash<const QObject *, QPointer<QWidget>> &Impostate()
{
    static QHash<const QObject *, QPointer<QWidget>> impostate;
    return impostate;
}

void Traccia(QWidget *finestra, QWidget *proprietaria)
{
    QHash<const QObject *, QPointer<QWidget>> &impostate = Impostate();
    if (!impostate.contains(finestra))
        QObject::connect(finestra, &QObject::destroyed, [finestra] { Impostate().remove(finestra); });
    impostate.insert(finestra, proprietaria);
}

// A window on screen that stays in front of w and blocks it, nullptr when there is none.
QWidget *DavantiA(const QWidget *w, const QWidget *esclusa)
{
    if (!w->windowHandle())
        return nullptr;
    const QList<QWidget *> finestre = QApplication::topLevelWidgets();
    for (QWidget *d : finestre) {
        if (d != esclusa && d->isVisible() && d->windowModality() != Qt::NonModal && d->windowHandle() &&
            d->windowHandle()->transientParent() == w->windowHandle())
            return d;
    }
    return nullptr;
}

// The window of candidata can hold finestra in front of it: on screen, another one, and none of
// finestra's own transient windows, whose chain would loop. With avanti, the window in front of it
// that blocks it takes its place (a click on a blocked window may have made that one active).
QWidget *Adatta(const QWidget *finestra, QWidget *candidata, bool avanti = true)
{
    if (!candidata)
        return nullptr;
    candidata = candidata->window();
    QList<const QWidget *> viste{candidata};
    while (QWidget *davanti = avanti ? DavantiA(candidata, finestra) : nullptr) {
        if (viste.contains(davanti))
            break;
        viste << davanti;
        candidata = davanti;
    }
    if (candidata == finestra || !candidata->isVisible() || !candidata->windowHandle())
        return nullptr;
    if (finestra->windowHandle()->isAncestorOf(candidata->windowHandle(), QWindow::IncludeTransients))
        return nullptr;
    return candidata;
}

// A modal display blocks the whole program: it stays in front of the window the user is in, which
// may be another than its parent (the destination dialog of a book window, opened from the book's
// recovery window).
QWidget *Bloccata(QWidget *finestra)
{
    if (QWidget *w = Adatta(finestra, Impostate().value(finestra), false))
        return w;
    if (QWidget *w = Adatta(finestra, QApplication::activeWindow()))
        return w;
    if (QWidget *w = Adatta(finestra, finestra->parentWidget()))
        return w;
    if (QWidget *w = Adatta(finestra, QApplication::activeModalWidget()))
        return w;
    // The program is not the one in use: its newest window on screen.
    const QList<QWidget *> forms = Forms::Elenco();
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        if (QWidget *w = Adatta(finestra, forms.at(i)))
            return w;
    }
    return nullptr;
}

void AllaComparsa(QWidget *finestra)
{
    QWindow *nativa = finestra->windowHandle();
    if (!finestra->isWindow() || !nativa)
        return;
    const bool nostra = Impostate().contains(finestra);
    if (finestra->windowModality() == Qt::NonModal) {
        // Shown again as an ordinary window: it no longer stays in front of the one it blocked.
        if (nostra) {
            const QWidget *genitore = finestra->parentWidget();
            nativa->setTransientParent(genitore ? genitore->window()->windowHandle() : nullptr);
            Impostate().remove(finestra);
        }
        return;
    }
    // A window modal to its parent alone: Qt makes it transient for its parent's window.
    if (finestra->windowModality() == Qt::WindowModal && !nostra)
        return;
    QWidget *bloccata = Bloccata(finestra);
    if (!bloccata)
        return;
    if (!nostra)
        Traccia(finestra, nullptr);
    nativa->setTransientParent(bloccata->windowHandle());
}

// The show event reaches a window before the window system maps it, which reads its transient
// parent and its modality then.
class Osservatore : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && oggetto->isWidgetType())
            AllaComparsa(static_cast<QWidget *>(oggetto));
        return false;
    }
};

} // namespace

namespace FinestreModali
{

void Installa()
{
    static QPointer<Osservatore> osservatore;
    if (osservatore || !qApp)
        return;
    osservatore = new Osservatore(qApp);
    qApp->installEventFilter(osservatore);
}

void MostraSopra(QWidget *finestra, QWidget *proprietaria)
{
    Installa();
    Traccia(finestra, proprietaria ? proprietaria->window() : nullptr);
    finestra->setWindowModality(Qt::WindowModal);
    finestra->show();
}

} // namespace FinestreModali

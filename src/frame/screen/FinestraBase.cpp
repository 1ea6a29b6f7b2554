#include "FinestraBase.h"

#include "AziendaUtilFinestre.h"
#include "Forms.h"
#include "TastiFinestra.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcutEvent>

namespace
{

int indiceTxt(const QObject *o)
{
    static const QRegularExpression re(QStringLiteral("^txt\\((-?\\d+)\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(o->objectName());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

FinestraBase::FinestraBase(const QString &nome, QWidget *parent, bool caricata) : QDialog(parent)
{
    setObjectName(nome);
    if (caricata)
        Registra();
}

void FinestraBase::Registra()
{
    Forms::Registra(this);
    // Every loaded window previews the program's keys (help, menu keys, Enter, keypad comma).
    TastiFinestra::Installa(this);
}

QLineEdit *FinestraBase::Txt(int indice) const
{
    return findChild<QLineEdit *>(QStringLiteral("Txt(%1)").arg(indice));
}

QMap<int, QLineEdit *> FinestraBase::ElencoTxt() const
{
    QMap<int, QLineEdit *> m;
    for (QLineEdit *t : findChildren<QLineEdit *>()) {
        const int i = indiceTxt(t);
        if (i >= 0)
            m.insert(i, t);
    }
    return m;
}

void FinestraBase::CollegaTxt()
{
    for (QLineEdit *t : ElencoTxt()) {
        t->removeEventFilter(this);
        t->installEventFilter(this);
    }
    for (QPushButton *p : findChildren<QPushButton *>()) {
        p->removeEventFilter(this);
        p->installEventFilter(this);
    }
}

void FinestraBase::txt_GotFocus(int indice)
{
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void FinestraBase::txt_LostFocus(int indice)
{
    AziendaUtil::ImpColLostFocus(Txt(indice));
}

void FinestraBase::txt_KeyUp(int, int, int)
{
}

void FinestraBase::Form_Unload(bool &)
{
}

void FinestraBase::closeEvent(QCloseEvent *e)
{
    // An unload that waits (a print to the screen until its preview closes) may see the program's
    // end unload the window again meanwhile: it stays an object until this event is over.
    const Forms::Trattieni trattieni(this);
    bool annulla = false;
    Form_Unload(annulla);
    if (annulla) {
        e->ignore();
        return;
    }
    e->accept();
    m_scaricata = true;
    Forms::Rimuovi(this);
    if (isVisible())
        done(QDialog::Rejected);
    Forms::Elimina(this);
}

bool FinestraBase::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Shortcut) {
        // Qt clicks a button by its shortcut without moving the focus: the box being edited would
        // keep a text its leaving never checked. The button takes the focus as a click gives it.
        auto *pulsante = qobject_cast<QPushButton *>(oggetto);
        const QWidget *fuoco = focusWidget();
        if (pulsante && pulsante->window() == this && pulsante->isEnabled() &&
            (pulsante->focusPolicy() & Qt::ClickFocus) && fuoco && fuoco != pulsante &&
            indiceTxt(fuoco) >= 0 && !static_cast<QShortcutEvent *>(evento)->isAmbiguous())
            pulsante->setFocus(Qt::ShortcutFocusReason);
        return QDialog::eventFilter(oggetto, evento);
    }
    const int indice = indiceTxt(oggetto);
    // An unloaded window kept for a handler that waits runs none of its own handlers: the focus
    // leaving its field as another window activates would read what the program's end released.
    if (indice >= 0 && !m_scaricata) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            txt_GotFocus(indice);
            break;
        case QEvent::FocusOut:
            txt_LostFocus(indice);
            break;
        case QEvent::KeyRelease: {
            const auto *k = static_cast<QKeyEvent *>(evento);
            txt_KeyUp(indice, TastiFinestra::CodiceTasto(k), TastiFinestra::StatoShift(k));
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool FinestraBase::TastoInvioEsc(const QKeyEvent *evento, PassoInvio passo)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        const bool indietro = evento->modifiers() & Qt::ShiftModifier;
        if (passo == PassoInvio::OrdineTab) {
            TastiFinestra::SpostaFuoco(1, indietro ? 1 : 0, this);
        } else {
            TastiFinestra::FuocoDaTastiera(this);
            focusNextPrevChild(!indietro);
        }
        return true;
    }
    return evento->key() == Qt::Key_Escape;
}

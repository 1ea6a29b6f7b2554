#include "FinestraBase.h"

#include "AziendaUtilFinestre.h"
#include "Forms.h"
#include "ScorciatoiaFuoco.h"
#include "TastiFinestra.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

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
    ScorciatoiaFuoco::Installa(this, [](const QWidget *w) { return indiceTxt(w) >= 0; });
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
    const Forms::InScarico scarico(this);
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

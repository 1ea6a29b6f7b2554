#include "FinestraBase.h"

#include "AziendaUtilFinestre.h"
#include "Forms.h"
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

int FinestraBase::CodiceTasto(int tastoQt)
{
    if (tastoQt >= Qt::Key_F1 && tastoQt <= Qt::Key_F24)
        return 112 + (tastoQt - Qt::Key_F1);
    if ((tastoQt >= Qt::Key_A && tastoQt <= Qt::Key_Z) || (tastoQt >= Qt::Key_0 && tastoQt <= Qt::Key_9))
        return tastoQt;
    switch (tastoQt) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

void FinestraBase::Form_Unload(bool &)
{
}

void FinestraBase::closeEvent(QCloseEvent *e)
{
    bool annulla = false;
    Form_Unload(annulla);
    if (annulla) {
        e->ignore();
        return;
    }
    e->accept();
    Forms::Rimuovi(this);
    if (isVisible())
        done(QDialog::Rejected);
    deleteLater();
}

bool FinestraBase::eventFilter(QObject *oggetto, QEvent *evento)
{
    const int indice = indiceTxt(oggetto);
    if (indice >= 0) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            txt_GotFocus(indice);
            break;
        case QEvent::FocusOut:
            txt_LostFocus(indice);
            break;
        case QEvent::KeyRelease: {
            const auto *k = static_cast<QKeyEvent *>(evento);
            txt_KeyUp(indice, CodiceTasto(k->key()), int(k->modifiers() >> 25));
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

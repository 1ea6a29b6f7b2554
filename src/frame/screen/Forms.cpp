#include "Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace
{
QList<QWidget *> &elenco()
{
    static QList<QWidget *> e;
    return e;
}

// The windows held by a waiting handler, with how many hold each, and those of them unloaded
// meanwhile, to delete once the last holder goes.
QHash<const QWidget *, int> &trattenute()
{
    static QHash<const QWidget *, int> t;
    return t;
}

QSet<const QWidget *> &daEliminare()
{
    static QSet<const QWidget *> d;
    return d;
}

// The windows whose close event is running, with how many times each.
QHash<const QWidget *, int> &inScarico()
{
    static QHash<const QWidget *, int> s;
    return s;
}
} // namespace

namespace Forms
{

QList<QWidget *> Elenco()
{
    return elenco();
}

int Conta()
{
    return int(elenco().size());
}

QWidget *Finestra(int indice)
{
    return indice >= 0 && indice < elenco().size() ? elenco().at(indice) : nullptr;
}

void Registra(QWidget *finestra)
{
    if (!finestra || elenco().contains(finestra))
        return;
    elenco().append(finestra);
    QObject::connect(finestra, &QObject::destroyed, [finestra] { elenco().removeAll(finestra); });
}

void Rimuovi(QWidget *finestra)
{
    elenco().removeAll(finestra);
}

bool Caricata(const QWidget *finestra)
{
    return elenco().contains(const_cast<QWidget *>(finestra));
}

bool Scarica(QWidget *finestra)
{
    if (!Caricata(finestra))
        return true;
    QPointer<QWidget> guardia(finestra);
    bool chiusa = false;
    if (inScarico().value(finestra) > 0) {
        QCloseEvent evento;
        QCoreApplication::sendEvent(finestra, &evento);
        chiusa = evento.isAccepted();
    } else {
        chiusa = finestra->close();
    }
    if (!chiusa)
        return !guardia || !Caricata(finestra);
    if (guardia && Caricata(finestra)) {
        Rimuovi(finestra);
        Elimina(finestra);
    }
    return true;
}

void Elimina(QWidget *finestra)
{
    if (!finestra)
        return;
    if (trattenute().value(finestra) > 0)
        daEliminare().insert(finestra);
    else
        finestra->deleteLater();
}

Trattieni::Trattieni(QWidget *finestra)
    : m_chiave(finestra), m_finestra(finestra), m_nome(finestra ? finestra->objectName() : QString()),
      m_caricata(Caricata(finestra))
{
    if (m_chiave)
        ++trattenute()[m_chiave];
}

Trattieni::~Trattieni()
{
    if (!m_chiave)
        return;
    if (--trattenute()[m_chiave] > 0)
        return;
    trattenute().remove(m_chiave);
    // A window deleted meanwhile by other means has nothing left to delete.
    if (daEliminare().remove(m_chiave) && m_finestra)
        m_finestra->deleteLater();
}

InScarico::InScarico(QWidget *finestra) : m_finestra(finestra)
{
    if (m_finestra)
        ++inScarico()[m_finestra];
}

InScarico::~InScarico()
{
    if (m_finestra && --inScarico()[m_finestra] <= 0)
        inScarico().remove(m_finestra);
}

bool Trattieni::Scaricata() const
{
    if (!m_chiave)
        return false;
    if (!m_finestra) {
        // Whatever deleted it did not go through Elimina: the handler goes no further.
        qCritical("Forms::Trattieni: la finestra %s trattenuta da un gestore in attesa è stata distrutta",
                  qUtf8Printable(m_nome));
        return true;
    }
    return m_caricata && !Caricata(m_chiave);
}

} // namespace Forms

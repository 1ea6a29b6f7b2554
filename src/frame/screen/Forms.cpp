#include "Forms.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace
{
QList<QWidget *> &elenco()
{
    static QList<QWidget *> e;
    return e;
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
    if (!finestra->close())
        return !guardia || !Caricata(finestra);
    if (guardia && Caricata(finestra)) {
        Rimuovi(finestra);
        finestra->deleteLater();
    }
    return true;
}

} // namespace Forms

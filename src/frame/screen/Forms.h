#pragma once

#include <QList>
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
// Unloads the window: its close event runs and may refuse. True when it is no longer loaded.
bool Scarica(QWidget *finestra);

} // namespace Forms

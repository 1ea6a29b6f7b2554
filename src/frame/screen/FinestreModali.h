#pragma once

#include "FinestreModaliAperta.h"

class QWidget;

// Every modal window of the program is transient for the window it blocks and modal to the window
// manager, so that no click on the blocked window puts it over the modal one. Qt makes a window
// without a parent transient for the program's hidden leader window, which a window manager may
// stack under any other window of the program.
namespace FinestreModali
{

// Watches the windows the program shows, from its start: a modal one (a modal display through
// QDialog::exec or UtilComuni::MostraForm, a message box) becomes, as it shows, transient for the
// window it blocks: the owner it is shown over (MostraSopra), else its parent's window, else the
// window the user is in, else the program's newest window on screen. Once is enough.
void Installa();

// Shows finestra over proprietaria, which the caller disables while finestra is open: no modal
// display (the caller goes on at once, the program's end asks finestra as any other window), but
// finestra is modal to its owner, for the window manager as for the input.
void MostraSopra(QWidget *finestra, QWidget *proprietaria);

} // namespace FinestreModali

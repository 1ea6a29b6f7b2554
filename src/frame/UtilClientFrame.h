#pragma once

#include "Variant.h"

#include <QString>
#include <optional>

class FinestraPrincipale;

// The program's traffic with the menu about its windows: the commands, opening and closing the
// main windows, the hand-back, and the end of the program.
namespace UtilClient
{

// Answers one command of the menu in pvRitComando. Any error inside a command is answered as
// the standard error text; the program goes on.
void EseguiComandoMenu(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                       const Variant &pvParam, Variant &pvRitComando);
// True while a command of the menu is being answered.
bool InComando();

// Brings forward the loaded window of that name (and caption), or loads and shows pgForm, handing
// it the launch members. True when the window was brought forward or shown. A window that fails
// to load is unloaded and the program ends unless another window keeps it alive.
bool ApriFormComando(FinestraPrincipale *&pgForm, const QString &psNomeForm, int pbUsaTipoForm,
                     const QString &psKeySec, const QString &psKeyLancia, const QString &psKeySecLancia,
                     const QString &psParamLancia, int pbMostra,
                     const std::optional<QString> &pvCaption = {});
// The end of a main window's unload: hands control back (to the launching program or the menu)
// unless the program is ending, asks for the end, tells the menu the window has closed.
void UnloadForm(FinestraPrincipale *pgForm, int pbRitorno);
void RilanciaChiamante(const QString &psKeyLancia, const QString &psKeySecLancia,
                       const QString &psParamLancia);
void TornaAlMenu();

// Shows a message box (the icon of the style, as FunVarie::MsgBox; one OK button) and, with
// pbChiudi, asks for the end.
void MsgEChiudi(const QString &psMsg, int pvBottoni = 0, bool pbChiudi = true);

// The close request: -1 tries the end now, any other value arms the closing timer.
void AvviaChiusura(int piSubito);
// Ends the program: shows "Chiusura in corso", unloads the windows, releases the objects and the
// hidden main window. False when a modal window is open (gsEsitoFine "Maschera Modal") or a
// window refused to close ("Chiusura in corso" hidden again).
bool TerminaProgramma();
void FineSessione();

} // namespace UtilClient

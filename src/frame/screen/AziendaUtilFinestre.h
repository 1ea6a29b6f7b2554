#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The steps every window runs from its load and focus events.
namespace AziendaUtil
{

// The loading notice the frame shows while a window loads: shown with its caption and text,
// then closed. The start-up installs it (the connection splash window).
struct AvvisoCaricamento {
    std::function<void(const QString &caption, const QString &testo)> mostra;
    std::function<void()> chiudi;
};
void ImpostaAvvisoCaricamento(AvvisoCaricamento avviso);
// Closes the loading notice, if one is shown.
void ChiudiAvvisoCaricamento();

// First step of a window's load: background colour, loading notice, labels without access
// keys, the company in the title, key preview, read-only mode (pbLeggiRO: oiAbilRW from the
// "RO" switch of osParam) and the window's factor worked out without resizing.
void InizioLoadForm(QWidget *pgForm, bool pbLeggiRO);
// Last step: maximised state for the terminals that ask it, the notice closed, the window
// scaled to the screen; a secondary window kept no larger than the window it serves.
void FineLoadForm(QWidget *pgForm);
// The title followed by " - " and the text, or the company's description.
QString TitoloConDitta(const QString &psTitolo, const std::optional<QString> &pvTesto = {});
// Focus colours of the text boxes: one field at a time shows the got-focus colour, and a field
// painted in the error colour stays so until it is put right.
void ImpColGotFocus(QWidget *pgCampo);
void ImpColLostFocus(QWidget *pgCampo);

} // namespace AziendaUtil

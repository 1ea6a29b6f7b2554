#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

class QFontDialog;
class QLineEdit;
class QWidget;

// The utility library's helpers for window fields and windows.
namespace UtilComuni
{

// ValoreForm's answer for a value that is wrong for its kind.
inline constexpr qint32 ValoreErrato = -657434;

// Field kinds: 2 and 3 whole numbers, 4, 5 and 6 numbers, 7 and -2 dates, anything else text.
// Checks the field's value by kind, showing nothing: 0 empty, 1 right, ValoreErrato wrong (the
// fault in pvMsgErr when given), -2 when the field holds no value that can be read. A number
// (kinds 4, 5 and 6) beyond ±ImportoMassimoCampo (999.999.999.999,99) is wrong.
qint32 ValoreForm(const QWidget *campo, int tipo, bool mostra = false, QString *pvMsgErr = nullptr);

// When the field gets the focus: a number is shown without its grouping, for editing.
void EntraCampo(QLineEdit *campo, int tipo);
// When it loses the focus: the text is normalised (dates as dd/mm/yyyy, numbers in the mask or
// plain) and the field painted in glColErrore when wrong (answer ValoreErrato), else back in
// glColFinestra if it was red (answer 0).
qint32 EsciCampo(QLineEdit *campo, int tipo, const QString &maschera = {});
// 1 when both fields hold values of the kind and the first is after the second, else 0.
int ControllaDate(const QLineEdit *da, const QLineEdit *a, int tipo = 7);
// True when a field of the window shows the colour; the first such field's name and index
// (-1 outside a control array) go to the out values.
bool ControllaForm(const QWidget *finestra, qint32 coloreErrore, QString *nomeControllo = nullptr,
                   int *indice = nullptr);
// Gives the field the focus back, with its text selected when seleziona.
void RiportaFuoco(QWidget *campo, bool seleziona = true);
// Shows a window: stato -1 as it is, 0 normal, 1 minimised, 2 maximised. Style 1 modal (returns
// when the window is hidden or unloaded), 0 modeless. risposta gets 0, or -(100 + 1) when the
// window could not be shown (a modeless window while a modal one is open).
void MostraForm(QWidget *finestra, int stato, int stile, int flag = -1, qint32 *risposta = nullptr);
// The font the font dialog holds.
QFont FontDaCodice(const QFontDialog &dialogo);
// True while the loaded windows keep the program alive: any window on screen but the first
// (the hidden main window).
bool FormChiudibili(const QList<QWidget *> &forms);

} // namespace UtilComuni

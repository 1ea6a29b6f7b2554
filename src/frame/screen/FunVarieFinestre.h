#pragma once

#include "DatiErrore.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class FinestraBase;

// The frame's routines about windows, messages and sounds.
namespace FunVarie
{

// How "BeepCome" asks to sound: empty the plain beep; "frequency;duration" a tone (a positive
// frequency through the speaker, zero or negative generated as a wave sound); any other text
// the sound file it names.
struct Suono {
    enum class Modo { Beep, Tono, Onda, File } modo = Modo::Beep;
    double frequenza = 0;
    qint32 durata = 0;
    QString file;
};
Suono SuonoDa(const QString &beepCome);
// Gives the signal that gsBeepCome describes (the desktop's beep, whatever its kind).
void Suona();
// A tone as a RIFF/WAVE image: 11025 samples a second, 8-bit mono, a sine around 128.
QByteArray CreaWav(float psnFrequenza, qint32 plDurata);

// The standard error text in a warning box with an OK button; answers 1 (OK).
int MsgErrore(const std::optional<QString> &pvError = {}, const std::optional<qint32> &pverr = {},
              const QString &psMsgAggPri = {}, const QString &psMsgAggDop = {},
              const DatiErrore &errore = DatiErrore::Corrente());
// A plain message box in the suite's style: buttons 0 OK, 1 OK Cancel, 2 Abort Retry Ignore,
// 3 Yes No Cancel, 4 Yes No, 5 Retry Cancel; icon 16 critical, 32 question, 48 exclamation,
// 64 information. Answers 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int MsgBox(const QString &testo, int stile = 0, const QString &titolo = {});

// Date check of a date field: paints it red and answers -657434 when it is wrong or before
// gsDataMinima ("Data troppo piccola" in pvMsgErr), else the window colour and the check's code.
qint32 CtrData(QLineEdit *pgCampo, int pvTipo, QString *pvMsgErr = nullptr);
// Selects the whole text of the focused field of the active window.
void SelTesto();
// Presses a key in the text box Txt(piIndice), as a lookup button does for its field.
void TxtKeyUp(FinestraBase *pgForm, int piIndice, int piKeyCode);

// Loaded windows by name, without regard to case.
bool FormCaricata(const QString &psNome);
// Index in the load order of the first window of that name whose caption holds pvCaption; -1.
int IndiceForm(const QString &psNome, const std::optional<QString> &pvCaption = {});
// The hourglass: on keeps the pointer shown before it, off brings that pointer back.
void Clessidra(bool pbAccendi);
// Hides the visible dialogs that ask to be hidden before a lookup (oiNohelp above 0 becomes 2).
void NascondiForms();
// Processes window events for as long as the condition holds (a print's preview still open), so
// that a run waiting on it keeps the windows alive; returns at once when it does not hold. The
// window whose handler waits is held meanwhile (Forms::Trattieni). False when that window was
// unloaded during the wait (the program's end, its own close): the handler, and every caller up to
// the event loop, then returns at once, touching nothing of the window, its options, its context
// or the database.
bool AttendiMentre(QWidget *finestra, const std::function<bool()> &condizione);

} // namespace FunVarie

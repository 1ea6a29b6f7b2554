#pragma once

#include "Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class MenuClient;
class QKeyEvent;
class QWidget;

// The keys every window previews, as an event filter installed on the window: F1 to the help;
// Ctrl and Ctrl+Shift keys offered to the menu ("TastiCtrl"); find and replace in a text box
// with Ctrl+Alt keys; Enter and Shift+Enter move the focus in tab order (not in a multi-line
// box that keeps the Enter, nor in a grid); the keypad's decimal key types a comma when
// "TastierinoVirgola" says so; Esc and unhandled Enter characters are swallowed.
// Key codes are the suite's (F1 112, Enter 13, letters their capital's code); modifier states
// the sum of 1 Shift, 2 Ctrl, 4 Alt.
class TastiFinestra : public QObject
{
    Q_OBJECT

public:
    // State shared by all windows for the program's run.
    struct Stato {
        int giUltKeyCode = 0;
        int giUltShift = 0;
        bool gbInvioMultiLinea = false;
        QString gsTestoCerca;
        QString gsTestoSost;
        Variant gvModoConfronto; // 1 without regard to case, 0 exact; Empty counts as 1
    };
    static Stato &StatoTasti();

    // Settings read by the key steps; start-up sets them.
    static void ImpostaMenu(MenuClient *pgMenu);
    static void ImpostaTastierinoVirgola(const QString &psValore);
    // The input box of find and replace (nullopt when cancelled) and the "not found" notice;
    // dialogs of the platform unless replaced (tests).
    using Domanda = std::function<std::optional<QString>(const QString &prompt, const QString &proposta)>;
    using Avviso = std::function<void(const QString &testo)>;
    static void ImpostaDomanda(Domanda domanda);
    static void ImpostaAvviso(Avviso avviso);

    // Installs the key preview on a window; it lives as long as the window.
    static TastiFinestra *Installa(QWidget *pgForm);

    // The key-down step: 1 (piKeyCode set to 0) when it handled the key, else 0.
    static int KeyDownForm(int &piKeyCode, int piShift, QWidget *pgForm);
    // The key-press step: the character to keep, 0 to swallow it.
    static int KeyPressForm(int piKeyAscii);
    // Moves the focus by piPassi in the tab order of the window (the active one when null);
    // with pvShift the steps go backwards when it is 1. True when the focus moved.
    static bool SpostaFuoco(int piPassi, std::optional<int> pvShift = std::nullopt,
                            QWidget *pgForm = nullptr);

    // Marks the window's next focus change as the keyboard's, as Tab marks it: Qt draws the focus
    // frame of a button, radio button or check box only after a keyboard focus change, and counts
    // only Tab as one. Enter moving the focus calls it first.
    static void FuocoDaTastiera(QWidget *pgControllo);

    // The suite's key code and modifier state of a Qt key event.
    static int CodiceTasto(const QKeyEvent *evento);
    static int StatoShift(const QKeyEvent *evento);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    explicit TastiFinestra(QWidget *pgForm);
    static int CercaSostituisci(int &piKeyCode, int piShift, QWidget *pgForm);

    QPointer<QWidget> m_form;
    bool m_reinvio = false;
};

#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QKeyEvent;
class QLineEdit;

// What every window of the program shares: it is loaded (registered among the program's
// windows) from its construction, or from Registra for a window built before its load; its
// name is its objectName, and closing it runs Form_Unload, which may refuse; once it accepts,
// the window is unloaded and deleted (after a handler of it that waits, Forms::Trattieni).
// The text boxes of the array "Txt(n)" send their focus and key-up events to the txt_ handlers
// with their index; by default the handlers paint the focus colours.
class FinestraBase : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString osRisVidKey MEMBER m_osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER m_odRisVidVal)
    Q_PROPERTY(qint32 HelpContextID MEMBER HelpContextID)

public:
    FinestraBase(const QString &nome, QWidget *parent = nullptr, bool caricata = true);

    // Loads the window among the program's windows (the newest).
    void Registra();

    // The page F1 opens for the window and the controls without a context of their own (0: none).
    qint32 HelpContextID = 0;

    // The element of the text-box array "Txt", nullptr when there is none.
    QLineEdit *Txt(int indice) const;
    QMap<int, QLineEdit *> ElencoTxt() const;
    // Connects the text boxes of the array and the window's buttons created so far; call it once
    // the controls exist. A button pressed by its shortcut takes the focus first, as a click does,
    // so the box being edited is left, with its checks, before the button's action reads it.
    void CollegaTxt();

    virtual void txt_GotFocus(int indice);
    virtual void txt_LostFocus(int indice);
    // keyCode in the suite's key codes (F2 is 113), shift 1 Shift, 2 Ctrl, 4 Alt.
    virtual void txt_KeyUp(int indice, int keyCode, int shift);

    // True once the window is unloaded (its close accepted). A handler of it that waited (a print
    // to the screen until its preview closed) returns at once then, touching nothing more: the
    // program's end may have released its options, its context and the database.
    bool Scaricata() const { return m_scaricata; }
    // True while the window, shown over its owner, waits for the user's answer before the program
    // goes on (a book's recovery window): the program's end is refused then, as with a modal display
    // ("Maschera Modal"), and the window keeps its place.
    virtual bool AttendeRisposta() const { return false; }

protected:
    // Runs when the window is asked to unload; set annulla to keep it loaded. A window whose unload
    // waits (in an event loop of its own) is asked again when the program's end unloads it
    // meanwhile: such a window answers that second call (Forms::InScarico).
    virtual void Form_Unload(bool &annulla);

    void closeEvent(QCloseEvent *e) final;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    // How Enter moves the focus: along Qt's focus chain, as Tab does, or along the window's tab
    // order as the key preview walks it (TastiFinestra::SpostaFuoco). Each window keeps the one
    // it was built with.
    enum class PassoInvio { CatenaQt, OrdineTab };
    // The rule of the main windows' keys: Enter moves the focus on (Shift+Enter back) and never
    // presses a button; Escape does nothing, so it never closes the window. True when the key was
    // one of them; the window's keyPressEvent hands the others on.
    bool TastoInvioEsc(const QKeyEvent *evento, PassoInvio passo);

    QString m_osRisVidKey;
    double m_odRisVidVal = 1;

private:
    bool m_scaricata = false;
};

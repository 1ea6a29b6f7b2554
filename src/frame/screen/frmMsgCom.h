#pragma once

#include "DatiErrore.h"
#include "FinestraBase.h"

#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

// The message window: a text with up to three buttons, sized to its text and the screen; a
// text taller than the screen (or any text, on request) shows in a scrolling box. One message
// at a time: while one is on screen another call shows nothing and answers 0.
// It has keys of its own, not the field-to-field keys of the other windows: F1 opens the help,
// Enter presses the focused button (else the default one), Esc presses the second of two.
class frmMsgCom : public FinestraBase
{
    Q_OBJECT

public:
    // The 1-based number of the button pressed, 0 when a message is already on screen.
    // Measures (piLatiForm, pvWidthCom) are twips; piLargForm is a percentage of the screen.
    static int msgCom(const QString &psLabel, const QString &psCom1 = QStringLiteral("&Ok"),
                      const std::optional<QString> &pvCom2 = {}, const std::optional<QString> &pvCom3 = {},
                      const std::optional<QString> &pvTitolo = {}, int piLargForm = 80, bool pbSuona = false,
                      int piLatiForm = 600, std::optional<double> pvFontSize = {}, int piComDefault = 1,
                      std::optional<int> pvWidthCom = {}, bool pbSempreTxt = false);

    // The standard error text (of the error being handled, unless given) with one "&Ok" button.
    static int MsgErrfrm(const std::optional<QString> &pvError = {}, const std::optional<qint32> &pverr = {},
                         const QString &psMsgAggPri = {}, const QString &psMsgAggDop = {},
                         const std::optional<QString> &pvTitolo = {},
                         const DatiErrore &errore = DatiErrore::Corrente());

    // True while a message is on screen.
    static bool InMostra();

    QLabel *LabMessaggio() const { return m_lab; }
    QPlainTextEdit *txtMessaggio() const { return m_txt; }
    QList<QPushButton *> ComEsegui() const { return m_com; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;
    void Form_Unload(bool &annulla) override;

private:
    frmMsgCom();
    void Form_Load();
    QPushButton *nuovoBottone(int indice, const QString &caption);
    void ComEsegui_Click(int indice);

    QLabel *m_lab;
    QPlainTextEdit *m_txt;
    QLineEdit *m_txtComRit;
    QList<QPushButton *> m_com;
    int m_annulla = -1;
};

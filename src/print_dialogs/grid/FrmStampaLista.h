#pragma once

#include "FontSta.h"

#include <QDialog>
#include <QMap>
#include <functional>

class OpzSta;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the two list-print dialogs share: font, orientation, all or visible columns, the
// destination and the print button. FrmStampaGrid prints a window's grid, FrmComlinStampa
// hands the print to a caller object.
class FrmStampaLista : public QDialog
{
    Q_OBJECT

public:
    // Opens the print-destination dialog modally on the options; the program installs it at
    // start-up. Without it the button only refreshes the label.
    static std::function<void(OpzSta &, QWidget *)> ApriSceltaStam;

    // The font of the next print.
    FontSta mgFontGrid;

    // The dialog's print options.
    virtual OpzSta &OpzStaGrid() = 0;

    void VisStaAttuale();
    void CmdSceFont_Click();
    void comSceStam_Click();
    void CmdEsci_Click();
    virtual void CmdStampa_Click() = 0;

    // 2 landscape, 1 portrait, -1 none chosen.
    int Orientamento() const;
    // "V" visible columns, "T" all columns, empty when none chosen.
    QString TipoSta() const;

    QGroupBox *fraOrientamento;
    QMap<int, QRadioButton *> OptOrientamento;
    QGroupBox *FraTipSta;
    QMap<int, QRadioButton *> OptTipsta;
    QPushButton *CmdSceFont;
    QPushButton *comSceStam;
    QLabel *labStaAttuale;
    QPushButton *CmdStampa;
    QPushButton *CmdEsci;

protected:
    FrmStampaLista(const QString &psCaption, QWidget *parent);
    // The common load: Arial 10 plain, the current destination.
    void CaricaComune();
    // True when one print is already running (the refusal is shown).
    static bool StampaInCorso();
    // Orientation and kind checked: false with the message shown when one is missing.
    bool SceltaCompleta(int &piOrientamento, QString &psTipoSta);

    // F1 opens the help; Esc does nothing.
    void keyPressEvent(QKeyEvent *event) override;
    // Every way the dialog unloads ends with the frame's close request.
    void closeEvent(QCloseEvent *event) override;

    // The column of the font and destination buttons.
    QVBoxLayout *mColonnaBottoni;
};

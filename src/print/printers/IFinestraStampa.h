#pragma once

class QWidget;

// What every print window offers the print helpers: its current-destination label, its
// print button's action, and the window whose buttons ("ComStampa", "comSceStam",
// "cmdStaVid", "ComChiudi", optional "CmdStaFile") are found by object name.
class IFinestraStampa
{
public:
    virtual ~IFinestraStampa() = default;
    virtual void VisStaAttuale() = 0;
    // Runs the print as the print button does; a print to the preview returns when the
    // preview has closed.
    virtual void ComStampa_Click() = 0;
    virtual QWidget *Finestra() = 0;
};

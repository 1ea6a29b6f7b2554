#pragma once

#include "FrmStampaLista.h"

#include <memory>

class IComlinStampa;
class OpzSta;

// "Stampa dati della lista": the twin of FrmStampaGrid for a caller object that runs the print
// itself (IComlinStampa). Font and options start anew at every load. The caller sets
// ogComlin before every print, since the dialog lets go of it after each one.
class FrmComlinStampa : public FrmStampaLista
{
    Q_OBJECT

public:
    explicit FrmComlinStampa(QWidget *parent = nullptr);
    ~FrmComlinStampa() override;

    IComlinStampa *ogComlin = nullptr;

    OpzSta &OpzStaGrid() override;
    void CmdStampa_Click() override;
    void ComUsaDef_Click();

    QPushButton *ComUsaDef;

private:
    std::unique_ptr<OpzSta> mgOpzStaGrid;
};

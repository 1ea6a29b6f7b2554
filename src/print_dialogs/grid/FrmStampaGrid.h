#pragma once

#include "FrmStampaLista.h"

class OpzSta;

// "Stampa dati della griglia": the grid print's dialog. Loaded by UtStampaGrid::StampaGriglia
// and shown not modal; a print hides it, "&ESCI" unloads it. Its options outlive an unload,
// so a later grid print goes to the destination last chosen.
class FrmStampaGrid : public FrmStampaLista
{
    Q_OBJECT

public:
    // Orientation selected at load: 1 portrait, 2 landscape, other values leave the design's.
    static int oiOrientDefault;

    // The loaded dialog, loading it first when needed.
    static FrmStampaGrid &Carica();
    static FrmStampaGrid *IstanzaEsistente();
    static void Scarica();

    ~FrmStampaGrid() override;

    OpzSta &OpzStaGrid() override;
    void CmdStampa_Click() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FrmStampaGrid();
};

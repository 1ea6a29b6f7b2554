#pragma once

#include "FinestraPrincipale.h"

// Main window "Stampa Chiusura Iva Riepilogativa"; its contents come with its own print.
class FrmChiRiep : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit FrmChiRiep(QWidget *parent = nullptr);

    // The menu knows this window as "frmChiRiep".
    void PassaA() override;

protected:
    QString TestoStampaAttiva() const override;
};

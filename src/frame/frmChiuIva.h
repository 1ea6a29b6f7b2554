#pragma once

#include "FinestraPrincipale.h"

// Main window "Chiusura IVA"; its contents come with its own print.
class frmChiuIva : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit frmChiuIva(QWidget *parent = nullptr);
};

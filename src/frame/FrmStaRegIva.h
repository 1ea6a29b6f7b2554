#pragma once

#include "FinestraPrincipale.h"

// Main window "Stampa Registri IVA"; its contents come with its own print.
class FrmStaRegIva : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit FrmStaRegIva(QWidget *parent = nullptr);
};

#pragma once

#include "FinestraPrincipale.h"

// Main window "Stampa Giornale Bollato"; its contents come with its own print.
class FrmStaGioBol : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit FrmStaGioBol(QWidget *parent = nullptr);
};

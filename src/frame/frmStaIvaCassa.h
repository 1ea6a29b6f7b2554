#pragma once

#include "FinestraPrincipale.h"

// Main window "Stampa Situazione IVA per Cassa"; its contents come with its own print.
class frmStaIvaCassa : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit frmStaIvaCassa(QWidget *parent = nullptr);

    bool HaMenuFrm() const override { return false; }
};

#pragma once

#include "FinestraPrincipale.h"

// Main window "Stampa Registri IVA Beni usati"; its contents come with its own print.
class FrmRegIvaMargine : public FinestraPrincipale
{
    Q_OBJECT

public:
    explicit FrmRegIvaMargine(QWidget *parent = nullptr);
};

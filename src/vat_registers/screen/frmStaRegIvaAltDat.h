#pragma once

#include "FinestraAltriDatiRegistro.h"

#include <QPointer>

class FrmStaRegIva;
class QGroupBox;

// "Registri IVAi": before each book of a request, the first page (proposed after the last page
// stored) and, for a carriers' book, a substitute registration date; "&Stampa" prints the
// book, "&Passa a registro successivo" skips it. Both hand back to the register window's loop.
class frmStaRegIvaAltDat : public FinestraAltriDatiRegistro
{
    Q_OBJECT

public:
    explicit frmStaRegIvaAltDat(FrmStaRegIva *registro);

    void Carica() override;
    void ComStampa_Click() override;

    QGroupBox *FrmTrasportatori() const { return m_trasportatori; }

    void txt_LostFocus(int indice) override;

private:
    QPointer<FrmStaRegIva> m_registro;
    QGroupBox *m_trasportatori = nullptr;
};

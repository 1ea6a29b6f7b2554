#pragma once

#include "FinestraRecuperoLibro.h"

#include <QPointer>
#include <optional>

class FrmStaGioBol;

// "Recupero Eaborazione Interrotta": completes an interrupted final journal print from the phase
// it reached, with the interrupted print's own selections; whatever the outcome, closing it
// closes the journal window that opened it.
class frmStaGioBolAltriDati : public FinestraRecuperoLibro
{
    Q_OBJECT

public:
    frmStaGioBolAltriDati(FrmStaGioBol *giornale, const QString &utente);

    void ComProsegui_Click() override;

    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

protected:
    // The program closes with the journal window.
    void AllaChiusura() override;

private:
    QPointer<FrmStaGioBol> m_giornale;
    // The first page proposed (the dead print's), when the recovery prints.
    std::optional<qint32> m_paginaProposta;
};

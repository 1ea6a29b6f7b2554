#pragma once

#include "FinestraRecuperoLibro.h"

#include <QPointer>
#include <optional>
#include <utility>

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
    // The first page proposed for the last line printed well as typed, in the page field while it holds
    // the page proposed before, with what it says of the sheets the firm keeps; and the progressives at
    // that line, in their fields while they hold those proposed before.
    void Proponi();

    QPointer<FrmStaGioBol> m_giornale;
    // The first page proposed (the dead print's, or the page after it), when the recovery prints.
    std::optional<qint32> m_paginaProposta;
    // The progressives last proposed in Txt(30) and Txt(40).
    std::optional<std::pair<QString, QString>> m_progressiviProposti;
};

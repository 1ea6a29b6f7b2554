#pragma once

#include "FinestraRecuperoLibro.h"

#include <QPointer>
#include <optional>

class IApritoreRecupero;
class QCheckBox;
class QGroupBox;
class QLabel;

// "Recupero Eaborazione Interrotta": completes an interrupted final register print from the
// phase it reached, with the interrupted print's own selections and book; whatever the
// outcome, closing it closes the register window that opened it (the VAT register window or the
// margin-scheme register window).
class frmStaRegIvaRecupero : public FinestraRecuperoLibro
{
    Q_OBJECT

public:
    frmStaRegIvaRecupero(IApritoreRecupero *opener, const QString &utente);

    void ComProsegui_Click() override;

    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

private:
    // The opener, reached through its window while that is alive.
    IApritoreRecupero *Apritore() const;
    // The first page proposed for the last protocol printed as typed, in the page field while it holds
    // the page proposed before, with what it says of the sheets the firm keeps.
    void Proponi();

    IApritoreRecupero *m_opener;
    QLabel *LabPrefisso, *LabDel30;
    std::optional<qint32> m_proposta;
    QGroupBox *FrmTrasportatori;
};

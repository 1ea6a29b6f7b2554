#pragma once

#include "FinestraAltriDatiRegistro.h"

#include <QPointer>
#include <optional>

class FrmRegIvaMargine;

// Before each book of a margin-scheme register request: the book's name and, with numbered pages,
// its first page (proposed after the last page stored for the book). "&Stampa" prints the book,
// "&Passa a registro successivo" skips it; both hand back to the register window's loop, which
// waits for one of them: the window cannot be closed otherwise.
class frmReIvaAltDatMarg : public FinestraAltriDatiRegistro
{
    Q_OBJECT

public:
    explicit frmReIvaAltDatMarg(FrmRegIvaMargine *registro);

    void Carica() override;
    void ComStampa_Click() override;

    void txt_LostFocus(int indice) override;

private:
    // The last page printed of the book, as the page rule reads it (PagineLibro::Leggi): none when
    // the book has no row or its counter cannot be read, which the final print names.
    std::optional<qint32> UltimaPagina() const;

    QPointer<FrmRegIvaMargine> m_registro;
};

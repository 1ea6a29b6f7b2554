#pragma once

#include "FinestraBase.h"

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

// What the per-book windows of the VAT and margin-scheme register loops share: the book's
// caption, its first page and the two buttons, "&Stampa" and "&Passa a registro successivo",
// that hand back to the register window's loop, which waits for one of them: the window cannot
// be closed otherwise (the program's end included), and the register window says why. Each
// window reads its own book and fields.
class FinestraAltriDatiRegistro : public FinestraBase
{
    Q_OBJECT

public:
    int oiNohelp = 0;
    int oiSalta = 0;
    QString osKeySec;

    virtual void Carica() = 0;
    virtual void ComStampa_Click() = 0;
    void ComPassa_Click();

    QLabel *LabPrefisso() const { return m_labPrefisso; }
    QWidget *PicNumPag() const { return m_picNumPag; }

    void txt_GotFocus(int indice) override;

protected:
    // torna: the register window's loop, told once a button has been chosen; rifiuta: the
    // register window's word when a close is refused while the loop waits here.
    FinestraAltriDatiRegistro(const QString &nome, const QString &titolo, std::function<void()> torna,
                              std::function<void()> rifiuta);

    // The controls, in their tab order: the caption (showing didascalia until the loop sets
    // it), the first page, what the window adds (built by aggiunte), the buttons.
    void CreaControlli(const QString &didascalia, const std::function<void(QVBoxLayout *)> &aggiunte);
    // False, after telling the user and going back to the field, when the first page asked for
    // is missing.
    bool PaginaIndicata();
    // Back to the register window's loop; salta 1 skips the book.
    void TornaAlRegistro(int salta);

    void Form_Unload(bool &annulla) override;
    void reject() override;

    QLabel *m_labPrefisso = nullptr;
    QWidget *m_picNumPag = nullptr;

private:
    std::function<void()> m_torna;
    std::function<void()> m_rifiuta;
};

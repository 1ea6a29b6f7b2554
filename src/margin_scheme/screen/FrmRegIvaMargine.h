#pragma once

#include "FinestraRegistroIva.h"
#include "RegIvaMargine.h"

#include <functional>
#include <memory>
#include <utility>

class QLabel;
class StRegIvaMargine;
class frmReIvaAltDatMarg;

// "Registri IVA Beni Usati": prints the registers of used goods sold or bought under the margin
// scheme (art. 36 D.L. 41/1995), one book per protocol prefix, as a preliminary print, a final
// print or a reprint; a final print follows the crash-safe protocol of the register prints and an
// interrupted one is recovered at the next opening through the registers' recovery window.
class FrmRegIvaMargine : public FinestraRegistroIva
{
    Q_OBJECT

public:
    explicit FrmRegIvaMargine(const ContestoLibro &contesto, QWidget *parent = nullptr);
    ~FrmRegIvaMargine() override;

    bool Carica() override;
    void PassaA() override;

    std::unique_ptr<StRegIvaMargine> ogStStampa;

    // The recovery window's reader and print of this window's books.
    void LeggiLibro(const QString &prefisso, LibroRegIva &libro) override;
    EsitoStampa StampaLibroRecupero() override { return AvviaStampaRegIvaMargine(); }
    int RecuperaLibro(SelRegIva &sel, const RegIva::LancioStampa &stampa, const QString &prefPagine) override
    {
        return RegIva::RecuperaMargine(m_ctx, sel, stampa, prefPagine);
    }
    QString PrefissoPagine() const override { return m_sel.gsPrefCorr; }

    void ComStampa_Click() override;
    void OptTipoStampa_Click(int indice) override;
    void OptTipoRegistro_Click(int indice) override;
    void txt_GotFocus(int indice) override;

    void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) override;

    // The print of the current book: margins into the options, the print, the wait for the preview.
    EsitoStampa AvviaStampaRegIvaMargine();

    QPointer<frmReIvaAltDatMarg> AltDat() const;

protected:
    // Refused while a print of the window or its loop over the books runs.
    void Form_Unload(bool &annulla) override;
    // Choosing an option already chosen runs its handler again.
    bool RipeteSceltaFatta() const override { return true; }
    int TipiRegistro() const override { return 2; }
    bool RegistriMargine() const override { return true; }
    QList<LibroRegIva> LibriConMovimenti() override { return RegIva::CaricaPrefissiMargine(m_ctx, m_sel); }
    int StampaLibroRegistro(const RegIva::LancioStampa &stampa, const QString &prefPagine) override
    {
        return RegIva::StampaLibroMargine(m_ctx, m_sel, stampa, prefPagine);
    }
    QString TestoSenzaMovimenti() const override;
    // Only a margin-scheme book.
    bool LibroPrefissoValido() const override { return mbLibroMargine; }
    QString PrefissoNonValido() const override;
    FinestraAltriDatiRegistro *NuovaFinestraAltriDati() override;
    void ErroreCaricamento(const QString &testo) override;
    QString TestoStampaInterrotta() const override;
    void MostraOpzioniProprie() override;

private:
    void CreaControlli();

    bool mbLibroMargine = false;
    // The book just read and its margin flag as stored, when no reading places the flag; else empty.
    std::pair<QString, QString> msRegimeIgnoto;

    QLabel *LabMessSta = nullptr;
    QLabel *LabMessAgg = nullptr;
};

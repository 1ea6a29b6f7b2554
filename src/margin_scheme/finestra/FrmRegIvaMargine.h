#pragma once

#include "FinestraRegistroIva.h"
#include "RegIvaMargine.h"

#include <functional>
#include <memory>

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
    explicit FrmRegIvaMargine(const ContestoRegIva &contesto, QWidget *parent = nullptr);
    ~FrmRegIvaMargine() override;

    bool Carica() override;
    void VisStaAttuale() override;
    void PassaA() override;

    std::unique_ptr<StRegIvaMargine> ogStStampa;
    // Read-only mode ("/RO" in the menu's parameters).

    // The recovery window's reader and print of this window's books.
    void LeggiLibro(const QString &prefisso, LibroRegIva &libro) override;
    EsitoStampa StampaLibroRecupero() override { return AvviaStampaRegIvaMargine(); }
    QString PrefissoPagine() const override { return m_sel.gsPrefCorr; }

    void ComStampa_Click() override;
    void cmdStaVid_Click();
    void OptTipoStampa_Click(int indice) override;
    void OptTipoRegistro_Click(int indice) override;
    void OptIntestazione_Click(int indice) override;
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

    // The request's books, one after another.
    void CaricaPrefissi();
    void StampaCiclo();
    void DopoStampa();

    void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) override;
    void AggUltProt();

    // The protocol-sequence check of the margin-scheme entries still to print: 1 with the first
    // fault (or the error that stopped it) in psMsg, else 0.
    void ControllaSequenza(QString &psMsg, int &piRisultato);

    // The print of the current book: margins into the options, the print, the wait for the preview.
    EsitoStampa AvviaStampaRegIvaMargine();

    QPointer<frmReIvaAltDatMarg> AltDat() const { return m_altDat; }

protected:
    // Refused while a print of the window or its loop over the books runs.
    void Form_Unload(bool &annulla) override;
    // Choosing an option already chosen runs its handler again.
    bool RipeteSceltaFatta() const override { return true; }
    void ErroreCaricamento(const QString &testo) override;
    QString TestoStampaInterrotta() const override;
    QString TipoRegistro() const override;
    void MostraTipoRegistro(const QString &tipo) override;
    void MostraOpzioniProprie() override;

private:
    void CreaControlli();

    QString msCaption;
    QString msTerminale;
    QString msStaPagFisc;
    bool mbNcAcqNoSepar = false;
    bool mbLibroMargine = false;
    int miLibroCorr = 0;

    QLabel *LabMessSta = nullptr;
    QLabel *LabMessAgg = nullptr;
    QPointer<frmReIvaAltDatMarg> m_altDat;
};

#pragma once

#include "FinestraRegistroIva.h"

#include <QMap>
#include <functional>
#include <memory>

class QCheckBox;
class StRegIva;
class frmStaRegIvaAltDat;
class frmStaRegIvaRecupero;

// "Registri IVA": prints the VAT registers of sales, purchases and receipts, one book per
// register prefix, as a preliminary print, a final print or a reprint; a final print follows
// the crash-safe protocol and an interrupted one is recovered at the next opening.
class FrmStaRegIva : public FinestraRegistroIva
{
    Q_OBJECT

public:
    explicit FrmStaRegIva(const ContestoRegIva &contesto, QWidget *parent = nullptr);
    ~FrmStaRegIva() override;

    bool Carica() override;
    void VisStaAttuale() override;
    void PassaA() override;

    std::unique_ptr<StRegIva> ogStStampa;

    // The recovery window's reader and print of this window's books.
    void LeggiLibro(const QString &prefisso, LibroRegIva &libro) override;
    EsitoStampa StampaLibroRecupero() override { return AvviaStampaRegIva(); }
    QString PrefissoPagine() const override;

    // Test seam: how one book is printed (the register print class by default).
    std::function<EsitoStampa()> ogLancio;

    void ComStampa_Click() override;
    void cmdStaVid_Click();
    void OptTipoStampa_Click(int indice) override;
    void OptTipoRegistro_Click(int indice) override;
    void OptIntestazione_Click(int indice) override;
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

    void StampaCiclo();
    void DopoStampa();
    void AggUltProt();

    void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) override;

    // The print run of one book: margins into the options, the print, the wait for the preview.
    EsitoStampa AvviaStampaRegIva();

    QPointer<frmStaRegIvaAltDat> AltDat() const { return m_altDat; }

protected:
    // Refused while a print of this window runs.
    void Form_Unload(bool &annulla) override;
    void ErroreCaricamento(const QString &testo) override;
    QString TestoStampaInterrotta() const override;
    QString TipoRegistro() const override;
    void MostraTipoRegistro(const QString &tipo) override;
    void LeggiOpzioniProprie() override;
    void MostraOpzioniProprie() override;

private:
    void CreaControlli();
    QString ElencoPrefissi() const;

    QString msTitoloForm;
    QString msStaPagFisc;
    bool mbNcAcqNoSepar = false;
    int miIndPref = 0;
    bool mbLibroMancante = false;
    QString msTerminale;
    QString msPrefPagine;

    QCheckBox *CheStaDescConti = nullptr;
    QCheckBox *CheNumProtocollo = nullptr;
    QPointer<frmStaRegIvaAltDat> m_altDat;

    friend class frmStaRegIvaAltDat;
    friend class frmStaRegIvaRecupero;
};

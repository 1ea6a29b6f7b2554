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
    explicit FrmStaRegIva(const ContestoLibro &contesto, QWidget *parent = nullptr);
    ~FrmStaRegIva() override;

    bool Carica() override;
    void PassaA() override;

    std::unique_ptr<StRegIva> ogStStampa;

    // The recovery window's reader and print of this window's books.
    void LeggiLibro(const QString &prefisso, LibroRegIva &libro) override;
    EsitoStampa StampaLibroRecupero() override { return AvviaStampaRegIva(); }
    QString PrefissoPagine() const override;

    // Test seam: how one book is printed (the register print class by default).
    std::function<EsitoStampa()> ogLancio;

    void ComStampa_Click() override;
    void OptTipoRegistro_Click(int indice) override;

    void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) override;

    // The print run of one book: margins into the options, the print, the wait for the preview.
    EsitoStampa AvviaStampaRegIva();

    QPointer<frmStaRegIvaAltDat> AltDat() const;

protected:
    // Refused while a print of this window or its loop over the books runs.
    void Form_Unload(bool &annulla) override;
    int TipiRegistro() const override { return 3; }
    bool RegistriMargine() const override { return false; }
    QList<LibroRegIva> LibriConMovimenti() override { return RegIva::CaricaPrefissi(m_ctx, m_sel); }
    QString TestoSenzaMovimenti() const override;
    bool LibroPrefissoValido() const override { return !mbLibroMancante; }
    FinestraAltriDatiRegistro *NuovaFinestraAltriDati() override;
    void MostraLibroAltriDati(const LibroRegIva &libro) override;
    void ErroreCaricamento(const QString &testo) override;
    QString TestoStampaInterrotta() const override;
    void LeggiOpzioniProprie() override;
    void MostraOpzioniProprie() override;

private:
    void CreaControlli();

    bool mbLibroMancante = false;

    QCheckBox *CheStaDescConti = nullptr;
    QCheckBox *CheNumProtocollo = nullptr;

    friend class frmStaRegIvaAltDat;
    friend class frmStaRegIvaRecupero;
};

#pragma once

#include "ElencoIvaPerCassa.h"
#include "FinestraBase.h"
#include "IFinestraGriglia.h"

#include <QString>

class DbConnessioni;
class GrigliaDati;
class IApritoreEleIvaPerCassa;
class QLabel;
class QPushButton;

// "Elenco incassi relativi ad operazioni di iva per cassa": the cash-basis collections and
// payments of one settlement period in a read-only grid, with the open invoices without
// collections and the exempt collections on request, printed through the grid print with
// the window's own title lines. It is opened by the settlement's other data
// (ApriEleIvaPerCassa), which stays disabled until the list closes and calls it back.
class frmEleIvaPerCassa : public FinestraBase, public IFinestraGriglia
{
    Q_OBJECT

public:
    explicit frmEleIvaPerCassa(QWidget *parent = nullptr);
    ~frmEleIvaPerCassa() override;

    // Set by the opener before Mostra.
    QString osKeySec; // the opener's secondary menu key, kept
    IApritoreEleIvaPerCassa *ofrmSelez = nullptr;
    qint16 oiAnno = 0;
    qint16 oiPeriodo = 0; // a month or a quarter; 0 the whole year
    bool obAppo = false;  // a simulation: the working twins plus the real rows without a copy
    QString osMovPnCassaTes, osMovPnCassaIncassi, osMovPnCassaIncDet;
    QString osTipoLiq; // "T" quarterly
    QString osAttivita; // the settlement's VAT activity: the invoices of its books; empty all
    bool obMostraFatNoInc = false;
    bool obMostraIncEse = false;
    // The company database.
    DbConnessioni *ogDb = nullptr;
    QString osConn;

    // Builds the list anew from the members and shows it, or the label when there is nothing
    // to list or the build failed. The first call loads the window.
    void Mostra();

    // The grid print's call-backs: the title lines at each page heading, the account column's
    // fixed width.
    void ListaPer() override;
    double StLarColFissa(int piNumCol) override;

    void ComAnnulla_Click();
    void ComFatNoInc_Click();
    void ComIncEse_Click();
    void ComStampa_Click();

    GrigliaDati *Griglia() const { return dbgRiga; }
    ModelloEleIvaPerCassa &Modello() { return m_elenco.Modello(); }

protected:
    // Closes the list and calls the opener back; refused only while this window's grid prints.
    void Form_Unload(bool &annulla) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void Form_Load();
    void MostraSelezioni();
    void ImpLabNoFat();
    void ImpLabIncEse();
    void ImpostaColonne();
    void AllargaPerLeColonne();
    bool StampaInCorso() const;
    void LasciaStampaGriglia();

    ElencoIvaPerCassa m_elenco;
    bool m_caricata = false;
    GrigliaDati *dbgRiga;
    QLabel *LabNoIncassi;
    // Where the list would stand, why it could not be built: the refusal, not "no collections".
    QLabel *LabRifiuto;
    QPushButton *ComAnnulla;
    QPushButton *comStampa;
    QPushButton *ComFatNoInc;
    QPushButton *ComIncEse;
};

#pragma once

#include "AltriDatiChiuIva.h"
#include "EleIvaPerCassaSql.h"
#include "FinestraBase.h"
#include "IApritoreEleIvaPerCassa.h"

#include <QPointer>
#include <memory>

class CampiAltriDati;
class QComboBox;
class QFrame;
class frmChiuIva;
class frmEleIvaPerCassa;

// "Chiusura IVA", the other data of a settlement run: the lines VP1 to VP30 of the period's
// return with the payment details, shown, completed and confirmed before the settlement is
// printed and stored. Shown without waiting while the settlement window waits disabled; however
// it closes, the settlement window's run goes on from its DopoStampa, which prints and stores
// only what "&Confermi" confirmed.
class frmChiuIvaAltDat : public FinestraBase, public IApritoreEleIvaPerCassa
{
    Q_OBJECT

public:
    explicit frmChiuIvaAltDat(frmChiuIva *chiuIva);
    ~frmChiuIvaAltDat() override;

    // Set by the settlement run before the load.
    std::shared_ptr<scChiuIvaDati> ogChiuIvaDati; // the settlement's own record, not a copy
    QString osTipoSta;                            // "Prova", "Definitiva" or "Ristampa"
    qint16 oiAnno = 0;
    qint16 oiPeriodo = 0;
    bool obAppo = false; // a trial that simulated: the cash-basis tables are the working twins
    QString osMovPnCassaTes = EleIvaPerCassaSql::TabTes;
    QString osMovPnCassaIncassi = EleIvaPerCassaSql::TabIncassi;
    QString osMovPnCassaIncDet = EleIvaPerCassaSql::TabIncDet;
    double odImpostaMarg = 0;
    bool obNoCalc1921 = false;
    bool obStampa1921Nota = false;
    bool obTenerConto = false;
    bool obFigureConservate = false; // a reprint that shows the figures its definitive kept
    QString osKeySec;

    void Form_Load();
    AltriDatiChiuIva &Modello() { return *m_modello; }
    // True from the moment the window starts to unload.
    bool InScarico() const { return m_inScarico; }

    void DopoMostraEleIvaPerCassa() override;
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int keyCode, int shift) override;
    void Combo_Click(int scelta);
    void CheAbilVP16_Click(bool spuntato);
    void ComConfermi_Click();
    void ComAnnulla_Click();
    void ComEleIvaPerCassa_Click();
    void ComHlp_Click(int indice);
    QPointer<frmEleIvaPerCassa> Lista() const { return m_lista; }

protected:
    void Form_Unload(bool &annulla) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaControlli();
    // The model's state onto the widgets, and the texts typed back into the model.
    void Dipingi();
    void LeggiCampi();
    void Mostra(const QStringList &messaggi);

    frmChiuIva *m_chiuIva;
    QFrame *Frame1 = nullptr;
    QComboBox *Combo182 = nullptr;
    std::unique_ptr<CampiAltriDati> m_campi;
    std::unique_ptr<AltriDatiChiuIva> m_modello;
    QPointer<frmEleIvaPerCassa> m_lista;
    bool m_inScarico = false;
};

#pragma once

#include "ContestoStaIvaCassa.h"
#include "FinestraPrincipale.h"
#include "IFinestraStampa.h"

#include <QDate>
#include <QMap>
#include <memory>

namespace IvaPerCassa
{
struct RichiestaIvaCassa;
}

class MotoreSitCassa;
class OpzSta;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;
class StaIvaCassa;

// "Stampa situazione fatture iva per cassa": prints the situation of the cash-basis invoices at
// the end of a year or at the current date it proposes. When the situation date reaches the
// first day the cash-basis update has not processed, the print first brings the register up to
// that date on the working twins, by simulating the engine once for the invoices over the span
// and then day by day; the twins are emptied and the simulation marks cleared afterwards on
// every way out. The simulation holds the twins' lock (AggioIva::ChiaveBloccoGemelle) and, shared,
// the progressives' (AggioIva::BloccaLetturaProgressivi) for its whole run, and the window refuses
// to close or to start again meanwhile.
class frmStaIvaCassa : public FinestraPrincipale, public IFinestraStampa
{
    Q_OBJECT

public:
    explicit frmStaIvaCassa(const ContestoStaIvaCassa &contesto, QWidget *parent = nullptr);
    ~frmStaIvaCassa() override;

    bool Carica() override;
    bool HaMenuFrm() const override { return false; }
    void PassaA() override;
    void VisStaAttuale() override;
    QWidget *Finestra() override { return this; }

    // The engine the window calls; the program's by default.
    void ImpostaMotore(std::unique_ptr<MotoreSitCassa> motore);
    MotoreSitCassa &Motore() { return *m_motore; }

    void CercaDatiUltAgg();
    void ComStampa_Click() override;
    void cmdStaVid_Click();
    void comSceStam_Click();
    void ComChiudi_Click();
    void ComHlp_Click(int indice);
    void TimChiudi_Timer();
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int keyCode, int shift) override;

    // The window's print options (loaded at load, edited by the destination dialog) and its
    // print class (created on the first print, kept until the window closes).
    std::unique_ptr<OpzSta> mgOpzSta;
    std::unique_ptr<StaIvaCassa> mgStaIvaCassa;
    bool mbFattoVis = false;
    QDate mtDataPriNonAgg;
    QDate mtDataCorr;
    // True while the print button's work runs (simulation and print).
    bool InLavoro() const { return InRichiesta(); }

protected:
    // Refused while the print button's work runs.
    void Form_Unload(bool &annulla) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaControlli();
    int Msg(const QString &testo, const std::optional<QString> &titolo = std::nullopt);
    // Steps 7 to 9 of the print: emptying, simulation and print; the caller cleans up.
    void Elabora(const QDate &situazione, qint16 anno);
    bool Simula(const QDate &situazione);
    // The first day the cash-basis update has not processed, into mtDataPriNonAgg and its label;
    // the search's error, empty when it ran.
    QString LeggiPrimaDataNonAgg();
    // The span's invoice run, then the day runs; the errors of all of them.
    QString SimulaGiorni(IvaPerCassa::RichiestaIvaCassa &rq, const QDate &situazione, QString ultAgg);
    void StampaSituazione(qint16 anno);
    // Empties the working twins and clears the simulation marks, whatever fails.
    void Ripulisci();
    void Blocca(bool blocca);

    ContestoStaIvaCassa m_ctx;
    std::unique_ptr<MotoreSitCassa> m_motore;
    QString msCaption;
    bool mbChiusura = false;

    QLabel *LabDataUltAgg = nullptr;
    QLabel *LabDataPriNonAgg = nullptr;
    QLabel *LabDataCorrente = nullptr;
    QLabel *labStaAttuale = nullptr;
    QPushButton *ComHlp20 = nullptr;
    QMap<int, QRadioButton *> OptSituazioneA;
    QMap<int, QRadioButton *> OptOrdinamento;
    QCheckBox *CheAnniPrec = nullptr;
    QCheckBox *CheSoloScaduti = nullptr;
    QCheckBox *CheAcquisti = nullptr;
    QCheckBox *CheVendite = nullptr;
    QWidget *picElab = nullptr;
    QLineEdit *txtInElab = nullptr;
    QTimer *TimChiudi = nullptr;
};

#pragma once

#include "IStampaInCorso.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The print-progress window: the title of the running print, the page being printed and the
// button that asks the job to stop. It also answers the engine's request for the e-mail
// login while a print is being sent.
class frmStampaInCorso : public QWidget, public IStampaInCorso
{
    Q_OBJECT

public:
    explicit frmStampaInCorso(QWidget *parent = nullptr);
    ~frmStampaInCorso() override;

    static frmStampaInCorso &Istanza();
    static frmStampaInCorso *IstanzaEsistente();

    // The print class's set-up before the job starts: captions, page label "000", the job.
    void PreparaPerStampa(const QString &psTitolo, Stampa *pgStampa);
    // The job is being released.
    void LasciaStampa(const Stampa *pgStampa);

    // IStampaInCorso
    void ImpostaStampa(Stampa *pgStampa) override;
    void MostraPagina(int piPagina) override;
    bool ChiediEmailLogPwd() override;
    void Chiudi() override;

    void ComSTampa_Click();

    Stampa *ogStampa = nullptr;
    QString osRisVidKey;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *lblStamp;
    QLabel *LblPrePag;
    QLabel *LblPag;
    QPushButton *ComSTampa;
    QLabel *PicBrelto;
};

#pragma once

#include "FinestraBase.h"
#include "VistaElab.h"

class QLabel;
class QProgressBar;
class QFrame;

// The progress window: the phase caption, the count done "di" the total and a bar. The program
// never writes it: it hands it to a progress object (AvanzElab), which fills it.
class frmInElab : public FinestraBase, public VistaElab
{
    Q_OBJECT

public:
    explicit frmInElab(QWidget *parent = nullptr);

    // The program's single progress window, created on first use and again once unloaded.
    static frmInElab *Istanza();

    void MostraElab() override;
    void FaseElab(const QString &caption, qint32 totale) override;
    void AvanzaElab(qint32 fatti) override;
    void ChiudiElab() override;

private:
    void Form_Load();

    QFrame *m_pic;
    QLabel *m_labMsg;
    QLabel *m_labFatti;
    QLabel *m_labDi;
    QLabel *m_labDaFare;
    QProgressBar *m_bar;
};

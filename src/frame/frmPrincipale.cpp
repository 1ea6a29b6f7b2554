#include "frmPrincipale.h"

#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Twips.h"
#include "mainStLumbraChiusura.h"

#include <QLabel>
#include <QTimer>

frmPrincipale::frmPrincipale(std::function<void()> allaFine) : m_allaFine(std::move(allaFine))
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(QStringLiteral("Form Principale del programma"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setGeometry(Twips::Px(4575), Twips::Px(3885), Twips::Px(4095), Twips::Px(615));

    TimVarie = new QTimer(this);
    TimVarie->setObjectName(QStringLiteral("TimVarie"));
    TimVarie->setInterval(1);
    timChiudi = new QTimer(this);
    timChiudi->setObjectName(QStringLiteral("timChiudi"));
    timChiudi->setInterval(1);
    connect(TimVarie, &QTimer::timeout, this, &frmPrincipale::timVarie_Timer);
    connect(timChiudi, &QTimer::timeout, this, &frmPrincipale::TimChiudi_Timer);

    lblChiusura = new QLabel(QStringLiteral("Chiusura in corso"), this);
    lblChiusura->setObjectName(QStringLiteral("lblChiusura"));
    lblChiusura->setFrameShape(QFrame::Box);
    lblChiusura->setAlignment(Qt::AlignCenter);
    QFont f = lblChiusura->font();
    f.setPointSize(24);
    f.setBold(true);
    lblChiusura->setFont(f);
    // The label takes the size its text needs at this machine's fonts, and the window grows to
    // hold it whole (never below its designed size).
    const QSize serve = lblChiusura->sizeHint().expandedTo(size());
    resize(serve);
    lblChiusura->setGeometry(0, 0, serve.width(), serve.height());
}

frmPrincipale::~frmPrincipale()
{
    if (ggFormPrinc == this)
        ggFormPrinc = nullptr;
}

frmPrincipale *frmPrincipale::Carica(std::function<void()> allaFine)
{
    auto *f = new frmPrincipale(std::move(allaFine));
    Forms::Registra(f);
    ggFormPrinc = f;
    f->Form_Load();
    return f;
}

void frmPrincipale::Form_Load()
{
    obRiprova = true;
    oiTmpAttesa = 3000;
}

void frmPrincipale::Scarica()
{
    TimVarie->stop();
    timChiudi->stop();
    hide();
    Forms::Rimuovi(this);
    if (ggFormPrinc == this)
        ggFormPrinc = nullptr;
    const auto allaFine = m_allaFine;
    deleteLater();
    if (allaFine)
        allaFine();
}

void frmPrincipale::TimChiudi_Timer()
{
    timChiudi->stop();
    const int chiudi = oiChiudi;
    int piChiudi = oiChiudi;
    if (mainStLumbra::TentaChiusura(piChiudi))
        return;
    oiChiudi = chiudi;
    timChiudi->setInterval(oiTmpAttesa);
    timChiudi->start();
}

void frmPrincipale::timVarie_Timer()
{
    TimVarie->stop();
    if (oiFlagVarie == 1) {
        const int i = FunVarie::IndiceForm(osNomeForm);
        if (i > 0) {
            if (QWidget *w = Forms::Finestra(i)) {
                w->raise();
                w->activateWindow();
            }
            return;
        }
    }
    oiFlagVarie = 0;
}

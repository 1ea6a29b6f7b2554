#include "FrmStampaLista.h"

#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "StatoStampa.h"
#include "modHTMLHelp.h"

#include <QCloseEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(OpzSta &, QWidget *)> FrmStampaLista::ApriSceltaStam;

namespace
{

FontSta FontIniziale()
{
    FontSta f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    return f;
}

FontSta FontDaCodice(const QFont &pgFont)
{
    FontSta f;
    f.Name = pgFont.family();
    f.Size = pgFont.pointSizeF() > 0 ? pgFont.pointSizeF() : 10;
    f.Bold = pgFont.bold();
    f.Italic = pgFont.italic();
    f.Underline = pgFont.underline();
    f.Strikethrough = pgFont.strikeOut();
    return f;
}

QRadioButton *Opzione(const QString &psNome, const QString &psCaption, QWidget *pgPadre)
{
    auto *o = new QRadioButton(psCaption, pgPadre);
    o->setObjectName(psNome);
    return o;
}
} // namespace

FrmStampaLista::FrmStampaLista(const QString &psCaption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(psCaption);

    fraOrientamento = new QGroupBox(QStringLiteral("Orientamento"), this);
    fraOrientamento->setObjectName(QStringLiteral("fraOrientamento"));
    OptOrientamento[0] =
        Opzione(QStringLiteral("OptOrientamento(0)"), QStringLiteral("Orizzontale"), fraOrientamento);
    OptOrientamento[1] =
        Opzione(QStringLiteral("OptOrientamento(1)"), QStringLiteral("Verticale"), fraOrientamento);
    OptOrientamento[1]->setChecked(true);
    auto *lo = new QVBoxLayout(fraOrientamento);
    lo->addWidget(OptOrientamento[0]);
    lo->addWidget(OptOrientamento[1]);

    FraTipSta = new QGroupBox(QStringLiteral("Stampa "), this);
    FraTipSta->setObjectName(QStringLiteral("FraTipSta"));
    OptTipsta[0] =
        Opzione(QStringLiteral("OptTipsta(0)"), QStringLiteral("Solo le colonne visibili"), FraTipSta);
    OptTipsta[1] = Opzione(QStringLiteral("OptTipsta(1)"), QStringLiteral("Tutte le colonne "), FraTipSta);
    OptTipsta[1]->setChecked(true);
    auto *lt = new QVBoxLayout(FraTipSta);
    lt->addWidget(OptTipsta[0]);
    lt->addWidget(OptTipsta[1]);

    auto bottone = [this](const QString &psNome, const QString &psCaption) {
        auto *b = new QPushButton(psCaption, this);
        b->setObjectName(psNome);
        b->setAutoDefault(false);
        return b;
    };
    CmdSceFont = bottone(QStringLiteral("CmdSceFont"), QStringLiteral("Scegli Font"));
    comSceStam = bottone(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Stampante"));
    CmdStampa = bottone(QStringLiteral("CmdStampa"), QStringLiteral("&STAMPA"));
    CmdEsci = bottone(QStringLiteral("CmdEsci"), QStringLiteral("&ESCI"));

    labStaAttuale = new QLabel(QStringLiteral("Stampante attuale:"), this);
    labStaAttuale->setObjectName(QStringLiteral("labStaAttuale"));
    labStaAttuale->setFrameShape(QFrame::Box);
    labStaAttuale->setAlignment(Qt::AlignCenter);
    labStaAttuale->setWordWrap(true);
    labStaAttuale->setMinimumHeight(40);

    mColonnaBottoni = new QVBoxLayout;
    mColonnaBottoni->addWidget(CmdSceFont);
    mColonnaBottoni->addWidget(comSceStam);
    mColonnaBottoni->addStretch();
    auto *alto = new QHBoxLayout;
    alto->addWidget(fraOrientamento, 2);
    alto->addWidget(FraTipSta, 3);
    alto->addLayout(mColonnaBottoni, 2);

    auto *basso = new QHBoxLayout;
    basso->addStretch();
    basso->addWidget(CmdStampa);
    basso->addSpacing(24);
    basso->addWidget(CmdEsci);
    basso->addStretch();

    // As large as its controls need (its designed 7365 x 3870 twips left half of it empty).
    auto *tutto = new QVBoxLayout(this);
    tutto->setSizeConstraint(QLayout::SetFixedSize);
    tutto->addLayout(alto);
    tutto->addWidget(labStaAttuale);
    tutto->addLayout(basso);

    connect(CmdSceFont, &QPushButton::clicked, this, [this] { CmdSceFont_Click(); });
    connect(comSceStam, &QPushButton::clicked, this, [this] { comSceStam_Click(); });
    connect(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    connect(CmdEsci, &QPushButton::clicked, this, [this] { CmdEsci_Click(); });
}

void FrmStampaLista::CaricaComune()
{
    mgFontGrid = FontIniziale();
    VisStaAttuale();
}

void FrmStampaLista::VisStaAttuale()
{
    labStaAttuale->setText(OpzStaGrid().DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FrmStampaLista::CmdSceFont_Click()
{
    // Every opening starts from Arial 10; a cancel leaves the font as it was.
    QFontDialog codFont(this);
    codFont.setObjectName(QStringLiteral("codFont"));
    codFont.setWindowTitle(QStringLiteral("Scegliere il font per la stampa"));
    QFont iniziale(QStringLiteral("Arial"));
    iniziale.setPointSize(10);
    codFont.setCurrentFont(iniziale);
    if (codFont.exec() == QDialog::Accepted)
        mgFontGrid = FontDaCodice(codFont.selectedFont());
}

void FrmStampaLista::comSceStam_Click()
{
    OpzSta &o = OpzStaGrid();
    o.ImpostaDefault(OpzSta::Stampante, true);
    if (ApriSceltaStam)
        ApriSceltaStam(o, this);
    VisStaAttuale();
}

void FrmStampaLista::CmdEsci_Click()
{
    close();
}

int FrmStampaLista::Orientamento() const
{
    if (OptOrientamento[0]->isChecked())
        return 2;
    if (OptOrientamento[1]->isChecked())
        return 1;
    return -1;
}

QString FrmStampaLista::TipoSta() const
{
    if (OptTipsta[0]->isChecked())
        return QStringLiteral("V");
    if (OptTipsta[1]->isChecked())
        return QStringLiteral("T");
    return QString();
}

bool FrmStampaLista::StampaInCorso()
{
    if (giStaAtt != 1)
        return false;
    MessaggiStampe::MsgSistema(QString(), QStringLiteral("Si può lanciare solo una stampa alla volta"),
                               QMessageBox::NoIcon);
    return true;
}

bool FrmStampaLista::SceltaCompleta(int &piOrientamento, QString &psTipoSta)
{
    piOrientamento = Orientamento();
    psTipoSta = TipoSta();
    if (piOrientamento == -1 && fraOrientamento->isEnabled()) {
        MessaggiStampe::MsgSistema(QString(), QStringLiteral("Scegliere un' orientamento"),
                                   QMessageBox::NoIcon);
        OptOrientamento[0]->setFocus();
        return false;
    }
    if (psTipoSta.isEmpty() && FraTipSta->isEnabled()) {
        MessaggiStampe::MsgSistema(QString(), QStringLiteral("Scegliere un tipo di stampa"),
                                   QMessageBox::NoIcon);
        OptTipsta[0]->setFocus();
        return false;
    }
    return true;
}

void FrmStampaLista::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close the dialog by itself: "&ESCI" does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        int tasto = 112;
        const int maiusc = (event->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                           (event->modifiers() & Qt::ControlModifier ? 2 : 0) |
                           (event->modifiers() & Qt::AltModifier ? 4 : 0);
        if (modHTMLHelp::TastoAiuto(tasto, maiusc, this))
            return;
    }
    QDialog::keyPressEvent(event);
}

void FrmStampaLista::closeEvent(QCloseEvent *event)
{
    event->accept();
    GlobaliStampa::Attuale().ChiediChiusura();
}

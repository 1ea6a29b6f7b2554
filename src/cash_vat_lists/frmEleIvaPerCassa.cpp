#include "frmEleIvaPerCassa.h"

#include "AziendaUtilFinestre.h"
#include "ContestoMenu.h"
#include "CorniceFinestra.h"
#include "FrmStampaGrid.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GrigliaDati.h"
#include "IApritoreEleIvaPerCassa.h"
#include "PulsanteACapo.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "StileSta.h"
#include "Twips.h"
#include "UtStampaGrid.h"
#include "UtilComuni.h"
#include "frmMsgCom.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <algorithm>
#include <exception>

namespace
{

constexpr int ContestoAiuto = 44820;

QRect Area(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(Twips::Px(sinistra), Twips::Px(alto), Twips::Px(larghezza), Twips::Px(altezza));
}

// The headings without the style's margins, as in the designed grid: in the designed widths (the
// print's too) those margins cut a heading such as "Causale".
class StileTestata : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metrica, const QStyleOption *opzione, const QWidget *widget) const override
    {
        if (metrica == PM_HeaderMargin)
            return 0;
        return QProxyStyle::pixelMetric(metrica, opzione, widget);
    }
};

} // namespace

frmEleIvaPerCassa::frmEleIvaPerCassa(QWidget *parent)
    : FinestraBase(QStringLiteral("frmEleIvaPerCassa"), parent)
{
    setWindowTitle(QStringLiteral("Elenco incassi relativi ad operazioni di iva per cassa"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    move(Twips::Px(510), Twips::Px(615));
    resize(Twips::Px(11250), Twips::Px(8235));

    auto etichetta = [this](const QString &nome, const QString &testo, const QRect &area) {
        auto *l = new QLabel(testo, this);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Right-aligned: a caption wider than designed grows to the left, never cut; one taller
        // than designed grows around its middle.
        QRect r = area;
        r.setLeft(std::min(r.left(), r.right() + 1 - l->sizeHint().width()));
        const int alto = std::max(0, l->sizeHint().height() - r.height());
        r.adjust(0, -alto / 2, 0, alto - alto / 2);
        l->setGeometry(r);
        return l;
    };
    auto campo = [this](int indice, const QRect &area) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
        t->setGeometry(area);
        t->setEnabled(false);
        return t;
    };
    etichetta(QStringLiteral("Label1(2)"), QStringLiteral("Anno:"), Area(3000, 180, 555, 195));
    campo(10, Area(3660, 120, 735, 285));
    etichetta(QStringLiteral("Label1(6)"), QStringLiteral("Periodo:"), Area(4980, 180, 675, 195));
    campo(20, Area(5700, 120, 555, 285));

    dbgRiga = new GrigliaDati(this);
    dbgRiga->setObjectName(QStringLiteral("dbgRiga"));
    dbgRiga->setGeometry(Area(60, 540, 8775, 1575));
    dbgRiga->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One text line per row in the grid's designed font size, as the designed widths expect: a
    // face with the design's metrics (those of Arial), since the widths of the columns are the
    // print's too and cannot follow a wider face.
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPointSizeF(8);
    dbgRiga->setFont(carattere);
    dbgRiga->setWordWrap(false);
    dbgRiga->verticalHeader()->hide();
    auto *stile = new StileTestata;
    stile->setParent(this);
    dbgRiga->horizontalHeader()->setStyle(stile);
    dbgRiga->verticalHeader()->setDefaultSectionSize(dbgRiga->fontMetrics().height() + 4);
    dbgRiga->setModel(&m_elenco.Modello());

    LabNoIncassi = new QLabel(QStringLiteral("Non ci sono incassi per Iva per Cassa"), this);
    LabNoIncassi->setObjectName(QStringLiteral("LabNoIncassi"));
    LabNoIncassi->setGeometry(Area(960, 2760, 8655, 435));
    LabNoIncassi->setAlignment(Qt::AlignCenter);
    LabNoIncassi->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    LabNoIncassi->setFont(QFont(QStringLiteral("MS Sans Serif"), 18, QFont::Bold));
    LabNoIncassi->hide();

    LabRifiuto = new QLabel(this);
    LabRifiuto->setObjectName(QStringLiteral("LabRifiuto"));
    LabRifiuto->setGeometry(Area(60, 540, 8775, 1575));
    LabRifiuto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabRifiuto->setWordWrap(true);
    LabRifiuto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabRifiuto->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    LabRifiuto->hide();

    auto pulsante = [this](const QString &nome, const QString &caption, const QRect &area,
                           void (frmEleIvaPerCassa::*azione)()) {
        QPushButton *p = new PulsanteACapo(caption, this);
        p->setObjectName(nome);
        p->setGeometry(area);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    ComAnnulla = pulsante(QStringLiteral("ComAnnulla"), QStringLiteral("&Esci"), Area(3060, 7380, 1335, 795),
                          &frmEleIvaPerCassa::ComAnnulla_Click);
    comStampa = pulsante(QStringLiteral("comStampa"), QStringLiteral("&Stampa"), Area(4980, 7380, 855, 795),
                         &frmEleIvaPerCassa::ComStampa_Click);
    ComFatNoInc = pulsante(QStringLiteral("ComFatNoInc"), QStringLiteral("&Mostra fatture senza incassi"),
                           Area(6420, 7380, 1335, 795), &frmEleIvaPerCassa::ComFatNoInc_Click);
    ComIncEse = pulsante(QStringLiteral("ComIncEse"), QStringLiteral("Mostra incassi &Esenti"),
                         Area(8280, 7380, 1335, 795), &frmEleIvaPerCassa::ComIncEse_Click);
    // "&Stampa" is the window's cancel button: Escape presses it.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, comStampa, &QPushButton::click);

    CollegaTxt();
}

frmEleIvaPerCassa::~frmEleIvaPerCassa()
{
    LasciaStampaGriglia();
}

// ---- load and the list ----------------------------------------------------------------------

void frmEleIvaPerCassa::Form_Load()
{
    m_caricata = true;
    MostraSelezioni();
    setProperty("HelpContextID", ContestoAiuto);
    AziendaUtil::InizioLoadForm(this, false);
    AziendaUtil::FineLoadForm(this);
}

void frmEleIvaPerCassa::MostraSelezioni()
{
    Txt(10)->setText(QString::number(oiAnno));
    Txt(20)->setText(QString::number(oiPeriodo));
    ImpLabNoFat();
    ImpLabIncEse();
}

void frmEleIvaPerCassa::Mostra()
{
    // The year, the period and the captions always follow the members, also when the opener
    // sets them again on a list already open.
    if (!m_caricata)
        Form_Load();
    else
        MostraSelezioni();
    FunVarie::Clessidra(true);
    EleIvaPerCassaSql &s = m_elenco.ogSql;
    s.oiAnno = oiAnno;
    s.oiPeriodo = oiPeriodo;
    s.osTipoLiq = osTipoLiq;
    s.osAttivita = osAttivita;
    s.obAppo = obAppo;
    s.osMovPnCassaTes = osMovPnCassaTes;
    s.osMovPnCassaIncassi = osMovPnCassaIncassi;
    s.osMovPnCassaIncDet = osMovPnCassaIncDet;
    s.obMostraFatNoInc = obMostraFatNoInc;
    s.obMostraIncEse = obMostraIncEse;
    m_elenco.Modello().ImpostaMaschera(gsFmtImpZero);

    QString errore;
    const ElencoIvaPerCassa::Esito esito =
        ogDb ? m_elenco.Costruisci(*ogDb, osConn, &errore) : ElencoIvaPerCassa::Esito::Errore;
    if (!ogDb)
        errore = QStringLiteral("Database dell'azienda non aperto");
    // A failed build leaves nothing to show and nothing to print, and says why where the list stands.
    const bool righe = esito == ElencoIvaPerCassa::Esito::ConMovimenti;
    const bool rifiutato = esito == ElencoIvaPerCassa::Esito::Errore;
    LabRifiuto->setText(rifiutato ? errore : QString());
    LabRifiuto->setVisible(rifiutato);
    LabNoIncassi->setVisible(esito == ElencoIvaPerCassa::Esito::Vuoto);
    dbgRiga->setVisible(righe);
    if (righe)
        ImpostaColonne();
    FunVarie::Clessidra(false);
    if (esito == ElencoIvaPerCassa::Esito::Errore)
        frmMsgCom::MsgErrfrm(errore);
}

void frmEleIvaPerCassa::ImpostaColonne()
{
    const double fattore = m_odRisVidVal > 0 ? m_odRisVidVal : 1;
    const QList<ColonnaEleIvaPerCassa> &colonne = ModelloEleIvaPerCassa::Colonne();
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaEleIvaPerCassa &c = colonne.at(i);
        GrigliaDati::Colonna impostazione;
        impostazione.Caption = c.caption;
        if (c.tipo == ColonnaEleIvaPerCassa::Importo) {
            impostazione.Alignment = GrigliaDati::Destra;
            impostazione.NumberFormat = gsFmtImpZero;
        }
        dbgRiga->ImpostaColonna(i, impostazione);
        if (c.larghezza > 0)
            dbgRiga->setColumnWidth(i, Twips::Px(c.larghezza * fattore));
        if (!c.visibile)
            dbgRiga->setColumnHidden(i, true);
    }
    // A row keeps some room above and below its text, off the grid lines, in the scaled font.
    dbgRiga->verticalHeader()->setDefaultSectionSize(dbgRiga->fontMetrics().height() +
                                                     Twips::Px(90 * fattore));
    AllargaPerLeColonne();
}

void frmEleIvaPerCassa::AllargaPerLeColonne()
{
    // The grid spans the window: the window grows until every column is in view, as far as the
    // screen allows, and moves left when it would pass the screen's edge.
    const int serve = dbgRiga->horizontalHeader()->length() + 2 * dbgRiga->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgRiga);
    if (serve <= width())
        return;
    // The frame a window manager gives it counts, its borders included.
    const QRect utile = CorniceFinestra::AreaUtile(this);
    resize(std::max(width(), std::min(serve, CorniceFinestra::DimensioneMassima(this).width())), height());
    const QRect fuori = geometry().marginsAdded(CorniceFinestra::Margini(this));
    if (fuori.right() > utile.right())
        CorniceFinestra::SpostaCornice(
            this, QPoint(std::max(utile.left(), utile.right() + 1 - fuori.width()), fuori.top()));
}

void frmEleIvaPerCassa::resizeEvent(QResizeEvent *evento)
{
    FinestraBase::resizeEvent(evento);
    // The grid spans the window's width, from just below the year to just above the buttons.
    const QLineEdit *anno = Txt(10);
    const int sotto = anno->y() + anno->height();
    const int margine = Twips::Px(30 * (m_odRisVidVal > 0 ? m_odRisVidVal : 1));
    dbgRiga->setGeometry(0, sotto + margine, width(), ComAnnulla->y() - sotto - margine);
    LabRifiuto->setGeometry(dbgRiga->geometry().marginsRemoved(QMargins(margine, 0, margine, 0)));
}

// ---- buttons --------------------------------------------------------------------------------

void frmEleIvaPerCassa::ImpLabNoFat()
{
    ComFatNoInc->setText(obMostraFatNoInc ? QStringLiteral("&Nascondi fatture senza incassi")
                                          : QStringLiteral("&Mostra fatture senza incassi"));
}

void frmEleIvaPerCassa::ImpLabIncEse()
{
    ComIncEse->setText(obMostraIncEse ? QStringLiteral("Nascondi incassi &Esenti")
                                      : QStringLiteral("Mostra incassi &Esenti"));
}

void frmEleIvaPerCassa::ComFatNoInc_Click()
{
    obMostraFatNoInc = !obMostraFatNoInc;
    ImpLabNoFat();
    Mostra();
}

void frmEleIvaPerCassa::ComIncEse_Click()
{
    obMostraIncEse = !obMostraIncEse;
    ImpLabIncEse();
    Mostra();
}

void frmEleIvaPerCassa::ComAnnulla_Click()
{
    close();
}

void frmEleIvaPerCassa::ComStampa_Click()
{
    if (dbgRiga->isHidden()) {
        frmMsgCom::msgCom(QStringLiteral("Ricercare dei dati prima di effettuare la stampa"));
        return;
    }
    UtStampaGrid::gsDirTempGrid = UtilComuni::TestoStampa();
    // Without the menu the print goes out under an empty terminal code.
    const QString terminale = ContestoMenu::Terminale();
    UtStampaGrid::gsTerminaleGrid = terminale;
    UtStampaGrid::gbListaPer = true;
    UtStampaGrid::ggFormGrid = this;
    UtStampaGrid::ggGrigliaSta = dbgRiga;
    UtStampaGrid::StampaGriglia(&m_elenco.Modello(), QStringLiteral("OpRilIvaVer"), true, 0, -2, QString(),
                                -1, -1, QStringLiteral("NoTitolo"), 0, -1, 0, 0);
}

// ---- the grid print's call-backs ------------------------------------------------------------

void frmEleIvaPerCassa::ListaPer()
{
    if (UtStampaGrid::gsFaseStaGrid.compare(QStringLiteral("PT"), Qt::CaseInsensitive) != 0 ||
        !UtStampaGrid::ggStaGrid)
        return;
    Stampa &s = *UtStampaGrid::ggStaGrid;
    const QString stile = s.osStileAtt();
    const bool grassetto = s.Stile(stile).ogFont.Bold;
    s.Stile(stile).ogFont.Bold = true;
    s.SelStile(stile);

    s.odPosIni = 0;
    s.odPosFin = 0;
    s.osAllin = QStringLiteral("C");
    UtStampaGrid::StampaTestoBanda(s,
                                   QStringLiteral("Elenco incassi relativi ad operazioni di Iva per cassa"));
    s.NuovaRiga();
    s.odPosIni = 0;
    s.odPosFin = 50;
    UtStampaGrid::StampaTestoBanda(s, QStringLiteral("Anno: ") + Txt(10)->text());
    s.odPosIni = 51;
    s.odPosFin = 0;
    s.osAllin = QStringLiteral("S");
    UtStampaGrid::StampaTestoBanda(s, QStringLiteral("Periodo: ") + Txt(20)->text());
    s.NuovaRiga();
    s.NuovaRiga();

    s.Stile(stile).ogFont.Bold = grassetto;
    s.SelStile(stile);
}

double frmEleIvaPerCassa::StLarColFissa(int piNumCol)
{
    if (piNumCol != 6)
        return 0;
    // The account column "ClieForn": 18, or the width of an account code (group-mastro-conto) in
    // the print's font when wider (18,05 mm at the dialog's Arial 10), so that the print never
    // shortens the code.
    const double codice =
        UtStampaGrid::ggStaGrid ? UtStampaGrid::ggStaGrid->LarTesto(QStringLiteral("00-00-0000")) : 0;
    return std::max(18.0, codice);
}

// ---- unload ---------------------------------------------------------------------------------

bool frmEleIvaPerCassa::StampaInCorso() const
{
    return giStaAtt == 1 && UtStampaGrid::ggFormGrid == this;
}

void frmEleIvaPerCassa::LasciaStampaGriglia()
{
    // The grid print dialog would print this window's grid: it goes with the window.
    if (UtStampaGrid::ggFormGrid != this)
        return;
    FrmStampaGrid::Scarica();
    UtStampaGrid::ggFormGrid = nullptr;
    UtStampaGrid::ggGrigliaSta = nullptr;
    UtStampaGrid::ggRecGrid = nullptr;
}

void frmEleIvaPerCassa::Form_Unload(bool &annulla)
{
    // The grid print calls this window back until its job ends.
    if (StampaInCorso()) {
        frmMsgCom::msgCom(
            QStringLiteral("Stampa in corso: attendere la fine della stampa prima di chiudere la "
                           "finestra"));
        annulla = true;
        return;
    }
    LasciaStampaGriglia();
    m_elenco.Chiudi();
    if (IApritoreEleIvaPerCassa *apritore = ofrmSelez) {
        ofrmSelez = nullptr;
        try {
            apritore->DopoMostraEleIvaPerCassa();
        } catch (const std::exception &) {
            // The list closes all the same.
        }
    }
}

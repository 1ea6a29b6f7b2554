#include "frmReIvaAltDatMarg.h"

#include "AziendaUtilFinestre.h"
#include "DbRecordset.h"
#include "FrmRegIvaMargine.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const qint32 ContestoAiuto = 50355;
} // namespace

frmReIvaAltDatMarg::frmReIvaAltDatMarg(FrmRegIvaMargine *registro)
    : FinestraBase(QStringLiteral("frmReIvaAltDatMarg")), m_registro(registro)
{
    setWindowTitle(QStringLiteral("Registri IVA Beni Usati"));
    // No close box: the two buttons are the only ways back into the loop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    HelpContextID = ContestoAiuto;
    auto *l = new QVBoxLayout(this);
    // As large as what it shows: the loop sets the book's caption and hides parts of the window
    // after its load.
    l->setSizeConstraint(QLayout::SetFixedSize);
    m_labPrefisso = new QLabel(QStringLiteral("Stampa Registro ......"), this);
    m_labPrefisso->setObjectName(QStringLiteral("LabPrefisso"));
    QFont f = m_labPrefisso->font();
    f.setPointSizeF(13.5);
    m_labPrefisso->setFont(f);
    l->addWidget(m_labPrefisso);

    m_picNumPag = new QWidget(this);
    m_picNumPag->setObjectName(QStringLiteral("PicNumPag"));
    auto *lp = new QHBoxLayout(m_picNumPag);
    lp->addWidget(new QLabel(QStringLiteral("Numero prima pagina:"), m_picNumPag));
    auto *t20 = new QLineEdit(m_picNumPag);
    t20->setObjectName(QStringLiteral("Txt(20)"));
    lp->addWidget(t20);
    l->addWidget(m_picNumPag);

    auto *lb = new QHBoxLayout;
    auto *stampa = new QPushButton(QStringLiteral("&Stampa"), this);
    stampa->setObjectName(QStringLiteral("ComStampa"));
    auto *passa = new QPushButton(QStringLiteral("&Passa a registro successivo"), this);
    passa->setObjectName(QStringLiteral("ComPassa"));
    stampa->setAutoDefault(false);
    passa->setAutoDefault(false);
    connect(stampa, &QPushButton::clicked, this, &frmReIvaAltDatMarg::ComStampa_Click);
    connect(passa, &QPushButton::clicked, this, &frmReIvaAltDatMarg::ComPassa_Click);
    lb->addWidget(stampa);
    lb->addWidget(passa);
    l->addLayout(lb);
    CollegaTxt();
}

std::optional<qint32> frmReIvaAltDatMarg::UltimaPagina() const
{
    const ContestoRegIva &ctx = m_registro->Contesto();
    const SelRegIva &sel = m_registro->Sel();
    DbRecordset rs;
    const QString h =
        rs.Apri(ctx.Db(), ctx.Conn(),
                QStringLiteral("SELECT UltPagRegistro FROM LibriIva WHERE Anno = ? AND TipoReg = ?"
                               " AND Pref = ?"),
                {Variant(double(UtilComuni::AInteger(Variant(m_registro->Txt(30)->text())))),
                 Variant(sel.gsTipoRegistro), Variant(sel.gsPrefCorr)});
    if (h.isEmpty()) {
        ctx.Errore(rs.UltimoErrore());
        return std::nullopt;
    }
    std::optional<qint32> pagina;
    if (!rs.Vuoto(h))
        pagina = UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltPagRegistro")));
    rs.Chiudi(h);
    return pagina;
}

void frmReIvaAltDatMarg::Carica()
{
    oiNohelp = 0;
    AziendaUtil::InizioLoadForm(this, false);
    SelRegIva &sel = m_registro->Sel();
    oiSalta = 0;
    if (m_registro->NumeraPagine()) {
        m_picNumPag->setVisible(true);
        sel.giNumPagReg = -1;
        if (sel.giTipoStaReg == 2) {
            Txt(20)->clear();
        } else {
            // The page after the last one stored for this very book; without a row, after the
            // page the loop knew.
            if (const auto pagina = UltimaPagina())
                sel.glPaginaReg = *pagina;
            Txt(20)->setText(QString::number(sel.glPaginaReg + 1));
        }
    } else {
        m_picNumPag->setVisible(false);
        sel.giNumPagReg = 0;
    }
    AziendaUtil::FineLoadForm(this);
}

void frmReIvaAltDatMarg::ComStampa_Click()
{
    SelRegIva &sel = m_registro->Sel();
    if (!m_picNumPag->isHidden()) {
        const QString testo = Txt(20)->text().trimmed();
        if (testo.isEmpty()) {
            frmMsgCom::msgCom(QStringLiteral("Numero della prima pagina obbligatorio"));
            UtilComuni::RiportaFuoco(Txt(20));
            return;
        }
        bool numero = false;
        const qint32 pagina = testo.toInt(&numero);
        if (!numero || pagina < 1) {
            frmMsgCom::msgCom(QStringLiteral("Errore nel numero della prima pagina da stampare"));
            UtilComuni::RiportaFuoco(Txt(20));
            return;
        }
        // The pages of the final register are numbered on: a final print never starts on a page
        // already printed, so that the book's page counter never goes back.
        if (sel.giTipoStaReg == 1) {
            const auto ultima = UltimaPagina();
            if (ultima && pagina <= *ultima) {
                frmMsgCom::msgCom(
                    QStringLiteral("La prima pagina non può precedere quelle già stampate sul registro"
                                   " (ultima pagina stampata: %1)")
                        .arg(*ultima));
                UtilComuni::RiportaFuoco(Txt(20));
                return;
            }
        }
    }
    sel.glPaginaReg = UtilComuni::ALong(Variant(Txt(20)->text()));
    oiSalta = 0;
    hide();
    m_registro->DopoStampa();
}

void frmReIvaAltDatMarg::ComPassa_Click()
{
    oiSalta = 1;
    hide();
    m_registro->DopoStampa();
}

void frmReIvaAltDatMarg::Form_Unload(bool &annulla)
{
    annulla = isVisible();
}

void frmReIvaAltDatMarg::reject()
{
}

void frmReIvaAltDatMarg::txt_GotFocus(int indice)
{
    UtilComuni::EntraCampo(Txt(indice), 7);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void frmReIvaAltDatMarg::txt_LostFocus(int indice)
{
    AziendaUtil::ImpColLostFocus(Txt(indice));
    if (indice == 20)
        UtilComuni::EsciCampo(Txt(20), 3);
}

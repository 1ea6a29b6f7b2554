/*
 * Asks, before a book is printed, for its first page and, for carriers, a substitute date. Carica
 * clears what the previous book left in the register window's selections and proposes a page.
 * Leaving a field checks it, and ComStampa_Click refuses one marked with the error colour, then
 * copies both values into those same selections and hands control back to the register window.
 */
#include "frmStaRegIvaAltDat.h"

#include "AziendaUtilFinestre.h"
#include "Colori.h"
#include "Data.h"
#include "FrmStaRegIva.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "PagineLibro.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmStaRegIvaAltDat::frmStaRegIvaAltDat(FrmStaRegIva *registro)
    : FinestraAltriDatiRegistro(
          QStringLiteral("frmStaRegIvaAltDat"), QStringLiteral("Registri IVAi"),
          [registro] { registro->DopoStampa(); }, [registro] { registro->RifiutaChiusuraNelCiclo(); }),
      m_registro(registro)
{
    CreaControlli(QString(), [this](QVBoxLayout *l) {
        m_trasportatori = new QGroupBox(QStringLiteral("Fatture Trasportatori:"), this);
        m_trasportatori->setObjectName(QStringLiteral("FrmTrasportatori"));
        auto *lt = new QHBoxLayout(m_trasportatori);
        lt->addWidget(new QLabel(QStringLiteral("Data registrazione sostitutiva:"), m_trasportatori));
        auto *t10 = new QLineEdit(m_trasportatori);
        t10->setObjectName(QStringLiteral("Txt(10)"));
        lt->addWidget(t10);
        lt->addWidget(new QLabel(QStringLiteral("(se lasciata vuota, viene ignorata)"), m_trasportatori));
        l->addWidget(m_trasportatori);
    });
}

void frmStaRegIvaAltDat::Carica()
{
    oiNohelp = 0;
    HelpContextID = 50350;
    AziendaUtil::InizioLoadForm(this, false);
    SelRegIva &sel = m_registro->Sel();
    oiSalta = 0;
    // The selections belong to the register window and outlive a single book, so the proposal and
    // date of the book before must not reach this one.
    sel.glPaginaProposta.reset();
    sel.gtDataRegSost = Data::Vuota();
    Txt(10)->clear();
    if (m_registro->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isChecked()) {
        m_picNumPag->setVisible(true);
        // -1 turns page numbering on for the print, 0 in the other branch turns it off.
        sel.giNumPagReg = -1;
        // With this option nothing is proposed: the field starts empty and glPaginaProposta stays
        // unset.
        if (m_registro->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(2)"))->isChecked()) {
            Txt(20)->clear();
        } else {
            // The page after the last one stored, on the book the pages continue from; a book the
            // final print would name (no row, a counter it cannot read) proposes the page the loop knew.
            const ContestoLibro &ctx = m_registro->Contesto();
            const auto libro = PagineLibro::LibroRegistro(
                ctx.libro, qint16(UtilComuni::AInteger(Variant(m_registro->Txt(30)->text()))),
                sel.gsTipoRegistro, sel.gsPrefCorr);
            PagineLibro::Contatore contatore;
            QString errore;
            // After a failed reading, or with no page stored, glPaginaReg keeps its value and the
            // proposal follows from that. With 12 stored as the last page, the field shows 13.
            if (!PagineLibro::Leggi(ctx.Db(), ctx.Conn(), libro, contatore, &errore))
                ctx.Errore(errore);
            else if (contatore.ultima)
                sel.glPaginaReg = *contatore.ultima;
            Txt(20)->setText(QString::number(sel.glPaginaReg + 1));
            // Only a proposal: a final print reads the counter again under the book's lock.
            sel.glPaginaProposta = sel.glPaginaReg + 1;
        }
    } else {
        m_picNumPag->setVisible(false);
        sel.giNumPagReg = 0;
    }
    AziendaUtil::FineLoadForm(this);
}

void frmStaRegIvaAltDat::ComStampa_Click()
{
    // isHidden tells whether the group itself was hidden, whatever the state of the window around
    // it, so a page is asked for only when Carica showed the group.
    if (!m_picNumPag->isHidden()) {
        if (!PaginaIndicata())
            return;
        if (Colori::BackColor(Txt(20)) == glColErrore) {
            frmMsgCom::msgCom(QStringLiteral("Errore nel numero della prima pagina da stampare"));
            UtilComuni::RiportaFuoco(Txt(20));
            return;
        }
    }
    if (!m_trasportatori->isHidden() && Colori::BackColor(Txt(10)) == glColErrore) {
        frmMsgCom::msgCom(QStringLiteral("Data sostitutiva non corretta. Impossibile proseguire"),
                          QStringLiteral("&Ok"), std::nullopt, std::nullopt, QStringLiteral("Registri Iva"));
        return;
    }
    SelRegIva &sel = m_registro->Sel();
    sel.glPaginaReg = UtilComuni::ALong(Variant(Txt(20)->text()));
    // A date left in a hidden field is ignored.
    sel.gtDataRegSost =
        m_trasportatori->isHidden() ? Data::Vuota() : UtilComuni::AData(Variant(Txt(10)->text()));
    // The selections must be complete before this call, as it gives control back to the register
    // window.
    TornaAlRegistro(0);
}

void frmStaRegIvaAltDat::txt_LostFocus(int indice)
{
    // The focus colour is dealt with first, so that a colour set by the checks below is the one
    // ComStampa_Click finds.
    AziendaUtil::ImpColLostFocus(Txt(indice));
    if (indice == 10)
        FunVarie::CtrData(Txt(10), -2);
    else if (indice == 20)
        UtilComuni::EsciCampo(Txt(20), 3);
}

#include "frmReIvaAltDatMarg.h"

#include "AziendaUtilFinestre.h"
#include "FrmRegIvaMargine.h"
#include "PagineLibro.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QLineEdit>

namespace
{
const qint32 ContestoAiuto = 50355;
} // namespace

frmReIvaAltDatMarg::frmReIvaAltDatMarg(FrmRegIvaMargine *registro)
    : FinestraAltriDatiRegistro(
          QStringLiteral("frmReIvaAltDatMarg"), QStringLiteral("Registri IVA Beni Usati"),
          [registro] { registro->DopoStampa(); }, [registro] { registro->RifiutaChiusuraNelCiclo(); }),
      m_registro(registro)
{
    HelpContextID = ContestoAiuto;
    CreaControlli(QStringLiteral("Stampa Registro ......"), {});
}

std::optional<qint32> frmReIvaAltDatMarg::UltimaPagina() const
{
    const ContestoLibro &ctx = m_registro->Contesto();
    const SelRegIva &sel = m_registro->Sel();
    const auto libro =
        PagineLibro::Libro::Registro(qint16(UtilComuni::AInteger(Variant(m_registro->Txt(30)->text()))),
                                     sel.gsTipoRegistro, sel.gsPrefCorr);
    PagineLibro::Contatore contatore;
    QString errore;
    if (!PagineLibro::Leggi(ctx.Db(), ctx.Conn(), libro, contatore, &errore))
        ctx.Errore(errore);
    return contatore.ultima;
}

void frmReIvaAltDatMarg::Carica()
{
    oiNohelp = 0;
    AziendaUtil::InizioLoadForm(this, false);
    SelRegIva &sel = m_registro->Sel();
    oiSalta = 0;
    sel.glPaginaProposta.reset();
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
            // Only a proposal: a final print reads the counter again under the book's lock.
            sel.glPaginaProposta = sel.glPaginaReg + 1;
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
        if (!PaginaIndicata())
            return;
        const QString testo = Txt(20)->text().trimmed();
        bool numero = false;
        const qint32 pagina = testo.toInt(&numero);
        if (!numero || pagina < 1) {
            frmMsgCom::msgCom(QStringLiteral("Errore nel numero della prima pagina da stampare"));
            UtilComuni::RiportaFuoco(Txt(20));
            return;
        }
        // A page typed on the pages already printed is told here, the window kept; the final print
        // reads the counter again under the book's lock (the page rule).
        const bool digitata = !sel.glPaginaProposta || pagina != *sel.glPaginaProposta;
        if (sel.giTipoStaReg == 1 && digitata) {
            const auto ultima = UltimaPagina();
            const auto libro = PagineLibro::Libro::Registro(
                qint16(UtilComuni::AInteger(Variant(m_registro->Txt(30)->text()))), sel.gsTipoRegistro,
                sel.gsPrefCorr);
            if (ultima && pagina <= *ultima) {
                frmMsgCom::msgCom(
                    PagineLibro::PrimaPagina(libro, *ultima, pagina, sel.glPaginaProposta).rifiuto);
                UtilComuni::RiportaFuoco(Txt(20));
                return;
            }
        }
    }
    sel.glPaginaReg = UtilComuni::ALong(Variant(Txt(20)->text()));
    TornaAlRegistro(0);
}

void frmReIvaAltDatMarg::txt_LostFocus(int indice)
{
    AziendaUtil::ImpColLostFocus(Txt(indice));
    if (indice == 20)
        UtilComuni::EsciCampo(Txt(20), 3);
}

// The article 74-ter closing checked before it prints: a margin that bears VAT needs the VAT code
// of its rate.
#include "frmChiuIva.h"

#include "Art74Ter.h"
#include "UtilComuni.h"

#include <QLineEdit>

bool frmChiuIva::ControllaAliquotaArt74Ter()
{
    const ChiuIva::AliquotaArt74Ter a = ChiuIva::LeggiAliquotaArt74Ter(*m_ctx.db, m_ctx.conn);
    if (!a.errore.isEmpty()) {
        Msg(QStringLiteral("Errore durante la lettura dell'aliquota dell'art. 74 Ter: ") + a.errore);
        return false;
    }
    if (a.trovata)
        return true;
    // Without the rate the VAT of a positive margin would come out as 0: the credit of cost carried
    // in is the year's opening one for the first period and the annual closing, else the previous
    // period's.
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    Valuta k = Valuta::daDouble(m_stato.mdArt74TerCredCosIni);
    if (!p.Annuale() && p.periodo != 1) {
        const ChiuIva::CreditoCostoArt74Ter c = ChiuIva::LeggiCreditoCostoArt74Ter(
            *m_ctx.db, m_ctx.conn, p.anno, p.attivita, qint16(p.periodo - 1));
        if (!c.errore.isEmpty()) {
            Msg(QStringLiteral("Errore durante la lettura del credito di costo dell'art. 74 Ter: ") +
                c.errore);
            return false;
        }
        k = c.credito;
    }
    const int decimali = m_ctx.numDecMon;
    const bool perEccesso = Uguale(m_ctx.arrotIvaEuro, "S") || decimali < 2;
    const ChiuIva::FigureArt74Ter f = ChiuIva::CalcolaArt74Ter(*m_totali.ogChiuIve, k, decimali, perEccesso);
    if (f.lordo <= Valuta())
        return true;
    const QString codice =
        a.codiceOrdinario.isEmpty()
            ? QStringLiteral("il codice IVA dell'aliquota ordinaria del 22%")
            : QStringLiteral("il codice IVA \"%1\" dell'aliquota ordinaria del 22%").arg(a.codiceOrdinario);
    Msg(QStringLiteral("Art. 74 Ter: la base imponibile lorda del periodo è %1, ma nessun codice IVA è "
                       "contrassegnato come aliquota delle agenzie di viaggio (A74IvaArt74Ter = \"S\"): "
                       "senza di essa l'IVA del margine risulterebbe zero. Contrassegnare nella tabella "
                       "dei codici IVA %2.")
            .arg(UtilComuni::Formatta(Variant(f.lordo), m_stato.msFormVal), codice));
    return false;
}

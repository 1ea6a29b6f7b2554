// What a definitive annual closing asks before it stores: it writes next year's opening debit or
// credit, so a year not closed to its last period, a closing already stored, and an advance
// stored where the annual closing does not look for it are told to the user first.
#include "frmChiuIva.h"

#include "CreditoAnno.h"
#include "ErroreEsecuzione.h"
#include "LetturaDichPeriod.h"
#include "LettureChiuIva.h"
#include "Messaggi.h"
#include "UtilComuni.h"
#include "frmMsgCom.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

// A question whose default answer is "&No"; true for "&Si".
bool ChiediNo(const QString &testo)
{
    return frmMsgCom::msgCom(testo, QStringLiteral("&Si"), QStringLiteral("&No"), std::nullopt,
                             ChiuIva::TitoloChiusura, 80, false, 600, std::nullopt, 2) == 1;
}

} // namespace

bool frmChiuIva::ConfermaChiusuraAnnuale()
{
    const bool mensile = Uguale(m_stato.msTipoLiq, "M");
    if (!mensile && !Uguale(m_stato.msTipoLiq, "T"))
        return true;
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const bool chiusura74 = p.tipo74Ter == ChiuIva::TipoChiusura74Ter::Art74Ter;
    const int ultimoAnno = mensile ? 12 : 4;
    const int ultimo =
        chiusura74 ? m_stato.miArt74UltPerElab : UtilComuni::AInteger(Variant(LabUltPerElab->text()));
    const QString anno = QString::number(p.anno);
    const QString seguente = QString::number(p.anno + 1);

    // An activity that ceased during the year closes it from its last period: asked, not refused.
    if (ultimo < ultimoAnno) {
        const QString chiusi =
            ultimo <= 0
                ? QStringLiteral("Nessun periodo del %1 è stato elaborato in Stampa effettiva (esecuzione)")
                      .arg(anno)
                : QStringLiteral("L'ultimo periodo del %1 elaborato in Stampa effettiva (esecuzione) è il "
                                 "%2 di %3")
                      .arg(anno)
                      .arg(ultimo)
                      .arg(ultimoAnno);
        if (!ChiediNo(
                chiusi + (chiusura74 ? QStringLiteral(" (Art. 74 Ter)") : QString()) +
                QStringLiteral(": la chiusura annuale definitiva scrive i dati iniziali IVA del %1 da un "
                               "anno non chiuso. Confermi la chiusura annuale (ad esempio di "
                               "un'attività cessata) ?")
                    .arg(seguente)))
            return false;
    }

    // The annual row of this closing, when it stores one: every closing's but the ordinary side
    // ("Attività normale") of a 74-ter activity.
    const qint16 riga =
        p.tipo74Ter == ChiuIva::TipoChiusura74Ter::AttivitaNormale ? qint16(0) : p.PeriodoRiga();
    const LettureChiuIva::EsitoChiusuraAnnuale letta = LettureChiuIva::LeggiChiusuraAnnuale(
        *m_ctx.db, m_ctx.conn, p.anno, p.attivita, riga, qint16(ultimoAnno));
    if (!letta.errore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la lettura della chiusura annuale"), 0,
                                     letta.errore));
        return false;
    }
    if (letta.trasmessa) {
        const QString protocollo =
            letta.protocollo.isEmpty() ? QString() : QStringLiteral(" (protocollo %1)").arg(letta.protocollo);
        if (!ChiediNo(QStringLiteral("La chiusura annuale %1 è già stata elaborata in Stampa effettiva e "
                                     "trasmessa%2: memorizzandola di nuovo si cancellano i dati della sua "
                                     "trasmissione. Confermi ?")
                          .arg(anno, protocollo)))
            return false;
    } else if (letta.definitiva) {
        if (!ChiediNo(QStringLiteral("La chiusura annuale %1 è già stata elaborata in Stampa effettiva "
                                     "(esecuzione): confermi di elaborarla di nuovo e di sostituirla ?")
                          .arg(anno)))
            return false;
    }

    // The annual closing takes the advance from the year's last period only.
    if (!chiusura74) {
        for (const LettureChiuIva::AccontoFuoriPeriodo &a : letta.acconti)
            Msg(QStringLiteral(
                    "Il periodo %1 riporta un acconto versato di %2: la chiusura annuale considera "
                    "solo l'acconto del periodo %3")
                    .arg(a.periodo)
                    .arg(UtilComuni::Formatta(Variant(a.importo), m_stato.msFormVal))
                    .arg(ultimoAnno));
    }
    return true;
}

void frmChiuIva::AvvisoCreditoAnnoSeguente()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    // Only these closings write next year's opening credit.
    if (!p.Annuale() || p.tipoElab != ChiuIva::TipoElab::Esecuzione ||
        (p.Attivita74Ter() && p.tipo74Ter != ChiuIva::TipoChiusura74Ter::Riepilogativa))
        return;
    try {
        const qint16 seguente = p.anno + 1;
        const QString testo = CreditoAnno::MsgUsatoOltre(
            p.anno, CreditoAnno::Periodi(LetturaDichPeriod(*m_ctx.db, m_ctx.conn, seguente, p.attivita), 13),
            ogChiuIvaDati()->odCredNuovoAnno, m_stato.msFormVal,
            CreditoAnno::LeggiAnnoSeguente(*m_ctx.db, m_ctx.conn, seguente, p.attivita, p.Attivita74Ter()));
        if (!testo.isEmpty())
            Msg(testo);
    } catch (const ErroreEsecuzione &e) {
        Msg(Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la lettura delle liquidazioni dell'anno "
                                                    "seguente"),
                                     e.numero(), e.descrizione()));
    }
}

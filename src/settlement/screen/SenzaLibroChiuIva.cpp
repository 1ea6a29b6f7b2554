// The registrations of the period under a protocol prefix without a VAT book of their kind in the
// year, looked for before a run goes to its totals: the totals read the progressives through the
// year's books and would leave them out.
#include "frmChiuIva.h"

#include "LettureChiuIva.h"
#include "ProtocolloLibro.h"

bool frmChiuIva::ControllaRegistrazioniSenzaLibro()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const bool interoAnno = p.Annuale() || !m_stato.mtDataIniPer.isValid() || !m_stato.mtDataFinPer.isValid();
    const LettureChiuIva::EsitoSenzaLibro esito = LettureChiuIva::CercaSenzaLibro(
        *m_ctx.db, m_ctx.conn, p.anno, interoAnno ? QDate(p.anno, 1, 1) : m_stato.mtDataIniPer,
        interoAnno ? QDate(p.anno, 12, 31) : m_stato.mtDataFinPer,
        interoAnno ? 1 : m_stato.mtDataIniPer.month(), interoAnno ? 12 : m_stato.mtDataFinPer.month());
    if (!esito.errore.isEmpty()) {
        Msg(QStringLiteral("Errore durante la ricerca delle registrazioni senza registro IVA: ") +
            esito.errore);
        return false;
    }
    if (esito.registrazioni.isEmpty())
        return true;
    const QString elenco = ProtocolloLibro::Elenco(esito.registrazioni, QStringLiteral("altre"));
    if (p.tipoElab == ChiuIva::TipoElab::Esecuzione) {
        Msg(QStringLiteral("Chiusura IVA non eseguita: queste registrazioni del periodo hanno un prefisso di"
                           " protocollo senza registro IVA del loro tipo nel %1 e la chiusura non le"
                           " conterebbe:\r\n")
                .arg(p.anno) +
            elenco +
            QStringLiteral(
                "\r\nIndicarne il registro nella tabella dei registri IVA, o correggerne il prefisso"
                " dopo averne tolto l'aggiornamento IVA, e ripetere la chiusura."));
        return false;
    }
    Msg(QStringLiteral(
            "Queste registrazioni del periodo hanno un prefisso di protocollo senza registro IVA del"
            " loro tipo nel %1: la chiusura di prova non le conta e le sue cifre non sono"
            " esatte:\r\n")
            .arg(p.anno) +
        elenco);
    return true;
}

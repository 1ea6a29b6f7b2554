// The registrations of the period without a registration date, looked for before a run writes
// anything: the progressives count them and the date ranges do not.
#include "frmChiuIva.h"

#include "LettureChiuIva.h"
#include "ProtocolloLibro.h"

bool frmChiuIva::ControllaRegistrazioniSenzaData()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const bool interoAnno = p.Annuale() || !m_stato.mtDataIniPer.isValid() || !m_stato.mtDataFinPer.isValid();
    const LettureChiuIva::EsitoSenzaData esito = LettureChiuIva::CercaSenzaData(
        *m_ctx.db, m_ctx.conn, p.anno, p.attivita, interoAnno ? 1 : m_stato.mtDataIniPer.month(),
        interoAnno ? 12 : m_stato.mtDataFinPer.month());
    if (!esito.errore.isEmpty()) {
        Msg(QStringLiteral("Errore durante la ricerca delle registrazioni senza data: ") + esito.errore);
        return false;
    }
    if (esito.registrazioni.isEmpty())
        return true;
    const QString elenco = ProtocolloLibro::Elenco(esito.registrazioni, QStringLiteral("altre"));
    if (p.tipoElab == ChiuIva::TipoElab::Esecuzione) {
        Msg(QStringLiteral("Chiusura IVA non eseguita: queste registrazioni sono senza data di registrazione"
                           " e la chiusura non le conterebbe per intero:\r\n") +
            elenco + QStringLiteral("\r\nIndicarne la data di registrazione e ripetere la chiusura."));
        return false;
    }
    Msg(QStringLiteral("Queste registrazioni sono senza data di registrazione: la chiusura di prova non le"
                       " conta per intero e le sue cifre possono non essere esatte:\r\n") +
        elenco);
    return true;
}

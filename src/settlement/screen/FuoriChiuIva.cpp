// The registrations of the period that the run would not count, looked for before a definitive run
// writes anything and after a trial's simulation: the totals read the progressives of the updated
// registrations through the year's books, their activity and the VAT codes, so any of them that
// one of those misses is out of the figures with no word.
#include "frmChiuIva.h"

#include "CensimentoIva.h"

#include <map>

namespace
{

// What a trial's figures make of a registration the census names.
enum class InProva {
    Fuori,   // the settlement's joins miss it, or the simulation does not take it up
    InParte, // in the progressives, but not where the registration date counts (the margin scheme)
    Contata, // in the figures, as its update wrote it
    // Updated, and its book, activity, VAT period or codes are not there now: the figures hold it
    // only where the update wrote it, if that book and those codes are still there (its prefix may
    // have changed since, or its book gone).
    ComeScritta,
};

InProva Prova(const CensimentoIva::Voce &v)
{
    using CensimentoIva::Motivo;
    const bool chiave = v.Ha(Motivo::SenzaLibro) || v.Ha(Motivo::LibroSenzaAttivita) ||
                        v.Ha(Motivo::AttivitaAssente) || v.Ha(Motivo::CodiceIvaAssente) ||
                        v.Ha(Motivo::PeriodoNonValido);
    if (v.aggiornata && chiave)
        return InProva::ComeScritta;
    // Not updated: the simulation takes it up only through its causal and flag, without a date
    // only by its VAT year and month, and writes it under what it carries now; a state the update
    // passes over was never taken up.
    if (!v.aggiornata && (chiave || v.Ha(Motivo::StatoNonValido) || v.Ha(Motivo::CausaleAssente) ||
                          v.Ha(Motivo::IvaPerCassa) || (v.Ha(Motivo::DataNonValida) && !v.periodoIva)))
        return InProva::Fuori;
    return v.Ha(Motivo::DataNonValida) ? InProva::InParte : InProva::Contata;
}

} // namespace

std::pair<int, int> frmChiuIva::MesiPeriodo() const
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    if (p.Annuale() || !m_stato.mtDataIniPer.isValid() || !m_stato.mtDataFinPer.isValid())
        return {1, 12};
    return {m_stato.mtDataIniPer.month(), m_stato.mtDataFinPer.month()};
}

bool frmChiuIva::ControllaRegistrazioniFuori()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const bool definitiva = p.tipoElab == ChiuIva::TipoElab::Esecuzione;
    const auto [meseDa, meseA] = MesiPeriodo();
    const CensimentoIva::Esito esito =
        CensimentoIva::DiLiquidazione(*m_ctx.db, m_ctx.conn, p.anno, meseDa, meseA, p.attivita, definitiva);
    if (!esito.errore.isEmpty()) {
        Msg(esito.errore);
        return false;
    }
    if (esito.voci.empty())
        return true;
    if (definitiva) {
        Msg(QStringLiteral(
                "Chiusura IVA non eseguita: queste registrazioni del periodo non entrerebbero, o non"
                " per intero, nella chiusura:\r\n") +
            CensimentoIva::Elenco(esito.voci) +
            QStringLiteral("\r\nCorreggerle e ripetere la chiusura (di una registrazione già aggiornata che"
                           " cambia registro, periodo o codici IVA va prima tolto l'aggiornamento IVA)."));
        return false;
    }
    std::map<InProva, std::vector<CensimentoIva::Voce>> gruppi;
    for (const CensimentoIva::Voce &v : esito.voci)
        gruppi[Prova(v)].push_back(v);
    const std::pair<InProva, QString> testiGruppi[] = {
        {InProva::Fuori,
         QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di prova,"
                        " le cui cifre non sono esatte:")},
        {InProva::ComeScritta,
         QStringLiteral(
             "Queste registrazioni del periodo, già aggiornate, sono nelle cifre della chiusura di prova"
             " solo se il registro IVA, il periodo e i codici IVA con cui le ha scritte l'aggiornamento"
             " IVA sono ancora validi: le sue cifre possono non essere esatte:")},
        {InProva::InParte,
         QStringLiteral("Queste registrazioni del periodo sono senza data di registrazione: la"
                        " chiusura di prova non le conta per intero e le sue cifre possono non"
                        " essere esatte:")},
        {InProva::Contata,
         QStringLiteral("Queste registrazioni del periodo sono nelle cifre della chiusura di prova"
                        " come le ha scritte l'aggiornamento IVA, ma la chiusura definitiva si"
                        " fermerebbe:")},
    };
    QStringList testi;
    for (const auto &[gruppo, testo] : testiGruppi)
        if (const auto it = gruppi.find(gruppo); it != gruppi.end())
            testi << testo + QStringLiteral("\r\n") + CensimentoIva::Elenco(it->second);
    Msg(testi.join(QStringLiteral("\r\n")));
    return true;
}

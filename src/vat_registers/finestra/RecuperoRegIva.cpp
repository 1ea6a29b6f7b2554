#include "RecuperoRegIva.h"

#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "UtilComuni.h"

namespace RecuperoRegIva
{

bool CercaFase(const ContestoRegIva &ctx, const QString &idPrg, StampaInterrotta &trovata, QString *errore)
{
    trovata = StampaInterrotta();
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(),
                              QStringLiteral("SELECT ValoreNumero, Utente FROM AppoggioTemp"
                                             " WHERE IdProgramma = ? AND IdCampo = ?"
                                             " AND ValoreNumero IS NOT NULL AND ValoreNumero <> 0"
                                             " ORDER BY Utente"),
                              {Variant(idPrg), Variant(QStringLiteral("Fase"))});
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    if (!rs.Vuoto(h)) {
        trovata.fase = UtilComuni::AInteger(rs.Campo(h, QStringLiteral("ValoreNumero")));
        trovata.utente = rs.Campo(h, QStringLiteral("Utente")).toString();
    }
    rs.Chiudi(h);
    return true;
}

bool SelezioniSalvate(const ContestoRegIva &ctx, const QString &idPrg, const QString &terminale)
{
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(),
                              QStringLiteral("SELECT Utente FROM AppoggioTemp WHERE IdProgramma = ? AND Utente = ?"),
                              {Variant(idPrg), Variant(terminale)});
    if (h.isEmpty())
        return false;
    const bool esiste = !rs.Vuoto(h);
    rs.Chiudi(h);
    return esiste;
}

int Prepara(const ContestoRegIva &ctx, SelRegIva &sel, const QString &utente, QString *errore)
{
    sel.gsTermAppReg = utente;
    return sel.Rileggi(ctx.Db(), ctx.Conn(), errore);
}

int Recupera(const ContestoRegIva &ctx, SelRegIva &sel, qint16 fase, const RegIva::LancioStampa &stampa,
             const QString &prefPagine)
{
    if (fase == 1) {
        if (RegIva::AggiornaStatoIva(ctx, sel, QStringLiteral("E"), 0) != 0)
            return 1;
        if (RegIva::ScriviFase(ctx, sel, 2) != 0)
            return 1;
    }
    if (fase == 1 || fase == 2) {
        const EsitoStampa esito = stampa();
        if (RegIva::NienteDaStampare(esito)) {
            // Nothing of the book is left to print: its marking is given back.
            if (RegIva::AggiornaStatoIva(ctx, sel, QStringLiteral("A"), 1) != 0)
                return 1;
            return RegIva::ScriviFase(ctx, sel, 0);
        }
        if (!RegIva::Completata(esito)) {
            ctx.Messaggio(RegIva::MsgStampaDaRiprendere(sel.gsPrefCorr), QStringLiteral("Registri IVA"));
            return 1;
        }
        if (RegIva::AggiornaLibroIva(ctx, sel, prefPagine) != 0)
            return 1;
    }
    if (RegIva::AggiornaStatoIva(ctx, sel, QStringLiteral("S"), 2) != 0)
        return 1;
    return RegIva::ScriviFase(ctx, sel, 0);
}

} // namespace RecuperoRegIva

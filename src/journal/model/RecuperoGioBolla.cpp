/*
 * Finds a final print that stopped halfway and loads its selections and counters so that it can be
 * resumed. CercaFase settles the accounting year of each phase row through AnnoDi, since the year
 * names the lock that tells a running print from a dead one. Prepara then takes the terminal found
 * and fills the selections, falling back on the same AnnoDi when the saved ones give no year.
 */
#include "RecuperoGioBolla.h"

#include "AppoTemp.h"
#include "AziendaUtilIva.h"
#include "BloccoLibro.h"
#include "ProtocolloLibro.h"
#include "UtilComuni.h"

namespace RecuperoGioBolla
{

namespace
{

// The accounting year of a terminal's final print: the one it kept with its phase, else that of
// its saved start date, else the current one.
qint16 AnnoDi(const ContestoGioBolla &ctx, const QString &idPrg, const QString &utente)
{
    const Variant anno =
        AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), utente, idPrg, QStringLiteral("AnnoEse"), 2);
    // A stored "~" or zero counts as no year kept, and the saved start date is tried next.
    if (anno.toString() != u"~" && UtilComuni::AInteger(anno) != 0)
        return UtilComuni::AInteger(anno);
    const QDate da = UtilComuni::AData(
        AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), utente, idPrg, QStringLiteral("DataRegDa"), 3));
    if (!Data::EVuota(da))
        return qint16(AziendaUtil::AnnoContabile(da, ctx.libro.leggiParam));
    return UtilComuni::AInteger(Variant(ctx.libro.Param(QStringLiteral("CoGe.AnnoCorr"))));
}

} // namespace

bool CercaFase(const ContestoGioBolla &ctx, const QString &idPrg, qint16 annoBloccato,
               StampaInterrotta &trovata, QString *errore)
{
    trovata = StampaInterrotta();
    QList<StampaInterrotta> righe;
    if (!ProtocolloLibro::RigheFase(ctx, idPrg, righe, errore))
        return false;
    for (StampaInterrotta &s : righe) {
        s.anno = AnnoDi(ctx, idPrg, s.utente);
        // The caller's own lock would make the probe answer held, so rows of that year skip it and
        // stay interrupted.
        if (s.anno != annoBloccato) {
            // Held, or not known to be free: the print may be running.
            s.inCorso = BloccoLibro::Sonda(ctx.Db(), ctx.Conn(), GioBolla::ChiaveBlocco(s.anno),
                                           &s.detentore) != BloccoLibro::Stato::Libero;
        }
        if (!s.inCorso) {
            trovata = s;
            return true;
        }
        // Phase 0 means no row is kept yet: the first running print is remembered while the search
        // goes on for an interrupted one.
        if (trovata.fase == 0)
            trovata = s;
    }
    return true;
}

int Prepara(const ContestoGioBolla &ctx, SelGioBolla &sel, const QString &utente,
            GioBolla::Esercizio &esercizio, QString *errore)
{
    sel.gsTermAppGio = utente;
    // Cleared first, so that a zero after the two reads means that neither supplied the year.
    sel.giAnnoEseGio = 0;
    if (sel.Rileggi(ctx.Db(), ctx.Conn(), errore) != 0 ||
        sel.RileggiDefinitiva(ctx.Db(), ctx.Conn(), errore) != 0)
        return 1;
    if (sel.giAnnoEseGio == 0)
        sel.giAnnoEseGio = AnnoDi(ctx, sel.gsIdPrgGio, utente);
    if (!GioBolla::LeggiEsercizio(ctx, sel.giAnnoEseGio, esercizio, errore))
        return 1;
    // With a stored last line of 120 both fields become 120, and the recovery numbers again from
    // 121.
    sel.glUltRigaBuona = sel.glUltRigaPerPrec = esercizio.ultRiga;
    sel.gdProgrDareRist = esercizio.progrDare;
    sel.gdProgrAvereRist = esercizio.progrAvere;
    sel.glUltPagGio = esercizio.ultPag;
    return 0;
}

} // namespace RecuperoGioBolla

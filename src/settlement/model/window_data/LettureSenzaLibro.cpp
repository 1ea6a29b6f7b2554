#include "LettureChiuIva.h"

#include "AggioIva.h"
#include "DbConnessioni.h"
#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

EsitoSenzaLibro CercaSenzaLibro(DbConnessioni &db, const QString &conn, qint16 anno, const QDate &dataIni,
                                const QDate &dataFin, int meseIni, int meseFin)
{
    EsitoSenzaLibro esito;
    // The period of a registration as the VAT update gives it: the VAT year and month it carries,
    // else its registration date. The totals read the progressives through the year's books, so a
    // prefix without a book of the registration's kind in the year leaves it out, whatever its state.
    const QString conPeriodo =
        QStringLiteral("(COALESCE(MovPnTes.AnnoIva, 0) <> 0 AND COALESCE(MovPnTes.PeriodoIva, 0) <> 0)");
    SelezioneAperta sel(
        db, conn,
        QStringLiteral("SELECT DISTINCT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg,"
                       " Causali.TipoReg AS TipoReg, MovPnTes.PreProt AS PreProt FROM MovPnTes"
                       " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " WHERE COALESCE(MovPnTes.IvaPerCassa, 'N') = 'N'"
                       " AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                       " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                       " AND ((%1 AND MovPnTes.AnnoIva = ? AND MovPnTes.PeriodoIva >= ?"
                       " AND MovPnTes.PeriodoIva <= ?)"
                       " OR (NOT %1 AND MovPnTes.DataReg >= ? AND MovPnTes.DataReg <= ?))"
                       " AND NOT EXISTS (SELECT 1 FROM LibriIva WHERE LibriIva.Anno = ?"
                       " AND LibriIva.TipoReg = Causali.TipoReg AND LibriIva.Pref = MovPnTes.PreProt)"
                       " ORDER BY MovPnTes.Anno, MovPnTes.NumReg")
            .arg(conPeriodo),
        {Variant(anno), Variant(qint16(meseIni)), Variant(qint16(meseFin)), Variant(dataIni),
         Variant(dataFin), Variant(anno)});
    if (!sel.Aperta()) {
        esito.errore = sel.Errore();
        return esito;
    }
    for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle()))
        esito.registrazioni << AggioIva::VoceSenzaLibro(
            UtilComuni::AInteger(sel.Rs().Campo(sel.Handle(), QStringLiteral("Anno"))),
            UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("NumReg"))),
            sel.Rs().Campo(sel.Handle(), QStringLiteral("TipoReg")).toString(),
            sel.Rs().Campo(sel.Handle(), QStringLiteral("PreProt")).toString());
    return esito;
}

} // namespace LettureChiuIva

/*
 * Lists the registrations with VAT lines whose date reads as Null through DataONull, for one
 * activity and a range of months. With no date to place them, the query goes by the VAT year and
 * month they carry, or else by the year alone. Each row becomes a text for display, and a query
 * that cannot be opened gives an empty list with errore set.
 */
#include "LettureChiuIva.h"

#include "DbConnessioni.h"
#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

EsitoSenzaData CercaSenzaData(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                              int meseIni, int meseFin)
{
    EsitoSenzaData esito;
    // The VAT year and month a registration carries decide its period, as the VAT update reads
    // them; without both, nothing but its own year tells where it was counted.
    const QString conPeriodo =
        QStringLiteral("(COALESCE(MovPnTes.AnnoIva, 0) <> 0 AND COALESCE(MovPnTes.PeriodoIva, 0) <> 0)");
    // For 2024 and months 4 to 6, a registration with AnnoIva 2024 and PeriodoIva 5 is listed, one
    // with 7 is not. With PeriodoIva 0 it is listed whatever the months, as is one with AnnoIva 0
    // and Anno 2024. DISTINCT keeps one row per registration even if several books match. The
    // values are bound by position, so anno is passed three times.
    SelezioneAperta sel(
        db, conn,
        QStringLiteral("SELECT DISTINCT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg FROM MovPnTes"
                       " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " INNER JOIN LibriIva ON LibriIva.TipoReg = Causali.TipoReg"
                       " AND UPPER(LibriIva.Pref) = UPPER(COALESCE(MovPnTes.PreProt, ''))"
                       " WHERE ") +
            db.DataONull(conn, QStringLiteral("MovPnTes.DataReg")) +
            QStringLiteral(" IS NULL AND LibriIva.Anno = ? AND LibriIva.Attivita = ?"
                           " AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                           " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                           " AND ((%1 AND MovPnTes.AnnoIva = ? AND MovPnTes.PeriodoIva >= ?"
                           " AND MovPnTes.PeriodoIva <= ?)"
                           " OR (NOT %1 AND COALESCE(NULLIF(MovPnTes.AnnoIva, 0), MovPnTes.Anno) = ?))"
                           " ORDER BY MovPnTes.Anno, MovPnTes.NumReg")
                .arg(conPeriodo),
        {Variant(anno), Variant(attivita), Variant(anno), Variant(qint16(meseIni)), Variant(qint16(meseFin)),
         Variant(anno)});
    if (!sel.Aperta()) {
        esito.errore = sel.Errore();
        return esito;
    }
    // The list runs by year and then number, though the text puts the number first: "Reg.Nr. 15
    // Anno 2024".
    for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle()))
        esito.registrazioni
            << QStringLiteral("Reg.Nr. %1 Anno %2")
                   .arg(UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("NumReg"))))
                   .arg(UtilComuni::AInteger(sel.Rs().Campo(sel.Handle(), QStringLiteral("Anno"))));
    return esito;
}

} // namespace LettureChiuIva

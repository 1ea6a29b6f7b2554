#include "LettureChiuIva.h"

#include "Data.h"
#include "DbConnessioni.h"
#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

EsitoNonAggiornati CercaNonAggiornati(DbConnessioni &db, const QString &conn, const QDate &dataFinPer,
                                      qint16 anno, int meseFin)
{
    EsitoNonAggiornati esito;
    // A registration without a state has not been through the VAT update; one without the
    // cash-basis mark is an ordinary one: a blank flag is none, as the update reads it.
    const QString nonAggiornata = DbDialetto::IndicatoreVuoto(QStringLiteral("MovPnTes.StatoIva"));
    const QString ivaPerCassa = DbDialetto::Indicatore(QStringLiteral("MovPnTes.IvaPerCassa"));
    {
        // Text that is no date, below or above every date, would hide the first dated one.
        SelezioneAperta sel(db, conn,
                            QStringLiteral("SELECT MIN(%1) AS DataReg FROM MovPnTes INNER JOIN MovPnIva"
                                           " ON MovPnTes.Anno = MovPnIva.Anno"
                                           " AND MovPnTes.NumReg = MovPnIva.NumReg"
                                           " WHERE %3"
                                           " AND %2"
                                           " AND %4 IN ('', 'N')")
                                .arg(db.DataONull(conn, QStringLiteral("MovPnTes.DataReg")),
                                     db.ConfrontaData(conn, QStringLiteral("MovPnTes.DataReg"),
                                                      DbDialetto::Confronto::FinoAlGiorno),
                                     nonAggiornata, ivaPerCassa),
                            {Variant(dataFinPer)});
        if (!sel.Aperta()) {
            esito.errore = sel.Errore();
            return esito;
        }
        if (!sel.Rs().Vuoto(sel.Handle())) {
            const QDate data = UtilComuni::AData(sel.Rs().Campo(sel.Handle(), QStringLiteral("DataReg")));
            if (!Data::EVuota(data))
                esito.primaData = data;
        }
    }
    // Registrations dated after the period, or without a date, that belong to it, or to an earlier
    // period, by their VAT year and month.
    SelezioneAperta sel(
        db, conn,
        QStringLiteral("SELECT MIN(MovPnTes.PeriodoIva + MovPnTes.AnnoIva * 100) AS Periodo"
                       " FROM MovPnTes"
                       " WHERE ") +
            nonAggiornata + QStringLiteral(" AND (") +
            db.ConfrontaData(conn, QStringLiteral("MovPnTes.DataReg"), DbDialetto::Confronto::DopoIl) +
            QStringLiteral(" OR ") + db.DataONull(conn, QStringLiteral("MovPnTes.DataReg")) +
            QStringLiteral(" IS NULL)"
                           " AND MovPnTes.AnnoIva > 0"
                           " AND MovPnTes.PeriodoIva BETWEEN 1 AND 12"
                           " AND ((MovPnTes.AnnoIva = ? AND MovPnTes.PeriodoIva <= ?)"
                           " OR MovPnTes.AnnoIva < ?)"
                           " AND ") +
            ivaPerCassa + QStringLiteral(" IN ('', 'N')"),
        {Variant(dataFinPer), Variant(anno), Variant(qint16(meseFin)), Variant(anno)});
    if (!sel.Aperta()) {
        esito.errore = sel.Errore();
        return esito;
    }
    if (!sel.Rs().Vuoto(sel.Handle())) {
        const qint32 periodo = UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("Periodo")));
        if (periodo != 0) {
            const QDate mese(periodo / 100, periodo % 100, 1);
            if (!esito.primaData.isValid() || esito.primaData > mese)
                esito.primaData = mese;
        }
    }
    return esito;
}

} // namespace LettureChiuIva

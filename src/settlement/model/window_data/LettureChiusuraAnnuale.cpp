/*
 * Gathers what a definitive annual closing has to know from IvaDichPeriod, in two steps: first the
 * state of the year's own annual row, then the advances stored under other periods. The second
 * query runs whether or not the first finds a row, but not when the first cannot be opened. An
 * empty acconti therefore means "no stray advance" only when errore is empty too.
 */
#include "LettureChiuIva.h"

#include "ColonneIvaDichPeriod.h"
#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

EsitoChiusuraAnnuale LeggiChiusuraAnnuale(DbConnessioni &db, const QString &conn, qint16 anno,
                                          const QString &attivita, qint16 periodoRiga, qint16 periodoAcconto)
{
    EsitoChiusuraAnnuale esito;
    // With periodoRiga 0 this read is skipped, and riga, definitiva and trasmessa stay false, just
    // as when the row does not exist.
    if (periodoRiga > 0) {
        SelezioneAperta sel(
            db, conn,
            QStringLiteral("SELECT DaTrasmettere, Protocollo, IdentDichiaraz, IdentifTelematico,"
                           " DataStampaDich FROM IvaDichPeriod"
                           " WHERE Anno = ? AND DitAttivita = ? AND Periodo = ?"),
            {Variant(anno), Variant(attivita), Variant(periodoRiga)});
        if (!sel.Aperta()) {
            esito.errore = sel.Errore();
            return esito;
        }
        if (!sel.Rs().Vuoto(sel.Handle())) {
            auto testo = [&sel](const char *colonna) {
                return sel.Rs().Campo(sel.Handle(), QString::fromLatin1(colonna)).toString().trimmed();
            };
            esito.riga = true;
            esito.definitiva = ColonneIvaDichPeriod::RigaDefinitiva(
                sel.Rs()
                    .Campo(sel.Handle(), QString::fromLatin1(ColonneIvaDichPeriod::DaTrasmettere))
                    .toString());
            esito.protocollo = testo("Protocollo");
            // One filled column of the four is enough, so a row with a print date alone already
            // counts as transmitted. The texts are trimmed: a column of blanks counts as empty.
            esito.trasmessa = !esito.protocollo.isEmpty() || !testo("IdentDichiaraz").isEmpty() ||
                              !testo("IdentifTelematico").isEmpty() || !testo("DataStampaDich").isEmpty();
        }
    }
    // With periodoAcconto 12, an advance held by period 4 is listed and one held by period 12 is
    // not. A Null advance counts as 0 and is left out.
    SelezioneAperta sel(
        db, conn,
        QStringLiteral("SELECT Periodo, AccontoVers FROM IvaDichPeriod"
                       " WHERE Anno = ? AND DitAttivita = ? AND Periodo BETWEEN 1 AND 12"
                       " AND Periodo <> ? AND COALESCE(AccontoVers, 0) <> 0 ORDER BY Periodo"),
        {Variant(anno), Variant(attivita), Variant(periodoAcconto)});
    if (!sel.Aperta()) {
        esito.errore = sel.Errore();
        return esito;
    }
    for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle()))
        esito.acconti.append(
            {UtilComuni::AInteger(sel.Rs().Campo(sel.Handle(), QStringLiteral("Periodo"))),
             UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), QStringLiteral("AccontoVers")))});
    return esito;
}

} // namespace LettureChiuIva

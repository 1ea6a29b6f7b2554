/*
 * Reads the return's general data from IvaDichPeriodGen, without a WHERE: the row the query opens
 * on is the one used. Both readers return false only when the query cannot be opened. An empty
 * table is a success that leaves the caller's values alone, so the defaults must be in place
 * before the call.
 */
#include "LettureChiuIva.h"

#include "ElencoIndicatori.h"
#include "SelezioneAperta.h"

namespace LettureChiuIva
{

bool LeggiDatiGenerali(DbConnessioni &db, const QString &conn, DatiGenerali &dati, QString *errore)
{
    SelezioneAperta sel(db, conn,
                        QStringLiteral("SELECT IvaDichPeriodGen.LireEuro, IvaDichPeriodGen.Banca,"
                                       " IvaDichPeriodGen.AbiVersam, IvaDichPeriodGen.CabVersam"
                                       " FROM IvaDichPeriodGen"),
                        {});
    if (!sel.Aperta()) {
        // errore may be null; the return value alone then tells of the failure.
        if (errore)
            *errore = sel.Errore();
        return false;
    }
    if (!sel.Rs().Vuoto(sel.Handle())) {
        auto testo = [&sel](const char *colonna) {
            return sel.Rs().Campo(sel.Handle(), QString::fromLatin1(colonna)).toString();
        };
        // The currency by its one reading: Null and blanks leave the company's; one placed nowhere is named.
        static const ElencoIndicatori::Colonna &lireEuro =
            ElencoIndicatori::Di("IvaDichPeriodGen", "LireEuro");
        const QString valuta = testo("LireEuro");
        const std::optional<QString> letta = ElencoIndicatori::Leggi(lireEuro, valuta);
        // A currency that cannot be placed does not fail the read: lireEuro stays as given and the
        // reason goes to lireEuroIgnoto, which the caller has to look at separately.
        if (!letta)
            dati.lireEuroIgnoto = ElencoIndicatori::NonPrevisto(
                lireEuro, valuta, QStringLiteral("dei dati generali della dichiarazione"));
        else if (!letta->isEmpty())
            dati.lireEuro = *letta;
        // Unlike the currency, these are overwritten even by an empty column; the given values
        // survive only when there is no row.
        dati.banca = testo("Banca");
        dati.abiVersam = testo("AbiVersam");
        dati.cabVersam = testo("CabVersam");
    }
    return true;
}

bool LeggiMezzoVersIva(DbConnessioni &db, const QString &conn, QString &mezzo, QString *errore)
{
    SelezioneAperta sel(db, conn, QStringLiteral("SELECT MezzoVersIva FROM IvaDichPeriodGen"), {});
    if (!sel.Aperta()) {
        if (errore)
            *errore = sel.Errore();
        return false;
    }
    if (!sel.Rs().Vuoto(sel.Handle()))
        mezzo = sel.Rs().Campo(sel.Handle(), QStringLiteral("MezzoVersIva")).toString();
    return true;
}

} // namespace LettureChiuIva

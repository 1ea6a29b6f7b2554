#include "LettureChiuIva.h"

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
        if (errore)
            *errore = sel.Errore();
        return false;
    }
    if (!sel.Rs().Vuoto(sel.Handle())) {
        auto testo = [&sel](const char *colonna) {
            return sel.Rs().Campo(sel.Handle(), QString::fromLatin1(colonna)).toString();
        };
        dati.lireEuro = testo("LireEuro");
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

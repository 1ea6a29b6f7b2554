#include "LettureChiuIva.h"

#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

UltimaPagina LeggiUltimaPagina(DbConnessioni &db, const QString &conn, qint16 anno,
                               const QString &prefPersonale, const QString &prefVendite,
                               const QString &prefCorrispettivi)
{
    UltimaPagina esito;
    for (const bool vendite : {true, false}) {
        // The personal prefix, when set, names the register of both kinds.
        esito.pref = UtilComuni::ValoreVuoto(Variant(prefPersonale), UtilComuni::TipoTesto)
                         ? (vendite ? prefVendite : prefCorrispettivi)
                         : prefPersonale;
        const QString tipo = vendite ? QStringLiteral("V") : QStringLiteral("C");
        SelezioneAperta sel(db, conn,
                            QStringLiteral("SELECT UltPagRegistro FROM LibriIva"
                                           " WHERE Anno = ? AND TipoReg = ? AND Pref = ?"),
                            {Variant(anno), Variant(tipo), Variant(esito.pref)});
        if (!sel.Aperta()) {
            esito.errore = sel.Errore();
            return esito;
        }
        if (!sel.Rs().Vuoto(sel.Handle())) {
            esito.trovata = true;
            esito.tipoReg = tipo;
            esito.pagina = UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("UltPagRegistro")));
            return esito;
        }
    }
    return esito;
}

} // namespace LettureChiuIva

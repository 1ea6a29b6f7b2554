/*
 * Reads the IvaRiep row of one activity and year into DatiIniziali. The column names go to
 * AziendaUtil::LeggiIvaRiep in an array Variant, and the values are then picked out of that same
 * Variant by position. Each value passes through the conversion of its kind, while the dates stay
 * Variants. An unknown flag does not stop the read; it is only added to a list for the caller.
 */
#include "LettureChiuIva.h"

#include "AziendaUtilDb.h"
#include "DatiInizialiIva.h"
#include "DbDialetto.h"
#include "ElencoIndicatori.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

EsitoDatiIniziali LeggiDatiIniziali(DbConnessioni &db, const QString &conn, qint16 anno,
                                    const QString &attivita)
{
    EsitoDatiIniziali esito;
    // The order is tied to the v.at(n) calls below: TipoLiq is the fourth name and is read as
    // v.at(3). A name inserted in the middle shifts every later index, so a new column is best
    // added at the end.
    static const char *const colonne[] = {"Plafond",
                                          "PercDetrAcq",
                                          "PercRecVend",
                                          "TipoLiq",
                                          "DataUltAgg",
                                          "DataUltChius",
                                          "UltPerElab",
                                          "ImpMinVersIva",
                                          "CreditoInizioAnno",
                                          "IncrIvaTrim",
                                          "Art74Ter",
                                          "Art74UltPerElab",
                                          "Art74TerCredCosIni",
                                          "PercDetrAcqAnnuale",
                                          "IvaPerCassaUltAgg"};
    QList<Variant> nomi;
    for (const char *c : colonne)
        nomi << Variant(QString::fromLatin1(c));
    Variant campi(nomi);
    const Variant letto = AziendaUtil::LeggiIvaRiep(db, conn, campi, anno, attivita, false, &esito.errore);
    // Either check ends the read with trovati false and dati at its defaults. errore tells the two
    // apart: it holds a text after a fault and is empty when the reader merely answered false.
    if (!esito.errore.isEmpty() || !letto.toBool())
        return esito;
    const QList<Variant> &v = campi.toArray();
    DatiIniziali &d = esito.dati;
    // The activity's flags as every reader reads them: " S" is "S", Null "N"; one placed nowhere is named.
    const auto indicatore = [&](const char *colonna, const Variant &valore) {
        const ElencoIndicatori::Colonna &c = ElencoIndicatori::Di("IvaRiep", colonna);
        const QString testo = valore.toString();
        if (const std::optional<QString> letto = ElencoIndicatori::Leggi(c, testo))
            return *letto;
        // The value is named for the caller, yet the flag still gets a value, the one
        // DbDialetto::IndicatoreDi draws from the text.
        d.indicatoriIgnoti << ElencoIndicatori::NonPrevisto(c, testo, QString());
        return DbDialetto::IndicatoreDi(testo);
    };
    d.plafond = indicatore("Plafond", v.at(0));
    d.percDetrAcq = UtilComuni::ADouble(v.at(1));
    d.percRecVend = UtilComuni::ADouble(v.at(2));
    d.tipoLiqTesto = v.at(3).toString();
    // Since a kind that is neither monthly nor quarterly gives an empty letter, tipoLiqTesto is
    // what still shows the stored text.
    d.tipoLiq = DatiInizialiIva::Lettera(DatiInizialiIva::LeggiTipoLiq(d.tipoLiqTesto));
    d.dataUltAgg = v.at(4);
    d.dataUltChius = v.at(5);
    d.ultPerElab = UtilComuni::AInteger(v.at(6));
    d.impMinVersIva = UtilComuni::AValuta(v.at(7));
    d.creditoInizioAnno = UtilComuni::AValuta(v.at(8));
    d.incrIvaTrim = UtilComuni::ADouble(v.at(9));
    d.art74Ter = indicatore("Art74Ter", v.at(10));
    d.art74UltPerElab = UtilComuni::AInteger(v.at(11));
    d.art74TerCredCosIni = UtilComuni::ADouble(v.at(12));
    d.percDetrAcqAnnuale = UtilComuni::ADouble(v.at(13));
    d.ivaPerCassaUltAgg = v.at(14);
    esito.trovati = true;
    return esito;
}

} // namespace LettureChiuIva

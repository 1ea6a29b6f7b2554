#include "TotPdcProgIva.h"

#include "DbDialetto.h"
#include "DestinazioneIva.h"

TotPdcProgIva TotPdcProgIva::Da(const RigaSelIva &r)
{
    TotPdcProgIva t;
    t.tipoCausale = r.tipoCausale;
    t.numReg = r.numReg;
    t.anno = r.anno;
    t.annoDataReg = r.annoDataReg;
    t.annoDataDoc = r.annoDataDoc;
    t.rifAnniPrec = r.rifAnniPrec == u"S";
    t.tipoPartita = r.tipoPartita;
    t.gruppoPartita = r.gruppoPartita;
    t.mastroPartita = r.mastroPartita;
    t.contoPartita = r.contoPartita;
    return t;
}

void TotPdcProgIva::AggiornaTotPdcProgIva(const RigaSelIva &r, bool piu, int numDec)
{
    if (r.iva.isEmpty())
        return;
    // Rounded at each line to the currency's decimals, halves away from zero (the cent rule).
    auto somma = [&](Valuta &totale, Valuta importo) {
        totale = (piu ? totale + importo : totale - importo).arrotonda(numDec, 'A');
    };
    // The kind by the one reading of every reader ("02" is 2); a blank one adds to none of these
    // totals, as a code without a row.
    const QString tipo = DestinazioneIva::LeggiTipoIva(r.tipoIva).Testo();
    const bool esenteNonImp = tipo == u"2" || tipo == u"3" || tipo == u"4";
    const bool imponibileIva = tipo == u"0" || tipo == u"1";
    if (esenteNonImp) {
        somma(esente, r.imponibile);
    } else if (imponibileIva) {
        somma(imponibile, r.imponibile);
        somma(imposta, r.imposta);
    }
    const QString tipoReg = DbDialetto::ChiaveDi(r.tipoReg);
    if (r.allegCF == u"N" || (tipoReg != u"V" && tipoReg != u"A"))
        return;
    if (r.impIvaNonEsp == u"S")
        somma(cfImpNonEsposto, r.imponibile + r.imposta);
    else if (r.fornImpSenzaSepDic == u"S")
        somma(fornImpSenzaSepDic, r.imponibile + r.imposta);
    else if (tipo == u"2")
        somma(cfEsente, r.imponibile);
    else if (tipo == u"3" || tipo == u"4")
        somma(cfNonImpon, r.imponibile);
    else if (imponibileIva) {
        somma(cfImpon, r.imponibile);
        somma(cfImposta, r.imposta);
    }
}

#include "RegoleIvaProg.h"

namespace RegoleIvaProg
{

const QStringList &NomiColonne()
{
    static const QStringList nomi = {
        "Imponibile",
        "Imposta",
        "ImponibileND",
        "ImpostaND",
        "ImponibCee",
        "ImpostaCee",
        "ImponibRevCharge",
        "ImpostaRevCharge",
        "ImponibAutImpNoCee",
        "ImpostaAutImpNoCee",
        "ImponibAutImpRSM",
        "ImpostaAutImpRSM",
        "ImponibSosp",
        "ImpostaSosp",
        "ImponibSplitPayIncSosp",
        "ImpostaSplitPayIncSosp",
        "ImponibSplitPay",
        "ImpostaSplitPay",
        "ImponibSospIncPag",
        "ImpostaSospIncPag",
        "ImponibSospIncPagAnno",
        "ImpostaSospIncPagAnno",
        "ImponibTrasp",
        "ImpostaTrasp",
        "BaseVentilaz",
        "ImponibIvaCassa",
        "ImpostaIvaCassa",
    };
    return nomi;
}

Importi Ripartisci(const RigaSelIva &r, bool cassa)
{
    Importi imp;
    const Valuta netto = r.imponibileNetto();
    const Valuta nettaIva = r.impostaNetta();
    bool speciale = false;
    auto coppia = [&](Colonna imponibile) {
        imp[imponibile] = netto;
        imp[imponibile + 1] = nettaIva;
        speciale = true;
    };
    const QString &tipo = r.tipoCausale;

    // 1: the non-deductible part of every line.
    imp[ImponibileND] = r.imponibileND;
    imp[ImpostaND] = r.impostaND;
    // 2: intra-EU.
    if (r.intraCee == u"S")
        coppia(ImponibCee);
    // 3: reverse charge; "M" leaves the decision to the VAT code.
    if (r.revCharge())
        coppia(ImponibRevCharge);
    // 4 and 5: self-invoiced imports, San Marino first.
    if (r.importNoCee == u"S" && r.importAutRsm != u"S")
        coppia(ImponibAutImpNoCee);
    if (r.importAutRsm == u"S")
        coppia(ImponibAutImpRSM);
    // 6: deferred chargeability.
    if (tipo == u"VS" || tipo == u"AS")
        coppia(ImponibSosp);
    // 7 to 10: split payment first, then collections and payments of deferred VAT.
    if (r.splitPay == u"S") {
        coppia(tipo == u"IS" ? ImponibSplitPayIncSosp : ImponibSplitPay);
    } else if (tipo == u"IS" || tipo == u"PS") {
        coppia(ImponibSospIncPag);
        if (r.annoDataReg == r.annoDataDoc) {
            imp[ImponibSospIncPagAnno] = netto;
            imp[ImpostaSospIncPagAnno] = nettaIva;
        }
    }
    // 11: road hauliers.
    if (r.trasportatori == u"S")
        coppia(ImponibTrasp);
    // 12: ventilation base, unless the code sends it to its special ventilation code.
    if (r.codVentSpec.isEmpty())
        imp[BaseVentilaz] = r.impVentilazione;
    // 13: everything else; a cash-basis invoice line carrying VAT has a pair of its own.
    if (!speciale) {
        if (cassa && !nettaIva.eZero()) {
            imp[ImponibIvaCassa] = netto;
            imp[ImpostaIvaCassa] = nettaIva;
        } else {
            imp[Imponibile] = netto;
            imp[Imposta] = nettaIva;
        }
    }
    return imp;
}

} // namespace RegoleIvaProg

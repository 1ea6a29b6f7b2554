#pragma once

#include "DbIva.h"
#include "Valuta.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <array>

// One VAT line of the update's selection: the registration, its causal, the line and its VAT
// code, read once, with the computed VAT year and periods. Flags are kept as their one reading gives
// them (ElencoIndicatori: trimmed of blanks, upper case, Null and blanks as the column's value for
// them), the states and kinds as DbDialetto::IndicatoreDi reads them; keys (causal, register kind,
// prefix, VAT codes) as stored, compared by DbDialetto's key rule. The causal and the code come by
// left joins: a line whose causal or code the tables lack is read all the same, for DestinazioneIva
// to name.
struct RigaSelIva {
    using Lettura = DbIva::Lettura;
    enum Importo { ImpImponibile, ImpImposta, ImpImponibileND, ImpImpostaND, ImpVentilazione, NumImporti };
    struct LetturaImporto {
        Lettura lettura = Lettura::Valore;
        QString testo; // the value as stored when it is no number; in the Italian form when beyond the limits
    };

    // MovPnTes
    qint16 anno = 0;
    qint32 numReg = 0;
    QDate dataReg;
    QString dataRegTesto; // as stored, for the messages
    QDate dataDoc;
    int annoIva = 0;    // as stored, 0 when none
    int periodoIva = 0; // as stored, 0 when none
    QString preProt;
    QString statoIva;
    QString ivaPerCassa;
    QString statoIvaTesto, ivaPerCassaTesto; // as stored, for the messages
    QString rifAnniPrec;
    QString causale; // as stored
    // MovPnIva
    qint32 rigaIva = 0;
    QString iva;
    Valuta imponibile, imposta, imponibileND, impostaND, impVentilazione;
    std::array<LetturaImporto, NumImporti> letture;
    QString tipoPartita, gruppoPartita, mastroPartita, contoPartita;
    // Causali (empty when the causal has no row)
    bool causaleTrovata = false;
    QString tipoReg;
    QString fattDett, trasportatori, intraCee, revChargeCausale, tipoCausale, importNoCee, importAutRsm,
        splitPay;
    QString tipoCausaleTesto; // as stored, for the messages
    // TabIva (empty when the code has no row)
    bool codiceTrovato = false;
    QString aggPlafond, codVentSpec, tipoIva, revChargeIva, allegCF, impIvaNonEsp, fornImpSenzaSepDic;
    // The stored flags and kinds that their one reading (ElencoIndicatori) places nowhere, each named
    // with its row: the registration's and its causal's, and the line's and its code's. Such a flag is
    // kept as the flag rule reads it, none of the values the rules pick out.
    QStringList ignotiRegistrazione, ignotiRiga;
    // Computed: VAT year and month by registration, year and month of the document.
    qint16 annoDataReg = 0;
    qint16 periodoDataReg = 0;
    qint16 annoDataDoc = 0;
    qint16 periodoDataDoc = 0;

    // Net amounts of the line: taxable and VAT less their non-deductible parts.
    Valuta imponibileNetto() const { return imponibile - imponibileND; }
    Valuta impostaNetta() const { return imposta - impostaND; }
    bool dettaglio() const { return fattDett == u"S"; }
    // Reverse charge: the causal's flag, or the line's code where the causal leaves it to the code ("M").
    bool revCharge() const
    {
        return revChargeCausale == u"S" || (revChargeCausale == u"M" && revChargeIva == u"S");
    }
    // The line charges the VAT of a purchase (intra-EU or reverse charge): on a sales book it is the
    // purchase's integration, whose VAT is due when the purchase is received and registered.
    bool integrazione() const { return intraCee == u"S" || revCharge(); }

    // The SELECT list and FROM clause of the selection, for engines that add their own WHERE.
    static QString SelectFrom();
    // Its two halves, for engines that select further columns or join further tables: the
    // columns Leggi reads (first in the list, in this order) and the FROM clause.
    static QString Colonne();
    static QString Da();
    // Reads the current row of a query built on SelectFrom().
    static RigaSelIva Leggi(const QSqlQuery &q);
    // VAT year and month of a registration (CollocazioneIva::Di), and the document's.
    static void CalcolaAnniPeriodi(RigaSelIva &r);
};

#pragma once

#include "Valuta.h"
#include "Variant.h"

#include <QString>
#include <array>

// The period figures of one settlement: the lines VP1 to VP30 of the periodic VAT return, the
// year's and the period's credits, advance, interest, payment details, plafond, the receipts
// ventilation by rate and the article 74-ter figures. One instance serves the computation, the
// other-data window, the print and the storing of the period. Amounts are Valuta, also the
// members whose prefix reads "od" (the article 74-ter and infra-annual credits); rates and
// percentages are doubles. A line held as a debit and a credit keeps at most one of them non-zero.
class scChiuIvaDati
{
public:
    static constexpr int NumPostiVent = 21; // ventilation places 0 to 20; the program fills 1 to n

    Valuta ouCreditoInizioAnno;   // IvaRiep.CreditoInizioAnno of the year
    Valuta ouCreditoCompensabile; // yearly credit still available at the start of the period
    // The part of the yearly credit that enters the period's credits: all of it in the first period,
    // in a later one what no earlier stored period entered.
    Valuta ouCreditoAnnoNelPeriodo;
    Valuta ouVP10pAtt;        // VP1 "Operazioni attive"
    Valuta ouVP1CessIntra;    // VP1, of which intra-EU supplies
    Valuta ouVP2OpPass;       // VP2 "Operazioni passive"
    Valuta ouVP2AcqIntra;     // VP2, of which intra-EU acquisitions
    Valuta ouVP2AcqRevCha;    // VP2, of which reverse-charge purchases
    Valuta ouImpMinVersIva;   // IvaRiep.ImpMinVersIva, the minimum amount paid
    double odIncrIvaTrim = 0; // IvaRiep.IncrIvaTrim, percent
    QString osLireEuroGen;    // "L" lire, "E" euro
    Variant ovDataVersam;     // payment date as typed, or as stored on a reprint
    Valuta ouVP10;
    Valuta ouVP10NoArrot;
    Valuta ouVP11;
    Valuta ouVP11NoArrot;
    Valuta ouVP12Deb;
    Valuta ouVP12Cre;
    Valuta ouVP13Deb;
    Valuta ouVP13Cre;
    Valuta ouVP14Deb;
    Valuta ouVP14Cre;
    Valuta ouRavvedimento;
    Valuta ouVP15Deb;
    Valuta ouVP15Cre;
    Valuta ouVP16;
    Valuta ouVP17Deb;
    Valuta ouVP17Cre;
    Valuta ouVP18;
    Valuta ouVersAutoUE;
    Valuta ouVP19;
    Valuta ouVP20;
    QString osMetodoAcconto; // "1" to "4", or empty
    Valuta ouVP20DiCuiAcconto;
    Valuta ouVP21;
    Valuta ouVP21Neg;
    Valuta ouVP21IntVers;
    Valuta ouVP22;
    Valuta ouVP30;
    Valuta ouCredF24;
    QString osVP22Banca;
    QString osVP22CAB;
    QString osVP22ABI;
    Valuta ouIncassiDaVent;
    qint16 oiAnnoBaseVent = 0; // the year before, when its purchases spread the receipts; else 0
    Valuta ouProRataAgricola;
    Valuta ouProRataAgriImpon;
    Valuta ouPlafDisp;
    Valuta ouPlafUtil;
    QString osFormVal;
    QString osTipoLiq; // "M" monthly, "T" quarterly
    qint16 oiStaEstremi = 0;
    Valuta ouImponibTrasp;
    Valuta ouImpostaTrasp;
    QString osAMezzo;
    double odPercDetrAcq = 0;
    double odPercRecVen = 0;
    Valuta ouCreditoCompRimb;
    Valuta odArt74TerCredCosto;
    Valuta odArt74TerImponibile;
    Valuta odArt74TerImposta;
    Valuta odArt74TerCredCostoPrec; // the credit of cost an "Art. 74 Ter" closing carried in (T10)
    qint16 oiPeriod = 0;
    Valuta odCredF24InfraAnn;
    Valuta odCredF24InfraAccant;
    Valuta odCredInfraAccantTot;
    Valuta odCredF24InfraAnnTot;
    Valuta odCredNuovoAnno;
    bool obForzatoCredIniAnno = false;
    bool obForzatoCredMesiPrec = false;
    bool obOpStraordinarie = false;

    // Ventilation places: an index outside 0..20 throws ErroreEsecuzione 9 before anything is
    // read or written.
    void odAliquotaXIncDaVent(qint16 piEle, double pdNewValue);
    Valuta ouSomBaseXAliq(qint16 piEle) const;
    void ouSomBaseXAliq(qint16 piEle, Valuta puNewValue);
    Valuta ouImponibXAliq(qint16 piEle) const;
    void ouImponibXAliq(qint16 piEle, Valuta puNewValue);
    Valuta ouImpostaXAliq(qint16 piEle) const;
    void ouImpostaXAliq(qint16 piEle, Valuta puNewValue);
    Valuta ouPercInciXAliq(qint16 piEle) const;
    void ouPercInciXAliq(qint16 piEle, Valuta puNewValue);
    double odAliquotaXIncDaVent(qint16 piEle) const;

    // Resets every member and every place at the start of a run, the payment date to an empty
    // text; each step of the run sets again what it owns.
    void ClearDati();

private:
    std::array<double, NumPostiVent> m_aliquota{};
    std::array<Valuta, NumPostiVent> m_somBase{};
    std::array<Valuta, NumPostiVent> m_percInci{};
    std::array<Valuta, NumPostiVent> m_imponib{};
    std::array<Valuta, NumPostiVent> m_imposta{};
};

#include "RigaRiep.h"

#include "ChiuIva.h"
#include "DbConnessioni.h"
#include "mainStLumbra.h"

#include <QStringList>
#include <algorithm>

namespace
{

template <typename T> Variant Valore(const std::optional<T> &v)
{
    return v ? Variant(*v) : Variant::Null();
}

QString SN(bool valore)
{
    return valore ? QStringLiteral("S") : QStringLiteral("N");
}

Valuta Positivo(Valuta v)
{
    return std::max(Valuta(), v);
}

} // namespace

QList<std::pair<QString, Variant>> RigaRiep::Colonne() const
{
    return {
        {QStringLiteral("Anno"), Variant(Anno)},
        {QStringLiteral("NumCom"), Variant(NumCom)},
        {QStringLiteral("Modulo"), Valore(Modulo)},
        {QStringLiteral("Mese"), Valore(Mese)},
        {QStringLiteral("Trimestre"), Valore(Trimestre)},
        {QStringLiteral("OpAttive"), Valore(OpAttive)},
        {QStringLiteral("OpPass"), Valore(OpPass)},
        {QStringLiteral("IvaDebPeriodo"), Valore(IvaDebPeriodo)},
        {QStringLiteral("IvaCredPeriodo"), Valore(IvaCredPeriodo)},
        {QStringLiteral("DebRisultPeriodo"), Valore(DebRisultPeriodo)},
        {QStringLiteral("CredRisultPeriodo"), Valore(CredRisultPeriodo)},
        {QStringLiteral("CreditoAnnoPrec"), Valore(CreditoAnnoPrec)},
        {QStringLiteral("IvaDichPerImp13"), Valore(IvaDichPerImp13)},
        {QStringLiteral("IvaDichPerCamp3"), Valore(IvaDichPerCamp3)},
        {QStringLiteral("CreditIvaComp"), Valore(CreditIvaComp)},
        {QStringLiteral("IvaDichPerCamp4"), Valore(IvaDichPerCamp4)},
        {QStringLiteral("IvaDichPerCamp6"), Valore(IvaDichPerCamp6)},
        {QStringLiteral("IvaDichPerCamp7"), Valore(IvaDichPerCamp7)},
        {QStringLiteral("CredSpecDetr"), Valore(CredSpecDetr)},
        {QStringLiteral("CreditoCompRimasto"), Valore(CreditoCompRimasto)},
        {QStringLiteral("IvaNonVersMin"), Valore(IvaNonVersMin)},
        {QStringLiteral("CreditoPrec"), Valore(CreditoPrec)},
        {QStringLiteral("Interessi"), Valore(Interessi)},
        {QStringLiteral("IvaDovutaPer"), Valore(IvaDovutaPer)},
        {QStringLiteral("IvaCreditoPer"), Valore(IvaCreditoPer)},
        {QStringLiteral("ImpVersato"), Valore(ImpVersato)},
        {QStringLiteral("IvaDichPerImp8"), Valore(IvaDichPerImp8)},
        {QStringLiteral("ImpDaVersare"), Valore(ImpDaVersare)},
        {QStringLiteral("AccontoVers"), Valore(AccontoVers)},
        {QStringLiteral("CredRimb"), Valore(CredRimb)},
        {QStringLiteral("CredF24"), Valore(CredF24)},
        {QStringLiteral("IvaDichPerImp6"), Valore(IvaDichPerImp6)},
    };
}

namespace ChiRiep
{

RigaComposta ComponiRiga(const RichiestaRiep &richiesta, const StatoRiep &stato,
                         const PosizioneRiga &posizione, const ChiuIva::DecimaliValuta &decimali)
{
    const int p = posizione.piEleVet;
    const SlotRiep &v = stato.Slot(p);
    const RiportatiRiep &prima = stato.mRiportati;
    const bool camp3 = stato.mbIvaDichPerCamp3;
    RigaComposta esito;
    RigaRiep &g = esito.riga;
    RiportatiRiep &dopo = esito.riportati;
    dopo = prima;

    // Key and period of the row kind.
    g.Anno = richiesta.oiAnno;
    if (richiesta.obAnnuale) {
        g.NumCom = 98;
    } else {
        g.NumCom = posizione.piNumCom;
        const double trimestre = posizione.piMese / 3;
        if (p == 1) {
            g.Modulo = qint16(mainStLumbra::MeseNelTrim(posizione.piMese));
            g.Mese = posizione.piMese;
            if (posizione.pbMeseTrimUnico)
                g.Trimestre = trimestre;
        } else if (p == 2) {
            g.Modulo = qint16(posizione.pbMensile ? 4 : 1);
            g.Trimestre = trimestre;
        } else if (posizione.pbMensile) {
            g.Modulo = 5;
            g.Trimestre = 5;
        }
    }

    g.OpAttive = v.muOpAttive;
    g.OpPass = v.muOpPass;
    g.IvaDebPeriodo = v.muIvaDebPeriodo;
    g.IvaCredPeriodo = v.muIvaCredPeriodo;
    g.DebRisultPeriodo = v.muDebRisultPeriodo;
    g.CredRisultPeriodo = v.muCredRisultPeriodo;
    // The annual row: the firm's credit of the year; a periodic row: the part of it taken in up to it,
    // none when summed without it.
    if (richiesta.obAnnuale)
        g.CreditoAnnoPrec = stato.muCreditoAnnoPrec;
    else if (!stato.mbSenzaCredito)
        g.CreditoAnnoPrec = stato.muCreditoAnnoRiga;
    g.IvaDichPerImp13 = v.muIvaDichPerImp13;

    // The previous year's credit used counts while the mark holds and in the first period after it.
    g.IvaDichPerCamp3 = SN(camp3);
    g.CreditIvaComp = camp3 || stato.mbPrimoNoForz ? v.muCreditIvaComp : Valuta();
    g.IvaDichPerCamp4 = SN(stato.mbPrimoNoForz);
    g.IvaDichPerCamp6 = SN(stato.mbIvaDichPerCamp6);
    g.IvaDichPerCamp7 = stato.msIvaDichPerCamp7;
    if (p != 3)
        g.CredSpecDetr = v.muCredSpecDetr;

    Valuta credito; // W: the credit left by the row
    if (!richiesta.obAnnuale) {
        const bool primoPeriodo = posizione.pbMensile ? posizione.piMese == 1 : posizione.piMese == 3;
        // The slot's own payment period, for the minimum payment.
        const bool mensile = p == 1;
        const int periodo = mensile ? posizione.piMese : posizione.piMese / 3;
        const auto rinviato = [&](Valuta importo) {
            return ChiuIva::ImportoRinviato(importo, stato.muImpMinVersIva, richiesta.oiAnno, periodo,
                                            mensile ? u"M" : u"T", LireEuro);
        };

        // Previous credit used (U) and the offsettable credit available (K). The part of the firm's
        // opening credit that enters now is offsettable credit, never the previous period's credit.
        Valuta usato;
        if (!primoPeriodo)
            usato = camp3 || stato.mbPrimoNoForz ? prima.muCreditoPrec
                                                 : Positivo(prima.muCreditoPrec - prima.muCreditoCompRimasto);
        const Valuta compensabile = Positivo(prima.muCreditoCompRimasto + prima.muCreditoAnnoNuovo);
        // The F24 offsets of a credit not known yet are no debt of the period (the row that takes the
        // credit in takes them off it); earlier offsets beyond the credit are, as the row's own beyond it.
        const Valuta f24 = (stato.mbSenzaCredito ? Valuta() : v.muCredF24) + prima.muF24Oltre;
        const Valuta disponibile = camp3 ? v.muCreditIvaComp : compensabile - f24;

        // Interest of the quarterly activities on what they owe after the credits (art. 7 c.1
        // lett. a DPR 542/1999), by the periodic settlement's own rule: none on a quarter carried
        // under the minimum payment, whose amount the next quarter's 1 % counts.
        Valuta interessi;
        if (p == 2) {
            ChiuIva::RigheInteressi righe;
            righe.vp10 = v.muIvaDebPeriodo;
            righe.vp11 = v.muIvaCredPeriodo;
            const Valuta precedente = prima.muIvaNonVersMin - usato;
            if (precedente > Valuta())
                righe.vp15Deb = precedente;
            else
                righe.vp15Cre = -precedente;
            righe.vp16 = disponibile;
            righe.vp18 = v.muCredSpecDetr;
            righe.versAutoUE = v.muIvaDichPerImp13;
            righe.vp20 = v.muAccontoVers;
            interessi = ChiuIva::InteressiDelTrimestre(righe, stato.mdIncrIvaTrim, LireEuro, decimali,
                                                       stato.muImpMinVersIva, richiesta.oiAnno, periodo);
        }

        // Balance (B) and credit left (W); C is the offsettable credit the row uses.
        Valuta usatoComp = camp3 ? v.muCreditIvaComp : Valuta();
        Valuta saldo = v.muIvaDebPeriodo + prima.muIvaNonVersMin + interessi - v.muIvaCredPeriodo -
                       v.muIvaDichPerImp13 - v.muCredSpecDetr - v.muAccontoVers;
        if (saldo > Valuta()) {
            credito = disponibile - (saldo - usato);
            if (credito > Valuta()) {
                if (!camp3)
                    usatoComp = Positivo(saldo - usato);
                saldo = Valuta();
            } else {
                saldo = -credito;
                credito = Valuta();
            }
        } else {
            // F24 offsets beyond the credit there is can take the period below nothing: what they go
            // beyond its credit is owed, never a negative credit that no one pays.
            credito = disponibile + usato - saldo;
            saldo = credito < Valuta() ? -credito : Valuta();
            credito = Positivo(credito);
        }

        if (credito > Valuta()) {
            Valuta rimasto = compensabile - f24;
            if (v.muCredRimb > Valuta())
                rimasto -= Positivo((v.muCredRimb + v.muIvaDichPerImp6) - Positivo(credito - compensabile));
            dopo.muCreditoCompRimasto = Positivo(rimasto - usatoComp);
        } else {
            dopo.muCreditoCompRimasto = camp3 ? compensabile - v.muCreditIvaComp : Valuta();
        }
        // The sheet's lines beyond the columns: with the previous credit and the debts they make the
        // balance, so that the sheet adds up. The forced credit used stands for the compensable credit;
        // in the first period after the mark, the credit the mark left less the row's offsets; else what
        // entered of the firm's credit less the row's offsets, the offsets of earlier periods beyond it
        // charged, and the credit carried in that the row cannot use (the compensable part a credit
        // lowered since took away; in the year's first period the previous credit).
        FigureRiep &figure = esito.figure;
        if (camp3)
            figure.creditoAnno = v.muCreditIvaComp;
        else if (stato.mbPrimoNoForz)
            figure.creditoAnno = compensabile - v.muCredF24;
        else if (!stato.mbSenzaCredito)
            figure.creditoAnno = Positivo(prima.muCreditoAnnoNuovo) - v.muCredF24;
        if (!camp3) {
            figure.f24Oltre = prima.muF24Oltre;
            figure.creditoNonUtilizzabile =
                Positivo(prima.muCreditoPrec + Positivo(prima.muCreditoAnnoNuovo) - usato - compensabile);
        }
        figure.f24Tolti = prima.muF24Tolti;
        dopo.muCreditoAnnoNuovo = Valuta();
        dopo.muF24Oltre = Valuta();
        dopo.muF24Tolti = Valuta();
        g.CreditoCompRimasto = dopo.muCreditoCompRimasto;
        g.IvaNonVersMin = prima.muIvaNonVersMin;
        g.CreditoPrec = prima.muCreditoPrec;
        g.Interessi = interessi;

        if (p != 3) {
            g.IvaDovutaPer = saldo;
            g.IvaCreditoPer = credito;
            // A debt not above the minimum is carried into the next period's row.
            dopo.muIvaNonVersMin = rinviato(saldo) ? saldo : Valuta();
            // Typed, the amount paid; left empty, what the row stored when the request was summed before
            // (paid then), else the balance unless carried under the minimum.
            const std::optional<Valuta> versata = richiesta.Versata(p);
            const Valuta calcolato = saldo > Valuta() && !rinviato(saldo) ? saldo : Valuta();
            const auto memorizzato = stato.mVersati.constFind(g.Modulo.value_or(qint16(-1)));
            if (versata) {
                g.ImpVersato = *versata;
            } else if (memorizzato != stato.mVersati.cend()) {
                g.ImpVersato = *memorizzato;
                if (*memorizzato != calcolato)
                    esito.versatoCalcolato = calcolato;
            } else {
                g.ImpVersato = calcolato;
            }
        }
    } else {
        // The year's balance after the previous year's credit; the interest of the quarterly
        // settlements still to pay is what the year owes beyond what the periods stored.
        const Valuta saldo = v.muIvaDebPeriodo - v.muIvaCredPeriodo - v.muIvaDichPerImp13 - v.muCredSpecDetr -
                             v.muAccontoVers - (stato.muCreditoAnnoPrec - v.muCredF24);
        const Valuta interessiDaVersare = Positivo(posizione.puInteressi - v.muInteressi);
        const Valuta versato = richiesta.ouIvaVersata ? *richiesta.ouIvaVersata : v.muImpVersato;
        // What the periods paid holds their quarterly interest, which the year's balance does not: it
        // is no VAT paid (as the settlement's own annual adds its interest paid back).
        const Valuta versatoIva = versato - v.muInteressi;
        g.Interessi = v.muInteressi;
        g.IvaDichPerImp8 = interessiDaVersare;
        g.ImpVersato = versato;
        g.IvaDovutaPer = Positivo(saldo);
        if (saldo > Valuta() && versatoIva <= saldo) {
            g.IvaCreditoPer = Valuta();
            g.ImpDaVersare = saldo - versatoIva + interessiDaVersare;
        } else {
            // The year's credit, VAT paid beyond what the year owed included, is kept in the row: the
            // next year's opening credit.
            g.IvaCreditoPer = Positivo(versatoIva) - saldo;
            g.ImpDaVersare = interessiDaVersare;
        }
    }

    g.AccontoVers = v.muAccontoVers;
    g.CredRimb = v.muCredRimb;
    g.CredF24 = v.muCredF24;
    g.IvaDichPerImp6 = v.muIvaDichPerImp6;
    dopo.muCreditoPrec = Positivo(credito - v.muCredRimb - v.muIvaDichPerImp6);
    return esito;
}

bool InserisciRiga(DbConnessioni &db, const QString &conn, const RigaRiep &riga, QString *errore)
{
    QStringList nomi, segni;
    QList<Variant> valori;
    for (const auto &[nome, valore] : riga.Colonne()) {
        nomi << nome;
        segni << QStringLiteral("?");
        valori << valore;
    }
    const auto esito = db.Esegui(conn,
                                 QStringLiteral("INSERT INTO IvaDichPeriodRiep (") + nomi.join(u", ") +
                                     QStringLiteral(") VALUES (") + segni.join(u", ") + u')',
                                 valori);
    if (!esito.ok() && errore)
        *errore = esito.errore;
    return esito.ok();
}

} // namespace ChiRiep

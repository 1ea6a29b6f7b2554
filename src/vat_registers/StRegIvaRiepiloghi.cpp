/*
 * Prints the VAT summaries of a register from the per-code totals in mcRiepIva: first the sections
 * described by a table, then one for the codes that are neither type 0 nor type 1.
 * StampaRiepiloghi drives the work and sets msTitoloRiep, miRiepConND and miRiepConImposta, which
 * IntestaRiepiloghi reads, so they must be set before each heading. The helpers that write lines
 * may open a new page first, and a stop noticed there ends the whole summary, not just the current
 * section.
 */
#include "StRegIva.h"

#include "Stampa.h"

#include <iterator>

namespace
{
const QString S = QStringLiteral("S");
const QString D = QStringLiteral("D");
const QString CorpoCampo = QStringLiteral("CorpoCampo");
const QString CorpoLab = QStringLiteral("CorpoLab");

// Types 0 and 1 feed the first two sections; the closing exempt section skips exactly these, so a
// code's odImponibile is listed in one place or the other.
bool Tipo01(const QString &tipo)
{
    return tipo == u"0" || tipo == u"1";
}

bool NonTipo34(const QString &tipo)
{
    return tipo != u"3" && tipo != u"4";
}

bool Qualsiasi(const QString &)
{
    return true;
}

// One summary section: its title, its four amounts of the record and its filters.
struct Sezione {
    const char *titolo;
    // Pointers to members, read as r.*sez.t: taxable amount, tax, and the same pair for the
    // non-deductible part. One loop can thus serve sections that draw on different fields of the
    // record.
    Valuta ScRIIva::*t, ScRIIva::*v, ScRIIva::*tn, ScRIIva::*vn;
    // filtroTest picks the codes whose amounts can open the section, filtroRiga those listed once
    // it is open. For cash basis and split payment they differ: a type 3 code does not open the
    // section through its amounts, but gets its line if another code does.
    bool (*filtroTest)(const QString &);
    bool (*filtroRiga)(const QString &);
};

// Order matters: entry 0 is printed without a blank line before it, and StampaRiepiloghi reads
// entries 2 and 3 by position to learn whether cash basis and split payment were printed.
const Sezione Sezioni[] = {
    {"RIEPILOGO DEL PERIODO", &ScRIIva::odImponibile, &ScRIIva::odImposta, &ScRIIva::odImponibileND,
     &ScRIIva::odImpostaND, Tipo01, Tipo01},
    {"IVA AD ESIGIBILITA' DIFFERITA", &ScRIIva::odImponibileEsigDiff, &ScRIIva::odImpostaEsigDiff,
     &ScRIIva::odImponibileEsigDiffND, &ScRIIva::odImpostaEsigDiffND, Tipo01, Tipo01},
    {"IVA PER CASSA", &ScRIIva::odImponibileIvaCassa, &ScRIIva::odImpostaIvaCassa,
     &ScRIIva::odImponibileIvaCassaND, &ScRIIva::odImpostaIvaCassaND, NonTipo34, Qualsiasi},
    {"SPLIT PAYMENT", &ScRIIva::odImponibileIvaSplit, &ScRIIva::odImpostaIvaSplit,
     &ScRIIva::odImponibileIvaSplitND, &ScRIIva::odImpostaIvaSplitND, NonTipo34, Qualsiasi},
};
} // namespace

void StRegIva::IntestaRiepiloghi()
{
    Stampa &s = *mgStampa;
    s.SelStile(CorpoLab);
    // The value 3 holds just for the page check, so a page break here runs IntestazioniSezione
    // with 3 and not 1. It goes back to 1 before the stop test, so an early return leaves 1 too.
    miSezione = 3;
    // The heading takes at most three lines (title, "Non Detraibile", column names), so asking for
    // four rows keeps at least one for the first code.
    ControllaSaltoPagina(4);
    miSezione = 1;
    if (Interrotta())
        return;
    s.SelStile(CorpoLab);
    CampoTaglioMotore(miColRiepTitolo, QStringLiteral("C"), msTitoloRiep);
    s.NuovaRiga();
    // Both flags are needed: the exempt section arrives here with miRiepConND at 1 but
    // miRiepConImposta at 0, and must not get the non-deductible columns.
    if (miRiepConND == 1 && miRiepConImposta == 1) {
        if (Interrotta())
            return;
        s.SelStile(CorpoLab);
        CampoTaglioMotore(miColRiepND, QStringLiteral("C"), QStringLiteral("Non Detraibile"));
        s.NuovaRiga();
    }
    if (Interrotta())
        return;
    s.SelStile(CorpoLab);
    CampoTaglioMotore(miColRiepIva, S, QStringLiteral("Cod.Iva"));
    CampoTaglioMotore(miColRiepDescr, S, QStringLiteral("Descrizione"));
    CampoTaglioMotore(miColRiepImponibile, D, QStringLiteral("Imponibile"));
    if (miRiepConImposta == 1) {
        CampoTaglioMotore(miColRiepImposta, D, QStringLiteral("Imposta"));
        if (miRiepConND == 1) {
            CampoTaglioMotore(miColRiepImponibileND, D, QStringLiteral("Imponibile"));
            CampoTaglioMotore(miColRiepImpostaND, D, QStringLiteral("Imposta"));
        }
    }
    s.NuovaRiga();
}

// The totals line of a section: each total that is not zero in its column. False when stopped.
bool StRegIva::RigaTotaliRiepilogo(const Valuta (&pTotali)[4])
{
    // Room for two rows is asked for before the separator, so that the separator and the amounts
    // below it stay on the same page.
    ControllaSaltoPagina(2);
    if (Interrotta())
        return false;
    Stampa &s = *mgStampa;
    s.SelStile(CorpoLab);
    s.RigaSeparatore(2, 1, 2);
    // Same order as the totals array: taxable, tax, then the non-deductible pair. Totals of 1000,
    // 220, 0, 0 fill the first two columns and leave the others blank.
    const int colonne[4] = {miColRiepImponibile, miColRiepImposta, miColRiepImponibileND, miColRiepImpostaND};
    for (int i = 0; i < 4; ++i)
        if (!pTotali[i].eZero())
            CampoTaglioMotore(colonne[i], D, Importo(pTotali[i]));
    s.NuovaRiga();
    return true;
}

// A code's summary line up to its taxable amount. False when stopped.
bool StRegIva::RigaCodice(const ScRIIva &pRiep, Valuta puImponibile)
{
    if (Salto())
        return false;
    // The line is left open on purpose: the caller adds its other columns, if it has them, and
    // then calls NuovaRiga.
    mgStampa->SelStile(CorpoCampo);
    CampoTaglioMotore(miColRiepIva, S, pRiep.osIva);
    CampoTaglioMotore(miColRiepDescr, S, pRiep.osDesIva);
    CampoTaglioMotore(miColRiepImponibile, D, Importo(puImponibile));
    return true;
}

// piNumRig empty lines, left out when they would open a new page. False when stopped.
bool StRegIva::RigheVuote(int piNumRig)
{
    // Must start as false, because ControllaSaltoPagina sets the flag on a page break but does not
    // clear it otherwise.
    bool saltato = false;
    ControllaSaltoPagina(piNumRig, &saltato);
    if (Interrotta())
        return false;
    mgStampa->SelStile(CorpoCampo);
    if (!saltato)
        for (int i = 0; i < piNumRig; ++i)
            mgStampa->NuovaRiga();
    return true;
}

void StRegIva::StampaRiepiloghi()
{
    Stampa &s = *mgStampa;
    miSezione = 3;
    if (!RigheVuote(3))
        return;

    if (m_sel.gsTipoRegistro.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 &&
        !mdTotVentilare.eZero()) {
        if (Salto())
            return;
        s.SelStile(CorpoCampo);
        CampoTaglioMotore(miColVentDescr, S, QStringLiteral("Totale Incassi da Ventilare"));
        CampoTaglioMotore(miColVentImporto, D, Importo(mdTotVentilare));
        s.NuovaRiga();
        if (!RigheVuote(2))
            return;
    }

    miSezione = 1;
    // Runs parallel to Sezioni; the exempt section uses it below to avoid counting an amount
    // twice.
    bool stampata[std::size(Sezioni)] = {};
    for (const Sezione &sez : Sezioni) {
        Valuta totali[4];
        // Worked out afresh for each section, from codes of type 0 or 1. A single non-zero
        // non-deductible amount adds the two extra columns to the whole section, and is also
        // enough to open it.
        miRiepConND = 0;
        for (const ScRIIva &r : std::as_const(mcRiepIva))
            if (Tipo01(r.osTipoIva) && (!(r.*sez.tn).eZero() || !(r.*sez.vn).eZero()))
                miRiepConND = 1;
        bool conRighe = miRiepConND == 1;
        if (!conRighe)
            for (const ScRIIva &r : std::as_const(mcRiepIva))
                if (sez.filtroTest(r.osTipoIva) && (!(r.*sez.t).eZero() || !(r.*sez.v).eZero()))
                    conRighe = true;
        const bool prima = &sez == &Sezioni[0];
        if (!conRighe)
            continue;
        stampata[&sez - Sezioni] = true;
        if (!prima) {
            if (Salto())
                return;
            s.NuovaRiga();
        }
        msTitoloRiep = QString::fromUtf8(sez.titolo);
        miRiepConImposta = 1;
        IntestaRiepiloghi();
        if (Interrotta())
            return;
        s.SelStile(CorpoCampo);
        // Codes are printed in the order of mcRiepIva. Lines with four zero amounts are dropped,
        // so a code appears just in the sections where it has something to show.
        for (const ScRIIva &r : std::as_const(mcRiepIva)) {
            if (!sez.filtroRiga(r.osTipoIva))
                continue;
            if ((r.*sez.t).eZero() && (r.*sez.v).eZero() && (r.*sez.tn).eZero() && (r.*sez.vn).eZero())
                continue;
            if (!RigaCodice(r, r.*sez.t))
                return;
            CampoTaglioMotore(miColRiepImposta, D, Importo(r.*sez.v));
            totali[0] += r.*sez.t;
            totali[1] += r.*sez.v;
            if (miRiepConND == 1) {
                CampoTaglioMotore(miColRiepImponibileND, D, Importo(r.*sez.tn));
                CampoTaglioMotore(miColRiepImpostaND, D, Importo(r.*sez.vn));
                totali[2] += r.*sez.tn;
                totali[3] += r.*sez.vn;
            }
            s.NuovaRiga();
        }
        // Totals can cancel out even when lines were printed: a 100 invoice and a -100 credit note
        // under two codes, with their taxes also summing to zero, give no totals line.
        if (!(totali[0].eZero() && totali[1].eZero() && totali[2].eZero() && totali[3].eZero()) &&
            !RigaTotaliRiepilogo(totali))
            return;
    }

    // Exempt, non-taxable and excluded codes. The deferred-VAT section lists only taxable codes, and
    // the cash-basis and split-payment sections only when they print: their exempt lines are
    // summed here, so that the sections add up to the documents printed.
    const bool cassaStampata = stampata[2], splitStampata = stampata[3];
    // With 100 ordinary, 20 deferred, 30 cash basis and 50 split payment, and just the cash-basis
    // section printed, the result is 100 + 20 + 50 = 170; the 30 was already listed there.
    auto esente = [&](const ScRIIva &r) {
        Valuta t = r.odImponibile + r.odImponibileEsigDiff;
        if (!cassaStampata)
            t += r.odImponibileIvaCassa;
        if (!splitStampata)
            t += r.odImponibileIvaSplit;
        return t;
    };
    // Reused here as a plain "something to print" flag, not for non-deductible amounts. It stays
    // at 1 during the heading, where miRiepConImposta at 0 keeps the extra columns out.
    miRiepConND = 0;
    for (const ScRIIva &r : std::as_const(mcRiepIva))
        if ((r.osTipoIva == u"2" || r.osTipoIva == u"3" || r.osTipoIva == u"4" || r.osTipoIva == u"5") &&
            !esente(r).eZero())
            miRiepConND = 1;
    if (miRiepConND != 1)
        return;
    if (Salto())
        return;
    s.NuovaRiga();
    msTitoloRiep = QStringLiteral("ESENTI - NON IMPONIBILI - ESCLUSI");
    miRiepConImposta = 0;
    IntestaRiepiloghi();
    if (Interrotta())
        return;
    s.SelStile(CorpoCampo);
    // Just the first total is filled, so the totals line shows a taxable amount and nothing else.
    Valuta totali[4];
    for (const ScRIIva &r : std::as_const(mcRiepIva)) {
        if (Tipo01(r.osTipoIva))
            continue;
        if (!RigaCodice(r, esente(r)))
            return;
        totali[0] += esente(r);
        s.NuovaRiga();
    }
    if (!totali[0].eZero())
        RigaTotaliRiepilogo(totali);
}

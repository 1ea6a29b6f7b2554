// The article 74-ter section: the taxable base of a travel agency's trips inside the EU, or its
// credit of cost, worked out from the period's trip amounts (art. 74-ter DPR 633/1972).
#include "StChiuIvaSta.h"

#include "Art74Ter.h"
#include "AziendaUtilIva.h"
#include "DbRecordset.h"
#include "OpzSta.h"
#include "StChiuIvaStaInterno.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

namespace
{

// The lines of the section: heading, rule, column headings, T1 to T3, the rules under them, T4, a
// rule, T5 to T13, a rule and T14.
constexpr int RigheArt74Ter = 22;

} // namespace

using namespace StChiuIvaStaInterno;

bool StChiuIvaSta::StampaArt74Ter()
{
    miIntestSezione = 1;
    // The section prints whole once its room is there.
    const QStringList nota = ogArt74TerMemorizzato ? ogArt74TerMemorizzato->nota : QStringList();
    if (!Spazio(RigheArt74Ter + int(nota.size())))
        return false;
    Stile(CorpoLab);
    TestoRiga(80, QStringLiteral("ART. 74 Ter: DETERMINAZIONE DELLA BASE IMPONIBILE O DEL CREDITO DI COSTO"));
    ACapo();
    Stile(CorpoCampo);
    TestoRiga(80, QStringLiteral("****"));
    ACapo();
    Stile(CorpoLab);
    Campo(miColArt74Imp1, u'D', QStringLiteral("Corrispettivi"));
    Campo(miColArt74Imp2, u'D', QStringLiteral("Costi"));
    ACapo();

    const bool primo = Annuale() || oiPeriodo == 1;
    const int decimali = m_ctx.decimaliMoneta;
    // Lire, or the personal setting that rounds the VAT up, round the attributed receipts up.
    const bool perEccesso = ArrotIvaEuro().compare(u"S", Qt::CaseInsensitive) == 0 || decimali < 2;
    ChiuIva::FigureArt74Ter f;
    if (ogArt74TerMemorizzato) {
        // A reprint prints the base and the credit of cost its period stored, and the credit carried in
        // that its definitive kept. A row that kept none takes the previous period's stored one; for the
        // first period and the year, whose opening one may have changed since, what the stored figures
        // leave of the receipts and costs.
        const ChiuIva::RistampaArt74Ter &m = *ogArt74TerMemorizzato;
        f = ChiuIva::CalcolaArt74Ter(*ogChiuIve, Valuta(), decimali, perEccesso);
        f.lordo = m.imponibile + m.imposta;
        f.credito = m.credito;
        if (m.creditoPrecedente)
            f.k = *m.creditoPrecedente;
        else
            f.k = primo ? f.t8 - f.t9 - (f.lordo - f.credito) : CreditoCostoPrecedente();
    } else {
        f = ChiuIva::CalcolaArt74Ter(*ogChiuIve,
                                     primo ? ogChiuIvaDati->odArt74TerCredCosto : CreditoCostoPrecedente(),
                                     decimali, perEccesso);
    }
    RigaArt74(QStringLiteral("T1"), QStringLiteral("Viaggi interamente nella CEE:"), f.r1, f.c1);
    RigaArt74(QStringLiteral("T2"), QStringLiteral("Viaggi interamente fuori CEE:"), f.r2, f.c2);
    RigaArt74(QStringLiteral("T3"), QStringLiteral("Viaggi MISTI:"), f.r3, f.c3);
    StaRigaPreTotali(miColArt74Imp1);
    StaRigaPreTotali(miColArt74Imp2);
    PostStaRigaPreTotali();
    RigaArt74(QStringLiteral("T4"), QStringLiteral("TOTALE (T1+T2+T3):"), f.r1 + f.r2 + f.r3,
              f.c1 + f.c2 + f.c3);
    TestoRiga(80, QStringLiteral("****"));
    ACapo();

    PrepDescrRigaArt74(QStringLiteral("T5"), QStringLiteral("Costi misti per la parte CEE:"), f.m1, true,
                       true);
    PrepDescrRigaArt74(QStringLiteral("T6"), QStringLiteral("Costi misti per la parte FUORI CEE:"), f.m2,
                       true, true);
    PrepDescrRigaArt74(QStringLiteral("T7"), QStringLiteral("Percentuale ricavata dai costi misti:"),
                       Valuta(), false, true);
    Campo(miColArt74Imp2, u'D',
          UtilComuni::Formatta(Variant(f.p), QStringLiteral("#")) + QStringLiteral(" %"));
    ACapo();
    PrepDescrRigaArt74(QStringLiteral("T7bis"), QStringLiteral("Corrispettivi misti per la parte CEE:"), f.rm,
                       true, true);
    PrepDescrRigaArt74(QStringLiteral("T8"), QStringLiteral("Ammontare dei corrispettivi CEE:"), f.t8, true,
                       true);
    PrepDescrRigaArt74(QStringLiteral("T8bis"), QStringLiteral("Ammontare dei corrispettivi FUORI CEE:"),
                       f.t8bis, true, true);
    PrepDescrRigaArt74(QStringLiteral("T9"), QStringLiteral("Ammontare dei costi deducibili:"), f.t9, true,
                       true);
    PrepDescrRigaArt74(QStringLiteral("T10"),
                       Annuale() ? QStringLiteral("Credito di costo dell'anno precedente:")
                                 : QStringLiteral("Credito di costo del periodo precedente:"),
                       f.k, true, true);
    const Valuta lordo = f.lordo;
    const Valuta credito = f.credito;
    PrepDescrRigaArt74(QStringLiteral("T11"), QStringLiteral("Base imponibile LORDA:"), lordo, true, true);
    PrepDescrRigaArt74(QStringLiteral("T12"), QStringLiteral("Credito di COSTO:"), credito, true, true);
    const Valuta netto = ogArt74TerMemorizzato ? ogArt74TerMemorizzato->imponibile : ImponibileNetto(lordo);
    PrepDescrRigaArt74(QStringLiteral("T13"), QStringLiteral("Base imponibile NETTA:"), netto, true, true);
    Stile(CorpoCampo);
    TestoRiga(80, QStringLiteral("****"));
    ACapo();
    PrepDescrRigaArt74(QStringLiteral("T14"), QStringLiteral("IVA A DEBITO:"), lordo - netto, true, false);
    for (const QString &riga : nota) {
        Stile(CorpoCampo);
        TestoRiga(80, riga);
        ACapo();
    }

    ogChiuIvaDati->odArt74TerCredCostoPrec = f.k;
    ogChiuIvaDati->odArt74TerCredCosto = credito;
    ogChiuIvaDati->odArt74TerImponibile = netto;
    ogChiuIvaDati->odArt74TerImposta = lordo - netto;
    return true;
}

void StChiuIvaSta::RigaArt74(const QString &psCodice, const QString &psDescr, Valuta puCorrispettivi,
                             Valuta puCosti)
{
    Stile(CorpoLab);
    Campo(miColArt74Cod, u'S', psCodice);
    Stile(CorpoCampo);
    Campo(miColArt74Descr, u'S', psDescr);
    Campo(miColArt74Imp1, u'D', Imp(puCorrispettivi));
    Campo(miColArt74Imp2, u'D', Imp(puCosti));
    ACapo();
}

void StChiuIvaSta::PrepDescrRigaArt74(const QString &psTitTot, const QString &psdescTot, Valuta puTot,
                                      bool pbStampaTot, bool pbStampaTitolo)
{
    Stampa &s = *mgStampa;
    Stile(CorpoLab);
    Campo(miColArt74Cod, u'S', pbStampaTitolo ? psTitTot : QString());
    Stile(CorpoCampo);
    // The description runs over the first amount column, which these lines leave empty.
    s.odPosIni = s.ColInizio(miColArt74Descr);
    s.odPosFin = s.ColFine(miColArt74Imp1);
    s.StampaTesto(61, psdescTot);
    s.oiColTesto = s.ColTesto(miColArt74Imp1);
    s.osAllin = QStringLiteral("D");
    if (!pbStampaTot)
        return;
    Campo(miColArt74Imp2, u'D', Imp(puTot));
    ACapo();
}

void StChiuIvaSta::StaRigaPreTotali(int piColSta)
{
    Stampa &s = *mgStampa;
    if (TestoFisso()) {
        Campo(piColSta, u'S', QString(s.ColLarTesto(piColSta), u'-'));
        return;
    }
    s.oiSpessLinea = 2;
    const double fine = s.ColFine(piColSta) != 0 ? s.ColFine(piColSta) : s.odLarPag() - s.odMrDes;
    s.Linea(s.ColInizio(piColSta), s.odPosY, fine, s.odPosY);
}

void StChiuIvaSta::PostStaRigaPreTotali()
{
    Stampa &s = *mgStampa;
    if (TestoFisso()) {
        ACapo();
        return;
    }
    s.odPosY += 2;
    s.odPosX = 0;
}

QString StChiuIvaSta::ArrotIvaEuro() const
{
    return m_ctx.ParPers(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
}

// The credit of cost stored with the previous period's settlement.
Valuta StChiuIvaSta::CreditoCostoPrecedente()
{
    if (!m_ctx.db)
        throw ErroreStampa(QStringLiteral("Database della ditta non disponibile."));
    const ChiuIva::CreditoCostoArt74Ter c =
        ChiuIva::LeggiCreditoCostoArt74Ter(*m_ctx.db, m_ctx.conn, oiAnno, osAttivita, qint16(oiPeriodo - 1));
    if (!c.errore.isEmpty())
        throw ErroreStampa(c.errore);
    return c.credito;
}

// The base net of the VAT it contains, at the rate of the travel agencies' VAT code; the first
// such code by its code when several carry the mark.
Valuta StChiuIvaSta::ImponibileNetto(Valuta puLordo)
{
    if (!m_ctx.db)
        throw ErroreStampa(QStringLiteral("Database della ditta non disponibile."));
    const ChiuIva::AliquotaArt74Ter a = ChiuIva::LeggiAliquotaArt74Ter(*m_ctx.db, m_ctx.conn);
    if (!a.errore.isEmpty())
        throw ErroreStampa(a.errore);
    return a.trovata ? AziendaUtil::ScorporaIva(puLordo, a.aliquota, m_ctx.decimaliMoneta, ArrotIvaEuro())
                     : puLordo;
}

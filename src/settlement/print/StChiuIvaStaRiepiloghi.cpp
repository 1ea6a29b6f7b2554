// The summaries of the settlement print: plafond, non-deductible VAT and exempt operations.
#include "StChiuIvaSta.h"

#include "StChiuIvaStaInterno.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

namespace
{

// The letter case of the key doesn't matter, and whatever doesn't start with A, an empty key
// included, counts as sales.
bool Acquisti(const QString &psChiave)
{
    return psChiave.startsWith(u'A', Qt::CaseInsensitive);
}

} // namespace

using namespace StChiuIvaStaInterno;

// Prints three amount rows and, on a reprint without kept figures, a note. False comes back only
// when Spazio refuses the room; having no plafond to print is a success.
bool StChiuIvaSta::StampaPlafond()
{
    // Set before the early exit, so the section heading changes even when no plafond row follows.
    miIntestSezione = 1;
    const scChiuIvaDati &d = *ogChiuIvaDati;
    // A plafond used beyond what is available still shows, with its negative residual.
    if (d.ouPlafDisp.eZero() && d.ouPlafUtil.eZero())
        return true;
    // A reprint prints the plafond available its definitive kept; without it, today's, and says so.
    const bool ristampa = oiTipoElab == ChiuIva::TipoElab::Ristampa && !obFigureConservate;
    // The count matches the ACapo calls below: three amounts, plus one for the note. A row added
    // to the table needs a higher count here.
    if (!Spazio(ristampa ? 4 : 3))
        return false;
    Stile(CorpoCampo);
    // The residual is worked out here and not stored: 1000 available and 1200 used print as -200.
    const std::pair<const char *, Valuta> righe[] = {
        {"Plafond disponibile:", d.ouPlafDisp},
        {"Plafond utilizzato:", d.ouPlafUtil},
        {"Residuo plafond:", d.ouPlafDisp - d.ouPlafUtil},
    };
    for (const auto &[etichetta, importo] : righe) {
        Campo(miColDescr, u'S', QString::fromUtf8(etichetta));
        Campo(miColImponibile, u'D', Imp(importo));
        ACapo();
    }
    if (ristampa) {
        TestoRiga(80,
                  QStringLiteral("(Ristampa: plafond disponibile e residuo calcolati con i dati di oggi)"));
        ACapo();
    }
    return true;
}

// Lists the non-deductible entries of pgVoce one per row, adding up their taxable amounts, then
// prints a total that includes them when the entry is a total. The key serves to check that the
// entry exists and to choose the wording; the figures come from pgVoce. A key not found lists
// nothing, so the total is skipped too.
bool StChiuIvaSta::StampaRiepilogoNonDetraibili(const scChiuIvaTot &pgVoce, const QString &psChiave)
{
    Valuta elencati;
    if (ogChiuIve->obEsisteChiuIvaTot(psChiave)) {
        bool primo = true;
        for (const auto &nd : *pgVoce.ocCollIvaND) {
            if (primo) {
                if (!Spazio(1))
                    return false;
                Stile(CorpoCampo);
                // No ACapo follows the label, so it shares the row of the first entry, which fills
                // the other columns.
                Campo(miColDescr, u'S', QStringLiteral("Non detraibili"));
                primo = false;
            }
            if (!Spazio(1))
                return false;
            Stile(CorpoCampo);
            Campo(miColImponibile, u'D', Imp(nd->ouImponibile));
            Campo(miColImposta, u'D', Imp(nd->ouImposta));
            const bool descrizione =
                !UtilComuni::ValoreVuoto(Variant(nd->osDescr), UtilComuni::TipoTesto, 1, false);
            // An entry without a description shows its percentage instead: 40 gives "% Indetr.40".
            Campo(miColAliquota, u'S',
                  descrizione ? nd->osDescr
                              : QStringLiteral("% Indetr.") +
                                    UtilComuni::ConvertiTipo(Variant(nd->odPercIndetr), UtilComuni::TipoTesto)
                                        .toString());
            ACapo();
            elencati += nd->ouImponibile;
        }
    }
    // The test is on the sum, not on the number of rows: entries of 100 and -100 are listed but
    // bring no total.
    if (elencati.eZero() || !EsTotale(pgVoce))
        return true;
    if (!Spazio(1))
        return false;
    const scChiuIvaTot &v = pgVoce;
    Stile(CorpoLab);
    Campo(miColDescr, u'S',
          Acquisti(psChiave) ? QStringLiteral("** TOTALE ACQUISTI (+ Non detraibili)")
                             : QStringLiteral("** TOTALE VENDITE (+ Non detraibili)"));
    // With ouImponibile 1000, the other figures of the entry at zero and listed entries of 150 and
    // 50, this prints 1200. The tax of the entries stays out.
    Campo(miColImponibile2, u'D',
          Imp(v.ouImponibile + v.ouImponibCee + v.ouImponibEsente + v.ouImponibRevCha + v.ouImponibImpNoCee +
              v.ouImponibImpRsm + elencati));
    ACapo();
    return true;
}

// An empty psTipo asks for the general summary, otherwise psTipo names one kind of exempt
// operation and is also printed in the label. Rows come either as one sum or code by code,
// depending on oiDetta, and a closing total follows only for a total entry in the general summary.
// As in the other summaries, false means that Spazio gave no room.
bool StChiuIvaSta::StampaRiepilogoEsenti(const scChiuIvaTot &pgVoce, const QString &psChiave,
                                         const QString &psTipo)
{
    const scChiuIvaTot &v = pgVoce;
    const bool acquisti = Acquisti(psChiave);
    const QString parola = acquisti ? QStringLiteral("ACQUISTI ") : QStringLiteral("VENDITE ");
    const bool split = !v.ouImponibSplitPay.eZero();
    const bool totale = EsTotale(v);
    const bool generale = psTipo.isEmpty();
    // The purchases taxable amount leaves the intra-EU part out, the sales one holds it.
    const Valuta cee = acquisti ? v.ouImponibCee : Valuta();

    // The four amounts are tested one by one, so exempt figures that offset each other still get
    // their rows.
    if (v.ouImponibEsente.eZero() && v.ouImponibEsenteImpNoCee.eZero() && v.ouImponibEsenteIntraCee.eZero() &&
        v.ouImponibEsenteRevCha.eZero()) {
        // With nothing exempt, the split payment amount is the one reason left to print a total
        // here.
        if (!split || !totale || !generale)
            return true;
        if (!Spazio(1))
            return false;
        Stile(CorpoLab);
        Campo(miColDescr, u'S',
              QStringLiteral("** TOTALE ") + parola.trimmed() + QStringLiteral(" (+ Split)"));
        Campo(miColImponibile2, u'D',
              Imp(v.ouImponibile + v.ouImponibRevCha + v.ouImponibImpNoCee + v.ouImponibImpRsm +
                  v.ouImponibSplitPay + cee));
        ACapo();
        return true;
    }

    if (oiDetta == 0) {
        if (!Spazio(1))
            return false;
        Stile(totale ? CorpoLab : CorpoCampo);
        Valuta importo;
        // The kind is matched on its exact text, and a text not recognised takes the reverse
        // charge amount. The detail branch below picks its amounts by the same chain, so a new
        // kind has to be added to both.
        if (generale)
            importo = v.ouImponibEsente + v.ouImponibEsenteImpNoCee;
        else if (psTipo == u"Importaz./Autofatture")
            importo = v.ouImponibEsenteImpNoCee;
        else if (psTipo == u"Intra Cee")
            importo = v.ouImponibEsenteIntraCee;
        else
            importo = v.ouImponibEsenteRevCha;
        Campo(miColDescr, u'S',
              generale ? QStringLiteral("Riepilogo Esenti ") + parola : QStringLiteral("Esenti ") + psTipo);
        Campo(miColImponibile2, u'D', Imp(importo));
        ACapo();
    } else if (ogChiuIve->obEsisteChiuIvaTot(psChiave)) {
        bool etichettaStampata = false;
        for (const auto &es : *v.ocCollIvaEs) {
            Valuta importo;
            if (generale)
                importo = es->ouImponibile + es->ouImponibileImpNoCee + es->ouImponibileImpIntraCee +
                          es->ouImponibileImpRevCha;
            else if (psTipo == u"Importaz./Autofatture")
                importo = es->ouImponibileImpNoCee;
            else if (psTipo == u"Intra Cee")
                importo = es->ouImponibileImpIntraCee;
            else
                importo = es->ouImponibileImpRevCha;
            // Skipped before room is asked for and before the label is used up: if the first code
            // is zero and the second is 80, the label goes on the second.
            if (importo.eZero())
                continue;
            if (!Spazio(1))
                return false;
            Stile(CorpoCampo);
            // The label goes on the first code printed; the reverse-charge codes carry it each.
            if (!etichettaStampata || psTipo == u"Reverse Charge")
                Campo(miColDescr, u'S',
                      generale ? QStringLiteral("Elenco Esenti ") + parola
                               : QStringLiteral("Esenti ") + psTipo);
            etichettaStampata = true;
            Campo(miColImponibile, u'D', Imp(importo));
            Campo(miColAliquota, u'S', es->osDesIva);
            ACapo();
        }
    }

    // A call for a single kind ends here, so the total isn't repeated after each kind.
    if (!totale || !generale)
        return true;
    if (!Spazio(1))
        return false;
    Stile(CorpoLab);
    QString etichetta;
    if (acquisti)
        etichetta = QStringLiteral("** TOTALE ACQUISTI (+ Esenti)");
    else
        etichetta = QStringLiteral("** TOTALE VENDITE (") +
                    (split ? QStringLiteral("+ Esenti + Split") : QStringLiteral("+ Esenti")) +
                    QStringLiteral(")");
    Campo(miColDescr, u'S', etichetta);
    // The intra-EU part is added for purchases alone. With ouImponibile 1000, ouImponibCee 300,
    // ouImponibEsente 200 and the rest zero, purchases print 1500 and sales 1200.
    Campo(miColImponibile2, u'D',
          Imp(v.ouImponibile + v.ouImponibEsente + v.ouImponibEsenteImpNoCee + v.ouImponibRevCha +
              v.ouImponibImpNoCee + v.ouImponibImpRsm + cee + v.ouImponibEsenteIntraCee +
              v.ouImponibEsenteRevCha + v.ouImponibSplitPay));
    ACapo();
    return true;
}

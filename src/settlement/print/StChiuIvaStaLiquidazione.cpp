// The settlement result: operations of the period, debits and credits, carried amounts, interest
// and advance, the VAT to pay or the credit, the credit reconciliation and the payment details.
#include "StChiuIvaSta.h"

#include "ChiuIva.h"
#include "OpzSta.h"
#include "StChiuIvaStaInterno.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"

using namespace StChiuIvaStaInterno;

bool StChiuIvaSta::StampaLiquidazione()
{
    miIntestSezione = 0;
    const scChiuIvaDati &d = *ogChiuIvaDati;
    if (!Spazio(5 + int(osNotaRistampa.size())))
        return false;
    // A reprint that could not print what its definitive kept says so over the figures it derived.
    if (!osNotaRistampa.isEmpty()) {
        Stile(CorpoCampo);
        for (const QString &riga : std::as_const(osNotaRistampa)) {
            TestoRiga(80, riga);
            ACapo();
        }
    }
    if (Attivita74Ter() && oiArt74TerChiu == ChiuIva::TipoChiusura74Ter::Riepilogativa &&
        (d.odArt74TerCredCosto > Valuta() || d.odArt74TerImponibile > Valuta())) {
        Stile(CorpoLab);
        if (d.odArt74TerCredCosto > Valuta()) {
            Campo(miColDescr, u'S', QStringLiteral("ARTICOLO 74 Ter: Credito di COSTO:"));
            Campo(miColImponibile, u'D', ImpVal(d.odArt74TerCredCosto));
        } else {
            Campo(miColDescr, u'S', QStringLiteral("ARTICOLO 74 Ter: DEBITO:"));
            Campo(miColImponibile, u'D', ImpVal(d.odArt74TerImponibile));
            Campo(miColImposta, u'D', ImpVal(d.odArt74TerImposta));
        }
        ACapo();
    }
    Stile(CorpoCampo);
    RigaImporti(QStringLiteral("Totale operazioni Attive (al netto dell'iva):"), &d.ouVP10pAtt, nullptr);
    RigaImporti(QStringLiteral("Totale operazioni Passive (al netto dell'iva):"), &d.ouVP2OpPass, nullptr);
    bool saltato = false;
    CtrRiga(1, saltato, 0);
    if (Interrotta())
        return false;
    if (!saltato)
        ACapo();

    // The ordinary side of a travel agency settles nothing of its own.
    if (Attivita74Ter() && static_cast<int>(oiArt74TerChiu) <= 0)
        return true;
    // The result is kept on one page when it fits on one.
    const StatoRisultato stato;
    if (!Spazio(ContaRighe(&StChiuIvaSta::RisultatoLiquidazione, stato)))
        return false;
    StatoRisultato risultato = stato;
    RisultatoLiquidazione(risultato);
    return true;
}

void StChiuIvaSta::RigaImporti(const QString &psEtichetta, const Valuta *puDebito, const Valuta *puCredito)
{
    Campo(miColDescr, u'S', psEtichetta);
    if (puDebito)
        Campo(miColImponibile, u'D', ImpVal(*puDebito));
    if (puCredito)
        Campo(miColImposta, u'D', ImpVal(*puCredito));
    ACapo();
}

void StChiuIvaSta::RigaImporto(const QString &psEtichetta, Valuta puImporto)
{
    RigaImporti(psEtichetta, &puImporto, nullptr);
}

void StChiuIvaSta::RisultatoLiquidazione(StatoRisultato &st)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    DebitiECrediti(st);
    if (obNoStampa1921) {
        Riconciliazione(st);
        return;
    }
    const Valuta zero;
    const Valuta minimo = d.ouImpMinVersIva;
    // The same minimum-payment rule as the computation that carries the amount into the next
    // period's debit: an amount not above the year's minimum is carried, not paid.
    const bool rinviato =
        ChiuIva::ImportoRinviato(d.ouVP21, minimo, oiAnno, oiPeriodo, osTipoLiq, d.osLireEuroGen);
    if (d.ouVP21 > zero && !rinviato) {
        Stile(CorpoLab);
        RigaImporto(st.nota + QStringLiteral("IVA DA VERSARE:"), d.ouVP21);
        if (obStampa1921Nota) {
            Stile(CorpoLab);
            Campo(miColDescr, u'S',
                  QStringLiteral("(*)Non si terrà conto dell'IVA VERSATA nel 4' Trimestre"));
            ACapo();
        }
        RegolaChiusura();
        Riconciliazione(st);
        EstremiVersamento();
        return;
    }
    if (d.ouVP21 > zero) {
        Stile(CorpoLab);
        RigaImporto(st.nota + QStringLiteral("IVA DA VERSARE (da non versare perchè ") +
                        (d.ouVP21 == minimo ? QStringLiteral("<= ") : QStringLiteral("< ")) + ImpVal(minimo) +
                        QStringLiteral(") :"),
                    d.ouVP21);
        RegolaChiusura();
        Riconciliazione(st);
        return;
    }
    if (d.ouVP21Neg < zero) {
        st.credito = -d.ouVP21Neg;
        Stile(CorpoLab);
        RigaImporti(st.nota + QStringLiteral("IVA A CREDITO "), nullptr, &st.credito);
    }
    if (d.odCredF24InfraAccant > zero && Annuale()) {
        RigaImporti(st.nota + QStringLiteral("Credito infrannuale accantonato nell'anno:"),
                    &d.odCredF24InfraAccant, nullptr);
        // What the set-aside credit leaves for the next year; a set-aside above the credit leaves
        // nothing to carry.
        const Valuta riporto = st.credito - d.odCredF24InfraAccant;
        if (riporto >= zero)
            RigaImporti(st.nota + QStringLiteral("IVA A CREDITO da rimandare all'anno successivo: "), nullptr,
                        &riporto);
    }
    RegolaChiusura();
    Riconciliazione(st);
}

void StChiuIvaSta::DebitiECrediti(StatoRisultato &st)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    Stile(CorpoLab);
    Campo(miColImponibile, u'D', QStringLiteral("DEBITI"));
    Campo(miColImposta, u'D', QStringLiteral("CREDITI"));
    ACapo();
    Stile(CorpoCampo);
    RigaImporti(QStringLiteral("Iva esigibile per il periodo:"), &d.ouVP10, nullptr);
    RigaImporti(QStringLiteral("Iva che si detrae per il periodo:"), nullptr, &d.ouVP11);
    if (!d.ouVP12Deb.eZero())
        RigaImporti(QStringLiteral("Iva a debito per il periodo:"), &d.ouVP12Deb, nullptr);
    else
        RigaImporti(QStringLiteral("Iva a credito per il periodo:"), nullptr, &d.ouVP12Cre);
    RigaImporti(QStringLiteral("Debito o credito riportato dal per.precedente:"), &d.ouVP15Deb, &d.ouVP15Cre);

    // The previous year's credit: in a periodic closing only where the year's credit is still the
    // one to use (the first period, or every earlier period left it untouched), or where it enters
    // the credits of a later period, settled first after it was known.
    const bool periodica = !Annuale();
    const bool entra = periodica && !d.obForzatoCredMesiPrec && d.ouCreditoAnnoNelPeriodo > Valuta();
    if (!periodica || d.obForzatoCredMesiPrec || oiPeriodo == 1 || entra) {
        QString tipo;
        Valuta credito = d.ouCreditoInizioAnno;
        if (d.obForzatoCredIniAnno) {
            tipo = QStringLiteral("Usato");
            credito = d.ouVP16 + d.ouCredF24;
        } else if (d.obForzatoCredMesiPrec) {
            tipo = QStringLiteral("Disponibile");
            credito = d.ouCreditoCompensabile;
        } else if (entra) {
            tipo = QStringLiteral("Disponibile");
            credito = d.ouCreditoAnnoNelPeriodo;
        }
        RigaImporti(QStringLiteral("Credito iva anno precedente ") + tipo + QStringLiteral(":"), nullptr,
                    &credito);
    } else {
        ACapo();
    }
    RigaImporti(QStringLiteral("Credito da utilizzare in compensazione per F24:"), &d.ouCredF24, nullptr);

    st.nota = obStampa1921Nota ? QStringLiteral("(*) ") : QString();
    Stile(CorpoCampo);
    RigaImporti(st.nota + QStringLiteral("Versamenti auto UE:"), nullptr, &d.ouVersAutoUE);
    if (!obNoStampa1921) {
        Stile(CorpoCampo);
        RigaImporti(st.nota + QStringLiteral("Crediti speciali di imposta detratti:"), nullptr, &d.ouVP18);
        Campo(miColDescr, u'S', st.nota + QStringLiteral("Interessi dovuti per liquidazioni trimestrali:"));
        Campo(miColImponibile, u'D', ImpVal(d.ouVP19));
        if (Annuale())
            Campo(miColAliquota, u'S', QStringLiteral(" (Già versati nell'anno)"));
        ACapo();
    }
    if (periodica) {
        QString metodo;
        if (!d.ouVP20.eZero()) {
            if (Uguale(d.osMetodoAcconto, u"1"))
                metodo = QStringLiteral("Storico");
            else if (Uguale(d.osMetodoAcconto, u"2"))
                metodo = QStringLiteral("Previsionale");
            else if (Uguale(d.osMetodoAcconto, u"3"))
                metodo = QStringLiteral("Analitico");
            else if (Uguale(d.osMetodoAcconto, u"4"))
                metodo = QStringLiteral("SettParticolari");
        }
        RigaImporti(metodo.isEmpty()
                        ? QStringLiteral("Acconto versato:")
                        : QStringLiteral("Acconto versato (Metodo ") + metodo + QStringLiteral("):"),
                    nullptr, &d.ouVP20);
    } else {
        Campo(miColDescr, u'S', QStringLiteral("Iva versata nell'anno:"));
        Campo(miColImposta, u'D', ImpVal(d.ouVP20));
        Campo(miColAliquota, u'S', QStringLiteral("di cui acconto: ") + ImpVal(d.ouVP20DiCuiAcconto));
        ACapo();
    }
    if (Uguale(osTipoLiq, u"T") && Annuale())
        RigaImporti(QStringLiteral("Interessi dovuti per liquidazione annuale:"), &d.ouVP21IntVers, nullptr);
}

// A rule under the outcome: a row of asterisks on fixed-length text, a line otherwise.
void StChiuIvaSta::RegolaChiusura()
{
    if (mpConteggio) {
        if (TestoFisso())
            ACapo();
        return;
    }
    Stampa &s = *mgStampa;
    if (TestoFisso()) {
        if (!s.NonCiStaRighe(1)) {
            Campo(miColAsterischi, u'S', QString(std::max(0, ogOpzSta->oiFisColonne), u'*'));
            ACapo();
        }
        return;
    }
    s.Linea(s.odLarPag() - s.odMrSin - s.odMrDes, s.odPosY, s.odMrSin, s.odPosY);
}

void StChiuIvaSta::Riconciliazione(StatoRisultato &st)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    const Valuta zero;
    const bool periodica = !Annuale();
    // Rows of the block part from what precedes them by one line; the first of the credit rows
    // also from the reconciliation above it.
    const auto separatore = [&](bool pbDopo) {
        if (!st.separatore)
            ACapo();
        st.separatore = pbDopo;
    };
    const auto riga = [&](const QString &etichetta, Valuta importo) {
        RigaImporto(st.nota + etichetta, importo);
    };

    if (d.obOpStraordinarie) {
        separatore(false);
        Stile(CorpoCampo);
        Campo(miColDescr, u'S', QStringLiteral("Operazioni straordinarie"));
    }
    const bool compensabile = d.ouCreditoCompensabile > zero && periodica;
    if (compensabile || (d.ouCreditoInizioAnno > zero && !periodica)) {
        separatore(false);
        Stile(CorpoCampo);
        const Valuta inizio = compensabile ? d.ouCreditoCompensabile : d.ouCreditoInizioAnno;
        riga(QStringLiteral("Credito iva compensabile all'inizio del periodo:"), inizio);
        riga(QStringLiteral("Credito iva utilizzato nel periodo per IVA:"), d.ouVP16);
        riga(QStringLiteral("Credito iva utilizzato nel periodo per F24:"), d.ouCredF24);
        riga(QStringLiteral("Credito iva compensabile alla fine del periodo:"),
             inizio - d.ouVP16 - d.ouCredF24);
    }
    if (!d.ouVP30.eZero()) {
        Stile(CorpoCampo);
        separatore(true);
        riga(QStringLiteral("Credito chiesto a rimborso:"), d.ouVP30);
    }
    if (!d.odCredF24InfraAccant.eZero()) {
        Stile(CorpoCampo);
        separatore(true);
        riga(QStringLiteral("Credito infrannuale accantonato nel periodo:"), d.odCredF24InfraAccant);
    }
    if (periodica) {
        const Valuta resto = st.credito - d.ouVP30 - d.odCredF24InfraAccant;
        if (st.credito > zero && (!d.ouVP30.eZero() || !d.odCredF24InfraAccant.eZero()) && resto > zero) {
            QString calcolo = QStringLiteral("(") + ImpVal(st.credito);
            if (d.ouVP30 > zero)
                calcolo += QStringLiteral("-") + ImpVal(d.ouVP30);
            if (d.odCredF24InfraAccant > zero)
                calcolo += QStringLiteral("-") + ImpVal(d.odCredF24InfraAccant);
            calcolo += QStringLiteral(")");
            Stile(CorpoCampo);
            separatore(true);
            Stile(CorpoLab);
            riga(QStringLiteral("Credito del periodo (da rimandare al periodo successivo):"), resto);
            Campo(miColDescr, u'D', calcolo);
            ACapo();
        }
        if (!d.odCredF24InfraAnn.eZero()) {
            Spazio(3);
            Stile(CorpoCampo);
            separatore(true);
            riga(QStringLiteral("Credito infrannuale utilizzato nel periodo per F24:"), d.odCredF24InfraAnn);
        }
        const Valuta residuo =
            d.odCredInfraAccantTot + d.odCredF24InfraAccant - d.odCredF24InfraAnn - d.odCredF24InfraAnnTot;
        if (residuo > zero) {
            Stile(CorpoCampo);
            separatore(true);
            riga(QStringLiteral("Credito infrannuale accantonato RESIDUO:"), residuo);
        }
        return;
    }
    if (!d.odCredF24InfraAnn.eZero()) {
        Spazio(3);
        Stile(CorpoCampo);
        separatore(true);
        riga(QStringLiteral("Credito infrannuale utilizzato per F24:"), d.odCredF24InfraAnn);
    }
    const Valuta residuo = d.odCredF24InfraAccant - d.odCredF24InfraAnn;
    if (!residuo.eZero()) {
        Stile(CorpoCampo);
        separatore(true);
        riga(QStringLiteral("Credito infrannuale accantonato RESIDUO:"), residuo);
    }
}

void StChiuIvaSta::EstremiVersamento()
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    if (d.oiStaEstremi != 1)
        return;
    ACapo();
    Stile(CorpoLab);
    Campo(miColTesto, u'S', QStringLiteral("ESTREMI DI VERSAMENTO"));
    ACapo();
    Stile(CorpoCampo);
    // "euro" whatever the company's currency: payments are made in euro.
    Campo(miColTesto, u'S',
          QStringLiteral("Versamento-Compensazione di ") + ImpVal(d.ouVP22) +
              QStringLiteral(" euro, eseguito il ") +
              UtilComuni::Formatta(d.ovDataVersam, QStringLiteral("dd/mm/yyyy")));
    ACapo();
    if (!d.osAMezzo.isEmpty()) {
        Campo(miColTesto, u'S', d.osAMezzo);
        ACapo();
    }
}

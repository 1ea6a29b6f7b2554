// The register sections of the settlement print: the kind totals and registers of sales,
// purchases and receipts with their rate lines and the special lines of each kind.
#include "StChiuIvaSta.h"

#include "DbDialetto.h"
#include "StChiuIvaStaInterno.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <cmath>

namespace
{

// A rate in the general number form (no grouping, decimals only when present) and " %".
QString TestoAliquota(double pdAliquota)
{
    return UtilComuni::ConvertiTipo(Variant(pdAliquota), UtilComuni::TipoTesto).toString() +
           QStringLiteral(" %");
}

// A deduction percentage as a whole number, by the settlement's pro-rata rule.
QString PercentualeIntera(double pdPerc)
{
    return QString::number(qint64(ChiuIva::PercentualeDetrazione(pdPerc)));
}

QString ParolaTipo(QChar pcTipo)
{
    switch (pcTipo.toUpper().unicode()) {
    case u'V':
        return QStringLiteral("VENDITE");
    case u'A':
        return QStringLiteral("ACQUISTI");
    default:
        return QStringLiteral("CORRISPETTIVI");
    }
}

// The intra-EU, reverse-charge and import amounts that a kind keeps apart from its ordinary lines.
bool SenzaSpeciali(const scChiuIvaTot &v)
{
    for (const Valuta x : {v.ouImponibCee, v.ouImpostaCee, v.ouImponibRevCha, v.ouImpostaRevCha,
                           v.ouImponibImpNoCee, v.ouImpostaImpNoCee, v.ouImponibImpRsm, v.ouImpostaImpRsm})
        if (!x.eZero())
            return false;
    return true;
}

bool NonZero(std::initializer_list<Valuta> importi)
{
    for (const Valuta x : importi)
        if (!x.eZero())
            return true;
    return false;
}

} // namespace

using namespace StChiuIvaStaInterno;

// One block of the special lines under its labels for the kind total and for a register.
struct StChiuIvaSta::BloccoSpeciale {
    const char *etichettaTotale;
    const char *etichettaRegistro; // followed by the prefix and ")"
    Speciale speciale;
};

bool StChiuIvaSta::Condizione(const scChiuIvaTot &v, Speciale s)
{
    switch (s) {
    case Speciale::ReverseCharge:
        return NonZero({v.ouImponibRevCha, v.ouImpostaRevCha, v.ouImponibEsenteRevCha});
    case Speciale::IntraCee:
        return NonZero({v.ouImponibCee, v.ouImpostaCee, v.ouImponibEsenteIntraCee});
    case Speciale::Autofatture:
        return NonZero({v.ouImponibImpNoCee, v.ouImpostaImpNoCee, v.ouImponibImpRsm, v.ouImpostaImpRsm,
                        v.ouImponibEsenteImpNoCee});
    case Speciale::ImportNoCee:
        return NonZero({v.ouImponibImpNoCee, v.ouImpostaImpNoCee, v.ouImponibEsenteImpNoCee});
    case Speciale::ImportRsm:
        break;
    }
    return NonZero({v.ouImponibImpRsm, v.ouImpostaImpRsm});
}

// A kind total keeps its non-EU and San Marino self-invoices apart; a rate line has their sum.
StChiuIvaSta::Coppia StChiuIvaSta::ImportiAutofatture(const scChiuIvaTot &v)
{
    return {v.ouImponibImpNoCee + v.ouImponibImpRsm, v.ouImpostaImpNoCee + v.ouImpostaImpRsm};
}

StChiuIvaSta::Coppia StChiuIvaSta::ImportiAutofatture(const scChiuIvaDett &d)
{
    return {d.ouImponibImpNoCeeRsm, d.ouImpostaImpNoCeeRsm};
}

template <typename R> StChiuIvaSta::Coppia StChiuIvaSta::ImportiSpeciale(const R &r, Speciale s)
{
    switch (s) {
    case Speciale::ReverseCharge:
        return {r.ouImponibRevCha, r.ouImpostaRevCha};
    case Speciale::IntraCee:
        return {r.ouImponibCee, r.ouImpostaCee};
    case Speciale::Autofatture:
        return ImportiAutofatture(r);
    case Speciale::ImportNoCee:
        return {r.ouImponibImpNoCee, r.ouImpostaImpNoCee};
    case Speciale::ImportRsm:
        break;
    }
    return {r.ouImponibImpRsm, r.ouImpostaImpRsm};
}

bool StChiuIvaSta::StampaSezioneRegistri(QChar pcTipo)
{
    miIntestSezione = 1;
    const auto &voci = *ogChiuIve->ocCollIvaTot;
    Sezione sez;
    sez.tipo = pcTipo;
    for (const auto &v : voci)
        if (DbDialetto::StessaChiave(v->osAcqVenCor, QString(pcTipo)))
            ++sez.conta;
    // A kind with a single register prints its total alone.
    if (sez.conta == 2)
        sez.conta = 1;
    const QString chiaveTot = ChiuIva::ChiaveTotale(pcTipo.toUpper());
    mbPercDetrLibri =
        ogChiuIve->obEsisteChiuIvaTot(chiaveTot) && ogChiuIve->ogChiuIvaTot(chiaveTot)->obPercDetrAcqLibri;

    for (const auto &v : voci) {
        if (!DbDialetto::StessaChiave(v->osAcqVenCor, QString(pcTipo)))
            continue;
        Voce voce{*v, sez.conta == 1 ? chiaveTot : v->osTipoReg};
        voce.totale = EsTotale(*v);
        if (ogChiuIve->obEsisteChiuIvaTot(voce.chiave) && !StampaVoce(sez, voce))
            return false;
        if (!FineVoce(sez, voce))
            return false;
        if (sez.conta == 1)
            break;
    }
    return true;
}

bool StChiuIvaSta::StampaVoce(Sezione &pgSez, Voce &pgVoce)
{
    const scChiuIvaTot &v = pgVoce.v;
    const QChar tipo = pgSez.tipo.toUpper();
    if (!Spazio(3))
        return false;
    Stile(CorpoLab);
    QString intestazione;
    if (tipo == u'A')
        pgVoce.percDetr = mbPercDetrLibri ? v.odPercDetrAcqLibri : ogChiuIvaDati->odPercDetrAcq;
    if (!pgVoce.totale) {
        Stile(CorpoCampo);
        intestazione = ParolaTipo(tipo) + QStringLiteral(" Registro ") + v.osPref;
    } else if (tipo == u'V') {
        intestazione = SenzaSpeciali(v) ? QStringLiteral("VENDITE TOTALE") : QStringLiteral("VENDITE");
    } else if (tipo == u'A') {
        intestazione = SenzaSpeciali(v) && (pgVoce.percDetr == 0 || pgVoce.percDetr == 100)
                           ? QStringLiteral("ACQUISTI TOTALE")
                           : QStringLiteral("ACQUISTI");
    } else {
        intestazione = QStringLiteral("CORRISPETTIVI TOTALE");
    }
    Campo(miColDescr, u'S', intestazione);

    if (!RigheAliquota(pgVoce, tipo))
        return false;

    // The total of the entry, on the heading's line when no rate line was printed.
    Coppia totale{v.ouImponibile, v.ouImposta};
    if (tipo == u'V' && !v.ouImponibCee.eZero() && !v.ouImpostaCee.eZero())
        totale = {v.ouImponibile - v.ouImponibCee, v.ouImposta - v.ouImpostaCee};
    Stile(CorpoLab);
    Campo(miColImponibile2, u'D', Imp(totale.imponibile));
    Campo(miColImposta2, u'D', Imp(totale.imposta));
    ACapo();
    Stile(CorpoCampo);
    if (Interrotta())
        return false;

    static const BloccoSpeciale vendite[] = {
        {"Vendite compensative da Reverse Charge ", "Vendite compensative da Reverse Charge (",
         Speciale::ReverseCharge},
        {"Vendite Intra-CEE ", "Vendite Intra-CEE (", Speciale::IntraCee},
        {"Vendite Autofatture ", "Vendite Autofatture (", Speciale::Autofatture},
    };
    static const BloccoSpeciale acquisti[] = {
        {"Acquisti Intra-CEE ", "Acquisti Intra-CEE (", Speciale::IntraCee},
        {"Acquisti Reverse Charge ", "Acquisti Reverse Charge (", Speciale::ReverseCharge},
        {"Importazioni No Cee ", "Importazioni No Cee (", Speciale::ImportNoCee},
        {"Importazioni RSM ", "Importazioni RSM (", Speciale::ImportRsm},
    };

    if (tipo == u'V') {
        if (!DebitoBeniUsati(pgSez))
            return false;
        for (const BloccoSpeciale &b : vendite)
            if (!StampaBloccoSpeciale(pgVoce, b))
                return false;
        if (!TotaleVendite(pgVoce))
            return false;
        // Road haulage of an annual closing prints as the amount carried to the next year.
        if (!Annuale() &&
            !DiCuiDettagliato(pgVoce, DiCui::Trasporti, QStringLiteral("di cui trasportatori"), false))
            return false;
        if (!DiCuiSemplice(pgVoce, DiCui::SospesaIncPag,
                           QStringLiteral("di cui per incasso iva ad esigibilità differita")) ||
            !DiCuiSemplice(pgVoce, DiCui::SospesaFatture,
                           QStringLiteral("fatture emesse con iva ad esigibilità differita")) ||
            !DiCuiDettagliato(pgVoce, DiCui::SplitPayment, QStringLiteral("fatture emesse con split payment"),
                              false))
            return false;
        if (!DiCuiDettagliato(pgVoce, DiCui::CassaIncPag, QStringLiteral("iva per cassa per incasso"),
                              true) ||
            !DiCuiDettagliato(pgVoce, DiCui::CassaAnno,
                              QStringLiteral("di cui incassata nell'anno di emissione "), true) ||
            !DiCuiDettagliato(pgVoce, DiCui::CassaScaduta,
                              QStringLiteral("iva per cassa per decorrenza anno"), true) ||
            !DiCuiDettagliato(pgVoce, DiCui::CassaFatture, QStringLiteral("fatture emesse con iva per cassa"),
                              false))
            return false;
        return ProRataAgricolo(pgVoce);
    }
    if (tipo == u'A') {
        for (const BloccoSpeciale &b : acquisti)
            if (!StampaBloccoSpeciale(pgVoce, b))
                return false;
        if (!AcquistiTotale(pgVoce) || !AcquistiDetraibili(pgVoce))
            return false;
        return DiCuiSemplice(pgVoce, DiCui::SospesaIncPag,
                             QStringLiteral("di cui per pagamento iva ad esigibilità differita")) &&
               DiCuiSemplice(pgVoce, DiCui::SospesaFatture,
                             QStringLiteral("fatture ricevute con iva ad esigibilità differita")) &&
               DiCuiDettagliato(pgVoce, DiCui::CassaIncPag, QStringLiteral("iva per cassa per pagamento"),
                                true) &&
               DiCuiDettagliato(pgVoce, DiCui::CassaAnno,
                                QStringLiteral("di cui pagata nell'anno di emissione"), true) &&
               DiCuiDettagliato(pgVoce, DiCui::CassaScaduta,
                                QStringLiteral("iva per cassa per decorrenza anno"), true) &&
               DiCuiDettagliato(pgVoce, DiCui::CassaFatture,
                                QStringLiteral("fatture ricevute con iva per cassa"), false);
    }
    return Ventilazione(pgVoce);
}

bool StChiuIvaSta::RigheAliquota(const Voce &pgVoce, QChar pcTipo)
{
    if (oiDetta != 1)
        return true;
    for (const auto &d : *pgVoce.v.ocCollIvaDett) {
        // The intra-EU sales have a block of their own.
        Coppia riga{d->ouImponibile, d->ouImposta};
        if (pcTipo == u'V' && !d->ouImponibCee.eZero() && !d->ouImpostaCee.eZero())
            riga = {d->ouImponibile - d->ouImponibCee, d->ouImposta - d->ouImpostaCee};
        if (!riga.Zero() && !RigaAliquota(riga, TestoAliquota(d->odAliquota)))
            return false;
    }
    return true;
}

bool StChiuIvaSta::RigaAliquota(const Coppia &pgRiga, const QString &psAliquota)
{
    if (!Spazio(2))
        return false;
    Stile(CorpoCampo);
    Campo(miColImponibile, u'D', Imp(pgRiga.imponibile));
    Campo(miColImposta, u'D', Imp(pgRiga.imposta));
    Campo(miColAliquota, u'S', psAliquota);
    ACapo();
    return true;
}

bool StChiuIvaSta::FineVoce(const Sezione &pgSez, Voce &pgVoce)
{
    // A register that printed a special label had its exempt lines there.
    if (pgVoce.marca)
        pgVoce.marca = false;
    else if (!StampaRiepilogoEsenti(pgVoce.v, pgVoce.chiave, QString()))
        return false;
    if (Interrotta())
        return false;
    if (!StampaRiepilogoNonDetraibili(pgVoce.v, pgVoce.chiave) || Interrotta())
        return false;
    if (!TrasportatoriAnnoSuccessivo(pgVoce, pgSez.tipo))
        return false;
    ACapo();
    return true;
}

// ---- sales --------------------------------------------------------------------------------

bool StChiuIvaSta::DebitoBeniUsati(Sezione &pgSez)
{
    const Valuta iva = ogFigureMargine.odImpostaMarg;
    if (pgSez.beniUsati || iva.eZero())
        return true;
    pgSez.beniUsati = true;
    if (!Spazio(2))
        return false;
    Stile(CorpoLab);
    Campo(miColDescr, u'S', QStringLiteral("Debito iva da cessione di beni usati "));
    Campo(miColImposta2, u'D', Imp(iva));
    Stile(CorpoCampo);
    ACapo();
    return true;
}

bool StChiuIvaSta::StampaBloccoSpeciale(Voce &pgVoce, const BloccoSpeciale &pgBlocco)
{
    const scChiuIvaTot &v = pgVoce.v;
    const Speciale s = pgBlocco.speciale;
    if (!Condizione(v, s))
        return true;
    // The San Marino imports have no exempt part of their own: they keep the register's summary.
    QString esenti;
    if (s == Speciale::ReverseCharge)
        esenti = QStringLiteral("Reverse Charge");
    else if (s == Speciale::IntraCee)
        esenti = QStringLiteral("Intra Cee");
    else if (s != Speciale::ImportRsm)
        esenti = QStringLiteral("Importaz./Autofatture");
    if (!Spazio(2))
        return false;
    if (pgVoce.totale) {
        Stile(CorpoLab);
        Campo(miColDescr, u'S', QString::fromUtf8(pgBlocco.etichettaTotale));
    } else {
        Stile(CorpoCampo);
        Campo(miColDescr, u'S',
              QString::fromUtf8(pgBlocco.etichettaRegistro) + v.osPref + QStringLiteral(")"));
        if (!esenti.isEmpty())
            pgVoce.marca = true;
    }
    const Coppia etichetta = ImportiSpeciale(v, s);
    Campo(miColImponibile2, u'D', Imp(etichetta.imponibile));
    Campo(miColImposta2, u'D', Imp(etichetta.imposta));
    ACapo();
    if (oiDetta == 1) {
        // Reverse-charge and San Marino lines may be kept by VAT code, with its description.
        const bool perCodice = s == Speciale::ReverseCharge || s == Speciale::ImportRsm;
        const auto &dettagli = s == Speciale::ReverseCharge ? *v.ocCollIvaRevCha
                               : s == Speciale::ImportRsm   ? *v.ocCollIvaRSM
                                                            : *v.ocCollIvaDett;
        for (const auto &d : dettagli) {
            const Coppia riga = ImportiSpeciale(*d, s);
            if (riga.Zero())
                continue;
            const bool descrizione =
                perCodice && !UtilComuni::ValoreVuoto(Variant(d->osDescr), UtilComuni::TipoTesto, 1, false);
            if (!RigaAliquota(riga, descrizione ? d->osDescr : TestoAliquota(d->odAliquota)))
                return false;
        }
    }
    return esenti.isEmpty() || StampaRiepilogoEsenti(v, pgVoce.chiave, esenti);
}

bool StChiuIvaSta::TotaleVendite(const Voce &pgVoce)
{
    const scChiuIvaTot &v = pgVoce.v;
    if (SenzaSpeciali(v))
        return true;
    if (!Spazio(2))
        return false;
    if (pgVoce.totale) {
        Stile(CorpoLab);
        Campo(miColDescr, u'S', QStringLiteral("VENDITE TOTALE"));
    } else {
        Stile(CorpoCampo);
        Campo(miColDescr, u'S', QStringLiteral("Totale Vendite (") + v.osPref + QStringLiteral(")"));
    }
    // The sales taxable and VAT hold the intra-EU amounts already.
    Campo(miColImponibile2, u'D',
          Imp(v.ouImponibile + v.ouImponibRevCha + v.ouImponibImpNoCee + v.ouImponibImpRsm));
    Campo(miColImposta2, u'D',
          Imp(v.ouImposta + v.ouImpostaRevCha + v.ouImpostaImpNoCee + v.ouImpostaImpRsm));
    ACapo();
    return true;
}

template <typename R> StChiuIvaSta::Coppia StChiuIvaSta::ImportiDiCui(const R &r, DiCui peDiCui)
{
    switch (peDiCui) {
    case DiCui::Trasporti:
        return {r.ouImponibTrasp, r.ouImpostaTrasp};
    case DiCui::SospesaIncPag:
        return {r.ouImponibSospIncPag, r.ouImpostaSospIncPag};
    case DiCui::SospesaFatture:
        return {r.ouImponibSosp, r.ouImpostaSosp};
    case DiCui::SplitPayment:
        return {r.ouImponibSplitPay, r.ouImpostaSplitPay};
    case DiCui::CassaIncPag:
        // What became due by collection or payment: the part due by the lapse of the year is
        // shown on its own line.
        return {r.ouImponibIvaCassaIncPag - r.ouImponibIvaCassaIncPagAnnoScad,
                r.ouImpostaIvaCassaIncPag - r.ouImpostaIvaCassaIncPagAnnoScad};
    case DiCui::CassaAnno:
        return {r.ouImponibIvaCassaIncPagAnno, r.ouImpostaIvaCassaIncPagAnno};
    case DiCui::CassaScaduta:
        return {r.ouImponibIvaCassaIncPagAnnoScad, r.ouImpostaIvaCassaIncPagAnnoScad};
    case DiCui::CassaFatture:
        break;
    }
    return {r.ouImponibIvaCassa, r.ouImpostaIvaCassa};
}

bool StChiuIvaSta::DiCuiSemplice(const Voce &pgVoce, DiCui peDiCui, const QString &psEtichetta)
{
    const Coppia importi = ImportiDiCui(pgVoce.v, peDiCui);
    if (importi.Zero())
        return true;
    if (!Spazio(2))
        return false;
    Stile(CorpoCampo);
    Campo(miColDescr, u'S', psEtichetta);
    Campo(miColImponibile, u'D', Imp(importi.imponibile));
    Campo(miColImposta, u'D', Imp(importi.imposta));
    ACapo();
    return true;
}

bool StChiuIvaSta::DiCuiDettagliato(const Voce &pgVoce, DiCui peDiCui, const QString &psEtichetta,
                                    bool pbCorsivo)
{
    const Coppia totale = ImportiDiCui(pgVoce.v, peDiCui);
    if (totale.Zero())
        return true;
    const bool dettaglio = oiDetta == 1;
    // The label shares its line with the first rate: room for the empty line, that line and the next.
    if (!Spazio(dettaglio ? 3 : 2))
        return false;
    if (pbCorsivo)
        InvertiCorsivo();
    Stile(CorpoCampo);
    if (dettaglio)
        ACapo();
    Campo(miColDescr, u'S', psEtichetta);
    int righe = 0;
    Coppia elencate;
    if (dettaglio) {
        for (const auto &d : *pgVoce.v.ocCollIvaDett) {
            const Coppia riga = ImportiDiCui(*d, peDiCui);
            if (riga.imponibile.eZero())
                continue;
            ++righe;
            elencate += riga;
            if (!RigaAliquota(riga, TestoAliquota(d->odAliquota)))
                return false;
        }
    }
    // The entry's amounts close the block unless its one rate line shows them already: a rate with
    // VAT and no taxable amount is not listed, and its VAT must still show.
    if (!dettaglio || righe != 1 || !(elencate == totale)) {
        if (righe > 0)
            Spazio(2);
        Stile(dettaglio && righe > 0 ? CorpoLab : CorpoCampo);
        Campo(miColImponibile, u'D', Imp(totale.imponibile));
        Campo(miColImposta, u'D', Imp(totale.imposta));
    }
    if (pbCorsivo)
        InvertiCorsivo();
    if (mbRigaAperta)
        ACapo();
    return true;
}

bool StChiuIvaSta::ProRataAgricolo(const Voce &pgVoce)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    if (!pgVoce.totale || d.ouProRataAgricola.eZero())
        return true;
    if (!Spazio(2))
        return false;
    Stile(CorpoCampo);
    Campo(miColDescrAgri, u'S', QStringLiteral("calcolo pro rata agricolo"));
    // The VAT due after the flat-rate compensation of art. 34 DPR 633/1972: the VAT charged less
    // the compensation VAT.
    Campo(miColCalcAgri, u'S',
          Imp(d.ouProRataAgriImpon - d.ouProRataAgricola) + QStringLiteral(" ( ") +
              Imp(d.ouProRataAgriImpon) + QStringLiteral(" - ") + Imp(d.ouProRataAgricola) +
              QStringLiteral(" ) "));
    ACapo();
    if (oiDetta != 1 || !obDettIvaAgri)
        return true;
    for (const auto &a : *pgVoce.v.ocCollIvaAgri) {
        const Coppia riga{a->ouImponibIvaAgri, a->ouImpostaIvaAgri};
        if (!riga.Zero() && !RigaAliquota(riga, TestoAliquota(a->odAliquota)))
            return false;
    }
    return true;
}

// ---- purchases ----------------------------------------------------------------------------

bool StChiuIvaSta::AcquistiTotale(const Voce &pgVoce)
{
    const scChiuIvaTot &v = pgVoce.v;
    if (!pgVoce.totale || SenzaSpeciali(v))
        return true;
    if (!Spazio(2))
        return false;
    Stile(CorpoLab);
    Campo(miColDescr, u'S', QStringLiteral("ACQUISTI TOTALE"));
    // The purchases taxable and VAT leave the four special parts out.
    Campo(miColImponibile2, u'D',
          Imp(v.ouImponibile + v.ouImponibCee + v.ouImponibRevCha + v.ouImponibImpNoCee + v.ouImponibImpRsm));
    Campo(miColImposta2, u'D',
          Imp(v.ouImposta + v.ouImpostaCee + v.ouImpostaRevCha + v.ouImpostaImpNoCee + v.ouImpostaImpRsm));
    ACapo();
    return true;
}

bool StChiuIvaSta::AcquistiDetraibili(const Voce &pgVoce)
{
    const double p = pgVoce.percDetr;
    const bool parziale = p != 0 && p != 100;
    if (!((pgVoce.totale || mbPercDetrLibri) && (parziale || mbPercDetrLibri)))
        return true;
    QString etichetta = QStringLiteral("ACQUISTI DETRAIBILI");
    if (!pgVoce.totale || !mbPercDetrLibri)
        etichetta += p == 100 ? QStringLiteral(" (100%)")
                              : QStringLiteral(" (prorata: ") + PercentualeIntera(p) + QStringLiteral("%)");
    else if (oiUnicaDetraib == 1)
        etichetta +=
            QStringLiteral(" (prorata: ") + PercentualeIntera(odPercDetrAcqUnica) + QStringLiteral("%)");
    if (!Spazio(1))
        return false;
    Stile(pgVoce.totale ? CorpoLab : CorpoCampo);
    Campo(miColDescr, u'S', etichetta);
    Campo(miColImposta2, u'D', Imp(pgVoce.totale ? ogChiuIvaDati->ouVP11 : pgVoce.v.ouAcquisti));
    ACapo();
    return true;
}

// ---- receipts -----------------------------------------------------------------------------

bool StChiuIvaSta::Ventilazione(const Voce &pgVoce)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    if (!pgVoce.totale || d.ouIncassiDaVent.eZero())
        return true;
    // Receipts spread over the rates of the purchases for resale (DM 24/02/1973).
    constexpr qint16 ultima = scChiuIvaDati::NumPostiVent - 1;
    int righeBase = 0;
    int righeVent = 0;
    Coppia ventilati;
    for (qint16 i = 1; i <= ultima; ++i) {
        if (!d.ouSomBaseXAliq(i).eZero() || !d.ouPercInciXAliq(i).eZero())
            ++righeBase;
        const Coppia riga{d.ouImponibXAliq(i), d.ouImpostaXAliq(i)};
        if (!riga.Zero()) {
            ventilati += riga;
            ++righeVent;
        }
    }
    bool saltato = false;
    CtrRiga(2, saltato, 1);
    if (!saltato)
        ACapo();
    // Both tables, their headings and totals stay together.
    const bool basePrima = d.oiAnnoBaseVent != 0;
    bool scarto = false;
    CtrRiga(righeBase + righeVent + 5 + (basePrima ? 1 : 0), scarto, 0);
    if (Interrotta())
        return false;

    Stile(CorpoCampo);
    Campo(miColDescr, u'S', QStringLiteral("Totale incassi da ventilare"));
    Campo(miColImponibile, u'D', Imp(d.ouIncassiDaVent));
    ACapo();
    // The base is the year before's when the year has no purchase for resale up to the period.
    if (basePrima) {
        TestoRiga(0, QStringLiteral("Corrispettivi ventilati sugli acquisti per la rivendita dell'anno %1:"
                                    " l'anno %2 non ne ha%3")
                         .arg(d.oiAnnoBaseVent)
                         .arg(oiAnno)
                         .arg(Annuale() ? QString() : QStringLiteral(" fino al periodo")));
        ACapo();
    }

    Campo(miColVentDescr, u'S', QStringLiteral("Base ventilazione"));
    Campo(miColVentAliq, u'D', QStringLiteral("Iva"));
    Campo(miColVentImp1, u'D', QStringLiteral("Base vent."));
    Campo(miColVentImp2, u'D', QStringLiteral("%"));
    ACapo();
    // The rates above zero spread the receipts; one below zero took no share and is named under the
    // table's total, so that the table adds up to what was spread.
    Valuta base;
    for (qint16 i = 1; i <= ultima; ++i) {
        if (d.ouSomBaseXAliq(i) <= Valuta() && d.ouPercInciXAliq(i).eZero())
            continue;
        Campo(miColVentAliq, u'D',
              UtilComuni::ConvertiTipo(Variant(d.odAliquotaXIncDaVent(i)), UtilComuni::TipoTesto).toString());
        Campo(miColVentImp1, u'D', Imp(d.ouSomBaseXAliq(i)));
        Campo(miColVentImp2, u'D',
              UtilComuni::Formatta(Variant(d.ouPercInciXAliq(i)), QStringLiteral("#,##0.00000")));
        base += d.ouSomBaseXAliq(i);
        ACapo();
    }
    Stile(CorpoLab);
    Campo(miColVentDescr, u'S', QStringLiteral("Totale Base ventilazione"));
    Campo(miColVentImp1, u'D', Imp(base));
    ACapo();
    Stile(CorpoCampo);
    for (qint16 i = 1; i <= ultima; ++i) {
        if (d.ouSomBaseXAliq(i) >= Valuta() || !d.ouPercInciXAliq(i).eZero())
            continue;
        const QString aliquota =
            UtilComuni::ConvertiTipo(Variant(d.odAliquotaXIncDaVent(i)), UtilComuni::TipoTesto).toString();
        TestoRiga(0, QStringLiteral("Aliquota %1 esclusa dalla ventilazione: acquisti per la rivendita sotto"
                                    " zero (%2)")
                         .arg(aliquota, Imp(d.ouSomBaseXAliq(i))));
        ACapo();
    }

    Stile(CorpoCampo);
    Campo(miColVentDescr, u'S', QStringLiteral("Incassi Ventilati"));
    Campo(miColVentAliq, u'D', QStringLiteral("Iva"));
    Campo(miColVentImp1, u'D', QStringLiteral("Imponibile"));
    Campo(miColVentImp2, u'D', QStringLiteral("Imposta"));
    Campo(miColVentTot, u'D', QStringLiteral("Totale"));
    ACapo();
    for (qint16 i = 1; i <= ultima; ++i) {
        const Coppia riga{d.ouImponibXAliq(i), d.ouImpostaXAliq(i)};
        if (riga.Zero())
            continue;
        Campo(miColVentAliq, u'D',
              UtilComuni::ConvertiTipo(Variant(d.odAliquotaXIncDaVent(i)), UtilComuni::TipoTesto).toString());
        Campo(miColVentImp1, u'D', Imp(riga.imponibile));
        Campo(miColVentImp2, u'D', Imp(riga.imposta));
        Campo(miColVentTot, u'D', Imp(riga.imponibile + riga.imposta));
        ACapo();
    }
    Stile(CorpoLab);
    Campo(miColDescr, u'S', QStringLiteral("CORRISPETTIVI VENTILATI"));
    Campo(miColVentImp1, u'D', Imp(ventilati.imponibile));
    Campo(miColVentImp2, u'D', Imp(ventilati.imposta));
    Campo(miColVentTot, u'D', Imp(ventilati.imponibile + ventilati.imposta));
    ACapo();

    CtrRiga(2, saltato, 1);
    if (!saltato)
        ACapo();
    return true;
}

bool StChiuIvaSta::TrasportatoriAnnoSuccessivo(const Voce &pgVoce, QChar pcTipo)
{
    const scChiuIvaDati &d = *ogChiuIvaDati;
    // Printed with any number of sales registers: the carry-over is the kind's, not a register's.
    if (!pgVoce.totale || pcTipo.toUpper() != u'V' || !Annuale() ||
        (d.ouImponibTrasp.eZero() && d.ouImpostaTrasp.eZero()))
        return true;
    if (!Spazio(2))
        return false;
    Stile(CorpoCampo);
    Campo(miColDescr, u'S', QStringLiteral("Iva trasportatori da rimandare all'anno successivo:"));
    Campo(miColImponibile, u'D', Imp(d.ouImponibTrasp));
    Campo(miColImposta, u'D', Imp(d.ouImpostaTrasp));
    ACapo();
    return true;
}

#include "ChiaveAliquota.h"
#include "DbDialetto.h"
#include "ErroreEsecuzione.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"
#include "UtilComuni.h"

#include <vector>

namespace TotaliChiuIva
{

namespace
{

using C = RigaProgressivo::Colonna;
using Interni::Uguale;

// The collection of a totals record that a line of table R lives in, and the key it goes by.
enum class Linea { Aliquota, RevCha, Rsm };

// A row of table R: for a kind letter (none: any letter), the columns added, the member of the
// register's totals (none: the line only) and the member of its line.
struct RegolaAliquota {
    QChar tipo;
    std::vector<C> colonne;
    Valuta scChiuIvaTot::*registro;
    Valuta scChiuIvaDett::*riga;
    Linea linea;
};

const std::vector<RegolaAliquota> &TabellaR()
{
    using T = scChiuIvaTot;
    using D = scChiuIvaDett;
    static const std::vector<RegolaAliquota> r = {
        // Sales count their haulage, intra-EU, deferred-collected and cash-basis-collected amounts
        // in the ordinary totals too; purchases only the deferred and cash-basis ones paid.
        {u'V',
         {C::Imponibile, C::ImponibTrasp, C::ImponibCee, C::ImponibSospIncPag, C::ImponibIvaCassaIncPag},
         &T::ouImponibile,
         &D::ouImponibile,
         Linea::Aliquota},
        {u'V',
         {C::Imposta, C::ImpostaTrasp, C::ImpostaCee, C::ImpostaSospIncPag, C::ImpostaIvaCassaIncPag},
         &T::ouImposta,
         &D::ouImposta,
         Linea::Aliquota},
        {u'A',
         {C::Imponibile, C::ImponibSospIncPag, C::ImponibIvaCassaIncPag},
         &T::ouImponibile,
         &D::ouImponibile,
         Linea::Aliquota},
        {u'A',
         {C::Imposta, C::ImpostaSospIncPag, C::ImpostaIvaCassaIncPag},
         &T::ouImposta,
         &D::ouImposta,
         Linea::Aliquota},
        {u'C', {C::Imponibile}, &T::ouImponibile, &D::ouImponibile, Linea::Aliquota},
        {u'C', {C::Imposta}, &T::ouImposta, &D::ouImposta, Linea::Aliquota},
        {{}, {C::ImponibileND}, &T::ouImponibND, &D::ouImponibND, Linea::Aliquota},
        {{}, {C::ImpostaND}, &T::ouImpostaND, &D::ouImpostaND, Linea::Aliquota},
        {{}, {C::ImponibCee}, &T::ouImponibCee, &D::ouImponibCee, Linea::Aliquota},
        {{}, {C::ImpostaCee}, &T::ouImpostaCee, &D::ouImpostaCee, Linea::Aliquota},
        {{}, {C::ImponibRevCharge}, &T::ouImponibRevCha, &D::ouImponibRevCha, Linea::RevCha},
        {{}, {C::ImpostaRevCharge}, &T::ouImpostaRevCha, &D::ouImpostaRevCha, Linea::RevCha},
        {{}, {C::ImponibAutImpNoCee}, &T::ouImponibImpNoCee, &D::ouImponibImpNoCee, Linea::Aliquota},
        {{}, {C::ImpostaAutImpNoCee}, &T::ouImpostaImpNoCee, &D::ouImpostaImpNoCee, Linea::Aliquota},
        {{}, {C::ImponibAutImpRSM}, &T::ouImponibImpRsm, &D::ouImponibImpRsm, Linea::Rsm},
        {{}, {C::ImpostaAutImpRSM}, &T::ouImpostaImpRsm, &D::ouImpostaImpRsm, Linea::Rsm},
        {{},
         {C::ImponibAutImpNoCee, C::ImponibAutImpRSM},
         nullptr,
         &D::ouImponibImpNoCeeRsm,
         Linea::Aliquota},
        {{},
         {C::ImpostaAutImpNoCee, C::ImpostaAutImpRSM},
         nullptr,
         &D::ouImpostaImpNoCeeRsm,
         Linea::Aliquota},
        {{}, {C::ImponibSosp}, &T::ouImponibSosp, &D::ouImponibSosp, Linea::Aliquota},
        {{}, {C::ImpostaSosp}, &T::ouImpostaSosp, &D::ouImpostaSosp, Linea::Aliquota},
        {{}, {C::ImponibSospIncPag}, &T::ouImponibSospIncPag, &D::ouImponibSospIncPag, Linea::Aliquota},
        {{}, {C::ImpostaSospIncPag}, &T::ouImpostaSospIncPag, &D::ouImpostaSospIncPag, Linea::Aliquota},
        {{},
         {C::ImponibSospIncPagAnno},
         &T::ouImponibSospIncPagAnno,
         &D::ouImponibSospIncPagAnno,
         Linea::Aliquota},
        {{},
         {C::ImpostaSospIncPagAnno},
         &T::ouImpostaSospIncPagAnno,
         &D::ouImpostaSospIncPagAnno,
         Linea::Aliquota},
        {{}, {C::ImponibIvaCassa}, &T::ouImponibIvaCassa, &D::ouImponibIvaCassa, Linea::Aliquota},
        {{}, {C::ImpostaIvaCassa}, &T::ouImpostaIvaCassa, &D::ouImpostaIvaCassa, Linea::Aliquota},
        {{},
         {C::ImponibIvaCassaIncPag},
         &T::ouImponibIvaCassaIncPag,
         &D::ouImponibIvaCassaIncPag,
         Linea::Aliquota},
        {{},
         {C::ImpostaIvaCassaIncPag},
         &T::ouImpostaIvaCassaIncPag,
         &D::ouImpostaIvaCassaIncPag,
         Linea::Aliquota},
        {{},
         {C::ImponibIvaCassaIncPagAnno},
         &T::ouImponibIvaCassaIncPagAnno,
         &D::ouImponibIvaCassaIncPagAnno,
         Linea::Aliquota},
        {{},
         {C::ImpostaIvaCassaIncPagAnno},
         &T::ouImpostaIvaCassaIncPagAnno,
         &D::ouImpostaIvaCassaIncPagAnno,
         Linea::Aliquota},
        // The progressives' "Scad" columns (one-year term expired) feed the "AnnoScad" members.
        {{},
         {C::ImponibIvaCassaIncPagScad},
         &T::ouImponibIvaCassaIncPagAnnoScad,
         &D::ouImponibIvaCassaIncPagAnnoScad,
         Linea::Aliquota},
        {{},
         {C::ImpostaIvaCassaIncPagScad},
         &T::ouImpostaIvaCassaIncPagAnnoScad,
         &D::ouImpostaIvaCassaIncPagAnnoScad,
         Linea::Aliquota},
        {{}, {C::ImponibTrasp}, &T::ouImponibTrasp, &D::ouImponibTrasp, Linea::Aliquota},
        {{}, {C::ImpostaTrasp}, &T::ouImpostaTrasp, &D::ouImpostaTrasp, Linea::Aliquota},
        {{}, {C::BaseVentilaz}, &T::ouBaseVentilaz, &D::ouBaseVentilaz, Linea::Aliquota},
        {{}, {C::ImponibSplitPay}, &T::ouImponibSplitPay, &D::ouImponibSplitPay, Linea::Aliquota},
        {{}, {C::ImpostaSplitPay}, &T::ouImpostaSplitPay, &D::ouImpostaSplitPay, Linea::Aliquota},
    };
    return r;
}

// Which rows of table E apply to a code.
enum class Condizione { Sempre, CessIntra, OpAttive, OpAttiveAcquisti };

// A row of table E: the columns added into a member of the register's totals and, for the four
// rows that always apply, into a member of the code's exempt line.
struct RegolaEsente {
    Condizione condizione;
    std::vector<C> colonne;
    Valuta scChiuIvaTot::*registro;
    Valuta scChiuIvaEs::*riga;
};

const std::vector<RegolaEsente> &TabellaE()
{
    using T = scChiuIvaTot;
    using E = scChiuIvaEs;
    static const std::vector<RegolaEsente> e = {
        {Condizione::Sempre, {C::Imponibile, C::ImponibSplitPay}, &T::ouImponibEsente, &E::ouImponibile},
        {Condizione::Sempre, {C::ImponibAutImpNoCee}, &T::ouImponibEsenteImpNoCee, &E::ouImponibileImpNoCee},
        {Condizione::Sempre, {C::ImponibCee}, &T::ouImponibEsenteIntraCee, &E::ouImponibileImpIntraCee},
        {Condizione::Sempre, {C::ImponibRevCharge}, &T::ouImponibEsenteRevCha, &E::ouImponibileImpRevCha},
        {Condizione::CessIntra, {C::Imponibile}, &T::ouImponibEseCessIntra, nullptr},
        {Condizione::OpAttive, {C::Imponibile, C::ImponibSplitPay}, &T::ouImponibEseOpAttive, nullptr},
        // Purchases also count their imports, intra-EU and reverse-charge amounts.
        {Condizione::OpAttiveAcquisti,
         {C::ImponibAutImpNoCee, C::ImponibCee, C::ImponibRevCharge},
         &T::ouImponibEseOpAttive,
         nullptr},
    };
    return e;
}

// A row of table T: the article 74-ter trip kind and the member that receives the trip's amount.
struct RegolaViaggi {
    QString RigaProgressivo::*flag;
    Valuta scChiuIvaTot::*registro;
};

const std::vector<RegolaViaggi> &TabellaT()
{
    using R = RigaProgressivo;
    using T = scChiuIvaTot;
    static const std::vector<RegolaViaggi> t = {
        {&R::a74InterCee, &T::oda74InterCee},
        {&R::a74InterFuoriCee, &T::oda74InterFuoriCee},
        {&R::a74InterMisti, &T::oda74InterMistiCee},
        {&R::a74InterMistiNoCee, &T::oda74InterMistiNoCee},
    };
    return t;
}

Valuta Somma(const RigaProgressivo &riga, const std::vector<C> &colonne)
{
    Valuta s;
    for (C c : colonne)
        s += riga[c];
    return s;
}

// A code's or an activity's flag by the flag rule (DbDialetto::IndicatoreDi), as the VAT update reads
// the flags it writes by.
bool Si(const QString &flag)
{
    return DbDialetto::IndicatoreDi(flag) == u"S";
}

void Avvisa(TotaliLiquidazione &t, const std::optional<QString> &errore)
{
    if (errore)
        t.osAvvisi << *errore;
}

bool Applica(Condizione c, const RigaProgressivo &riga, const QString &chiaveRegistro)
{
    const bool noServizi = !Si(riga.servCee);
    const bool opAttive =
        (Si(riga.opAttPass) || DbDialetto::IndicatoreDi(riga.opAttPass) == u"A") && noServizi;
    switch (c) {
    case Condizione::Sempre:
        return true;
    case Condizione::CessIntra:
        return Si(riga.cessIntraCee) && noServizi;
    case Condizione::OpAttive:
        return opAttive;
    case Condizione::OpAttiveAcquisti:
        return opAttive && chiaveRegistro.startsWith(u'A', Qt::CaseInsensitive);
    }
    return false;
}

// The register's own deduction percentage from the row: at the annual closing the annual one
// first; without one, the activity's percentage and the flag left as it is.
void PercentualeLibro(const RichiestaTotali &r, scChiuIvaTot &tot, const RigaProgressivo &riga)
{
    std::optional<double> propria = riga.percDetrAcq;
    if (r.Annuale() && riga.percDetrAcqAnnuale)
        propria = riga.percDetrAcqAnnuale;
    if (propria) {
        tot.obPercDetrAcqLibri = true;
        tot.odPercDetrAcqLibri = ChiuIva::PercentualeDetrazione(*propria);
    } else {
        tot.odPercDetrAcqLibri = r.percDetrAcq;
    }
}

} // namespace

void SommaRigaProgressivi(const RichiestaTotali &r, TotaliLiquidazione &t, const RigaProgressivo &riga,
                          const QString &suffisso, bool percLibri)
{
    const QString chiave = riga.tipoReg + suffisso;
    const QString chiaveAliq = ChiaveAliquota(riga.aliquota);
    const QString chiaveRevCha = r.dettRevCha ? riga.iva : chiaveAliq;
    const QString descrRevCha = r.dettRevCha ? riga.descrizione : QString();
    const QString chiaveRsm = r.dettRSM ? riga.iva : chiaveAliq;
    const QString descrRsm = r.dettRSM ? riga.descrizione : QString();
    // The register kind by the key rule, as the books' join compared it.
    const QString tipoReg = DbDialetto::ChiaveDi(riga.tipoReg);
    const QChar tipo = tipoReg.size() == 1 ? tipoReg.at(0) : QChar();
    const int tipoIva = riga.Tipo();
    const bool acquisto = tipoReg == u"A";

    scChiuIve &ive = *t.ogChiuIve;
    if (!ive.obEsisteChiuIvaTot(chiave))
        ive.AddChiuIvaTot(chiave);
    const std::shared_ptr<scChiuIvaTot> tot = ive.ogChiuIvaTot(chiave);

    if (percLibri)
        PercentualeLibro(r, *tot, riga);
    // A kind total ends with the letter and prefix of the last row added to it.
    tot->osAcqVenCor = riga.tipoReg;
    tot->osPref = riga.pref;

    // Lines.
    if (tipoIva <= 1) {
        Avvisa(t, tot->AddAliq(chiaveAliq));
        Avvisa(t, tot->AddRevCha(chiaveRevCha, descrRevCha));
        Avvisa(t, tot->AddRSM(chiaveRsm, descrRsm));
    }
    if (tipoIva > 1 && !tot->obEseEsiste(riga.iva))
        Avvisa(t, tot->AddEse(riga.iva));
    const bool nonDetraibile = tipoIva == 1 && acquisto && riga.percNonDetr != 0;
    if (nonDetraibile && !tot->obNDEsiste(riga.iva))
        tot->AddND(riga.iva);

    // The register's totals.
    if (tipoIva < 2) {
        for (const RegolaAliquota &regola : TabellaR())
            if (regola.registro && (regola.tipo.isNull() || regola.tipo == tipo))
                (*tot).*regola.registro += Somma(riga, regola.colonne);
    }
    if (tipoIva > 1) {
        for (const RegolaEsente &regola : TabellaE())
            if (Applica(regola.condizione, riga, chiave))
                (*tot).*regola.registro += Somma(riga, regola.colonne);
    }
    // Trips of the travel agencies (art. 74-ter DPR 633/1972), only in their own closing; a code
    // may be of several kinds and each takes the whole amount.
    if (tipoIva == 2 && Si(r.chiusura.art74Ter) && r.chiusura.tipo74Ter == TipoChiusura74Ter::Art74Ter) {
        const Valuta viaggio = riga[C::Imponibile] + riga[C::ImponibSplitPay];
        for (const RegolaViaggi &regola : TabellaT())
            if (Si(riga.*regola.flag))
                (*tot).*regola.registro += viaggio;
    }

    // The lines' amounts.
    if (tipoIva < 2) {
        tot->odAliqAliquota(chiaveAliq, 0, riga.aliquota);
        for (const RegolaAliquota &regola : TabellaR()) {
            if (!regola.tipo.isNull() && regola.tipo != tipo)
                continue;
            const auto &collezione = regola.linea == Linea::RevCha ? tot->ocCollIvaRevCha
                                     : regola.linea == Linea::Rsm  ? tot->ocCollIvaRSM
                                                                   : tot->ocCollIvaDett;
            const QString &k = regola.linea == Linea::RevCha ? chiaveRevCha
                               : regola.linea == Linea::Rsm  ? chiaveRsm
                                                             : chiaveAliq;
            (*collezione->Item(k)).*regola.riga += Somma(riga, regola.colonne);
        }
    }
    if (nonDetraibile) {
        const auto nd = tot->ogChiuIvaND(riga.iva);
        nd->odPercIndetr = riga.percNonDetr;
        nd->ouImponibile += riga[C::ImponibileND];
        nd->ouImposta += riga[C::ImpostaND];
        nd->osDescr = riga.descrizione;
    }
    if (tipoIva > 1) {
        const auto es = tot->ogChiuIvaEs(riga.iva);
        for (const RegolaEsente &regola : TabellaE())
            if (regola.riga)
                (*es).*regola.riga += Somma(riga, regola.colonne);
        es->osDesIva = riga.descrizione;
    }
}

} // namespace TotaliChiuIva

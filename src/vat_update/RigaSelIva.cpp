#include "RigaSelIva.h"

#include "CollocazioneIva.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "UtilComuni.h"

#include <QVariant>

namespace
{
enum Col {
    cAnno,
    cNumReg,
    cDataReg,
    cDataDoc,
    cAnnoIva,
    cPeriodoIva,
    cPreProt,
    cStatoIva,
    cRifAnniPrec,
    cIva,
    cImponibile,
    cImposta,
    cImponibileND,
    cImpostaND,
    cImpVentilazione,
    cTipoPartita,
    cGruppoPartita,
    cMastroPartita,
    cContoPartita,
    cTipoReg,
    cFattDett,
    cTrasportatori,
    cIntraCee,
    cRevChargeCau,
    cTipoCausale,
    cImportNoCee,
    cImportAutRsm,
    cSplitPay,
    cAggPlafond,
    cCodVentSpec,
    cTipoIva,
    cRevChargeIva,
    cAllegCF,
    cImpIvaNonEsp,
    cFornImpSenzaSepDic,
    cCausale,
    cIvaPerCassa,
    cCausaleTrovata,
    cCodiceTrovato,
    cRigaIva
};

QString Flag(const QSqlQuery &q, int i)
{
    return DbDialetto::IndicatoreDi(DbIva::ATesto(q.value(i)));
}

// A year or a period as stored: 0 when none; a text that is no whole number is none too.
int Intero(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}
} // namespace

QString RigaSelIva::Colonne()
{
    return QStringLiteral(
        "MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.DataReg, MovPnTes.DataDoc, MovPnTes.AnnoIva,"
        " MovPnTes.PeriodoIva, MovPnTes.PreProt, MovPnTes.StatoIva, MovPnTes.RifAnniPrec,"
        " MovPnIva.Iva, MovPnIva.Imponibile, MovPnIva.Imposta, MovPnIva.ImponibileND, MovPnIva.ImpostaND,"
        " MovPnIva.ImpVentilazione, MovPnIva.TipoPartita, MovPnIva.GruppoPartita, MovPnIva.MastroPartita,"
        " MovPnIva.ContoPartita,"
        " Causali.TipoReg, Causali.FattDett, Causali.Trasportatori, Causali.IntraCee, Causali.RevCharge,"
        " Causali.TipoCausale, Causali.ImportNoCee, Causali.ImportAutRsm, Causali.SplitPay,"
        " TabIva.AggPlafond, TabIva.CodVentSpec, TabIva.TipoIva, TabIva.RevCharge, TabIva.AllegCF,"
        " TabIva.ImpIvaNonEsp, TabIva.FornImpSenzaSepDic,"
        " MovPnTes.Causale, MovPnTes.IvaPerCassa, Causali.Causale, TabIva.Iva, MovPnIva.RigaIva");
}

QString RigaSelIva::Da()
{
    return QStringLiteral(
        " FROM MovPnTes"
        " INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
        " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva");
}

QString RigaSelIva::SelectFrom()
{
    return QStringLiteral("SELECT ") + Colonne() + Da();
}

void RigaSelIva::CalcolaAnniPeriodi(RigaSelIva &r)
{
    const CollocazioneIva::Mese mese = CollocazioneIva::Di(r.annoIva, r.periodoIva, r.dataReg);
    r.annoDataReg = static_cast<qint16>(mese.anno);
    r.periodoDataReg = static_cast<qint16>(mese.mese);
    const QDate &doc = r.dataDoc.isValid() ? r.dataDoc : r.dataReg;
    r.annoDataDoc = static_cast<qint16>(doc.isValid() ? doc.year() : 0);
    r.periodoDataDoc = static_cast<qint16>(doc.isValid() ? doc.month() : 0);
}

namespace
{
Valuta LeggiValore(const QVariant &valore, RigaSelIva::LetturaImporto &l)
{
    const Valuta v = DbIva::LeggiImporto(valore, l.lettura);
    l.testo.clear();
    if (l.lettura == DbIva::Lettura::NonNumero || l.lettura == DbIva::Lettura::FuoriLimite)
        l.testo = DbIva::ImportoComeScritto(valore, l.lettura);
    return v;
}
} // namespace

RigaSelIva RigaSelIva::Leggi(const QSqlQuery &q)
{
    using namespace DbIva;
    RigaSelIva r;
    r.anno = static_cast<qint16>(q.value(cAnno).toInt());
    r.numReg = q.value(cNumReg).toInt();
    const QVariant dataReg = q.value(cDataReg);
    r.dataReg = AData(dataReg);
    if (!r.dataReg.isValid())
        r.dataRegTesto = ATesto(dataReg);
    r.dataDoc = AData(q.value(cDataDoc));
    r.annoIva = Intero(q.value(cAnnoIva));
    r.periodoIva = Intero(q.value(cPeriodoIva));
    r.preProt = ATesto(q.value(cPreProt));
    r.statoIvaTesto = ATesto(q.value(cStatoIva));
    r.statoIva = DbDialetto::IndicatoreDi(r.statoIvaTesto);
    r.ivaPerCassaTesto = ATesto(q.value(cIvaPerCassa));
    r.ivaPerCassa = DbDialetto::IndicatoreDi(r.ivaPerCassaTesto);
    r.rifAnniPrec = Flag(q, cRifAnniPrec);
    r.causale = ATesto(q.value(cCausale));
    r.rigaIva = q.value(cRigaIva).toInt();
    r.iva = ATesto(q.value(cIva));
    r.imponibile = LeggiValore(q.value(cImponibile), r.letture[ImpImponibile]);
    r.imposta = LeggiValore(q.value(cImposta), r.letture[ImpImposta]);
    r.imponibileND = LeggiValore(q.value(cImponibileND), r.letture[ImpImponibileND]);
    r.impostaND = LeggiValore(q.value(cImpostaND), r.letture[ImpImpostaND]);
    r.impVentilazione = LeggiValore(q.value(cImpVentilazione), r.letture[ImpVentilazione]);
    r.tipoPartita = ATesto(q.value(cTipoPartita));
    r.gruppoPartita = ATesto(q.value(cGruppoPartita));
    r.mastroPartita = ATesto(q.value(cMastroPartita));
    r.contoPartita = ATesto(q.value(cContoPartita));
    r.causaleTrovata = !q.value(cCausaleTrovata).isNull();
    r.tipoReg = ATesto(q.value(cTipoReg));
    r.fattDett = Flag(q, cFattDett);
    r.trasportatori = Flag(q, cTrasportatori);
    r.intraCee = Flag(q, cIntraCee);
    r.revChargeCausale = Flag(q, cRevChargeCau);
    r.tipoCausaleTesto = ATesto(q.value(cTipoCausale));
    r.tipoCausale = DbDialetto::IndicatoreDi(r.tipoCausaleTesto);
    r.importNoCee = Flag(q, cImportNoCee);
    r.importAutRsm = Flag(q, cImportAutRsm);
    r.splitPay = Flag(q, cSplitPay);
    r.codiceTrovato = !q.value(cCodiceTrovato).isNull();
    r.aggPlafond = Flag(q, cAggPlafond);
    r.codVentSpec = ATesto(q.value(cCodVentSpec));
    r.tipoIva = Flag(q, cTipoIva);
    r.revChargeIva = Flag(q, cRevChargeIva);
    r.allegCF = Flag(q, cAllegCF);
    r.impIvaNonEsp = Flag(q, cImpIvaNonEsp);
    r.fornImpSenzaSepDic = Flag(q, cFornImpSenzaSepDic);
    CalcolaAnniPeriodi(r);
    return r;
}

/*
 * Turns one row of the joined registration, VAT line, causal and VAT code tables into a
 * RigaSelIva, and holds the SQL text that selects it. The two sides meet by position: Colonne
 * lists the fields, Col numbers them in the same order and Leggi picks them by that number. Flags
 * with a list of foreseen values pass through Letto, which collects complaints in the row instead
 * of stopping, and amounts through LeggiValore, which keeps how each was read beside its value.
 * CalcolaAnniPeriodi comes last, as it works on dates and periods already read.
 */
#include "RigaSelIva.h"

#include "CollocazioneIva.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoIndicatori.h"
#include "UtilComuni.h"

#include <QVariant>

namespace
{
// Positions in the SELECT list of Colonne, from 0: the two change together, as a column put in the
// middle of one alone shifts every field after it. Names would not do, since RevCharge comes from
// both Causali and TabIva, and Causale and Iva appear twice too. Further columns of an engine go
// after cRigaIva.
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

// Reads by the plain flag rule alone: unlike Letto, it checks the value against no list and leaves
// no trace of an unexpected one.
QString Flag(const QSqlQuery &q, int i)
{
    return DbDialetto::IndicatoreDi(DbIva::ATesto(q.value(i)));
}

using ElencoIndicatori::Colonna;

// A flag or kind by its one reading (ElencoIndicatori); a value it places nowhere is named with its row
// (riga, with the row's key in place of %1) and kept as the flag rule reads it, which is none of the
// values the readers pick out.
QString Letto(const QSqlQuery &q, int i, const Colonna &c, const char *riga, const QString &chiave,
              QStringList &ignoti)
{
    const QString testo = DbIva::ATesto(q.value(i));
    if (const std::optional<QString> letto = ElencoIndicatori::Leggi(c, testo))
        return *letto;
    ignoti << ElencoIndicatori::NonPrevisto(c, testo, QString::fromUtf8(riga).arg(chiave));
    return DbDialetto::IndicatoreDi(testo);
}

// A year or a period as stored: 0 when none; a text that is no whole number is none too.
int Intero(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // toInt clears ok on a text such as "12a" or one beyond the int range, and both then count as
    // none.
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

// The text opens with a space because it is appended straight to the column list. The inner join
// drops a registration without VAT lines and gives the others one row per line.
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
    // A document without a valid date counts as dated on its registration. A document of 28
    // December 2023 registered on 10 January 2024 gives 2023 and 12; without the document date it
    // gives 2024 and 1, and with neither date 0 and 0.
    const QDate &doc = r.dataDoc.isValid() ? r.dataDoc : r.dataReg;
    r.annoDataDoc = static_cast<qint16>(doc.isValid() ? doc.year() : 0);
    r.periodoDataDoc = static_cast<qint16>(doc.isValid() ? doc.month() : 0);
}

namespace
{
// Reads an amount and records in l how it went, so that a real zero can be told from a value that
// was no number. The text is cleared first and filled just for the two failing readings, so none
// is left over from an earlier one.
Valuta LeggiValore(const QVariant &valore, RigaSelIva::LetturaImporto &l)
{
    const Valuta v = DbIva::LeggiImporto(valore, l.lettura);
    l.testo.clear();
    if (l.lettura == DbIva::Lettura::NonNumero || l.lettura == DbIva::Lettura::FuoriLimite)
        l.testo = DbIva::ImportoComeScritto(valore, l.lettura);
    return v;
}
} // namespace

// Precondition: q stands on a row and its list starts with Colonne. The order of the reads
// matters: causale, rigaIva and iva are filled before the flags whose complaints quote them. A
// flag value not foreseen does not fail the read: it ends in ignotiRegistrazione when it belongs
// to the registration or its causal, in ignotiRiga when it belongs to the line or its code.
RigaSelIva RigaSelIva::Leggi(const QSqlQuery &q)
{
    using namespace DbIva;
    RigaSelIva r;
    r.anno = static_cast<qint16>(q.value(cAnno).toInt());
    r.numReg = q.value(cNumReg).toInt();
    const QVariant dataReg = q.value(cDataReg);
    r.dataReg = AData(dataReg);
    // The raw text is kept just when no date comes out of it; for a valid date dataRegTesto stays
    // empty.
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
    // Each column's description is looked up once, at the first row read, and the static reference
    // serves the later rows.
    static const Colonna &rifAnniPrec = ElencoIndicatori::Di("MovPnTes", "RifAnniPrec");
    static const Colonna &tipoPartita = ElencoIndicatori::Di("MovPnIva", "TipoPartita");
    static const Colonna &fattDett = ElencoIndicatori::Di("Causali", "FattDett");
    static const Colonna &trasportatori = ElencoIndicatori::Di("Causali", "Trasportatori");
    static const Colonna &intraCee = ElencoIndicatori::Di("Causali", "IntraCee");
    static const Colonna &revChargeCausale = ElencoIndicatori::Di("Causali", "RevCharge");
    static const Colonna &importNoCee = ElencoIndicatori::Di("Causali", "ImportNoCee");
    static const Colonna &importAutRsm = ElencoIndicatori::Di("Causali", "ImportAutRsm");
    static const Colonna &splitPay = ElencoIndicatori::Di("Causali", "SplitPay");
    static const Colonna &aggPlafond = ElencoIndicatori::Di("TabIva", "AggPlafond");
    static const Colonna &revChargeIva = ElencoIndicatori::Di("TabIva", "RevCharge");
    static const Colonna &allegCF = ElencoIndicatori::Di("TabIva", "AllegCF");
    static const Colonna &impIvaNonEsp = ElencoIndicatori::Di("TabIva", "ImpIvaNonEsp");
    static const Colonna &fornImpSenzaSepDic = ElencoIndicatori::Di("TabIva", "FornImpSenzaSepDic");
    r.rifAnniPrec = Letto(q, cRifAnniPrec, rifAnniPrec, "%1", QString(), r.ignotiRegistrazione);
    r.causale = ATesto(q.value(cCausale));
    r.rigaIva = q.value(cRigaIva).toInt();
    r.iva = ATesto(q.value(cIva));
    r.imponibile = LeggiValore(q.value(cImponibile), r.letture[ImpImponibile]);
    r.imposta = LeggiValore(q.value(cImposta), r.letture[ImpImposta]);
    r.imponibileND = LeggiValore(q.value(cImponibileND), r.letture[ImpImponibileND]);
    r.impostaND = LeggiValore(q.value(cImpostaND), r.letture[ImpImpostaND]);
    r.impVentilazione = LeggiValore(q.value(cImpVentilazione), r.letture[ImpVentilazione]);
    r.tipoPartita =
        Letto(q, cTipoPartita, tipoPartita, "della riga IVA %1", QString::number(r.rigaIva), r.ignotiRiga);
    r.gruppoPartita = ATesto(q.value(cGruppoPartita));
    r.mastroPartita = ATesto(q.value(cMastroPartita));
    r.contoPartita = ATesto(q.value(cContoPartita));
    // The join matches on equality, so the key of a causal that was found cannot be Null: Null
    // here means that no row was found, while Null in another causal column may simply be what is
    // stored. codiceTrovato works the same way.
    r.causaleTrovata = !q.value(cCausaleTrovata).isNull();
    r.tipoReg = ATesto(q.value(cTipoReg));
    const char *const diCausale = "della causale \"%1\"";
    r.fattDett = Letto(q, cFattDett, fattDett, diCausale, r.causale, r.ignotiRegistrazione);
    r.trasportatori = Letto(q, cTrasportatori, trasportatori, diCausale, r.causale, r.ignotiRegistrazione);
    r.intraCee = Letto(q, cIntraCee, intraCee, diCausale, r.causale, r.ignotiRegistrazione);
    r.revChargeCausale =
        Letto(q, cRevChargeCau, revChargeCausale, diCausale, r.causale, r.ignotiRegistrazione);
    r.tipoCausaleTesto = ATesto(q.value(cTipoCausale));
    r.tipoCausale = DbDialetto::IndicatoreDi(r.tipoCausaleTesto);
    r.importNoCee = Letto(q, cImportNoCee, importNoCee, diCausale, r.causale, r.ignotiRegistrazione);
    r.importAutRsm = Letto(q, cImportAutRsm, importAutRsm, diCausale, r.causale, r.ignotiRegistrazione);
    r.splitPay = Letto(q, cSplitPay, splitPay, diCausale, r.causale, r.ignotiRegistrazione);
    r.codiceTrovato = !q.value(cCodiceTrovato).isNull();
    const char *const diCodice = "del codice IVA \"%1\"";
    r.aggPlafond = Letto(q, cAggPlafond, aggPlafond, diCodice, r.iva, r.ignotiRiga);
    r.codVentSpec = ATesto(q.value(cCodVentSpec));
    r.tipoIva = Flag(q, cTipoIva);
    r.revChargeIva = Letto(q, cRevChargeIva, revChargeIva, diCodice, r.iva, r.ignotiRiga);
    r.allegCF = Letto(q, cAllegCF, allegCF, diCodice, r.iva, r.ignotiRiga);
    r.impIvaNonEsp = Letto(q, cImpIvaNonEsp, impIvaNonEsp, diCodice, r.iva, r.ignotiRiga);
    r.fornImpSenzaSepDic = Letto(q, cFornImpSenzaSepDic, fornImpSenzaSepDic, diCodice, r.iva, r.ignotiRiga);
    CalcolaAnniPeriodi(r);
    return r;
}

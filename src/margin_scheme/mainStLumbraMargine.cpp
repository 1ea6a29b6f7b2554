#include "mainStLumbraMargine.h"

#include "AziendaUtilDb.h"
#include "AziendaUtilIva.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "ElencoIndicatori.h"
#include "SelezioneAperta.h"
#include "StatoIva.h"
#include "UtilComuni.h"

namespace
{

// The share of an amount at a percentage given in hundredths, to the cent (half away from zero).
Valuta Quota(Valuta importo, qint64 percCentesimi)
{
    // Ten-thousandths times hundredths of a percent make cents once divided by 10^6.
    return Valuta::daGrezzo(DividiArrotonda(static_cast<__int128>(importo.grezzo()) * percCentesimi, 1000000))
        .per(qint64(100));
}

// The causal's flags as the VAT update's decision reads flags: ' N' is "N".
QString MargNormExp(const QStringList &tipi)
{
    return DbDialetto::IndicatoreTra(QStringLiteral("Causali.MargNormExp"), tipi,
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

// A margin-scheme line counts only under a normal ("N") or export ("E") causal.
QString SommaPerTipo(const QString &tipo, const QString &colonna, const QString &alias)
{
    return QStringLiteral("SUM(CASE WHEN %1 THEN MovPnIva.%2 ELSE 0 END) AS %3")
        .arg(MargNormExp({tipo}), colonna, alias);
}

// The four sums of a query: taxable and VAT of the normal lines, then of the export lines.
QString SommeNormExp(const QString &prefisso)
{
    const QString n = QStringLiteral("N"), e = QStringLiteral("E");
    return QStringList{SommaPerTipo(n, QStringLiteral("Imponibile"), prefisso + QStringLiteral("ImpTot")),
                       SommaPerTipo(n, QStringLiteral("Imposta"), prefisso + QStringLiteral("ImpostaTot")),
                       SommaPerTipo(e, QStringLiteral("Imponibile"), prefisso + QStringLiteral("ExpImpTot")),
                       SommaPerTipo(e, QStringLiteral("Imposta"), prefisso + QStringLiteral("ExpImpostaTot"))}
        .join(u',');
}

// FROM and WHERE of the sales and cost queries but for the entries' state: the margin-scheme lines of
// one register kind, registered in the period in the books of the activity; with ignoti the lines
// whose causal's margin flag or kind no reading places instead.
QString Luogo(const RichiestaMargine &r, const QString &tipoReg, bool conAliquota, QList<Variant> &parametri,
              bool ignoti = false)
{
    QString sql = QStringLiteral(" FROM MovPnIva"
                                 " INNER JOIN MovPnTes ON MovPnIva.NumReg = MovPnTes.NumReg"
                                 " AND MovPnIva.Anno = MovPnTes.Anno"
                                 " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale");
    if (conAliquota)
        sql += QStringLiteral(" INNER JOIN TabIva ON TabIva.Iva = MovPnIva.Iva");
    // The book by the key rule of its prefix: a registration without one is the book ''.
    sql += QStringLiteral(" INNER JOIN LibriIva ON MovPnTes.Anno = LibriIva.Anno"
                          " AND Causali.TipoReg = LibriIva.TipoReg AND ") +
           DbDialetto::ChiaviUguali(QStringLiteral("MovPnTes.PreProt"), QStringLiteral("LibriIva.Pref")) +
           QStringLiteral(" WHERE Causali.TipoReg = ? AND ");
    parametri << Variant(tipoReg);
    if (ignoti) {
        // The lines whose causal's margin flag, or margin kind, no reading places.
        sql += ElencoIndicatori::SqlCausaleMargineIgnota(QStringLiteral("Causali")) + QStringLiteral(" AND ");
    } else {
        sql += DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"), {QStringLiteral("S")},
                                         DbDialetto::FormaIndicatore::RigaPerRiga) +
               QStringLiteral(" AND ") + MargNormExp({QStringLiteral("N"), QStringLiteral("E")}) +
               QStringLiteral(" AND ");
    }
    sql += r.db->IntervalloDate(r.conn, QStringLiteral("MovPnTes.DataReg"), true, true) +
           QStringLiteral(" AND LibriIva.Attivita = ?");
    parametri << Variant(r.dataDa) << Variant(r.dataA) << Variant(r.attivita);
    // One book, when asked: a prefix that is not empty, by the column's own comparison.
    if (!r.prefisso.isEmpty()) {
        sql += QStringLiteral(" AND MovPnTes.PreProt = ?");
        parametri << Variant(r.prefisso);
    }
    return sql;
}

// The filter of the entries of one register kind: the sales' one, or the purchases' own.
int Filtro(const RichiestaMargine &r, const QString &tipoReg)
{
    return tipoReg == u"A" ? r.filtroStatoCosti.value_or(r.filtroStato) : r.filtroStato;
}

// FROM and WHERE of the sales and cost queries: the lines of Luogo of the entries the filter counts.
QString Origine(const RichiestaMargine &r, const QString &tipoReg, bool conAliquota,
                QList<Variant> &parametri, bool ignoti = false)
{
    QString sql = Luogo(r, tipoReg, conAliquota, parametri, ignoti);
    // The states as the decision and the register's final print read them: ' A' is "A".
    const QString colonna = QStringLiteral("MovPnTes.StatoIva");
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    switch (Filtro(r, tipoReg)) {
    case RichiestaMargine::FiltroNonStampate:
        sql += QStringLiteral(" AND (") +
               StatoIva::NonAggiornataSql(colonna, StatoIva::Marca::Esclusa, forma) + QStringLiteral(" OR ") +
               DbDialetto::IndicatoreTra(colonna, {QStringLiteral("A")}, forma) + QLatin1Char(')');
        break;
    case RichiestaMargine::FiltroTutte:
        break;
    case RichiestaMargine::FiltroAggiornateOStampate:
        sql += QStringLiteral(" AND ") + StatoIva::AggiornataSql(colonna, forma);
        break;
    default:
        sql += QStringLiteral(" AND ") +
               DbDialetto::IndicatoreTra(colonna, {QStringLiteral("S"), QStringLiteral("E")}, forma);
        break;
    }
    return sql;
}

// The settlement counts what the update took (FiltroAggiornateOStampate): an entry of its lines whose
// state the rule places nowhere would be left out of the margin unseen. Each is named, as stored, and
// nothing is counted.
bool StatiIgnoti(const RichiestaMargine &r, FigureMargine &f)
{
    QStringList documenti;
    for (const QString &tipoReg : {QStringLiteral("V"), QStringLiteral("A")}) {
        if (Filtro(r, tipoReg) != RichiestaMargine::FiltroAggiornateOStampate)
            continue;
        QList<Variant> parametri;
        const QString sql = QStringLiteral("SELECT DISTINCT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg,"
                                           " MovPnTes.StatoIva AS StatoIva") +
                            Luogo(r, tipoReg, false, parametri) + QStringLiteral(" AND ") +
                            StatoIva::IgnotaSql(QStringLiteral("MovPnTes.StatoIva"),
                                                DbDialetto::FormaIndicatore::RigaPerRiga) +
                            QStringLiteral(" ORDER BY MovPnTes.Anno, MovPnTes.NumReg");
        SelezioneAperta sel(*r.db, r.conn, sql, parametri);
        if (!sel.Aperta()) {
            f.osErrore = sel.Errore();
            return false;
        }
        for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle()))
            documenti
                << QStringLiteral("Reg.Nr. %1 Anno %2: ")
                           .arg(UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("NumReg"))))
                           .arg(UtilComuni::AInteger(sel.Rs().Campo(sel.Handle(), QStringLiteral("Anno")))) +
                       StatoIva::MotivoIgnota(
                           sel.Rs().Campo(sel.Handle(), QStringLiteral("StatoIva")).toString());
    }
    if (documenti.isEmpty())
        return true;
    f.osErrore = QStringLiteral("Queste registrazioni del regime del margine del periodo non entrerebbero nel"
                                " calcolo del margine:\r\n") +
                 documenti.join(QStringLiteral("\r\n"));
    return false;
}

// A registration as the checks name it: "Reg.Nr. 40 Anno 2024, protocollo BU/3".
QString Documento(SelezioneAperta &sel)
{
    DbRecordset &rs = sel.Rs();
    QString testo = QStringLiteral("Reg.Nr. %1 Anno %2")
                        .arg(UtilComuni::ALong(rs.Campo(sel.Handle(), QStringLiteral("NumReg"))))
                        .arg(UtilComuni::AInteger(rs.Campo(sel.Handle(), QStringLiteral("Anno"))));
    const QString numero = rs.Campo(sel.Handle(), QStringLiteral("NumProt")).toString();
    const QString pref = rs.Campo(sel.Handle(), QStringLiteral("PreProt")).toString();
    if (!numero.isEmpty())
        testo += QStringLiteral(", protocollo ") +
                 (pref.isEmpty() || pref == u"." ? numero : pref + u'/' + numero);
    return testo;
}

// Taxable plus VAT of the normal ("N") or the export ("E") columns of the current row.
Valuta Valore(SelezioneAperta &sel, const QString &prefisso, bool esportazioni)
{
    const QString tipo = prefisso + (esportazioni ? QStringLiteral("Exp") : QString());
    return UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), tipo + QStringLiteral("ImpTot"))) +
           UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), tipo + QStringLiteral("ImpostaTot")));
}

ScIvaMargine &RecordAliquota(QList<ScIvaMargine> &coll, double aliquota)
{
    const QString chiave = mainStLumbra::ChiaveAliqMargine(aliquota);
    for (ScIvaMargine &rec : coll)
        if (rec.osKey == chiave)
            return rec;
    ScIvaMargine nuovo;
    nuovo.osKey = chiave;
    nuovo.odAliquotaMargine = aliquota;
    coll.append(nuovo);
    return coll.last();
}

// The sales of the period by margin rate, and their normal and export totals.
bool CalcCessioniMargine(const RichiestaMargine &r, FigureMargine &f)
{
    QList<Variant> parametri;
    // A code without a margin rate counts at rate 0, in one group on every backend.
    QString sql = QStringLiteral("SELECT COALESCE(TabIva.IvaMargine,0) AS IvaMargine,") +
                  SommeNormExp(QStringLiteral("SommaCessioni"));
    sql += Origine(r, QStringLiteral("V"), true, parametri);
    sql += QStringLiteral(" GROUP BY COALESCE(TabIva.IvaMargine,0) ORDER BY COALESCE(TabIva.IvaMargine,0)");

    SelezioneAperta sel(*r.db, r.conn, sql, parametri);
    if (!sel.Aperta()) {
        f.osErrore = sel.Errore();
        return false;
    }
    for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle())) {
        const Valuta normali = Valore(sel, QStringLiteral("SommaCessioni"), false);
        const Valuta esportazioni = Valore(sel, QStringLiteral("SommaCessioni"), true);
        // The rate's value counts the same lines as the totals, so the rates add up to them.
        ScIvaMargine &rec = RecordAliquota(
            f.ocCollIvaMarg, UtilComuni::ADouble(sel.Rs().Campo(sel.Handle(), QStringLiteral("IvaMargine"))));
        rec.odImponibileBU += normali + esportazioni;
        f.odTotValCessioni += normali;
        f.odTotValCessioniExp += esportazioni;
    }
    return true;
}

bool CalcCostiMargine(const RichiestaMargine &r, FigureMargine &f)
{
    QList<Variant> parametri;
    QString sql = QStringLiteral("SELECT ") + SommeNormExp(QStringLiteral("SommaCosti"));
    sql += Origine(r, QStringLiteral("A"), false, parametri);

    SelezioneAperta sel(*r.db, r.conn, sql, parametri);
    if (!sel.Aperta()) {
        f.osErrore = sel.Errore();
        return false;
    }
    if (sel.Rs().Vuoto(sel.Handle()))
        return true;
    f.odTotGenAcquisti = Valore(sel, QStringLiteral("SommaCosti"), false);
    f.odTotGenAcquistiExpo = Valore(sel, QStringLiteral("SommaCosti"), true);
    f.odTotImponAcquisti =
        UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), QStringLiteral("SommaCostiImpTot"))) +
        UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), QStringLiteral("SommaCostiExpImpTot")));
    return true;
}

// The cost credit the settlement stored for a period of the year (0 when it stored none).
bool CreditoPeriodo(const RichiestaMargine &r, int periodo, Valuta &credito, QString &errore)
{
    SelezioneAperta sel(*r.db, r.conn,
                        QStringLiteral("SELECT IvaDichPeriod.IvaDichPerImp7 FROM IvaDichPeriod"
                                       " WHERE IvaDichPeriod.Anno = ? AND IvaDichPeriod.DitAttivita = ?"
                                       " AND IvaDichPeriod.Periodo = ?"),
                        {Variant(qint16(r.anno)), Variant(r.attivita), Variant(qint16(periodo))});
    if (!sel.Aperta()) {
        errore = sel.Errore();
        return false;
    }
    credito = sel.Rs().Vuoto(sel.Handle())
                  ? Valuta()
                  : UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), QStringLiteral("IvaDichPerImp7")));
    return true;
}

// Each rate's share of the sales in hundredths of a percent, exact: the last rate takes what the
// rounding leaves to reach 100. Written into the records' odPercIncid too.
QList<qint64> PercentualiIncidenza(FigureMargine &f)
{
    const Valuta totale = f.odTotValCessioni + f.odTotValCessioniExp;
    QList<qint64> perc;
    if (totale.eZero() || f.ocCollIvaMarg.isEmpty())
        return perc;
    qint64 sommaPerc = 0;
    for (const ScIvaMargine &rec : std::as_const(f.ocCollIvaMarg)) {
        perc << DividiArrotonda(static_cast<__int128>(rec.odImponibileBU.grezzo()) * 10000, totale.grezzo());
        sommaPerc += perc.last();
    }
    perc.last() += 10000 - sommaPerc;
    for (qsizetype i = 0; i < f.ocCollIvaMarg.size(); ++i)
        f.ocCollIvaMarg[i].odPercIncid = static_cast<double>(perc.at(i)) / 100;
    return perc;
}

// A positive gross margin split over the rates by their share of the sales.
void RipartisciMargine(const RichiestaMargine &r, FigureMargine &f)
{
    const Valuta totale = f.odTotValCessioni + f.odTotValCessioniExp;
    if (totale.eZero()) {
        // Only costs or credits below zero get here: nothing to split the margin by.
        f.osAvvisi << QStringLiteral("Periodo dal %1 al %2: margine lordo positivo senza cessioni in regime "
                                     "del margine; il margine non è stato ripartito sulle aliquote IVA.")
                          .arg(r.dataDa.toString(QStringLiteral("dd/MM/yyyy")),
                               r.dataA.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    const QList<qint64> perc = PercentualiIncidenza(f);
    Valuta quote;
    for (qsizetype i = 0; i < f.ocCollIvaMarg.size(); ++i) {
        ScIvaMargine &rec = f.ocCollIvaMarg[i];
        // Each share to the cent; the last one takes the rest, so the shares add up to the margin
        // and the whole margin is taxed (art. 36 D.L. 41/1995).
        if (i + 1 < f.ocCollIvaMarg.size())
            rec.odMargineLordo = Quota(f.odMargineLordo, perc.at(i));
        else
            rec.odMargineLordo = (f.odMargineLordo - quote).arrotonda(2, 'A');
        quote += rec.odMargineLordo;
        // Scorporo, art. 27 DPR 633/1972: the VAT is what the share holds beyond its taxable part.
        rec.odImponibileMarg =
            AziendaUtil::ScorporaIva(rec.odMargineLordo, rec.odAliquotaMargine, r.numDecMon, r.arrotIvaEuro);
        rec.odImpostaMarg = (rec.odMargineLordo - rec.odImponibileMarg).arrotonda(2, 'A');
        f.odImponibileMarg += rec.odImponibileMarg;
        f.odImpostaMarg += rec.odImpostaMarg;
    }
}

// The kind of settlement and the initial margin credit of the year (IvaRiep). False, with
// obDatiInizialiMancanti or osErrore, when the year has no row or a kind that tells no previous
// period: there is no credit to carry, and the caller must not store the figures.
bool DatiIniziali(const RichiestaMargine &r, FigureMargine &f, DatiInizialiIva::TipoLiq &tipo)
{
    Variant campi(
        QList<Variant>{Variant(QStringLiteral("TipoLiq")), Variant(QStringLiteral("CredIniMargine"))});
    QString errore;
    const bool trovata =
        AziendaUtil::LeggiIvaRiep(*r.db, r.conn, campi, qint16(r.anno), r.attivita, false, &errore).toBool();
    if (!errore.isEmpty()) {
        f.osErrore = errore;
        return false;
    }
    const QString tipoLiq = campi.toArray().value(0).toString();
    tipo = DatiInizialiIva::LeggiTipoLiq(tipoLiq);
    if (!trovata || tipo == DatiInizialiIva::TipoLiq::Nessuno) {
        f.obDatiInizialiMancanti = true;
        f.osAvvisi << (trovata ? DatiInizialiIva::MsgTipoLiqNonValido(r.anno, r.attivita, tipoLiq)
                               : DatiInizialiIva::MsgMancanti(r.anno, r.attivita));
        return false;
    }
    f.odCredIniMargine = UtilComuni::AValuta(campi.toArray().value(1));
    return true;
}

// The period's margin from its sales, its costs and the credit carried into it: a positive one
// split over the rates, a negative one the credit of cost for the next period.
void Margine(const RichiestaMargine &r, FigureMargine &f)
{
    f.odDifferenza =
        (f.odTotValCessioniExp + f.odTotValCessioni) - (f.odTotGenAcquisti + f.odTotGenAcquistiExpo);
    f.odMargineLordo = f.odDifferenza - f.odCredPrecMargine;
    f.odCreditoDiCosto = f.odMargineLordo < Valuta() ? -f.odMargineLordo : Valuta();
    if (f.odMargineLordo > Valuta())
        RipartisciMargine(r, f);
}

} // namespace

namespace mainStLumbra
{

QString ChiaveAliqMargine(double pdAliquota)
{
    return QString::number(pdAliquota, 'g', 15);
}

// The causals of the period's lines whose margin flag or margin kind no reading places: the lines
// would count in no total, with no word. Named in osErrore; false then, or after a reading error.
bool CausaliIgnote(const RichiestaMargine &r, FigureMargine &f)
{
    // The causals are few: the period's entries are read only when some causal has such a flag.
    {
        SelezioneAperta tutte(*r.db, r.conn,
                              QStringLiteral("SELECT 1 FROM Causali WHERE ") +
                                  ElencoIndicatori::SqlCausaleMargineIgnota(QStringLiteral("Causali")),
                              {});
        if (!tutte.Aperta()) {
            f.osErrore = tutte.Errore();
            return false;
        }
        if (tutte.Rs().Fine(tutte.Handle()))
            return true;
    }
    QStringList cause;
    for (const char *tipoReg : {"V", "A"}) {
        QList<Variant> parametri;
        const QString sql =
            QStringLiteral("SELECT DISTINCT Causali.Causale, Causali.RegimeMargine, Causali.MargNormExp") +
            Origine(r, QString::fromLatin1(tipoReg), false, parametri, true) +
            QStringLiteral(" ORDER BY Causali.Causale");
        SelezioneAperta sel(*r.db, r.conn, sql, parametri);
        if (!sel.Aperta()) {
            f.osErrore = sel.Errore();
            return false;
        }
        for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle())) {
            const auto campo = [&sel](const char *nome) {
                return sel.Rs().Campo(sel.Handle(), QLatin1String(nome)).toString();
            };
            cause << ElencoIndicatori::CausaMargineIgnota(
                campo("RegimeMargine"), campo("MargNormExp"),
                QStringLiteral("della causale \"%1\"").arg(campo("Causale")));
        }
    }
    if (cause.isEmpty())
        return true;
    f.osErrore = QStringLiteral("Calcolo del margine non eseguito: %1: correggerlo e ripetere.")
                     .arg(cause.join(QStringLiteral("; ")));
    return false;
}

// What a period's and a year's computation check before they sum: the database, the range, the
// states and the causals they select by.
static bool RichiestaLeggibile(const RichiestaMargine &r, FigureMargine &f)
{
    if (!r.db) {
        f.osErrore = QStringLiteral("Database della ditta non disponibile.");
        return false;
    }
    if (!r.dataDa.isValid() || !r.dataA.isValid()) {
        f.osErrore = QStringLiteral("Periodo del calcolo del margine non valido.");
        return false;
    }
    if (!StatiIgnoti(r, f))
        return false;
    return CausaliIgnote(r, f);
}

FigureMargine CalcMarginePeriodo(const RichiestaMargine &pgRichiesta)
{
    const RichiestaMargine &r = pgRichiesta;
    FigureMargine f;
    if (!RichiestaLeggibile(r, f) || !CalcCessioniMargine(r, f) || !CalcCostiMargine(r, f))
        return f;

    DatiInizialiIva::TipoLiq tipo = DatiInizialiIva::TipoLiq::Nessuno;
    if (!DatiIniziali(r, f, tipo))
        return f;

    // The cost credit of the previous period is carried forward (art. 36 c. 6 D.L. 41/1995); the
    // first period of the year takes the year's initial credit.
    const int mese = r.dataDa.month();
    const int precedente = tipo == DatiInizialiIva::TipoLiq::Trimestrale ? (mese - 1) / 3 : mese - 1;
    if (precedente < 1)
        f.odCredPrecMargine = f.odCredIniMargine;
    else if (!CreditoPeriodo(r, precedente, f.odCredPrecMargine, f.osErrore))
        return f;

    Margine(r, f);
    return f;
}

FigureMargine CalcMargineAnno(const RichiestaMargine &pgRichiesta)
{
    const RichiestaMargine &r = pgRichiesta;
    FigureMargine f;
    f.obAnno = true;
    if (!RichiestaLeggibile(r, f))
        return f;
    DatiInizialiIva::TipoLiq tipo = DatiInizialiIva::TipoLiq::Nessuno;
    if (!DatiIniziali(r, f, tipo)) {
        // The year's sales and costs, as a period's computation leaves them without the initial data.
        if (f.osErrore.isEmpty() && CalcCessioniMargine(r, f))
            CalcCostiMargine(r, f);
        return f;
    }

    // Period by period, as the settlements of the year computed it: each period's excess of costs
    // goes into the next one's costs, the last one's into the next year (art. 36 c. 6 D.L. 41/1995).
    const int mesiPeriodo = tipo == DatiInizialiIva::TipoLiq::Trimestrale ? 3 : 1;
    Valuta riportato = f.odCredIniMargine;
    for (int mese = 1; mese <= 12; mese += mesiPeriodo) {
        const QDate inizio(r.dataDa.year(), mese, 1);
        RichiestaMargine rp = r;
        rp.dataDa = std::max(inizio, r.dataDa);
        rp.dataA = std::min(inizio.addMonths(mesiPeriodo).addDays(-1), r.dataA);
        if (rp.dataDa > rp.dataA)
            continue;
        FigureMargine p;
        if (!CalcCessioniMargine(rp, p) || !CalcCostiMargine(rp, p)) {
            f.osErrore = p.osErrore;
            return f;
        }
        p.odCredPrecMargine = riportato;
        Margine(rp, p);
        riportato = p.odCreditoDiCosto;

        f.odTotValCessioni += p.odTotValCessioni;
        f.odTotValCessioniExp += p.odTotValCessioniExp;
        f.odTotGenAcquisti += p.odTotGenAcquisti;
        f.odTotGenAcquistiExpo += p.odTotGenAcquistiExpo;
        f.odTotImponAcquisti += p.odTotImponAcquisti;
        if (p.odMargineLordo > Valuta())
            f.odMargineLordo += p.odMargineLordo;
        f.odImponibileMarg += p.odImponibileMarg;
        f.odImpostaMarg += p.odImpostaMarg;
        f.osAvvisi << p.osAvvisi;
        for (const ScIvaMargine &rec : std::as_const(p.ocCollIvaMarg)) {
            ScIvaMargine &anno = RecordAliquota(f.ocCollIvaMarg, rec.odAliquotaMargine);
            anno.odImponibileBU += rec.odImponibileBU;
            anno.odMargineLordo += rec.odMargineLordo;
            anno.odImponibileMarg += rec.odImponibileMarg;
            anno.odImpostaMarg += rec.odImpostaMarg;
        }
    }
    std::sort(f.ocCollIvaMarg.begin(), f.ocCollIvaMarg.end(),
              [](const ScIvaMargine &a, const ScIvaMargine &b) {
                  return a.odAliquotaMargine < b.odAliquotaMargine;
              });
    // The year's margin is what the periods taxed; their excess of costs at the year's end is
    // carried, never netted against it.
    f.odCredPrecMargine = f.odCredIniMargine;
    f.odDifferenza =
        (f.odTotValCessioniExp + f.odTotValCessioni) - (f.odTotGenAcquisti + f.odTotGenAcquistiExpo);
    f.odCreditoDiCosto = riportato;
    if (f.odMargineLordo > Valuta())
        PercentualiIncidenza(f);
    return f;
}

QString AcquistiNonStampati(const RichiestaMargine &pgRichiesta, QStringList &documenti)
{
    documenti.clear();
    QList<Variant> parametri;
    const QString sql = QStringLiteral("SELECT DISTINCT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg,"
                                       " MovPnTes.PreProt AS PreProt, MovPnTes.NumProt AS NumProt") +
                        Luogo(pgRichiesta, QStringLiteral("A"), false, parametri) + QStringLiteral(" AND ") +
                        DbDialetto::IndicatoreFuori(QStringLiteral("MovPnTes.StatoIva"),
                                                    {QStringLiteral("S"), QStringLiteral("E")},
                                                    DbDialetto::FormaIndicatore::RigaPerRiga) +
                        QStringLiteral(" ORDER BY MovPnTes.NumProt, MovPnTes.Anno, MovPnTes.NumReg");
    SelezioneAperta sel(*pgRichiesta.db, pgRichiesta.conn, sql, parametri);
    if (!sel.Aperta())
        return sel.Errore();
    for (; !sel.Rs().Fine(sel.Handle()); sel.Rs().Succ(sel.Handle()))
        documenti << Documento(sel);
    return {};
}

} // namespace mainStLumbra

#include "AziendaUtilDb.h"
#include "DbDialetto.h"
#include "Messaggi.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"

#include <algorithm>
#include <functional>

namespace TotaliChiuIva
{

using namespace Interni;

namespace
{

const QString FraseTotali = QStringLiteral("Errore durante il calcolo dei totali per tipo registro");
const QString FraseTrasportatori =
    QStringLiteral("Errore durante il calcolo dei trasportatori dell'anno successivo");

// The three kind totals, empty, in the order sales, purchases, receipts.
void CreaTotaliTipo(TotaliLiquidazione &t)
{
    scChiuIve &ive = *t.ogChiuIve;
    ive.ClearChiuIvaTot();
    for (const QChar tipo : {u'V', u'A', u'C'}) {
        const QString chiave = ChiuIva::ChiaveTotale(tipo);
        if (!ive.obEsisteChiuIvaTot(chiave))
            ive.AddChiuIvaTot(chiave);
        ive.osAcqVenCor(chiave, QString(tipo));
        ive.osPref(chiave, ChiuIva::SuffissoTotale);
    }
}

// Reads the progressive rows of the request's year (or period) in the activity's registers that
// meet one further condition, ordered by register kind, prefix and rate, and hands each over. The
// rows are first read as the VAT update reads them: an amount that is none, a code's kind that is
// none of 0 to 5, or the rate of a taxable code whose rows carry VAT (the lines go by rate) that is
// none or below 0, stops the step before any row is added.
void PerOgniRiga(const RichiestaTotali &r, bool percLibri, const QString &condizione,
                 const std::function<void(const RigaProgressivo &)> &somma)
{
    const QString t = r.TabIvaProg();
    QList<Variant> parametri = {Variant(r.chiusura.anno)};
    QString da = DaProgressiviLibriTabIva(t) + QStringLiteral(" WHERE %1.Anno = ?").arg(t);
    if (!r.Annuale()) {
        da += QStringLiteral(" AND %1.Periodo = ?").arg(t);
        parametri << Variant(r.chiusura.periodo);
    }
    da += QStringLiteral(" AND LibriIva.Attivita = ? AND ") + condizione;
    parametri << Variant(r.chiusura.attivita);

    Letture letture;
    const int codice = 5 + RigaProgressivo::NumColonne;
    // The flags the rows are summed by: the book's margin flag, and those of an exempt-type code.
    const int libro = codice + 3;
    const int flagCodice = codice + 4;
    LeggiImportiProgressivi(
        r, t, da, parametri, RigaProgressivo::NomiColonne(), letture,
        QStringLiteral("TabIva.Iva, TabIva.TipoIva, TabIva.Aliquota, LibriIva.RegimeMargine, ") +
            RigaProgressivo::ColonneIndicatori(),
        [&](const QSqlQuery &q, const QList<Valuta> &importi) {
            RigaProgressivo letta;
            std::copy(importi.begin(), importi.end(), letta.importi.begin());
            letta.tipoIva = q.value(codice + 1).toString();
            const QString iva = q.value(codice).toString();
            letture.TipoIva(iva, letta.tipoIva);
            if (letta.CodiceAdAliquota() && letta.ConImposta())
                letture.Aliquota(iva, q.value(codice + 2));
            static const ElencoIndicatori::Colonna &margine =
                ElencoIndicatori::Di("LibriIva", "RegimeMargine");
            letture.Indicatore(margine, q.value(libro).toString(),
                               QStringLiteral("del registro \"%1\" \"%2\" del %3")
                                   .arg(q.value(2).toString(), q.value(3).toString(), q.value(0).toString()));
            if (!letta.CodiceAdAliquota()) {
                const QString diCodice = QStringLiteral("del codice IVA \"%1\"").arg(iva);
                for (int i = 0; i < RigaProgressivo::Indicatori().size(); ++i)
                    letture.Indicatore(*RigaProgressivo::Indicatori().at(i),
                                       q.value(flagCodice + i).toString(), diCodice);
            }
        });
    letture.Ferma();

    const auto sel = Apri(r,
                          QStringLiteral("SELECT ") + RigaProgressivo::Colonne(t, percLibri) + da +
                              QStringLiteral(" ORDER BY %1.TipoReg, %1.Pref, TabIva.Aliquota, %1.Iva").arg(t),
                          parametri);
    for (; !sel->Rs().Fine(sel->Handle()); sel->Rs().Succ(sel->Handle()))
        somma(RigaProgressivo::Leggi(*sel, percLibri));
}

} // namespace

QString MsgCodiciSenzaAliquota(QStringList codici)
{
    codici.sort(Qt::CaseInsensitive);
    // Each code as stored, in quotes.
    for (QString &c : codici)
        c = QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral("Liquidazione non eseguita: manca l'aliquota ") +
           (codici.size() == 1
                ? QStringLiteral("del codice IVA %1, che ha imposta o entra nella base della"
                                 " ventilazione del periodo")
                      .arg(codici.first())
                : QStringLiteral("dei codici IVA %1, che hanno imposta o entrano nella base della"
                                 " ventilazione del periodo")
                      .arg(codici.join(QStringLiteral(", ")))) +
           QStringLiteral(": indicarla nella tabella dei codici IVA e ripetere la liquidazione.");
}

QString RichiestaTotali::TabIvaProg() const
{
    return gemelle ? QStringLiteral("IvaProgApp") : QStringLiteral("IvaProg");
}

QString RichiestaTotali::TabIvaProgPeriod() const
{
    return gemelle ? QStringLiteral("IvaProgPeriodApp") : QStringLiteral("IvaProgPeriod");
}

int RichiestaTotali::Decimali() const
{
    return ChiuIva::InLire(lireEuro) ? decimali.numDecLira : decimali.numDecEuro;
}

void AzzeraTotali(TotaliLiquidazione &t)
{
    t.ventilazione.clear();
    t.muProRataAgricola = {};
    t.muProRataAgriImpon = {};
    t.muIncassiDaVent = {};
    t.miAnnoBaseVent = 0;
    t.muIvaDebito = {};
    t.muIvaDebitoNoArrot = {};
    t.muIvaCredito = {};
    t.muIvaCreditoNoArrot = {};
    t.muPlafDisp = {};
    t.muPlafUtil = {};
    t.osAvvisi.clear();
    if (!t.ogChiuIve)
        t.ogChiuIve = std::make_shared<scChiuIve>();
    t.ogChiuIve->ClearChiuIvaTot();
    if (!t.ogChiuIvaDati)
        t.ogChiuIvaDati = std::make_shared<scChiuIvaDati>();
    t.ogChiuIvaDati->ClearDati();
}

void RiportaTotali(const TotaliLiquidazione &t, ChiuIva::RichiestaLiquidazione &richiesta)
{
    richiesta.ventilazione = t.ventilazione;
    richiesta.incassiDaVent = t.muIncassiDaVent;
    richiesta.annoBaseVent = t.miAnnoBaseVent;
    richiesta.proRataAgricola = t.muProRataAgricola;
    richiesta.proRataAgriImpon = t.muProRataAgriImpon;
    richiesta.plafDisp = t.muPlafDisp;
    richiesta.plafUtil = t.muPlafUtil;
    richiesta.vp10 = t.muIvaDebito;
    richiesta.vp10NoArrot = t.muIvaDebitoNoArrot;
    richiesta.vp11 = t.muIvaCredito;
    richiesta.vp11NoArrot = t.muIvaCreditoNoArrot;
    richiesta.imponibTrasp = t.muImponibTrasp;
    richiesta.impostaTrasp = t.muImpostaTrasp;
}

EsitoPasso CalcolaTotaliTipoReg(const RichiestaTotali &r, TotaliLiquidazione &t,
                                const CalcoloLiquidazione &calcolaLiquidazione)
{
    const EsitoPasso totali = Esegui(FraseTotali, [&] {
        CreaTotaliTipo(t);
        // A company database of an older layout has no register percentages.
        const bool percLibri = AziendaUtil::EsisteCampo(*r.db, r.conn, QStringLiteral("LibriIva"),
                                                        QStringLiteral("PercDetrAcq"));
        // The margin-scheme registers have a settlement section of their own: the book's flag read as
        // the registers read it (' S' is a margin book), Null none.
        PerOgniRiga(r, percLibri,
                    DbDialetto::IndicatoreFuori(QStringLiteral("LibriIva.RegimeMargine"),
                                                {QStringLiteral("S")},
                                                DbDialetto::FormaIndicatore::RigaPerRiga),
                    [&](const RigaProgressivo &riga) {
                        // Every row twice: into its kind total, then into its register's.
                        SommaRigaProgressivi(r, t, riga, ChiuIva::SuffissoTotale, percLibri);
                        SommaRigaProgressivi(r, t, riga, riga.pref, percLibri);
                    });
        return EsitoPasso{};
    });
    if (!totali.Ok())
        return totali;

    for (auto passo : {CalcolaCorrispettivi, CalcolaVendite, CalcolaAcquisti, CalcolaPlafond}) {
        const EsitoPasso esito = passo(r, t);
        if (!esito.Ok())
            return esito;
    }
    t.muImponibTrasp = {};
    t.muImpostaTrasp = {};
    if (r.Annuale()) {
        const EsitoPasso esito = CalcolaTrasportatori(r, t);
        if (!esito.Ok())
            return esito;
    }
    Q_ASSERT(calcolaLiquidazione);
    if (!calcolaLiquidazione)
        return EsitoPasso::Errore(Messaggi::ErroreDelPasso(
            FraseTotali, 0, QStringLiteral("calcolo della liquidazione non indicato")));
    return calcolaLiquidazione(t);
}

EsitoPasso CalcolaTotaliTipoReg74Ter(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    return Esegui(FraseTotali, [&] {
        CreaTotaliTipo(t);
        // The travel-agency codes are those of VAT kind 2, read as the ordinary totals and the VAT
        // update's decision read it; only the kind totals receive them. The statement leaves out the
        // kinds summed by rate (blank, 0 and 1), which no reading takes for 2.
        PerOgniRiga(r, false,
                    DbDialetto::IndicatoreFuori(QStringLiteral("TabIva.TipoIva"),
                                                {QString(), QStringLiteral("0"), QStringLiteral("1")},
                                                DbDialetto::FormaIndicatore::RigaPerRiga),
                    [&](const RigaProgressivo &riga) {
                        if (riga.Tipo() == 2)
                            SommaRigaProgressivi(r, t, riga, ChiuIva::SuffissoTotale, false);
                    });
        return EsitoPasso{};
    });
}

EsitoPasso CalcolaTrasportatori(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    t.muImponibTrasp = {};
    t.muImpostaTrasp = {};
    return Esegui(FraseTrasportatori, [&] {
        // Period 1 of next year, always on the real progressives, of the sales registers that the
        // closing year defines for the activity.
        const QString da = QStringLiteral(" FROM (IvaProg INNER JOIN LibriIva"
                                          " ON IvaProg.TipoReg = LibriIva.TipoReg"
                                          " AND IvaProg.Pref = LibriIva.Pref)"
                                          " INNER JOIN TabIva ON IvaProg.Iva = TabIva.Iva"
                                          " WHERE IvaProg.Anno = ? AND IvaProg.Periodo = 1"
                                          " AND LibriIva.Attivita = ? AND IvaProg.TipoReg = ?"
                                          " AND LibriIva.Anno = ?");
        const QList<Variant> parametri = {Variant(qint16(r.chiusura.anno + 1)), Variant(r.chiusura.attivita),
                                          Variant(QStringLiteral("V")), Variant(r.chiusura.anno)};
        Letture letture;
        LeggiImportiProgressivi(r, QStringLiteral("IvaProg"), da, parametri,
                                {QStringLiteral("ImponibTrasp"), QStringLiteral("ImpostaTrasp")}, letture);
        letture.Ferma();
        const auto sel = Apri(r,
                              QStringLiteral("SELECT SUM(%1) AS ImponibTrasp, SUM(%2) AS ImpostaTrasp")
                                      .arg(ImportoSql(r, QStringLiteral("IvaProg.ImponibTrasp")),
                                           ImportoSql(r, QStringLiteral("IvaProg.ImpostaTrasp"))) +
                                  da,
                              parametri);
        if (!sel->Rs().Vuoto(sel->Handle())) {
            t.muImponibTrasp = Importo(*sel, QStringLiteral("ImponibTrasp"));
            t.muImpostaTrasp = Importo(*sel, QStringLiteral("ImpostaTrasp"));
        }
        return EsitoPasso{};
    });
}

} // namespace TotaliChiuIva

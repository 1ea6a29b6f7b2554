#include "AggioIva.h"

#include "AziendaUtilParametri.h"
#include "CensimentoIva.h"
#include "ChiaveLinea.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "Globali.h"
#include "Messaggi.h"
#include "ProgressiviIva.h"
#include "RigaSelIva.h"
#include "TotPdcProgIva.h"
#include "TransAzienda.h"
#include "UtilComuni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace AggioIva
{

namespace
{
// The fewest lines a batch holds before it is committed, and the default of a simulation.
constexpr int RigheLottoMinime = 50;
constexpr int RigheLottoSimulazione = 2000;

void Lega(QSqlQuery &q, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
}

qint32 ContaRighe(const QSqlDatabase &db, const std::vector<ParteSelezione> &parti)
{
    qint32 righe = 0;
    for (const ParteSelezione &s : parti) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        DbIva::Prepara(q, QStringLiteral("SELECT COUNT(*) FROM MovPnTes"
                                         " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                                         " INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno"
                                         " AND MovPnTes.NumReg = MovPnIva.NumReg") +
                              s.where);
        Lega(q, s.valori);
        DbIva::Esegui(q);
        righe += q.next() ? q.value(0).toInt() : 0;
    }
    return righe;
}

// A code whose VAT kind, a number held as text, is below 2 (taxable, or with a non-deductible
// share): the settlement sums it by its rate. A blank kind counts as 0; one that is no number
// is not taken for such a code.
bool CodiceAdAliquota(const QVariant &tipoIva)
{
    const QString testo = DbIva::ATesto(tipoIva).trimmed();
    bool numero = true;
    const double tipo = testo.isEmpty() ? 0 : testo.toDouble(&numero);
    return numero && tipo < 2;
}

// The codes without a rate that the lines of the run would bring into the settlement by rate: a
// taxable code whose lines carry VAT, or whose purchases feed the ventilation base (its own, or
// the special ventilation code's it names). Receipts to spread and exempt or non-taxable kinds
// need no rate; a rate held as text that is no number is none. Raises ErroreIva naming them.
void ControllaAliquote(const QSqlDatabase &db, DbDialetto::Motore motore,
                       const std::vector<ParteSelezione> &parti)
{
    const auto senzaAliquota = [motore](const char *codice) {
        return DbDialetto::NumeroONull(motore, QLatin1String(codice) + QStringLiteral(".Aliquota")) +
               QStringLiteral(" IS NULL");
    };
    const QString aliquota = senzaAliquota("TabIva");
    const QString aliquotaVent = senzaAliquota("TabVent");
    const QString maiuscolo = QStringLiteral("UPPER(COALESCE(%1,'')) <> UPPER(?)");
    const QString imposta =
        QStringLiteral("(COALESCE(MovPnIva.Imposta,0) <> 0 OR COALESCE(MovPnIva.ImpostaND,0) <> 0)");
    const QString ventilazione =
        QStringLiteral("(Causali.TipoReg = ? AND COALESCE(MovPnIva.ImpVentilazione,0) <> 0)");
    const QString linea = QStringLiteral(" AND ") + maiuscolo.arg(QStringLiteral("Causali.FattDett")) +
                          QStringLiteral(" AND ") + maiuscolo.arg(QStringLiteral("Causali.TipoCausale"));
    QStringList codici;
    for (const ParteSelezione &s : parti) {
        const struct {
            QString sql;
            QVariantList valori;
        } controlli[] = {
            {QStringLiteral("SELECT DISTINCT TabIva.Iva, TabIva.TipoIva") + RigaSelIva::Da() + s.where +
                 QStringLiteral(" AND TabIva.Iva IS NOT NULL AND ") + aliquota + linea +
                 QStringLiteral(" AND (") + imposta +
                 QStringLiteral(" OR (COALESCE(TabIva.CodVentSpec,'') = ''"
                                " AND ") +
                 ventilazione + QStringLiteral("))"),
             s.valori + QVariantList{QStringLiteral("S"), QStringLiteral("CV"), QStringLiteral("A")}},
            {QStringLiteral("SELECT DISTINCT TabVent.Iva, TabVent.TipoIva") + RigaSelIva::Da() +
                 QStringLiteral(" INNER JOIN TabIva TabVent ON TabVent.Iva = TabIva.CodVentSpec") + s.where +
                 QStringLiteral(" AND ") + aliquotaVent + QStringLiteral(" AND ") + ventilazione,
             s.valori + QVariantList{QStringLiteral("A")}},
        };
        for (const auto &c : controlli) {
            QSqlQuery q = DbIva::Esegui(db, c.sql, c.valori);
            while (q.next()) {
                const QString codice = DbIva::ATesto(q.value(0));
                if (CodiceAdAliquota(q.value(1)) && !codici.contains(codice, Qt::CaseInsensitive))
                    codici << codice;
            }
        }
    }
    if (codici.isEmpty())
        return;
    codici.sort(Qt::CaseInsensitive);
    throw ErroreIva(0, AggioIva::MsgCodiciSenzaAliquota(codici));
}

// The text a failed run returns: its kind, the error's number and its description.
QString TestoErroreRun(bool simula, int numero, const QString &descrizione)
{
    return Messaggi::ErroreDelPasso(
        simula ? QStringLiteral("Errore durante la simulazione dell'aggiornamento IVA")
               : QStringLiteral("Errore durante l'aggiornamento IVA"),
        numero, descrizione);
}

// The run's settings: the caller's, else the program's start-up settings and the menu.
void ImpostaRun(StatoRunIva &stato)
{
    if (stato.impostazioni) {
        stato.numDecMon = stato.impostazioni->numDecMon;
        stato.plafPeriodoDa = stato.impostazioni->plafPeriodoDa;
        return;
    }
    stato.numDecMon = giNumDecMon;
    try {
        stato.plafPeriodoDa = AziendaUtil::LeggiParPers(QStringLiteral("PN"), QStringLiteral("PlafPeriodoDa"),
                                                        Variant(QString()))
                                  .toString();
    } catch (const std::exception &e) {
        throw ErroreIva(0, QStringLiteral("impostazione \"PlafPeriodoDa\" non leggibile dal menu: ") +
                               QString::fromUtf8(e.what()));
    }
}

} // namespace

std::vector<ParteSelezione> Selezione(const RichiestaAggiornaIva &rq, const QDate &da, const QDate &a,
                                      bool piu, bool tuttiStati, DbDialetto::Motore motore)
{
    QString comuni = QStringLiteral(" AND (MovPnTes.IvaPerCassa IS NULL OR MovPnTes.IvaPerCassa = 'N')");
    QVariantList valoriComuni;
    // The state is tested row by row: on its index the planners would read every entry of that
    // state of every year, where the range's date index reads the range's own.
    if (!tuttiStati) {
        if (piu) {
            comuni += QStringLiteral(" AND (CASE WHEN MovPnTes.StatoIva IS NULL THEN 1 ELSE 0 END) = 1");
        } else {
            comuni += QStringLiteral(" AND (CASE WHEN MovPnTes.StatoIva = ? THEN 1 ELSE 0 END) = 1");
            valoriComuni << QStringLiteral("A");
        }
    }
    if (const auto n = DbIva::NumeroReg(rq.numRegDa, QStringLiteral("Numero di registrazione iniziale"))) {
        comuni += QStringLiteral(" AND MovPnTes.NumReg >= ?");
        valoriComuni << *n;
    }
    if (const auto n = DbIva::NumeroReg(rq.numRegA, QStringLiteral("Numero di registrazione finale"))) {
        comuni += QStringLiteral(" AND MovPnTes.NumReg <= ?");
        valoriComuni << *n;
    }
    // A registration of the range, or one whose explicit VAT year and period fall in it: the
    // latter dated outside the range come before and after the range's own, as one statement
    // ordered by date gives them, a registration without a date where the backend sorts one.
    const QString periodo =
        QStringLiteral(" WHERE MovPnTes.AnnoIva IS NOT NULL AND MovPnTes.PeriodoIva IS NOT NULL"
                       " AND MovPnTes.AnnoIva = ? AND MovPnTes.PeriodoIva >= ? AND MovPnTes.PeriodoIva <= ?");
    const QVariantList valoriPeriodo = {da.year(), da.month(), a.month()};
    // The dates as DbDialetto reads them: a text that is no date is none, one with a time is its day.
    const QString data = QStringLiteral("MovPnTes.DataReg");
    using DbDialetto::Confronto;
    const QString senzaData = DbDialetto::DataONull(motore, data) + QStringLiteral(" IS NULL OR ");
    // PostgreSQL sorts a registration without a date last, the others first.
    const bool nulliPrimi = motore != DbDialetto::Motore::PostgreSQL;
    return {{periodo + QStringLiteral(" AND (") + (nulliPrimi ? senzaData : QString()) +
                 DbDialetto::ConfrontaData(motore, data, Confronto::PrimaDel) + QLatin1Char(')') + comuni,
             valoriPeriodo + QVariantList{da} + valoriComuni},
            {QStringLiteral(" WHERE ") + DbDialetto::IntervalloDate(motore, data, true, true) + comuni,
             QVariantList{da, a} + valoriComuni},
            {periodo + QStringLiteral(" AND (") + (nulliPrimi ? QString() : senzaData) +
                 DbDialetto::ConfrontaData(motore, data, Confronto::DopoIl) + QLatin1Char(')') + comuni,
             valoriPeriodo + QVariantList{a} + valoriComuni}};
}

QString AggiornaIva(const RichiestaAggiornaIva &rq, StatoRunIva stato)
{
    Q_ASSERT(stato.connessioni);
    if (!stato.connessioni)
        return TestoErroreRun(false, 0, QStringLiteral("connessione non indicata"));
    stato.db = stato.connessioni->DatabaseDao(stato.conn);
    stato.ImpostaTabelle(rq.simula != 0);
    stato.tuttiStati = rq.tuttiStati != 0;
    stato.piu = rq.segno == QStringLiteral("+");
    const QString didascalia = QLatin1Char(' ') + rq.titolo;

    std::optional<TransAzienda> batch;
    try {
        ImpostaRun(stato);
        const QDate da = DbIva::DaTestoData(rq.dataDa);
        const QDate a = DbIva::DaTestoData(rq.dataA);
        if (!da.isValid() || !a.isValid())
            throw ErroreIva(
                0,
                QStringLiteral("Date dell'intervallo non valide: \"%1\" - \"%2\"").arg(rq.dataDa, rq.dataA));
        const auto motore = stato.connessioni->MotoreDi(stato.conn);
        const std::vector<ParteSelezione> parti =
            Selezione(rq, da, a, stato.piu, stato.tuttiStati, motore.value_or(DbDialetto::Motore::SQLite));
        // Before anything is written. Taking lines back needs no rate, and takes them from the
        // progressives their update wrote, whatever became of their book or codes since.
        if (stato.piu) {
            ControllaAliquote(stato.db, motore.value_or(DbDialetto::Motore::SQLite), parti);
            if (rq.censisci) {
                const std::vector<CensimentoIva::Voce> fuori = CensimentoIva::DiAggiornamento(
                    stato.db, motore.value_or(DbDialetto::Motore::SQLite), da, a, stato.tuttiStati,
                    DbIva::NumeroReg(rq.numRegDa, QStringLiteral("Numero di registrazione iniziale")),
                    DbIva::NumeroReg(rq.numRegA, QStringLiteral("Numero di registrazione finale")));
                if (!fuori.empty())
                    return MsgRegistrazioniFuori(stato.simula, fuori);
            }
        }
        const qint32 totale = stato.avanzamento ? ContaRighe(stato.db, parti) : 0;

        // The parts one after the other, each read as it goes.
        QSqlQuery q(stato.db);
        q.setForwardOnly(true);
        std::size_t parte = 0;
        auto prossima = [&] {
            for (;;) {
                if (q.isActive()) {
                    if (q.next())
                        return true;
                    if (q.lastError().isValid())
                        throw ErroreIva::DaSql(q);
                    q.finish();
                }
                if (parte == parti.size())
                    return false;
                DbIva::Prepara(
                    q, RigaSelIva::SelectFrom() + parti[parte].where +
                           QStringLiteral(" ORDER BY MovPnTes.DataReg, MovPnTes.NumReg, MovPnTes.Anno,"
                                          " MovPnIva.RigaIva"));
                Lega(q, parti[parte].valori);
                DbIva::Esegui(q);
                ++parte;
            }
        };

        const int righeLotto = stato.righeLotto > 0
                                   ? std::max(RigheLottoMinime, stato.righeLotto)
                                   : (stato.simula ? RigheLottoSimulazione : RigheLottoMinime);
        ProgressiviIva prog(stato);
        ChiaveLinea chiave(*stato.connessioni, stato.conn, stato.db);
        std::optional<QSqlQuery> marca;
        TotPdcProgIva tot;
        bool inCorso = false;
        qint32 righe = 0;
        int nelBatch = 0;

        // A finished registration: its customer and supplier totals and its mark belong to the
        // batch that holds its lines.
        auto finisci = [&] {
            if (stato.simula)
                return;
            prog.AggiornaPdcProgIva(tot);
            if (!marca) {
                marca.emplace(stato.db);
                DbIva::Prepara(
                    *marca, QStringLiteral("UPDATE MovPnTes SET StatoIva = ? WHERE Anno = ? AND NumReg = ?"));
            }
            marca->bindValue(0, stato.piu ? QVariant(QStringLiteral("A"))
                                          : QVariant(QMetaType::fromType<QString>()));
            marca->bindValue(1, tot.anno);
            marca->bindValue(2, tot.numReg);
            DbIva::Esegui(*marca);
        };
        auto inizia = [&] {
            batch.emplace(*stato.connessioni, stato.conn);
            if (!batch->Attiva())
                throw ErroreIva(0, batch->Errore());
        };
        auto conferma = [&] {
            prog.Scrivi();
            const bool ok = batch->Conferma();
            const QString errore = batch->Errore();
            batch.reset();
            if (!ok)
                throw ErroreIva(0, errore);
            prog.Dimentica();
            nelBatch = 0;
        };

        while (prossima()) {
            const RigaSelIva r = RigaSelIva::Leggi(q);
            ++righe;
            if (stato.avanzamento)
                stato.avanzamento(righe, totale, didascalia);
            const bool nuova = !inCorso || r.numReg != tot.numReg || r.anno != tot.anno;
            if (nuova && inCorso) {
                finisci();
                if (nelBatch >= righeLotto)
                    conferma();
            }
            if (!batch)
                inizia();
            if (nuova) {
                tot = TotPdcProgIva::Da(r);
                inCorso = true;
            }
            ++nelBatch;
            tot.AggiornaTotPdcProgIva(r, stato.piu, stato.numDecMon);
            chiave.Aggiorna(r);
            if (!r.dettaglio()) {
                prog.AggiornaIvaProg(r, chiave.periodoReg);
                prog.AggiornaIncassiDaVent(r, chiave.attivita, chiave.periodoReg);
            }
            prog.AggiornaVentilazSpec(r, chiave.periodoReg);
            prog.AggiornaPlafond(r, chiave.attivita, chiave.plafond, chiave.periodoReg, chiave.periodoDoc);
            if (stato.guastoDopoRiga) {
                const QString guasto = stato.guastoDopoRiga(righe);
                if (!guasto.isEmpty())
                    throw ErroreIva(0, guasto);
            }
        }
        if (inCorso) {
            finisci();
            conferma();
        }

        // The last update moves to the end of the range, in the year of that date, and never back.
        const QDate ultAgg = DbIva::DaTestoData(rq.dataUltAgg);
        if (!stato.simula && stato.piu && (!ultAgg.isValid() || Data::EVuota(ultAgg) || a > ultAgg)) {
            QSqlQuery u(stato.db);
            DbIva::Prepara(u, QStringLiteral("UPDATE IvaRiep SET DataUltAgg = ? WHERE Anno = ?"
                                             " AND (DataUltAgg IS NULL OR DataUltAgg < ?)"));
            u.bindValue(0, a);
            u.bindValue(1, a.year());
            u.bindValue(2, a);
            DbIva::Esegui(u);
        }
        return {};
    } catch (const ErroreIva &e) {
        if (batch)
            batch->Annulla();
        if (e.InUso())
            return e.descrizione();
        QString testo = TestoErroreRun(stato.simula, e.numero(), e.descrizione());
        if (!e.dettaglio().isEmpty())
            testo += QStringLiteral("\r\n") + e.dettaglio();
        return testo;
    } catch (const ErroreValuta &e) {
        // An amount with no figure (beyond what a Valuta holds, a division by zero, no number): the
        // open batch goes back, as on any failure.
        if (batch)
            batch->Annulla();
        return TestoErroreRun(stato.simula, e.numero(), QString::fromUtf8(e.what()));
    }
}

QString MsgCodiciSenzaAliquota(const QStringList &codici)
{
    return codici.size() == 1
               ? QStringLiteral(
                     "Manca l'aliquota del codice IVA %1, che ha righe con imposta o entra nella base"
                     " della ventilazione: indicarla nella tabella dei codici IVA e ripetere.")
                     .arg(codici.first())
               : QStringLiteral(
                     "Manca l'aliquota dei codici IVA %1, che hanno righe con imposta o entrano nella"
                     " base della ventilazione: indicarla nella tabella dei codici IVA e ripetere.")
                     .arg(codici.join(QStringLiteral(", ")));
}

QString MsgRegistrazioniFuori(bool simula, const std::vector<CensimentoIva::Voce> &voci)
{
    return (simula ? QStringLiteral("Simulazione dell'aggiornamento IVA non eseguita")
                   : QStringLiteral("Aggiornamento IVA non eseguito")) +
           QStringLiteral(": queste registrazioni dell'intervallo resterebbero fuori dalle liquidazioni"
                          " IVA:\r\n") +
           CensimentoIva::Elenco(voci) + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento.");
}

QString CercaAttivitaLibroIva(DbConnessioni &db, const QString &conn, qint16 anno, const QString &tipoReg,
                              const QString &pref, QString *errore)
{
    try {
        return ChiaveLinea::CercaAttivita(db.DatabaseDao(conn), anno, tipoReg, pref);
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.DelPasso(
                QStringLiteral("Errore durante la ricerca del codice attivita abbinato al libro iva"));
        return {};
    }
}

} // namespace AggioIva

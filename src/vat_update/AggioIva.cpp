#include "AggioIva.h"

#include "AziendaUtilParametri.h"
#include "BloccoLibro.h"
#include "BloccoProgressivi.h"
#include "CensimentoIva.h"
#include "ChiaveLinea.h"
#include "CollocazioneIva.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DbLettura.h"
#include "DestinazioneIva.h"
#include "ErroreIva.h"
#include "Globali.h"
#include "Messaggi.h"
#include "PeriodiStampati.h"
#include "ProgressiviIva.h"
#include "RigaSelIva.h"
#include "RigheMancanti.h"
#include "StatoIva.h"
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
// The fewest lines a real run's batch holds before it is committed.
constexpr int RigheLottoMinime = 50;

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
        // The selection's own joins: every line the run reads is counted.
        DbIva::Prepara(q, QStringLiteral("SELECT COUNT(*)") + RigaSelIva::Da() + s.where);
        Lega(q, s.valori);
        DbIva::Esegui(q);
        righe += q.next() ? q.value(0).toInt() : 0;
    }
    return righe;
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
        stato.regime = stato.impostazioni->regime;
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
    try {
        stato.regime = DestinazioneIva::Regime::DaParametri(
            AziendaUtil::LeggiParMenu(QStringLiteral("CoGe.IvaCassaAttiva")).toString(),
            AziendaUtil::LeggiParMenu(QStringLiteral("CoGe.IvaPerCassaA")).toString());
    } catch (const std::exception &e) {
        throw ErroreIva(0, QStringLiteral("impostazioni dell'IVA per cassa non leggibili dal menu: ") +
                               QString::fromUtf8(e.what()));
    }
}

} // namespace

std::vector<ParteSelezione> Selezione(const RichiestaAggiornaIva &rq, const QDate &da, const QDate &a,
                                      bool piu, bool tuttiStati, DbDialetto::Motore motore)
{
    // Every flag: DestinazioneIva tells the other engine's registrations and names the flags no
    // engine takes. The state is tested row by row: on its index the planners would read every entry
    // of that state of every year, where the range's date index reads the range's own. Adding, a
    // state no step knows is read too, to be named.
    QString comuni;
    QVariantList valoriComuni;
    const QString stato = QStringLiteral("MovPnTes.StatoIva");
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    if (!tuttiStati)
        comuni += QStringLiteral(" AND ") +
                  (piu ? DbDialetto::IndicatoreFuori(
                             stato, {QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("S")}, forma)
                       : DbDialetto::IndicatoreTra(stato, {QStringLiteral("A")}, forma));
    if (const auto n = DbIva::NumeroReg(rq.numRegDa, QStringLiteral("Numero di registrazione iniziale"))) {
        comuni += QStringLiteral(" AND MovPnTes.NumReg >= ?");
        valoriComuni << *n;
    }
    if (const auto n = DbIva::NumeroReg(rq.numRegA, QStringLiteral("Numero di registrazione finale"))) {
        comuni += QStringLiteral(" AND MovPnTes.NumReg <= ?");
        valoriComuni << *n;
    }
    // A registration of the range, or one whose own VAT year or month places it in the range's
    // months (CollocazioneIva), on the VAT period's index: those dated before the range and after
    // it come before and after the range's own, as one statement ordered by date gives them, those
    // without a date where the backend sorts one. With the latter, those without a date that no
    // month holds, of the range's years: read to be named.
    const CollocazioneIva::Condizione periodo =
        CollocazioneIva::ProprioPeriodoNei(motore, CollocazioneIva::Mesi::DelleDate(da, a));
    // The dates as DbDialetto reads them: a text that is no date is none, one with a time is its day.
    const QString data = QStringLiteral("MovPnTes.DataReg");
    using DbDialetto::Confronto;
    const auto datate = [&](Confronto confronto, const QDate &giorno) {
        return ParteSelezione{QStringLiteral(" WHERE ") + periodo.sql + QStringLiteral(" AND ") +
                                  DbDialetto::ConfrontaData(motore, data, confronto) + comuni,
                              periodo.valori + QVariantList{giorno} + valoriComuni};
    };
    const CollocazioneIva::Condizione soloAnno =
        CollocazioneIva::SenzaDataNegliAnni(motore, da.year(), a.year());
    const ParteSelezione senzaData{QStringLiteral(" WHERE ((") + periodo.sql + QStringLiteral(" AND ") +
                                       DbDialetto::DataONull(motore, data) + QStringLiteral(" IS NULL) OR ") +
                                       soloAnno.sql + QLatin1Char(')') + comuni,
                                   periodo.valori + soloAnno.valori + valoriComuni};
    std::vector<ParteSelezione> parti = {
        datate(Confronto::PrimaDel, da),
        {QStringLiteral(" WHERE ") + DbDialetto::IntervalloDate(motore, data, true, true) + comuni,
         QVariantList{da, a} + valoriComuni},
        datate(Confronto::DopoIl, a)};
    // PostgreSQL sorts a registration without a date last, the others first.
    parti.insert(motore == DbDialetto::Motore::PostgreSQL ? parti.end() : parti.begin(), senzaData);
    return parti;
}

namespace
{

// What the decision pass found that stops an adding run: the registrations without a destination
// and the codes without the rate the settlement sums them by.
struct Esame {
    std::function<void(const CensimentoIva::Voce &)> nominata;
    CensimentoIva::Elenco fuori;
    QStringList senzaAliquota;
    QStringList aliquoteNegative;
    QStringList aliquoteNonNumeri; // the reasons' texts, which quote the rate as stored
    QStringList tipiConto;         // the account kinds the totals' writer would name, as it names them
    QStringList mancanti;          // the registrations whose totals' writer would not find a row it looks up

    void Nomina(CensimentoIva::Voce &&v)
    {
        for (const CensimentoIva::Causa &c : v.cause) {
            if (c.motivo == CensimentoIva::Motivo::AliquotaNonNumero) {
                if (!aliquoteNonNumeri.contains(c.testo))
                    aliquoteNonNumeri << c.testo;
                continue;
            }
            if (c.motivo != CensimentoIva::Motivo::AliquotaMancante &&
                c.motivo != CensimentoIva::Motivo::AliquotaNegativa)
                continue;
            QStringList &codici =
                c.motivo == CensimentoIva::Motivo::AliquotaNegativa ? aliquoteNegative : senzaAliquota;
            if (std::none_of(codici.begin(), codici.end(),
                             [&c](const QString &k) { return DbDialetto::StessaChiave(k, c.codice); }))
                codici << c.codice;
        }
        if (nominata)
            nominata(v);
        fuori.Aggiungi(std::move(v));
    }
    // The stop's text, empty when nothing stops the run.
    QString Fermata(bool simula, bool censisci) const
    {
        QStringList testi;
        if (!senzaAliquota.isEmpty()) {
            QStringList codici = senzaAliquota;
            codici.sort(Qt::CaseInsensitive);
            testi << MsgCodiciSenzaAliquota(codici);
        }
        for (const QString &c : aliquoteNegative)
            testi << QStringLiteral(
                         "L'aliquota del codice IVA \"%1\" è negativa: correggerla nella tabella dei codici"
                         " IVA e ripetere.")
                         .arg(c);
        for (const QString &t : aliquoteNonNumeri)
            testi << t.left(1).toUpper() + t.mid(1) +
                         QStringLiteral(": correggerla nella tabella dei codici IVA e ripetere.");
        if (!testi.isEmpty())
            return TestoErroreRun(simula, 0, testi.join(QStringLiteral("\r\n")));
        if (censisci && !fuori.Vuoto())
            return MsgRegistrazioniFuori(simula, fuori);
        if (!tipiConto.isEmpty())
            return TestoErroreRun(simula, 0, tipiConto.join(QStringLiteral("\r\n")));
        if (!mancanti.isEmpty())
            return RigheMancanti::Messaggio(QStringLiteral("Aggiornamento IVA non eseguito"), mancanti);
        return {};
    }
};

} // namespace

namespace
{

// One run of the update, in its steps: the locks, a reading of the selection that decides every line
// (and, writing, sends each registration's lines to the progressives in batches), and the last
// update's date. Its methods throw ErroreIva; the caller turns it into the run's text.
class Aggiornamento
{
public:
    Aggiornamento(const RichiestaAggiornaIva &rq, StatoRunIva &stato, const QDate &da, const QDate &a)
        : rq(rq), stato(stato), da(da), a(a), didascalia(QLatin1Char(' ') + rq.titolo),
          parti(Selezione(rq, da, a, stato.piu, stato.tuttiStati,
                          stato.connessioni->MotoreDi(stato.conn).value_or(DbDialetto::Motore::SQLite))),
          destinazione(stato.db, stato.regime), richiesta{false, stato.tuttiStati, stato.piu},
          righeLotto(std::max(RigheLottoMinime, stato.righeLotto)), prog(stato)
    {
        esame.nominata = stato.nominata;
    }

    // Two real runs of one company would add the same lines twice: one at a time, and none while a
    // run reads the progressives to settle, which would read them half written. A simulation is such
    // a run. The text of a refusal, empty once the lock is held.
    QString Blocca()
    {
        QString messaggio;
        if (stato.simula) {
            blocco = BloccaLetturaProgressivi(*stato.connessioni, stato.conn, stato.terminale, messaggio);
            return blocco ? QString() : messaggio;
        }
        bool guasto = false;
        blocco =
            BloccaScritturaProgressivi(*stato.connessioni, stato.conn, stato.terminale, messaggio, guasto);
        if (!blocco && guasto)
            throw ErroreIva(0, messaggio);
        if (!blocco)
            return messaggio;
        // Every simulation holds the lock shared: no mark found now belongs to a live one.
        StatoIva::AzzeraMarche(stato.db);
        return {};
    }

    // Nothing is written before every line is decided. A real run reads its selection twice: its
    // batches of 50 lines commit as they go. A simulation reads it once: its rows of the working
    // twins, one per key and so as few as the keys whatever the lines, stay in memory and are
    // written in one transaction at its end. The stop's text, empty when the run went through.
    QString Esegui()
    {
        totale = stato.avanzamento ? ContaRighe(stato.db, parti) : 0;
        // The selection grows with the range: where the server's driver would hold it whole in memory
        // it is read by cursor on a connection of its own, which the batches' commits leave open.
        const DbLettura lettura(*stato.connessioni, stato.conn);
        if (!stato.simula) {
            Percorri(lettura, false);
            const QString fermata = esame.Fermata(stato.simula, rq.censisci);
            if (!fermata.isEmpty())
                return fermata;
            prog.ControllaPdcProgIva(qint16(a.year()));
            Percorri(lettura, true);
        } else {
            Percorri(lettura, true);
            const QString fermata = esame.Fermata(stato.simula, rq.censisci);
            if (!fermata.isEmpty()) {
                prog.Dimentica();
                return fermata;
            }
            Inizia();
            Conferma();
        }
        UltimoAggiornamento();
        AvvisaPeriodiStampati();
        return {};
    }

    // The open batch goes back, on any failure.
    void Annulla()
    {
        if (batch)
            batch->Annulla();
    }

private:
    struct Linea {
        RigaSelIva r;
        DestinazioneIva::Destinazione d;
        qint32 numero;
    };

    void Inizia()
    {
        batch.emplace(*stato.connessioni, stato.conn);
        if (!batch->Attiva())
            throw ErroreIva(0, batch->Errore());
    }

    void Conferma()
    {
        prog.Scrivi();
        const bool ok = batch->Conferma();
        const QString errore = batch->Errore();
        batch.reset();
        if (!ok)
            throw ErroreIva(0, errore);
        prog.Dimentica();
        nelBatch = 0;
    }

    // A real run marks the registration whose lines it adds, in the same batch, and only while its
    // state is still the one the run selected: a count of 0 means another run took it meanwhile.
    void MarcaRegistrazione(const TotPdcProgIva &tot)
    {
        if (!marca) {
            marca.emplace(stato.db);
            QString sql = QStringLiteral("UPDATE MovPnTes SET StatoIva = ? WHERE Anno = ? AND NumReg = ?");
            if (!stato.tuttiStati)
                sql += QStringLiteral(" AND ") +
                       (stato.piu
                            ? StatoIva::NonAggiornataSql(QStringLiteral("StatoIva"), StatoIva::Marca::Esclusa,
                                                         DbDialetto::FormaIndicatore::RigaPerRiga)
                            : DbDialetto::IndicatoreTra(QStringLiteral("StatoIva"), {QStringLiteral("A")},
                                                        DbDialetto::FormaIndicatore::RigaPerRiga));
            DbIva::Prepara(*marca, sql);
        }
        marca->bindValue(0, stato.piu ? QVariant(QStringLiteral("A"))
                                      : QVariant(QMetaType::fromType<QString>()));
        marca->bindValue(1, tot.anno);
        marca->bindValue(2, tot.numReg);
        DbIva::Esegui(*marca);
        if (marca->numRowsAffected() != 1)
            throw ErroreIva(
                0, QStringLiteral("la registrazione Reg.Nr. %1 Anno %2 è stata aggiornata da un'altra"
                                  " elaborazione durante questo aggiornamento")
                       .arg(tot.numReg)
                       .arg(tot.anno));
    }

    // One registration read whole: named when one of its lines has no destination; writing, its lines
    // go to the progressives where their destinations send them.
    void Elabora(bool scrivi)
    {
        if (registrazione.empty())
            return;
        const bool altroMotore = raccolta.AltroMotore();
        const bool valida = raccolta.Valida();
        CensimentoIva::Voce voce = raccolta.Chiudi();
        if (altroMotore) {
            registrazione.clear();
            return;
        }
        if (!valida) {
            registrazione.clear();
            // The decision pass has named it: only a registration changed since stops here.
            if (scrivi && !stato.simula)
                throw ErroreIva(0, QStringLiteral("una registrazione è cambiata durante l'aggiornamento: ") +
                                       voce.Testo());
            esame.Nomina(std::move(voce));
            return;
        }
        if (!scrivi) {
            // The customer and supplier totals read account kinds the lines do not carry, and look their
            // accounts up: a kind the writer would name half way, after batches were committed, and an
            // account it would not find, filing no totals, are named before any.
            if (!stato.simula) {
                const RigaSelIva &r = registrazione.front().r;
                const ProgressiviIva::Ostacoli o = prog.OstacoliPdcProgIva(TotPdcProgIva::Da(r));
                for (const QString &t : o.tipiIgnoti)
                    if (!esame.tipiConto.contains(t))
                        esame.tipiConto << t;
                if (!o.mancanti.isEmpty())
                    esame.mancanti << QStringLiteral("Reg.Nr. %1 Anno %2: ").arg(r.numReg).arg(r.anno) +
                                          o.mancanti.join(QStringLiteral("; "));
            }
            registrazione.clear();
            return;
        }
        if (!stato.simula) {
            if (batch && nelBatch >= righeLotto)
                Conferma();
            if (!batch)
                Inizia();
        }
        TotPdcProgIva tot = TotPdcProgIva::Da(registrazione.front().r);
        for (const Linea &l : registrazione) {
            ++nelBatch;
            tot.AggiornaTotPdcProgIva(l.r, stato.piu, stato.numDecMon);
            prog.Aggiorna(l.r, l.d);
            if (stato.guastoDopoRiga) {
                const QString guasto = stato.guastoDopoRiga(l.numero);
                if (!guasto.isEmpty())
                    throw ErroreIva(0, guasto);
            }
        }
        // Its customer and supplier totals and its mark belong to the batch that holds its lines.
        if (!stato.simula) {
            prog.AggiornaPdcProgIva(tot);
            MarcaRegistrazione(tot);
        }
        registrazione.clear();
    }

    // One reading of the selection, a registration at a time, each line's destination decided.
    void Percorri(const DbLettura &lettura, bool scrivi)
    {
        righe = 0;
        registrazione.clear();
        raccolta = CensimentoIva::Raccolta();
        for (const ParteSelezione &p : parti) {
            QSqlQuery q(lettura.Db());
            q.setForwardOnly(true);
            DbIva::Prepara(q, RigaSelIva::SelectFrom() + p.where +
                                  QStringLiteral(" ORDER BY MovPnTes.DataReg, MovPnTes.NumReg, MovPnTes.Anno,"
                                                 " MovPnIva.RigaIva"));
            Lega(q, p.valori);
            DbIva::Esegui(q);
            while (q.next()) {
                RigaSelIva r = RigaSelIva::Leggi(q);
                ++righe;
                if (stato.avanzamento)
                    stato.avanzamento(righe, totale, didascalia);
                if (!raccolta.Stessa(r))
                    Elabora(scrivi);
                DestinazioneIva::Destinazione d = destinazione.Decidi(r, richiesta);
                raccolta.Aggiungi(r, d);
                registrazione.push_back({std::move(r), std::move(d), righe});
            }
            if (q.lastError().isValid())
                throw ErroreIva::DaSql(q);
        }
        Elabora(scrivi);
        if (batch)
            Conferma();
    }

    // The last update moves to the end of the range, in the year of that date, and never back.
    void UltimoAggiornamento()
    {
        const QDate ultAgg = DbIva::DaTestoData(rq.dataUltAgg);
        if (stato.simula || !stato.piu || (ultAgg.isValid() && !Data::EVuota(ultAgg) && a <= ultAgg))
            return;
        QSqlQuery u(stato.db);
        DbIva::Prepara(u, QStringLiteral("UPDATE IvaRiep SET DataUltAgg = ? WHERE Anno = ?"
                                         " AND (DataUltAgg IS NULL OR DataUltAgg < ?)"));
        u.bindValue(0, a);
        u.bindValue(1, a.year());
        u.bindValue(2, a);
        DbIva::Esegui(u);
    }

    // What the run marked in a period its register already printed stays off the register: the
    // final prints of later periods never take it.
    void AvvisaPeriodiStampati()
    {
        if (stato.simula || !stato.piu || !stato.avviso)
            return;
        const auto motore = stato.connessioni->MotoreDi(stato.conn).value_or(DbDialetto::Motore::SQLite);
        const QString avviso = PeriodiStampati::AvvisoAggiornamento(stato.db, motore, da, a);
        if (!avviso.isEmpty())
            stato.avviso(avviso);
    }

    const RichiestaAggiornaIva &rq;
    StatoRunIva &stato;
    const QDate da;
    const QDate a;
    const QString didascalia;
    const std::vector<ParteSelezione> parti;
    const DestinazioneIva destinazione;
    const DestinazioneIva::Richiesta richiesta;
    const int righeLotto;
    std::unique_ptr<BloccoLibro> blocco;
    ProgressiviIva prog;
    std::optional<TransAzienda> batch;
    std::optional<QSqlQuery> marca;
    int nelBatch = 0;
    qint32 totale = 0;
    qint32 righe = 0;
    Esame esame;
    // The registration being read.
    std::vector<Linea> registrazione;
    CensimentoIva::Raccolta raccolta;
};

} // namespace

QString AggiornaIva(const RichiestaAggiornaIva &rq, StatoRunIva stato)
{
    Q_ASSERT(stato.connessioni);
    if (!stato.connessioni)
        return TestoErroreRun(false, 0, QStringLiteral("connessione non indicata"));
    stato.db = stato.connessioni->DatabaseDao(stato.conn);
    stato.ImpostaTabelle(rq.simula != 0);
    stato.tuttiStati = rq.tuttiStati != 0;
    stato.piu = rq.segno == QStringLiteral("+");

    std::optional<Aggiornamento> run;
    try {
        ImpostaRun(stato);
        const QDate da = DbIva::DaTestoData(rq.dataDa);
        const QDate a = DbIva::DaTestoData(rq.dataA);
        if (!da.isValid() || !a.isValid())
            throw ErroreIva(
                0,
                QStringLiteral("Date dell'intervallo non valide: \"%1\" - \"%2\"").arg(rq.dataDa, rq.dataA));
        run.emplace(rq, stato, da, a);
        if (const QString rifiuto = run->Blocca(); !rifiuto.isEmpty())
            return rifiuto;
        return run->Esegui();
    } catch (const ErroreIva &e) {
        if (run)
            run->Annulla();
        if (e.InUso())
            return e.descrizione();
        QString testo = TestoErroreRun(stato.simula, e.numero(), e.descrizione());
        if (!e.dettaglio().isEmpty())
            testo += QStringLiteral("\r\n") + e.dettaglio();
        return testo;
    } catch (const ErroreValuta &e) {
        // An amount with no figure (beyond what a Valuta holds, a division by zero, no number): the
        // open batch goes back, as on any failure.
        if (run)
            run->Annulla();
        return TestoErroreRun(stato.simula, e.numero(), QString::fromUtf8(e.what()));
    }
}

QString MsgCodiciSenzaAliquota(const QStringList &codici)
{
    // Each code as stored, in quotes: "22 " is not "22".
    QStringList scritti;
    for (const QString &c : codici)
        scritti << QLatin1Char('"') + c + QLatin1Char('"');
    return codici.size() == 1
               ? QStringLiteral(
                     "Manca l'aliquota del codice IVA %1, che ha righe con imposta o entra nella base"
                     " della ventilazione: indicarla nella tabella dei codici IVA e ripetere.")
                     .arg(scritti.first())
               : QStringLiteral(
                     "Manca l'aliquota dei codici IVA %1, che hanno righe con imposta o entrano nella"
                     " base della ventilazione: indicarla nella tabella dei codici IVA e ripetere.")
                     .arg(scritti.join(QStringLiteral(", ")));
}

QString MsgRegistrazioniFuori(bool simula, const CensimentoIva::Elenco &voci)
{
    return (simula ? QStringLiteral("Simulazione dell'aggiornamento IVA non eseguita")
                   : QStringLiteral("Aggiornamento IVA non eseguito")) +
           QStringLiteral(": queste registrazioni dell'intervallo resterebbero fuori dalle liquidazioni"
                          " IVA:\r\n") +
           voci.Testo() + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento.");
}

QString ChiaveBloccoAggiornamento()
{
    return BloccoLibro::Chiave({QStringLiteral("AggiornamentoIva")});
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

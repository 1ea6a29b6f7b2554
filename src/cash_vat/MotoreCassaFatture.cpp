#include "CensimentoIva.h"
#include "CollocazioneIva.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DestinazioneIva.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"
#include "ProgressiviIva.h"
#include "RigheMancanti.h"
#include "SimulazioneCassa.h"
#include "StatoIva.h"
#include "TotPdcProgIva.h"
#include "TransCassa.h"
#include "UtilComuni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

using IvaPerCassa::RichiestaIvaCassa;

void MotoreCassa::MarcaRegistrazione(qint16 anno, qint32 numReg)
{
    // The mark belongs to the registration's transaction. A simulation marks only what is not
    // VAT-updated: it never changes an "A", "E" or "S" entry.
    if (m_s.simula && !m_s.piu)
        return;
    QVariant stato = QVariant(QMetaType::fromType<QString>());
    if (m_s.piu)
        stato = m_s.simula ? StatoIva::Simulazione : QStringLiteral("A");
    Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = ? WHERE Anno = ? AND NumReg = ?") +
               (m_s.simula
                    ? QStringLiteral(" AND ") +
                          StatoIva::NonAggiornataSql(QStringLiteral("StatoIva"), StatoIva::Marca::Esclusa,
                                                     DbDialetto::FormaIndicatore::RigaPerRiga)
                    : QString()),
           {stato, anno, numReg});
}

// The invoice pass: the VAT lines of the registrations of the scheme in the range, read whole
// before the first write, then worked registration by registration, each in a transaction of its
// own. The per-line steps of the VAT progressives are the VAT update's, with the cash-basis rule
// for ordinary lines carrying VAT.
namespace
{
// The conditions the selections share, and their order.
void Condizioni(DbDialetto::Motore motore, const RichiestaIvaCassa &rq, bool piu, bool tuttiStati,
                QString &where, QVariantList &valori)
{
    // Those of the scheme, and those whose flag no engine takes, which the decision names.
    where += QStringLiteral(" AND ") + MotoreCassa::FlagNonOrdinario(QStringLiteral("MovPnTes.IvaPerCassa"));
    MotoreCassa::FiltroRegistrazioni(rq, piu, tuttiStati, where, valori);
    // A causal without the flag is no variation note; one whose flag is neither "S" nor "N" goes with
    // the invoices, which name it.
    if (rq.modoNote == 1)
        where += QStringLiteral(" AND ") +
                 DbDialetto::IndicatoreFuori(QStringLiteral("Causali.NotaVar"), {QStringLiteral("S")},
                                             DbDialetto::FormaIndicatore::RigaPerRiga);
    else if (rq.modoNote == 2)
        where += QStringLiteral(" AND ") +
                 DbDialetto::IndicatoreTra(QStringLiteral("Causali.NotaVar"), {QStringLiteral("S")},
                                           DbDialetto::FormaIndicatore::RigaPerRiga);
    // Backwards, the newest first, only for "-"; the natural key keeps the order fixed. By the day
    // the date rule reads, as the range takes it: a time after the day does not come after the
    // day's later numbers.
    const QString verso = rq.segno == QStringLiteral("-") ? QStringLiteral(" DESC") : QString();
    where += QStringLiteral(" ORDER BY ") +
             DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg")) + verso +
             QStringLiteral(", MovPnTes.NumReg") + verso + QStringLiteral(", MovPnTes.Anno") + verso +
             QStringLiteral(", MovPnIva.RigaIva");
}

// One registration a simulation knows to belong to the range, or every one: the key comes first.
QString SoloLaChiave(std::optional<std::pair<qint16, qint32>> chiave, QVariantList &valori)
{
    if (!chiave)
        return {};
    valori << chiave->first << chiave->second;
    return QStringLiteral("MovPnTes.Anno = ? AND MovPnTes.NumReg = ? AND ");
}

void Leggi(DbIva::Istruzioni &ist, const QString &sql, const QVariantList &valori,
           std::vector<RigaFattura> &righe)
{
    auto q = ist.Esegui(sql, valori);
    while (q->next())
        righe.push_back(RigaFattura::Leggi(*q));
    if (q->lastError().isValid())
        throw ErroreIva::DaSql(*q);
}
} // namespace

std::pair<QString, QVariantList> MotoreCassa::SqlFattureDelleDate(DbDialetto::Motore motore,
                                                                  const RichiestaIvaCassa &rq, bool piu,
                                                                  bool tuttiStati)
{
    const auto [da, a] = Intervallo(rq);
    // The date index serves the range; dates as the dialect reads them.
    QString where = QStringLiteral(" WHERE ") +
                    DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), true, true);
    QVariantList valori = {da, a};
    Condizioni(motore, rq, piu, tuttiStati, where, valori);
    return {RigaFattura::SelectFrom() + where, valori};
}

std::pair<QString, QVariantList>
MotoreCassa::SqlFattureDelPeriodo(DbDialetto::Motore motore, const RichiestaIvaCassa &rq, bool piu,
                                  bool tuttiStati, std::optional<std::pair<qint16, qint32>> chiave)
{
    const auto [da, a] = Intervallo(rq);
    QVariantList valori;
    QString where = QStringLiteral(" WHERE ") + SoloLaChiave(chiave, valori);
    const CollocazioneIva::Condizione proprio =
        CollocazioneIva::ProprioPeriodoNei(motore, CollocazioneIva::Mesi::DelleDate(da, a));
    where += proprio.sql;
    valori << proprio.valori;
    Condizioni(motore, rq, piu, tuttiStati, where, valori);
    return {RigaFattura::SelectFrom() + where, valori};
}

std::pair<QString, QVariantList>
MotoreCassa::SqlFattureSenzaData(DbDialetto::Motore motore, const RichiestaIvaCassa &rq, bool piu,
                                 bool tuttiStati, std::optional<std::pair<qint16, qint32>> chiave)
{
    // No range holds them: the years of the range take those that no month holds, by the year the
    // settlement's census names them in.
    const auto [da, a] = Intervallo(rq);
    QVariantList valori;
    QString where = QStringLiteral(" WHERE ") + SoloLaChiave(chiave, valori);
    const CollocazioneIva::Condizione senzaData =
        CollocazioneIva::SenzaDataNegliAnni(motore, da.year(), a.year());
    where += senzaData.sql;
    valori << senzaData.valori;
    Condizioni(motore, rq, piu, tuttiStati, where, valori);
    return {RigaFattura::SelectFrom() + where, valori};
}

std::vector<RigaFattura> MotoreCassa::SelezioneFatture(const RichiestaIvaCassa &rq)
{
    // A registration of the range, or one whose own VAT year or month places it in the range's
    // months, or one of the range's years without a registration date that no month holds (the
    // decision names it): separate selections, so that each runs on its index, joined in the order
    // of one.
    const bool piu = m_s.piu;
    const DbDialetto::Motore motore = MotoreDb();
    std::vector<RigaFattura> righe;
    const auto [sql, valori] = SqlFattureDelleDate(motore, rq, piu, m_s.tuttiStati);
    Leggi(Ist(), sql, valori, righe);
    std::vector<RigaFattura> altre;
    if (m_s.simulazione) {
        // The runs of one simulation, or of one real update driven day by day, read the candidates
        // once, then each by its key.
        const auto [da, a] = Intervallo(rq);
        const CollocazioneIva::Mesi mesi = CollocazioneIva::Mesi::DelleDate(da, a);
        auto &espliciti = m_s.simulazione->periodiEspliciti;
        if (!espliciti) {
            espliciti.emplace();
            QSqlQuery q = DbIva::Esegui(
                Db(),
                QStringLiteral("SELECT Anno, NumReg, AnnoIva, PeriodoIva, DataReg FROM MovPnTes WHERE ") +
                    MotoreCassa::FlagNonOrdinario(QStringLiteral("IvaPerCassa")) +
                    QStringLiteral(" AND (AnnoIva <> 0 OR PeriodoIva <> 0)"),
                {});
            while (q.next()) {
                const int annoIva = q.value(2).toInt();
                const int periodoIva = q.value(3).toInt();
                if (CollocazioneIva::PerProprioPeriodo(annoIva, periodoIva))
                    espliciti->push_back(
                        {static_cast<qint16>(q.value(0).toInt()), q.value(1).toInt(),
                         CollocazioneIva::Di(annoIva, periodoIva, DbIva::AData(q.value(4)))});
            }
        }
        for (const auto &e : *espliciti)
            if (mesi.Contiene(e.mese)) {
                const auto [sqlReg, valoriReg] =
                    SqlFattureDelPeriodo(motore, rq, piu, m_s.tuttiStati, std::pair{e.anno, e.numReg});
                Leggi(Ist(), sqlReg, valoriReg, altre);
            }
        auto &senzaData = m_s.simulazione->senzaData;
        if (!senzaData) {
            senzaData.emplace();
            QSqlQuery q = DbIva::Esegui(
                Db(),
                QStringLiteral("SELECT Anno, NumReg, AnnoIva, PeriodoIva FROM MovPnTes WHERE ") +
                    MotoreCassa::FlagNonOrdinario(QStringLiteral("IvaPerCassa")) + QStringLiteral(" AND ") +
                    DbDialetto::DataONull(motore, QStringLiteral("DataReg")) + QStringLiteral(" IS NULL"),
                {});
            while (q.next()) {
                const int annoIva = q.value(2).toInt();
                if (!CollocazioneIva::Di(annoIva, q.value(3).toInt(), QDate()).Valido())
                    senzaData->push_back(
                        {static_cast<qint16>(q.value(0).toInt()), q.value(1).toInt(),
                         static_cast<qint16>(CollocazioneIva::AnnoSenzaData(annoIva, q.value(0).toInt()))});
            }
        }
        // Named once a run: a day that reads one has it named, the later days do not.
        std::erase_if(*senzaData, [&](const IvaPerCassa::SimulazioneCassa::SenzaData &e) {
            if (e.annoIva < da.year() || e.annoIva > a.year())
                return false;
            const auto [sqlReg, valoriReg] =
                SqlFattureSenzaData(motore, rq, piu, m_s.tuttiStati, std::pair{e.anno, e.numReg});
            const std::size_t prima = altre.size();
            Leggi(Ist(), sqlReg, valoriReg, altre);
            return altre.size() > prima;
        });
    } else {
        const auto [sqlPer, valoriPer] = SqlFattureDelPeriodo(motore, rq, piu, m_s.tuttiStati, std::nullopt);
        Leggi(Ist(), sqlPer, valoriPer, altre);
        const auto [sqlSenza, valoriSenza] =
            SqlFattureSenzaData(motore, rq, piu, m_s.tuttiStati, std::nullopt);
        Leggi(Ist(), sqlSenza, valoriSenza, altre);
    }
    if (altre.empty())
        return righe;
    std::set<std::tuple<qint16, qint32, qint32>> lette;
    for (const RigaFattura &r : righe)
        lette.insert({r.anno, r.numReg, r.rigaIva});
    for (RigaFattura &r : altre)
        if (lette.insert({r.anno, r.numReg, r.rigaIva}).second)
            righe.push_back(std::move(r));
    // The order of the single statement: a date without value first on the embedded database,
    // last on the servers, as each sorts it.
    const bool nulliPrimi = motore == DbDialetto::Motore::SQLite;
    const bool indietro = rq.segno == QStringLiteral("-");
    std::stable_sort(righe.begin(), righe.end(), [&](const RigaFattura &x, const RigaFattura &y) {
        if (x.dataReg.isValid() != y.dataReg.isValid())
            return x.dataReg.isValid() != (nulliPrimi != indietro);
        if (x.dataReg != y.dataReg)
            return indietro ? x.dataReg > y.dataReg : x.dataReg < y.dataReg;
        if (x.numReg != y.numReg)
            return indietro ? x.numReg > y.numReg : x.numReg < y.numReg;
        if (x.anno != y.anno)
            return indietro ? x.anno > y.anno : x.anno < y.anno;
        return x.rigaIva < y.rigaIva;
    });
    return righe;
}

void MotoreCassa::AggiornaFattureCassa(const RichiestaIvaCassa &rq, const QString &titolo)
{
    const bool piu = m_s.piu;
    const QString didascalia = QLatin1Char(' ') + titolo;
    std::optional<TransCassa> trans;
    std::optional<ProgressiviIva> prog;
    try {
        const std::vector<RigaFattura> righe = SelezioneFatture(rq);
        const qint32 totale = static_cast<qint32>(righe.size());
        prog.emplace(m_s);
        // The lines go where the VAT update's decision sends them, the cash-basis flag being this
        // pass's: an invoice with a line that has no destination is named and left as it is.
        const DestinazioneIva &destinazione = Destinazione();
        const DestinazioneIva::Richiesta richiesta{true, m_s.tuttiStati, piu};
        bool guasti = false;
        qint32 lette = 0;
        for (std::size_t i = 0; i < righe.size();) {
            const RigaFattura &p = righe[i];
            std::size_t fine = i + 1;
            while (fine < righe.size() && righe[fine].numReg == p.numReg && righe[fine].anno == p.anno)
                ++fine;

            std::vector<DestinazioneIva::Destinazione> destinazioni;
            CensimentoIva::Raccolta raccolta;
            for (std::size_t j = i; j < fine; ++j) {
                destinazioni.push_back(destinazione.Decidi(righe[j], richiesta));
                raccolta.Aggiungi(righe[j], destinazioni.back());
            }
            const bool valida = raccolta.Valida();
            const CensimentoIva::Voce voce = raccolta.Chiudi();
            // The accounts the lines store, whose insolvency windows the header reads, and the customer
            // and supplier totals' account kinds and accounts: named before the invoice's unit begins
            // rather than by its writer once its cash rows are written, or read as no window.
            ProgressiviIva::Ostacoli ostacoli;
            if (valida && !m_s.simula)
                ostacoli = prog->OstacoliPdcProgIva(TotPdcProgIva::Da(p));
            const QStringList &tipiConto = ostacoli.tipiIgnoti;
            QStringList mancanti;
            for (std::size_t j = i; j < fine; ++j)
                if (const RigaFattura &r = righe[j]; !r.contoTrovato)
                    mancanti << RigheMancanti::Compila(
                        RigheMancanti::Conto(),
                        {r.tipoPartita, r.gruppoPartita, r.mastroPartita, r.contoPartita});
            mancanti << ostacoli.mancanti;
            mancanti.removeDuplicates();
            if (!valida || p.NotaNonValida() || p.SegnoNonValido() || !tipiConto.isEmpty() ||
                !mancanti.isEmpty()) {
                lette += static_cast<qint32>(fine - i);
                if (m_s.avanzamento)
                    m_s.avanzamento(lette, totale, didascalia);
                if (!valida)
                    Aggiungi(p.Tipo() + u' ' + p.Documento() +
                             QStringLiteral(" non elaborata, resterebbe fuori dalle"
                                            " liquidazioni IVA: ") +
                             voce.Testo());
                else if (!tipiConto.isEmpty())
                    Aggiungi(QStringLiteral("Documento %1 non elaborato: ").arg(p.Documento()) +
                             tipiConto.join(QStringLiteral("; ")));
                else if (!mancanti.isEmpty())
                    Aggiungi(QStringLiteral("Documento %1 non elaborato: Reg.Nr. %2 Anno %3: ")
                                 .arg(p.Documento())
                                 .arg(p.numReg)
                                 .arg(p.anno) +
                             mancanti.join(QStringLiteral("; ")));
                else if (p.NotaNonValida())
                    Aggiungi(
                        QStringLiteral("Documento %1 non elaborato: Reg.Nr. %2 Anno %3: l'indicatore di nota"
                                       " di variazione '%4' della causale \"%5\" non è né 'S' né 'N'")
                            .arg(p.Documento())
                            .arg(p.numReg)
                            .arg(p.anno)
                            .arg(UtilComuni::ValoreVisibile(p.notaVarTesto),
                                 UtilComuni::ValoreVisibile(p.causale)));
                else
                    Aggiungi(QStringLiteral("Documento %1 non elaborato: Reg.Nr. %2 Anno %3: ")
                                 .arg(p.Documento())
                                 .arg(p.numReg)
                                 .arg(p.anno) +
                             TestataCassa::SegnoNonLeggibile(p.segnoPrincTesto) +
                             QStringLiteral(" nella causale \"%1\"").arg(p.causale));
                guasti = true;
                i = fine;
                continue;
            }
            const qint16 annoIva = destinazioni.front().anno;
            const qint16 periodo = destinazioni.front().periodo;
            TotPdcProgIva tot = TotPdcProgIva::Da(p);
            NuovaUnita(trans);

            qint32 identif = -1;
            Valuta impTotale;
            bool esito = true;
            if (piu) {
                esito = InsTesCassa(p, annoIva, p.periodoDataReg, false, identif, impTotale);
            } else {
                // Every note is checked as its update was, its order with the sign of a take-back.
                if (p.Nota())
                    esito = InsTesCassa(p, annoIva, p.periodoDataReg, true, identif, impTotale);
                if (esito)
                    esito = CtrDisaggFattura(p, identif, impTotale);
            }

            for (std::size_t j = i; j < fine; ++j) {
                ++lette;
                if (m_s.avanzamento)
                    m_s.avanzamento(lette, totale, didascalia);
                if (!esito)
                    continue;
                const RigaFattura &r = righe[j];
                tot.AggiornaTotPdcProgIva(r, piu, m_s.numDecMon);
                prog->Aggiorna(r, destinazioni[j - i], true);
                if (j == i)
                    MarcaRegistrazione(p.anno, p.numReg);
                // A detailed-invoice line reaches no progressive row: none of its VAT may fall due
                // through the cash register either, so it writes no cash VAT row.
                if (!r.dettaglio()) {
                    if (piu)
                        esito = ScriviRigaIvaCassa(r, identif, r.imponibileNetto(), r.impostaNetta());
                    else if (r.Nota())
                        esito = AggNotaVarRigaIva(r, identif, -r.imponibileNetto(), -r.impostaNetta());
                }
                if (m_s.guastoDopoRiga) {
                    const QString guasto = m_s.guastoDopoRiga(lette);
                    if (!guasto.isEmpty())
                        throw ErroreIva(0, guasto);
                }
            }

            if (esito) {
                // The cash writers below write the progressives directly: the lines' rows first.
                prog->Scrivi();
                esito = PagamentiDaFattura(piu, identif, p.anno, p.numReg, annoIva, periodo) &&
                        (piu || CancTesCassa(identif, p, impTotale));
            }
            if (esito && !m_s.simula) {
                prog->AggiornaPdcProgIva(tot);
                prog->Scrivi();
            }
            if (esito) {
                Conferma(trans);
                SeguiMarca(p.anno, p.numReg, p.dataReg, p.tipoCausale);
            } else {
                trans->Annulla();
                trans.reset();
                guasti = true;
            }
            prog->Dimentica();
            i = fine;
        }

        if (guasti)
            m_guasti = true;
    } catch (const ErroreIva &e) {
        trans.reset();
        Ripristina();
        if (prog)
            prog->Dimentica();
        m_guasti = true;
        Fermata(QStringLiteral("delle fatture"), e);
    }
}

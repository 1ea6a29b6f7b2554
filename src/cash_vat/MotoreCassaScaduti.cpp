#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"
#include "TransCassa.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

using IvaPerCassa::RichiestaIvaCassa;

std::vector<std::pair<QString, QVariantList>> MotoreCassa::SqlScaduti(const RichiestaIvaCassa &rq) const
{
    const auto [da, a] = MotoreCassa::Intervallo(rq);
    const QString &t = m_s.tabCassaTes;
    const QString select = QStringLiteral("SELECT ") + t +
                           QStringLiteral(".Identif, PianoConti.DataProcConcDa,"
                                          " PianoConti.DataProcConcA FROM ") +
                           t + QStringLiteral(" LEFT JOIN PianoConti ON ") + t +
                           QStringLiteral(".GruppoPartita = PianoConti.Gruppo AND ") + t +
                           QStringLiteral(".MastroPartita = PianoConti.Mastro AND ") + t +
                           QStringLiteral(".ContoPartita = PianoConti.Conto WHERE ");
    // Sorted after the reading: ordered by the key itself, the planner would rather read the
    // whole table in the key's order than the few rows the date index gives.
    const QString ordine = QStringLiteral(" ORDER BY ") + t + QStringLiteral(".Identif + 0");
    // The settled flag by the flag rule, as TestataCassa::Chiusa reads it; a header whose flag no
    // rule reads is taken by either sign, so that the pass names it.
    const QString saldato = t + QStringLiteral(".Saldato");
    if (!m_s.piu)
        return {{select + TestataCassa::SqlNonAperta(saldato) + QStringLiteral(" AND ") + t +
                     QStringLiteral(".DataAggioFine >= ? AND ") + t + QStringLiteral(".DataAggioFine <= ?") +
                     ordine,
                 {da, a}}};
    // Sales by the customer's window: the one-year date, or the window's end when it falls inside
    // it; purchases by their one-year date, the company's window being weighed by the balance;
    // every open header once the scheme has ended.
    const QString aperte = select + TestataCassa::SqlNonChiusa(saldato);
    const auto fine = IvaPerCassa::FineRegime(m_s.leggiParam);
    if (fine && *fine <= a)
        return {{aperte + ordine, {}}};
    // The window's dates as the engine reads them: text that is no date is none.
    const DbDialetto::Motore motore =
        m_s.connessioni->MotoreDi(m_s.conn).value_or(DbDialetto::Motore::SQLite);
    const QString procDa = DbDialetto::DataONull(motore, QStringLiteral("PianoConti.DataProcConcDa"));
    const QString procA = DbDialetto::DataONull(motore, QStringLiteral("PianoConti.DataProcConcA"));
    const QString effettiva = QStringLiteral("CASE WHEN %2 IS NULL OR %1.DataSaldo < %2"
                                             " OR %1.DataSaldo > %3 THEN %1.DataSaldo ELSE %3 END")
                                  .arg(t, procDa, procA);
    // A purchase by the flag rule; any other kind by the customer's window, one no rule reads too, so
    // that the pass names it when it falls due. The text of the register's and of its twin's, made once.
    static const QString acquistoReale = TestataCassa::SqlAcquisti(QStringLiteral("MovPnCassaTes.TipoReg"));
    static const QString acquistoGemella =
        TestataCassa::SqlAcquisti(QStringLiteral("MovPnCassaTesApp.TipoReg"));
    const QString &acquisto = t.compare(u"MovPnCassaTes", Qt::CaseInsensitive) == 0
                                  ? acquistoReale
                                  : (t.compare(u"MovPnCassaTesApp", Qt::CaseInsensitive) == 0
                                         ? acquistoGemella
                                         : TestataCassa::SqlAcquisti(t + QStringLiteral(".TipoReg")));
    const QString scade = QStringLiteral(" AND ((") + acquisto + QStringLiteral(" AND ") + t +
                          QStringLiteral(".DataSaldo <= ?) OR (NOT ") + acquisto + QStringLiteral(" AND ") +
                          effettiva + QStringLiteral(" >= ? AND ") + effettiva + QStringLiteral(" <= ?))");
    // The effective date is never before a one-year date: bounded by the latter, the planners
    // read the index on it instead of every open header. A header without one (the engine
    // writes none, the table allows it) reaches the range only by its customer's window: those
    // apart, on the same index.
    return {{aperte + QStringLiteral(" AND ") + t + QStringLiteral(".DataSaldo <= ?") + scade + ordine,
             {a, a, da, a}},
            {aperte + QStringLiteral(" AND ") + t + QStringLiteral(".DataSaldo IS NULL") + scade + ordine,
             {a, da, a}}};
}

// The expiry pass: the open headers whose effective one-year date falls in the range have their
// residual made due ("+"), the headers closed by expiry in the range reopen (any other sign);
// one transaction per header.
void MotoreCassa::AggiornaScadutiCassa(const RichiestaIvaCassa &rq, const QString &titolo)
{
    std::optional<TransCassa> trans;
    try {
        const QString &t = m_s.tabCassaTes;
        struct Scadenza {
            qint32 identif;
            QDate procConcDa, procConcA;
        };
        std::vector<Scadenza> testate;
        for (const auto &[sql, valori] : SqlScaduti(rq)) {
            auto q = Esegui(sql, valori);
            while (q->next())
                testate.push_back(
                    {q->value(0).toInt(), DbIva::AData(q->value(1)), DbIva::AData(q->value(2))});
        }
        // In the order of their keys, as one statement would give them.
        std::stable_sort(testate.begin(), testate.end(),
                         [](const Scadenza &x, const Scadenza &y) { return x.identif < y.identif; });
        const QString didascalia = QLatin1Char(' ') + titolo;
        qint32 fatte = 0;
        for (const Scadenza &s : testate) {
            ++fatte;
            if (m_s.avanzamento)
                m_s.avanzamento(fatte, static_cast<qint32>(testate.size()), didascalia);
            NuovaUnita(trans);
            TestataCassa testata = *TestataCassa::Leggi(Ist(), t, s.identif);
            bool esito;
            if (const QString motivo = NonLavorabile(testata); !motivo.isEmpty()) {
                Aggiungi(QStringLiteral(" Impossibile ") +
                         (m_s.piu ? QStringLiteral("aggiornare") : QStringLiteral("disaggiornare")) +
                         QStringLiteral(" la scadenza a un anno della fattura ") + testata.Documento() +
                         QStringLiteral(" perchè ") + motivo);
                esito = false;
            } else if (m_s.piu) {
                esito = AggSaldoTesCassa(testata, s.procConcDa, s.procConcA, testata.tipoReg);
            } else {
                esito = CancIncDet(testata, 0, 0, 0, true, std::nullopt);
                if (esito) {
                    // Reopened: no expiry left, and settled only by what was collected.
                    const Valuta incassato = TotaleIncassato(Ist(), m_s.tabCassaInc, testata.identif,
                                                             SegnoOpposto(testata.segnoPrinc));
                    testata.annoMovIva = 0;
                    testata.numRegMovIva = 0;
                    testata.importoFineAnno = Valuta();
                    testata.dataAggioFine = QDate();
                    testata.saldato = FunVarie::ConfrImporti(incassato, testata.Totale(), -8) == 0
                                          ? QStringLiteral("S")
                                          : QStringLiteral("N");
                    testata.Scrivi(Ist(), t,
                                   TestataCassa::cAnnoMovIva | TestataCassa::cNumRegMovIva |
                                       TestataCassa::cImportoFineAnno | TestataCassa::cDataAggioFine |
                                       TestataCassa::cSaldato);
                }
            }
            if (esito) {
                Conferma(trans);
            } else {
                trans.reset();
                m_guasti = true;
            }
        }
    } catch (const ErroreIva &e) {
        trans.reset();
        Ripristina();
        m_guasti = true;
        Fermata(QStringLiteral("delle fatture 'passato anno'"), e);
    }
}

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
    // read the index on it instead of every open header. A header without one reaches the range
    // by its customer's window: those apart, on the same index. The engine writes the one-year
    // date on every header: an open one without it (Null, or text that is no date) and without a
    // window to fall due by would never fall due, and every pass takes it to name it (the third
    // statement, which NominaSenzaScadenza tells apart).
    // On the index: on SQLite a blank or a number sorts before any date kept as text (a bound that
    // reads as no number, so that the column's affinity leaves it text).
    const QString senzaData =
        motore == DbDialetto::Motore::SQLite
            ? QStringLiteral("(%1.DataSaldo IS NULL OR %1.DataSaldo < '1000-01-01')").arg(t)
            : t + QStringLiteral(".DataSaldo IS NULL");
    return {{aperte + QStringLiteral(" AND ") + t + QStringLiteral(".DataSaldo <= ?") + scade + ordine,
             {a, a, da, a}},
            {aperte + QStringLiteral(" AND ") + t + QStringLiteral(".DataSaldo IS NULL") + scade + ordine,
             {a, da, a}},
            {aperte + QStringLiteral(" AND ") + senzaData + QStringLiteral(" AND (") + procDa +
                 QStringLiteral(" IS NULL OR ") + acquisto + QStringLiteral(")") + ordine,
             {}}};
}

// Whether the rows of statement i of SqlScaduti are the open headers without a one-year date or
// window, met only to be named.
bool MotoreCassa::NominaSenzaScadenza(size_t istruzioni, size_t i)
{
    return istruzioni == 3 && i == 2;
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
            bool senzaScadenza; // met only to be named: no one-year date and no window to fall due by
        };
        std::vector<Scadenza> testate;
        const auto istruzioni = SqlScaduti(rq);
        for (size_t i = 0; i < istruzioni.size(); ++i) {
            auto q = Esegui(istruzioni[i].first, istruzioni[i].second);
            while (q->next())
                testate.push_back({q->value(0).toInt(), DbIva::AData(q->value(1)), DbIva::AData(q->value(2)),
                                   NominaSenzaScadenza(istruzioni.size(), i)});
        }
        // In the order of their keys, as one statement would give them.
        std::stable_sort(testate.begin(), testate.end(),
                         [](const Scadenza &x, const Scadenza &y) { return x.identif < y.identif; });
        // A one-year date kept as text that is no date may be met by two statements: named once.
        for (size_t i = 1; i < testate.size(); ++i)
            if (testate[i].identif == testate[i - 1].identif)
                testate[i - 1].senzaScadenza = testate[i].senzaScadenza = true;
        testate.erase(
            std::unique(testate.begin(), testate.end(),
                        [](const Scadenza &x, const Scadenza &y) { return x.identif == y.identif; }),
            testate.end());
        const QString didascalia = QLatin1Char(' ') + titolo;
        qint32 fatte = 0;
        for (const Scadenza &s : testate) {
            ++fatte;
            if (m_s.avanzamento)
                m_s.avanzamento(fatte, static_cast<qint32>(testate.size()), didascalia);
            NuovaUnita(trans);
            TestataCassa testata = *TestataCassa::Leggi(Ist(), t, s.identif);
            bool esito;
            // Met only to be named: one whose date reads after all is none of this range's.
            if (s.senzaScadenza && testata.dataSaldo.isValid()) {
                Conferma(trans);
                continue;
            }
            QString motivo = NonLavorabile(testata);
            if (motivo.isEmpty() && s.senzaScadenza)
                motivo = TestataCassa::DataSaldoNonLeggibile(Ist(), t, s.identif);
            if (!motivo.isEmpty()) {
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

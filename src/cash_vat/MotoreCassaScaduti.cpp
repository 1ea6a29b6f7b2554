#include "DbIva.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"
#include "TransCassa.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

using IvaPerCassa::RichiestaIvaCassa;

std::pair<QString, QVariantList> MotoreCassa::SqlScaduti(const RichiestaIvaCassa &rq) const
{
    const auto [da, a] = MotoreCassa::Intervallo(rq);
    const QString &t = m_s.tabCassaTes;
    QString sql = QStringLiteral("SELECT ") + t +
                  QStringLiteral(".Identif, PianoConti.DataProcConcDa,"
                                 " PianoConti.DataProcConcA FROM ") +
                  t + QStringLiteral(" LEFT JOIN PianoConti ON ") + t +
                  QStringLiteral(".GruppoPartita = PianoConti.Gruppo AND ") + t +
                  QStringLiteral(".MastroPartita = PianoConti.Mastro AND ") + t +
                  QStringLiteral(".ContoPartita = PianoConti.Conto WHERE ");
    QVariantList valori;
    if (m_s.piu) {
        // Sales by the customer's window: the one-year date, or the window's end when it falls
        // inside it; purchases by their one-year date, the company's window being weighed by
        // the balance; every open header once the scheme has ended.
        const QString effettiva =
            QStringLiteral(
                "CASE WHEN PianoConti.DataProcConcDa IS NULL OR %1.DataSaldo < PianoConti.DataProcConcDa"
                " OR %1.DataSaldo > PianoConti.DataProcConcA THEN %1.DataSaldo"
                " ELSE PianoConti.DataProcConcA END")
                .arg(t);
        sql += t + QStringLiteral(".Saldato = 'N'");
        const auto fine = IvaPerCassa::FineRegime(m_s.leggiParam);
        if (!fine || *fine > a) {
            // The effective date is never before the one-year date (which every header has): the
            // bound on the latter lets the planners read the twins' index on it instead of every
            // open header.
            sql += QStringLiteral(" AND ") + t + QStringLiteral(".DataSaldo <= ?");
            valori << a;
            sql += QStringLiteral(" AND ((") + t + QStringLiteral(".TipoReg = 'A' AND ") + t +
                   QStringLiteral(".DataSaldo <= ?) OR (COALESCE(") + t +
                   QStringLiteral(".TipoReg, '') <> 'A' AND ") + effettiva + QStringLiteral(" >= ? AND ") +
                   effettiva + QStringLiteral(" <= ?))");
            valori << a << da << a;
        }
    } else {
        sql += t + QStringLiteral(".Saldato = 'S' AND ") + t + QStringLiteral(".DataAggioFine >= ? AND ") +
               t + QStringLiteral(".DataAggioFine <= ?");
        valori << da << a;
    }
    // Sorted after the reading: ordered by the key itself, the planner would rather read the
    // whole table in the key's order than the few rows the date index gives.
    sql += QStringLiteral(" ORDER BY ") + t + QStringLiteral(".Identif + 0");
    return {sql, valori};
}

// The expiry pass: the open headers whose effective one-year date falls in the range have their
// residual made due ("+"), the headers closed by expiry in the range reopen (any other sign);
// one transaction per header.
void MotoreCassa::AggiornaScadutiCassa(const RichiestaIvaCassa &rq, const QString &titolo)
{
    std::optional<TransCassa> trans;
    try {
        const QString &t = m_s.tabCassaTes;
        const auto [sql, valori] = SqlScaduti(rq);
        struct Scadenza {
            qint32 identif;
            QDate procConcDa, procConcA;
        };
        std::vector<Scadenza> testate;
        {
            QSqlQuery q = DbIva::Esegui(Db(), sql, valori);
            while (q.next())
                testate.push_back({q.value(0).toInt(), DbIva::AData(q.value(1)), DbIva::AData(q.value(2))});
        }
        const QString didascalia = QLatin1Char(' ') + titolo;
        qint32 fatte = 0;
        for (const Scadenza &s : testate) {
            ++fatte;
            if (m_s.avanzamento)
                m_s.avanzamento(fatte, static_cast<qint32>(testate.size()), didascalia);
            NuovaUnita(trans);
            TestataCassa testata = *TestataCassa::Leggi(Db(), t, s.identif);
            bool esito;
            if (m_s.piu) {
                esito = AggSaldoTesCassa(testata, s.procConcDa, s.procConcA, testata.tipoReg);
            } else {
                esito = CancIncDet(testata, 0, 0, 0, true, false, std::nullopt);
                if (esito) {
                    // Reopened: no expiry left, and settled only by what was collected.
                    const Valuta incassato = TotaleIncassato(Db(), m_s.tabCassaInc, testata.identif,
                                                             SegnoOpposto(testata.segnoPrinc));
                    testata.annoMovIva = 0;
                    testata.numRegMovIva = 0;
                    testata.importoFineAnno = Valuta();
                    testata.dataAggioFine = QDate();
                    testata.saldato = FunVarie::ConfrImporti(incassato, testata.Totale(), -8) == 0
                                          ? QStringLiteral("S")
                                          : QStringLiteral("N");
                    testata.Scrivi(Db(), t,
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
        Aggiungi(QStringLiteral("Errore durante ") + Frase() +
                 QStringLiteral(" delle fatture 'passato anno'  (") + QString::number(e.numero()) +
                 QStringLiteral(") - ") + e.descrizione());
        if (!e.dettaglio().isEmpty())
            Aggiungi(e.dettaglio());
    }
}

#include "AziendaUtilDb.h"
#include "CollocazioneIva.h"
#include "Data.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DbSupporto.h"
#include "ElencoValori.h"
#include "ErroreIva.h"
#include "IvaPerCassa.h"
#include "MotoreCassa.h"
#include "StatoIva.h"
#include "TestataCassa.h"

#include <QSqlError>
#include <QSqlQuery>

// How far the real cash-basis update has gone: the last update of the default activity and the
// first date with something of the scheme still to process. Both read the real tables only.
namespace IvaPerCassa
{

QDate LeggiUltAggIvaCassa(DbConnessioni &dbc, const QString &conn, const LettoreParametri &leggiParam,
                          const QDate &dataLav, const QDate &predefinita, QString *tipoLiq, QString *errore)
{
    try {
        QString erroreAttivita;
        const QString attivita = AziendaUtil::AttivitaDefault(dbc, conn, nullptr, &erroreAttivita);
        if (!erroreAttivita.isEmpty())
            throw ErroreIva(0, erroreAttivita);
        // The current year: the menu's accounting year when the accounting year is the calendar
        // one, else the year of the working date.
        const QString inizio =
            leggiParam ? leggiParam(QStringLiteral("CoGe.DataInizCont"), QString()) : QString();
        int anno = dataLav.year();
        if (inizio.mid(3, 2) == u"01") {
            bool ok = false;
            const int corrente =
                (leggiParam ? leggiParam(QStringLiteral("CoGe.AnnoCorr"), QString()) : QString())
                    .trimmed()
                    .toInt(&ok);
            if (!ok)
                throw ErroreIva(0, QStringLiteral("Anno corrente non valido nei parametri (CoGe.AnnoCorr)"));
            anno = corrente;
        }
        QSqlQuery q(dbc.DatabaseDao(conn));
        q.setForwardOnly(true);
        DbIva::Prepara(q, QStringLiteral("SELECT IvaPerCassaUltAgg, TipoLiq FROM IvaRiep"
                                         " WHERE Anno = ? AND DitAttivita = ?"));
        for (int a : {anno, anno - 1}) {
            q.bindValue(0, a);
            q.bindValue(1, attivita);
            DbIva::Esegui(q);
            if (q.next()) {
                if (a == anno && tipoLiq)
                    *tipoLiq =
                        DatiInizialiIva::Lettera(DatiInizialiIva::LeggiTipoLiq(DbIva::ATesto(q.value(1))));
                const QDate data = DbIva::AData(q.value(0));
                if (!Data::EVuota(data))
                    return data;
            }
            q.finish();
        }
        return predefinita;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.DelPasso(QStringLiteral("Errore durante la ricerca del periodo dell'ultimo "
                                                "aggiornamento IVA per cassa"));
        return predefinita;
    }
}

std::optional<QDate> FineRegime(const LettoreParametri &leggiParam)
{
    if (!leggiParam)
        return std::nullopt;
    if (leggiParam(QStringLiteral("CoGe.IvaCassaAttiva"), QString())
            .trimmed()
            .compare(u"S", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QDate fine = DbIva::DaTestoData(leggiParam(QStringLiteral("CoGe.IvaPerCassaA"), QString()));
    if (!fine.isValid() || Data::EVuota(fine))
        return std::nullopt;
    return fine;
}

namespace
{
// A SQL expression and the values of its parameters, in order.
struct Espressione {
    QString sql;
    QVariantList valori;
};

// The open headers of the cash register (settled by the flag rule, as TestataCassa::Chiusa reads
// it), each with its account in the chart of accounts when it is there; with them those whose
// settled flag no rule reads, which the expiry pass names rather than leave them open for ever.
QString TestateAperte()
{
    return QStringLiteral(" FROM MovPnCassaTes LEFT JOIN PianoConti"
                          " ON MovPnCassaTes.GruppoPartita = PianoConti.Gruppo"
                          " AND MovPnCassaTes.MastroPartita = PianoConti.Mastro"
                          " AND MovPnCassaTes.ContoPartita = PianoConti.Conto WHERE ") +
           TestataCassa::SqlNonChiusa(QStringLiteral("MovPnCassaTes.Saldato"));
}

// An open header's one-year date as the customer's insolvency window moves it: a sales header whose
// one-year date falls inside the window falls due at the window's end (a purchase header is decided
// on the company's window when it is processed). The window's dates as the engine reads them: text
// that is no date is none.
QString ScadenzaNellaFinestra(DbDialetto::Motore motore)
{
    const QString procDa = DbDialetto::DataONull(motore, QStringLiteral("PianoConti.DataProcConcDa"));
    const QString procA = DbDialetto::DataONull(motore, QStringLiteral("PianoConti.DataProcConcA"));
    // A purchase's kind by the flag rule, as the engine reads it.
    static const QString acquisto = TestataCassa::SqlAcquisti(QStringLiteral("MovPnCassaTes.TipoReg"));
    return QStringLiteral("CASE WHEN ") + acquisto +
           QStringLiteral(" OR %1 IS NULL"
                          " OR MovPnCassaTes.DataSaldo < %1"
                          " OR MovPnCassaTes.DataSaldo > %2"
                          " THEN MovPnCassaTes.DataSaldo ELSE %2 END")
               .arg(procDa, procA);
}

// The open headers (after TestateAperte) whose one-year date, which the engine writes on every header,
// does not read, and that no window makes due: the expiry pass names them at every run, and they are
// still to process from their document's date, the day their header was made.
QString SenzaScadenza(DbDialetto::Motore motore)
{
    static const QString acquisto = TestataCassa::SqlAcquisti(QStringLiteral("MovPnCassaTes.TipoReg"));
    return QStringLiteral("(") +
           ElencoValori::SqlNonLeggibile(motore, ElencoValori::Di("MovPnCassaTes", "DataSaldo"),
                                         QStringLiteral("MovPnCassaTes.DataSaldo")) +
           QStringLiteral(" AND (") +
           DbDialetto::DataONull(motore, QStringLiteral("PianoConti.DataProcConcDa")) +
           QStringLiteral(" IS NULL OR ") + acquisto + QStringLiteral("))");
}

// An open header as the lists of headers due name it, from its columns AnnoReg, NumReg, PreDoc, NumDoc,
// DataDoc and the account's three codes, first in the row.
QString Fattura(const QSqlQuery &q)
{
    return QStringLiteral("Fattura ") + DbIva::ATesto(q.value(2)) + QLatin1Char(' ') +
           DbIva::ATesto(q.value(3)) + QLatin1Char(' ') +
           DbIva::AData(q.value(4)).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Conto ") +
           DbIva::ATesto(q.value(5)) + QLatin1Char('-') + DbIva::ATesto(q.value(6)) + QLatin1Char('-') +
           DbIva::ATesto(q.value(7));
}

// The day an open header falls due: ScadenzaNellaFinestra, at the latest the scheme's end, which
// makes every header due. What the search for the first day to process and the list of the headers
// due both compare.
Espressione Scadenza(DbDialetto::Motore motore, const std::optional<QDate> &fine)
{
    const QString finestra = ScadenzaNellaFinestra(motore);
    if (!fine)
        return {finestra, {}};
    return {QStringLiteral("CASE WHEN (") + finestra + QStringLiteral(") IS NULL OR (") + finestra +
                QStringLiteral(") > ? THEN ? ELSE ") + finestra + QStringLiteral(" END"),
            {*fine, *fine}};
}
} // namespace

bool CercaPrimaDataNonAgg(DbConnessioni &dbc, const QString &conn, const LettoreParametri &leggiParam,
                          QDate &data, const QString &dataLimite, QString *errore)
{
    bool trovata = false;
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        // Dates as the program reads them: text that is no date is none (and sorts below them all).
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        const QString dataReg = DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg"));
        std::optional<QDate> limite;
        if (!dataLimite.trimmed().isEmpty()) {
            limite = DbIva::DaTestoData(dataLimite);
            if (!limite->isValid())
                throw ErroreIva(0, QStringLiteral("Data limite non valida: \"%1\"").arg(dataLimite));
        }
        const std::optional<QDate> fine = FineRegime(leggiParam);
        // Each search is bounded by the date found before it, strictly, so the date only moves earlier.
        auto cerca = [&](QString sql, QVariantList valori, const QString &colonna, bool conFine) {
            if (conFine && fine) {
                sql += QStringLiteral(" AND ") + colonna + QStringLiteral(" <= ?");
                valori << *fine;
            }
            if (trovata || limite) {
                sql += QStringLiteral(" AND ") + colonna + QStringLiteral(" < ?");
                valori << (trovata ? data : *limite);
            }
            QSqlQuery q = DbIva::Esegui(db, sql, valori);
            if (q.next()) {
                const QDate minimo = DbIva::AData(q.value(0));
                if (!Data::EVuota(minimo)) {
                    data = minimo;
                    trovata = true;
                }
            }
        };
        // Not VAT-updated: a simulation's mark, live on another terminal or left by one that died,
        // is a count, not the update.
        const QString nonAggiornata =
            StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::NonAggiornata,
                                       DbDialetto::FormaIndicatore::Indice);
        // Invoices and variation notes not VAT-updated: on their date those their date places (or,
        // placed in no month, names); on the first day of the month those their own VAT year or
        // month places in (CollocazioneIva), wherever their date.
        // A flag no engine takes is the invoice pass's to name: it is still to be processed.
        const QString fatture =
            QStringLiteral(" FROM MovPnTes INNER JOIN MovPnIva"
                           " ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
                           " WHERE %1 AND %2 AND ")
                .arg(nonAggiornata, MotoreCassa::FlagNonOrdinario(QStringLiteral("MovPnTes.IvaPerCassa")));
        const CollocazioneIva::Condizione perData =
            CollocazioneIva::PerDataNeiGiorni(motore, QDate(), QDate());
        cerca(QStringLiteral("SELECT MIN(") + dataReg + QLatin1Char(')') + fatture + perData.sql,
              perData.valori, dataReg, true);
        {
            // Their months up to the one of the day before the bound.
            const std::optional<QDate> prima = trovata ? std::optional(data) : limite;
            const QDate ultimo = prima ? prima->addDays(-1) : QDate(9999, 12, 31);
            const CollocazioneIva::Condizione proprio = CollocazioneIva::ProprioPeriodoNei(
                motore, CollocazioneIva::Mesi::FinoA(ultimo.year(), ultimo.month()));
            QString sql = QStringLiteral("SELECT MIN(") + CollocazioneIva::ChiaveProprioPeriodo(motore) +
                          QLatin1Char(')') + fatture + proprio.sql;
            QVariantList valori = proprio.valori;
            // After the scheme's end the invoice is the ordinary update's (DestinazioneIva).
            if (fine) {
                sql += QStringLiteral(" AND ") + dataReg + QStringLiteral(" <= ?");
                valori << *fine;
            }
            QSqlQuery q = DbIva::Esegui(db, sql, valori);
            const int chiave = q.next() ? q.value(0).toInt() : 0;
            if (chiave > 0) {
                const QDate mese(chiave / 100, chiave % 100, 1);
                if (mese.isValid() && (!prima || mese < *prima)) {
                    data = mese;
                    trovata = true;
                }
            }
        }
        // Collections and payments not updated, on their collection date.
        const QString dataPag =
            QStringLiteral("COALESCE(%1, %2)")
                .arg(DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataIncasso")), dataReg);
        cerca(QStringLiteral("SELECT MIN(") + dataPag +
                  QStringLiteral(") FROM MovPnDett INNER JOIN MovPnTes"
                                 " ON MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg"
                                 " WHERE ") +
                  MotoreCassa::FlagNonOrdinario(QStringLiteral("MovPnDett.IvaPerCassa")) +
                  QStringLiteral(" AND ") + nonAggiornata,
              {}, dataPag, true);
        // Open headers without a one-year date or a window to fall due by: from their document's date.
        const QString dataDoc = DbDialetto::DataONull(motore, QStringLiteral("MovPnCassaTes.DataDoc"));
        cerca(QStringLiteral("SELECT MIN(") + dataDoc + QLatin1Char(')') + TestateAperte() +
                  QStringLiteral(" AND ") + SenzaScadenza(motore),
              {}, dataDoc, true);
        // Open headers whose effective one-year date has come, from their one-year date (the window
        // only moves it later), at the latest the scheme's end; without one, from the day it falls due.
        // Apart, so that the planners take the earliest one-year date from its index and stop at the
        // first open header due, instead of reading every open header.
        const Espressione scadenza = Scadenza(motore, fine);
        QString unAnno = QStringLiteral("MIN(MovPnCassaTes.DataSaldo)");
        QVariantList valori;
        if (fine) {
            unAnno = QStringLiteral("CASE WHEN %1 > ? THEN ? ELSE %1 END").arg(unAnno);
            valori << *fine << *fine;
        }
        // Each bounded, as every search, by the date found before it.
        QString dovute;
        QVariantList valoriDovute;
        if (trovata || limite) {
            dovute = QStringLiteral(" AND ") + scadenza.sql + QStringLiteral(" < ?");
            valoriDovute = scadenza.valori;
            valoriDovute << (trovata ? data : *limite);
        }
        valori += valoriDovute;
        valori += scadenza.valori;
        valori += valoriDovute;
        QSqlQuery q = DbIva::Esegui(
            db,
            QStringLiteral("SELECT MIN(Prima) FROM (SELECT ") + unAnno + QStringLiteral(" AS Prima") +
                TestateAperte() + QStringLiteral(" AND MovPnCassaTes.DataSaldo IS NOT NULL") + dovute +
                QStringLiteral(" UNION ALL SELECT MIN(") + scadenza.sql + QStringLiteral(") AS Prima") +
                TestateAperte() + QStringLiteral(" AND MovPnCassaTes.DataSaldo IS NULL") + dovute +
                QStringLiteral(") Prime"),
            valori);
        if (q.next()) {
            const QDate minimo = DbIva::AData(q.value(0));
            if (!Data::EVuota(minimo)) {
                data = minimo;
                trovata = true;
            }
        }
        return trovata;
    } catch (const ErroreIva &e) {
        if (errore) {
            const QString frase =
                QStringLiteral("Errore durante la ricerca di movimenti nel periodo non ancora aggiornati");
            // This line abbreviates the word before the error's number.
            *errore = e.InUso() || e.numero() == 0 ? e.DelPasso(frase)
                                                   : frase + QStringLiteral(": err ") +
                                                         QString::number(e.numero()) + u' ' + e.descrizione();
        }
        return trovata;
    }
}

QString TestateScadute(DbConnessioni &dbc, const QString &conn, const LettoreParametri &leggiParam,
                       const QDate &fino, const std::function<void(CensimentoIva::Voce &&)> &nomina)
{
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        const std::optional<QDate> fine = FineRegime(leggiParam);
        const QString finestra = ScadenzaNellaFinestra(motore);
        const Espressione scadenza = Scadenza(motore, fine);
        // The bound as the search takes it: strictly before the day after.
        QVariantList valori = scadenza.valori;
        valori << fino.addDays(1);
        // In the order of the day they fall due: one the window holds back for ever falls due at
        // the scheme's end, after every other.
        QSqlQuery q = DbIva::Esegui(
            db,
            QStringLiteral("SELECT MovPnCassaTes.AnnoReg, MovPnCassaTes.NumReg, MovPnCassaTes.PreDoc,"
                           " MovPnCassaTes.NumDoc, MovPnCassaTes.DataDoc, MovPnCassaTes.GruppoPartita,"
                           " MovPnCassaTes.MastroPartita, MovPnCassaTes.ContoPartita,"
                           " MovPnCassaTes.DataSaldo, MovPnCassaTes.Saldato, MovPnCassaTes.TipoReg, ") +
                finestra + TestateAperte() + QStringLiteral(" AND NOT ") + SenzaScadenza(motore) +
                QStringLiteral(" AND ") + scadenza.sql + QStringLiteral(" < ? ORDER BY CASE WHEN (") +
                finestra + QStringLiteral(") IS NULL THEN 1 ELSE 0 END, ") + finestra +
                QStringLiteral(", MovPnCassaTes.Identif"),
            valori);
        const auto giorno = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        while (q.next()) {
            CensimentoIva::Voce v;
            v.anno = static_cast<qint16>(q.value(0).toInt());
            v.numReg = q.value(1).toInt();
            v.documento = Fattura(q);
            const QDate unAnno = DbIva::AData(q.value(8));
            const QString saldato = DbIva::ATesto(q.value(9));
            const QString tipoReg = DbIva::ATesto(q.value(10));
            const QDate nellaFinestra = DbIva::AData(q.value(11));
            // The day it falls due, as Scadenza decides it; a one-year date that another day
            // replaces is said after it.
            const bool perFineRegime = fine && (!nellaFinestra.isValid() || nellaFinestra > *fine);
            const QDate scade = perFineRegime ? *fine : nellaFinestra;
            QString motivo = QStringLiteral("fattura con IVA per cassa che scade ");
            if (scade == unAnno)
                motivo += QStringLiteral("a un anno il ") + giorno(scade);
            else
                motivo += (perFineRegime
                               ? QStringLiteral("alla fine del regime di IVA per cassa il ")
                               : QStringLiteral("alla fine della procedura concorsuale del cliente il ")) +
                          giorno(scade) +
                          (unAnno.isValid() ? QStringLiteral(" (a un anno il %1)").arg(giorno(unAnno))
                                            : QStringLiteral(" (senza data di scadenza a un anno)"));
            // A settled flag or a register kind no rule reads: the expiry pass names the header instead
            // of working it.
            for (const QString &flag :
                 {TestataCassa::SaldatoNonLeggibile(saldato), TestataCassa::TipoRegNonLeggibile(tipoReg)})
                if (!flag.isEmpty())
                    motivo += QStringLiteral(", ma ") + flag;
            CensimentoIva::NonAggiornata(v);
            v.cause.append({CensimentoIva::Motivo::NonAggiornata, motivo, {}});
            nomina(std::move(v));
        }
        if (q.lastError().isValid())
            throw ErroreIva::DaSql(q);
        // Those without a one-year date or a window, from their document's date: never due, named.
        const QString dataDoc = DbDialetto::DataONull(motore, QStringLiteral("MovPnCassaTes.DataDoc"));
        QSqlQuery s = DbIva::Esegui(
            db,
            QStringLiteral(
                "SELECT MovPnCassaTes.AnnoReg, MovPnCassaTes.NumReg, MovPnCassaTes.PreDoc,"
                " MovPnCassaTes.NumDoc, MovPnCassaTes.DataDoc, MovPnCassaTes.GruppoPartita,"
                " MovPnCassaTes.MastroPartita, MovPnCassaTes.ContoPartita, MovPnCassaTes.DataSaldo") +
                TestateAperte() + QStringLiteral(" AND ") + SenzaScadenza(motore) + QStringLiteral(" AND ") +
                dataDoc + QStringLiteral(" < ? ORDER BY ") + dataDoc +
                QStringLiteral(", MovPnCassaTes.Identif"),
            {fino.addDays(1)});
        while (s.next()) {
            CensimentoIva::Voce v;
            v.anno = static_cast<qint16>(s.value(0).toInt());
            v.numReg = s.value(1).toInt();
            v.documento = Fattura(s);
            CensimentoIva::NonAggiornata(v);
            v.cause.append(
                {CensimentoIva::Motivo::NonAggiornata,
                 QStringLiteral("fattura con IVA per cassa senza scadenza a un anno: ") +
                     ElencoValori::NonLeggibile(
                         ElencoValori::Di("MovPnCassaTes", "DataSaldo"),
                         DbSupporto::DaDb(s.value(8), DbSupporto::TipoColonna::Dinamico), QString()),
                 {}});
            nomina(std::move(v));
        }
        if (s.lastError().isValid())
            throw ErroreIva::DaSql(s);
        return {};
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la ricerca delle fatture con IVA per cassa scadute"
                                         " a un anno"));
    }
}

QString TestataNonLeggibile(DbConnessioni &dbc, const QString &conn, const QStringList &tabelle,
                            bool soloTipoReg)
{
    try {
        QStringList testate;
        for (const QString &tabella : tabelle) {
            // The table's name goes into the statement's text: only the register or its twin.
            if (tabella.compare(u"MovPnCassaTes", Qt::CaseInsensitive) != 0 &&
                tabella.compare(u"MovPnCassaTesApp", Qt::CaseInsensitive) != 0)
                throw ErroreIva(0, QStringLiteral("Tabella non prevista: %1").arg(tabella));
            QSqlQuery q =
                DbIva::Esegui(dbc.DatabaseDao(conn),
                              QStringLiteral("SELECT ") + TestataCassa::Colonne() + QStringLiteral(" FROM ") +
                                  tabella + QStringLiteral(" WHERE NOT (") +
                                  (soloTipoReg ? TestataCassa::SqlTipoRegLeggibile(QStringLiteral("TipoReg"))
                                               : TestataCassa::SqlLeggibile(QStringLiteral("Saldato"),
                                                                            QStringLiteral("SegnoPrinc"),
                                                                            QStringLiteral("TipoReg"))) +
                                  QStringLiteral(") ORDER BY Identif"),
                              {});
            while (q.next()) {
                const TestataCassa t = TestataCassa::Da(q);
                const QString testo =
                    QStringLiteral("Fattura ") + t.Documento() + QStringLiteral(": ") +
                    (soloTipoReg ? TestataCassa::TipoRegNonLeggibile(t.tipoRegTesto) : t.NonLeggibile());
                // A header copied into the working twins is found in both.
                if (!testate.contains(testo))
                    testate << testo;
            }
            if (q.lastError().isValid())
                throw ErroreIva::DaSql(q);
        }
        constexpr int Mostrate = 20;
        QString elenco = testate.mid(0, Mostrate).join(QStringLiteral("\r\n"));
        if (testate.size() > Mostrate)
            elenco += QStringLiteral("\r\n... e altre %1").arg(testate.size() - Mostrate);
        return elenco;
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la lettura delle fatture con IVA per cassa"));
    }
}

namespace
{
// The tables' names go into the statements' text: only the register's or its twins'.
void SoloTabelleCassa(const QString &tabTes, const QString &tabIncDet)
{
    const bool reali = tabTes.compare(u"MovPnCassaTes", Qt::CaseInsensitive) == 0 &&
                       tabIncDet.compare(u"MovPnCassaIncDet", Qt::CaseInsensitive) == 0;
    const bool gemelle = tabTes.compare(u"MovPnCassaTesApp", Qt::CaseInsensitive) == 0 &&
                         tabIncDet.compare(u"MovPnCassaIncDetApp", Qt::CaseInsensitive) == 0;
    if (!reali && !gemelle)
        throw ErroreIva(0, QStringLiteral("Tabelle non previste: %1, %2").arg(tabTes, tabIncDet));
}

// A header of the cash register named as the engine names it, before what is wrong with it; its
// allocation rows by their key when the header is gone.
QString NomeTestata(DbIva::Istruzioni &ist, const QString &tabTes, qint32 identif, const QString &cause)
{
    if (const auto t = TestataCassa::Leggi(ist, tabTes, identif))
        return QStringLiteral("Fattura ") + t->Documento() + QStringLiteral(": ") + cause;
    return QStringLiteral("Ripartizione della fattura con chiave %1 (senza testata): ").arg(identif) + cause;
}
} // namespace

QString QuoteDoppie(DbConnessioni &dbc, const QString &conn, const QString &tabTes, const QString &tabIncDet)
{
    try {
        SoloTabelleCassa(tabTes, tabIncDet);
        DbIva::Istruzioni ist(dbc.DatabaseDao(conn));
        const std::optional<qint32> identif = TestataCassa::ConQuoteDoppie(ist, tabIncDet);
        if (!identif)
            return {};
        return NomeTestata(ist, tabTes, *identif, TestataCassa::QuoteDoppie(ist, tabIncDet, *identif));
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la lettura delle ripartizioni dell'IVA per cassa"));
    }
}

QString ValoriCassaNonLeggibili(DbConnessioni &dbc, const QString &conn, const QString &tabTes,
                                const QString &tabIncDet)
{
    try {
        SoloTabelleCassa(tabTes, tabIncDet);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        DbIva::Istruzioni ist(dbc.DatabaseDao(conn));
        const ElencoValori::Colonna &dataSaldo = ElencoValori::Di("MovPnCassaTes", "DataSaldo");
        std::optional<qint32> quote = TestataCassa::ConQuoteIllegibili(ist, motore, tabIncDet);
        std::optional<qint32> senzaData;
        {
            auto q = ist.Esegui(
                QStringLiteral("SELECT MIN(T.Identif) FROM ") + tabTes + QStringLiteral(" T WHERE ") +
                    TestataCassa::SqlNonChiusa(QStringLiteral("T.Saldato")) + QStringLiteral(" AND ") +
                    ElencoValori::SqlNonLeggibile(motore, dataSaldo, QStringLiteral("T.DataSaldo")),
                {});
            if (q->next() && !q->value(0).isNull())
                senzaData = q->value(0).toInt();
        }
        if (!quote && !senzaData)
            return {};
        // The first header of either, with what it has of both.
        const qint32 identif = quote && senzaData ? std::min(*quote, *senzaData)
                               : quote            ? *quote
                                                  : *senzaData;
        QStringList cause;
        if (quote == identif)
            cause << TestataCassa::QuoteIllegibili(ist, motore, tabIncDet, identif);
        if (senzaData == identif)
            cause.prepend(TestataCassa::DataSaldoNonLeggibile(ist, tabTes, identif));
        return NomeTestata(ist, tabTes, identif, cause.join(QStringLiteral("; ")));
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la lettura delle fatture con IVA per cassa"));
    }
}

} // namespace IvaPerCassa

#include "CensimentoIva.h"
#include "Data.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoIndicatori.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"
#include "RigheMancanti.h"
#include "SimulazioneCassa.h"
#include "StatoIva.h"
#include "TransCassa.h"
#include "UtilComuni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

using IvaPerCassa::RichiestaIvaCassa;

// The payments pass: the collections and payments of the scheme registered apart from their
// invoice, booked on the invoice's header so that their VAT falls in the period of the payment;
// and the order check that keeps the operations on a document in the order of their registrations.
// One row of the selection: a journal row that settles a document of the scheme.
struct MotoreCassa::RigaPagamento {
    qint16 anno = 0;
    qint32 numReg = 0, rigReg = 0;
    QDate dataReg, dataPag;
    DocumentoCassa doc;
    QString dareAvere; // the row's side as stored
    Valuta importo;
    QDate procConcDa, procConcA;
    bool insoluto = false;
    QString insolutoTesto; // the causal's unpaid-item flag as stored
    QString tipoCausale;
    QString ivaPerCassa; // the row's flag as stored
    QString tipoConto;   // the row's account kind as stored
    bool contoTrovato = true; // the row's account is in the chart
};

namespace
{
using RigaPagamento = MotoreCassa::RigaPagamento;

// The date before which an operation is checked for its order (the latest one updated).
QDate UltimaData(DbIva::Istruzioni &ist, DbDialetto::Motore motore)
{
    const auto [sql, valori] = MotoreCassa::SqlUltimaData(motore);
    auto q = ist.Esegui(sql, valori);
    const QDate d = q->next() ? DbIva::AData(q->value(0)) : QDate();
    return d.isValid() ? d : QDate(1980, 1, 1);
}

QVariant Testo(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Not updated, row by row: the operations are read by their document, not by their state. A
// simulation's marks are its count: an operation it took counts as updated.
QString SenzaStato()
{
    return StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::Esclusa,
                                      DbDialetto::FormaIndicatore::RigaPerRiga);
}
} // namespace

QString MotoreCassa::DataPagamento(DbDialetto::Motore motore, const QString &tes)
{
    return QStringLiteral("COALESCE(%1, %2)")
        .arg(DbDialetto::DataONull(motore, tes + QStringLiteral(".DataIncasso")),
             DbDialetto::DataONull(motore, tes + QStringLiteral(".DataReg")));
}

QString MotoreCassa::FlagCassa(const QString &colonna)
{
    return DbDialetto::IndicatoreTra(colonna, {QStringLiteral("S")},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString MotoreCassa::FlagNonOrdinario(const QString &colonna)
{
    return DbDialetto::IndicatoreFuori(colonna, {QString(), QStringLiteral("N")},
                                       DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString MotoreCassa::FlagNonValido(const QString &flag)
{
    const QString letto = DbDialetto::IndicatoreDi(flag);
    if (letto.isEmpty() || letto == u"S" || letto == u"N")
        return {};
    return QStringLiteral("l'indicatore di IVA per cassa '%1' non è né 'S' né 'N'")
        .arg(UtilComuni::ValoreVisibile(flag));
}

QString MotoreCassa::LatoNonValido(const QString &lato)
{
    return ElencoIndicatori::SegnoNonValido(ElencoIndicatori::Di("MovPnDett", "DareAvere"), lato);
}

std::pair<QString, QVariantList>
MotoreCassa::SqlPagamenti(DbDialetto::Motore motore, const RichiestaIvaCassa &rq, bool piu, bool tuttiStati)
{
    const auto [da, a] = Intervallo(rq);
    const QString dataPag = DataPagamento(motore, QStringLiteral("MovPnTes"));
    // Registrations without a VAT register: the invoice's own collections go with the invoice. A row's
    // account is looked up in the chart (its insolvency window): one not there is named, a row without
    // one is no collection of a document.
    QString sql =
        QStringLiteral("SELECT MovPnDett.Anno, MovPnDett.NumReg, MovPnDett.RigReg, MovPnTes.DataReg, ") +
        dataPag +
        QStringLiteral(", MovPnDett.PreDoc, MovPnDett.NumDoc, MovPnDett.DataDoc, MovPnDett.GruppoPartita,"
                       " MovPnDett.MastroPartita, MovPnDett.ContoPartita, MovPnDett.DareAvere,"
                       " MovPnDett.ImportoMon, PianoConti.DataProcConcDa, PianoConti.DataProcConcA,"
                       " Causali.RegInsoluto, Causali.TipoCausale, MovPnDett.IvaPerCassa,"
                       " MovPnDett.TipoPartita, PianoConti.Conto"
                       " FROM MovPnTes INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " INNER JOIN MovPnDett ON MovPnTes.Anno = MovPnDett.Anno"
                       " AND MovPnTes.NumReg = MovPnDett.NumReg"
                       " LEFT JOIN PianoConti ON PianoConti.Gruppo = MovPnDett.GruppoPartita"
                       " AND PianoConti.Mastro = MovPnDett.MastroPartita"
                       " AND PianoConti.Conto = MovPnDett.ContoPartita"
                       " WHERE ") +
        DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), true, true) +
        QStringLiteral(" AND (PianoConti.Conto IS NOT NULL OR ") +
        RigheMancanti::ContoMemorizzato(QStringLiteral("MovPnDett")) + QLatin1Char(')') +
        QStringLiteral(" AND ") + FlagNonOrdinario(QStringLiteral("MovPnDett.IvaPerCassa")) +
        QStringLiteral(" AND ") + DbDialetto::Chiave(QStringLiteral("Causali.TipoReg")) +
        QStringLiteral(" = ''");
    QVariantList valori = {da, a};
    FiltroRegistrazioni(rq, piu, tuttiStati, sql, valori);
    // By payment date; a take-back the newest first.
    const QString verso = piu ? QString() : QStringLiteral(" DESC");
    sql += QStringLiteral(" ORDER BY ") + dataPag + verso + QStringLiteral(", MovPnTes.NumReg") + verso +
           QStringLiteral(", MovPnTes.Anno") + verso + QStringLiteral(", MovPnDett.RigReg") + verso;
    return {sql, valori};
}

namespace
{
std::vector<RigaPagamento> Selezione(DbIva::Istruzioni &ist, DbDialetto::Motore motore,
                                     const RichiestaIvaCassa &rq, bool piu, bool tuttiStati)
{
    const auto [sql, valori] = MotoreCassa::SqlPagamenti(motore, rq, piu, tuttiStati);
    auto p = ist.Esegui(sql, valori);
    QSqlQuery &q = *p;
    std::vector<RigaPagamento> righe;
    while (q.next()) {
        RigaPagamento r;
        r.anno = static_cast<qint16>(q.value(0).toInt());
        r.numReg = q.value(1).toInt();
        r.rigReg = q.value(2).toInt();
        r.dataReg = DbIva::AData(q.value(3));
        r.dataPag = DbIva::AData(q.value(4));
        r.doc = {DbIva::ATesto(q.value(5)), DbIva::ATesto(q.value(6)), DbIva::AData(q.value(7)),
                 DbIva::ATesto(q.value(8)), DbIva::ATesto(q.value(9)), DbIva::ATesto(q.value(10))};
        r.dareAvere = DbIva::ATesto(q.value(11));
        r.importo = DbIva::AValuta(q.value(12));
        r.procConcDa = DbIva::AData(q.value(13));
        r.procConcA = DbIva::AData(q.value(14));
        r.insolutoTesto = DbIva::ATesto(q.value(15));
        r.insoluto =
            ElencoIndicatori::Leggi(ElencoIndicatori::Di("Causali", "RegInsoluto"), r.insolutoTesto) == u"S";
        r.tipoCausale = DbIva::ATesto(q.value(16));
        r.ivaPerCassa = DbIva::ATesto(q.value(17));
        r.tipoConto = DbIva::ATesto(q.value(18));
        r.contoTrovato = !q.value(19).isNull();
        righe.push_back(r);
    }
    if (q.lastError().isValid())
        throw ErroreIva::DaSql(q);
    return righe;
}
} // namespace

std::pair<QString, QVariantList> MotoreCassa::SqlUltimaData(DbDialetto::Motore motore)
{
    // The giro registrations through the index of their causals: joined from the rows of the
    // scheme, the planners read every row of every year. The latest of the days the date rule
    // reads: a text that is no date is none, and a date with a time is its day. Once a run, the flags
    // in Indicatore's form: the row-by-row test's estimate turns the server's planner to the rows.
    return {QStringLiteral("SELECT MAX(") +
                DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg")) +
                QStringLiteral(") FROM MovPnTes WHERE MovPnTes.Causale IN"
                               " (SELECT Causali.Causale FROM Causali WHERE ") +
                DbDialetto::Indicatore(QStringLiteral("Causali.TipoCausale")) +
                QStringLiteral(" = ?) AND NOT (") + SenzaStato() +
                QStringLiteral(") AND EXISTS (SELECT MovPnDett.Anno FROM MovPnDett"
                               " WHERE MovPnDett.Anno = MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg"
                               " AND ") +
                DbDialetto::Indicatore(QStringLiteral("MovPnDett.IvaPerCassa")) + QStringLiteral(" = 'S')"),
            {QStringLiteral("G")}};
}

QDate MotoreCassa::UltimaDataAggiornata()
{
    if (!m_s.simula || !m_s.simulazione)
        return UltimaData(Ist(), MotoreDb());
    if (!m_s.simulazione->ultimaData)
        m_s.simulazione->ultimaData = UltimaData(Ist(), MotoreDb());
    return *m_s.simulazione->ultimaData;
}

void MotoreCassa::SeguiMarca(qint16 anno, qint32 numReg, const QDate &dataReg, const QString &tipoCausale)
{
    if (!m_s.piu || !m_s.simulazione)
        return;
    IvaPerCassa::SimulazioneCassa &sim = *m_s.simulazione;
    // Marked, it is no longer selected by a later run, which takes only what is not VAT-updated.
    if (!m_s.tuttiStati && sim.periodiEspliciti)
        std::erase_if(*sim.periodiEspliciti, [&](const IvaPerCassa::SimulazioneCassa::PeriodoEsplicito &e) {
            return e.anno == anno && e.numReg == numReg;
        });
    // The latest date is a simulation's own. Only a giro registration can move it: the others spare
    // the reading.
    if (!m_s.simula || !sim.ultimaData || !(dataReg > *sim.ultimaData) ||
        DbDialetto::IndicatoreDi(tipoCausale) != u"G")
        return;
    // Counted as the full reading counts it, on the registration's key alone.
    auto q =
        Esegui(QStringLiteral("SELECT MovPnTes.DataReg FROM MovPnTes INNER JOIN MovPnDett"
                              " ON MovPnTes.NumReg = MovPnDett.NumReg AND MovPnTes.Anno = MovPnDett.Anno"
                              " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                              " WHERE MovPnTes.Anno = ? AND MovPnTes.NumReg = ? AND NOT (") +
                   SenzaStato() + QStringLiteral(") AND ") +
                   FlagCassa(QStringLiteral("MovPnDett.IvaPerCassa")) + QStringLiteral(" AND ") +
                   DbDialetto::IndicatoreTra(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("G")},
                                             DbDialetto::FormaIndicatore::RigaPerRiga),
               {anno, numReg});
    if (q->next()) {
        const QDate d = DbIva::AData(q->value(0));
        if (d.isValid() && d > *sim.ultimaData)
            sim.ultimaData = d;
    }
}

std::pair<QString, QVariantList>
MotoreCassa::SqlOrdineOperazioni(DbDialetto::Motore motore, const DocumentoCassa &doc, const QDate &dataReg,
                                 qint32 numReg, bool piu, bool stessaData,
                                 const std::vector<std::pair<qint16, qint32>> &registrazioni)
{
    // The operations on the document: collections or payments of it, and variation notes on it;
    // later ones already updated, and in an update earlier ones not yet updated. Dates by the
    // date rule: a text that is no date is no operation's date, a date with a time is its day.
    const QString data = QStringLiteral("MovPnTes.DataReg");
    const auto giorno = [motore](const QString &colonna) {
        return DbDialetto::DataONull(motore, colonna) + QStringLiteral(" = ?");
    };
    auto blocco = [&](bool dopo, QVariantList &valori) {
        const QString confronto = DbDialetto::ConfrontaData(
            motore, data, dopo ? DbDialetto::Confronto::DopoIl : DbDialetto::Confronto::PrimaDel);
        QString b = QStringLiteral("((COALESCE(MovPnDett.PreDoc, '') = ? AND MovPnDett.NumDoc = ? AND ") +
                    giorno(QStringLiteral("MovPnDett.DataDoc")) + QStringLiteral(" AND ") +
                    FlagCassa(QStringLiteral("MovPnDett.IvaPerCassa"));
        valori << Testo(doc.preDoc) << Testo(doc.numDoc) << doc.dataDoc;
        if (stessaData) {
            b += QStringLiteral(" AND (") + confronto + QStringLiteral(" OR (") + giorno(data) +
                 QStringLiteral(" AND MovPnTes.NumReg %1 ?))")
                     .arg(dopo ? QStringLiteral(">") : QStringLiteral("<"));
            valori << dataReg << dataReg << numReg;
        } else {
            b += QStringLiteral(" AND ") + confronto;
            valori << dataReg;
        }
        // A note is compared by its date alone.
        b += QStringLiteral(") OR (") + FlagCassa(QStringLiteral("MovPnTes.IvaPerCassa")) +
             QStringLiteral(" AND ") + confronto +
             QStringLiteral(" AND MovPnDett.RigReg = 1"
                            " AND COALESCE(MovPnTes.PreDocOrig, '') = ? AND MovPnTes.NumDocOrig = ? AND ") +
             giorno(QStringLiteral("MovPnTes.DataDocOrig")) + QStringLiteral("))");
        valori << dataReg << Testo(doc.preDoc) << Testo(doc.numDoc) << doc.dataDoc;
        return b;
    };
    QVariantList valori;
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.DataReg FROM MovPnTes INNER JOIN"
                       " MovPnDett ON MovPnTes.NumReg = MovPnDett.NumReg AND MovPnTes.Anno = MovPnDett.Anno"
                       " WHERE ");
    // The account applies to both branches: another customer's registration is no operation here.
    const QString conto = QStringLiteral("MovPnDett.GruppoPartita = ? AND MovPnDett.MastroPartita = ?"
                                         " AND MovPnDett.ContoPartita = ?");
    if (!registrazioni.empty()) {
        // The registrations that may name the document, by their key; the account is tested row
        // by row, so that the planners read their rows by the key and not the account's whole
        // history on its index.
        QStringList chiavi;
        for (const auto &[anno, numero] : registrazioni) {
            chiavi << QStringLiteral("(MovPnTes.Anno = ? AND MovPnTes.NumReg = ?)");
            valori << anno << numero;
        }
        sql += QLatin1Char('(') + chiavi.join(QStringLiteral(" OR ")) + QStringLiteral(") AND (CASE WHEN ") +
               conto + QStringLiteral(" THEN 1 ELSE 0 END) = 1");
    } else {
        sql += conto;
    }
    sql += QStringLiteral(" AND ((NOT (") + SenzaStato() + QStringLiteral(") AND ");
    valori << Testo(doc.gruppo) << Testo(doc.mastro) << Testo(doc.conto);
    sql += blocco(true, valori) + QLatin1Char(')');
    if (piu)
        sql += QStringLiteral(" OR (") + SenzaStato() + QStringLiteral(" AND ") + blocco(false, valori) +
               QLatin1Char(')');
    sql += QStringLiteral(") ORDER BY ") + DbDialetto::DataONull(motore, data) +
           QStringLiteral(", MovPnTes.NumReg, MovPnTes.Anno");
    return {sql, valori};
}

QString MotoreCassa::ChiaveDocumento(const QDate &data, const QString &numero)
{
    // Case folding never makes or changes a digit: two numbers the database holds equal, with or
    // without case, have the same digits.
    QString cifre;
    for (const QChar c : numero)
        if (c >= u'0' && c <= u'9')
            cifre += c;
    return data.toString(Qt::ISODate) + QLatin1Char('|') + cifre;
}

const std::vector<std::pair<qint16, qint32>> &MotoreCassa::OperazioniDelDocumento(const DocumentoCassa &doc)
{
    auto &operazioni = m_s.simulazione->operazioni;
    if (!operazioni) {
        // Read once for the simulation: what names which document does not change while it runs.
        // The rows of the scheme that name a document, and the notes of the scheme on one.
        operazioni.emplace();
        auto aggiungi = [&](const QString &sql) {
            auto q = Esegui(sql, {});
            while (q->next()) {
                const QDate data = DbIva::AData(q->value(3));
                if (!data.isValid())
                    continue;
                auto &registrazioni = (*operazioni)[ChiaveDocumento(data, DbIva::ATesto(q->value(2)))];
                const std::pair<qint16, qint32> r{static_cast<qint16>(q->value(0).toInt()),
                                                  q->value(1).toInt()};
                if (std::find(registrazioni.begin(), registrazioni.end(), r) == registrazioni.end())
                    registrazioni.push_back(r);
            }
        };
        // The plain Null tests first: most rows name no document, and so skip the flag's.
        aggiungi(QStringLiteral("SELECT Anno, NumReg, NumDoc, DataDoc FROM MovPnDett WHERE NumDoc IS NOT NULL"
                                " AND DataDoc IS NOT NULL AND ") +
                 FlagCassa(QStringLiteral("IvaPerCassa")));
        aggiungi(QStringLiteral(
                     "SELECT Anno, NumReg, NumDocOrig, DataDocOrig FROM MovPnTes WHERE NumDocOrig IS NOT"
                     " NULL AND DataDocOrig IS NOT NULL AND ") +
                 FlagCassa(QStringLiteral("IvaPerCassa")));
    }
    static const std::vector<std::pair<qint16, qint32>> nessuna;
    const auto it = operazioni->constFind(ChiaveDocumento(doc.dataDoc, Testo(doc.numDoc).toString()));
    return it == operazioni->constEnd() ? nessuna : *it;
}

bool MotoreCassa::CtrOrdineOperazioni(const TestataCassa &t, const QDate &dataReg, qint32 numReg, bool piu,
                                      bool stessaData, QString &registrazione, QString &parole)
{
    registrazione.clear();
    parole.clear();
    // The first operation in the order of the registrations.
    std::optional<std::tuple<QDate, qint32, qint16>> prima;
    auto leggi = [&](const std::pair<QString, QVariantList> &istruzione) {
        auto q = Esegui(istruzione.first, istruzione.second);
        if (!q->next())
            return;
        const std::tuple<QDate, qint32, qint16> r{DbIva::AData(q->value(2)), q->value(1).toInt(),
                                                  static_cast<qint16>(q->value(0).toInt())};
        if (!prima || r < *prima)
            prima = r;
    };
    if (m_s.simula && m_s.simulazione) {
        // Only the registrations that may name the document, by their keys, a few at a time: the
        // account's whole history is read once for the simulation instead of at every check.
        constexpr std::size_t perIstruzione = 8;
        const auto &tutte = OperazioniDelDocumento(t.doc);
        for (std::size_t i = 0; i < tutte.size(); i += perIstruzione)
            leggi(SqlOrdineOperazioni(
                MotoreDb(), t.doc, dataReg, numReg, piu, stessaData,
                {tutte.begin() + i, tutte.begin() + std::min(tutte.size(), i + perIstruzione)}));
    } else {
        leggi(SqlOrdineOperazioni(MotoreDb(), t.doc, dataReg, numReg, piu, stessaData, {}));
    }
    if (!prima)
        return false;
    const auto &[data, numero, anno] = *prima;
    registrazione = QString::number(anno) + QStringLiteral(" / ") + QString::number(numero);
    parole = data < dataReg || (data == dataReg && numero < numReg)
                 ? QStringLiteral("precedente non aggiornata")
                 : QStringLiteral("successiva già aggiornata");
    return true;
}

std::optional<qint16> MotoreCassa::PeriodoPagamento(const TestataCassa &t, qint16 annoPer, int mese,
                                                    QString &motivi)
{
    const DestinazioneIva &destinazione = Destinazione();
    // The line that opened each VAT row of the header: the invoice's, or a variation note's.
    auto q = Esegui(RigaSelIva::SelectFrom() + QStringLiteral(" INNER JOIN ") + m_s.tabCassaDet +
                        QStringLiteral(" D ON D.AnnoReg = MovPnIva.Anno AND D.NumReg = MovPnIva.NumReg"
                                       " AND D.RigIva = MovPnIva.RigaIva WHERE D.Identif = ?"
                                       " ORDER BY MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva"),
                    {t.identif});
    const DestinazioneIva::Richiesta richiesta{true, m_s.tuttiStati, true};
    std::optional<qint16> periodo;
    QStringList senza;
    CensimentoIva::Raccolta raccolta;
    auto chiudi = [&] {
        const bool valida = raccolta.Valida();
        const CensimentoIva::Voce voce = raccolta.Chiudi();
        if (!valida)
            senza << voce.Testo();
    };
    while (q->next()) {
        RigaSelIva r = RigaSelIva::Leggi(*q);
        // The line as the collection places it: in its VAT year and month.
        r.annoIva = annoPer;
        r.periodoIva = mese;
        RigaSelIva::CalcolaAnniPeriodi(r);
        if (raccolta.Iniziata() && !raccolta.Stessa(r))
            chiudi();
        const DestinazioneIva::Destinazione d = destinazione.Decidi(r, richiesta);
        if (d.Valida() && !periodo && d.periodo != 0)
            periodo = d.periodo;
        raccolta.Aggiungi(r, d);
    }
    if (q->lastError().isValid())
        throw ErroreIva::DaSql(*q);
    if (raccolta.Iniziata())
        chiudi();
    if (!senza.isEmpty()) {
        motivi = senza.join(QStringLiteral("; "));
        return std::nullopt;
    }
    if (periodo)
        return periodo;
    // A header without VAT rows (a detailed invoice's) has nothing to place, and nothing of it is
    // booked.
    {
        auto righe = Esegui(QStringLiteral("SELECT Identif FROM ") + m_s.tabCassaDet +
                                QStringLiteral(" WHERE Identif = ?"),
                            {t.identif});
        if (!righe->next())
            return qint16(0);
    }
    // VAT rows whose lines the decision does not place (gone from the registration, or no longer of
    // the scheme): the decision places the header's own book of its register kind and prefix in that
    // VAT year and month, as it places a registration.
    RigaSelIva r;
    r.anno = t.annoReg;
    r.numReg = t.numReg;
    r.dataReg = QDate(annoPer, mese, 1);
    r.annoIva = annoPer;
    r.periodoIva = mese;
    r.preProt = t.preProt;
    r.statoIva = r.statoIvaTesto = QStringLiteral("A");
    r.ivaPerCassa = r.ivaPerCassaTesto = QStringLiteral("S");
    r.causaleTrovata = true;
    r.tipoReg = t.tipoReg;
    RigaSelIva::CalcolaAnniPeriodi(r);
    const DestinazioneIva::Destinazione d = destinazione.DecidiRegistrazione(r, richiesta);
    if (d.Valida() && d.periodo != 0)
        return d.periodo;
    raccolta.Aggiungi(r, d);
    motivi = raccolta.Chiudi().Testo();
    return std::nullopt;
}

void MotoreCassa::AggiornaPagamentiCassa(const RichiestaIvaCassa &rq, const QString &titolo)
{
    const bool piu = m_s.piu;
    std::optional<TransCassa> trans;
    try {
        // Read as the pass starts: what this pass marks counts from the next one on.
        const QDate ultData = UltimaDataAggiornata();
        const std::vector<RigaPagamento> righe = Selezione(Ist(), MotoreDb(), rq, piu, m_s.tuttiStati);
        const qint32 totale = static_cast<qint32>(righe.size());
        const QString didascalia = QLatin1Char(' ') + titolo;
        qint32 lette = 0;
        qint16 anno = -1;
        qint32 numReg = -1;
        QDate dataReg;
        QString tipoCausale;
        bool esito = true;
        // One transaction per registration: a row that fails takes its registration's back.
        for (const RigaPagamento &r : righe) {
            ++lette;
            if (m_s.avanzamento)
                m_s.avanzamento(lette, totale, didascalia);
            if (r.numReg != numReg || r.anno != anno) {
                if (trans) {
                    Conferma(trans);
                    SeguiMarca(anno, numReg, dataReg, tipoCausale);
                }
                esito = true;
                anno = r.anno;
                numReg = r.numReg;
                dataReg = r.dataReg;
                tipoCausale = r.tipoCausale;
                NuovaUnita(trans);
                MarcaRegistrazione(r.anno, r.numReg);
            }
            if (esito && !RegistraPagamento(r, ultData)) {
                esito = false;
                m_guasti = true;
                trans.reset();
            }
        }
        if (trans) {
            Conferma(trans);
            SeguiMarca(anno, numReg, dataReg, tipoCausale);
        }
    } catch (const ErroreIva &e) {
        trans.reset();
        Ripristina();
        m_guasti = true;
        Fermata(QStringLiteral("dei pagamenti"), e);
    }
}

QString MotoreCassa::PagamentoNonLeggibile(const RigaPagamento &r)
{
    // A flag that is neither "S" nor "N" is named, as the VAT update's decision names it on an
    // invoice, instead of being read as either.
    if (const QString flag = FlagNonValido(r.ivaPerCassa); !flag.isEmpty())
        return QStringLiteral("nella riga %1 ").arg(r.rigReg) + flag;
    // A side read as neither would book the row as a take-back, or a take-back as a payment.
    if (const QString lato = LatoNonValido(r.dareAvere); !lato.isEmpty())
        return QStringLiteral("nella riga %1 ").arg(r.rigReg) + lato;
    // So is a causal's unpaid-item flag, instead of being read as "no".
    static const ElencoIndicatori::Colonna &insoluto = ElencoIndicatori::Di("Causali", "RegInsoluto");
    if (!ElencoIndicatori::Leggi(insoluto, r.insolutoTesto))
        return ElencoIndicatori::NonPrevisto(insoluto, r.insolutoTesto,
                                             QStringLiteral("della causale della registrazione"));
    return {};
}

std::optional<qint16> MotoreCassa::MesePagamento(const RigaPagamento &r, const TestataCassa &t,
                                                 qint16 &annoPer, QString &motivi)
{
    // In the invoice's VAT month when paid then, else in the month of the payment (or of the
    // document, for a payment dated before it).
    QDate mese;
    if (r.dataPag.year() == t.annoIva && r.dataPag.month() == t.periodoIva)
        mese = QDate(t.annoIva, t.periodoIva, 1);
    else if (r.dataPag >= r.doc.dataDoc)
        mese = r.dataPag;
    else
        mese = r.doc.dataDoc;
    annoPer = static_cast<qint16>(mese.year());
    // A take-back needs no period: it takes back the allocation rows as they were written.
    if (!m_s.piu)
        return qint16(0);
    // Booked where the VAT update's decision places the invoice's lines in that month, or named: a
    // code that is in no table, a book missing in that year, would leave its VAT out of every
    // settlement.
    return PeriodoPagamento(t, annoPer, mese.month(), motivi);
}

bool MotoreCassa::RegistraPagamento(const RigaPagamento &r, const QDate &ultData)
{
    const bool piu = m_s.piu;
    const QString documento = r.doc.preDoc + QLatin1Char(' ') + r.doc.numDoc + QLatin1Char(' ') +
                              r.doc.dataDoc.toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" nella registrazione ") + QString::number(r.anno) +
                              QLatin1Char(' ') + QString::number(r.numReg);
    const auto rifiuta = [&](const QString &perche) {
        Aggiungi(QStringLiteral(" Impossibile inserire Pagamento per documento ") + documento + perche);
        return false;
    };
    if (const QString motivo = PagamentoNonLeggibile(r); !motivo.isEmpty())
        return rifiuta(QStringLiteral(" perchè ") + motivo);
    if (!r.contoTrovato)
        return rifiuta(QStringLiteral(" perchè ") +
                       RigheMancanti::Compila(RigheMancanti::Conto(QStringLiteral("della riga %5")),
                                              {r.tipoConto, r.doc.gruppo, r.doc.mastro, r.doc.conto,
                                               QString::number(r.rigReg)}));
    int modo = 1;
    std::optional<TestataCassa> t = CercaTesCassa(r.doc, modo, 0);
    if (!t) {
        Aggiungi(
            QStringLiteral(" Impossibile inserire Pagamento per registrazione per documento ") + documento +
            QStringLiteral(" perchè la registrazione della fattura a cui si riferisce non è aggiornata") +
            (Data::EVuota(r.doc.dataDoc) ? QStringLiteral(" (data documento mancante)") : QString()));
        return false;
    }
    if (const QString motivo = NonLavorabile(*t); !motivo.isEmpty())
        return rifiuta(QStringLiteral(" perchè nella fattura ") + motivo);
    // The order check's query is spared for a payment after the latest one updated, unless an update
    // meets a header with variation notes.
    if (r.dataReg <= ultData || (piu && FunVarie::ConfrImporti(t->impNotaVar, Valuta(), -8) != 0)) {
        QString registrazione, parole;
        if (CtrOrdineOperazioni(*t, r.dataReg, r.numReg, piu, true, registrazione, parole) && !m_s.tuttiStati)
            return rifiuta(QStringLiteral(" perchè esiste una operazione (registrazione: ") + registrazione +
                           QStringLiteral(") ") + parole);
    }
    // After the one-year date only a payment inside an insolvency window begun by then still counts as
    // a payment.
    QDate scadenza;
    int finestra = CalcDataProcConc(r.procConcDa, r.procConcA, t->dataSaldo, r.dataPag, t->tipoReg, scadenza);
    if (t->dataSaldo >= r.dataPag)
        finestra = 2;
    if (finestra != 2)
        return true;
    Pagamento p;
    QString motivi;
    const std::optional<qint16> periodo = MesePagamento(r, *t, p.annoPer, motivi);
    if (!periodo)
        return rifiuta(QStringLiteral(" perchè resterebbe fuori dalle liquidazioni IVA: ") + motivi);
    if (piu)
        p.periodo = *periodo;
    p.importo = r.importo;
    p.dareAvere = DbDialetto::IndicatoreDi(r.dareAvere);
    p.annoReg = r.anno;
    p.numReg = r.numReg;
    p.rigReg = r.rigReg;
    p.gruppo = r.doc.gruppo;
    p.mastro = r.doc.mastro;
    p.conto = r.doc.conto;
    p.dataPag = r.dataPag;
    p.dataScad = scadenza;
    p.modoRicerca = modo;
    p.insoluto = r.insoluto;
    p.procConcDa = r.procConcDa;
    p.procConcA = r.procConcA;
    return piu ? InsPagamento(*t, p) : CancPagamento(*t, p);
}

#include "MotoreCassa.h"

#include "BloccoLibro.h"
#include "BloccoProgressivi.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "Messaggi.h"
#include "PeriodiStampati.h"
#include "SimulazioneCassa.h"
#include "StatoIva.h"

#include <QSqlQuery>

using IvaPerCassa::RichiestaIvaCassa;

MotoreCassa::MotoreCassa(StatoRunCassa &stato) : m_s(stato)
{
}

DbIva::Istruzioni &MotoreCassa::Ist()
{
    if (m_s.simulazione) {
        std::optional<DbIva::Istruzioni> &condivise = m_s.simulazione->istruzioni;
        if (!condivise || condivise->Db().driver() != Db().driver())
            condivise.emplace(Db());
        return *condivise;
    }
    m_ist.Imposta(Db());
    return m_ist;
}

const DestinazioneIva &MotoreCassa::Destinazione()
{
    std::optional<DestinazioneIva> &d = m_s.simulazione ? m_s.simulazione->destinazione : m_destinazione;
    if (!d || d->RegimeLetto() != m_s.regime)
        d.emplace(Db(), m_s.regime);
    return *d;
}

DbIva::Istruzioni::Prestito MotoreCassa::Esegui(const QString &sql, const QVariantList &valori)
{
    return Ist().Esegui(sql, valori);
}

void MotoreCassa::Aggiungi(const QString &riga)
{
    if (InUso())
        return;
    if (DbConnessioni::EMsgInUso(riga))
        m_s.msgErr = riga;
    else
        m_s.msgErr += QStringLiteral("\r\n") + riga;
}

bool MotoreCassa::InUso() const
{
    return DbConnessioni::EMsgInUso(m_s.msgErr);
}

void MotoreCassa::Fermata(const QString &cosa, const ErroreIva &e)
{
    if (e.InUso()) {
        Aggiungi(e.descrizione());
        return;
    }
    const QString inizio = QStringLiteral("Errore durante ") + Frase() + u' ' + cosa;
    Aggiungi(e.numero() != 0 ? inizio + QStringLiteral("  (") + QString::number(e.numero()) +
                                   QStringLiteral(") - ") + e.descrizione()
                             : inizio + QStringLiteral(": ") + e.descrizione());
    if (!e.dettaglio().isEmpty())
        Aggiungi(e.dettaglio());
}

QString MotoreCassa::ErroreRiga(const ErroreIva &e)
{
    return e.numero() != 0 ? QStringLiteral(": errore (") + QString::number(e.numero()) +
                                 QStringLiteral(") - ") + e.descrizione()
                           : QStringLiteral(": ") + e.descrizione();
}

QString MotoreCassa::Frase() const
{
    if (m_s.simula)
        return m_s.piu ? QStringLiteral("la simulazione dell'aggiornamento")
                       : QStringLiteral("la simulazione del disaggiornamento");
    return m_s.piu ? QStringLiteral("l'aggiornamento") : QStringLiteral("il disaggiornamento");
}

DbDialetto::Motore MotoreCassa::MotoreDb() const
{
    return m_s.connessioni ? m_s.connessioni->MotoreDi(m_s.conn).value_or(DbDialetto::Motore::SQLite)
                           : DbDialetto::Motore::SQLite;
}

std::pair<QDate, QDate> MotoreCassa::Intervallo(const RichiestaIvaCassa &rq)
{
    const QDate da = DbIva::DaTestoData(rq.dataDa);
    const QDate a = DbIva::DaTestoData(rq.dataA);
    if (!da.isValid() || !a.isValid())
        throw ErroreIva(
            0, QStringLiteral("Date dell'intervallo non valide: \"%1\" - \"%2\"").arg(rq.dataDa, rq.dataA));
    return {da, a};
}

void MotoreCassa::FiltroRegistrazioni(const RichiestaIvaCassa &rq, bool piu, bool tuttiStati, QString &sql,
                                      QVariantList &valori)
{
    // An update takes what is not VAT-updated, a take-back what is. The state is tested row by
    // row: on its index the planners would read every entry of that state of every year,
    // where the range's date index reads the range's own.
    // The run's own marks are its count: a simulation takes no registration twice.
    if (!tuttiStati)
        sql +=
            QStringLiteral(" AND ") +
            (piu ? StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::Esclusa,
                                              DbDialetto::FormaIndicatore::RigaPerRiga)
                 : DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("A")},
                                             DbDialetto::FormaIndicatore::RigaPerRiga));
    if (const auto n = DbIva::NumeroReg(rq.numRegDa, QStringLiteral("Numero di registrazione iniziale"))) {
        sql += QStringLiteral(" AND MovPnTes.NumReg >= ?");
        valori << *n;
    }
    if (const auto n = DbIva::NumeroReg(rq.numRegA, QStringLiteral("Numero di registrazione finale"))) {
        sql += QStringLiteral(" AND MovPnTes.NumReg <= ?");
        valori << *n;
    }
}

void MotoreCassa::NuovaUnita(std::optional<TransCassa> &trans)
{
    trans.emplace(*m_s.connessioni, m_s.conn, m_s.nelGiorno);
    if (!trans->Attiva())
        throw ErroreIva(0, trans->Errore());
}

void MotoreCassa::Ripristina()
{
    if (m_s.nelGiorno)
        TransCassa::Ripristina(*m_s.connessioni, m_s.conn);
}

void MotoreCassa::Conferma(std::optional<TransCassa> &trans)
{
    const bool ok = trans->Conferma();
    const QString errore = trans->Errore();
    trans.reset();
    if (!ok)
        throw ErroreIva(0, errore);
}

void MotoreCassa::EseguiPassaggi(const RichiestaIvaCassa &rq)
{
    const bool senzaNumeroDa = rq.numRegDa.trimmed().isEmpty();
    // Once the company file is found busy every pass would wait and fail in the same words.
    if (m_s.piu) {
        AggiornaFattureCassa(rq, rq.titolo + QStringLiteral(" - Fatture"));
        if (rq.modoNote == 1 || InUso())
            return;
        AggiornaPagamentiCassa(rq, rq.titolo + QStringLiteral(" - Pagamenti"));
        if (senzaNumeroDa && !InUso()) {
            // The expiry pass of an update brings the register to the end of the range.
            const QDate a = DbIva::DaTestoData(rq.dataA);
            if (a.isValid() && a > m_s.dataUltAggCassa)
                m_s.dataUltAggCassa = a;
            AggiornaScadutiCassa(rq, rq.titolo + QStringLiteral(" - Scaduti"));
        }
        return;
    }
    AggiornaPagamentiCassa(rq, rq.titolo + QStringLiteral(" - Pagamenti"));
    if (senzaNumeroDa && !InUso())
        AggiornaScadutiCassa(rq, rq.titolo + QStringLiteral(" - Scaduti"));
    if (!InUso())
        AggiornaFattureCassa(rq, rq.titolo + QStringLiteral(" - Fatture"));
}

void MotoreCassa::ScriviUltimoAggiornamento(const RichiestaIvaCassa &rq)
{
    if (m_s.simula || !m_s.piu || m_guasti || !m_s.msgErr.isEmpty())
        return;
    try {
        const QDate a = DbIva::DaTestoData(rq.dataA);
        const QDate ultAgg = DbIva::DaTestoData(rq.dataUltAgg);
        if (!Data::EVuota(ultAgg) && a <= ultAgg)
            return;
        QSqlQuery u(Db());
        DbIva::Prepara(u, QStringLiteral("UPDATE IvaRiep SET IvaPerCassaUltAgg = ? WHERE Anno = ?"
                                         " AND (IvaPerCassaUltAgg IS NULL OR IvaPerCassaUltAgg < ?)"));
        u.bindValue(0, a);
        u.bindValue(1, a.year());
        u.bindValue(2, a);
        DbIva::Esegui(u);
    } catch (const ErroreIva &e) {
        // The write belongs to the invoice pass: its closing line.
        Fermata(QStringLiteral("delle fatture"), e);
    }
}

void MotoreCassa::AvvisaPeriodiStampati(const RichiestaIvaCassa &rq)
{
    // As the ordinary update: what a real adding run that went to its end marked in a period its
    // register already printed stays off the register, and the end message names it.
    if (m_s.simula || !m_s.piu || m_guasti || !m_s.msgErr.isEmpty() || !m_s.avviso)
        return;
    try {
        const QString avviso = PeriodiStampati::AvvisoAggiornamento(
            Db(), MotoreDb(), DbIva::DaTestoData(rq.dataDa), DbIva::DaTestoData(rq.dataA));
        if (!avviso.isEmpty())
            m_s.avviso(avviso);
    } catch (const ErroreIva &e) {
        Fermata(QStringLiteral("della ricerca delle registrazioni nei periodi stampati"), e);
    }
}

namespace IvaPerCassa
{

std::shared_ptr<SimulazioneCassa> NuovaSimulazione()
{
    return std::make_shared<SimulazioneCassa>();
}

bool ConcludiSimulazione(SimulazioneCassa &simulazione, QString *errore)
{
    QString testo;
    simulazione.istruzioni.reset();
    if (TransCassa::ConcludiLotto(simulazione, &testo))
        return true;
    if (errore)
        *errore = Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la simulazione dell'aggiornamento"),
                                           0, testo);
    return false;
}

QString AggiornaIvaCassa(const RichiestaIvaCassa &rq, StatoRunCassa s)
{
    Q_ASSERT(s.connessioni);
    if (!s.connessioni)
        return QStringLiteral("Errore durante l'aggiornamento IVA per cassa: connessione non indicata");
    // The giro entry needs its common causal and accounts: no run, simulated or real, without them.
    if (s.Parametro(QStringLiteral("CauCon.CauGirIva")).trimmed().isEmpty())
        return QStringLiteral("Manca la causale per giroconto IVA nelle causali comuni");
    if (s.Parametro(QStringLiteral("CauCon.GruppoIvaCassaF")).trimmed().isEmpty())
        return QStringLiteral("Manca il conto Acquisti IVA per cassa nella tabella dei conti comuni");
    if (s.Parametro(QStringLiteral("CauCon.GruppoIvaCassaC")).trimmed().isEmpty())
        return QStringLiteral("Manca il conto Vendite IVA per cassa nella tabella dei conti comuni");

    s.db = s.connessioni->DatabaseDao(s.conn);
    QString errore;
    s.dataUltAggCassa =
        LeggiUltAggIvaCassa(*s.connessioni, s.conn, s.leggiParam, s.dataLav, Data::Vuota(), nullptr, &errore);
    // Every line of the run's text begins a line, but the busy company file's message, alone.
    const auto riga = [](const QString &testo) {
        return DbConnessioni::EMsgInUso(testo) ? testo : QStringLiteral("\r\n") + testo;
    };
    if (!errore.isEmpty())
        return riga(errore);
    // A real run writes the progressives: as a real VAT update, never beside another one nor beside
    // a run that reads them to settle (whose simulations run under their caller's shared lock).
    std::unique_ptr<BloccoLibro> blocco;
    if (rq.simula == 0) {
        bool guasto = false;
        blocco = AggioIva::BloccaScritturaProgressivi(*s.connessioni, s.conn, s.terminale, errore, guasto);
        if (!blocco)
            return riga(errore);
    }
    if (rq.simula == 0 && !AzzeraStatoIvaSimul(*s.connessioni, s.conn, &errore))
        return riga(errore);
    MotoreCassa motore(s);
    s.tuttiStati = rq.tuttiStati != 0;
    s.annoRicalcolo = s.tuttiStati ? static_cast<qint16>(DbIva::DaTestoData(rq.dataDa).year()) : 0;
    s.ImpostaTabelleCassa(rq.simula != 0);
    s.piu = rq.segno == QStringLiteral("+");
    s.msgErr.clear();
    // A simulation writes the twins and its marks without a commit per registration on the
    // embedded database (whose commits wait for the disk): in one transaction for the run, or for
    // as many runs of the simulation as hold the database for half a second. A server keeps a
    // transaction per registration: at its default rollback level psqlODBC sets its own savepoint
    // again before each run of a statement with a RELEASE that also drops every savepoint set
    // after it, the run's among them.
    std::optional<TransAzienda> giorno;
    const auto tipo = s.connessioni->MotoreDi(s.conn);
    if (s.simula && tipo && *tipo == DbDialetto::Motore::SQLite) {
        const bool iniziato = s.simulazione
                                  ? TransCassa::IniziaLotto(*s.connessioni, s.conn, *s.simulazione, &errore)
                                  : TransCassa::IniziaGiorno(*s.connessioni, s.conn, giorno, &errore);
        if (!iniziato)
            return riga(
                Messaggi::ErroreDelPasso(QStringLiteral("Errore durante ") + motore.Frase(), 0, errore));
        s.nelGiorno = true;
    }
    motore.EseguiPassaggi(rq);
    motore.ScriviUltimoAggiornamento(rq);
    motore.AvvisaPeriodiStampati(rq);
    if (s.nelGiorno) {
        s.nelGiorno = false;
        const bool ok = giorno ? TransCassa::ConfermaGiorno(*s.connessioni, s.conn, giorno, &errore)
                               : TransCassa::FineLotto(*s.simulazione, &errore);
        if (!ok)
            motore.Aggiungi(
                Messaggi::ErroreDelPasso(QStringLiteral("Errore durante ") + motore.Frase(), 0, errore));
    }
    return s.msgErr;
}

} // namespace IvaPerCassa

#include "CensimentoIva.h"

#include "CollocazioneIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DbLettura.h"
#include "ErroreIva.h"
#include "StatoIva.h"
#include "UtilComuni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace CensimentoIva
{

namespace
{
// The reasons that tell which engine takes a registration come first in its entry, as a definitive
// run's "not updated" follows them.
bool DellaCausale(Motivo m)
{
    return m == Motivo::CausaleAssente || m == Motivo::TipoRegistroNonValido ||
           m == Motivo::IvaPerCassaNonValida || m == Motivo::IvaPerCassaSenzaRegime;
}

// The line as its engine decides it: a cash-basis invoice that the ordinary update leaves to the
// cash-basis invoice pass is placed, or named, as that pass decides it.
DestinazioneIva::Destinazione DecidiPerMotore(const DestinazioneIva &destinazione, const RigaSelIva &r,
                                              DestinazioneIva::Richiesta rq)
{
    DestinazioneIva::Destinazione d = destinazione.Decidi(r, rq);
    if (d.tipo != DestinazioneIva::Destinazione::Tipo::AltroMotore || rq.cassa)
        return d;
    rq.cassa = true;
    return destinazione.Decidi(r, rq);
}

// A registration not VAT-updated as a check that decides what is updated reads it (a definitive run's
// census, the searches for what is not updated): a simulation's mark is a count, not an update, nor a
// state of its own, so the registration is decided, and named, as one whose state is none.
DestinazioneIva::Destinazione DecidiNonAggiornata(const DestinazioneIva &destinazione, const RigaSelIva &r,
                                                  DestinazioneIva::Richiesta rq)
{
    if (r.statoIva != StatoIva::Simulazione)
        return DecidiPerMotore(destinazione, r, rq);
    RigaSelIva senzaMarca = r;
    senzaMarca.statoIva.clear();
    return DecidiPerMotore(destinazione, senzaMarca, rq);
}

// Walks the lines a statement reads, ordered by registration, and hands each registration's entry on.
void Percorri(const QSqlDatabase &db, const QString &dove, const QVariantList &valori,
              const std::function<bool(const RigaSelIva &)> &prendi,
              const std::function<DestinazioneIva::Destinazione(const RigaSelIva &)> &decidi,
              const std::function<void(Raccolta &, const RigaSelIva &)> &fine)
{
    QSqlQuery q =
        DbIva::Esegui(db,
                      RigaSelIva::SelectFrom() + dove +
                          QStringLiteral(" ORDER BY MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva"),
                      valori);
    Raccolta raccolta;
    RigaSelIva prima;
    while (q.next()) {
        const RigaSelIva r = RigaSelIva::Leggi(q);
        if (!prendi(r))
            continue;
        if (raccolta.Iniziata() && !raccolta.Stessa(r))
            fine(raccolta, prima);
        if (!raccolta.Iniziata())
            prima = r;
        raccolta.Aggiungi(r, decidi(r));
    }
    if (q.lastError().isValid())
        throw ErroreIva::DaSql(q);
    if (raccolta.Iniziata())
        fine(raccolta, prima);
}
} // namespace

void NonAggiornata(Voce &v)
{
    const auto dopo =
        std::find_if(v.cause.begin(), v.cause.end(), [](const Causa &c) { return !DellaCausale(c.motivo); });
    v.cause.insert(dopo, {Motivo::NonAggiornata, QStringLiteral("non ha l'aggiornamento IVA"), {}});
}

namespace
{
// The registrations not VAT-updated that a condition takes, each decided as its engine decides it
// and named with what `dove` says of it after "non ha l'aggiornamento IVA" (nothing: not named).
void NominaNonAggiornate(DbConnessioni &dbc, const QString &conn, const DestinazioneIva::Regime &regime,
                         const std::function<CollocazioneIva::Condizione(DbDialetto::Motore)> &condizione,
                         const std::function<std::optional<QString>(const Voce &, const RigaSelIva &)> &dove,
                         const std::function<void(Voce &&)> &nomina)
{
    const QSqlDatabase db = dbc.DatabaseDao(conn);
    const CollocazioneIva::Condizione c = condizione(dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite));
    const DestinazioneIva destinazione(db, regime);
    const DestinazioneIva::Richiesta rq;
    Percorri(
        db,
        QStringLiteral(" WHERE ") +
            StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::NonAggiornata,
                                       DbDialetto::FormaIndicatore::Indice) +
            QStringLiteral(" AND ") + c.sql,
        c.valori, [](const RigaSelIva &) { return true; },
        [&](const RigaSelIva &r) { return DecidiNonAggiornata(destinazione, r, rq); },
        [&](Raccolta &raccolta, const RigaSelIva &r) {
            Voce v = raccolta.Chiudi();
            const std::optional<QString> testo = dove(v, r);
            if (!testo)
                return;
            NonAggiornata(v);
            v.cause.insert(std::find_if(v.cause.begin(), v.cause.end(),
                                        [](const Causa &c) { return c.motivo == Motivo::NonAggiornata; }) +
                               1,
                           {Motivo::NonAggiornata, *testo, {}});
            nomina(std::move(v));
        });
}
} // namespace

QString NomeDocumento(qint64 numReg, int anno, const QString &pref, const QString &numero)
{
    QString testo = QStringLiteral("Reg.Nr. %1 Anno %2").arg(numReg).arg(anno);
    if (!numero.isEmpty())
        testo += QStringLiteral(", protocollo ") +
                 (pref.isEmpty() || pref == u"." ? numero : UtilComuni::ValoreVisibile(pref) + u'/' + numero);
    return testo;
}

bool Voce::Ha(Motivo m) const
{
    return std::any_of(cause.begin(), cause.end(), [m](const Causa &c) { return c.motivo == m; });
}

QString Voce::Testo() const
{
    if (!documento.isEmpty())
        return documento + QStringLiteral(": ") + DestinazioneIva::Testi(cause);
    QString testo = QStringLiteral("Reg.Nr. %1 Anno %2").arg(numReg).arg(anno);
    if (!tipoReg.isEmpty())
        testo += QStringLiteral(" registro \"%1\"").arg(tipoReg);
    if (tipoReg.isEmpty() && pref.isEmpty() && !causale.isEmpty())
        testo += QStringLiteral(" causale \"%1\": ").arg(causale);
    else
        testo += QStringLiteral(" prefisso \"%1\": ").arg(UtilComuni::ValoreVisibile(pref));
    return testo + DestinazioneIva::Testi(cause);
}

bool Raccolta::Stessa(const RigaSelIva &r) const
{
    return m_iniziata && r.anno == m_voce.anno && r.numReg == m_voce.numReg;
}

void Raccolta::Aggiungi(const RigaSelIva &r, const DestinazioneIva::Destinazione &d)
{
    if (!m_iniziata) {
        m_iniziata = true;
        m_voce.anno = r.anno;
        m_voce.numReg = r.numReg;
        m_voce.tipoReg = r.causaleTrovata ? r.tipoReg : QString();
        m_voce.pref = r.preProt;
        m_voce.aggiornata = DestinazioneIva::Aggiornata(r.statoIva);
        m_voce.annoIva = d.anno;
        m_voce.mese = d.mese;
        m_voce.attivita = d.attivita;
        m_voce.dataReg = r.dataReg;
    }
    if (d.tipo == DestinazioneIva::Destinazione::Tipo::AltroMotore)
        m_altroMotore = true;
    if (!r.iva.isEmpty() && std::none_of(m_voce.codici.begin(), m_voce.codici.end(), [&r](const QString &c) {
            return DbDialetto::StessaChiave(c, r.iva);
        }))
        m_voce.codici << r.iva;
    for (const Causa &c : d.motivi)
        if (std::none_of(m_voce.cause.begin(), m_voce.cause.end(),
                         [&c](const Causa &altra) { return altra.testo == c.testo; }))
            m_voce.cause.append(c);
}

Voce Raccolta::Chiudi()
{
    Voce v = std::move(m_voce);
    m_voce = Voce();
    m_iniziata = false;
    m_altroMotore = false;
    // The codes the table lacks, in one reason.
    QStringList assenti;
    for (const Causa &c : v.cause)
        if (c.motivo == Motivo::CodiceIvaAssente)
            assenti << QLatin1Char('"') + c.codice + QLatin1Char('"');
    if (assenti.size() > 1) {
        const auto primo = std::find_if(v.cause.begin(), v.cause.end(),
                                        [](const Causa &c) { return c.motivo == Motivo::CodiceIvaAssente; });
        primo->testo = QStringLiteral("i codici IVA %1 non sono nella tabella dei codici IVA")
                           .arg(assenti.join(QStringLiteral(", ")));
        v.cause.erase(std::remove_if(std::next(primo), v.cause.end(),
                                     [](const Causa &c) { return c.motivo == Motivo::CodiceIvaAssente; }),
                      v.cause.end());
    }
    return v;
}

void Elenco::Aggiungi(Voce v)
{
    // A whole year under a renamed prefix would make the text endless: the first ones say where to
    // look.
    constexpr std::size_t Mostrate = 20;
    if (m_prime.size() < Mostrate)
        m_prime.push_back(std::move(v));
    ++m_numero;
}

QString Elenco::Testo() const
{
    QStringList righe;
    for (const Voce &v : m_prime)
        righe << v.Testo();
    if (m_numero > m_prime.size())
        righe << QStringLiteral("e altre %1").arg(m_numero - m_prime.size());
    return righe.join(QStringLiteral("\r\n"));
}

void SenzaDatiDellaLiquidazione(Voce &v, qint16 anno, const QString &attivita)
{
    if (v.annoIva == anno && DbDialetto::StessaChiave(v.attivita, attivita))
        v.cause.removeIf([](const Causa &c) { return c.motivo == Motivo::AnnoSenzaLiquidazione; });
}

QString DiLiquidazione(DbConnessioni &dbc, const QString &conn, qint16 anno, int meseDa, int meseA,
                       const QString &attivita, bool definitiva, const DestinazioneIva::Regime &regime,
                       const std::function<void(Voce &&)> &nomina)
{
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        const DestinazioneIva destinazione(db, regime);
        // The settlement counts what is there: closed periods and rates are the update's matter. A
        // definitive run names a registration not updated with what stops its update, a rate among it.
        const DestinazioneIva::Richiesta rq{false, false, false};
        const DestinazioneIva::Richiesta daAggiornare{false, false, true};
        const CollocazioneIva::Mesi mesi = CollocazioneIva::Mesi::DellAnno(anno, meseDa, meseA);
        const QDate inizio = mesi.PrimoGiorno();
        const QDate fine = mesi.UltimoGiorno();
        const auto delPeriodo = [&](const QDate &d) { return d.isValid() && d >= inizio && d <= fine; };
        const auto decidi = [&](const RigaSelIva &r) {
            return definitiva && !DestinazioneIva::Aggiornata(r.statoIva)
                       ? DecidiNonAggiornata(destinazione, r, daAggiornare)
                       : DecidiPerMotore(destinazione, r, rq);
        };
        const auto chiudi = [&](Raccolta &raccolta, const RigaSelIva &prima) {
            const bool valida = raccolta.Valida();
            Voce v = raccolta.Chiudi();
            // The month the rule places it in; one without a destination the period names besides
            // by its date, or, without a date and in no month, by its year.
            const CollocazioneIva::Mese mese =
                CollocazioneIva::Di(prima.annoIva, prima.periodoIva, prima.dataReg);
            const bool sua =
                (mese.Valido() && mesi.Contiene(mese)) ||
                (!valida && (delPeriodo(prima.dataReg) ||
                             (!prima.dataReg.isValid() && !mese.Valido() &&
                              CollocazioneIva::AnnoSenzaData(prima.annoIva, prima.anno) == anno)));
            if (!sua)
                return;
            // Another of the company's activities settles it.
            if (!v.attivita.isEmpty() && !DbDialetto::StessaChiave(v.attivita, attivita))
                return;
            SenzaDatiDellaLiquidazione(v, anno, attivita);
            if (definitiva && !v.aggiornata && !v.Ha(Motivo::StatoNonValido))
                NonAggiornata(v);
            if (!v.cause.isEmpty())
                nomina(std::move(v));
        };
        const auto tutte = [](const RigaSelIva &) { return true; };
        // The period's lines grow with the company: read on a connection of their own where the
        // server's driver would hold them whole in memory.
        const DbLettura lettura(dbc, conn);
        // The period's days on the date index; those its own VAT year or month places in it, on
        // their index; those without a date that no month holds, by their year.
        Percorri(lettura.Db(),
                 QStringLiteral(" WHERE ") +
                     DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), true, true),
                 {inizio, fine}, tutte, decidi, chiudi);
        const CollocazioneIva::Condizione proprio = CollocazioneIva::ProprioPeriodoNei(motore, mesi);
        Percorri(
            lettura.Db(), QStringLiteral(" WHERE ") + proprio.sql, proprio.valori,
            [&](const RigaSelIva &r) { return !delPeriodo(r.dataReg); }, decidi, chiudi);
        const CollocazioneIva::Condizione senzaData = CollocazioneIva::SenzaDataNegliAnni(motore, anno, anno);
        Percorri(lettura.Db(), QStringLiteral(" WHERE ") + senzaData.sql, senzaData.valori, tutte, decidi,
                 chiudi);
        return {};
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la ricerca delle registrazioni del periodo"));
    }
}

QString NonAggiornatePrima(DbConnessioni &dbc, const QString &conn, qint16 anno, int mese,
                           const DestinazioneIva::Regime &regime, const std::function<void(Voce &&)> &nomina)
{
    try {
        NominaNonAggiornate(
            dbc, conn, regime,
            [&](DbDialetto::Motore motore) {
                return CollocazioneIva::Nei(motore, mese > 1 ? CollocazioneIva::Mesi::FinoA(anno, mese - 1)
                                                             : CollocazioneIva::Mesi::FinoA(anno - 1, 12));
            },
            [](const Voce &, const RigaSelIva &r) -> std::optional<QString> {
                const CollocazioneIva::Mese luogo = CollocazioneIva::Di(r.annoIva, r.periodoIva, r.dataReg);
                return CollocazioneIva::PerProprioPeriodo(r.annoIva, r.periodoIva)
                           ? QStringLiteral("periodo IVA %1/%2").arg(luogo.mese).arg(luogo.anno)
                           : QStringLiteral("registrata il %1")
                                 .arg(r.dataReg.toString(QStringLiteral("dd/MM/yyyy")));
            },
            nomina);
        return {};
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la ricerca delle registrazioni non aggiornate"));
    }
}

QString DiAltreAttivita(DbConnessioni &dbc, const QString &conn, qint16 anno, int meseDa, int meseA,
                        const QString &attivita, const DestinazioneIva::Regime &regime,
                        const std::function<void(Voce &&)> &nomina)
{
    try {
        NominaNonAggiornate(
            dbc, conn, regime,
            [&](DbDialetto::Motore motore) {
                return CollocazioneIva::Nei(motore, CollocazioneIva::Mesi::DellAnno(anno, meseDa, meseA));
            },
            [&](const Voce &v, const RigaSelIva &r) -> std::optional<QString> {
                // One that names no activity is the period's own census's.
                if (v.attivita.isEmpty() || DbDialetto::StessaChiave(v.attivita, attivita))
                    return std::nullopt;
                return QStringLiteral("è dell'attività IVA \"%1\"").arg(v.attivita) +
                       (r.ivaPerCassa == u"S" ? QStringLiteral(", con IVA per cassa") : QString());
            },
            nomina);
        return {};
    } catch (const ErroreIva &e) {
        return e.DelPasso(QStringLiteral("Errore durante la ricerca delle registrazioni non aggiornate"));
    }
}

QString IncassiNonAggiornati(DbConnessioni &dbc, const QString &conn, const QDate &fino,
                             const DestinazioneIva::Regime &regime,
                             const std::function<void(Voce &&)> &nomina)
{
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        const QString dataPag =
            QStringLiteral("COALESCE(%1, %2)")
                .arg(DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataIncasso")),
                     DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg")));
        QString sql =
            QStringLiteral("SELECT MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.Causale, ") + dataPag +
            QStringLiteral(" FROM MovPnTes WHERE ") +
            StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::NonAggiornata,
                                       DbDialetto::FormaIndicatore::Indice) +
            QStringLiteral(" AND EXISTS (SELECT MovPnDett.Anno FROM MovPnDett WHERE MovPnDett.Anno ="
                           " MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg AND ") +
            // As the search for the first day not updated takes them: a flag neither blank nor "N" is
            // the cash-basis engine's, which names one that is not "S" either.
            DbDialetto::IndicatoreFuori(QStringLiteral("MovPnDett.IvaPerCassa"),
                                        {QString(), QStringLiteral("N")},
                                        DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(") AND NOT EXISTS (SELECT MovPnIva.Anno FROM MovPnIva WHERE MovPnIva.Anno ="
                           " MovPnTes.Anno AND MovPnIva.NumReg = MovPnTes.NumReg) AND ") +
            dataPag + QStringLiteral(" <= ?");
        QVariantList valori{fino};
        if (regime.fineIvaCassa.isValid()) {
            sql += QStringLiteral(" AND ") + dataPag + QStringLiteral(" <= ?");
            valori << regime.fineIvaCassa;
        }
        sql += QStringLiteral(" ORDER BY MovPnTes.Anno, MovPnTes.NumReg");
        QSqlQuery q = DbIva::Esegui(db, sql, valori);
        while (q.next()) {
            Voce v;
            v.anno = static_cast<qint16>(q.value(0).toInt());
            v.numReg = q.value(1).toInt();
            v.causale = DbIva::ATesto(q.value(2));
            NonAggiornata(v);
            v.cause.append({Motivo::NonAggiornata,
                            QStringLiteral("incasso o pagamento con IVA per cassa del %1")
                                .arg(DbIva::AData(q.value(3)).toString(QStringLiteral("dd/MM/yyyy"))),
                            {}});
            nomina(std::move(v));
        }
        if (q.lastError().isValid())
            throw ErroreIva::DaSql(q);
        return {};
    } catch (const ErroreIva &e) {
        return e.DelPasso(
            QStringLiteral("Errore durante la ricerca degli incassi e pagamenti non aggiornati"));
    }
}

} // namespace CensimentoIva

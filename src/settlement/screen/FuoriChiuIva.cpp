// The registrations of the period that the run would not count, looked for before a definitive run
// writes anything and after a trial's simulation: each line's destination (DestinazioneIva), the
// same the VAT update writes through, or the reasons it has none.
#include "frmChiuIva.h"

#include "CensimentoIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"

#include <QSqlQuery>
#include <map>
#include <set>
#include <tuple>

namespace
{

// The progressives of the settlement's periods that no settlement reads, whatever registration wrote
// them: a key whose book is not in the year's books or names none of the company's activities, or whose
// VAT code the table lacks, by the joins of the settlement's totals (the key rule of DbDialetto). A
// trial copies only the progressives its totals read, so these are the real ones.
struct NonLetti {
    std::set<std::tuple<QString, QString, QString>> chiavi; // kind, prefix, code (DbDialetto::ChiaveDi)
    QStringList testi;
};

// The progressives whose year or period no settlement can read: on the embedded database a text ('', a
// word) kept in the key (or a month beyond 1 to 12), which every settlement's "Anno = ? AND Periodo = ?"
// passes over. Rows of the year with such a period, and rows of any year whose year is no year. Both
// ranges run on the key's index.
void ChiaviNonLette(DbConnessioni &dbc, const QString &conn, qint16 anno, NonLetti &n)
{
    for (const char *tabella : {"IvaProg", "IvaProgPeriod"}) {
        const bool prog = qstrcmp(tabella, "IvaProg") == 0;
        const QString chiave =
            prog ? QStringLiteral("P.TipoReg, P.Pref, P.Iva") : QStringLiteral("P.DitAttivita");
        QSqlQuery q = DbIva::Esegui(dbc.DatabaseDao(conn),
                                    QStringLiteral("SELECT %1, P.Anno, P.Periodo FROM %2 P"
                                                   " WHERE (P.Anno = ? AND (P.Periodo < 1 OR P.Periodo > 12))"
                                                   " OR P.Anno < 1 OR P.Anno > 9999 ORDER BY %1")
                                        .arg(chiave, QLatin1String(tabella)),
                                    {anno});
        const int colonne = prog ? 3 : 1;
        while (q.next()) {
            const QVariant a = q.value(colonne), p = q.value(colonne + 1);
            const bool annoLetto = a.toString().trimmed() == QString::number(anno);
            const QString perche = annoLetto
                                       ? QStringLiteral("il periodo '%1' non è un mese").arg(DbIva::ATesto(p))
                                       : QStringLiteral("l'anno '%1' non è un anno").arg(DbIva::ATesto(a));
            if (prog)
                n.testi << QStringLiteral("registro \"%1\" prefisso \"%2\" codice IVA \"%3\": %4")
                               .arg(DbIva::ATesto(q.value(0)), DbIva::ATesto(q.value(1)),
                                    DbIva::ATesto(q.value(2)), perche);
            else
                n.testi << QStringLiteral("corrispettivi da ventilare dell'attività \"%1\": %2")
                               .arg(DbIva::ATesto(q.value(0)), perche);
        }
    }
}

NonLetti ProgressiviNonLetti(DbConnessioni &dbc, const QString &conn, const QString &tabella, qint16 anno,
                             int periodoDa, int periodoA, QString &errore)
{
    NonLetti n;
    try {
        QSqlQuery q = DbIva::Esegui(
            dbc.DatabaseDao(conn),
            QStringLiteral(
                "SELECT DISTINCT P.TipoReg, P.Pref, P.Iva, L.Pref, D.DitAttivita, T.Iva FROM %1 P"
                " LEFT JOIN LibriIva L ON L.Anno = P.Anno AND L.TipoReg = P.TipoReg AND L.Pref = P.Pref"
                " LEFT JOIN DitAttivita D ON D.DitAttivita = L.Attivita"
                " LEFT JOIN TabIva T ON T.Iva = P.Iva"
                " WHERE P.Anno = ? AND P.Periodo >= ? AND P.Periodo <= ?"
                " AND (L.Pref IS NULL OR D.DitAttivita IS NULL OR T.Iva IS NULL)"
                " ORDER BY P.TipoReg, P.Pref, P.Iva")
                .arg(tabella),
            {anno, periodoDa, periodoA});
        while (q.next()) {
            const QString tipo = DbIva::ATesto(q.value(0));
            const QString pref = DbIva::ATesto(q.value(1));
            const QString codice = DbIva::ATesto(q.value(2));
            n.chiavi.insert(
                {DbDialetto::ChiaveDi(tipo), DbDialetto::ChiaveDi(pref), DbDialetto::ChiaveDi(codice)});
            const QString perche =
                q.value(3).isNull()
                    ? QStringLiteral("manca il registro IVA nel %1").arg(anno)
                    : (q.value(4).isNull()
                           ? QStringLiteral("il registro IVA non indica un'attività della ditta")
                           : QStringLiteral("il codice IVA non è nella tabella dei codici IVA"));
            n.testi << QStringLiteral("registro \"%1\" prefisso \"%2\" codice IVA \"%3\": %4")
                           .arg(tipo, pref, codice, perche);
        }
        ChiaviNonLette(dbc, conn, anno, n);
    } catch (const ErroreIva &e) {
        errore = e.DelPasso(QStringLiteral("Errore durante la ricerca dei progressivi IVA del periodo"));
    }
    return n;
}

bool ConProgressiviNonLetti(const CensimentoIva::Voce &v, const NonLetti &n)
{
    for (const QString &codice : v.codici)
        if (n.chiavi.count({DbDialetto::ChiaveDi(v.tipoReg), DbDialetto::ChiaveDi(v.pref),
                            DbDialetto::ChiaveDi(codice)}))
            return true;
    return false;
}

} // namespace

std::pair<int, int> frmChiuIva::MesiPeriodo() const
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    if (p.Annuale() || !m_stato.mtDataIniPer.isValid() || !m_stato.mtDataFinPer.isValid())
        return {1, 12};
    return {m_stato.mtDataIniPer.month(), m_stato.mtDataFinPer.month()};
}

DestinazioneIva::Regime frmChiuIva::RegimeIvaCassa() const
{
    return DestinazioneIva::Regime::DaParametri(m_stato.msIvaCassaAttiva,
                                                m_ctx.Param(QStringLiteral("CoGe.IvaPerCassaA")));
}

bool frmChiuIva::ControllaRegistrazioniFuori()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const bool definitiva = p.tipoElab == ChiuIva::TipoElab::Esecuzione;
    const auto [meseDa, meseA] = MesiPeriodo();
    CensimentoIva::Elenco fuori;
    std::vector<CensimentoIva::Voce> aggiornate;
    std::set<std::pair<qint16, qint32>> nominate;
    QString errore =
        CensimentoIva::DiLiquidazione(*m_ctx.db, m_ctx.conn, p.anno, meseDa, meseA, p.attivita, definitiva,
                                      RegimeIvaCassa(), [&](CensimentoIva::Voce &&v) {
                                          nominate.insert({v.anno, v.numReg});
                                          // A trial tells apart those its figures may hold as their update
                                          // wrote them; they are few.
                                          if (!definitiva && v.aggiornata)
                                              aggiornate.push_back(std::move(v));
                                          else
                                              fuori.Aggiungi(std::move(v));
                                      });
    if (!errore.isEmpty()) {
        Msg(errore);
        return false;
    }
    if (definitiva && !fuori.Vuoto()) {
        Msg(QStringLiteral(
                "Chiusura IVA non eseguita: queste registrazioni del periodo non entrerebbero, o non"
                " per intero, nella chiusura:\r\n") +
            fuori.Testo() +
            QStringLiteral("\r\nCorreggerle e ripetere la chiusura (di una registrazione già aggiornata che"
                           " cambia registro, periodo o codici IVA va prima tolto l'aggiornamento IVA)."));
        return false;
    }

    // The progressives of the period that no settlement's join reads: a definitive run stops on them,
    // whatever registration wrote them; the trial's figures hold the updated registrations where their
    // update wrote them, out when that is where their book or code now has such progressives.
    const int periodoDa = p.Annuale() ? 1 : p.periodo;
    const int periodoA = p.Annuale() ? 12 : p.periodo;
    const NonLetti nonLetti = ProgressiviNonLetti(*m_ctx.db, m_ctx.conn, QStringLiteral("IvaProg"), p.anno,
                                                  periodoDa, periodoA, errore);
    if (!errore.isEmpty()) {
        Msg(errore);
        return false;
    }
    if (definitiva) {
        if (nonLetti.testi.isEmpty())
            return true;
        Msg(QStringLiteral(
                "Chiusura IVA non eseguita: questi progressivi IVA del periodo non entrano in nessuna"
                " liquidazione IVA:\r\n") +
            nonLetti.testi.join(QStringLiteral("\r\n")) +
            QStringLiteral(
                "\r\nRipristinare il registro IVA o il codice IVA che manca, o togliere l'aggiornamento"
                " IVA delle registrazioni che li hanno scritti, e ripetere la chiusura."));
        return false;
    }
    // Without a date, its progressives count and what the date ranges read (the margin scheme) does not.
    CensimentoIva::Elenco comeScritte, inParte;
    for (CensimentoIva::Voce &v : aggiornate) {
        if (ConProgressiviNonLetti(v, nonLetti))
            fuori.Aggiungi(std::move(v));
        else if (v.Ha(CensimentoIva::Motivo::DataNonValida))
            inParte.Aggiungi(std::move(v));
        else
            comeScritte.Aggiungi(std::move(v));
    }
    QStringList testi;
    if (!fuori.Vuoto())
        testi << QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di prova,"
                                " le cui cifre non sono esatte:\r\n") +
                     fuori.Testo();
    if (!comeScritte.Vuoto())
        testi << QStringLiteral(
                     "Queste registrazioni del periodo, già aggiornate, sono nelle cifre della chiusura"
                     " di prova come le ha scritte l'aggiornamento IVA, con il registro IVA, il periodo"
                     " e i codici IVA di allora, ma la chiusura definitiva si fermerebbe:\r\n") +
                     comeScritte.Testo();
    // The simulated range may reach back into other periods: what its update left out there is in no
    // settlement's figures either.
    CensimentoIva::Elenco altrove;
    for (CensimentoIva::Voce v : m_fuoriSimulazione) {
        CensimentoIva::SenzaDatiDellaLiquidazione(v, p.anno, p.attivita);
        if (!v.cause.isEmpty() && !nominate.count({v.anno, v.numReg}))
            altrove.Aggiungi(std::move(v));
    }
    if (!altrove.Vuoto())
        testi << QStringLiteral(
                     "Queste registrazioni dell'aggiornamento IVA simulato, di altri periodi, non entrano"
                     " in nessuna liquidazione IVA:\r\n") +
                     altrove.Testo();
    if (!inParte.Vuoto())
        testi << QStringLiteral(
                     "Queste registrazioni del periodo sono senza data di registrazione: la chiusura di"
                     " prova non le conta per intero e le sue cifre possono non essere esatte:\r\n") +
                     inParte.Testo();
    if (!nonLetti.testi.isEmpty())
        testi << QStringLiteral("Questi progressivi IVA del periodo non entrano nelle cifre della chiusura di"
                                " prova:\r\n") +
                     nonLetti.testi.join(QStringLiteral("\r\n"));
    if (!testi.isEmpty())
        Msg(testi.join(QStringLiteral("\r\n")));
    return true;
}

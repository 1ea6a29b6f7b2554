/*
 * Adds VAT amounts to four tables of progressives held in memory. Aggiorna passes one line through
 * the steps its destination asks for, while AggiornaPdcProgIva takes the totals of a whole
 * registration, finds their account with PartitaDi and adds them to its row and to the rows of its
 * joint holders. OstacoliPdcProgIva makes the same lookups without adding anything, so that a run
 * can learn beforehand what would stop it. The sums stay in memory until Scrivi, and Dimentica
 * lets the rows go. Account and holding lookups are cached for the life of the object.
 */
#include "ProgressiviIva.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoIndicatori.h"
#include "ErroreIva.h"
#include "RegoleIvaProg.h"
#include "RigheMancanti.h"

namespace
{
// Somma addresses these columns by position, through ColPdc: a name added, removed or moved here
// needs the same change there.
const QStringList ColonnePdc = {"Imponibile",
                                "Imposta",
                                "Esente",
                                "NumFat",
                                "CFImpon",
                                "CFImposta",
                                "CFEsente",
                                "CFNonImpon",
                                "CFImpNonEsposto",
                                "FornImpSenzaSepDic",
                                "ImponRifAnnoPrec",
                                "ImpostaRifAnnoPrec",
                                "EsenteRifAnnoPrec",
                                "NonImponRifAnnoPrec",
                                "ImpNonEspostoRifAnnoPrec",
                                "FornImpSenzaSepDicAnnoPrec"};
// The last six must stay in the order of the six from pCFImpon on, because AggiornaPdcProgIvaDett
// reaches them by a fixed distance.
enum ColPdc {
    pImponibile,
    pImposta,
    pEsente,
    pNumFat,
    pCFImpon,
    pCFImposta,
    pCFEsente,
    pCFNonImpon,
    pCFImpNonEsposto,
    pFornImpSenzaSepDic,
    pImponRifAnnoPrec,
    pImpostaRifAnnoPrec,
    pEsenteRifAnnoPrec,
    pNonImponRifAnnoPrec,
    pImpNonEspostoRifAnnoPrec,
    pFornImpSenzaSepDicAnnoPrec
};

// Each text once.
void Aggiungi(QStringList &testi, const QString &testo)
{
    if (!testi.contains(testo))
        testi << testo;
}

QSqlQuery &Preparata(std::optional<QSqlQuery> &q, const QSqlDatabase &db, const QString &sql)
{
    // Prepared at the first use and handed back as it is afterwards: sql is not looked at again,
    // so each optional must belong to one statement text. Callers finish() the query after reading
    // it, ready for the next binding.
    if (!q) {
        q.emplace(db);
        q->setForwardOnly(true);
        DbIva::Prepara(*q, sql);
    }
    return *q;
}

// The kind of an account that the totals are filed under, read as their key reads it: one no reading
// places would file them under a key of its own, apart from the account's other totals. Such a kind
// adds its words to ignoti.
QString TipoConto(const ElencoIndicatori::Colonna &c, const QString &valore, const QString &riga,
                  QStringList &ignoti)
{
    const std::optional<QString> letto = ElencoIndicatori::Leggi(c, valore);
    if (!letto) {
        // The unreadable kind is noted and its stored text returned, so that the caller can go on
        // and collect further obstacles. Both writing paths call Ferma before they file anything
        // under it.
        Aggiungi(ignoti, ElencoIndicatori::NonPrevisto(c, valore, riga) +
                             QStringLiteral(": correggerlo e ripetere l'aggiornamento"));
        return valore;
    }
    return *letto;
}

} // namespace

// The key columns listed here fix the order of the values given to Trova. Mind that m_period has
// the activity before the period and m_plafond the period before the activity. stato is kept by
// reference and must outlive this object.
ProgressiviIva::ProgressiviIva(const StatoRunIva &stato)
    : m_stato(stato), m_prog(stato.db, stato.tabIvaProg, {"Anno", "Iva", "TipoReg", "Pref", "Periodo"},
                             RegoleIvaProg::NomiColonne()),
      m_period(stato.db, stato.tabIvaProgPeriod, {"Anno", "DitAttivita", "Periodo"}, {"IncassiDaVent"}),
      m_plafond(stato.db, QStringLiteral("Plafond"), {"Anno", "Periodo", "DitAttivita"}, {"PlafondUtil"}),
      m_pdc(stato.db, QStringLiteral("PdcProgIva"),
            {"Anno", "PartTipo", "CoPartGruppo", "CoPartMastro", "CoPartConto", "CliCoint"}, ColonnePdc,
            {"NumFat"})
{
    // 1 and 5 are the positions of PartTipo and CliCoint in the key above, counted from 0.
    m_pdc.IndicatoriNellaChiave({{1, &ElencoIndicatori::Di("PdcProgIva", "PartTipo")},
                                 {5, &ElencoIndicatori::Di("PdcProgIva", "CliCoint")}});
}

void ProgressiviIva::ControllaPdcProgIva(qint16 finoAnno)
{
    m_pdc.ControllaIndicatori(QStringLiteral("Anno <= ?"), {finoAnno});
}

void ProgressiviIva::Aggiorna(const RigaSelIva &r, const DestinazioneIva::Destinazione &d, bool cassa)
{
    // Q_ASSERT is compiled out of release builds, so the caller has to make sure the destination
    // is valid.
    Q_ASSERT(d.Valida());
    AggiornaIvaProg(r, d, cassa);
    AggiornaIncassiDaVent(r, d);
    AggiornaVentilazSpec(r, d);
    AggiornaPlafond(r, d);
}

void ProgressiviIva::AggiornaIvaProg(const RigaSelIva &r, const DestinazioneIva::Destinazione &d, bool cassa)
{
    if (d.tipo != DestinazioneIva::Destinazione::Tipo::Progressivo)
        return;
    // Under the keys of the book and of the code as the tables store them: the settlement's joins
    // find the row whatever the line's own text.
    TabellaProgressivi::Riga *riga = m_prog.Trova({d.anno, d.codice, d.tipoReg, d.pref, d.periodo}, true);
    // Ripartisci decides which columns the line feeds; a column it gives no amount for is left
    // untouched.
    const RegoleIvaProg::Importi importi = RegoleIvaProg::Ripartisci(r, cassa);
    for (int c = 0; c < RegoleIvaProg::NumColonne; ++c)
        if (importi[c])
            m_prog.Somma(*riga, c, *importi[c], m_stato.piu, m_stato.numDecMon);
}

void ProgressiviIva::AggiornaIncassiDaVent(const RigaSelIva &r, const DestinazioneIva::Destinazione &d)
{
    // A destination has one tipo, so a line feeds either this table or its own row in
    // AggiornaIvaProg, never both. The row is that of the activity and period, without book or
    // code.
    if (d.tipo != DestinazioneIva::Destinazione::Tipo::IncassiDaVentilare)
        return;
    TabellaProgressivi::Riga *riga = m_period.Trova({d.anno, d.attivita, d.periodo}, true);
    m_period.Somma(*riga, 0, r.imponibileNetto(), m_stato.piu, m_stato.numDecMon);
}

void ProgressiviIva::AggiornaVentilazSpec(const RigaSelIva &r, const DestinazioneIva::Destinazione &d)
{
    // Does not depend on d.tipo, so it can add to either of the two steps before it. The amount
    // goes to a second row of the same book and period, under the special code, in the
    // BaseVentilaz column alone; a zero amount does not even look the row up.
    if (d.codVentSpec.isEmpty() || r.impVentilazione.eZero())
        return;
    TabellaProgressivi::Riga *riga =
        m_prog.Trova({d.anno, d.codVentSpec, d.tipoReg, d.pref, d.periodo}, true);
    m_prog.Somma(*riga, RegoleIvaProg::BaseVentilaz, r.impVentilazione, m_stato.piu, m_stato.numDecMon);
}

void ProgressiviIva::AggiornaPlafond(const RigaSelIva &r, const DestinazioneIva::Destinazione &d)
{
    if (d.plafond != u"S")
        return;
    // Both the destination and the line must say "S", and the register must be of kind "A". The
    // simulation test is made here because the other steps of Aggiorna run in simulations too.
    if (r.aggPlafond != u"S" || m_stato.simula || !DbDialetto::StessaChiave(d.tipoReg, QStringLiteral("A")))
        return;
    // With "D" the document's year and period count, otherwise those of the destination. A
    // document dated December 2023 and registered in January 2024 then uses the 2023 plafond under
    // "D".
    const bool perDocumento = m_stato.plafPeriodoDa.compare(u"D", Qt::CaseInsensitive) == 0;
    const qint16 anno = perDocumento ? r.annoDataDoc : d.anno;
    const qint16 periodo = perDocumento ? d.periodoDoc : d.periodo;
    // With false the lookup may come back empty. The row of the period is tried first, then the
    // year's row with period 0; when neither exists the amount is not recorded and no error is
    // raised.
    TabellaProgressivi::Riga *riga = m_plafond.Trova({anno, periodo, d.attivita}, false);
    if (!riga)
        riga = m_plafond.Trova({anno, 0, d.attivita}, false);
    if (riga)
        m_plafond.Somma(*riga, 0, r.imponibileNetto(), m_stato.piu, m_stato.numDecMon);
}

// nullopt means that the account is not in the chart, an empty text that it is there without a
// joint holding. Callers treat the first as an obstacle and the second as normal.
std::optional<QString> ProgressiviIva::Cointest(const QString &gruppo, const QString &mastro,
                                                const QString &conto)
{
    // The separator keeps different accounts apart: group "1" with mastro "23" and group "12" with
    // mastro "3" would otherwise both begin with "123".
    const QString chiave = (gruppo + QChar(0x1f) + mastro + QChar(0x1f) + conto).toUpper();
    auto it = m_cointest.constFind(chiave);
    if (it != m_cointest.constEnd())
        return *it;
    QSqlQuery &q = Preparata(m_qCointest, m_stato.db,
                             QStringLiteral("SELECT Cointest FROM PianoConti"
                                            " WHERE Gruppo = ? AND Mastro = ? AND Conto = ?"));
    q.bindValue(0, gruppo);
    q.bindValue(1, mastro);
    q.bindValue(2, conto);
    DbIva::Esegui(q);
    std::optional<QString> risultato;
    if (q.next())
        risultato = DbIva::ATesto(q.value(0)).trimmed();
    q.finish();
    // A missing account is cached too, so later registrations on it do not query again.
    m_cointest.insert(chiave, risultato);
    return risultato;
}

QList<ProgressiviIva::Membro> ProgressiviIva::Membri(const QString &cointest, Ostacoli &o)
{
    // The cache holds the members as stored, with their kinds unread. The left join keeps a member
    // whose account is missing from the chart: its PianoConti.Conto comes back null and trovato
    // becomes false.
    const QString chiave = cointest.toUpper();
    auto it = m_membri.constFind(chiave);
    if (it == m_membri.constEnd()) {
        // A member's account looked up in the chart as the holding's join compares it.
        QSqlQuery &q = Preparata(
            m_qMembri, m_stato.db,
            QStringLiteral("SELECT PdcCointDett.Gruppo, PdcCointDett.Mastro, PdcCointDett.Conto,"
                           " PianoConti.Tipo, PianoConti.Conto"
                           " FROM PdcCointTest"
                           " INNER JOIN PdcCointDett ON PdcCointTest.Cointest = PdcCointDett.Cointest"
                           " LEFT JOIN PianoConti ON PdcCointDett.Conto = PianoConti.Conto"
                           " AND PdcCointDett.Mastro = PianoConti.Mastro"
                           " AND PdcCointDett.Gruppo = PianoConti.Gruppo"
                           " WHERE PdcCointTest.Cointest = ?"
                           " ORDER BY PdcCointDett.Gruppo, PdcCointDett.Mastro, PdcCointDett.Conto"));
        q.bindValue(0, cointest);
        DbIva::Esegui(q);
        QList<Membro> membri;
        while (q.next())
            membri.append({DbIva::ATesto(q.value(3)), DbIva::ATesto(q.value(0)), DbIva::ATesto(q.value(1)),
                           DbIva::ATesto(q.value(2)), !q.value(4).isNull()});
        q.finish();
        it = m_membri.insert(chiave, membri);
    }
    // Read again at each registration, so that each names what it meets.
    QList<Membro> membri = *it;
    for (Membro &m : membri) {
        if (!m.trovato) {
            Aggiungi(o.mancanti, RigheMancanti::Compila(RigheMancanti::ContoSenzaTipo(
                                                            QStringLiteral("della cointestazione \"%4\"")),
                                                        {m.gruppo, m.mastro, m.conto, cointest}));
            // The member stays in the list without a usable kind; the note in o.mancanti makes
            // Ferma raise before its row is looked up.
            continue;
        }
        m.tipo =
            TipoConto(ElencoIndicatori::Di("PianoConti", "Tipo"), m.tipo,
                      QStringLiteral("del conto %1-%2-%3").arg(m.gruppo, m.mastro, m.conto), o.tipiIgnoti);
    }
    return membri;
}

std::optional<ProgressiviIva::Partita> ProgressiviIva::PartitaDi(const TotPdcProgIva &t, Ostacoli &o)
{
    static const QStringList causaliScritte = {"V", "A", "VS", "AS", "CV", "C"};
    // Totals of any other causal kind are not kept, and that is no obstacle: o stays as it was.
    if (!causaliScritte.contains(t.tipoCausale.toUpper()))
        return std::nullopt;

    Partita p{t.tipoPartita, t.gruppoPartita, t.mastroPartita, t.contoPartita, {}};
    // Group and account must both be filled in for the totals' own account to be used; a blank
    // mastro is accepted and looked up as it is.
    if (!p.gruppo.trimmed().isEmpty() && !p.conto.trimmed().isEmpty()) {
        const std::optional<QString> cointest = Cointest(p.gruppo, p.mastro, p.conto);
        if (!cointest) {
            Aggiungi(o.mancanti,
                     RigheMancanti::Compila(RigheMancanti::Conto(), {p.tipo, p.gruppo, p.mastro, p.conto}));
            return std::nullopt;
        }
        p.cointest = *cointest;
        return p;
    }
    // The lines name no account: the registration's first row's, looked up in the chart as the lines'.
    QSqlQuery &q =
        Preparata(m_qPrimaRiga, m_stato.db,
                  QStringLiteral("SELECT MovPnDett.TipoPartita, MovPnDett.GruppoPartita,"
                                 " MovPnDett.MastroPartita, MovPnDett.ContoPartita, PianoConti.Cointest,"
                                 " PianoConti.Conto"
                                 " FROM MovPnDett LEFT JOIN PianoConti"
                                 " ON MovPnDett.ContoPartita = PianoConti.Conto"
                                 " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                                 " AND MovPnDett.GruppoPartita = PianoConti.Gruppo"
                                 " WHERE MovPnDett.Anno = ? AND MovPnDett.NumReg = ?"
                                 " AND MovPnDett.RigReg = 1"));
    q.bindValue(0, t.anno);
    q.bindValue(1, t.numReg);
    DbIva::Esegui(q);
    // The values are copied out before finish() releases the row. The account counts as found by
    // PianoConti.Conto, not by Cointest, which may be null for an account that is in the chart.
    const bool letta = q.next();
    bool trovata = false;
    if (letta) {
        p.tipo = DbIva::ATesto(q.value(0));
        p.gruppo = DbIva::ATesto(q.value(1));
        p.mastro = DbIva::ATesto(q.value(2));
        p.conto = DbIva::ATesto(q.value(3));
        p.cointest = DbIva::ATesto(q.value(4)).trimmed();
        trovata = !q.value(5).isNull();
    }
    q.finish();
    // No first row, or one without an account: nothing to look up.
    if (!letta ||
        (p.gruppo.trimmed().isEmpty() && p.mastro.trimmed().isEmpty() && p.conto.trimmed().isEmpty()))
        return std::nullopt;
    if (!trovata) {
        Aggiungi(o.mancanti, RigheMancanti::Compila(RigheMancanti::Conto(QStringLiteral("della riga 1")),
                                                    {p.tipo, p.gruppo, p.mastro, p.conto}));
        return std::nullopt;
    }
    p.tipo = TipoConto(
        ElencoIndicatori::Di("MovPnDett", "TipoPartita"), p.tipo,
        QStringLiteral("della riga 1 della registrazione Reg.Nr. %1 Anno %2").arg(t.numReg).arg(t.anno),
        o.tipiIgnoti);
    return p;
}

ProgressiviIva::Ostacoli ProgressiviIva::OstacoliPdcProgIva(const TotPdcProgIva &t)
{
    Ostacoli o;
    const std::optional<Partita> p = PartitaDi(t, o);
    // The members themselves are not needed; the call is made for the words it adds to o.
    if (p && !p->cointest.isEmpty())
        Membri(p->cointest, o);
    return o;
}

void ProgressiviIva::Ferma(const Ostacoli &o)
{
    // Raised with number 0, as no driver code is involved; unknown kinds come first, then missing
    // rows, one to a line.
    if (!o.Nessuno())
        throw ErroreIva(0, (o.tipiIgnoti + o.mancanti).join(QStringLiteral("\r\n")));
}

void ProgressiviIva::AggiornaPdcProgIva(const TotPdcProgIva &t)
{
    Ostacoli o;
    const std::optional<Partita> p = PartitaDi(t, o);
    // Must come before the test of p: an empty p with obstacles is an error to raise, one without
    // them is a registration that files no totals.
    Ferma(o);
    if (!p)
        return;
    const QString &tipo = p->tipo, &gruppo = p->gruppo, &mastro = p->mastro, &conto = p->conto;

    const int dec = m_stato.numDecMon;
    TabellaProgressivi::Riga *rigaReg = m_pdc.Trova({t.annoDataReg, tipo, gruppo, mastro, conto, "N"}, true);
    // The amounts are summed as they come, with true whatever m_stato.piu says, while the document
    // count is a plain 1 that takes its direction from m_stato.piu and has no decimals.
    m_pdc.Somma(*rigaReg, pImponibile, t.imponibile, true, dec);
    m_pdc.Somma(*rigaReg, pImposta, t.imposta, true, dec);
    m_pdc.Somma(*rigaReg, pEsente, t.esente, true, dec);
    m_pdc.Somma(*rigaReg, pNumFat, Valuta::daUnita(1), m_stato.piu, 0);
    // Registered in 2024 with a document of 2023, the totals and the count above stay on the 2024
    // row, and the amounts in AggiornaPdcProgIvaDett go to the 2023 row. With equal years one row
    // takes them all.
    if (t.annoDataDoc == t.annoDataReg) {
        AggiornaPdcProgIvaDett(*rigaReg, t, p->cointest);
    } else {
        TabellaProgressivi::Riga *rigaDoc =
            m_pdc.Trova({t.annoDataDoc, tipo, gruppo, mastro, conto, "N"}, true);
        AggiornaPdcProgIvaDett(*rigaDoc, t, p->cointest);
    }
}

void ProgressiviIva::AggiornaPdcProgIvaDett(TabellaProgressivi::Riga &riga, const TotPdcProgIva &t,
                                            const QString &cointest)
{
    const int dec = m_stato.numDecMon;
    const std::pair<int, Valuta> lista[] = {{pCFImpon, t.cfImpon},
                                            {pCFImposta, t.cfImposta},
                                            {pCFEsente, t.cfEsente},
                                            {pCFNonImpon, t.cfNonImpon},
                                            {pCFImpNonEsposto, t.cfImpNonEsposto},
                                            {pFornImpSenzaSepDic, t.fornImpSenzaSepDic}};
    // The previous-year columns follow the list columns one for one.
    constexpr int scartoAnnoPrec = pImponRifAnnoPrec - pCFImpon;
    // With rifAnniPrec an amount goes into both groups of columns, not into one instead of the
    // other. The distance is 10 - 4 = 6, so cfImposta is added to column 5 and to column 11,
    // ImpostaRifAnnoPrec.
    auto aggiungi = [&](TabellaProgressivi::Riga &r) {
        if (t.rifAnniPrec)
            for (const auto &[colonna, importo] : lista)
                m_pdc.Somma(r, colonna + scartoAnnoPrec, importo, true, dec);
        for (const auto &[colonna, importo] : lista)
            m_pdc.Somma(r, colonna, importo, true, dec);
    };
    aggiungi(riga);
    if (cointest.isEmpty())
        return;
    // Taken from the row, not from t, so the holders' rows follow the year the caller chose, the
    // document's when the two differ.
    const QVariant anno = riga.chiave.at(0);
    Ostacoli o;
    const QList<Membro> membri = Membri(cointest, o);
    // The account's own row has already been summed in memory at this point, which is why the
    // obstacles have to be asked for before the writing starts.
    Ferma(o);
    // Each holder receives the full amounts, not a share, and only in the columns of lista. "S" in
    // the key keeps these rows apart from the "N" row the same account may have for its own
    // registrations.
    for (const Membro &m : membri) {
        TabellaProgressivi::Riga *membro =
            m_pdc.Trova({anno, m.tipo, m.gruppo, m.mastro, m.conto, "S"}, true);
        aggiungi(*membro);
    }
}

void ProgressiviIva::Scrivi()
{
    // The four tables are written one after the other, so a failure part way can leave the earlier
    // ones written; the caller's rollback has to undo them.
    m_prog.Scrivi();
    m_period.Scrivi();
    m_plafond.Scrivi();
    m_pdc.Scrivi();
}

void ProgressiviIva::Dimentica()
{
    // Sums not yet passed to Scrivi are lost here. m_cointest and m_membri are kept, so a change
    // to the chart or to the holdings during the life of this object is not seen for accounts
    // already looked up.
    m_prog.Dimentica();
    m_period.Dimentica();
    m_plafond.Dimentica();
    m_pdc.Dimentica();
}

/*
 * Keeps rows of a progressive table in memory, adds amounts to them and writes back the columns
 * that were touched. A caller gets a row from Trova, adds to it with Somma, saves with Scrivi and
 * empties the memory with Dimentica. Columns are known by position, and 64-bit masks tell which
 * hold whole numbers, which may not be Null and which were touched. Stored values that cannot be
 * read are noted at loading and raised as ErroreIva when an amount is to be added to them.
 */
#include "TabellaProgressivi.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoValori.h"
#include "ErroreIva.h"

#include <QVariant>
#include <algorithm>

namespace
{
// Builds the index key of a row. The separator after each part keeps different keys apart: 1 and
// 23 would otherwise give the same text as 12 and 3.
QString ChiaveTesto(const QVariantList &chiave)
{
    QString s;
    for (const QVariant &v : chiave) {
        // Text keys as the table's collation compares them (DbDialetto's key rule).
        s += v.typeId() == QMetaType::QString ? DbDialetto::ChiaveDi(v.toString()) : v.toString();
        s += QChar(0x1f);
    }
    return s;
}
} // namespace

TabellaProgressivi::TabellaProgressivi(QSqlDatabase db, QString tabella, QStringList chiavi,
                                       QStringList colonne, QStringList colonneIntere)
    : m_db(std::move(db)), m_tabella(std::move(tabella)), m_chiavi(std::move(chiavi)),
      m_colonne(std::move(colonne))
{
    Q_ASSERT(m_colonne.size() <= 64);
    // Every name in colonneIntere has to be among the columns, as indexOf gives -1 for a stranger
    // and no bit stands for that.
    for (const QString &c : colonneIntere)
        m_intere |= quint64(1) << m_colonne.indexOf(c);
    for (int c = 0; c < m_colonne.size(); ++c)
        if (const ElencoValori::Colonna *col = ElencoValori::Trova(m_tabella, m_colonne[c]);
            col && col->nullo == ElencoValori::Nullo::Nominato)
            m_nominate |= quint64(1) << c;
}

// Returns the row for a key, or nullptr when there is none and crea is false. A miss is remembered
// too: the Riga stays indexed with esiste false, so asking again costs no query, and a later call
// with crea makes it a new row for Scrivi to insert. m_indice and callers hold its address, so
// m_righe must not move its elements as it grows.
TabellaProgressivi::Riga *TabellaProgressivi::Trova(const QVariantList &chiaveData, bool crea)
{
    // Key texts are never Null: an empty code is the empty text, as the table's defaults say.
    QVariantList chiave = chiaveData;
    for (QVariant &v : chiave)
        if (v.typeId() == QMetaType::QString && v.isNull())
            v = QStringLiteral("");
    const QString testo = ChiaveTesto(chiave);
    if (Riga *r = m_indice.value(testo)) {
        if (!r->esiste && crea) {
            r->esiste = true;
            r->nuova = true;
        }
        return r->esiste ? r : nullptr;
    }
    if (!m_leggi) {
        QString sql = QStringLiteral("SELECT ") + m_colonne.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + m_tabella + QStringLiteral(" WHERE ");
        for (int i = 0; i < m_chiavi.size(); ++i)
            sql += (i ? QStringLiteral(" AND ") : QString()) + m_chiavi[i] + QStringLiteral(" = ?");
        m_leggi.emplace(m_db);
        m_leggi->setForwardOnly(true);
        DbIva::Prepara(*m_leggi, sql);
    }
    for (int i = 0; i < chiave.size(); ++i)
        m_leggi->bindValue(i, chiave[i]);
    DbIva::Esegui(*m_leggi);
    Riga &r = m_righe.emplace_back();
    r.chiave = chiave;
    r.valori.resize(m_colonne.size());
    if (m_leggi->next()) {
        r.esiste = true;
        Carica(r, *m_leggi, 0);
    }
    m_leggi->finish();
    // The exact key misses a row whose flag key is written another way: looked for only then, as a
    // row is created once per key.
    if (!r.esiste && !m_indicatori.isEmpty())
        r.esiste = TrovaPerIndicatori(r);
    if (!r.esiste && crea) {
        r.esiste = true;
        r.nuova = true;
    }
    // Indexed under the key asked for, even if TrovaPerIndicatori has put the stored spelling in
    // r.chiave, so the same request finds it again.
    m_indice.insert(testo, &r);
    return r.esiste ? &r : nullptr;
}

// Fills the amounts from q, starting at primaColonna: 0 for the exact search, the number of flag
// keys for the other, which selects those first. A value that cannot be read goes into guaste
// without raising, so it stops just a run that adds to that column.
void TabellaProgressivi::Carica(Riga &r, const QSqlQuery &q, int primaColonna)
{
    for (int c = 0; c < m_colonne.size(); ++c) {
        const QVariant v = q.value(primaColonna + c);
        // Null adds nothing, but where the list says the update writes a value on every row it makes.
        if (v.isNull()) {
            if (m_nominate >> c & 1)
                r.guaste.insert(c, QStringLiteral("un valore vuoto"));
            continue;
        }
        if (m_intere >> c & 1) {
            r.valori[c] = Valuta::daUnita(v.toLongLong());
            continue;
        }
        DbIva::Lettura lettura;
        r.valori[c] = DbIva::LeggiImporto(v, lettura);
        // A blank text is none to a line's amount, but a progressive the update always writes
        // holds a number: there it is text where a number belongs, as the settlement reads it.
        if (lettura != DbIva::Lettura::Valore)
            r.guaste.insert(c,
                            QStringLiteral("'%1', che %2")
                                .arg(DbIva::ImportoComeScritto(v, lettura), DbIva::MotivoImporto(lettura)));
    }
}

// Sets which keys are flags, each with its position among the keys. The prepared search and the
// answer in m_altriModi depend on that list, so both are dropped. Keys already remembered as
// missing are not searched again, so this belongs before the first Trova.
void TabellaProgressivi::IndicatoriNellaChiave(
    QList<std::pair<int, const ElencoIndicatori::Colonna *>> indicatori)
{
    m_indicatori = std::move(indicatori);
    m_leggiAltre.reset();
    m_altriModi.reset();
}

bool TabellaProgressivi::Indicatore(int chiave) const
{
    return std::any_of(m_indicatori.cbegin(), m_indicatori.cend(),
                       [chiave](const auto &ind) { return ind.first == chiave; });
}

// Second search, by the meaning of the flag keys instead of their spelling: where the column reads
// "s " as "S", a request for "S" finds the row written "s ". On success r takes that row's amounts
// and its spelling of the key. At least one key must not be a flag, or the WHERE clause would be
// empty.
bool TabellaProgressivi::TrovaPerIndicatori(Riga &r)
{
    // Only a table where some flag key is written another way pays for the search.
    if (!m_altriModi) {
        // Asks once whether some row has a flag with blanks around it or a value not foreseen. The
        // answer outlives Dimentica, so a table without such rows pays for one query in all.
        QStringList altrimenti;
        for (const auto &[indice, colonna] : std::as_const(m_indicatori))
            altrimenti << QStringLiteral("%1 <> TRIM(%1) OR ").arg(m_chiavi[indice]) +
                              ElencoIndicatori::SqlNonPrevisto(*colonna, m_chiavi[indice]);
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        DbIva::Prepara(q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                              .arg(m_tabella, altrimenti.join(QStringLiteral(" OR "))));
        DbIva::Esegui(q);
        m_altriModi = q.next();
    }
    if (!*m_altriModi)
        return false;
    if (!m_leggiAltre) {
        QStringList colonne, dove, ordine;
        for (const auto &[indice, colonna] : std::as_const(m_indicatori))
            colonne << m_chiavi[indice];
        ordine = colonne;
        colonne += m_colonne;
        for (int i = 0; i < m_chiavi.size(); ++i)
            if (!Indicatore(i))
                dove << m_chiavi[i] + QStringLiteral(" = ?");
        m_leggiAltre.emplace(m_db);
        m_leggiAltre->setForwardOnly(true);
        DbIva::Prepara(*m_leggiAltre,
                       QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                           .arg(colonne.join(QStringLiteral(", ")), m_tabella,
                                dove.join(QStringLiteral(" AND ")), ordine.join(QStringLiteral(", "))));
    }
    int legato = 0;
    for (int i = 0; i < r.chiave.size(); ++i)
        if (!Indicatore(i))
            m_leggiAltre->bindValue(legato++, r.chiave[i]);
    DbIva::Esegui(*m_leggiAltre);
    bool trovata = false;
    while (m_leggiAltre->next()) {
        QVariantList scritta = r.chiave;
        bool stessa = true;
        for (int k = 0; k < m_indicatori.size(); ++k) {
            const auto &[indice, colonna] = m_indicatori[k];
            const QString valore = DbIva::ATesto(m_leggiAltre->value(k));
            const std::optional<QString> letto = ElencoIndicatori::Leggi(*colonna, valore);
            // A flag that cannot be read stops the run even on a row other than the one sought,
            // since there is no telling which key it stands for.
            if (!letto) {
                m_leggiAltre->finish();
                NominaIndicatore(r.chiave, k, valore);
            }
            const QString cercato = r.chiave[indice].toString();
            stessa = stessa && *letto == ElencoIndicatori::Leggi(*colonna, cercato).value_or(cercato);
            scritta[indice] = valore;
        }
        // The first match in flag order wins, but the loop goes on so that the flags of later rows
        // are checked too. The stored spelling replaces the one asked for because the UPDATE of
        // Scrivi looks the row up by its exact key.
        if (stessa && !trovata) {
            trovata = true;
            r.chiave = scritta;
            Carica(r, *m_leggiAltre, int(m_indicatori.size()));
        }
    }
    m_leggiAltre->finish();
    return trovata;
}

// Raises ErroreIva for the first row, in key order, that meets condizione and has a flag not
// foreseen. condizione enters the SQL as text, in brackets so that an OR inside it stays inside,
// and valori fill its placeholders in order.
void TabellaProgressivi::ControllaIndicatori(const QString &condizione, const QVariantList &valori)
{
    if (m_indicatori.isEmpty())
        return;
    QStringList nonPrevisti;
    for (const auto &[indice, colonna] : std::as_const(m_indicatori))
        nonPrevisti << ElencoIndicatori::SqlNonPrevisto(*colonna, m_chiavi[indice]);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    DbIva::Prepara(q, QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND (%4) ORDER BY %1")
                          .arg(m_chiavi.join(QStringLiteral(", ")), m_tabella, condizione,
                               nonPrevisti.join(QStringLiteral(" OR "))));
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    DbIva::Esegui(q);
    if (!q.next())
        return;
    QVariantList chiave;
    for (int i = 0; i < m_chiavi.size(); ++i)
        chiave << q.value(i);
    q.finish();
    for (int k = 0; k < m_indicatori.size(); ++k) {
        const QString valore = DbIva::ATesto(chiave[m_indicatori[k].first]);
        if (!ElencoIndicatori::Leggi(*m_indicatori[k].second, valore))
            NominaIndicatore(chiave, k, valore);
    }
}

// Does not return. indice counts within m_indicatori, not within the key; the key is described
// without its flags, as the message already quotes the wrong one.
void TabellaProgressivi::NominaIndicatore(const QVariantList &chiave, int indice,
                                          const QString &scritto) const
{
    throw ErroreIva(
        0, ElencoIndicatori::NonPrevisto(
               *m_indicatori[indice].second, scritto,
               QStringLiteral("del progressivo %1 (%2)").arg(m_tabella, DescriviChiave(chiave, false))) +
               QStringLiteral(": correggerlo e ripetere l'aggiornamento"));
}

QString TabellaProgressivi::DescriviChiave(const QVariantList &chiave, bool conIndicatori) const
{
    QStringList parti;
    // A code as stored, in quotes ("22 " is not "22"); a year or period as a number.
    for (int i = 0; i < m_chiavi.size() && i < chiave.size(); ++i) {
        if (!conIndicatori && Indicatore(i))
            continue;
        const QVariant &v = chiave[i];
        parti << m_chiavi[i] + QLatin1Char(' ') +
                     (v.typeId() == QMetaType::QString ? QLatin1Char('"') + v.toString() + QLatin1Char('"')
                                                       : v.toString());
    }
    return parti.join(QStringLiteral(", "));
}

Valuta TabellaProgressivi::Valore(const Riga &riga, int colonna) const
{
    return riga.valori[colonna].value_or(Valuta());
}

// Adds or takes back an amount in memory. A column noted in guaste raises before anything changes,
// as the sum would start from a number that is not the stored one. With numDec 0, 100 plus 0.50 is
// kept as 101.
void TabellaProgressivi::Somma(Riga &riga, int colonna, Valuta importo, bool piu, int numDec)
{
    if (const auto g = riga.guaste.constFind(colonna); g != riga.guaste.constEnd())
        throw ErroreIva(0,
                        QStringLiteral("il progressivo %1 (%2) ha nella colonna %3 %4: correggerlo e ripetere"
                                       " l'aggiornamento")
                            .arg(m_tabella, DescriviChiave(riga.chiave, true), m_colonne[colonna], *g));
    const Valuta base = Valore(riga, colonna);
    // Each line's sum is rounded at once to the currency's decimals, halves away from zero (the
    // cent rule), so a row never carries more decimals than the currency has.
    riga.valori[colonna] = (piu ? base + importo : base - importo).arrotonda(numDec, 'A');
    riga.toccate |= quint64(1) << colonna;
}

// Returns the statement for one set of columns, prepared at its first use. Mask 9 stands for
// columns 0 and 3: an update binds column 0, column 3, then the keys, an insert the keys first. An
// update needs a mask other than 0, which Scrivi ensures by skipping untouched rows that are not
// new.
QSqlQuery &TabellaProgressivi::Comando(quint64 maschera, bool inserisci)
{
    const auto chiave = std::make_pair(maschera, inserisci);
    auto it = m_comandi.find(chiave);
    if (it != m_comandi.end())
        return it->second;
    QStringList colonne;
    for (int c = 0; c < m_colonne.size(); ++c)
        if (maschera >> c & 1)
            colonne << m_colonne[c];
    QString sql;
    if (inserisci) {
        const QStringList tutte = m_chiavi + colonne;
        QStringList segni;
        for (int i = 0; i < tutte.size(); ++i)
            segni << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_tabella, tutte.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
    } else {
        sql = QStringLiteral("UPDATE ") + m_tabella + QStringLiteral(" SET ") +
              colonne.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ") +
              m_chiavi.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
    }
    QSqlQuery q(m_db);
    DbIva::Prepara(q, sql);
    return m_comandi.emplace(chiave, std::move(q)).first->second;
}

// Writes totals, not increments, so nobody else may change a row between its Trova and this call.
// A new row without amounts is inserted with its keys alone, leaving the other columns to the
// table's defaults.
void TabellaProgressivi::Scrivi()
{
    for (Riga &r : m_righe) {
        if (!r.esiste || (r.toccate == 0 && !r.nuova))
            continue;
        QSqlQuery &q = Comando(r.toccate, r.nuova);
        int i = 0;
        auto valori = [&] {
            for (int c = 0; c < m_colonne.size(); ++c)
                if (r.toccate >> c & 1) {
                    const Valuta v = Valore(r, c);
                    q.bindValue(i++, (m_intere >> c & 1) ? QVariant(v.grezzo() / Valuta::Scala)
                                                         : DbIva::Valore(v));
                }
        };
        if (r.nuova) {
            for (const QVariant &k : r.chiave)
                q.bindValue(i++, k);
            valori();
        } else {
            valori();
            for (const QVariant &k : r.chiave)
                q.bindValue(i++, k);
        }
        DbIva::Esegui(q);
        // Cleared once the statement has succeeded: the next Scrivi skips the row unless it is
        // touched again, and then updates it instead of inserting it twice.
        r.nuova = false;
        r.toccate = 0;
    }
}

// Sums not yet written are lost and the Riga pointers handed out become invalid, so Scrivi comes
// first. Prepared statements stay for reuse.
void TabellaProgressivi::Dimentica()
{
    m_indice.clear();
    m_righe.clear();
}

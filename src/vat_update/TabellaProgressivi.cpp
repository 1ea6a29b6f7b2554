#include "TabellaProgressivi.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"

#include <QVariant>

namespace
{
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
    for (const QString &c : colonneIntere)
        m_intere |= quint64(1) << m_colonne.indexOf(c);
}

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
        for (int c = 0; c < m_colonne.size(); ++c) {
            const QVariant v = m_leggi->value(c);
            if (v.isNull())
                continue;
            if (m_intere >> c & 1) {
                r.valori[c] = Valuta::daUnita(v.toLongLong());
                continue;
            }
            DbIva::Lettura lettura;
            r.valori[c] = DbIva::LeggiImporto(v, lettura);
            // A blank text is none to a line's amount, but a progressive the update always writes
            // holds a number: there it is text where a number belongs, as the settlement reads it.
            if (lettura != DbIva::Lettura::Valore)
                r.guaste.insert(
                    c, QStringLiteral("'%1', che %2")
                           .arg(DbIva::ImportoComeScritto(v, lettura), DbIva::MotivoImporto(lettura)));
        }
    } else if (crea) {
        r.esiste = true;
        r.nuova = true;
    }
    m_leggi->finish();
    m_indice.insert(testo, &r);
    return r.esiste ? &r : nullptr;
}

Valuta TabellaProgressivi::Valore(const Riga &riga, int colonna) const
{
    return riga.valori[colonna].value_or(Valuta());
}

void TabellaProgressivi::Somma(Riga &riga, int colonna, Valuta importo, bool piu, int numDec)
{
    if (const auto g = riga.guaste.constFind(colonna); g != riga.guaste.constEnd()) {
        QStringList chiave;
        // A code as stored, in quotes ("22 " is not "22"); a year or period as a number.
        for (int i = 0; i < m_chiavi.size() && i < riga.chiave.size(); ++i) {
            const QVariant &v = riga.chiave[i];
            chiave << m_chiavi[i] + QLatin1Char(' ') +
                          (v.typeId() == QMetaType::QString
                               ? QLatin1Char('"') + v.toString() + QLatin1Char('"')
                               : v.toString());
        }
        throw ErroreIva(0,
                        QStringLiteral("il progressivo %1 (%2) ha nella colonna %3 %4: correggerlo e ripetere"
                                       " l'aggiornamento")
                            .arg(m_tabella, chiave.join(QStringLiteral(", ")), m_colonne[colonna], *g));
    }
    const Valuta base = Valore(riga, colonna);
    // Each line's sum is rounded at once to the currency's decimals, halves away from zero (the
    // cent rule), so a row never carries more decimals than the currency has.
    riga.valori[colonna] = (piu ? base + importo : base - importo).arrotonda(numDec, 'A');
    riga.toccate |= quint64(1) << colonna;
}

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
        r.nuova = false;
        r.toccate = 0;
    }
}

void TabellaProgressivi::Dimentica()
{
    m_indice.clear();
    m_righe.clear();
}

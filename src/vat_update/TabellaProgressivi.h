#pragma once

#include "ElencoIndicatori.h"
#include "Valuta.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <deque>
#include <map>
#include <optional>
#include <vector>

// Rows of one progressive table (IvaProg, IvaProgPeriod, Plafond, PdcProgIva and their twins)
// held for the open batch: a row is read once, at its first touch, then every line adds to
// it in memory with the same rounding as a read-add-write per line, and the batch writes each
// changed row once before it commits. A row created here receives its key and the columns
// that were added to; the others keep the table's default.
class TabellaProgressivi
{
public:
    struct Riga {
        QVariantList chiave;
        std::vector<std::optional<Valuta>> valori; // as stored; nullopt = Null
        quint64 toccate = 0;                       // columns changed in this batch
        bool esiste = false;                       // the row is in the table
        bool nuova = false;                        // created in this batch
        QHash<int, QString> guaste;                // columns that hold no amount: the value named, and why
    };

    // colonneIntere: the names among colonne that hold counts rather than amounts.
    TabellaProgressivi(QSqlDatabase db, QString tabella, QStringList chiavi, QStringList colonne,
                       QStringList colonneIntere = {});

    // Key columns that are flags of the list (ElencoIndicatori), by their place in chiavi: the row of
    // a key is also one whose stored flag the rule reads as the key's (" 3" for "3"), and it keeps
    // its key as stored.
    void IndicatoriNellaChiave(QList<std::pair<int, const ElencoIndicatori::Colonna *>> indicatori);
    // Raises ErroreIva naming the first row, among those of the condition (on the table's columns,
    // with its bound values), whose flag key the rule places nowhere: a run checks before it writes.
    void ControllaIndicatori(const QString &condizione, const QVariantList &valori);

    // The row of a key, read on first touch. A missing row is created when crea is set,
    // else the result is null. Text key parts compare without regard to case. A row of the same
    // other keys whose flag key the rule places nowhere raises ErroreIva naming it: it may be the
    // key's own row.
    Riga *Trova(const QVariantList &chiave, bool crea);

    // Stored value (Null = 0) plus the amount for "+", minus it otherwise, rounded at
    // numDec decimals, halves away from zero. A stored value that is no amount (text, a blank one
    // too, or beyond the limit, and Null where the list of stored values names it) raises ErroreIva
    // naming the row: a sum on it would lose what it held.
    void Somma(Riga &riga, int colonna, Valuta importo, bool piu, int numDec);
    Valuta Valore(const Riga &riga, int colonna) const;

    // Writes every changed row (one UPDATE or INSERT each). Raises ErroreIva.
    void Scrivi();
    // Forgets the rows: after a commit or a rollback the table is the truth again.
    void Dimentica();

private:
    QSqlQuery &Comando(quint64 maschera, bool inserisci);
    void Carica(Riga &r, const QSqlQuery &q, int primaColonna);
    // The key column at that place is a flag of IndicatoriNellaChiave.
    bool Indicatore(int chiave) const;
    bool TrovaPerIndicatori(Riga &r);
    [[noreturn]] void NominaIndicatore(const QVariantList &chiave, int indice, const QString &scritto) const;
    QString DescriviChiave(const QVariantList &chiave, bool conIndicatori) const;

    QSqlDatabase m_db;
    QString m_tabella;
    QStringList m_chiavi;
    QStringList m_colonne;
    quint64 m_intere = 0;
    quint64 m_nominate = 0; // the columns whose Null the list of stored values names (ElencoValori)
    std::optional<QSqlQuery> m_leggi;
    QList<std::pair<int, const ElencoIndicatori::Colonna *>> m_indicatori;
    std::optional<QSqlQuery> m_leggiAltre; // by the keys that are no flags
    std::optional<bool> m_altriModi;       // some row's flag key is not its plain letter
    std::map<std::pair<quint64, bool>, QSqlQuery> m_comandi;
    QHash<QString, Riga *> m_indice;
    std::deque<Riga> m_righe;
};

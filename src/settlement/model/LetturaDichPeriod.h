#pragma once

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnessioni;

// Reads of the stored settlement rows of one year and VAT activity, for the computation and the
// reprint. A failed read throws ErroreEsecuzione with the database's text.
class LetturaDichPeriod
{
public:
    LetturaDichPeriod(DbConnessioni &db, QString conn, qint16 anno, QString attivita)
        : m_db(db), m_conn(std::move(conn)), m_anno(anno), m_attivita(std::move(attivita))
    {
    }

    // The columns of the first row of "SELECT selezione FROM IvaDichPeriod" for the year and the
    // activity and "IvaDichPeriod.Periodo confronto periodo" (and the extra condition), by name
    // or alias; nullopt when no row matches. A SUM always gives its row; Null stays Null.
    std::optional<QHash<QString, Variant>> Riga(const QString &selezione, const QStringList &campi,
                                                const QString &confronto, qint16 periodo,
                                                const QString &altraCondizione = {}) const;
    // Every row of the same selection, in the order of their period.
    QList<QHash<QString, Variant>> Righe(const QString &selezione, const QStringList &campi,
                                         const QString &confronto, qint16 periodo) const;
    // A column of the period's row as stored, to quote it (DbRecordset::CampoComeScritto: on the
    // embedded database a blank stays a blank, where Riga reads it as Null); Null without the row.
    Variant ComeScritto(const QString &colonna, qint16 periodo) const;
    // The amounts every store of a period's figures writes and that a later period reads back (its
    // credit carried, refunded and set aside): in a row that holds its result (the 74-ter closing's own
    // run stores none) one of them Null, blank or no number is named, never read as 0.
    void ImportiRiportati(const QHash<QString, Variant> &riga, qint16 periodo) const;

    // The stored rows of the activity that no reader finds by its year and period: on the embedded
    // database a text ('', a word) kept in the year or the period, or a period that is none of the
    // settlements' (1 to 12, 13 and 98 the annual closings). Each named: "anno 2024 periodo '': il periodo
    // '' non è un periodo di liquidazione". Every reader of the stored rows names them before it writes.
    static QStringList RigheIgnote(DbConnessioni &db, const QString &conn, const QString &attivita);
    // Throws ErroreEsecuzione naming them, when there are any.
    void FermaSuRigheIgnote() const;

    DbConnessioni &Db() const { return m_db; }
    const QString &Conn() const { return m_conn; }

private:
    QList<QHash<QString, Variant>> Leggi(const QString &selezione, const QStringList &campi,
                                         const QString &confronto, qint16 periodo, const QString &coda,
                                         bool tutte) const;

    DbConnessioni &m_db;
    QString m_conn;
    qint16 m_anno;
    QString m_attivita;
};

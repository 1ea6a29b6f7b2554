/*
 * Fills, empties and tests the working twins that a simulation uses in place of the real VAT
 * progressives. The copies insert selected rows of IvaProg and IvaProgPeriod into their twins
 * without clearing them first, so rows already there stay beside the new ones: a caller tests or
 * empties a twin before it copies. Copies and emptying run inside Esito, which turns an ErroreIva
 * into 1 and a text, while the tests go through Esiste, where 1 means occupied or unreadable. No
 * transaction is opened here.
 */
#include "AggioIva.h"

#include "DbConnessioni.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "RegoleIvaProg.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Working twins of the VAT progressives: copied, emptied and tested by the callers that frame
// a simulation.
namespace AggioIva
{

namespace
{
// One list serves both the INSERT and the SELECT of the IvaProg copy, so values and target columns
// pair up by position. A name added here must exist in both IvaProg and IvaProgApp, or the
// statement fails.
QStringList ColonneIvaProg()
{
    QStringList c = {"Anno", "Iva", "TipoReg", "Pref", "Periodo"};
    c += RegoleIvaProg::NomiColonne();
    c += {"ImponibIvaCassaIncPag",     "ImpostaIvaCassaIncPag",     "ImponibIvaCassaIncPagAnno",
          "ImpostaIvaCassaIncPagAnno", "ImponibIvaCassaIncPagScad", "ImpostaIvaCassaIncPagScad"};
    return c;
}

// The columns a table and its twin share, as the database lists them: a column that a later
// subsystem adds to both is copied too.
QStringList ColonneComuni(const QSqlDatabase &db, const QString &tabella, const QString &gemella)
{
    auto colonne = [&db](const QString &nome) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The condition is false for any row, so the query fetches no data but its record still
        // describes the columns.
        DbIva::Prepara(q, QStringLiteral("SELECT * FROM ") + nome + QStringLiteral(" WHERE 1 = 0"));
        DbIva::Esegui(q);
        QStringList c;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            c << r.fieldName(i);
        return c;
    };
    // The result keeps the order and spelling of the first table. Names match without regard to
    // case, and a column found in just one of the two is dropped silently.
    const QStringList inGemella = colonne(gemella);
    QStringList comuni;
    for (const QString &c : colonne(tabella))
        if (inGemella.contains(c, Qt::CaseInsensitive))
            comuni << c;
    // With no shared column the caller would build an INSERT with an empty column list.
    if (comuni.isEmpty())
        throw ErroreIva(0, QStringLiteral("Nessuna colonna comune fra %1 e %2").arg(tabella, gemella));
    return comuni;
}

// Surrounding blanks are accepted, so " 2024 " gives 2024; empty or non-numeric text throws, which
// Esito turns into a result of 1.
qint16 Anno(const QString &testo)
{
    bool ok = false;
    const int anno = testo.trimmed().toInt(&ok);
    if (!ok)
        throw ErroreIva(0, QStringLiteral("Anno non valido: \"%1\"").arg(testo));
    return static_cast<qint16>(anno);
}

// Only ErroreIva is caught; another exception type passes through to the caller. On success errore
// is left as it was.
template <typename F> int Esito(QString *errore, F &&azione)
{
    try {
        azione();
        return 0;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return 1;
    }
}

int Esiste(const QSqlDatabase &db, const QString &tabella, QString *errore)
{
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        DbIva::Prepara(q, QStringLiteral("SELECT COUNT(*) FROM ") + tabella);
        DbIva::Esegui(q);
        // A COUNT without grouping returns one row even for an empty table, so a missing row is
        // treated as a failed read.
        if (!q.next())
            throw ErroreIva(0, QStringLiteral("Nessuna risposta dal conteggio di ") + tabella);
        return q.value(0).toLongLong() > 0 ? 1 : 0;
    } catch (const ErroreIva &e) {
        // A twin that cannot be read may be in use by another simulation: never answer "free".
        if (errore)
            *errore = e.DelPasso(QStringLiteral("Errore durante la ricerca dei dati nel file di appoggio"));
        return 1;
    }
}
} // namespace

int CopiaIvaProgInApp(DbConnessioni &dbc, const QString &conn, const QString &anno, const QString &attivita,
                      qint16 soloAttivita, QString *errore)
{
    return Esito(errore, [&] {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        const QStringList colonne = ColonneIvaProg();
        // The inner join leaves out progressives whose book is not in LibriIva for the same year,
        // even when no activity filter is asked. The IvaProg prefix is needed because both tables
        // have Anno, TipoReg and Pref.
        QString sql =
            QStringLiteral("INSERT INTO IvaProgApp (") + colonne.join(QStringLiteral(", ")) +
            QStringLiteral(") SELECT IvaProg.") + colonne.join(QStringLiteral(", IvaProg.")) +
            QStringLiteral(" FROM IvaProg INNER JOIN LibriIva ON IvaProg.Pref = LibriIva.Pref"
                           " AND IvaProg.TipoReg = LibriIva.TipoReg AND IvaProg.Anno = LibriIva.Anno"
                           " WHERE IvaProg.Anno = ?");
        if (soloAttivita != 0)
            sql += QStringLiteral(" AND LibriIva.Attivita = ?");
        QSqlQuery q(db);
        DbIva::Prepara(q, sql);
        // Placeholders are bound by position: 0 is the year, and 1 exists only when the activity
        // condition was appended under the same test. An invalid year throws here, before anything
        // is inserted.
        q.bindValue(0, Anno(anno));
        if (soloAttivita != 0)
            q.bindValue(1, attivita);
        DbIva::Esegui(q);
    });
}

int CopiaIvaProgPeriodInApp(DbConnessioni &dbc, const QString &conn, const QString &anno,
                            const QString &attivita, qint16 soloAttivita, QString *errore)
{
    return Esito(errore, [&] {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        // The same text names the target and the source columns, so the two lists cannot differ in
        // order.
        const QString colonne =
            ColonneComuni(db, QStringLiteral("IvaProgPeriod"), QStringLiteral("IvaProgPeriodApp"))
                .join(QStringLiteral(", "));
        QString sql = QStringLiteral("INSERT INTO IvaProgPeriodApp (") + colonne +
                      QStringLiteral(") SELECT ") + colonne +
                      QStringLiteral(" FROM IvaProgPeriod WHERE Anno = ?");
        // The activity is a column of IvaProgPeriod itself, so this copy needs no join with the
        // books.
        if (soloAttivita != 0)
            sql += QStringLiteral(" AND DitAttivita = ?");
        QSqlQuery q(db);
        DbIva::Prepara(q, sql);
        q.bindValue(0, Anno(anno));
        if (soloAttivita != 0)
            q.bindValue(1, attivita);
        DbIva::Esegui(q);
    });
}

// Deletes the rows of all years and activities, including any that another simulation put there.
int SvuotaIvaProgApp(DbConnessioni &db, const QString &conn, QString *errore)
{
    return Esito(errore,
                 [&] { DbIva::Esegui(db.DatabaseDao(conn), QStringLiteral("DELETE FROM IvaProgApp")); });
}

int SvuotaIvaProgPeriodApp(DbConnessioni &db, const QString &conn, QString *errore)
{
    return Esito(
        errore, [&] { DbIva::Esegui(db.DatabaseDao(conn), QStringLiteral("DELETE FROM IvaProgPeriodApp")); });
}

int EsisteIvaProgApp(DbConnessioni &db, const QString &conn, QString *errore)
{
    return Esiste(db.DatabaseDao(conn), QStringLiteral("IvaProgApp"), errore);
}

int EsisteMovPnCassaTesApp(DbConnessioni &db, const QString &conn, QString *errore)
{
    return Esiste(db.DatabaseDao(conn), QStringLiteral("MovPnCassaTesApp"), errore);
}

} // namespace AggioIva

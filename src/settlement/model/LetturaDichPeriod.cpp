/*
 * Reads stored VAT settlements from IvaDichPeriod for the activity and year the object holds. Riga
 * and Righe share one query in Leggi, for the first matching row or for all of them.
 * ImportiRiportati checks a row already read, and goes back to the database through ComeScritto
 * only to quote a value it refuses. RigheIgnote looks instead at all years of an activity for rows
 * with an impossible year or period, and FermaSuRigheIgnote turns what it finds into an exception.
 * Failed queries throw ErroreEsecuzione.
 */
#include "LetturaDichPeriod.h"

#include "DbRecordset.h"
#include "ElencoValori.h"
#include "ErroreEsecuzione.h"

// altraCondizione is joined directly after the period's placeholder, so it must start with a space
// and may hold an extra condition or an ORDER BY. It cannot contain a placeholder of its own,
// since Leggi binds exactly three values. No match gives nullopt, not an error.
std::optional<QHash<QString, Variant>> LetturaDichPeriod::Riga(const QString &selezione,
                                                               const QStringList &campi,
                                                               const QString &confronto, qint16 periodo,
                                                               const QString &altraCondizione) const
{
    const QList<QHash<QString, Variant>> righe =
        Leggi(selezione, campi, confronto, periodo, altraCondizione, false);
    return righe.isEmpty() ? std::nullopt : std::optional<QHash<QString, Variant>>(righe.first());
}

QList<QHash<QString, Variant>> LetturaDichPeriod::Righe(const QString &selezione, const QStringList &campi,
                                                        const QString &confronto, qint16 periodo) const
{
    return Leggi(selezione, campi, confronto, periodo, QStringLiteral(" ORDER BY IvaDichPeriod.Periodo"),
                 true);
}

// selezione, confronto and coda become part of the SQL as they stand, so they must be fragments
// written in the code. With "<" as confronto and 4 as periodo, the rows read are those of periods
// below 4. Each name in campi must be a column that selezione returns.
QList<QHash<QString, Variant>> LetturaDichPeriod::Leggi(const QString &selezione, const QStringList &campi,
                                                        const QString &confronto, qint16 periodo,
                                                        const QString &coda, bool tutte) const
{
    const QString sql = QStringLiteral("SELECT ") + selezione +
                        QStringLiteral(" FROM IvaDichPeriod WHERE IvaDichPeriod.Anno = ?"
                                       " AND IvaDichPeriod.DitAttivita = ? AND IvaDichPeriod.Periodo ") +
                        confronto + QStringLiteral(" ?") + coda;
    DbRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, sql, {Variant(m_anno), Variant(m_attivita), Variant(periodo)});
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    QList<QHash<QString, Variant>> righe;
    QString errore;
    while (!rs.Vuoto(h) && !rs.Fine(h)) {
        QHash<QString, Variant> riga;
        for (const QString &campo : campi)
            riga.insert(campo, rs.CampoNull(h, campo));
        righe << riga;
        // Stops before moving on, so a single-row read does not depend on whether the next row can
        // be fetched.
        if (!tutte)
            break;
        if (!rs.Succ(h)) {
            // Kept aside instead of thrown at once, so that the recordset is closed first. The
            // rows read so far are then dropped, because a partial list would look complete.
            errore = rs.UltimoErrore();
            break;
        }
    }
    rs.Chiudi(h);
    if (!errore.isEmpty())
        throw ErroreEsecuzione(0, errore);
    return righe;
}

// Returns one column through CampoComeScritto instead of CampoNull, for messages that must show
// what is stored. A column name cannot be bound as a parameter, so colonna is put into the text
// and must be a real column name. A period with no row gives Null.
Variant LetturaDichPeriod::ComeScritto(const QString &colonna, qint16 periodo) const
{
    DbRecordset rs;
    const QString h = rs.Apri(m_db, m_conn,
                              QStringLiteral("SELECT IvaDichPeriod.%1 AS Valore FROM IvaDichPeriod WHERE"
                                             " IvaDichPeriod.Anno = ? AND IvaDichPeriod.DitAttivita = ? AND"
                                             " IvaDichPeriod.Periodo = ?")
                                  .arg(colonna),
                              {Variant(m_anno), Variant(m_attivita), Variant(periodo)});
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    const Variant valore = rs.Vuoto(h) ? Variant::Null() : rs.CampoComeScritto(h, QStringLiteral("Valore"));
    rs.Chiudi(h);
    return valore;
}

void LetturaDichPeriod::ImportiRiportati(const QHash<QString, Variant> &riga, qint16 periodo) const
{
    // The check applies only when at least one of the two results reads as an amount. If neither
    // does, the row is let through here whatever the other columns hold.
    if (!ElencoValori::Importo(riga.value(QStringLiteral("DebRisultPeriodo"))) &&
        !ElencoValori::Importo(riga.value(QStringLiteral("CredRisultPeriodo"))))
        return;
    for (const char *colonna : {"IvaCreditoPer", "CredRimb", "IvaDichPerImp6"}) {
        // The first column that fails stops the check and is named with its stored value. For
        // example, a row with a readable DebRisultPeriodo and an unreadable CredRimb throws for
        // CredRimb.
        if (!ElencoValori::Importo(riga.value(QString::fromLatin1(colonna))))
            throw ErroreEsecuzione(
                0, ElencoValori::NonLeggibile(
                       ElencoValori::Di("IvaDichPeriod", colonna),
                       ComeScritto(QString::fromLatin1(colonna), periodo),
                       QStringLiteral("Liquidazione memorizzata del periodo %1").arg(periodo)));
    }
}

// Accepts years 1 to 9999 and periods 1 to 13 and 98, so period 14 is listed and 98 is not. A
// comparison with NULL is not true in SQL, so a row with a NULL year is listed only if its period
// is out of range, and the reverse.
QStringList LetturaDichPeriod::RigheIgnote(DbConnessioni &db, const QString &conn, const QString &attivita)
{
    // On the key's index: the activity's rows of no year, then those of a period no settlement has.
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT Anno, Periodo FROM IvaDichPeriod WHERE DitAttivita = ? AND (Anno < 1"
                               " OR Anno > 9999 OR Periodo < 1 OR (Periodo > 13 AND Periodo <> 98))"
                               " ORDER BY Anno, Periodo"),
                {Variant(attivita)});
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    QStringList righe;
    for (; !rs.Fine(h); rs.Succ(h)) {
        const Variant anno = rs.CampoNull(h, QStringLiteral("Anno"));
        const Variant periodo = rs.CampoNull(h, QStringLiteral("Periodo"));
        // A year held as text counts as 0, so it is reported as not being a year. The year is
        // judged first: when both values are wrong, the message blames the year.
        const qint64 a = anno.tipo() == Variant::Tipo::String ? 0 : anno.toLongLong();
        const QString testoAnno = anno.isNull() ? QString() : anno.toString();
        const QString testoPeriodo = periodo.isNull() ? QString() : periodo.toString();
        // Both values go into a single arg call, so a "%2" inside the stored year would not be
        // taken for a placeholder.
        righe << QStringLiteral("anno %1 periodo '%2': ").arg(testoAnno, testoPeriodo) +
                     (a < 1 || a > 9999 ? QStringLiteral("l'anno '%1' non è un anno").arg(testoAnno)
                                        : QStringLiteral("il periodo '%1' non è un periodo di liquidazione")
                                              .arg(testoPeriodo));
    }
    rs.Chiudi(h);
    return righe;
}

// Checks the whole activity, not just the object's year, so a bad row of any year stops the run.
// All such rows are listed in one message, to be corrected together.
void LetturaDichPeriod::FermaSuRigheIgnote() const
{
    const QStringList righe = RigheIgnote(m_db, m_conn, m_attivita);
    if (righe.isEmpty())
        return;
    throw ErroreEsecuzione(
        0,
        QStringLiteral("queste liquidazioni memorizzate dell'attività \"%1\" non hanno un anno o un periodo"
                       " che le liquidazioni sappiano leggere:\r\n")
                .arg(m_attivita) +
            righe.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\nIndicarne l'anno e il periodo e ripetere l'elaborazione."));
}

/*
 * Reads, inserts and deletes the one row that holds a book's mark in a program table, and words
 * the messages about it. Reading and writing both go through LeggiSegno, which first asks how this
 * login reaches the table and then looks for the row by the book's key. Leggi falls back on a
 * value computed by the caller without storing it, while Scrivi stores that value if no row
 * exists. Scrivi fills a Segno that the caller hands to Togli to undo the insert. Failures come
 * back as false with a text; a mark that cannot be kept is not a failure.
 */
#include "SegnoRegola.h"

#include "Data.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "IndiciDitta.h"
#include "ProtocolloLibro.h"

namespace SegnoRegola
{

namespace
{

// The table as this login reaches it, and the book's mark when it can read it.
struct Lettura {
    // Kept even when no mark is found, since the callers still have to tell a missing or
    // unwritable table from a book not yet marked.
    IndiciDitta::Accesso accesso;
    std::optional<Valore> segno;
};

// "Col1 = ? AND Col2 = ?" over the key, its values appended to parametri.
QString CondizioneChiave(const Libro &libro, QList<Variant> &parametri)
{
    // Column names go into the text and values are bound, so parametri must be passed in the order
    // the conditions appear in the statement. The key needs at least one column, or the WHERE
    // built around it stays empty.
    QStringList termini;
    for (const auto &[colonna, valore] : libro.chiave) {
        termini << colonna + QStringLiteral(" = ?");
        parametri << valore;
    }
    return termini.join(QStringLiteral(" AND "));
}

// A value that binds as Null: written as NULL in the statement, where an untyped parameter would leave the
// server to guess its type.
bool Nullo(const Variant &v)
{
    // Scrivi and Togli must share this test: an empty string or empty date is stored as NULL, so
    // the delete has to look for it with IS NULL.
    return v.isNull() || v.isEmpty() || (v.tipo() == Variant::Tipo::Date && Data::EVuota(v.toDate()));
}

// Why this login cannot keep the book's mark, and what the firm can do about it, in words.
QString NonConservato(const IndiciDitta::Accesso &a, const Libro &libro)
{
    if (a.tabella.isEmpty())
        return QStringLiteral(
                   "l'archivio della ditta non ha ancora la tabella in cui il programma annota da quale %1 lo"
                   " fa. Il programma la aggiunge quando apre la ditta mentre nessun altro terminale vi "
                   "lavora"
                   " (su un server, con un utente che può creare tabelle nel suo archivio): da allora la"
                   " prossima stampa definitiva terrà %2.")
            .arg(libro.unita, libro.regola);
    return QStringLiteral(
               "l'utente %1 del database non ha il permesso di scrivere nella tabella in cui il"
               " programma annota da quale %2 lo fa. Perché la prossima stampa definitiva tenga %3,"
               " l'amministratore del database conceda all'utente %1 di leggere e scrivere la tabella"
               " %4 del programma, oppure la esegua un utente che ne ha il permesso.")
        .arg(a.utente, libro.unita, libro.regola, libro.tabella);
}

// True with l.segno empty means the book has no mark; false means that could not be established,
// and callers must not treat the two alike.
bool LeggiSegno(const ContestoLibro &ctx, const Libro &libro, Lettura &l, QString *errore)
{
    l = Lettura();
    l.accesso = IndiciDitta::AccessoTabella(ctx.Db(), ctx.Conn(), libro.tabella);
    // Tested before the table name, so that a failed check is not taken for a missing table.
    if (!l.accesso.errore.isEmpty()) {
        if (errore)
            *errore = MsgIlleggibile(libro, l.accesso.errore);
        return false;
    }
    // A company without the table keeps no mark: everything of it was printed before the rule.
    if (l.accesso.tabella.isEmpty())
        return true;
    // Another login may have kept one where this one cannot look.
    if (!l.accesso.leggibile) {
        if (errore)
            *errore = MsgIlleggibile(
                libro, QStringLiteral("l'utente %1 del database non ha il permesso di leggere la tabella %2")
                           .arg(l.accesso.utente, libro.tabella));
        return false;
    }
    QList<Variant> parametri;
    const QString sql = QStringLiteral("SELECT ") + libro.colonne.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + l.accesso.tabella + QStringLiteral(" WHERE ") +
                        CondizioneChiave(libro, parametri);
    QString motivo;
    if (!ProtocolloLibro::PrimaRiga(
            ctx, sql, parametri,
            [&l, &libro](DbRecordset &rs, const QString &h) {
                Valore v;
                for (const QString &colonna : libro.colonne)
                    v << rs.CampoNull(h, colonna);
                // The row itself is the mark: one whose columns are all NULL still sets segno.
                // Values follow the order of libro.colonne.
                l.segno = v;
            },
            &motivo)) {
        if (errore)
            *errore = MsgIlleggibile(libro, motivo);
        return false;
    }
    return true;
}

} // namespace

bool Leggi(const ContestoLibro &ctx, const Libro &libro, const SenzaSegno &senzaSegno,
           std::optional<Valore> &valore, QString *errore)
{
    valore.reset();
    Lettura l;
    if (!LeggiSegno(ctx, libro, l, errore))
        return false;
    if (l.segno) {
        valore = l.segno;
        return true;
    }
    // A final print by this login would print as before the rule.
    if (l.accesso.tabella.isEmpty() || !l.accesso.nonScrivibile.isEmpty())
        return true;
    // Computed for this run and not stored; the row is written by Scrivi.
    Valore v;
    QString motivo;
    if (!senzaSegno(v, &motivo)) {
        if (errore)
            *errore = MsgIlleggibile(libro, motivo);
        return false;
    }
    valore = v;
    return true;
}

bool Scrivi(const ContestoLibro &ctx, const Libro &libro, const SenzaSegno &calcola, Segno &segno,
            QString *errore)
{
    // Cleared first, so that after any early return scritto is false and Togli does nothing.
    segno = Segno();
    Lettura l;
    if (!LeggiSegno(ctx, libro, l, errore))
        return false;
    if (l.segno)
        return true;
    if (!l.accesso.nonScrivibile.isEmpty()) {
        // Success with a notice: the caller finds the reason in nonConservato and scritto stays
        // false.
        segno.nonConservato = NonConservato(l.accesso, libro);
        return true;
    }
    Valore valore;
    if (!calcola(valore, errore))
        return false;
    // Inserted only: a mark once kept is never moved.
    QStringList colonne, valori;
    QList<Variant> parametri;
    for (const auto &[colonna, v] : libro.chiave) {
        colonne << colonna;
        valori << QStringLiteral("?");
        parametri << v;
    }
    for (qsizetype i = 0; i < libro.colonne.size(); ++i) {
        colonne << libro.colonne.at(i);
        // Matched to its column by position; value(i) yields a default Variant if the list is
        // shorter than the columns.
        const Variant &v = valore.value(i);
        if (Nullo(v)) {
            valori << QStringLiteral("NULL");
        } else {
            valori << QStringLiteral("?");
            parametri << v;
        }
    }
    // The key is bound twice, before and after the values. With key K = 7 and values 5 and Null
    // for A and B, the text is INSERT INTO T (K, A, B) SELECT ?, ?, NULL WHERE NOT EXISTS (SELECT
    // 1 FROM T WHERE K = ?), bound to 7, 5, 7.
    const QString sql = QStringLiteral("INSERT INTO ") + l.accesso.tabella + QStringLiteral(" (") +
                        colonne.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                        valori.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + l.accesso.tabella +
                        QStringLiteral(" WHERE ") + CondizioneChiave(libro, parametri) + QLatin1Char(')');
    const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
    if (!esito.ok()) {
        if (errore)
            *errore = esito.errore;
        return false;
    }
    // Zero rows means a mark appeared after LeggiSegno looked: it still counts as success, but the
    // mark is not this run's and Togli will leave it.
    segno.scritto = esito.righe == 1;
    segno.valore = valore;
    segno.tabella = l.accesso.tabella;
    return true;
}

bool Togli(const ContestoLibro &ctx, const Libro &libro, const Segno &segno, QString *errore)
{
    if (!segno.scritto)
        return true;
    QList<Variant> parametri;
    QString sql = QStringLiteral("DELETE FROM ") + segno.tabella + QStringLiteral(" WHERE ") +
                  CondizioneChiave(libro, parametri);
    // Only the mark as this run wrote it.
    for (qsizetype i = 0; i < libro.colonne.size(); ++i) {
        const Variant &v = segno.valore.value(i);
        // An equality with NULL matches no row in SQL, hence the separate form.
        if (Nullo(v)) {
            sql += QStringLiteral(" AND ") + libro.colonne.at(i) + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + libro.colonne.at(i) + QStringLiteral(" = ?");
            parametri << v;
        }
    }
    const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
    if (!esito.ok()) {
        if (errore)
            *errore = esito.errore;
        return false;
    }
    // True also when no row matched, as when the mark no longer holds the values this run wrote.
    return true;
}

QString MsgIlleggibile(const Libro &libro, const QString &perche)
{
    // One arg call with all the texts replaces the markers in a single pass, so a percent sign and
    // digit inside perche stay as they are.
    return QStringLiteral("Impossibile leggere da quale %1 %2 tiene %3: %4")
        .arg(libro.unita, libro.nome, libro.regola, perche);
}

QString MsgNonConservato(const Libro &libro, const QString &perche)
{
    // A copy, because the name opens the sentence here: "il giornale" becomes "Il giornale". The
    // empty check protects at(0).
    QString nome = libro.nome;
    if (!nome.isEmpty())
        nome[0] = nome.at(0).toUpper();
    return QStringLiteral(
               "%1 è stato stampato come dalle versioni precedenti del programma, senza tenere %2, e"
               " le sue ristampe lo impagineranno allo stesso modo, perché %3")
        .arg(nome, libro.regola, perche);
}

} // namespace SegnoRegola

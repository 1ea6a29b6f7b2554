/*
 * Stores, reads back, checks and deletes the four extra amounts of a summary row's sheet, in a
 * side table keyed by year, communication and module. Reading, deleting and writing each ask
 * Verifica first, and build their SQL with the table name it returns. Scrivi only inserts, so
 * replacing a row's figures takes a Cancella before it. Leggi does not judge whether the figures
 * still fit their row: DellaRiga tests that by arithmetic on the row's amounts.
 */
#include "FigureStampaRiep.h"

#include "DbConnessioni.h"
#include "ErroreEsecuzione.h"
#include "LettureRiep.h"
#include "UtilComuni.h"

namespace FigureStampaRiep
{

namespace
{

// Functions, not globals: the messages may be built while other files' globals are initialized.
QString Tabella()
{
    return QStringLiteral("IvaDichPeriodRiepStampa");
}

// The order is shared: Leggi fills FigureRiep by position from this list and Scrivi binds its
// values in the same sequence, so a change here must be made in both.
QStringList Colonne()
{
    return {QStringLiteral("CreditoAnno"), QStringLiteral("F24Tolti"), QStringLiteral("F24Oltre"),
            QStringLiteral("CreditoNonUtilizzabile")};
}

void Esegui(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri)
{
    // A failure comes back as a result, not an exception; throwing here keeps the caller from
    // going on to its next statement.
    const auto esito = db.Esegui(conn, sql, parametri);
    if (!esito.ok())
        throw ErroreEsecuzione(0, esito.errore);
}

} // namespace

// A Null would never match the "Modulo = ?" of Leggi, so the row without a module needs a real
// value.
qint16 Modulo(const Variant &modulo)
{
    return modulo.isNull() ? qint16(0) : UtilComuni::AInteger(modulo);
}

IndiciDitta::Accesso Verifica(DbConnessioni &db, const QString &conn)
{
    return IndiciDitta::AccessoTabella(db, conn, Tabella());
}

namespace
{

// The company's own table as the statements name it; empty where this login cannot write it.
QString Scrivibile(DbConnessioni &db, const QString &conn)
{
    const IndiciDitta::Accesso accesso = Verifica(db, conn);
    if (!accesso.errore.isEmpty())
        throw ErroreEsecuzione(0, accesso.errore);
    // A table that cannot be written gives an empty name, while a failed check throws above.
    return accesso.nonScrivibile.isEmpty() ? accesso.tabella : QString();
}

} // namespace

std::optional<FigureRiep> Leggi(DbConnessioni &db, const QString &conn, qint16 anno, qint16 numCom,
                                qint16 modulo)
{
    const IndiciDitta::Accesso accesso = Verifica(db, conn);
    if (!accesso.errore.isEmpty())
        throw ErroreEsecuzione(0, accesso.errore);
    // An unreadable table gives the same answer as a missing row, so callers need only one
    // fallback.
    if (!accesso.leggibile)
        return std::nullopt;
    const QStringList colonne = Colonne();
    const auto riga = LettureRiep::PrimaRiga(
        db, conn,
        QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
            accesso.tabella + QStringLiteral(" WHERE Anno = ? AND NumCom = ? AND Modulo = ?"),
        {Variant(anno), Variant(numCom), Variant(modulo)}, colonne);
    if (!riga)
        return std::nullopt;
    const auto importo = [&riga](const QString &c) { return UtilComuni::AValuta(riga->value(c)); };
    return FigureRiep{importo(colonne.at(0)), importo(colonne.at(1)), importo(colonne.at(2)),
                      importo(colonne.at(3))};
}

// For example, a result of 1000 owed, 200 of CreditoPrec, creditoAnno 300 and f24Oltre 50, the
// rest zero, give 1050 - 500 = 550, which matches a row with IvaDovutaPer 550 and IvaCreditoPer 0.
// The comparison is exact, and f24Tolti takes no part in it.
bool DellaRiga(const FigureRiep &f, const std::function<Valuta(const char *)> &campo)
{
    const Valuta debiti = campo("DebRisultPeriodo") + campo("IvaNonVersMin") + campo("Interessi") +
                          f.creditoNonUtilizzabile + f.f24Oltre;
    const Valuta crediti = campo("CredRisultPeriodo") + campo("CreditoPrec") + f.creditoAnno +
                           campo("IvaDichPerImp13") + campo("CredSpecDetr") + campo("AccontoVers");
    return debiti - crediti == campo("IvaDovutaPer") - campo("IvaCreditoPer");
}

void Cancella(DbConnessioni &db, const QString &conn, const QString &condizione,
              const QList<Variant> &parametri)
{
    // The condition is pasted in as text, so its placeholders must match parametri in number and
    // order.
    const QString tabella = Scrivibile(db, conn);
    if (!tabella.isEmpty())
        Esegui(db, conn, QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ") + condizione,
               parametri);
}

void Scrivi(DbConnessioni &db, const QString &conn, qint16 anno, qint16 numCom, qint16 modulo,
            const FigureRiep &figure)
{
    // The company's own table, never another one its search path names.
    const IndiciDitta::Accesso accesso = Verifica(db, conn);
    // Without a table name this throws, whereas Cancella quietly does nothing.
    if (accesso.tabella.isEmpty())
        throw ErroreEsecuzione(0, accesso.nonScrivibile);
    Esegui(db, conn,
           QStringLiteral("INSERT INTO ") + accesso.tabella + QStringLiteral(" (Anno, NumCom, Modulo, ") +
               Colonne().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {Variant(anno), Variant(numCom), Variant(modulo), Variant(figure.creditoAnno),
            Variant(figure.f24Tolti), Variant(figure.f24Oltre), Variant(figure.creditoNonUtilizzabile)});
}

// The reason closes the sentence after "perché" and the full stop is added here, so perche should
// come without one.
QString MsgNonConservate(const QString &perche)
{
    return QStringLiteral(
               "La chiusura riepilogativa non ha conservato le cifre che la sua stampa riporta"
               " oltre le sue righe (il credito anno precedente, i crediti F24 tolti dal credito od"
               " oltre il credito, il credito non utilizzabile): questa stampa le riporta, una sua"
               " ristampa le ricaverà dalle chiusure riepilogative memorizzate in quel momento,"
               " perché ") +
           perche + u'.';
}

QStringList NotaRicavate()
{
    return {QStringLiteral("Credito anno precedente ricavato dalle chiusure"),
            QStringLiteral("riepilogative memorizzate ora: la chiusura che ha"),
            QStringLiteral("memorizzato la riga non ne ha conservato le cifre.")};
}

} // namespace FigureStampaRiep

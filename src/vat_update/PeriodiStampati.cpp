/*
 * Finds the documents still in state "A" whose registration date lies in a period their register
 * has already printed, and words the message that lists them. Cerca reads the books of one year,
 * settles the last printed day of each and then queries that book's documents. AvvisoAggiornamento
 * repeats this for each year of a range and passes the books to MsgAggiornamento. The queries only
 * read, and one that breaks off while its rows are fetched raises ErroreIva.
 */
#include "PeriodiStampati.h"

#include "CensimentoIva.h"
#include "DbIva.h"
#include "ErroreIva.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace PeriodiStampati
{

QString CausaliDelRegistro(const QString &tipoRegistro)
{
    // The kind is compared by its key form. The fragment opens with " AND ", so it needs a
    // condition before it, and the callers bind no value for it; a kind other than "V" and "A",
    // such as "C", adds no filter.
    const QString tipo = DbDialetto::ChiaveDi(tipoRegistro);
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    if (tipo == u"V")
        return QStringLiteral(" AND ") +
               DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("IS")},
                                           forma) +
               QStringLiteral(" AND ") +
               DbDialetto::IndicatoreFuori(QStringLiteral("Causali.FattDett"), {QStringLiteral("S")}, forma);
    if (tipo == u"A")
        return QStringLiteral(" AND ") + DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"),
                                                                     {QStringLiteral("PS")}, forma);
    return QString();
}

namespace
{

QString Documento(const QSqlQuery &q)
{
    // The positions follow the select list in Cerca: year, registration number, prefix, protocol
    // number, date. Changing that list means changing these too.
    return CensimentoIva::NomeDocumento(q.value(1).toLongLong(), q.value(0).toInt(),
                                        DbIva::ATesto(q.value(2)), DbIva::ATesto(q.value(3))) +
           QStringLiteral(", registrata il ") +
           DbIva::AData(q.value(4)).toString(QStringLiteral("dd/MM/yyyy"));
}

// The documents of a book as its register takes them: its kind, its prefix by the key rule, the
// causals it prints, VAT lines.
QString DelLibro(const QString &tipoReg)
{
    // Brings two placeholders, the kind and then the prefix, which callers bind last. EXISTS keeps
    // a document with several VAT lines to a single row, where a join would repeat it.
    return QStringLiteral(" AND Causali.TipoReg = ? AND ") +
           DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt")) + CausaliDelRegistro(tipoReg) +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                          " AND MovPnIva.NumReg = MovPnTes.NumReg)");
}

// The latest registration date of the book's documents of the year already on its final register;
// invalid when none is.
QDate UltimoGiornoStampato(const QSqlDatabase &db, DbDialetto::Motore motore, qint16 anno, const Libro &l)
{
    // MAX gives one row even when no document matches, with a null in it, so finding a row does
    // not mean that something was printed.
    QSqlQuery q = DbIva::Esegui(
        db,
        QStringLiteral("SELECT MAX(%1) FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " WHERE ")
                .arg(DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg"))) +
            DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("S")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND ") +
            DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), true, true) +
            DelLibro(l.tipoReg),
        {QDate(anno, 1, 1), QDate(anno, 12, 31), l.tipoReg, l.pref});
    const QDate giorno = q.next() ? DbIva::AData(q.value(0)) : QDate();
    // next() returns false on a failure as well as at the end; without this check a broken read
    // would pass for a book with nothing printed.
    if (q.lastError().isValid())
        throw ErroreIva::DaSql(q);
    return giorno;
}

} // namespace

QList<Libro> Cerca(const QSqlDatabase &db, DbDialetto::Motore motore, qint16 anno, const QDate &dal,
                   const QDate &al, const QString &tipoReg, const QString &pref)
{
    QList<Libro> libri;
    // An end date is required, and a reversed range finds nothing; neither is an error.
    if (!al.isValid() || (dal.isValid() && al < dal))
        return libri;
    QString sqlLibri = QStringLiteral("SELECT TipoReg, Pref, DataUltDocStam FROM LibriIva WHERE Anno = ?");
    QVariantList valoriLibri{anno};
    // pref counts only together with tipoReg; given alone it is ignored and every book of the year
    // is searched.
    if (!tipoReg.isEmpty()) {
        sqlLibri += QStringLiteral(" AND TipoReg = ? AND Pref = ?");
        valoriLibri << tipoReg << pref;
    }
    QSqlQuery ql = DbIva::Esegui(db, sqlLibri + QStringLiteral(" ORDER BY TipoReg, Pref"), valoriLibri);
    while (ql.next())
        libri << Libro{
            DbIva::ATesto(ql.value(0)), DbIva::ATesto(ql.value(1)), DbIva::AData(ql.value(2)), true, {}};
    if (ql.lastError().isValid())
        throw ErroreIva::DaSql(ql);

    QList<Libro> trovati;
    for (Libro &l : libri) {
        if (DbDialetto::ChiaveDi(l.tipoReg) == u"C") {
            const QDate stampato = UltimoGiornoStampato(db, motore, anno, l);
            // The later day wins. With a last protocol of 31/03 and a document in state "S" of
            // 15/04, fine becomes 15/04 and the message changes its wording; one of 20/03 leaves
            // both as they were.
            if (stampato.isValid() && (!l.fine.isValid() || stampato > l.fine)) {
                l.fine = stampato;
                l.perProtocollo = false;
            }
        }
        // A book with nothing printed has no printed period.
        if (!l.fine.isValid())
            continue;
        // The search ends at the earlier of al and the printed period: printed up to 31/03 with al
        // 30/06, it stops at 31/03, and a dal of 01/04 skips the book. l.fine itself stays whole
        // for the message.
        const QDate fine = std::min(al, l.fine);
        if (dal.isValid() && fine < dal)
            continue;
        // The CASE puts documents without a protocol number first, however the engine sorts nulls.
        const QString sql =
            QStringLiteral(
                "SELECT MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.PreProt, MovPnTes.NumProt,"
                " MovPnTes.DataReg FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                " WHERE ") +
            DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("A")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND ") +
            DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), dal.isValid(), true) +
            DelLibro(l.tipoReg) +
            QStringLiteral(" ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                           " MovPnTes.Anno, MovPnTes.NumReg");
        // The values follow the order of the placeholders: lower date, upper date, kind, prefix.
        // dal is bound under the same test that makes IntervalloDate write its lower bound, so the
        // two must change together.
        QVariantList valori;
        if (dal.isValid())
            valori << dal;
        valori << fine << l.tipoReg << l.pref;
        QSqlQuery q = DbIva::Esegui(db, sql, valori);
        while (q.next())
            l.documenti << Documento(q);
        if (q.lastError().isValid())
            throw ErroreIva::DaSql(q);
        // Books without documents are dropped, so an empty list means there is nothing to report,
        // which is what MsgAggiornamento tests.
        if (!l.documenti.isEmpty())
            trovati << l;
    }
    return trovati;
}

QString NomeRegistro(const QString &tipoReg, const QString &pref)
{
    // A kind outside these three leaves the middle words out: prefix "A" then gives registro "A".
    const QString tipo = DbDialetto::ChiaveDi(tipoReg);
    const QString genere = tipo == u"V"   ? QStringLiteral("delle vendite ")
                           : tipo == u"A" ? QStringLiteral("degli acquisti ")
                           : tipo == u"C" ? QStringLiteral("dei corrispettivi ")
                                          : QString();
    return QStringLiteral("registro ") + genere + u'"' + pref + u'"';
}

QString MsgAggiornamento(const QList<Libro> &libri)
{
    if (libri.isEmpty())
        return {};
    QString testo = QStringLiteral(
        "Aggiornamento IVA eseguito. Queste registrazioni aggiornate hanno la data di registrazione in un"
        " periodo già stampato in definitivo sul loro registro e non sono in nessuna stampa definitiva:");
    for (const Libro &l : libri) {
        const QString fine = l.fine.toString(QStringLiteral("dd/MM/yyyy"));
        testo += QStringLiteral("\r\n") + NomeRegistro(l.tipoReg, l.pref) +
                 (l.perProtocollo ? QStringLiteral(" (ultimo protocollo stampato del %1):").arg(fine)
                                  : QStringLiteral(" (stampato in definitivo fino al %1):").arg(fine));
        for (const QString &d : l.documenti)
            testo += QStringLiteral("\r\n") + d;
    }
    return testo + QStringLiteral("\r\nStamparle con una stampa definitiva del registro del loro periodo.");
}

// Each year's search is cut to that year, so a document is looked for only in the books of its
// registration year. From 15/11/2023 to 20/01/2024, the 2023 books are searched from 15/11 to
// 31/12 and the 2024 books from 01/01 to 20/01.
QString AvvisoAggiornamento(const QSqlDatabase &db, DbDialetto::Motore motore, const QDate &da,
                            const QDate &a)
{
    QList<Libro> libri;
    if (!da.isValid() || !a.isValid())
        return {};
    for (int anno = da.year(); anno <= a.year(); ++anno)
        libri << Cerca(db, motore, qint16(anno), std::max(da, QDate(anno, 1, 1)),
                       std::min(a, QDate(anno, 12, 31)));
    return MsgAggiornamento(libri);
}

} // namespace PeriodiStampati

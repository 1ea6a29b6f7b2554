#include "PeriodiStampati.h"

#include "DbIva.h"
#include "ErroreIva.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace PeriodiStampati
{

QString CausaliDelRegistro(const QString &tipoRegistro)
{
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
    const QString pref = DbIva::ATesto(q.value(2));
    const QString numero = DbIva::ATesto(q.value(3));
    QString testo = QStringLiteral("Reg.Nr. %1 Anno %2").arg(q.value(1).toLongLong()).arg(q.value(0).toInt());
    if (!numero.isEmpty())
        testo += QStringLiteral(", protocollo ") +
                 (pref.isEmpty() || pref == u"." ? numero : pref + u'/' + numero);
    return testo + QStringLiteral(", registrata il ") +
           DbIva::AData(q.value(4)).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QList<Libro> Cerca(const QSqlDatabase &db, DbDialetto::Motore motore, qint16 anno, const QDate &dal,
                   const QDate &al, const QString &tipoReg, const QString &pref)
{
    QList<Libro> libri;
    if (!al.isValid() || (dal.isValid() && al < dal))
        return libri;
    QString sqlLibri = QStringLiteral("SELECT TipoReg, Pref, DataUltDocStam FROM LibriIva WHERE Anno = ?");
    QVariantList valoriLibri{anno};
    if (!tipoReg.isEmpty()) {
        sqlLibri += QStringLiteral(" AND TipoReg = ? AND Pref = ?");
        valoriLibri << tipoReg << pref;
    }
    QSqlQuery ql = DbIva::Esegui(db, sqlLibri + QStringLiteral(" ORDER BY TipoReg, Pref"), valoriLibri);
    while (ql.next()) {
        Libro l{DbIva::ATesto(ql.value(0)), DbIva::ATesto(ql.value(1)), DbIva::AData(ql.value(2)), {}};
        // A book with no protocol printed has no printed period.
        if (l.dataUltDocStam.isValid())
            libri << l;
    }
    if (ql.lastError().isValid())
        throw ErroreIva::DaSql(ql);

    QList<Libro> trovati;
    for (Libro &l : libri) {
        const QDate fine = std::min(al, l.dataUltDocStam);
        if (dal.isValid() && fine < dal)
            continue;
        // The book's documents as a register takes them: its kind, its prefix by the key rule, the
        // causals it prints, VAT lines.
        const QString sql =
            QStringLiteral(
                "SELECT MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.PreProt, MovPnTes.NumProt,"
                " MovPnTes.DataReg FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                " WHERE ") +
            DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("A")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND Causali.TipoReg = ? AND ") +
            DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt")) + QStringLiteral(" AND ") +
            DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), dal.isValid(), true) +
            CausaliDelRegistro(l.tipoReg) +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                           " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                           " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                           " MovPnTes.Anno, MovPnTes.NumReg");
        QVariantList valori{l.tipoReg, l.pref};
        if (dal.isValid())
            valori << dal;
        valori << fine;
        QSqlQuery q = DbIva::Esegui(db, sql, valori);
        while (q.next())
            l.documenti << Documento(q);
        if (q.lastError().isValid())
            throw ErroreIva::DaSql(q);
        if (!l.documenti.isEmpty())
            trovati << l;
    }
    return trovati;
}

QString NomeRegistro(const QString &tipoReg, const QString &pref)
{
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
        testo += QStringLiteral("\r\n") + NomeRegistro(l.tipoReg, l.pref) +
                 QStringLiteral(" (ultimo protocollo stampato del %1):")
                     .arg(l.dataUltDocStam.toString(QStringLiteral("dd/MM/yyyy")));
        for (const QString &d : l.documenti)
            testo += QStringLiteral("\r\n") + d;
    }
    return testo + QStringLiteral("\r\nStamparle con una stampa definitiva del registro del loro periodo.");
}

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

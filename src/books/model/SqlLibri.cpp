/*
 * Builds the SQL fragments a book's query is assembled from: a column, joins and a date condition.
 * The functions keep no state and run nothing. The text they return refers to MovPnTes, MovPnIva
 * or the given line alias, so the caller's query must already have those tables in its FROM.
 * DateRegistrazione also adds to the caller's bound values.
 */
#include "SqlLibri.h"

#include "Data.h"

// The row picked is the earliest change dated after the registration: with an entry of 10 March
// and changes on 1 February, 5 April and 9 September, the one of 5 April is read. With no later
// change the subquery has no row, so the whole column is Null, since COALESCE covers just the
// single parts.
QString SqlLibri::AnagStorico(const QString &psRighe, const QString &psSeparatore)
{
    return QStringLiteral(
               ",(SELECT COALESCE(PDCStorico.Descrizione,'')||%1||COALESCE(PDCStorico.Indirizzo,'')"
               "||%1||COALESCE(PDCStorico.CAP,'')||%1||COALESCE(PDCStorico.Localita,'')"
               "||%1||COALESCE(PDCStorico.Pr,'')"
               " FROM PDCStorico"
               " WHERE PDCStorico.Conto = %2.ContoPartita"
               " AND PDCStorico.Mastro = %2.MastroPartita"
               " AND PDCStorico.Gruppo = %2.GruppoPartita"
               " AND PDCStorico.Datavar > MovPnTes.DataReg ORDER BY PDCStorico.Datavar LIMIT 1) AS "
               "AnagStorico")
        .arg(psSeparatore, psRighe);
}

QString SqlLibri::DateRegistrazione(DbDialetto::Motore motore, const QDate &da, const QDate &a,
                                    QList<Variant> &parametri)
{
    const bool dal = !Data::EVuota(da);
    const bool al = !Data::EVuota(a);
    if (!dal && !al)
        return {};
    // Values go in as start, then end, and a missing end adds none, so the list stays in step with
    // the flags passed to IntervalloDate.
    if (dal)
        parametri << Variant(da);
    if (al)
        parametri << Variant(a);
    return QStringLiteral(" AND ") +
           DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), dal, al);
}

QString SqlLibri::StessoTipo(const QString &psTipoRiga, const QString &psTipoConto)
{
    return DbDialetto::Indicatore(psTipoRiga) + QStringLiteral(" = ") + DbDialetto::Indicatore(psTipoConto);
}

QString SqlLibri::Contropartita(const QString &psAlias)
{
    return QStringLiteral(" LEFT JOIN MovPnDett %1 ON %1.Anno = MovPnIva.Anno AND %1.NumReg = MovPnIva.NumReg"
                          " AND %1.RigReg = MovPnIva.RigaIva + 1")
        .arg(psAlias);
}

QString SqlLibri::ContoDellaRiga(const QString &psRighe, const QString &psAlias)
{
    return QStringLiteral(
               " LEFT JOIN PianoConti %2 ON %1.ContoPartita = %2.Conto AND %1.MastroPartita = %2.Mastro"
               " AND %1.GruppoPartita = %2.Gruppo AND ")
               .arg(psRighe, psAlias) +
           StessoTipo(psRighe + QStringLiteral(".TipoPartita"), psAlias + QStringLiteral(".Tipo"));
}

// MovPnDett is joined under its own name, so a query that also uses Contropartita must give that
// one a different alias.
QString SqlLibri::BeneDellaRiga()
{
    return QStringLiteral(
        " LEFT JOIN MovPnDett ON MovPnDett.Anno = MovPnIva.Anno AND MovPnDett.NumReg = MovPnIva.NumReg"
        " AND MovPnDett.RigReg = MovPnIva.RigaIva + 1"
        " LEFT JOIN BeniUsati ON MovPnDett.BeneUsato = BeniUsati.BeneUsato");
}

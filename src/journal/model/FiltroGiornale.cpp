#include "FiltroGiornale.h"

#include "SqlLibri.h"
#include "UtilComuni.h"

namespace FiltroGiornale
{

namespace
{
QString Anno(const SelGioBolla &sel, QList<Variant> &parametri)
{
    if (sel.giAnnoGio == 0)
        return QString();
    parametri << Variant(sel.giAnnoGio);
    return QStringLiteral(" AND MovPnTes.Anno = ?");
}

QString Intervallo(const SelGioBolla &sel, const QString &data, QList<Variant> &parametri)
{
    QString c;
    if (!Data::EVuota(sel.gtDataRegDaGio)) {
        c += QStringLiteral(" AND ") + data + QStringLiteral(" >= ?");
        parametri << Variant(sel.gtDataRegDaGio);
    }
    if (!Data::EVuota(sel.gtDataRegAGio)) {
        c += QStringLiteral(" AND ") + data + QStringLiteral(" <= ?");
        parametri << Variant(sel.gtDataRegAGio);
    }
    return c;
}

// SQLite sorts Null first, PostgreSQL last: the date's own CASE makes them agree.
QString PrimaSenzaData(const QString &data)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END,%1").arg(data);
}
} // namespace

QString ProtocolloRegistrazione(DbDialetto::Motore motore)
{
    return QStringLiteral("(SELECT MIN(") +
           DbDialetto::DataONull(motore, QStringLiteral("DettProt.DataProt")) +
           QStringLiteral(") FROM MovPnDett DettProt"
                          " WHERE DettProt.Anno = MovPnTes.Anno AND DettProt.NumReg = MovPnTes.NumReg)");
}

QString DataRegistrazione(const SelGioBolla &sel, DbDialetto::Motore motore)
{
    const QString data = DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg"));
    if (!sel.DataProtocollo())
        return data;
    // Every operation goes in the journal (art. 2216 c.c.), those without a protocol too.
    return QStringLiteral("COALESCE(") + ProtocolloRegistrazione(motore) + u',' + data + u')';
}

QString Testate(const SelGioBolla &sel, DbDialetto::Motore motore, QList<Variant> &parametri)
{
    const QString anno = Anno(sel, parametri);
    if (sel.DataProtocollo())
        return anno + Intervallo(sel, DataRegistrazione(sel, motore), parametri);
    // On the registration date basis the bare column, on its index, read by the dialect's rule:
    // text that is no date is left out as Null is, a date with a time is its day.
    const bool dal = !Data::EVuota(sel.gtDataRegDaGio);
    const bool al = !Data::EVuota(sel.gtDataRegAGio);
    if (!dal && !al)
        return anno;
    if (dal)
        parametri << Variant(sel.gtDataRegDaGio);
    if (al)
        parametri << Variant(sel.gtDataRegAGio);
    return anno + QStringLiteral(" AND ") +
           DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), dal, al);
}

QString Ordine(const SelGioBolla &sel, DbDialetto::Motore motore)
{
    // The year goes before the registration number: numbers start again every year.
    if (!sel.DataProtocollo() && sel.giOrdinamentoGio == 1)
        return QStringLiteral(" ORDER BY ") +
               PrimaSenzaData(DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg"))) + u',' +
               PrimaSenzaData(DbDialetto::DataONull(motore, QStringLiteral("MovPnDett.DataProt"))) +
               QStringLiteral(
                   ",MovPnDett.PreProt,MovPnDett.NumProt,MovPnTes.Anno,MovPnTes.NumReg,MovPnDett.RigReg");
    return QStringLiteral(" ORDER BY ") + PrimaSenzaData(DataRegistrazione(sel, motore)) +
           QStringLiteral(",MovPnTes.Anno,MovPnTes.NumReg,MovPnDett.RigReg");
}

QString InStato(const char *stato)
{
    // No index holds the journal state: the reading that needs none.
    return DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoGio"), {QString::fromLatin1(stato)},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

// The checks below list every case of a letter, which reads as the rule does and calls no UPPER on
// each line of a long book.
QString InStati(const QStringList &stati)
{
    return DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoGio"), stati,
                                     DbDialetto::FormaIndicatore::Indice);
}

QString StatoIgnoto()
{
    return QStringLiteral("NOT ") +
           DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoGio"),
                                     {QString(), QStringLiteral("E"), QStringLiteral("S")},
                                     DbDialetto::FormaIndicatore::Indice);
}

QString Lato(const char *lato)
{
    return DbDialetto::IndicatoreTra(QStringLiteral("MovPnDett.DareAvere"), {QString::fromLatin1(lato)},
                                     DbDialetto::FormaIndicatore::Indice);
}

QString LatoIgnoto()
{
    return QStringLiteral("NOT ") + DbDialetto::IndicatoreTra(QStringLiteral("MovPnDett.DareAvere"),
                                                              {QStringLiteral("D"), QStringLiteral("A")},
                                                              DbDialetto::FormaIndicatore::Indice);
}

QString TipoContoIgnoto(const QString &colonna)
{
    return QStringLiteral("NOT ") + DbDialetto::IndicatoreTra(colonna,
                                                              {QString(), QStringLiteral("1"),
                                                               QStringLiteral("2"), QStringLiteral("3")},
                                                              DbDialetto::FormaIndicatore::Indice);
}

QString StessoTipoConto(const QString &a, const QString &b)
{
    // The kinds are digits: without UPPER the case of a letter counts, and a letter is no kind.
    return QStringLiteral("TRIM(COALESCE(%1, '')) = TRIM(COALESCE(%2, ''))").arg(a, b);
}

QString Righe()
{
    return QStringLiteral("((MovPnTes LEFT JOIN MovPnDett"
                          " ON MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg)"
                          " LEFT JOIN PianoConti ON ") +
           StessoTipoConto(QStringLiteral("MovPnDett.TipoPartita"), QStringLiteral("PianoConti.Tipo")) +
           QStringLiteral(" AND MovPnDett.GruppoPartita = PianoConti.Gruppo"
                          " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                          " AND MovPnDett.ContoPartita = PianoConti.Conto)"
                          " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale");
}

QString Stampa(const SelGioBolla &sel, DbDialetto::Motore motore, QList<Variant> &parametri)
{
    const QString protocollo =
        sel.DataProtocollo() ? ProtocolloRegistrazione(motore) : QStringLiteral("NULL");
    const QString sep = UtilComuni::LiteraleSql(Variant(SeparatoreStorico), UtilComuni::TipoTesto);
    QString sql =
        QStringLiteral(
            "SELECT MovPnTes.Anno AS Anno,MovPnTes.NumReg AS NumReg,MovPnTes.DataReg AS DataReg"
            ",MovPnTes.Causale AS Causale,MovPnTes.DescrAgg AS DescrAgg,MovPnTes.DescrLib AS DescrLib"
            ",COALESCE(MovPnTes.DescrCausale,Causali.Descrizione) AS DescrCausale"
            ",MovPnDett.TipoPartita AS TipoPartita,MovPnDett.GruppoPartita AS GruppoPartita"
            ",MovPnDett.MastroPartita AS MastroPartita,MovPnDett.ContoPartita AS ContoPartita"
            ",MovPnDett.TipoCPartita AS TipoCPartita,MovPnDett.DescrAgg AS DescrAggDett"
            ",MovPnDett.DataDoc AS DataDoc,MovPnDett.NumDoc AS NumDoc,MovPnDett.PreDoc AS PreDoc"
            ",MovPnDett.DataProt AS DataProt,MovPnDett.PreProt AS PreProt,MovPnDett.NumProt AS NumProt"
            ",MovPnDett.DareAvere AS DareAvere,MovPnDett.Importo AS Importo,MovPnDett.RigReg AS RigReg"
            ",PianoConti.Descrizione AS DesConto,PianoConti.Indirizzo AS Indirizzo,PianoConti.CAP AS Cap"
            ",PianoConti.Localita AS Localita,PianoConti.Pr AS Pr") +
        SqlLibri::AnagStorico(QStringLiteral("MovPnDett"), sep) +
        QStringLiteral(",%1 AS DataProtReg FROM ").arg(protocollo) + Righe() + QStringLiteral(" WHERE ");
    // A final print takes the headers it marked (the same year and range as the marking), the
    // other prints the unprinted or the printed ones of the range: every line of each.
    switch (sel.giTipoStaGio) {
    case 1:
        sql += InStato("E");
        break;
    case 2:
        sql += InStato("S");
        break;
    default:
        sql += InStato("");
        break;
    }
    sql += Testate(sel, motore, parametri);
    sql += Ordine(sel, motore);
    return sql;
}

} // namespace FiltroGiornale

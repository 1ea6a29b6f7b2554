#include "SqlStaIvaCassa.h"

#include "DbDialetto.h"
#include "MancantiCassa.h"
#include "UtilComuni.h"
#include "ValoriIgnotiCassa.h"

const QString SqlStaIvaCassa::ColTipoConto = QStringLiteral("TipoConto");
const QString SqlStaIvaCassa::ColDescrConto = QStringLiteral("DescrConto");

namespace
{

const QStringList ColonneTestata = {
    QStringLiteral("PreDoc"),        QStringLiteral("NumDoc"),        QStringLiteral("DataDoc"),
    QStringLiteral("GruppoPartita"), QStringLiteral("MastroPartita"), QStringLiteral("ContoPartita"),
    QStringLiteral("Identif"),       QStringLiteral("AnnoReg"),       QStringLiteral("NumReg"),
    QStringLiteral("ImpTotale"),     QStringLiteral("Saldato"),       QStringLiteral("ImpNotaVar"),
    QStringLiteral("SegnoPrinc"),    QStringLiteral("TipoReg"),       QStringLiteral("AnnoIva"),
    QStringLiteral("DataAggioFine")};

QString Numero(int valore)
{
    return QString::number(valore);
}

} // namespace

QString SqlStaIvaCassa::Anno(const QString &data) const
{
    switch (motore) {
    case DbDialetto::Motore::SQLite:
        return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(data);
    case DbDialetto::Motore::SqlServer:
        return QStringLiteral("YEAR(%1)").arg(data);
    default:
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(data);
    }
}

// The VAT year of a registration: its own, or the year of its date when it has none.
QString SqlStaIvaCassa::AnnoIvaNota() const
{
    return QStringLiteral("CASE WHEN MovPnTes.AnnoIva IS NULL OR MovPnTes.AnnoIva = 0 THEN %1"
                          " ELSE MovPnTes.AnnoIva END")
        .arg(Anno(QStringLiteral("MovPnTes.DataReg")));
}

// A sub-select over the variation notes of the header's invoice: the registrations that name
// its document as the original one, on the same customer or supplier in their first row.
QString SqlStaIvaCassa::NoteVariazione(const QString &tes, const QString &cosa,
                                       const QString &condizione) const
{
    return QStringLiteral("(SELECT %2 FROM MovPnTes INNER JOIN MovPnDett"
                          " ON MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg"
                          " WHERE MovPnTes.PreDocOrig = %1.PreDoc AND MovPnTes.NumDocOrig = %1.NumDoc"
                          " AND MovPnTes.DataDocOrig = %1.DataDoc AND MovPnDett.RigReg = 1"
                          " AND MovPnDett.GruppoPartita = %1.GruppoPartita"
                          " AND MovPnDett.MastroPartita = %1.MastroPartita"
                          " AND MovPnDett.ContoPartita = %1.ContoPartita%3)")
        .arg(tes, cosa, condizione);
}

// The sum of one amount column of the header's allocation rows that belong to a collection or
// payment row; the rows are summed as stored, with no sign by side or by account kind.
QString SqlStaIvaCassa::SommaIncassi(const QString &tes, const QString &inc, const QString &incDet,
                                     const QString &colonna, const QString &condizione) const
{
    return QStringLiteral("(SELECT SUM(%3.%4) FROM %3 INNER JOIN %2 ON %3.Identif = %2.Identif"
                          " AND %3.AnnoReg = %2.AnnoReg AND %3.NumReg = %2.NumReg AND %3.RigReg = %2.RigReg"
                          " WHERE %3.Identif = %1.Identif%5)")
        .arg(tes, inc, incDet, colonna, condizione);
}

QStringList SqlStaIvaCassa::Condizioni(const QString &tes, const QString &inc, bool pbAttuale, bool pbRicerca,
                                       QList<Variant> &parametri) const
{
    QStringList condizioni;
    const QString y = Numero(oiAnno);
    const QString yPrec = Numero(qint16(oiAnno - 1));
    // A real header with a working copy is listed by the working half.
    if (pbAttuale)
        condizioni << QStringLiteral("MovPnCassaTesApp.Identif IS NULL");
    // The check of the rows it looks up takes the headers whatever their book's activity and their
    // account's kind, which it cannot read without those rows.
    if (mbMultiAtt && !pbRicerca) {
        condizioni << QStringLiteral("LibriIva.Attivita = ?");
        parametri << Variant(osAttivita);
    }
    // A kind that is neither stops the print before the statement runs (ValoriIgnotiCassa).
    if (!obAcquisti && !pbRicerca)
        condizioni << ValoriIgnotiCassa::TipoConto(QStringLiteral("PianoConti.Tipo"), QStringLiteral("3"));
    if (!obVendite && !pbRicerca)
        condizioni << ValoriIgnotiCassa::TipoConto(QStringLiteral("PianoConti.Tipo"), QStringLiteral("2"));
    if (!UtilComuni::ValoreVuoto(Variant(osDataSaldo), UtilComuni::TipoTesto)) {
        condizioni << tes + QStringLiteral(".DataSaldo <= ?");
        parametri << Variant(UtilComuni::AData(Variant(osDataSaldo)));
    }
    if (obScaduti) {
        condizioni << QStringLiteral("%1.AnnoIva = %2 AND %1.DataAggioFine IS NOT NULL").arg(tes, yPrec);
    } else {
        QStringList aperte = {DbDialetto::IndicatoreTra(tes + QStringLiteral(".Saldato"),
                                                        {QStringLiteral("N")},
                                                        DbDialetto::FormaIndicatore::RigaPerRiga)};
        auto incassoNellAnno = [&](const QString &confronto) {
            return QStringLiteral(
                       "EXISTS (SELECT Inc01.Identif FROM %2 Inc01 WHERE Inc01.Identif = %1.Identif"
                       " AND Inc01.AnnoReg %3 %4)")
                .arg(tes, inc, confronto, y);
        };
        // Collected or paid after the year: still open at its end.
        if (obFineAnno)
            aperte << incassoNellAnno(QStringLiteral(">"));
        if (obAnniPrec)
            aperte << QStringLiteral("(%1.AnnoIva < %2 AND (%3 OR %1.DataAggioFine IS NOT NULL))")
                          .arg(tes, y, incassoNellAnno(QStringLiteral("=")));
        if (obFineAnno || obAnniPrec)
            aperte << QStringLiteral("EXISTS ") +
                          NoteVariazione(tes, QStringLiteral("MovPnTes.NumReg"),
                                         QStringLiteral(" AND ") + AnnoIvaNota() + QStringLiteral(" > ") +
                                             tes + QStringLiteral(".AnnoIva"));
        condizioni << QStringLiteral("%1.AnnoIva <= %2 AND %1.AnnoIva >= %3").arg(tes, y, yPrec)
                   << u'(' + aperte.join(QStringLiteral(" OR ")) + u')';
    }

    return condizioni;
}

SqlStaIvaCassa::Istruzione SqlStaIvaCassa::TestateLette(const QString &psNomeTabTes,
                                                        const QString &psNomeTabInc, bool pbAttuale,
                                                        QString &da) const
{
    da.clear();
    if (pbAttuale)
        da = QStringLiteral(" LEFT JOIN MovPnCassaTesApp ON ") + psNomeTabTes +
             QStringLiteral(".Identif = MovPnCassaTesApp.Identif");
    Istruzione ist;
    ist.testo =
        Condizioni(psNomeTabTes, psNomeTabInc, pbAttuale, true, ist.parametri).join(QStringLiteral(" AND "));
    return ist;
}

SqlStaIvaCassa::Istruzione SqlStaIvaCassa::SqlBase(const QString &psNomeTabTes, const QString &psNomeTabInc,
                                                   const QString &psNomeTabDet,
                                                   const QString &psNomeTabIncDet, bool pbAttuale) const
{
    const QString &tes = psNomeTabTes;
    const QString y = Numero(oiAnno);
    const QString yPrec = Numero(qint16(oiAnno - 1));
    Istruzione ist;

    // The kind as the flag rule reads it: the halves sort by it, whatever blanks it was stored with.
    QStringList colonne = {QStringLiteral("TRIM(COALESCE(PianoConti.Tipo, '')) AS ") + ColTipoConto,
                           QStringLiteral("PianoConti.Descrizione AS ") + ColDescrConto};
    for (const QString &c : ColonneTestata)
        colonne << tes + u'.' + c;
    auto sommaDet = [&](const QString &colonna, const QString &alias) {
        return QStringLiteral("(SELECT SUM(%2.%3) FROM %2 WHERE %2.Identif = %1.Identif) AS %4")
            .arg(tes, psNomeTabDet, colonna, alias);
    };
    colonne << sommaDet(QStringLiteral("Imponibile"), QStringLiteral("FatImpon"))
            << sommaDet(QStringLiteral("ImponibileVar"), QStringLiteral("FatImponVar"))
            << sommaDet(QStringLiteral("Imposta"), QStringLiteral("FatImpos"))
            << sommaDet(QStringLiteral("ImpostaVar"), QStringLiteral("FatImposVar"));
    // At year end only the allocations of the periods of the year or earlier count: a
    // collection of a later year is VAT of that later year (art. 32-bis D.L. 83/2012).
    const QString finoAnno =
        obFineAnno ? QStringLiteral(" AND %1.AnnoPer <= %2").arg(psNomeTabIncDet, y) : QString();
    colonne << SommaIncassi(tes, psNomeTabInc, psNomeTabIncDet, QStringLiteral("Imponibile"), finoAnno) +
                   QStringLiteral(" AS IncImpon")
            << SommaIncassi(tes, psNomeTabInc, psNomeTabIncDet, QStringLiteral("Imposta"), finoAnno) +
                   QStringLiteral(" AS IncImpos");
    const QString nellAnno = QStringLiteral(" AND %1.AnnoPer = %2").arg(psNomeTabIncDet, y);
    for (const auto &[colonna, alias] : {std::pair{QStringLiteral("Imponibile"), QStringLiteral("PrecImpon")},
                                         std::pair{QStringLiteral("Imposta"), QStringLiteral("PrecImpoS")}})
        colonne << QStringLiteral("CASE WHEN %1.AnnoIva < %2 THEN %3 ELSE 0 END AS %4")
                       .arg(tes, y, SommaIncassi(tes, psNomeTabInc, psNomeTabIncDet, colonna, nellAnno),
                            alias);
    colonne << NoteVariazione(tes, QStringLiteral("MAX(") + AnnoIvaNota() + u')', QString()) +
                   QStringLiteral(" AS AnnoNV");

    // A header whose account or book is missing stops the print before the statement runs
    // (MancantiCassa).
    QString da = tes + QStringLiteral(" INNER JOIN PianoConti ON ") +
                 MancantiCassa::ContoDellaTestata(tes, QStringLiteral("PianoConti"));
    if (pbAttuale)
        da += QStringLiteral(" LEFT JOIN MovPnCassaTesApp ON ") + tes +
              QStringLiteral(".Identif = MovPnCassaTesApp.Identif");
    // The invoice's book by the key rule: one without a prefix is the book ''.
    if (mbMultiAtt)
        da += QStringLiteral(" LEFT JOIN LibriIva ON ") +
              MancantiCassa::LibroDellaTestata(tes, QStringLiteral("LibriIva"));

    const QStringList condizioni = Condizioni(tes, psNomeTabInc, pbAttuale, false, ist.parametri);
    ist.testo = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                da + QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    return ist;
}

SqlStaIvaCassa::Istruzione SqlStaIvaCassa::ComponiSql() const
{
    Istruzione reale = SqlBase(QStringLiteral("MovPnCassaTes"), QStringLiteral("MovPnCassaIncassi"),
                               QStringLiteral("MovPnCassaDet"), QStringLiteral("MovPnCassaIncDet"), true);
    const Istruzione lavoro =
        SqlBase(QStringLiteral("MovPnCassaTesApp"), QStringLiteral("MovPnCassaIncassiApp"),
                QStringLiteral("MovPnCassaDetApp"), QStringLiteral("MovPnCassaIncDetApp"), false);
    // The header's key last, so that two invoices alike in every sorted column keep one order.
    reale.testo += QStringLiteral(" UNION ") + lavoro.testo + QStringLiteral(" ORDER BY ") + ColTipoConto +
                   (oiOrdinamento != 0 ? QStringLiteral(", %1, DataDoc, PreDoc, NumDoc").arg(ColDescrConto)
                                       : QStringLiteral(", DataDoc, PreDoc, NumDoc, %1").arg(ColDescrConto)) +
                   QStringLiteral(", Identif");
    reale.parametri += lavoro.parametri;
    return reale;
}

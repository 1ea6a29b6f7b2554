/*
 * Builds the one SELECT that lists the payments and collections of a VAT period, their totals and,
 * on request, the open invoices without any. Istruzione checks the table names and joins blocks of
 * rows with UNION, purchases before sales, which Blocchi puts together from document, amount and
 * source parts. The parts name the cash tables by placeholders, which ConMembri turns into the
 * tables set in the members and Reali into the real ones. In a trial the real headers without a
 * working copy are added to the working rows. UNION matches columns by position, so each block
 * must give the same twenty in the same order.
 */
#include "EleIvaPerCassaSql.h"

#include "MancantiCassa.h"

#include "DbDialetto.h"
#include "UtilComuni.h"
#include "ValoriIgnotiCassa.h"

#include <stdexcept>

using DbDialetto::TipoVuoto;

// The section signs keep a replacement from touching names written out in full: MovPnCassaTes is
// also the beginning of MovPnCassaTesApp, which SenzaCopiaApp puts into the same text.
const QString EleIvaPerCassaSql::SegnapostoTes = QStringLiteral("§MovPnCassaTes§");
const QString EleIvaPerCassaSql::SegnapostoIncassi = QStringLiteral("§MovPnCassaIncassi§");
const QString EleIvaPerCassaSql::SegnapostoIncDet = QStringLiteral("§MovPnCassaIncDet§");
const QString EleIvaPerCassaSql::TabTes = QStringLiteral("MovPnCassaTes");
const QString EleIvaPerCassaSql::TabIncassi = QStringLiteral("MovPnCassaIncassi");
const QString EleIvaPerCassaSql::TabIncDet = QStringLiteral("MovPnCassaIncDet");
const QString EleIvaPerCassaSql::TabTesApp = QStringLiteral("MovPnCassaTesApp");
const QString EleIvaPerCassaSql::TabIncassiApp = QStringLiteral("MovPnCassaIncassiApp");
const QString EleIvaPerCassaSql::TabIncDetApp = QStringLiteral("MovPnCassaIncDetApp");

// Purchases count the payments on the debit side of supplier accounts, sales the collections
// on the credit side of customer accounts; the sales row types are the purchase ones plus 20.
struct EleIvaPerCassaSql::Lato {
    QString segno;
    QString tipoConto;
    // Added to the number of a row type: the detail lines, type 2, come out as 2 for purchases and
    // 22 for sales.
    int base;
    // The letter that begins the aliases of the split rows, so that those of the two sides differ:
    // DetX2 and DetX4 against DetY2 and DetY4.
    QString alias;
    QString totali;
    QString senzaIncassi;
};

namespace
{

// These copies must stay below the definitions of the placeholders. Statics of one file are
// initialised in the order they are defined, so higher up they could copy strings that are not yet
// filled.
const QString T = EleIvaPerCassaSql::SegnapostoTes;
const QString I = EleIvaPerCassaSql::SegnapostoIncassi;
const QString D = EleIvaPerCassaSql::SegnapostoIncDet;

UtilComuni::Dialetto DialettoLiterali(DbDialetto::Motore m)
{
    switch (m) {
    case DbDialetto::Motore::SQLite:
        return UtilComuni::Dialetto::SQLite;
    case DbDialetto::Motore::PostgreSQL:
        return UtilComuni::Dialetto::PostgreSQL;
    default:
        return UtilComuni::Dialetto::Odbc;
    }
}

// The account of the alias given is of the kind given, by the flag rule; a kind that is neither stopped
// the list before it was built (ValoriIgnotiCassa).
QString TipoConto(const QString &conti, const QString &tipo)
{
    return ValoriIgnotiCassa::TipoConto(conti + QStringLiteral(".Tipo"), tipo);
}

QString JoinConti(const QString &tes, const QString &conti)
{
    return QStringLiteral(" ON ") + MancantiCassa::ContoDellaTestata(tes, conti);
}

// The registration columns hold 'Scaduto' and 'Anno' in the expiry rows, so they are text.
QString ComeTesto(const QString &colonna)
{
    // Ten characters hold the longest positive qint32, 2147483647, so a registration number is not
    // cut.
    return QStringLiteral("CAST(%1 AS VARCHAR(10))").arg(colonna);
}

QString Sostituisci(const QString &testo, const QString &tes, const QString &incassi, const QString &incDet)
{
    return UtilComuni::SostituisciTutti(testo, {{T, tes}, {I, incassi}, {D, incDet}});
}

void ControllaTabella(const QString &nome, const QString &reale, const QString &gemella)
{
    // The names go into the statement's text: only the table or its working twin.
    if (nome.compare(reale, Qt::CaseInsensitive) != 0 && nome.compare(gemella, Qt::CaseInsensitive) != 0)
        throw std::invalid_argument(
            QStringLiteral("Tabella non prevista per l'elenco degli incassi: %1").arg(nome).toStdString());
}

} // namespace

QString EleIvaPerCassaSql::Intero(int valore) const
{
    return UtilComuni::LiteraleSql(Variant(qint32(valore)), UtilComuni::TipoLong, DialettoLiterali(motore));
}

QString EleIvaPerCassaSql::Testo(const QString &valore) const
{
    return UtilComuni::LiteraleSql(Variant(valore), UtilComuni::TipoTesto, DialettoLiterali(motore));
}

QString EleIvaPerCassaSql::Concatena(const QStringList &espressioni) const
{
    return DbDialetto::Concatena(motore, espressioni);
}

// A row on the side asked for counts as positive, one on the other side as negative: with side
// "D", a debit of 100 and a credit of 30 add up to 70. The amount is pasted in without brackets,
// so it must be a single column or already bracketed.
QString EleIvaPerCassaSql::ImportoConSegno(const QString &importo, const QString &dareAvere,
                                           const QString &psSegno) const
{
    // A row on neither side stopped the list before it was built (ValoriIgnotiCassa).
    return QStringLiteral("%1 * CASE WHEN %2 THEN 1 ELSE -1 END")
        .arg(importo, ValoriIgnotiCassa::Lato(dareAvere, psSegno));
}

QString EleIvaPerCassaSql::CondPeriodo(const QString &campo) const
{
    // Period 0 stands for the whole year: the condition falls away and the year alone, which the
    // callers test themselves, limits the rows.
    if (oiPeriodo == 0)
        return QString();
    return QStringLiteral(" And %1 = %2").arg(campo, Intero(oiPeriodo));
}

// Leaves out the exempt shares, those with a taxable amount but no VAT: 100 with VAT 22 passes,
// 100 with VAT 0 does not, and 0 with 0 passes. With obMostraIncEse on they are let in, except
// where the caller sets sempre, as the sub-selects of the taxable amounts do because exempt
// amounts have a column of their own.
QString EleIvaPerCassaSql::CondImponibile(const QString &alias, bool sempre) const
{
    if (obMostraIncEse && !sempre)
        return QString();
    return QStringLiteral(" And (%1.Imposta <> 0 or %1.Imponibile = 0)").arg(alias);
}

QString EleIvaPerCassaSql::CondAttivita(const QString &aliasTes) const
{
    // Without an activity the list takes the invoices of all of them. Otherwise the test is an
    // Exists and not a join, so that a second matching book could not repeat the invoice's rows.
    if (osAttivita.trimmed().isEmpty())
        return QString();
    // The book of the invoice's VAT year, as the progressives of the settlement are kept: its kind and
    // prefix by the key rule, an invoice without a prefix the book ''.
    return QStringLiteral(
               " And Exists(Select LibriIva.Anno from LibriIva Where %1 And LibriIva.Attivita = %2)")
        .arg(MancantiCassa::LibroDellaTestata(aliasTes, QStringLiteral("LibriIva")),
             Testo(osAttivita.trimmed()));
}

// A condition on the headers, to be put after a Where or an And. It is wider than the block of
// invoices without collections, since it takes the open headers up to the VAT year without looking
// at their period.
QString EleIvaPerCassaSql::TestateLette(const QString &psTes, const QString &psIncDet) const
{
    QString c =
        QStringLiteral("EXISTS (SELECT 1 FROM %2 WHERE %2.Identif = %1.Identif AND %2.AnnoPer = %3%4)")
            .arg(psTes, psIncDet, Intero(oiAnno), CondPeriodo(psIncDet + QStringLiteral(".Periodo")));
    // The outer brackets are needed because of the OR: without them a condition the caller adds
    // with And would bind to the second half alone.
    if (obMostraFatNoInc)
        c = QStringLiteral("(%1 OR (%2 AND %3.AnnoIva <= %4))")
                .arg(c,
                     DbDialetto::IndicatoreTra(psTes + QStringLiteral(".Saldato"), {QStringLiteral("N")},
                                               DbDialetto::FormaIndicatore::RigaPerRiga),
                     psTes, Intero(oiAnno));
    return c;
}

// Begins with And, so the text before it must end inside an open Where clause. The alias must be
// the name the header table bears in that query: the table's own name where it has no alias.
QString EleIvaPerCassaSql::SenzaCopiaApp(const QString &aliasTes) const
{
    return QStringLiteral(" And Not Exists(Select identif from MovPnCassaTesApp Where %1.identif = "
                          "MovPnCassaTesApp.identif)")
        .arg(aliasTes);
}

QString EleIvaPerCassaSql::Reali(const QString &testo) const
{
    return Sostituisci(testo, TabTes, TabIncassi, TabIncDet);
}

QString EleIvaPerCassaSql::ConMembri(const QString &testo) const
{
    return Sostituisci(testo, osMovPnCassaTes, osMovPnCassaIncassi, osMovPnCassaIncDet);
}

QString EleIvaPerCassaSql::AliasSub()
{
    // A sub-select in a From clause needs a name, and the counter gives each a different one. At
    // 32767 the next request throws instead of counting on.
    if (miNumAlias >= 32767)
        throw UtilComuni::ErroreConversione(UtilComuni::ErrOverflow, QStringLiteral("Overflow"));
    ++miNumAlias;
    return QStringLiteral(" as ASub") + QString::number(miNumAlias);
}

// ---- rows -----------------------------------------------------------------------------------

QString EleIvaPerCassaSql::SqlRigheIntest(const QString &psTipo, const QString &psTesto, bool pbIntest) const
{
    // The empty values are asked for by type, so that the columns of a heading or total row agree
    // with the text, date and number columns of the blocks they are united with.
    auto vuoto = [this](TipoVuoto t) { return DbDialetto::Vuoto(motore, t); };
    const QString testo = vuoto(TipoVuoto::Testo);
    const QString data = vuoto(TipoVuoto::Data);
    const QString riga = psTesto.trimmed().isEmpty() ? QStringLiteral("NULL") : Testo(psTesto);
    // A total row is an aggregate over its block even where its amounts are sub-selects, so
    // that it gives exactly one row.
    const QString col05 = pbIntest ? testo : QStringLiteral("MAX(%1)").arg(testo);
    QString r =
        QStringLiteral(" UNION SELECT %1 as Col01, %2 as Col02, %2 as Col03, %3 as Col04, %4 as Col05,"
                       " %3 as Col06, %2 as Col07, %5 as Col08, %2 as Col09, %2 as Col10,"
                       " %6 as Col11, %2 as Col12, %3 as Col13, %3 as Col14")
            .arg(psTipo, testo, data, col05, riga, vuoto(TipoVuoto::Intero));
    // A heading has no amounts and fills columns 15 to 20 with empty numbers itself. A total row
    // stops at column 14, because SqlImporti adds its six.
    if (pbIntest) {
        const QString numero = vuoto(TipoVuoto::Numero);
        for (int c = 15; c <= 20; ++c)
            r += QStringLiteral(", %1 as Col%2").arg(numero).arg(c);
    }
    return r;
}

// Gives columns 2 to 8. Prefix, number and date come first on their own, to sort by, and then in
// the form shown: prefix A and number 1 become "A/1".
QString EleIvaPerCassaSql::ColonneDocumento(bool aggregate) const
{
    const QString r =
        QStringLiteral(
            ", Max(%1.PreDoc) AS PreDocOrd, Max(%1.NumDoc) AS NumDocOrd, Max(%1.DataDoc) AS DataDocOrd")
            .arg(T) +
        QStringLiteral(", Max(%1) AS NumDoc").arg(Concatena({T + ".PreDoc", "'/'", T + ".NumDoc"})) +
        QStringLiteral(", Max(%1.DataDoc) AS DataDoc").arg(T) +
        QStringLiteral(", Max(%1) AS ClieForn")
            .arg(Concatena({T + ".GruppoPartita", "'-'", T + ".MastroPartita", "'-'", T + ".ContoPartita"})) +
        QStringLiteral(", Max(PianoConti.Descrizione) AS Ragione_Sociale");
    // The plain form is made by taking the Max away and leaving its bracket, so each column must
    // be written with exactly "Max(" for the replacement to find it.
    return aggregate ? r : QString(r).replace(QStringLiteral("Max("), QStringLiteral("("));
}

// The source of the detail lines and of the totals. The split rows are tested with exists and not
// joined, so a line shared among three VAT codes still gives one row. The left join keeps a line
// whose registration is not in MovPnTes, with its reason and dates Null.
QString EleIvaPerCassaSql::SorgentePagamenti(const QString &psTipoConto, const QString &alias) const
{
    const QString det = QStringLiteral("Det") + alias;
    return QStringLiteral(" FROM ((%1 INNER JOIN %2 ON %1.Identif = %2.Identif) INNER JOIN PianoConti")
               .arg(T, I) +
           JoinConti(T, QStringLiteral("PianoConti")) +
           QStringLiteral(
               ") LEFT JOIN MovPnTes ON %1.NumReg = MovPnTes.NumReg AND %1.AnnoReg = MovPnTes.Anno")
               .arg(I) +
           QStringLiteral(" Where ") + TipoConto(QStringLiteral("PianoConti"), psTipoConto) +
           CondAttivita(T) +
           QStringLiteral(" And exists(select Identif from %1 as %2 Where %3.Identif = %2.Identif"
                          " AND %3.AnnoReg = %2.AnnoReg AND %3.NumReg = %2.NumReg AND %3.RigReg = %2.RigReg"
                          " And %2.AnnoPer = %4")
               .arg(D, det, I, Intero(oiAnno)) +
           CondPeriodo(det + QStringLiteral(".Periodo")) + CondImponibile(det) + QStringLiteral(")");
}

// The source of the VAT fallen due by the one-year term. Such shares bear the header's own
// registration and row 0, hence the join on year and number as well as on Identif. They have no
// collection row, so the collections table does not appear here.
QString EleIvaPerCassaSql::SorgenteScaduti(const QString &psTipoConto) const
{
    return QStringLiteral(" FROM ((%1 INNER JOIN %2 ON %1.NumReg = %2.NumReg AND %1.AnnoReg = %2.AnnoReg"
                          " AND %1.Identif = %2.Identif) INNER JOIN PianoConti")
               .arg(T, D) +
           JoinConti(T, QStringLiteral("PianoConti")) +
           QStringLiteral(") Where %1.AnnoPer = %2").arg(D, Intero(oiAnno)) +
           CondPeriodo(D + QStringLiteral(".Periodo")) + CondImponibile(D) +
           QStringLiteral(" And %1.RigReg = 0 And ").arg(D) +
           TipoConto(QStringLiteral("PianoConti"), psTipoConto) + CondAttivita(T);
}

// Lists the open invoices with no share in the period. In a trial Blocchi calls it twice, for the
// working headers and then for the real ones without a copy; otherwise once, for all the real
// ones.
QString EleIvaPerCassaSql::BloccoSenzaIncassi(const Lato &lato, bool app, bool reali)
{
    const QString tes = app ? TabTesApp : TabTes;
    const QString incassi = app ? TabIncassiApp : TabIncassi;
    const QString incDet = app ? TabIncDetApp : TabIncDet;
    const QString tipo = QString::number(lato.base + 12);
    // Without working copy: the real headers that the simulation did not copy.
    const bool senzaCopia = reali && obAppo;
    // The header's PeriodoIva is compared as a month, so a quarter is turned into its last month:
    // quarter 2 takes invoices up to month 6. The split rows below are still compared with
    // oiPeriodo as it is.
    const int meseLimite = osTipoLiq.trimmed().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0
                               ? oiPeriodo * 3
                               : oiPeriodo;
    QString r = QStringLiteral(" UNION SELECT %1 as tipo").arg(tipo) + ColonneDocumento(false) +
                QStringLiteral(", %1 as Anno, %2 as NumReg, null, null, null, null")
                    .arg(ComeTesto(T + ".AnnoReg"), ComeTesto(T + ".NumReg")) +
                SqlImpNoInc(lato.segno, tes, incassi, (senzaCopia ? QStringLiteral("B") : QString()) + tipo) +
                QStringLiteral(" FROM (%1 INNER JOIN PianoConti").arg(T) +
                JoinConti(T, QStringLiteral("PianoConti")) + QStringLiteral(")");
    // Together with the IS NULL test below, this join keeps just the real headers that have no
    // twin. The table names can be written out because this case runs on the real tables only.
    if (senzaCopia)
        r +=
            QStringLiteral(" LEFT JOIN MovPnCassaTesApp ON MovPnCassaTes.Identif = MovPnCassaTesApp.Identif");
    r += QStringLiteral(" Where ") + TipoConto(QStringLiteral("PianoConti"), lato.tipoConto) +
         QStringLiteral(" AND %1 AND (%2.AnnoIva < %3 OR (%2.AnnoIva = %3")
             .arg(DbDialetto::IndicatoreTra(T + QStringLiteral(".Saldato"), {QStringLiteral("N")},
                                            DbDialetto::FormaIndicatore::RigaPerRiga),
                  T, Intero(oiAnno));
    // The month limits the invoices of the current VAT year alone. Those of earlier years come in
    // whatever their month, as they are still open.
    if (oiPeriodo != 0)
        r += QStringLiteral(" AND %1.PeriodoIva <= %2").arg(T, Intero(meseLimite));
    r += QStringLiteral("))");
    if (senzaCopia)
        r += QStringLiteral(" And MovPnCassaTesApp.Identif IS NULL");
    r += CondAttivita(T);
    // An invoice with a share in the period already stands among the detail lines or the expired
    // ones. CondImponibile follows the toggle here too: with exempt collections hidden, an invoice
    // that has only those in the period stays in this block.
    r += QStringLiteral(" And Not Exists(Select identif from %1 Where %1.AnnoPer = %2")
             .arg(D, Intero(oiAnno)) +
         CondPeriodo(D + QStringLiteral(".Periodo")) + CondImponibile(D) +
         QStringLiteral(" And %1.identif = %2.identif)").arg(D, T);
    // Headers and split rows alone are replaced. The collections table reaches SqlImpNoInc by
    // name, so a placeholder for it added to this block would remain in the statement.
    return UtilComuni::SostituisciTutti(r, {{T, tes}, {D, incDet}});
}

// Builds the rows of one side: lines (2), expired VAT (3), total (4) and, if asked for, a blank
// row (10), a heading (11) and the invoices without collections (12). The final sort on these
// numbers, and not the order of the text, puts them in place.
QString EleIvaPerCassaSql::Blocchi(const Lato &lato)
{
    auto tipo = [&lato](int n) { return QString::number(lato.base + n); };

    // Payment or collection lines with split rows in the period: one row each.
    const QString colonnePagamento =
        QStringLiteral(", %1 as Anno, %2 as NumReg, %3.RigReg, MovPnTes.Causale")
            .arg(ComeTesto(I + ".AnnoReg"), ComeTesto(I + ".NumReg"), I) +
        QStringLiteral(", COALESCE(MovPnTes.DataIncasso, MovPnTes.DataReg) AS DtIncasso"
                       ", COALESCE(MovPnTes.DataIncasso, MovPnTes.DataReg) AS DataIncOrd");
    // On a line the amount collected is the line's own signed amount, not a sum.
    const QString importiRiga = SqlImporti(lato.segno, tipo(2), 1, QString(), 0, QString())
                                    .replace(QStringLiteral(", sum(") + I, QStringLiteral(", (") + I);
    // The replacement above works on the exact text ", sum(" followed by the collections
    // placeholder, as SqlImporti writes it for Incasso. The sums inside the sub-selects begin
    // otherwise and stay. If that spelling changes, the line's amount remains an aggregate in a
    // query without GROUP BY.
    QString parte = QStringLiteral(" UNION SELECT %1 as tipo").arg(tipo(2)) + ColonneDocumento(false) +
                    colonnePagamento + importiRiga + SorgentePagamenti(lato.tipoConto, lato.alias + "2");
    QString sql = SostNomiTab(QString(), parte, QString());

    // VAT fallen due by the one-year term: one row per invoice.
    parte = QStringLiteral(" UNION SELECT %1 as tipo").arg(tipo(3)) + ColonneDocumento(true) +
            QStringLiteral(", 'Scaduto', 'Anno', null, null, Max(%1.DataAggioFine) AS DtFine"
                           ", Max(%1.DataAggioFine) AS DtFineOrd")
                .arg(T) +
            SqlImporti(lato.segno, tipo(3), 1, QString(), -1, QString()) + SorgenteScaduti(lato.tipoConto);
    // The shares of one invoice, one for each VAT code, are summed into one row: 100 and 50
    // taxable give 150. That is why the document columns are taken here with Max.
    sql += SostNomiTab(QString(), parte,
                       QStringLiteral(" GROUP BY %1.Identif, %1.AnnoReg, %1.NumReg, %1.RigReg").arg(D));

    // Totals: once, even in a simulation, whose halves the amount columns add up themselves.
    const QString we = SorgentePagamenti(lato.tipoConto, lato.alias + "4");
    // The amount columns already hold their real halves with the table names filled in by Reali,
    // so ConMembri finds placeholders only in the working halves and in the source.
    sql += ConMembri(SqlRigheIntest(tipo(4), lato.totali, false) +
                     SqlImporti(lato.segno, tipo(4), 2, lato.tipoConto, 0, we) + we);

    if (obMostraFatNoInc) {
        sql += SqlRigheIntest(tipo(10), QString(), true) + SqlRigheIntest(tipo(11), lato.senzaIncassi, true);
        if (obAppo)
            sql += BloccoSenzaIncassi(lato, true, false);
        sql += BloccoSenzaIncassi(lato, false, true);
    }
    return sql;
}

QString EleIvaPerCassaSql::Istruzione()
{
    // Each name is checked against its own table and twin, so a twin given in the place of another
    // table throws as well. The members must agree with obAppo: with it off, the real headers that
    // have no copy are not added to the twins.
    ControllaTabella(osMovPnCassaTes, TabTes, TabTesApp);
    ControllaTabella(osMovPnCassaIncassi, TabIncassi, TabIncassiApp);
    ControllaTabella(osMovPnCassaIncDet, TabIncDet, TabIncDetApp);
    // Restarting the count gives the same aliases each time the statement is built and keeps the
    // limit of AliasSub to one statement.
    miNumAlias = 0;

    const Lato acquisti{QStringLiteral("D"),
                        QStringLiteral("2"),
                        0,
                        QStringLiteral("X"),
                        QStringLiteral("TOTALI ACQUISTI"),
                        QStringLiteral("FAT.ACQ.SENZA PAGAMENTI")};
    const Lato vendite{QStringLiteral("A"),
                       QStringLiteral("3"),
                       20,
                       QStringLiteral("Y"),
                       QStringLiteral("TOTALI VENDITE"),
                       QStringLiteral("FAT.VEN.SENZA INCASSI")};

    // Dropping 7 characters takes " UNION " off the first row, which has nothing before it. As the
    // first member of the union it also names the columns, Col01 to Col20, that the outer ORDER BY
    // uses.
    QString sql = SqlRigheIntest(QStringLiteral("1"), QStringLiteral("ACQUISTI"), true).mid(7);
    sql += Blocchi(acquisti);
    sql += SqlRigheIntest(QStringLiteral("20"), QString(), true) +
           SqlRigheIntest(QStringLiteral("21"), QStringLiteral("VENDITE"), true);
    sql += Blocchi(vendite);
    // Sorted on the outer select, so that both backends order alike: Null dates first, codes
    // without regard to case, and the registration of the line last.
    return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS EleIvaPerCassa ORDER BY Col01, ") +
           DbDialetto::NulliPrimi(motore, QStringLiteral("Col14")) +
           QStringLiteral(", Col04, UPPER(Col02), UPPER(Col03), UPPER(Col07), Col09, Col10, Col11");
}

// Adds one block, in a trial twice: on the working tables and on the real ones. The grouping comes
// apart from the text because the condition on the missing copy has to go into the Where clause,
// before GROUP BY. The block must therefore end inside its Where.
QString EleIvaPerCassaSql::SostNomiTab(const QString &psSql, QString &psSqlUn, const QString &psGroup) const
{
    QString r = psSql + ConMembri(psSqlUn + psGroup);
    if (obAppo) {
        // This changes the caller's string, so Blocchi assigns the variable anew before it builds
        // the next block.
        psSqlUn += SenzaCopiaApp(TabTes);
        r += Reali(psSqlUn + psGroup);
    }
    return r;
}

// ---- amounts --------------------------------------------------------------------------------

QString EleIvaPerCassaSql::SommaIncDet(const QString &psCosaSomma, const QString &psAlias, int piTot,
                                       const QString &psTipoConto, int piUnion)
{
    const QString det = QStringLiteral("Det") + psAlias;
    if (piTot != 2) {
        // Taxable split rows of the outer line, whatever their period.
        return QStringLiteral(
                   ",(SELECT Sum(%1.%2) as Sum%3 FROM %4 as %1 WHERE %5.RigReg = %1.RigReg"
                   " AND %5.NumReg = %1.NumReg AND %5.AnnoReg = %1.AnnoReg AND %5.Identif = %1.Identif")
                   .arg(det, psCosaSomma, psAlias, D, I) +
               CondImponibile(det, true) + QStringLiteral(") AS ") + psCosaSomma;
    }
    const QString tes = QStringLiteral("Tes") + psAlias;
    const QString pia = QStringLiteral("Pia") + psAlias;
    const QString inc = QStringLiteral("Inc") + psAlias;
    // Sums the shares of all invoices of the side. The left join keeps those without a collection
    // row, so the VAT fallen due at the one-year date counts in the totals.
    const QString x =
        QStringLiteral(
            "SELECT Sum(%1.%2) as Sum%3 FROM ((%4 as %1 INNER JOIN %5 as %6 ON %6.Identif = %1.Identif)"
            " INNER JOIN PianoConti as %7")
            .arg(det, psCosaSomma, psAlias, D, T, tes, pia) +
        JoinConti(tes, pia) +
        QStringLiteral(") LEFT JOIN %1 as %2 ON %2.RigReg = %3.RigReg AND %2.NumReg = %3.NumReg"
                       " AND %2.AnnoReg = %3.AnnoReg AND %2.Identif = %3.Identif Where %3.AnnoPer = %4")
            .arg(I, inc, det, Intero(oiAnno)) +
        CondPeriodo(det + QStringLiteral(".Periodo")) + CondImponibile(det, true) + QStringLiteral(" And ") +
        TipoConto(pia, psTipoConto) + CondAttivita(tes);
    // Form 0 is a complete column. Form 1 leaves its bracket open and form 2 brings the real half,
    // the alias and the closing brackets, so 1 and 2 are of use only joined by Union All, as
    // SqlImporti does.
    switch (piUnion) {
    case 0:
        return QStringLiteral(",(") + x + QStringLiteral(") AS ") + psCosaSomma;
    case 2:
        return QStringLiteral(",(") + Reali(x) + SenzaCopiaApp(tes) + QStringLiteral(")") + AliasSub() +
               QStringLiteral(") AS ") + psCosaSomma;
    default:
        return QStringLiteral(",(") + x;
    }
}

QString EleIvaPerCassaSql::FormaSimulazione(const QString &psNum, const QString &parte,
                                            const QString &aliasTes, const QString &colonna)
{
    // The working rows plus the real rows of the headers without a working copy: both partial
    // sums count, also when they are equal.
    return QStringLiteral(", (Select Sum(sumA%1) From (").arg(psNum) + parte + QStringLiteral(" Union All ") +
           Reali(parte) + SenzaCopiaApp(aliasTes) + QStringLiteral(")") + AliasSub() +
           QStringLiteral(") AS ") + colonna;
}

// Gives columns 15 to 20: taxable, VAT, collected, invoice total, collected on the invoice,
// exempt. With piTot 1 they refer to one line or invoice, with 2 to the whole side, while
// piFineAnno -1 marks the expired rows, which read the split rows directly. With piTot 0 or less
// it stops after the first three.
QString EleIvaPerCassaSql::SqlImporti(const QString &psSegno, const QString &psNum, int piTot,
                                      const QString &psTipoConto, int piFineAnno, const QString &psWe)
{
    const QString n = psNum;
    const bool simulazione = piTot == 2 && obAppo;
    const QString y = Intero(oiAnno);
    QString r;

    // Taxable and VAT.
    if (piFineAnno == -1) {
        r += QStringLiteral(", Sum(%1.Imponibile) AS Imponib, Sum(%1.Imposta) AS Imposta").arg(D);
    } else if (simulazione) {
        // The calls to mid cut the comma from the first half and the comma and bracket from the
        // second, so that both fit within one pair of brackets. Union All matters: two halves of
        // 100 each must give 200, while a plain Union would merge them into 100.
        for (const QString &c : {QStringLiteral("Imponibile"), QStringLiteral("Imposta")})
            r += QStringLiteral(", (Select Sum(sumA%1) From ").arg(n) +
                 SommaIncDet(c, QStringLiteral("A") + n, piTot, psTipoConto, 1).mid(1) +
                 QStringLiteral(" Union All ") +
                 SommaIncDet(c, QStringLiteral("A") + n, piTot, psTipoConto, 2).mid(2);
    } else {
        r += SommaIncDet(QStringLiteral("Imponibile"), QStringLiteral("A") + n, piTot, psTipoConto, 0);
        r += SommaIncDet(QStringLiteral("Imposta"), QStringLiteral("A") + n, piTot, psTipoConto, 0);
    }

    // Amount collected or paid.
    if (piFineAnno == -1) {
        r += QStringLiteral(", 0 AS Incasso");
    } else if (simulazione) {
        const QString tes = QStringLiteral("Tes") + n;
        const QString inc = QStringLiteral("Inc") + n;
        // The source is used again inside a sub-select, so its two tables get aliases. A
        // placeholder followed by a space is the table in the From clause, one followed by a dot
        // qualifies a column; new text in SorgentePagamenti must keep to these two forms to be
        // renamed.
        const QString we = UtilComuni::SostituisciTutti(psWe, {{T + " ", T + " as " + tes + " "},
                                                               {I + " ", I + " as " + inc + " "},
                                                               {T + ".", tes + "."},
                                                               {I + ".", inc + "."}});
        r +=
            FormaSimulazione(n,
                             QStringLiteral("Select sum(%1) as sumA%2")
                                     .arg(ImportoConSegno(inc + ".Importo", inc + ".DareAvere", psSegno), n) +
                                 we,
                             tes, QStringLiteral("Incasso"));
    } else {
        r += QStringLiteral(", sum(%1) AS Incasso")
                 .arg(ImportoConSegno(I + ".Importo", I + ".DareAvere", psSegno));
    }

    if (piTot <= 0)
        return r;

    // The expired rows have no collections table in their source and are grouped by the split
    // row's Identif, which a sub-select may therefore refer to. The lines take the key from their
    // collection row.
    const QString chiave = (piFineAnno == -1 ? D : I) + QStringLiteral(".Identif");
    const QString dettDet = QStringLiteral("Det") + n;
    const QString condDet = QStringLiteral(" And %1.AnnoPer = %2").arg(dettDet, y) +
                            CondPeriodo(dettDet + QStringLiteral(".Periodo")) + CondImponibile(dettDet, true);

    // Invoice total with its variation notes.
    if (piTot == 2) {
        // The sum runs over headers and tests their shares with exists, so an invoice of 122 paid
        // in two lines within the period counts 122 once and not 244.
        const QString tes = QStringLiteral("Tes") + n;
        const QString pia = QStringLiteral("Pia") + n;
        const QString x =
            QStringLiteral("SELECT sum(ImpTotale + ImpNotaVar) as sumA%1 FROM %2 as %3 INNER JOIN "
                           "PianoConti as %4")
                .arg(n, T, tes, pia) +
            JoinConti(tes, pia) +
            QStringLiteral(" WHERE exists(select Identif from %1 as %2 Where %3.Identif = %2.Identif")
                .arg(D, dettDet, tes) +
            condDet + QStringLiteral(") And ") + TipoConto(pia, psTipoConto) + CondAttivita(tes);
        r += simulazione ? FormaSimulazione(n, x, tes, QStringLiteral("TotFattura"))
                         : QStringLiteral(",(") + x + QStringLiteral(") AS TotFattura");
    } else {
        r += QStringLiteral(
                 ",(SELECT sum(ImpTotale + ImpNotaVar) as sumA%1 FROM %2 as Tes%1 WHERE Tes%1.Identif=%3)"
                 " AS TotFattura")
                 .arg(n, T, chiave);
    }

    // Collected or paid on the invoice.
    const QString importoFatto =
        ImportoConSegno(QStringLiteral("Importo"), QStringLiteral("DareAvere"), psSegno);
    // The total counts the collections that have a share in the period. The single rows below
    // count all those on the invoice: with 61 in April and 61 in May, the line of May shows 122
    // and the total of May takes 61.
    if (piTot == 2) {
        const QString inc = QStringLiteral("Inc") + n;
        const QString tes = QStringLiteral("TesB") + n;
        const QString pia = QStringLiteral("PiaB") + n;
        const QString x =
            QStringLiteral(
                "SELECT Sum(%1) as sumA%2 FROM (%3 as %4 INNER JOIN %5 as %6 ON %6.Identif = %4.Identif)"
                " INNER JOIN PianoConti as %7")
                .arg(importoFatto, n, I, inc, T, tes, pia) +
            JoinConti(tes, pia) +
            QStringLiteral(" WHERE exists(select Identif from %1 as %2 Where %3.Identif = %2.Identif"
                           " AND %3.AnnoReg = %2.AnnoReg AND %3.NumReg = %2.NumReg AND %3.RigReg = %2.RigReg")
                .arg(D, dettDet, inc) +
            condDet + QStringLiteral(") And ") + TipoConto(pia, psTipoConto) + CondAttivita(tes);
        r += simulazione ? FormaSimulazione(n, x, tes, QStringLiteral("TotIncas"))
                         : QStringLiteral(",(") + x + QStringLiteral(") AS TotIncas");
    } else {
        r += QStringLiteral(",(SELECT Sum(%1) as sumA%2 FROM %3 as Inc%2 WHERE Inc%2.Identif=%4) AS TotIncas")
                 .arg(importoFatto, n, I, chiave);
    }

    // Exempt amount collected in the period.
    const QString detC = QStringLiteral("DetC") + n;
    // The exact opposite of CondImponibile, and independent of the toggle: a share of 100 with VAT
    // 0 is counted here and not in the taxable column. It begins without And because one use
    // follows a Where directly.
    const QString condEsente = QStringLiteral("%1.AnnoPer = %2").arg(detC, y) +
                               CondPeriodo(detC + QStringLiteral(".Periodo")) +
                               QStringLiteral(" And %1.Imposta = 0 And %1.Imponibile <> 0").arg(detC);
    if (piFineAnno == -1) {
        r += QStringLiteral(", null AS IncEsente");
    } else if (piTot == 2) {
        const QString tes = QStringLiteral("TesB") + n;
        const QString pia = QStringLiteral("PiaB") + n;
        const QString x = QStringLiteral("select Sum(Imponibile) as sumA%1 from (%2 as %3 INNER JOIN %4 as %5"
                                         " ON %5.Identif = %3.Identif) INNER JOIN PianoConti as %6")
                              .arg(n, D, detC, T, tes, pia) +
                          JoinConti(tes, pia) + QStringLiteral(" Where ") + condEsente +
                          QStringLiteral(" And ") + TipoConto(pia, psTipoConto) + CondAttivita(tes);
        r += simulazione ? FormaSimulazione(n, x, tes, QStringLiteral("IncEsente"))
                         : QStringLiteral(",(") + x + QStringLiteral(") AS IncEsente");
    } else {
        r += QStringLiteral(
                 ",(select Sum(Imponibile) as sumA%1 from %2 as %3 Where %4.Identif = %3.Identif"
                 " AND %4.AnnoReg = %3.AnnoReg AND %4.NumReg = %3.NumReg AND %4.RigReg = %3.RigReg And ")
                 .arg(n, D, detC, I) +
             condEsente + QStringLiteral(") AS IncEsente");
    }
    return r;
}

QString EleIvaPerCassaSql::SqlImpNoInc(const QString &psSegno, const QString &psMovPnCassaTes,
                                       const QString &psMovPnCassaIncassi, const QString &psNum) const
{
    // The same six columns as SqlImporti, with Null for those that concern the period. The amount
    // collected covers the whole invoice, so collections of other periods show here, and it is
    // Null when there are none.
    return QStringLiteral(",null,null,null,%1.ImpTotale + %1.ImpNotaVar").arg(T) +
           QStringLiteral(
               ",(SELECT Sum(%1) FROM %2 as Inc%3 WHERE Inc%3.Identif=%4.Identif) AS TotIncas,null")
               .arg(ImportoConSegno(QStringLiteral("Importo"), QStringLiteral("DareAvere"), psSegno),
                    psMovPnCassaIncassi, psNum, psMovPnCassaTes);
}

#include "Data.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"
#include "StatoIva.h"

#include <QSqlQuery>

// The lookup of a cash header by document and account, through the document's registration on
// request, and the copies of real headers into the working twins.
namespace
{
const QString ColonneDet =
    QStringLiteral("Identif, Iva, AnnoReg, NumReg, RigIva, Imponibile, Imposta, ImponibileVar, ImpostaVar");
const QString ColonneInc = QStringLiteral(
    "Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere, AnnoMovIva, NumRegMovIva, IncNotaVar");
const QString ColonneIncDet = QStringLiteral(
    "Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg, Imponibile, Imposta, PassatoAnno");

QString Prefissate(const QString &alias, const QString &colonne)
{
    QStringList c = colonne.split(QStringLiteral(", "));
    for (QString &n : c)
        n = alias + QLatin1Char('.') + n;
    return c.join(QStringLiteral(", "));
}

QVariant Testo(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
} // namespace

std::optional<TestataCassa> MotoreCassa::CercaTesCassa(const DocumentoCassa &doc, int &modo, int noReale)
{
    if (auto t = TestataCassa::Cerca(Ist(), m_s.tabCassaTes, doc))
        return t;
    if (modo == 1)
        return CercaTesCassaDaReg(doc, modo);
    if (noReale == 0 && m_s.simula)
        return CercaTesCassaReale(doc, modo);
    return std::nullopt;
}

std::optional<TestataCassa> MotoreCassa::CercaTesCassaDaReg(const DocumentoCassa &doc, int &modo)
{
    const QVariantList valori = {Testo(doc.preDoc), Testo(doc.numDoc), doc.dataDoc,
                                 Testo(doc.gruppo), Testo(doc.mastro), Testo(doc.conto)};
    // The document's date by the date rule: a date with a time is its day.
    auto q = Esegui(QStringLiteral("SELECT MovPnTes.StatoIva, MovPnTes.IvaPerCassa, MovPnTes.PreDocOrig,"
                                   " MovPnTes.NumDocOrig, MovPnTes.DataDocOrig"
                                   " FROM MovPnTes INNER JOIN MovPnDett ON MovPnTes.Anno = MovPnDett.Anno"
                                   " AND MovPnTes.NumReg = MovPnDett.NumReg"
                                   " WHERE COALESCE(MovPnTes.PreDoc, '') = ? AND MovPnTes.NumDoc = ? AND ") +
                        DbDialetto::DataONull(MotoreDb(), QStringLiteral("MovPnTes.DataDoc")) +
                        QStringLiteral(" = ? AND MovPnDett.GruppoPartita = ?"
                                       " AND MovPnDett.MastroPartita = ? AND MovPnDett.ContoPartita = ?"
                                       " AND MovPnDett.RigReg = 1"
                                       " ORDER BY MovPnTes.Anno, MovPnTes.NumReg"),
                    valori);
    if (!q->next())
        return std::nullopt;
    // Outside a simulation only a registration already VAT-updated has a header.
    if (!m_s.simula && StatoIva::NonAggiornata(DbIva::ATesto(q->value(0)), StatoIva::Marca::Esclusa))
        return std::nullopt;
    if (DbDialetto::IndicatoreDi(DbIva::ATesto(q->value(1))) != u"S")
        return std::nullopt;
    const QString numDocOrig = DbIva::ATesto(q->value(3));
    if (numDocOrig.trimmed().isEmpty() && m_s.simula) {
        int proprio = 0;
        return CercaTesCassaReale(doc, proprio);
    }
    // A variation note leads to the header of the invoice it refers to.
    modo = 2;
    int zero = 0;
    return CercaTesCassa({DbIva::ATesto(q->value(2)), numDocOrig, DbIva::AData(q->value(4)), doc.gruppo,
                          doc.mastro, doc.conto},
                         zero, 0);
}

std::optional<TestataCassa> MotoreCassa::CercaTesCassaReale(const DocumentoCassa &doc, int &modo)
{
    const auto reale = TestataCassa::Cerca(Ist(), QStringLiteral("MovPnCassaTes"), doc);
    if (!reale)
        return std::nullopt;
    CopiaTesCassaInApp(Ist(), MotoreDb(), reale->identif,
                       m_s.annoRicalcolo ? std::optional<qint16>(m_s.annoRicalcolo) : std::nullopt);
    return CercaTesCassa(doc, modo, -1);
}

void MotoreCassa::CopiaTesCassaInApp(DbIva::Istruzioni &ist, DbDialetto::Motore motore, qint32 identif,
                                     std::optional<qint16> primaDellAnno)
{
    const QString tes = TestataCassa::Colonne();
    ist.Esegui(QStringLiteral("INSERT INTO MovPnCassaTesApp (") + tes + QStringLiteral(") SELECT ") + tes +
                   QStringLiteral(" FROM MovPnCassaTes WHERE Identif = ?"),
               {identif});
    ist.Esegui(QStringLiteral("INSERT INTO MovPnCassaDetApp (") + ColonneDet + QStringLiteral(") SELECT ") +
                   ColonneDet + QStringLiteral(" FROM MovPnCassaDet WHERE Identif = ?"),
               {identif});
    if (!primaDellAnno) {
        ist.Esegui(QStringLiteral("INSERT INTO MovPnCassaIncassiApp (") + ColonneInc +
                       QStringLiteral(") SELECT ") + ColonneInc +
                       QStringLiteral(" FROM MovPnCassaIncassi WHERE Identif = ?"),
                   {identif});
        ist.Esegui(QStringLiteral("INSERT INTO MovPnCassaIncDetApp (") + ColonneIncDet +
                       QStringLiteral(") SELECT ") + ColonneIncDet +
                       QStringLiteral(" FROM MovPnCassaIncDet WHERE Identif = ?"),
                   {identif});
        return;
    }

    // A recalculation replays the year from its 1 January: the copy holds what came before it,
    // so that nothing the replay books again is counted twice. Dates by the date rule, as the
    // replay reads them: a text that is no date is none.
    const QDate inizio(*primaDellAnno, 1, 1);
    // Collections and payments paid before it, with their allocation rows.
    ist.Esegui(QStringLiteral("INSERT INTO MovPnCassaIncassiApp (") + ColonneInc +
                   QStringLiteral(") SELECT ") + Prefissate(QStringLiteral("I"), ColonneInc) +
                   QStringLiteral(" FROM MovPnCassaIncassi I INNER JOIN MovPnTes T"
                                  " ON T.Anno = I.AnnoReg AND T.NumReg = I.NumReg WHERE I.Identif = ? AND ") +
                   DataPagamento(motore, QStringLiteral("T")) + QStringLiteral(" < ?"),
               {identif, inizio});
    // The expiry rows of an expiry of an earlier year.
    ist.Esegui(
        QStringLiteral("INSERT INTO MovPnCassaIncDetApp (") + ColonneIncDet + QStringLiteral(") SELECT ") +
            Prefissate(QStringLiteral("D"), ColonneIncDet) +
            QStringLiteral(" FROM MovPnCassaIncDet D WHERE D.Identif = ? AND ((") +
            DbDialetto::IndicatoreTra(QStringLiteral("D.PassatoAnno"), {QStringLiteral("S")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND D.AnnoPer < ?) OR (") +
            DbDialetto::IndicatoreFuori(QStringLiteral("D.PassatoAnno"), {QStringLiteral("S")},
                                        DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND EXISTS"
                           " (SELECT I.Identif FROM MovPnCassaIncassiApp I WHERE I.Identif = D.Identif"
                           " AND I.AnnoReg = D.AnnoReg AND I.NumReg = D.NumReg AND I.RigReg = D.RigReg)))"),
        {identif, *primaDellAnno});

    TestataCassa t = *TestataCassa::Leggi(ist, QStringLiteral("MovPnCassaTesApp"), identif);
    // The notes and the collections are signed against the invoice's side.
    if (const QString motivo = t.NonLeggibile(); !motivo.isEmpty())
        throw ErroreIva(0, QStringLiteral("Fattura ") + t.Documento() + QStringLiteral(": ") + motivo);
    // The variation notes on the invoice updated before it: registered before it, of an earlier
    // VAT year, with a VAT line on the header's account.
    const QString note =
        QStringLiteral(" AND COALESCE(T.PreDocOrig, '') = ? AND T.NumDocOrig = ? AND ") +
        DbDialetto::DataONull(motore, QStringLiteral("T.DataDocOrig")) + QStringLiteral(" = ? AND ") +
        FlagCassa(QStringLiteral("T.IvaPerCassa")) + QStringLiteral(" AND ") +
        DbDialetto::IndicatoreTra(QStringLiteral("C.NotaVar"), {QStringLiteral("S")},
                                  DbDialetto::FormaIndicatore::RigaPerRiga) +
        QStringLiteral(" AND NOT (") +
        StatoIva::NonAggiornataSql(QStringLiteral("T.StatoIva"), StatoIva::Marca::NonAggiornata,
                                   DbDialetto::FormaIndicatore::RigaPerRiga) +
        QStringLiteral(") AND ") +
        DbDialetto::ConfrontaData(motore, QStringLiteral("T.DataReg"), DbDialetto::Confronto::PrimaDel) +
        QStringLiteral(" AND (T.AnnoIva IS NULL OR T.AnnoIva = 0 OR T.AnnoIva < ?)");
    const QVariantList valoriNote = {
        Testo(t.doc.preDoc), Testo(t.doc.numDoc), t.doc.dataDoc,       inizio,
        *primaDellAnno,      Testo(t.doc.gruppo), Testo(t.doc.mastro), Testo(t.doc.conto)};
    const QString sulConto =
        QStringLiteral(" AND I.GruppoPartita = ? AND I.MastroPartita = ? AND I.ContoPartita = ?");
    {
        // A note on the invoice's side adds its total, one on the other side takes it away.
        auto p =
            ist.Prepara(QStringLiteral("SELECT C.SegnoPrinc, D1.ImportoMon, T.Anno, T.NumReg, C.Causale"
                                       " FROM MovPnTes T"
                                       " INNER JOIN Causali C ON T.Causale = C.Causale"
                                       " INNER JOIN MovPnDett D1 ON D1.Anno = T.Anno AND D1.NumReg = T.NumReg"
                                       " AND D1.RigReg = 1 WHERE 1 = 1") +
                        note +
                        QStringLiteral(" AND EXISTS (SELECT I.Anno FROM MovPnIva I WHERE I.Anno = T.Anno"
                                       " AND I.NumReg = T.NumReg") +
                        sulConto + QLatin1Char(')'));
        QSqlQuery &q = *p;
        for (int i = 0; i < valoriNote.size(); ++i)
            q.bindValue(i, valoriNote[i]);
        DbIva::Esegui(q);
        t.impNotaVar = Valuta();
        while (q.next()) {
            const Valuta totale = DbIva::AValuta(q.value(1));
            const QString segno = DbIva::ATesto(q.value(0));
            if (const QString motivo = TestataCassa::SegnoNonLeggibile(segno); !motivo.isEmpty())
                throw ErroreIva(
                    0, QStringLiteral("Nota di variazione Reg.Nr. %1 Anno %2: ")
                               .arg(q.value(3).toInt())
                               .arg(q.value(2).toInt()) +
                           motivo + QStringLiteral(" nella causale \"%1\"").arg(DbIva::ATesto(q.value(4))));
            t.impNotaVar += TestataCassa::SegnoDi(segno) == t.segnoPrinc ? totale : -totale;
        }
    }
    // Their VAT lines in the variation columns of the rows, as the invoice pass wrote them.
    const QString righeNote =
        QStringLiteral(" FROM MovPnIva I INNER JOIN MovPnTes T ON T.Anno = I.Anno"
                       " AND T.NumReg = I.NumReg INNER JOIN Causali C ON T.Causale = C.Causale"
                       " WHERE ") +
        DbDialetto::ChiaviUguali(QStringLiteral("I.Iva"), QStringLiteral("MovPnCassaDetApp.Iva")) +
        QStringLiteral(" AND ") +
        DbDialetto::IndicatoreFuori(QStringLiteral("C.FattDett"), {QStringLiteral("S")},
                                    DbDialetto::FormaIndicatore::RigaPerRiga) +
        note + sulConto;
    ist.Esegui(
        QStringLiteral("UPDATE MovPnCassaDetApp SET ImponibileVar = COALESCE((SELECT SUM(I.Imponibile"
                       " - COALESCE(I.ImponibileND, 0))") +
            righeNote +
            QStringLiteral("), 0), ImpostaVar = COALESCE((SELECT SUM(I.Imposta - COALESCE(I.ImpostaND, 0))") +
            righeNote + QStringLiteral("), 0) WHERE Identif = ?"),
        valoriNote + valoriNote + QVariantList{identif});

    // Closed by an expiry of an earlier year it stays so; an expiry of the replayed year or later
    // is undone, and the collections copied say whether it was settled.
    unsigned campi = TestataCassa::cImpNotaVar | TestataCassa::cSaldato;
    const bool scadutaPrima =
        t.dataAggioFine.isValid() && !Data::EVuota(t.dataAggioFine) && t.dataAggioFine < inizio;
    if (!scadutaPrima && t.dataAggioFine.isValid()) {
        t.importoFineAnno = Valuta();
        t.dataAggioFine = QDate();
        t.annoMovIva = 0;
        t.numRegMovIva = 0;
        campi |= TestataCassa::cImportoFineAnno | TestataCassa::cDataAggioFine | TestataCassa::cAnnoMovIva |
                 TestataCassa::cNumRegMovIva;
    }
    const Valuta incassato =
        TotaleIncassato(ist, QStringLiteral("MovPnCassaIncassiApp"), identif, SegnoOpposto(t.segnoPrinc));
    t.saldato = scadutaPrima || incassato >= t.Totale() ? QStringLiteral("S") : QStringLiteral("N");
    t.Scrivi(ist, QStringLiteral("MovPnCassaTesApp"), campi);
}

#include "TestataCassa.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "DbSupporto.h"
#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "UtilComuni.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

TestataCassa TestataCassa::Da(const QSqlQuery &q)
{
    using namespace DbIva;
    TestataCassa t;
    t.identif = q.value(0).toInt();
    t.doc.preDoc = ATesto(q.value(1));
    t.doc.numDoc = ATesto(q.value(2));
    t.doc.dataDoc = AData(q.value(3));
    t.doc.gruppo = ATesto(q.value(4));
    t.doc.mastro = ATesto(q.value(5));
    t.doc.conto = ATesto(q.value(6));
    t.annoReg = static_cast<qint16>(q.value(7).toInt());
    t.numReg = q.value(8).toInt();
    t.dataSaldo = AData(q.value(9));
    t.impTotale = AValuta(q.value(10));
    t.impNotaVar = AValuta(q.value(11));
    t.saldato = ATesto(q.value(12));
    t.segnoPrincTesto = ATesto(q.value(13));
    t.segnoPrinc = TestataCassa::SegnoDi(t.segnoPrincTesto);
    // Read by the flag rule: the progressives' rows of its collections go under the plain letter.
    t.tipoRegTesto = ATesto(q.value(14));
    t.tipoReg = TestataCassa::TipoRegDi(t.tipoRegTesto);
    t.annoIva = static_cast<qint16>(q.value(15).toInt());
    t.periodoIva = static_cast<qint16>(q.value(16).toInt());
    t.preProt = ATesto(q.value(17));
    t.numProt = q.value(18).toInt();
    t.dataProt = AData(q.value(19));
    t.importoFineAnno = AValuta(q.value(20));
    t.dataAggioFine = AData(q.value(21));
    t.annoMovIva = static_cast<qint16>(q.value(22).toInt());
    t.numRegMovIva = q.value(23).toInt();
    return t;
}

namespace
{
QVariant DataNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
} // namespace

bool TestataCassa::Chiusa() const
{
    return DbDialetto::IndicatoreDi(saldato) == u"S";
}

QString TestataCassa::SegnoDi(const QString &segno)
{
    const QString letto = DbDialetto::IndicatoreDi(segno);
    return letto == u"D" || letto == u"A" ? letto : QString();
}

QString TestataCassa::TipoRegDi(const QString &tipoReg)
{
    // Read for every header: the letter as the engine writes it needs no reading.
    if (tipoReg == u"V" || tipoReg == u"A")
        return tipoReg;
    const QString letto = DbDialetto::IndicatoreDi(tipoReg);
    return letto == u"V" || letto == u"A" ? letto : QString();
}

QString TestataCassa::Documento() const
{
    return doc.preDoc + QLatin1Char(' ') + doc.numDoc + QLatin1Char(' ') +
           doc.dataDoc.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Conto ") + doc.gruppo +
           QLatin1Char('-') + doc.mastro + QLatin1Char('-') + doc.conto +
           QStringLiteral(" (Reg.Nr. %1 Anno %2)").arg(numReg).arg(annoReg);
}

QString TestataCassa::SaldatoNonLeggibile(const QString &saldato)
{
    const QString letto = DbDialetto::IndicatoreDi(saldato);
    if (letto == u"S" || letto == u"N")
        return {};
    return saldato.isEmpty() ? QStringLiteral("l'indicatore di saldo non è indicato ('S' o 'N')")
                             : QStringLiteral("l'indicatore di saldo '%1' non è né 'S' né 'N'")
                                   .arg(UtilComuni::ValoreVisibile(saldato));
}

QString TestataCassa::SegnoNonLeggibile(const QString &segno)
{
    if (segno.isEmpty())
        return QStringLiteral("il segno non è indicato ('D' o 'A')");
    return ElencoIndicatori::SegnoNonValido(ElencoIndicatori::Di("MovPnCassaTes", "SegnoPrinc"), segno);
}

QString TestataCassa::TipoRegNonLeggibile(const QString &tipoReg)
{
    if (!TipoRegDi(tipoReg).isEmpty())
        return {};
    return tipoReg.isEmpty() ? QStringLiteral("il tipo di registro non è indicato ('V' o 'A')")
                             : QStringLiteral("il tipo di registro '%1' non è né 'V' né 'A'")
                                   .arg(UtilComuni::ValoreVisibile(tipoReg));
}

QString TestataCassa::NonLeggibile() const
{
    for (const QString &motivo : {SaldatoNonLeggibile(saldato), SegnoNonLeggibile(segnoPrincTesto),
                                  TipoRegNonLeggibile(tipoRegTesto)})
        if (!motivo.isEmpty())
            return motivo;
    return {};
}

QString TestataCassa::SqlNonChiusa(const QString &saldato)
{
    return DbDialetto::IndicatoreFuori(saldato, {QStringLiteral("S")},
                                       DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString TestataCassa::SqlNonAperta(const QString &saldato)
{
    return DbDialetto::IndicatoreFuori(saldato, {QStringLiteral("N")},
                                       DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString TestataCassa::SqlLeggibile(const QString &saldato, const QString &segno, const QString &tipoReg)
{
    using DbDialetto::FormaIndicatore;
    return DbDialetto::IndicatoreTra(saldato, {QStringLiteral("S"), QStringLiteral("N")},
                                     FormaIndicatore::RigaPerRiga) +
           QStringLiteral(" AND ") +
           DbDialetto::IndicatoreTra(segno, {QStringLiteral("D"), QStringLiteral("A")},
                                     FormaIndicatore::RigaPerRiga) +
           QStringLiteral(" AND ") + SqlTipoRegLeggibile(tipoReg);
}

QString TestataCassa::SqlTipoRegLeggibile(const QString &tipoReg)
{
    return DbDialetto::IndicatoreTra(tipoReg, {QStringLiteral("V"), QStringLiteral("A")},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString TestataCassa::SqlAcquisti(const QString &tipoReg)
{
    return DbDialetto::IndicatoreTra(tipoReg, {QStringLiteral("A")},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

QString TestataCassa::SqlTipoReg(const QString &tipoReg)
{
    return DbDialetto::Indicatore(tipoReg);
}

const QString &TestataCassa::ChiaveQuota()
{
    static const QString chiave = QStringLiteral("Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg");
    return chiave;
}

QString TestataCassa::QuoteDoppie(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif)
{
    auto q =
        ist.Esegui(QStringLiteral("SELECT Iva, AnnoReg, NumReg, RigReg, Periodo, AnnoPer, COUNT(*) FROM ") +
                       tabella + QStringLiteral(" WHERE Identif = ? GROUP BY ") + ChiaveQuota() +
                       QStringLiteral(" HAVING COUNT(*) > 1 ORDER BY AnnoReg, NumReg, RigReg, Iva, AnnoPer,"
                                      " Periodo"),
                   {identif});
    QStringList quote;
    while (q->next())
        quote << QStringLiteral("la quota del codice IVA \"%1\" della registrazione %2 %3 riga %4 nel periodo"
                                " %5/%6 è registrata %7 volte")
                     .arg(DbIva::ATesto(q->value(0)), q->value(1).toString(), q->value(2).toString(),
                          q->value(3).toString(), q->value(4).toString(), q->value(5).toString(),
                          q->value(6).toString());
    return quote.join(QStringLiteral("; "));
}

std::optional<qint32> TestataCassa::ConQuoteDoppie(DbIva::Istruzioni &ist, const QString &tabella)
{
    auto q = ist.Esegui(QStringLiteral("SELECT MIN(Identif) FROM (SELECT Identif FROM ") + tabella +
                            QStringLiteral(" GROUP BY ") + ChiaveQuota() +
                            QStringLiteral(" HAVING COUNT(*) > 1) Doppie"),
                        {});
    if (!q->next() || q->value(0).isNull())
        return std::nullopt;
    return q->value(0).toInt();
}

namespace
{
// The columns of a share the engine writes on every row, as the list of stored values names them.
constexpr const char *ColonneQuota[] = {"Iva", "AnnoPer", "Periodo", "Imponibile", "Imposta"};
} // namespace

QString TestataCassa::SqlQuotaIllegibile(DbDialetto::Motore m, const QString &alias)
{
    QStringList condizioni;
    for (const char *colonna : ColonneQuota)
        condizioni << ElencoValori::SqlNonLeggibile(m, ElencoValori::Di("MovPnCassaIncDet", colonna),
                                                    alias + u'.' + QLatin1String(colonna));
    return u'(' + condizioni.join(QStringLiteral(" OR ")) + u')';
}

QString TestataCassa::QuoteIllegibili(DbIva::Istruzioni &ist, DbDialetto::Motore m, const QString &tabella,
                                      qint32 identif)
{
    auto q =
        ist.Esegui(QStringLiteral("SELECT Q.Iva, Q.AnnoPer, Q.Periodo, Q.Imponibile, Q.Imposta, Q.AnnoReg,"
                                  " Q.NumReg, Q.RigReg FROM ") +
                       tabella + QStringLiteral(" Q WHERE Q.Identif = ? AND ") +
                       SqlQuotaIllegibile(m, QStringLiteral("Q")) +
                       QStringLiteral(" ORDER BY Q.AnnoReg, Q.NumReg, Q.RigReg, Q.Iva, Q.AnnoPer, Q.Periodo"),
                   {identif});
    QStringList quote;
    while (q->next()) {
        const QString quota =
            QStringLiteral("la quota del codice IVA \"%1\" della registrazione %2 %3 riga %4 nel"
                           " periodo %5/%6")
                .arg(DbIva::ATesto(q->value(0)), q->value(5).toString(), q->value(6).toString(),
                     q->value(7).toString(), DbIva::ATesto(q->value(2)), DbIva::ATesto(q->value(1)));
        QStringList cause;
        for (int i = 0; i < 5; ++i) {
            const ElencoValori::Colonna &c = ElencoValori::Di("MovPnCassaIncDet", ColonneQuota[i]);
            const Variant valore = DbSupporto::DaDb(q->value(i), DbSupporto::TipoColonna::Dinamico);
            if (!ElencoValori::Leggibile(c, valore))
                cause << ElencoValori::NonLeggibile(c, valore, QString());
        }
        quote << quota + QStringLiteral(": ") + cause.join(QStringLiteral(", "));
    }
    return quote.join(QStringLiteral("; "));
}

QString TestataCassa::DataSaldoNonLeggibile(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif)
{
    auto q = ist.Esegui(
        QStringLiteral("SELECT DataSaldo FROM ") + tabella + QStringLiteral(" WHERE Identif = ?"), {identif});
    const Variant valore =
        q->next() ? DbSupporto::DaDb(q->value(0), DbSupporto::TipoColonna::Dinamico) : Variant::Null();
    return ElencoValori::NonLeggibile(ElencoValori::Di("MovPnCassaTes", "DataSaldo"), valore, QString());
}

QString TestataCassa::QuoteDaNominare(DbIva::Istruzioni &ist, DbDialetto::Motore m, const QString &tabella,
                                      qint32 identif)
{
    QStringList quote;
    for (const QString &parole :
         {QuoteDoppie(ist, tabella, identif), QuoteIllegibili(ist, m, tabella, identif)})
        if (!parole.isEmpty())
            quote << parole;
    return quote.join(QStringLiteral("; "));
}

std::optional<qint32> TestataCassa::ConQuoteIllegibili(DbIva::Istruzioni &ist, DbDialetto::Motore m,
                                                       const QString &tabella)
{
    auto q = ist.Esegui(QStringLiteral("SELECT MIN(Q.Identif) FROM ") + tabella +
                            QStringLiteral(" Q WHERE ") + SqlQuotaIllegibile(m, QStringLiteral("Q")),
                        {});
    if (!q->next() || q->value(0).isNull())
        return std::nullopt;
    return q->value(0).toInt();
}

const QString &TestataCassa::Colonne()
{
    static const QString colonne = QStringLiteral(
        "Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, ContoPartita, AnnoReg, NumReg,"
        " DataSaldo, ImpTotale, ImpNotaVar, Saldato, SegnoPrinc, TipoReg, AnnoIva, PeriodoIva, PreProt,"
        " NumProt, DataProt, ImportoFineAnno, DataAggioFine, AnnoMovIva, NumRegMovIva");
    return colonne;
}

std::optional<TestataCassa> TestataCassa::Leggi(DbIva::Istruzioni &ist, const QString &tabella,
                                                qint32 identif)
{
    auto q = ist.Esegui(QStringLiteral("SELECT ") + Colonne() + QStringLiteral(" FROM ") + tabella +
                            QStringLiteral(" WHERE Identif = ?"),
                        {identif});
    if (!q->next())
        return std::nullopt;
    return Da(*q);
}

std::optional<TestataCassa> TestataCassa::Leggi(const QSqlDatabase &db, const QString &tabella,
                                                qint32 identif)
{
    DbIva::Istruzioni ist(db);
    return Leggi(ist, tabella, identif);
}

std::optional<TestataCassa> TestataCassa::Cerca(DbIva::Istruzioni &ist, const QString &tabella,
                                                const DocumentoCassa &doc)
{
    // Key texts are never Null in the header table: an empty code is the empty text.
    auto testo = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    auto q = ist.Esegui(QStringLiteral("SELECT ") + Colonne() + QStringLiteral(" FROM ") + tabella +
                            QStringLiteral(" WHERE PreDoc = ? AND NumDoc = ? AND DataDoc = ?"
                                           " AND GruppoPartita = ? AND MastroPartita = ? AND ContoPartita = ?"
                                           " ORDER BY Identif"),
                        {testo(doc.preDoc), testo(doc.numDoc), DataNull(doc.dataDoc), testo(doc.gruppo),
                         testo(doc.mastro), testo(doc.conto)});
    if (!q->next())
        return std::nullopt;
    return Da(*q);
}

void TestataCassa::Scrivi(const QSqlDatabase &db, const QString &tabella, unsigned campi) const
{
    DbIva::Istruzioni ist(db);
    Scrivi(ist, tabella, campi);
}

void TestataCassa::Scrivi(DbIva::Istruzioni &ist, const QString &tabella, unsigned campi) const
{
    QStringList set;
    QVariantList valori;
    if (campi & cImpNotaVar) {
        set << QStringLiteral("ImpNotaVar = ?");
        valori << DbIva::Valore(impNotaVar);
    }
    if (campi & cSaldato) {
        set << QStringLiteral("Saldato = ?");
        valori << saldato;
    }
    if (campi & cImportoFineAnno) {
        set << QStringLiteral("ImportoFineAnno = ?");
        valori << DbIva::Valore(importoFineAnno);
    }
    if (campi & cDataAggioFine) {
        set << QStringLiteral("DataAggioFine = ?");
        valori << DataNull(dataAggioFine);
    }
    if (campi & cAnnoMovIva) {
        set << QStringLiteral("AnnoMovIva = ?");
        valori << annoMovIva;
    }
    if (campi & cNumRegMovIva) {
        set << QStringLiteral("NumRegMovIva = ?");
        valori << numRegMovIva;
    }
    if (set.isEmpty())
        return;
    valori << identif;
    ist.Esegui(QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") +
                   set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Identif = ?"),
               valori);
}

#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoIndicatori.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"
#include "SimulazioneCassa.h"

#include <QSqlQuery>
#include <array>
#include <set>
#include <vector>

// The store layer of collections and allocations: collection rows, allocation rows over VAT
// codes and periods, and the cash-basis columns of the VAT progressives they move.
namespace
{
// The cash-basis columns of a progressive row, in this order.
const QStringList ColonneCassa = {"ImponibIvaCassaIncPag",     "ImpostaIvaCassaIncPag",
                                  "ImponibIvaCassaIncPagAnno", "ImpostaIvaCassaIncPagAnno",
                                  "ImponibIvaCassaIncPagScad", "ImpostaIvaCassaIncPagScad"};
} // namespace

QString MotoreCassa::SegnoOpposto(const QString &lato)
{
    return lato.trimmed().compare(u"A", Qt::CaseInsensitive) == 0 ? QStringLiteral("D") : QStringLiteral("A");
}

QString MotoreCassa::NonLavorabile(const TestataCassa &t)
{
    if (QString motivo = t.NonLeggibile(); !motivo.isEmpty())
        return motivo;
    return ConQuoteDoppie(t.identif)
               ? TestataCassa::QuoteDaNominare(Ist(), MotoreDb(), m_s.tabCassaIncDet, t.identif)
               : QString();
}

Valuta MotoreCassa::TotaleIncassato(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif,
                                    const QString &latoIncasso)
{
    // The sides by the flag rule, every case of the letter listed; a row on neither is named, not
    // counted as a take-back.
    const auto lato = [](const char *l) {
        return DbDialetto::IndicatoreTra(QStringLiteral("DareAvere"), {QString::fromLatin1(l)},
                                         DbDialetto::FormaIndicatore::Indice);
    };
    const bool dare = DbDialetto::IndicatoreDi(latoIncasso) == u"D";
    {
        auto q = ist.Esegui(
            QStringLiteral("SELECT SUM(CASE WHEN %1 THEN Importo WHEN %2 THEN -Importo ELSE 0 END),"
                           " SUM(CASE WHEN %1 OR %2 THEN 0 ELSE 1 END) FROM ")
                    .arg(lato(dare ? "D" : "A"), lato(dare ? "A" : "D")) +
                tabella + QStringLiteral(" WHERE Identif = ?"),
            {identif});
        if (!q->next())
            return Valuta();
        if (q->value(1).toInt() == 0)
            return DbIva::AValuta(q->value(0));
    }
    auto q = ist.Esegui(
        QStringLiteral("SELECT AnnoReg, NumReg, RigReg, DareAvere FROM ") + tabella +
            QStringLiteral(" WHERE Identif = ? AND NOT (%1 OR %2) ORDER BY AnnoReg, NumReg, RigReg")
                .arg(lato("D"), lato("A")),
        {identif});
    q->next();
    throw ErroreIva(0, QStringLiteral("Incasso o pagamento della registrazione %1 %2 riga %3: ")
                               .arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString()) +
                           LatoNonValido(DbIva::ATesto(q->value(3))));
}

Valuta MotoreCassa::TotaleIncassato(const QSqlDatabase &db, const QString &tabella, qint32 identif,
                                    const QString &latoIncasso)
{
    DbIva::Istruzioni ist(db);
    return TotaleIncassato(ist, tabella, identif, latoIncasso);
}

int MotoreCassa::InsRigaIncasso(qint32 identif, qint16 annoReg, qint32 numReg, qint32 rigReg, Valuta importo,
                                const QString &dareAvere, qint16 annoGiro, qint32 numGiro, bool suNota,
                                bool insoluto)
{
    const QString &t = m_s.tabCassaInc;
    auto q =
        Esegui(QStringLiteral("INSERT INTO ") + t +
                   QStringLiteral(" (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere, AnnoMovIva,"
                                  " NumRegMovIva, IncNotaVar) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?"
                                  " WHERE NOT EXISTS (SELECT Identif FROM ") +
                   t + QStringLiteral(" WHERE Identif = ? AND AnnoReg = ? AND NumReg = ? AND RigReg = ?)"),
               {identif, annoReg, numReg, rigReg, DbIva::Valore(insoluto ? -importo : importo),
                insoluto ? SegnoOpposto(dareAvere) : dareAvere, annoGiro, numGiro,
                suNota ? QStringLiteral("S") : QStringLiteral("N"), identif, annoReg, numReg, rigReg});
    return q->numRowsAffected();
}

int MotoreCassa::InsIncDet(qint32 identif, const QString &iva, qint16 annoPer, qint16 periodo, qint16 annoReg,
                           qint32 numReg, qint32 rigReg, Valuta imponibile, Valuta imposta, bool passatoAnno)
{
    auto q =
        Esegui(QStringLiteral("INSERT INTO ") + m_s.tabCassaIncDet +
                   QStringLiteral(" (Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg, Imponibile,"
                                  " Imposta, PassatoAnno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {identif, iva, annoPer, periodo, annoReg, numReg, rigReg, DbIva::Valore(imponibile),
                DbIva::Valore(imposta), passatoAnno ? QStringLiteral("S") : QStringLiteral("N")});
    return q->numRowsAffected();
}

Valuta MotoreCassa::CalcTotIvaPrec(qint32 identif, const QString &iva, Valuta &imponibile)
{
    QString sql = QStringLiteral("SELECT SUM(Imposta), SUM(Imponibile) FROM ") + m_s.tabCassaIncDet +
                  QStringLiteral(" WHERE Identif = ?");
    QVariantList valori = {identif};
    // A code that is not empty, by the column's own comparison.
    if (!iva.isEmpty()) {
        sql += QStringLiteral(" AND Iva = ?");
        valori << iva;
    }
    auto q = Esegui(sql, valori);
    if (!q->next()) {
        imponibile = Valuta();
        return Valuta();
    }
    imponibile = DbIva::AValuta(q->value(1));
    return DbIva::AValuta(q->value(0));
}

bool MotoreCassa::ConQuoteDoppie(qint32 identif)
{
    IvaPerCassa::QuoteLette &quote = m_s.simulazione ? m_s.simulazione->quoteDoppie : m_quoteDoppie;
    if (!quote.iniziate) {
        // The engine writes no share twice, nor one without its code, period or amounts: such a share
        // was stored so before the run, in the real register, which a simulation's working copies come
        // from (the headers it makes are new). Its headers not closed, which the runs work, are read
        // once; a closed one, which takes a share again only when reopened, by itself when worked.
        quote.iniziate = true;
        const QString aperte =
            QStringLiteral("SELECT T.Identif, CASE WHEN EXISTS (SELECT D.Identif FROM MovPnCassaIncDet D"
                           " WHERE D.Identif = T.Identif GROUP BY ") +
            TestataCassa::ChiaveQuota() +
            QStringLiteral(" HAVING COUNT(*) > 1) OR EXISTS (SELECT I.Identif FROM MovPnCassaIncDet I"
                           " WHERE I.Identif = T.Identif AND ") +
            TestataCassa::SqlQuotaIllegibile(MotoreDb(), QStringLiteral("I")) +
            QStringLiteral(") THEN 1 ELSE 0 END FROM MovPnCassaTes T WHERE ") +
            TestataCassa::SqlNonChiusa(QStringLiteral("T.Saldato"));
        auto a = Esegui(aperte, {});
        while (a->next()) {
            quote.lette.insert(a->value(0).toInt());
            if (a->value(1).toInt() == 1)
                quote.doppie.insert(a->value(0).toInt());
        }
    }
    if (quote.lette.insert(identif).second &&
        !TestataCassa::QuoteDaNominare(Ist(), MotoreDb(), m_s.tabCassaIncDet, identif).isEmpty())
        quote.doppie.insert(identif);
    return quote.doppie.count(identif) > 0;
}

void MotoreCassa::TestataNuova(qint32 identif)
{
    (m_s.simulazione ? m_s.simulazione->quoteDoppie : m_quoteDoppie).lette.insert(identif);
}

void MotoreCassa::AggIvaProgCassa(qint16 anno, const QString &iva, const QString &tipoReg,
                                  const QString &pref, qint16 periodo, Valuta imponibile, Valuta imposta,
                                  TipoAgg tipo)
{
    const QString &t = m_s.tabIvaProg;
    const QVariantList chiave = {anno, iva, tipoReg, pref, periodo};
    std::array<Valuta, 6> valori{};
    bool esiste = false;
    {
        auto q = Esegui(
            QStringLiteral("SELECT ") + ColonneCassa.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                t +
                QStringLiteral(" WHERE Anno = ? AND Iva = ? AND TipoReg = ? AND Pref = ? AND Periodo = ?"),
            chiave);
        esiste = q->next();
        if (esiste)
            for (int c = 0; c < 6; ++c)
                valori[c] = DbIva::AValuta(q->value(c));
    }
    // Every allocation; then the part collected in the invoice's VAT year, or due by expiry.
    valori[0] += imponibile;
    valori[1] += imposta;
    if (tipo == AggAnno) {
        valori[2] += imponibile;
        valori[3] += imposta;
    } else if (tipo == AggScadenza) {
        valori[4] += imponibile;
        valori[5] += imposta;
    }
    QVariantList importi;
    for (const Valuta &v : valori)
        importi << DbIva::Valore(v);
    if (esiste)
        Esegui(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") +
                   ColonneCassa.join(QStringLiteral(" = ?, ")) +
                   QStringLiteral(
                       " = ? WHERE Anno = ? AND Iva = ? AND TipoReg = ? AND Pref = ? AND Periodo = ?"),
               importi + chiave);
    else
        Esegui(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (Anno, Iva, TipoReg, Pref, Periodo, ") +
                   ColonneCassa.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               chiave + importi);
}

bool MotoreCassa::CancIncDet(TestataCassa &t, qint16 annoReg, qint32 numReg, qint32 rigReg, bool passatoAnno,
                             std::optional<Giro> giro)
{
    QString where = QStringLiteral(" WHERE Identif = ?");
    QVariantList valori = {t.identif};
    if (passatoAnno) {
        // A share whose flag no rule reads may be the expiry's: named, never left counted beside it.
        static const ElencoIndicatori::Colonna &colonna =
            ElencoIndicatori::Di("MovPnCassaIncDet", "PassatoAnno");
        auto q = Esegui(QStringLiteral("SELECT PassatoAnno FROM ") + m_s.tabCassaIncDet +
                            QStringLiteral(" WHERE Identif = ? AND ") +
                            ElencoIndicatori::SqlNonPrevisto(colonna, QStringLiteral("PassatoAnno")) +
                            QStringLiteral(" ORDER BY AnnoReg, NumReg, RigReg, Iva, AnnoPer, Periodo"),
                        {t.identif});
        if (q->next())
            throw ErroreIva(0, QStringLiteral("Fattura ") + t.Documento() + QStringLiteral(": ") +
                                   ElencoIndicatori::NonPrevisto(colonna, DbIva::ATesto(q->value(0)),
                                                                 QStringLiteral("della sua ripartizione")));
        where += QStringLiteral(" AND ") +
                 DbDialetto::IndicatoreTra(QStringLiteral("PassatoAnno"), {QStringLiteral("S")},
                                           DbDialetto::FormaIndicatore::RigaPerRiga);
    } else {
        where += QStringLiteral(" AND AnnoReg = ? AND NumReg = ? AND RigReg = ?");
        valori << annoReg << numReg << rigReg;
    }
    struct Riga {
        QString iva;
        qint16 anno, periodo;
        Valuta imponibile, imposta;
    };
    std::vector<Riga> righe;
    // Taken back twice, a share written twice would leave the progressives short of it; one whose code,
    // period or amounts do not read would be taken from no progressive, or for nothing.
    if (ConQuoteDoppie(t.identif))
        if (const QString quote =
                TestataCassa::QuoteDaNominare(Ist(), MotoreDb(), m_s.tabCassaIncDet, t.identif);
            !quote.isEmpty())
            throw ErroreIva(0, QStringLiteral("Fattura ") + t.Documento() + QStringLiteral(": ") + quote);
    {
        auto q = Esegui(QStringLiteral("SELECT Iva, AnnoPer, Periodo, Imponibile, Imposta FROM ") +
                            m_s.tabCassaIncDet + where + QStringLiteral(" ORDER BY Iva, AnnoPer, Periodo"),
                        valori);
        while (q->next())
            righe.push_back({DbIva::ATesto(q->value(0)), static_cast<qint16>(q->value(1).toInt()),
                             static_cast<qint16>(q->value(2).toInt()), DbIva::AValuta(q->value(3)),
                             DbIva::AValuta(q->value(4))});
    }
    if (righe.empty())
        return true;
    // Each leaves the row and the columns it was added to: its year and period as written, the kind
    // of a collection by its year against the invoice's VAT year, as RipartisciIncasso chose it.
    for (const Riga &r : righe) {
        const TipoAgg tipo = passatoAnno ? AggScadenza : (r.anno != t.annoIva ? AggAltroAnno : AggAnno);
        AggIvaProgCassa(r.anno, r.iva, t.tipoReg, t.preProt, r.periodo, -r.imponibile, -r.imposta, tipo);
    }
    Esegui(QStringLiteral("DELETE FROM ") + m_s.tabCassaIncDet + where, valori);
    return CancRegGirocontoIva(t, giro);
}

Valuta MotoreCassa::SommaRigheIvaCassa(qint32 identif)
{
    auto q = Esegui(QStringLiteral("SELECT SUM(COALESCE(Imponibile, 0) + COALESCE(Imposta, 0)"
                                   " + COALESCE(ImponibileVar, 0) + COALESCE(ImpostaVar, 0)) FROM ") +
                        m_s.tabCassaDet + QStringLiteral(" WHERE Identif = ?"),
                    {identif});
    return q->next() ? DbIva::AValuta(q->value(0)) : Valuta();
}

#include "Data.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"

#include <vector>

// What the invoice pass does with an invoice's own registration beyond its VAT lines: the
// collections or payments booked in it, and the checks and removal of a de-update.
namespace
{
QString Registrazione(qint16 anno, qint32 numReg)
{
    return QStringLiteral("\r\nAnno: ") + QString::number(anno) + QStringLiteral(" Numero: ") +
           QString::number(numReg);
}

// "Errore (" N ") - " and the fault's description; the description alone for a fault without a number.
QString ErroreNumerato(const ErroreIva &e)
{
    return e.numero() != 0 ? QStringLiteral("Errore (") + QString::number(e.numero()) +
                                 QStringLiteral(") - ") + e.descrizione()
                           : e.descrizione();
}
} // namespace

bool MotoreCassa::PagamentiDaFattura(bool inserisci, qint32 identif, qint16 anno, qint32 numReg,
                                     qint16 annoIva, qint16 periodo)
{
    const QString inizio =
        (inserisci ? QStringLiteral(" Impossibile inserire Pagamenti da reg. fattura per registrazione ")
                   : QStringLiteral(" Impossibile cancellare Pagamenti da reg. fattura per registrazione ")) +
        Registrazione(anno, numReg);
    try {
        std::optional<TestataCassa> t = TestataCassa::Leggi(Ist(), m_s.tabCassaTes, identif);
        if (!t) {
            Aggiungi(inizio + QStringLiteral("\r\nProblemi nell'identificazione riga di testata inserita"));
            return false;
        }
        // The rows from row 2 on marked as collections or payments of the scheme, in their order.
        std::vector<Pagamento> pagamenti;
        {
            auto q = Esegui(
                QStringLiteral(
                    "SELECT MovPnDett.ImportoMon, MovPnDett.DareAvere, MovPnDett.Anno, MovPnDett.NumReg,"
                    " MovPnDett.RigReg, MovPnDett.GruppoPartita, MovPnDett.MastroPartita,"
                    " MovPnDett.ContoPartita, PianoConti.DataProcConcDa, PianoConti.DataProcConcA,"
                    " MovPnDett.IvaPerCassa"
                    " FROM MovPnDett LEFT JOIN PianoConti ON PianoConti.Gruppo = MovPnDett.GruppoPartita"
                    " AND PianoConti.Mastro = MovPnDett.MastroPartita"
                    " AND PianoConti.Conto = MovPnDett.ContoPartita"
                    " WHERE MovPnDett.Anno = ? AND MovPnDett.NumReg = ? AND MovPnDett.RigReg > 1 AND ") +
                    FlagNonOrdinario(QStringLiteral("MovPnDett.IvaPerCassa")) +
                    QStringLiteral(" ORDER BY MovPnDett.RigReg"),
                {anno, numReg});
            while (q->next()) {
                // A flag that is neither "S" nor "N" is named, as the decision names it on an invoice.
                if (const QString flag = FlagNonValido(DbIva::ATesto(q->value(10))); !flag.isEmpty()) {
                    Aggiungi(inizio + QStringLiteral("\r\nnella riga %1 ").arg(q->value(4).toInt()) + flag);
                    return false;
                }
                if (const QString lato = LatoNonValido(DbIva::ATesto(q->value(1))); !lato.isEmpty()) {
                    Aggiungi(inizio + QStringLiteral("\r\nnella riga %1 ").arg(q->value(4).toInt()) + lato);
                    return false;
                }
                Pagamento p;
                p.importo = DbIva::AValuta(q->value(0));
                p.dareAvere = DbDialetto::IndicatoreDi(DbIva::ATesto(q->value(1)));
                p.annoReg = static_cast<qint16>(q->value(2).toInt());
                p.numReg = q->value(3).toInt();
                p.rigReg = q->value(4).toInt();
                p.gruppo = DbIva::ATesto(q->value(5));
                p.mastro = DbIva::ATesto(q->value(6));
                p.conto = DbIva::ATesto(q->value(7));
                p.procConcDa = DbIva::AData(q->value(8));
                p.procConcA = DbIva::AData(q->value(9));
                // Collected with the invoice: in its own VAT period, on its own date.
                p.annoPer = annoIva;
                p.periodo = periodo;
                p.dataPag = t->doc.dataDoc;
                p.dataScad = t->dataSaldo;
                pagamenti.push_back(p);
            }
        }
        // The first refusal stops the rest.
        for (const Pagamento &p : pagamenti)
            if (!(inserisci ? InsPagamento(*t, p) : CancPagamento(*t, p)))
                return false;
        return true;
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(inizio + QStringLiteral("\r\n") + ErroreNumerato(e));
        return false;
    }
}

bool MotoreCassa::CtrDisaggFattura(const RigaFattura &r, qint32 &identif, Valuta &impNota)
{
    const QString inizio =
        QStringLiteral(" Impossibile decontabilizzare ") + r.Tipo() + QLatin1Char(' ') + r.Documento();
    try {
        int modo = 0;
        const DocumentoCassa doc = r.Nota()
                                       ? DocumentoCassa{r.preDocOrig,    r.numDocOrig,    r.dataDocOrig,
                                                        r.gruppoPartita, r.mastroPartita, r.contoPartita}
                                       : DocumentoCassa{r.preDoc,        r.numDoc,        r.dataDoc,
                                                        r.gruppoPartita, r.mastroPartita, r.contoPartita};
        const std::optional<TestataCassa> t = CercaTesCassa(doc, modo, 0);
        identif = t ? t->identif : -1;
        if (!t) {
            Aggiungi(
                inizio +
                QStringLiteral(" perchè la registrazione della fattura a cui si riferisce non è aggiornata") +
                (Data::EVuota(doc.dataDoc) ? QStringLiteral(" (data documento mancante)") : QString()));
            return false;
        }
        if (const QString motivo = NonLavorabile(*t); !motivo.isEmpty()) {
            Aggiungi(inizio +
                     (r.Nota() ? QStringLiteral(" perchè nella fattura a cui si riferisce ")
                               : QStringLiteral(" perchè nella fattura ")) +
                     motivo);
            return false;
        }
        // An invoice whose notes are updated waits for their de-update first.
        if (!r.Nota() && FunVarie::ConfrImporti(t->impNotaVar, Valuta(), -8) != 0) {
            Aggiungi(inizio + QStringLiteral(" perchè c'è una nota di variazione aggiornata"));
            return false;
        }
        // Collections and payments of other registrations on the header (for a note, those
        // booked on notes); the registration's own go with it.
        QString sql = QStringLiteral("SELECT AnnoReg, NumReg FROM ") + m_s.tabCassaInc +
                      QStringLiteral(" WHERE Identif = ? AND (AnnoReg <> ? OR NumReg <> ?)");
        if (r.Nota())
            sql += QStringLiteral(" AND ") +
                   DbDialetto::IndicatoreTra(QStringLiteral("IncNotaVar"), {QStringLiteral("S")},
                                             DbDialetto::FormaIndicatore::RigaPerRiga);
        {
            auto q =
                Esegui(sql + QStringLiteral(" ORDER BY AnnoReg, NumReg"), {t->identif, r.anno, r.numReg});
            if (q->next()) {
                Aggiungi(inizio + QStringLiteral(" perchè esistono Pagamenti 'aggiornati'\r\nanno: ") +
                         q->value(0).toString() + QStringLiteral(" Numero: ") + q->value(1).toString());
                return false;
            }
        }
        if (!r.Nota())
            return true;
        auto q = Esegui(
            QStringLiteral("SELECT ImportoMon FROM MovPnDett WHERE Anno = ? AND NumReg = ? AND RigReg = 1"),
            {r.anno, r.numReg});
        if (!q->next()) {
            Aggiungi(
                inizio +
                QStringLiteral(": manca la riga 1 della registrazione %1 / %2").arg(r.anno).arg(r.numReg));
            return false;
        }
        impNota = DbIva::AValuta(q->value(0));
        return true;
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(inizio + ErroreRiga(e));
        return false;
    }
}

bool MotoreCassa::CancTesCassa(qint32 identif, const RigaFattura &r, Valuta impNota)
{
    const QString inizio =
        QStringLiteral(" Cancellazione testata: Impossibile disaggiornare registrazione ") +
        Registrazione(r.anno, r.numReg);
    try {
        std::optional<TestataCassa> t = TestataCassa::Leggi(Ist(), m_s.tabCassaTes, identif);
        if (!t) {
            Aggiungi(inizio + QStringLiteral("\r\nTestata %1 non trovata").arg(identif));
            return false;
        }
        // The VAT that fell due at the one-year date goes back first, for invoices and notes alike.
        if (!CancIncDet(*t, 0, 0, 0, true, std::nullopt))
            return false;
        if (!r.Nota()) {
            Esegui(QStringLiteral("DELETE FROM ") + m_s.tabCassaDet + QStringLiteral(" WHERE Identif = ?"),
                   {identif});
            Esegui(QStringLiteral("DELETE FROM ") + m_s.tabCassaTes + QStringLiteral(" WHERE Identif = ?"),
                   {identif});
            return true;
        }
        // The exact inverse of the note's update.
        const bool latoDiverso = t->segnoPrinc.compare(r.segnoPrinc, Qt::CaseInsensitive) != 0;
        t->impNotaVar = (t->impNotaVar + (latoDiverso ? impNota : -impNota)).arrotonda(m_s.numDecMon, 'A');
        t->Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cImpNotaVar);
        return AggSaldoTesCassa(*t, r.procConcDa, r.procConcA, t->tipoReg);
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(inizio + QStringLiteral("\r\n") + ErroreNumerato(e));
        return false;
    }
}

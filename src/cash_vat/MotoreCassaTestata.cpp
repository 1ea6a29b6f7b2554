#include "Data.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"
#include "UtilComuni.h"

#include <QSqlQuery>

// The cash header of an invoice: inserted by the invoice's update, moved by its variation notes.
namespace
{
constexpr qint32 PrimoIdentifSimulazione = 1000000000;

QVariant Testo(const QString &s)
{
    // Key texts of the header are never Null: an empty code is the empty text.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
QVariant ValoreData(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
} // namespace

qint32 MotoreCassa::CalcNuovoIdentif()
{
    QString sql = QStringLiteral("SELECT MAX(Identif) FROM ") + m_s.tabCassaTes;
    QVariantList valori;
    // Headers a simulation creates stay clear of the real keys that copies into the twin keep.
    if (m_s.simula) {
        sql += QStringLiteral(" WHERE Identif >= ?");
        valori << PrimoIdentifSimulazione;
    }
    auto q = Esegui(sql, valori);
    const qint64 massimo = q->next() && !q->value(0).isNull() ? q->value(0).toLongLong() : 0;
    if (massimo == 0)
        return m_s.simula ? PrimoIdentifSimulazione : 1;
    return static_cast<qint32>(massimo + 1);
}

bool MotoreCassa::InsTesCassa(const RigaFattura &r, qint16 annoIva, qint16 meseIva, bool soloCtr,
                              qint32 &identif, Valuta &impTotale)
{
    const QString inizio =
        QStringLiteral(" Impossibile inserire ") + r.Tipo() + QLatin1Char(' ') + r.Documento();
    try {
        if (!soloCtr) {
            auto q = Esegui(QStringLiteral("SELECT ImportoMon FROM MovPnDett"
                                           " WHERE Anno = ? AND NumReg = ? AND RigReg = 1"),
                            {r.anno, r.numReg});
            if (!q->next()) {
                Aggiungi(inizio + QStringLiteral(": manca la riga 1 della registrazione %1 / %2")
                                      .arg(r.anno)
                                      .arg(r.numReg));
                return false;
            }
            // The total as stored, with no sign.
            impTotale = DbIva::AValuta(q->value(0));
        }

        if (r.Nota()) {
            std::optional<TestataCassa> t;
            if (r.dataDocOrig.isValid() && !Data::EVuota(r.dataDocOrig)) {
                int modo = 0;
                t = CercaTesCassa({r.preDocOrig, r.numDocOrig, r.dataDocOrig, r.gruppoPartita,
                                   r.mastroPartita, r.contoPartita},
                                  modo, 0);
            }
            if (!t) {
                identif = -1;
                // Without the invoice's date the invoice cannot be found: the line says so.
                Aggiungi(
                    inizio +
                    QStringLiteral(
                        " perchè la registrazione della fattura a cui si riferisce non è aggiornata") +
                    (Data::EVuota(r.dataDocOrig) ? QStringLiteral(" (data documento mancante)") : QString()));
                return false;
            }
            identif = t->identif;
            if (const QString motivo = NonLavorabile(*t); !motivo.isEmpty()) {
                Aggiungi(inizio + QStringLiteral(" perchè nella fattura a cui si riferisce ") + motivo);
                return false;
            }
            QString registrazione, parole;
            if (CtrOrdineOperazioni(*t, r.dataReg, r.numReg, m_s.piu, false, registrazione, parole) &&
                !m_s.tuttiStati) {
                Aggiungi(inizio + QStringLiteral(" perchè esiste operazione (registrazione: ") +
                         registrazione + QStringLiteral(") ") + parole);
                return false;
            }
            if (soloCtr)
                return true;
            // A note on the invoice's side raises the total, one on the other side lowers it.
            const bool stessoSegno = t->segnoPrinc.compare(r.segnoPrinc, Qt::CaseInsensitive) == 0;
            t->impNotaVar =
                (t->impNotaVar + (stessoSegno ? impTotale : -impTotale)).arrotonda(m_s.numDecMon, 'A');
            t->Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cImpNotaVar);
            return AggSaldoTesCassa(*t, r.procConcDa, r.procConcA, t->tipoReg);
        }

        if (soloCtr)
            return true;
        // The header's one-year date runs from the document's (art. 32-bis c.1 D.L. 83/2012):
        // without it the VAT would never fall due by expiry.
        if (Data::EVuota(r.dataDoc)) {
            Aggiungi(inizio + (r.dataDocTesto.trimmed().isEmpty()
                                   ? QStringLiteral(" perchè manca la data del documento")
                                   : QStringLiteral(" perchè la data del documento '%1' non è una data")
                                         .arg(UtilComuni::ValoreVisibile(r.dataDocTesto))));
            return false;
        }
        identif = CalcNuovoIdentif();
        // One header per invoice: a document that has one already inserts nothing.
        auto q = Ist().Prepara(
            QStringLiteral("INSERT INTO ") + m_s.tabCassaTes +
            QStringLiteral(" (PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, ContoPartita,"
                           " AnnoReg, NumReg, DataSaldo, ImpTotale, Saldato, SegnoPrinc, TipoReg,"
                           " AnnoIva, PeriodoIva, PreProt, NumProt, DataProt, Identif)"
                           " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?"
                           " WHERE NOT EXISTS (SELECT Identif FROM ") +
            m_s.tabCassaTes +
            QStringLiteral(" WHERE PreDoc = ? AND NumDoc = ? AND DataDoc = ? AND GruppoPartita = ?"
                           " AND MastroPartita = ? AND ContoPartita = ?)"));
        // One year after the document (art. 32-bis c.1 D.L. 83/2012); a 29 February ends on the
        // month's last day, 28 February (art. 2963 c.5 c.c.), as QDate::addYears does.
        const QDate dataSaldo = r.dataDoc.addYears(1);
        const QVariantList chiave = {Testo(r.preDoc),        Testo(r.numDoc),        ValoreData(r.dataDoc),
                                     Testo(r.gruppoPartita), Testo(r.mastroPartita), Testo(r.contoPartita)};
        QVariantList valori = chiave;
        valori << r.anno << r.numReg << ValoreData(dataSaldo) << DbIva::Valore(impTotale) << r.segnoPrinc
               << r.tipoReg << annoIva << meseIva << r.preProt << r.numProt << ValoreData(r.dataProt)
               << identif;
        valori += chiave;
        for (int i = 0; i < valori.size(); ++i)
            q->bindValue(i, valori[i]);
        DbIva::Esegui(*q);
        if (q->numRowsAffected() != 1) {
            Aggiungi(inizio + QStringLiteral(" perchè già esistente: registrazione non aggiornata"));
            return false;
        }
        TestataNuova(identif);
        return true;
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(inizio + ErroreRiga(e));
        return false;
    }
}

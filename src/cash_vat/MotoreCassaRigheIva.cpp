#include "DbIva.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"

// The VAT rows of a cash header, one per VAT code: an invoice's amounts in Imponibile and
// Imposta, its variation notes' apart in ImponibileVar and ImpostaVar.
namespace
{
// Adds to the header's row of the code: to the invoice's columns, or with var to the variation
// notes' columns. The rows it changed.
int Somma(DbIva::Istruzioni &ist, const QString &t, qint32 identif, const QString &iva, bool var,
          Valuta imponibile, Valuta imposta)
{
    const QString imp = var ? QStringLiteral("ImponibileVar") : QStringLiteral("Imponibile");
    const QString tassa = var ? QStringLiteral("ImpostaVar") : QStringLiteral("Imposta");
    auto q = ist.Esegui(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?, %3 = COALESCE(%3, 0) + ?"
                                       " WHERE Identif = ? AND Iva = ?")
                            .arg(t, imp, tassa),
                        {DbIva::Valore(imponibile), DbIva::Valore(imposta), identif, iva});
    return q->numRowsAffected();
}

// Inserts the header's row of the code unless it has one; the rows it inserted.
int Inserisci(DbIva::Istruzioni &ist, const QString &t, qint32 identif, const RigaFattura &r,
              Valuta imponibile, Valuta imposta, Valuta imponibileVar, Valuta impostaVar, const QString &iva)
{
    const QVariantList valori = {identif,
                                 iva,
                                 r.anno,
                                 r.numReg,
                                 r.rigaIva,
                                 DbIva::Valore(imponibile),
                                 DbIva::Valore(imposta),
                                 DbIva::Valore(imponibileVar),
                                 DbIva::Valore(impostaVar),
                                 identif,
                                 iva};
    auto q = ist.Esegui(QStringLiteral("INSERT INTO ") + t +
                            QStringLiteral(" (Identif, Iva, AnnoReg, NumReg, RigIva, Imponibile, Imposta,"
                                           " ImponibileVar, ImpostaVar)"
                                           " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?"
                                           " WHERE NOT EXISTS (SELECT Identif FROM ") +
                            t + QStringLiteral(" WHERE Identif = ? AND Iva = ?)"),
                        valori);
    return q->numRowsAffected();
}
} // namespace

bool MotoreCassa::ScriviRigaIvaCassa(const RigaFattura &r, qint32 identif, Valuta imponibile, Valuta imposta)
{
    // A code is never Null in the rows: an empty code is the empty text.
    const QString iva = r.iva.isNull() ? QStringLiteral("") : r.iva;
    const QString dopo = iva + QStringLiteral(" per la ") + r.Tipo() + QLatin1Char(' ') + r.Documento();
    try {
        const QString &t = m_s.tabCassaDet;
        if (r.Nota()) {
            // A note adds to the invoice's row of its code, or opens one with no invoice amounts.
            if (Somma(Ist(), t, identif, iva, true, imponibile, imposta) >= 1)
                return true;
            if (Inserisci(Ist(), t, identif, r, {}, {}, imponibile, imposta, iva) == 1)
                return true;
            Aggiungi(QStringLiteral(" Impossibile aggiornare riga iva (") + dopo);
            return false;
        }
        if (Inserisci(Ist(), t, identif, r, imponibile, imposta, {}, {}, iva) == 1)
            return true;
        if (Somma(Ist(), t, identif, iva, false, imponibile, imposta) >= 1)
            return true;
        Aggiungi(QStringLiteral(" Impossibile inserire riga iva (") + dopo);
        return false;
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(QStringLiteral(" Impossibile inserire riga iva (") + dopo + ErroreRiga(e));
        return false;
    }
}

bool MotoreCassa::AggNotaVarRigaIva(const RigaFattura &r, qint32 identif, Valuta imponibile, Valuta imposta)
{
    const QString iva = r.iva.isNull() ? QStringLiteral("") : r.iva;
    try {
        // A code the header has no row for changes nothing: no failure.
        Somma(Ist(), m_s.tabCassaDet, identif, iva, true, imponibile, imposta);
        return true;
    } catch (const ErroreIva &e) {
        if (e.InUso())
            throw; // the pass stops: every registration after it would wait and fail too
        Aggiungi(QStringLiteral(" Impossibile aggiornare riga iva (") + iva +
                 QStringLiteral(" per la Nota di variazione ") + r.Documento() + ErroreRiga(e));
        return false;
    }
}

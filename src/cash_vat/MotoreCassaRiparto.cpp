#include "AziendaUtilIva.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"
#include "RigheMancanti.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

// The split of one collection, payment or expired residual over the VAT rates of its invoice:
// under cash-basis VAT the VAT falls due in proportion to the amount collected (DM 11/07/2013,
// art. 32-bis D.L. 83/2012), the rest of it when the one-year term expires.
namespace
{
struct RigaIvaCassa {
    QString iva;
    Valuta imponibile, imposta, imponibileVar, impostaVar;
    double aliquota = 0;
    Valuta Lordo() const { return imponibile + imposta + imponibileVar + impostaVar; }
};
} // namespace

bool MotoreCassa::NonRipartibile(const TestataCassa &t, const QString &registrazione, const QString &perche)
{
    // The expiry of the residual has no registration of its own.
    Aggiungi(
        QStringLiteral(" Impossibile ripartire sulle aliquote l'IVA della fattura ") + t.Documento() +
        (registrazione.isEmpty() ? QString() : QStringLiteral(" per la registrazione ") + registrazione) +
        QStringLiteral(" perchè ") + perche);
    return false;
}

bool MotoreCassa::RipartisciIncasso(TestataCassa &t, const Operazione &op, Giro &giro, Giro &giroPass)
{
    giro = Giro{};
    giroPass = Giro{};
    const int dec = m_s.numDecEuro;
    auto R = [dec](Valuta v) { return v.arrotonda(dec, 'A'); };
    auto scorpora = [&](Valuta lordo, double aliquota) {
        return AziendaUtil::ScorporaIva(lordo, aliquota, dec, m_s.arrotIvaEuro);
    };
    const QString conto =
        QStringLiteral(" Conto ") + op.gruppo + QLatin1Char('-') + op.mastro + QLatin1Char('-') + op.conto;
    const QString registrazione = QString::number(op.annoReg) + QLatin1Char(' ') + QString::number(op.numReg);

    // A share standing twice would count its VAT twice and leave less to fall due; one whose VAT does
    // not read would leave more.
    if (ConQuoteDoppie(t.identif))
        if (const QString quote =
                TestataCassa::QuoteDaNominare(Ist(), MotoreDb(), m_s.tabCassaIncDet, t.identif);
            !quote.isEmpty())
            return NonRipartibile(t, op.numReg ? registrazione + conto : QString(), quote);

    const Valuta totale = t.Totale();
    Valuta a = op.importo;
    // Collections beyond the total: allocate only what brings the allocated total to the
    // collected one, instead of moving it by the whole amount.
    if (FunVarie::ConfrImporti(totale, op.totIncPrec, -8) == -1 &&
        FunVarie::ConfrImporti(op.totIncPrec, Valuta(), -8) != 0 && !op.saldato) {
        Valuta imponibilePrec;
        const Valuta allocato = CalcTotIvaPrec(t.identif, QString(), imponibilePrec) + imponibilePrec;
        if (FunVarie::ConfrImporti(op.totIncPrec, allocato, -8) == 1) {
            if (op.dareAvere.compare(op.segnoInc, Qt::CaseInsensitive) == 0)
                a = (a + op.totIncPrec) - allocato;
            else
                a = a - (op.totIncPrec - allocato);
        }
    }
    // The share of the amount that carries no VAT.
    const Valuta senzaIva = totale.eZero()
                                ? Valuta()
                                : Valuta::proporzione(a, totale - SommaRigheIvaCassa(t.identif), totale, dec);

    // The rows by code, so the remainder always lands on the same one. A code the table lacks has no
    // rate to split at: named, as the readers name it.
    std::vector<RigaIvaCassa> righe;
    QStringList senzaCodice;
    {
        auto q = Esegui(QStringLiteral("SELECT D.Iva, D.Imponibile, D.Imposta, D.ImponibileVar, D.ImpostaVar,"
                                       " TabIva.Aliquota, TabIva.Iva FROM ") +
                            m_s.tabCassaDet +
                            QStringLiteral(" D LEFT JOIN TabIva ON D.Iva = TabIva.Iva"
                                           " WHERE D.Identif = ? ORDER BY D.Iva"),
                        {t.identif});
        while (q->next()) {
            righe.push_back({DbIva::ATesto(q->value(0)), DbIva::AValuta(q->value(1)),
                             DbIva::AValuta(q->value(2)), DbIva::AValuta(q->value(3)),
                             DbIva::AValuta(q->value(4)), q->value(5).toDouble()});
            if (q->value(6).isNull() && !righe.back().iva.trimmed().isEmpty())
                senzaCodice << RigheMancanti::Compila(RigheMancanti::CodiceIva(), {righe.back().iva});
        }
    }
    if (!senzaCodice.isEmpty())
        return NonRipartibile(t, op.numReg ? registrazione + conto : QString(),
                              senzaCodice.join(QStringLiteral("; ")));
    if (!op.scaduto && !op.saldato && righe.size() > 1 && totale.eZero()) {
        Aggiungi(
            QStringLiteral(" Impossibile ripartire l'incasso registrazione (") + registrazione + conto +
            QStringLiteral(") sulle aliquote: il totale della fattura con le note di variazione è zero"));
        return false;
    }

    // What falls due at the one-year date goes where the VAT update's decision places the
    // invoice's lines in that month, as a collection does, or is named: a book missing in that
    // year, or an activity the company does not settle, would leave it out of every settlement.
    const qint16 annoScad = static_cast<qint16>(op.dataScad.year());
    // The stop of a line that cannot fall due at the one-year date: the invoice or the registration, its
    // account.
    const auto oltreUnAnno = [&] {
        return QStringLiteral(" Impossibile inserire riga iva di incasso oltre un anno ") +
               (op.scaduto ? QStringLiteral("Fattura ") + t.doc.preDoc + QLatin1Char(' ') + t.doc.numDoc +
                                 QLatin1Char(' ') + t.doc.dataDoc.toString(QStringLiteral("dd/MM/yyyy"))
                           : QStringLiteral(" registrazione ") + registrazione) +
               QStringLiteral(" Conto ") + t.doc.gruppo + QLatin1Char('-') + t.doc.mastro + QLatin1Char('-') +
               t.doc.conto;
    };
    qint16 periodoScad = 0;
    if (op.riscad && !righe.empty()) {
        QString motivi;
        const std::optional<qint16> periodo = PeriodoPagamento(t, annoScad, op.dataScad.month(), motivi);
        if (!periodo) {
            Aggiungi(oltreUnAnno() + QStringLiteral(" perchè resterebbe fuori dalle liquidazioni IVA: ") +
                     motivi);
            return false;
        }
        periodoScad = *periodo;
    }

    Valuta ripartito, iva, ivaScaduta;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaIvaCassa &r = righe[i];
        Valuta imponibilePrec;
        const Valuta impostaPrec = CalcTotIvaPrec(t.identif, r.iva, imponibilePrec);
        Valuta imp, tassa;
        if (!op.scaduto) {
            if (op.saldato) {
                tassa = R(r.imposta + r.impostaVar - impostaPrec);
                imp = R(r.imponibile + r.imponibileVar - imponibilePrec);
            } else {
                Valuta lordo;
                if (righe.size() == 1) {
                    lordo = a - senzaIva;
                } else if (i + 1 == righe.size()) {
                    lordo = a - senzaIva - ripartito;
                } else {
                    lordo = Valuta::proporzione(a, r.Lordo(), totale, dec);
                }
                imp = scorpora(lordo, r.aliquota);
                tassa = R(lordo - imp);
                if (righe.size() > 1 && i + 1 < righe.size())
                    ripartito = R(ripartito + tassa + imp);
                // An operation on the invoice's own side takes collected amounts back.
                if (t.segnoPrinc.compare(op.dareAvere, Qt::CaseInsensitive) == 0) {
                    imp = -imp;
                    tassa = -tassa;
                }
            }
            const TipoAgg tipo = t.annoIva != op.annoPer ? AggAltroAnno : AggAnno;
            if (InsIncDet(t.identif, r.iva, op.annoPer, op.periodo, op.annoReg, op.numReg, op.rigReg, imp,
                          tassa, false) != 1) {
                Aggiungi(QStringLiteral(" Impossibile inserire riga iva di incasso registrazione (") +
                         registrazione + conto);
                return false;
            }
            AggIvaProgCassa(op.annoPer, r.iva, t.tipoReg, t.preProt, op.periodo, imp, tassa, tipo);
            iva += tassa;
        }
        if (op.riscad) {
            // The rest of the row falls due at the one-year date (art. 32-bis c.1 D.L. 83/2012).
            const qint16 anno = annoScad;
            const qint16 periodo = periodoScad;
            const Valuta tassaScad = R(r.imposta + r.impostaVar - impostaPrec - tassa);
            const Valuta impScad = R(r.imponibile + r.imponibileVar - imponibilePrec - imp);
            if (InsIncDet(t.identif, r.iva, anno, periodo, t.annoReg, t.numReg, 0, impScad, tassaScad,
                          true) != 1) {
                Aggiungi(oltreUnAnno());
                return false;
            }
            AggIvaProgCassa(anno, r.iva, t.tipoReg, t.preProt, periodo, impScad, tassaScad, AggScadenza);
            ivaScaduta += tassaScad;
        }
    }
    if (!iva.eZero() && !RegGirocontoIva(t, iva, giro, op.dataPag))
        return false;
    if (!ivaScaduta.eZero() && !RegGirocontoIva(t, ivaScaduta, giroPass, op.dataScad))
        return false;
    return true;
}

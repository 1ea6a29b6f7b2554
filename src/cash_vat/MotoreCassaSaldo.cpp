#include "Data.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "FunVarie.h"
#include "MotoreCassa.h"

#include <QSqlQuery>

// A header's balance, its settled flag and its expiry: under cash-basis VAT the VAT falls due
// when collected, and at the latest one year after the operation (art. 32-bis c.1 D.L. 83/2012),
// unless the customer is under an insolvency procedure; and no later than the scheme's end.
namespace
{
// The effective expiry date of a window with no end, and the payment date of an expiry.
const QDate SenzaFine(2999, 1, 1);
// The payment date the balance hands the window routine when it wants only the expiry date.
const QDate NessunPagamento(2199, 12, 31);

bool Vuota(const QDate &d)
{
    return Data::EVuota(d);
}
} // namespace

MotoreCassa::Incassato MotoreCassa::CalcTotIncPrec(qint32 identif, Valuta totale, Valuta importo,
                                                   const QString &dareAvere, const QString &segnoInc)
{
    Incassato r;
    r.totIncPrec = TotaleIncassato(Ist(), m_s.tabCassaInc, identif, segnoInc);
    const Valuta dopo = dareAvere.compare(segnoInc, Qt::CaseInsensitive) == 0 ? r.totIncPrec + importo
                                                                              : r.totIncPrec - importo;
    r.residuo = (totale - dopo).arrotonda(m_s.numDecEuro, 'A');
    r.saldato = FunVarie::ConfrImporti(dopo, totale, -8) >= 0;
    return r;
}

int MotoreCassa::CalcDataProcConc(const QDate &procConcDa, const QDate &procConcA, const QDate &dataSaldo,
                                  const QDate &dataPag, const QString &tipoReg, QDate &dataScad)
{
    QDate da = procConcDa, a = procConcA;
    // Purchases: the company's own procedure.
    if (DbDialetto::StessaChiave(tipoReg, QStringLiteral("A"))) {
        da = DbIva::DaTestoData(m_s.Parametro(QStringLiteral("CoGe.DataProcConcDa")));
        a = DbIva::DaTestoData(m_s.Parametro(QStringLiteral("CoGe.DataProcConcA")));
    }
    if (Vuota(da)) {
        dataScad = dataSaldo;
        return 0;
    }
    // A header without a one-year date (the table allows one) is inside the window, as the expiry
    // pass's selection reads it: it falls due at the window's end.
    if (dataSaldo.isValid() && da > dataSaldo) {
        dataScad = dataSaldo;
        return -1;
    }
    // A one-year date inside the window moves to its end; one after the window stays.
    const bool senzaFine = Vuota(a);
    dataScad = senzaFine ? SenzaFine : (a < dataSaldo ? dataSaldo : a);
    if (dataPag < da)
        return 0;
    return senzaFine || dataPag <= a ? 2 : 0;
}

bool MotoreCassa::AggSaldoTesCassa(TestataCassa &t, const QDate &procConcDa, const QDate &procConcA,
                                   const QString &tipoReg)
{
    const Valuta incassato = TotaleIncassato(Ist(), m_s.tabCassaInc, t.identif, SegnoOpposto(t.segnoPrinc));
    const Valuta residuo = (t.Totale() - incassato).arrotonda(m_s.numDecEuro, 'A');
    if (FunVarie::ConfrImporti(incassato, t.Totale(), -8) == 0) {
        if (!CancIncDet(t, 0, 0, 0, true, std::nullopt))
            return false;
        t.saldato = QStringLiteral("S");
        t.Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cSaldato);
        return true;
    }
    t.saldato = QStringLiteral("N");
    t.Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cSaldato);
    QDate scadenza;
    CalcDataProcConc(procConcDa, procConcA, t.dataSaldo, NessunPagamento, tipoReg, scadenza);
    // No VAT of the scheme falls due by expiry after the scheme's end.
    if (const auto fine = IvaPerCassa::FineRegime(m_s.leggiParam);
        fine && (!scadenza.isValid() || *fine < scadenza))
        scadenza = *fine;
    if (m_s.dataUltAggCassa < scadenza)
        return true;
    if (!CancIncDet(t, 0, 0, 0, true, std::nullopt))
        return false;
    Operazione op;
    op.riscad = op.scaduto = true;
    op.dataPag = SenzaFine;
    op.dataScad = scadenza;
    Giro giro, giroPass;
    if (!RipartisciIncasso(t, op, giro, giroPass))
        return false;
    unsigned campi = TestataCassa::cImportoFineAnno | TestataCassa::cDataAggioFine | TestataCassa::cSaldato;
    if (giroPass.anno >= 1) {
        t.annoMovIva = giroPass.anno;
        t.numRegMovIva = giroPass.numero;
        campi |= TestataCassa::cAnnoMovIva | TestataCassa::cNumRegMovIva;
    }
    t.importoFineAnno = residuo;
    t.dataAggioFine = scadenza;
    t.saldato = QStringLiteral("S");
    t.Scrivi(Ist(), m_s.tabCassaTes, campi);
    return true;
}

bool MotoreCassa::SeguiSaldo(TestataCassa &t, bool saldato, bool &riaperta)
{
    riaperta = false;
    if (saldato && !t.Chiusa()) {
        t.saldato = QStringLiteral("S");
        t.Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cSaldato);
        return true;
    }
    if (!t.Chiusa())
        return true;
    if (!CancIncDet(t, 0, 0, 0, true, std::nullopt))
        return false;
    if (!saldato) {
        t.saldato = QStringLiteral("N");
        t.Scrivi(Ist(), m_s.tabCassaTes, TestataCassa::cSaldato);
        riaperta = true;
    }
    return true;
}

bool MotoreCassa::InsPagamento(TestataCassa &t, const Pagamento &p)
{
    const QString segnoInc = SegnoOpposto(t.segnoPrinc);
    const Incassato inc = CalcTotIncPrec(t.identif, t.Totale(), p.importo, p.dareAvere, segnoInc);
    // The header is settled before the amount is allocated; a header closed that the amount no
    // longer covers reopens, and its expiry is made again for the new residual when its date has come.
    bool riaperta = false;
    if (!SeguiSaldo(t, inc.saldato, riaperta))
        return false;
    const bool riscad = riaperta && m_s.dataUltAggCassa >= p.dataScad;
    Operazione op;
    op.annoPer = p.annoPer;
    op.periodo = p.periodo;
    op.riscad = riscad;
    op.saldato = inc.saldato;
    op.annoReg = p.annoReg;
    op.numReg = p.numReg;
    op.rigReg = p.rigReg;
    op.gruppo = p.gruppo;
    op.mastro = p.mastro;
    op.conto = p.conto;
    op.dataPag = p.dataPag;
    op.dataScad = p.dataScad;
    op.importo = p.importo;
    op.dareAvere = p.dareAvere;
    op.segnoInc = segnoInc;
    op.totIncPrec = inc.totIncPrec;
    Giro giro, giroPass;
    if (!RipartisciIncasso(t, op, giro, giroPass))
        return false;
    // A residual made due again closes the header by expiry, giro or not.
    if (riscad) {
        unsigned campi =
            TestataCassa::cImportoFineAnno | TestataCassa::cDataAggioFine | TestataCassa::cSaldato;
        if (giroPass.anno > 0) {
            t.annoMovIva = giroPass.anno;
            t.numRegMovIva = giroPass.numero;
            campi |= TestataCassa::cAnnoMovIva | TestataCassa::cNumRegMovIva;
        }
        t.importoFineAnno = inc.residuo;
        t.dataAggioFine = p.dataScad;
        t.saldato = QStringLiteral("S");
        t.Scrivi(Ist(), m_s.tabCassaTes, campi);
    }
    if (InsRigaIncasso(t.identif, p.annoReg, p.numReg, p.rigReg, p.importo, p.dareAvere, giro.anno,
                       giro.numero, p.modoRicerca > 1, p.insoluto) != 1) {
        Aggiungi(QStringLiteral(" Impossibile inserire Pagamento registrazione (") +
                 QString::number(p.annoReg) + QLatin1Char(' ') + QString::number(p.numReg) +
                 QStringLiteral(" Conto ") + p.gruppo + QLatin1Char('-') + p.mastro + QLatin1Char('-') +
                 p.conto);
        return false;
    }
    return true;
}

bool MotoreCassa::CancPagamento(TestataCassa &t, const Pagamento &p)
{
    const QString chiave = QStringLiteral(" WHERE Identif = ? AND AnnoReg = ? AND NumReg = ? AND RigReg = ?");
    const QVariantList valori = {t.identif, p.annoReg, p.numReg, p.rigReg};
    Giro giro{-1, -1};
    bool trovato = false;
    {
        auto q = Esegui(QStringLiteral("SELECT AnnoMovIva, NumRegMovIva FROM ") + m_s.tabCassaInc + chiave,
                        valori);
        trovato = q->next();
        if (trovato)
            giro = {static_cast<qint16>(q->value(0).toInt()), q->value(1).toInt()};
    }
    if (trovato) {
        Esegui(QStringLiteral("DELETE FROM ") + m_s.tabCassaInc + chiave, valori);
    } else {
        Aggiungi(QStringLiteral(" Non trovato Pagamento da disaggiornare (") + QString::number(p.annoReg) +
                 QLatin1Char(' ') + QString::number(p.numReg) + QStringLiteral(" Conto ") + p.gruppo +
                 QLatin1Char('-') + p.mastro + QLatin1Char('-') + p.conto);
    }
    const Incassato inc =
        CalcTotIncPrec(t.identif, t.Totale(), Valuta(), QStringLiteral("A"), SegnoOpposto(t.segnoPrinc));
    bool riaperta = false;
    if (!SeguiSaldo(t, inc.saldato, riaperta))
        return false;
    if (!CancIncDet(t, p.annoReg, p.numReg, p.rigReg, false, giro))
        return false;
    return riaperta ? AggSaldoTesCassa(t, p.procConcDa, p.procConcA, t.tipoReg) : true;
}

// The recalculation of the operations of the stored periods: every period from 1 to the one
// asked rebuilt on the working twins from the year's entries alone, and only its operations lines
// written back into its stored row.
#include "frmChiuIva.h"

#include "Colori.h"
#include "DbRecordset.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QLineEdit>
#include <stdexcept>

namespace
{

const QString FormatoData = QStringLiteral("dd/mm/yyyy");

} // namespace

void frmChiuIva::RicalcolaOperazioni()
{
    // A recalculation already under way (its simulation lets events through) is not started again.
    if (m_inElab)
        return;
    // A recalculation is always a trial: it works on the twins and closes nothing.
    if (TipoElab() != ChiuIva::TipoElab::Prova)
        Scegli(QStringLiteral("OptTipoElab"), 0);
    mbGemelleInUso = false;
    m_inElab = true;
    m_corsa.emplace(*this);
    // Whatever way the run ends, the twins are emptied, the locks given back and the window let go.
    struct Fine {
        frmChiuIva *f;
        ~Fine()
        {
            f->m_inElab = false;
            f->Pulizia();
        }
    } fine{this};
    try {
        if (Uguale(m_stato.msArt74Ter, "S") &&
            TipoChiusura74Ter() != ChiuIva::TipoChiusura74Ter::Riepilogativa) {
            Msg(QStringLiteral("Per 74Ter selezionare 'Riepilogativa'"));
            return;
        }
        QString nome;
        int indice = -1;
        if (UtilComuni::ControllaForm(this, glColErrore, &nome, &indice)) {
            Msg(QStringLiteral("Ci sono dei dati errati"), {QStringLiteral("&Ok")}, QString());
            if (nome.compare(u"Txt", Qt::CaseInsensitive) == 0 && Txt(indice))
                UtilComuni::RiportaFuoco(Txt(indice));
            return;
        }
        const int numPeriodi = UtilComuni::AInteger(Variant(Txt(28)->text()));
        if (numPeriodi == 0) {
            Msg(QStringLiteral("Inserire il periodo finale per il ricalcolo"), {QStringLiteral("&Ok")},
                QString());
            UtilComuni::RiportaFuoco(Txt(28));
            return;
        }
        // A period beyond the year's last, typed and not yet checked, is a wrong field too.
        if (PeriodoChiuIva::FuoriIntervallo(m_stato.msTipoLiq, numPeriodi)) {
            Colori::ImpostaBackColor(Txt(28), glColErrore);
            Msg(QStringLiteral("Ci sono dei dati errati"), {QStringLiteral("&Ok")}, QString());
            UtilComuni::RiportaFuoco(Txt(28));
            return;
        }
        // The stored rows of the year and activity are rewritten period by period: no other run
        // may store or recalculate them meanwhile, and every row is checked under that lock before
        // the first one is written. The totals read the progressives, which no real update writes
        // meanwhile.
        if (!BloccaLiquidazione() || !TuttiPeriodiElab(numPeriodi) || !BloccaProgressivi())
            return;

        m_stato.msTabIvaProg = QStringLiteral("IvaProgApp");
        m_stato.msTabIvaProgPeriod = QStringLiteral("IvaProgPeriodApp");
        FunVarie::Clessidra(true);
        if (!GemelleLibere())
            return;

        const int anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
        for (int periodo = 1; periodo <= numPeriodi; ++periodo) {
            Txt(30)->setText(QString::number(periodo));
            const PeriodoChiuIva::Date date =
                CalcolaDatePeriodo(m_stato.msTipoLiq, UtilComuni::AInteger(Variant(Txt(30)->text())), anno);
            m_stato.mtDataIniPer = date.dataIni;
            m_stato.mtDataFinPer = date.dataFin;
            Q_ASSERT_X(date.Impostate(), "RicalcolaOperazioni", "a period in range has its dates");
            if (!date.Impostate())
                return;
            Txt(40)->setText(UtilComuni::Formatta(Variant(QDate(anno, 1, 1)), FormatoData));
            Txt(50)->setText(UtilComuni::Formatta(Variant(m_stato.mtDataFinPer), FormatoData));

            // Every period is rebuilt from the entries alone, the real progressives untouched.
            if (!SvuotaGemelle())
                return;
            const QString errori = SimulaDate(Txt(40)->text(), Txt(50)->text(), true, 2, true);
            if (!errori.trimmed().isEmpty()) {
                Msg(errori);
                return;
            }
            // Each period's figures start from empty totals; a period whose totals failed stores
            // nothing.
            TotaliChiuIva::AzzeraTotali(m_totali);
            m_margine = FigureMargine();
            if (!CalcolaTotaliPeriodo(RichiestaMargine::FiltroTutte))
                return;

            ChiuIva::RichiestaArchiviazione r;
            r.periodo = PeriodoCorrente();
            r.ricalcolo = true;
            r.lireEuro = m_stato.msLireEuro;
            const ChiuIva::EsitoArchiviazione esito =
                ChiuIva::AggiornaDichPeriodica(*m_ctx.db, m_ctx.conn, r, *ogChiuIve(), *ogChiuIvaDati());
            MostraMessaggi(esito.messaggi);
            if (!esito.ok)
                return;
        }
        // The twins are emptied and the locks given back before the year's data are read again.
        Pulizia();
        LeggiDatiInizialiIva();
    } catch (...) {
        frmMsgCom::MsgErrfrm();
    }
}

bool frmChiuIva::TuttiPeriodiElab(int piNumPeriodi)
{
    try {
        const qint16 anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
        const QString attivita = Txt(20)->text();
        for (int i = 1; i <= piNumPeriodi; ++i) {
            DbRecordset rs;
            const QString h = rs.Apri(*m_ctx.db, m_ctx.conn,
                                      QStringLiteral("SELECT IvaDichPeriod.* FROM IvaDichPeriod"
                                                     " WHERE IvaDichPeriod.Anno = ?"
                                                     " AND IvaDichPeriod.DitAttivita = ?"
                                                     " AND IvaDichPeriod.Periodo = ?"),
                                      {Variant(anno), Variant(attivita), Variant(qint16(i))});
            if (h.isEmpty())
                throw std::runtime_error(rs.UltimoErrore().toStdString());
            const bool manca = rs.Vuoto(h);
            rs.Chiudi(h);
            if (manca) {
                Msg(QStringLiteral("Non e' ancora stato elaborato il periodo ") + QString::number(i) +
                        QStringLiteral(" impossibile completare l'elaborazione"),
                    {QStringLiteral("&Ok")}, QString());
                return false;
            }
        }
        return true;
    } catch (...) {
        frmMsgCom::MsgErrfrm();
        return false;
    }
}

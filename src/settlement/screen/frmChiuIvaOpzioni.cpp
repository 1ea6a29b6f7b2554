// The settlement window's option groups and field checks: what each choice enables, shows and
// proposes, and the checks of a field left.
#include "frmChiuIva.h"

#include "AziendaUtilAiuto.h"
#include "AziendaUtilFinestre.h"
#include "Colori.h"
#include "DatiErrore.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace
{

// A field's text read as a 16-bit integer, for the years and periods compared below.
qint16 Intero(const QLineEdit *campo)
{
    return UtilComuni::AInteger(Variant(campo->text()));
}

} // namespace

// The closing kind is read from the window at the moment of the call, so the same period and year
// follow whichever option is chosen then.
PeriodoChiuIva::Date frmChiuIva::CalcolaDatePeriodo(const QString &psTipoLiq, int piPeriodo, int piAnno) const
{
    return PeriodoChiuIva::CalcolaDate(TipoChiusura(), psTipoLiq, piPeriodo, piAnno);
}

// Proposes the page after the last one in mlUltPagRegIva, so that value must be read before the
// call: with 12 it proposes 13. The number is also kept in m_paginaProposta, apart from the field
// the user can change.
void frmChiuIva::ProponiPrimaPagina()
{
    m_paginaProposta = m_stato.mlUltPagRegIva + 1;
    Txt(80)->setText(QString::number(*m_paginaProposta));
}

// The index is ignored: the choice is read back through TipoChiusura(). The switch sets what
// differs for each kind, and the lines after it set what depends only on whether this is a
// recalculation.
void frmChiuIva::OptTipoChiusura_Click(int)
{
    const ChiuIva::TipoChiusura tipo = TipoChiusura();
    const bool trimestrale = Uguale(m_stato.msTipoLiq, "T");
    bool ricalcolo = false;
    switch (tipo) {
    case ChiuIva::TipoChiusura::Periodica: {
        Txt(30)->setEnabled(true);
        // This must come before the test for the fourth quarter below, which reads the period back
        // from this field.
        Txt(30)->setText(QString::number(PeriodoChiuIva::PeriodoProposto(
            m_stato.msTipoLiq, UtilComuni::AInteger(Variant(LabUltPerElab->text())))));
        CheTenerConto->hide();
        // The fourth quarter's payment is made with the annual return.
        const bool quarto = trimestrale && Intero(Txt(30)) == 4;
        cheNoStampo1921->setVisible(quarto);
        cheNoStampo1921->setChecked(quarto);
        LabMessAnnoDefinitiva->hide();
        break;
    }
    case ChiuIva::TipoChiusura::Annuale:
        Txt(30)->setEnabled(false);
        Txt(30)->clear();
        if (trimestrale)
            CheTenerConto->show();
        CercaMovimentiNonAggiornati();
        // isHidden() tells whether the frame itself was hidden, so the date is also filled while
        // the window is not yet on the screen.
        if (!FraSimulo->isHidden())
            Txt(50)->setText(QStringLiteral("31/12/") + Txt(10)->text());
        cheNoStampo1921->hide();
        cheNoStampo1921->setChecked(false);
        // An annual closing has no period number, so its dates come from the year alone: 2024
        // gives 01/01/2024 to 31/12/2024.
        m_stato.mtDataIniPer = UtilComuni::AData(Variant(QStringLiteral("01/01/") + Txt(10)->text()));
        m_stato.mtDataFinPer = UtilComuni::AData(Variant(QStringLiteral("31/12/") + Txt(10)->text()));
        LabMessAnnoDefinitiva->setVisible(TipoElab() == ChiuIva::TipoElab::Esecuzione);
        break;
    case ChiuIva::TipoChiusura::Ricalcolo:
        Txt(30)->setEnabled(false);
        Txt(30)->clear();
        CheTenerConto->hide();
        cheNoStampo1921->hide();
        cheNoStampo1921->setChecked(false);
        LabMessAnnoDefinitiva->hide();
        // A recalculation is always a trial.
        Scegli(QStringLiteral("OptTipoElab"), 0);
        ricalcolo = true;
        break;
    }
    // A recalculation locks the run kind and FraSimulo and shows field 28; the other two kinds
    // undo both, so the order in which the options are clicked does not matter.
    FraTipoElab->setEnabled(!ricalcolo);
    FraSimulo->setEnabled(!ricalcolo);
    Lab28->setVisible(ricalcolo);
    Txt(28)->setVisible(ricalcolo);
    LeggiDatiInizialiIva();
}

void frmChiuIva::OptTipoChiusura74Ter_Click(int)
{
    // The normal closing of an article 74-ter activity is always a trial.
    if (Scelto(QStringLiteral("OptTipoChiusura74Ter")) == 0) {
        Scegli(QStringLiteral("OptTipoElab"), 0);
        FraTipoElab->setEnabled(false);
    } else {
        FraTipoElab->setEnabled(true);
    }
    CercaMovimentiNonAggiornati();
}

// A trial looks for movements not yet updated and a reprint brings back the stored choices. All
// the kinds then propose the first page again, which replaces a page typed by hand.
void frmChiuIva::OptTipoElab_Click(int)
{
    const ChiuIva::TipoElab tipo = TipoElab();
    if (tipo == ChiuIva::TipoElab::Prova)
        CercaMovimentiNonAggiornati();
    if (tipo == ChiuIva::TipoElab::Ristampa)
        ProponiScelteMemorizzate();
    ProponiPrimaPagina();
    LabMessAgg->setVisible(tipo == ChiuIva::TipoElab::Esecuzione);
    // The same two conditions as in OptTipoChiusura_Click, so the message is right whichever of
    // the two groups is clicked last.
    LabMessAnnoDefinitiva->setVisible(tipo == ChiuIva::TipoElab::Esecuzione &&
                                      TipoChiusura() == ChiuIva::TipoChiusura::Annuale);
}

void frmChiuIva::OptIntestazione_Click(int indice)
{
    // Without the heading there is no page number to print; the first page stays as it is.
    const bool conIntestazione = indice != 1;
    CheStaNumPag->setEnabled(conIntestazione);
    // When the heading comes back, the tick returns to the stored setting and not to what the user
    // had last chosen.
    CheStaNumPag->setChecked(conIntestazione && Uguale(m_stato.msStaPagFisc, "S"));
    Txt(80)->setEnabled(conIntestazione);
}

// ---- fields ---------------------------------------------------------------------------------

void frmChiuIva::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    // The value on entry is kept so that txt_LostFocus can tell a real change from a mere passage
    // through the field.
    if (indice == 10)
        m_stato.miAnnoPrec = Intero(Txt(10));
    else if (indice == 20)
        m_stato.msAttivitaPrec = Txt(20)->text();
    else if (indice == 30)
        m_stato.miPeriodoPrec = Intero(Txt(30));
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

// Runs the check of the field just left. Wrong values are marked by colour; the text stays and the
// focus is not sent back.
void frmChiuIva::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    switch (indice) {
    case 20:
        AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), t, Lab20);
        [[fallthrough]];
    case 10: {
        const qint16 anno = Intero(Txt(10));
        const QString attivita = Txt(20)->text();
        // Year and activity are compared as a pair, because the data read below depend on both.
        // Leaving either field unchanged reads nothing again, and "a1" counts as "A1".
        if (attivita.compare(m_stato.msAttivitaPrec, Qt::CaseInsensitive) == 0 && anno == m_stato.miAnnoPrec)
            break;
        if (!attivita.trimmed().isEmpty() && anno > 0) {
            Colori::ImpostaBackColor(Txt(10), glColFinestra);
            Colori::ImpostaBackColor(Txt(20), glColFinestra);
            LeggiDatiInizialiIva();
            try {
                // The last page is read before ProponiPrimaPagina uses it. A failure is shown and
                // the rest of the step still runs.
                LeggiUltPagRegIva();
            } catch (...) {
                frmMsgCom::MsgErrfrm();
            }
            ProponiPrimaPagina();
        } else {
            // Without an activity or a valid year, the settlement kind of the previous activity
            // must not remain in use.
            m_stato.msTipoLiq.clear();
        }
        m_stato.miAnnoPrec = anno;
        m_stato.msAttivitaPrec = attivita;
        break;
    }
    case 25:
    case 40:
    case 50:
        FunVarie::CtrData(t, -2);
        break;
    case 28:
        Colori::ImpostaBackColor(
            t, PeriodoChiuIva::FuoriIntervallo(m_stato.msTipoLiq, Intero(t)) ? glColErrore : glColFinestra);
        break;
    case 30: {
        const qint16 periodo = Intero(t);
        // An emptied period is neither checked nor coloured, but it still counts as a change in
        // the comparison further down.
        if (!t->text().trimmed().isEmpty()) {
            const bool errato = PeriodoChiuIva::FuoriIntervallo(m_stato.msTipoLiq, periodo);
            // Period 4 is the last quarter only when the settlement is not monthly; for a monthly
            // one it is the fourth month, so the box is left alone.
            if (!errato && !PeriodoChiuIva::Mensile(m_stato.msTipoLiq)) {
                cheNoStampo1921->setVisible(periodo == 4);
                cheNoStampo1921->setChecked(periodo == 4);
            }
            if (!errato)
                ProponiScelteMemorizzate();
            Colori::ImpostaBackColor(t, errato ? glColErrore : glColFinestra);
        }
        if (periodo != m_stato.miPeriodoPrec) {
            CercaMovimentiNonAggiornati();
            m_stato.miPeriodoPrec = periodo;
        }
        break;
    }
    case 80:
        UtilComuni::EsciCampo(t, UtilComuni::TipoLong);
        break;
    default:
        break;
    }
}

void frmChiuIva::txt_KeyUp(int indice, int keyCode, int shift)
{
    // The help list belongs to the activity field. Both key codes go through, and the code is
    // passed on so that the call can tell them apart.
    if (indice != 20 || (keyCode != 113 && keyCode != 114) || shift != 0)
        return;
    int scelto = 0;
    AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), Txt(20), Lab20, keyCode, std::nullopt, scelto);
}

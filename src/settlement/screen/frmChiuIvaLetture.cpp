// The settlement window's readers of the year's data: the general data of the periodic return,
// the initial VAT data, the dates still to be VAT-updated and the register's last page.
#include "frmChiuIva.h"

#include "Data.h"
#include "DatiInizialiIva.h"
#include "ErroreEsecuzione.h"
#include "Globali.h"
#include "LetturaDichPeriod.h"
#include "LettureChiuIva.h"
#include "Messaggi.h"
#include "SceltaVersamento.h"
#include "UtilComuni.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

namespace
{

const QString FormatoData = QStringLiteral("dd/mm/yyyy");

QString ErroreDatiIniziali(const QString &errore)
{
    return Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la ricerca dei dati iniziali IVA"), 0,
                                    errore);
}

QString TestoData(const Variant &valore)
{
    const QDate d = UtilComuni::AData(valore);
    return Data::EVuota(d) ? QString() : UtilComuni::Formatta(Variant(d), FormatoData);
}

QString TestoData(const QDate &data)
{
    return UtilComuni::Formatta(Variant(data), FormatoData);
}

} // namespace

void frmChiuIva::LeggiDatiGenDichPeriodica()
{
    StatoChiuIva &s = m_stato;
    LettureChiuIva::DatiGenerali dati;
    dati.lireEuro =
        gsMoneta.compare(gsCodLira, Qt::CaseInsensitive) == 0 ? QStringLiteral("L") : QStringLiteral("E");
    QString errore;
    if (!LettureChiuIva::LeggiDatiGenerali(*m_ctx.db, m_ctx.conn, dati, &errore))
        Msg(Messaggi::ErroreDelPasso(
                QStringLiteral("Errore durante la ricerca dei dati generali per dichiarazione periodica"), 0,
                errore),
            {QStringLiteral("&Ok")}, s.msTitoloForm);
    s.msLireEuro = dati.lireEuro;
    s.msDatiGeneraliIgnoti =
        dati.lireEuroIgnoto.isEmpty()
            ? QString()
            : QStringLiteral("Liquidazione non eseguita: %1: correggerlo e ripetere la liquidazione.")
                  .arg(dati.lireEuroIgnoto);
    s.msBanca = dati.banca;
    s.msAbiVersam = dati.abiVersam;
    s.msCabVersam = dati.cabVersam;
}

void frmChiuIva::LeggiDatiInizialiIva(bool proponi)
{
    if (UtilComuni::ValoreVuoto(Variant(Txt(10)->text()), UtilComuni::TipoTesto) ||
        UtilComuni::ValoreVuoto(Variant(Txt(20)->text()), UtilComuni::TipoTesto))
        return;
    StatoChiuIva &s = m_stato;
    for (QLabel *l : {LabDataUltAgg, LabDataUltAggCassa, LabDataUltChius, LabTipoLiq, LabUltPerElab})
        l->clear();
    s.msPlafond.clear();
    s.msTipoLiq.clear();
    s.msDatiInizialiMancanti.clear();
    s.msArt74Ter.clear();
    s.mvDataUltAgg = Variant(QString());
    s.mvDataUltChius = Variant(QString());
    s.mdPercDetrAcq = 0;
    s.mdPercRecVend = 0;
    s.miUltPerElab = 0;
    s.muImpMinVersIva = Valuta();
    s.muCreditoInizioAnno = Valuta();
    s.mdIncrIvaTrim = 0;
    s.miArt74UltPerElab = 0;
    s.mdArt74TerCredCosIni = 0;

    const qint16 annoRichiesto = UtilComuni::AInteger(Variant(Txt(10)->text()));
    const QString attivitaRichiesta = Txt(20)->text();
    const LettureChiuIva::EsitoDatiIniziali esito =
        LettureChiuIva::LeggiDatiIniziali(*m_ctx.db, m_ctx.conn, annoRichiesto, attivitaRichiesta);
    if (!esito.errore.isEmpty()) {
        Msg(ErroreDatiIniziali(esito.errore), {QStringLiteral("&Ok")}, QString());
        return;
    }
    // A missing row, or a kind that is neither monthly nor quarterly, settles nothing: the window
    // shows none of the data and every run refuses. One message for it: reading it again (another
    // closing kind, the run) says nothing more until the year or the activity changes.
    const QString letti = Txt(10)->text().trimmed() + u'|' + Txt(20)->text().trimmed().toUpper();
    if (!esito.trovati || esito.dati.tipoLiq.isEmpty() || !esito.dati.indicatoriIgnoti.isEmpty()) {
        s.msDatiInizialiMancanti =
            !esito.trovati ? DatiInizialiIva::MsgMancanti(annoRichiesto, attivitaRichiesta)
            : esito.dati.tipoLiq.isEmpty()
                ? DatiInizialiIva::MsgTipoLiqNonValido(annoRichiesto, attivitaRichiesta,
                                                       esito.dati.tipoLiqTesto)
                : DatiInizialiIva::MsgMancanti(annoRichiesto, attivitaRichiesta) + QStringLiteral(": ") +
                      esito.dati.indicatoriIgnoti.join(QStringLiteral("; "));
        if (m_datiInizialiMancanti != letti)
            Msg(s.msDatiInizialiMancanti);
        m_datiInizialiMancanti = letti;
        return;
    }
    m_datiInizialiMancanti.clear();
    const LettureChiuIva::DatiIniziali &d = esito.dati;
    const bool annuale = TipoChiusura() == ChiuIva::TipoChiusura::Annuale;
    s.msPlafond = d.plafond;
    // The annual closing deducts by the year's final percentage, when there is one.
    // Rounded once here, the same figure deducts, labels and is stored; IvaRiep keeps the typed one.
    s.mdPercDetrAcq = ChiuIva::PercentualeDetrazione(
        annuale && d.percDetrAcqAnnuale != 0 ? d.percDetrAcqAnnuale : d.percDetrAcq);
    s.mdPercRecVend = d.percRecVend;
    s.msTipoLiq = d.tipoLiq;
    s.mvDataUltAgg = d.dataUltAgg;
    s.mvDataUltChius = d.dataUltChius;
    s.miUltPerElab = d.ultPerElab;
    s.muImpMinVersIva = d.impMinVersIva;
    s.muCreditoInizioAnno = d.creditoInizioAnno;
    s.mdIncrIvaTrim = d.incrIvaTrim;
    s.msArt74Ter = d.art74Ter;
    s.miArt74UltPerElab = d.art74UltPerElab;
    s.mdArt74TerCredCosIni = d.art74TerCredCosIni;

    FraChiu74Ter->setVisible(Uguale(s.msArt74Ter, "S"));
    LabDataUltAgg->setText(TestoData(s.mvDataUltAgg));
    LabDataUltChius->setText(TestoData(s.mvDataUltChius));
    LabUltPerElab->setText(QString::number(s.miUltPerElab));
    if (!annuale) {
        Txt(30)->setEnabled(true);
        if (proponi)
            Txt(30)->setText(QString::number(PeriodoChiuIva::PeriodoProposto(s.msTipoLiq, s.miUltPerElab)));
        CheTenerConto->hide();
    } else if (Uguale(s.msTipoLiq, "T")) {
        CheTenerConto->show();
    }
    if (PeriodoChiuIva::Mensile(s.msTipoLiq)) {
        LabTipoLiq->setText(QStringLiteral("Mensile"));
        cheNoStampo1921->setChecked(false);
        cheNoStampo1921->hide();
    } else {
        LabTipoLiq->setText(QStringLiteral("Trimestrale"));
        if (proponi) {
            const bool quarto = UtilComuni::AInteger(Variant(Txt(30)->text())) == 4;
            cheNoStampo1921->setChecked(quarto);
            cheNoStampo1921->setVisible(quarto);
        }
    }
    if (proponi)
        ProponiScelteMemorizzate();
    const bool cassa = !Uguale(s.msIvaCassaAttiva, "N");
    LabDataUltAggCassa->setVisible(cassa);
    LabelDataUltAggCassa->setVisible(cassa);
    if (cassa)
        LabDataUltAggCassa->setText(TestoData(d.ivaPerCassaUltAgg));
    CercaMovimentiNonAggiornati();
}

void frmChiuIva::ProponiScelteMemorizzate()
{
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    const QString attivita = Txt(20)->text();
    if (anno <= 0 || attivita.trimmed().isEmpty() || m_stato.msTipoLiq.isEmpty())
        return;
    const bool annuale = TipoChiusura() == ChiuIva::TipoChiusura::Annuale;
    const bool trimestrale = Uguale(m_stato.msTipoLiq, "T");
    // The annual closing of a quarterly payer by its fourth quarter; a period's reprint by its own row.
    qint16 periodo = 0;
    if (annuale && trimestrale)
        periodo = 4;
    else if (TipoChiusura() == ChiuIva::TipoChiusura::Periodica && TipoElab() == ChiuIva::TipoElab::Ristampa)
        periodo = UtilComuni::AInteger(Variant(Txt(30)->text()));
    if (periodo <= 0)
        return;
    SceltaVersamento::Memorizzata scelta;
    try {
        scelta =
            SceltaVersamento::Leggi(LetturaDichPeriod(*m_ctx.db, m_ctx.conn, anno, attivita), anno, periodo);
    } catch (const ErroreEsecuzione &e) {
        Msg(Messaggi::ErroreDelPasso(
            QStringLiteral("Errore durante la lettura della liquidazione memorizzata"), e.numero(),
            e.descrizione()));
        return;
    }
    if (annuale) {
        // Paid on its own, the fourth quarter's payment counts; with no quarter stored, or one the run
        // names, the box is as the window opens it.
        CheTenerConto->setChecked(scelta.conLAnnuale && !*scelta.conLAnnuale);
        return;
    }
    if (!scelta.conLAnnuale)
        return;
    cheNoStampo1921->setChecked(*scelta.conLAnnuale);
    cheNoStampo1921->setVisible(*scelta.conLAnnuale || (trimestrale && periodo == 4));
}

bool frmChiuIva::RileggiUltimoPeriodo()
{
    // Another terminal may have closed a period since the window read the year: the sequence is
    // checked against the last period stored now, which the window then shows. The rest of the
    // request stays as the user set it.
    const LettureChiuIva::EsitoDatiIniziali esito = LettureChiuIva::LeggiDatiIniziali(
        *m_ctx.db, m_ctx.conn, UtilComuni::AInteger(Variant(Txt(10)->text())), Txt(20)->text());
    if (!esito.errore.isEmpty()) {
        Msg(ErroreDatiIniziali(esito.errore), {QStringLiteral("&Ok")}, QString());
        return false;
    }
    if (esito.trovati) {
        m_stato.miUltPerElab = esito.dati.ultPerElab;
        m_stato.miArt74UltPerElab = esito.dati.art74UltPerElab;
        LabUltPerElab->setText(QString::number(m_stato.miUltPerElab));
    }
    return true;
}

void frmChiuIva::CercaMovimentiNonAggiornati()
{
    StatoChiuIva &s = m_stato;
    Txt(40)->clear();
    Txt(50)->clear();
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    const PeriodoChiuIva::Date date =
        CalcolaDatePeriodo(s.msTipoLiq, UtilComuni::AInteger(Variant(Txt(30)->text())), anno);
    s.mtDataIniPer = date.dataIni;
    s.mtDataFinPer = date.dataFin;
    FraSimulo->setVisible(false);
    // A period without days has nothing to simulate.
    if (!date.Impostate())
        return;
    const QString titoloErrore =
        QStringLiteral("Errore durante la ricerca di movimenti nel periodo non ancora aggiornati");
    const LettureChiuIva::EsitoNonAggiornati esito =
        LettureChiuIva::CercaNonAggiornati(*m_ctx.db, m_ctx.conn, date.dataFin, anno, date.meseFin);
    QDate limite = date.dataFin.addDays(1);
    if (esito.primaData.isValid()) {
        limite = esito.primaData;
        Txt(40)->setText(TestoData(esito.primaData));
        Txt(50)->setText(TestoData(date.dataFin));
        FraSimulo->setVisible(true);
    }
    if (!esito.errore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(titoloErrore, 0, esito.errore));
        return;
    }
    if (Uguale(s.msIvaCassaAttiva, "N"))
        return;
    // The cash-basis scheme: its first date not yet processed, before the ordinary one or
    // wherever it lies.
    QString errore;
    auto cerca = [this, &errore](const QString &limiteTesto) {
        return m_ctx.cercaPrimaDataNonAggCassa &&
               m_ctx.cercaPrimaDataNonAggCassa(m_stato.mtPrimaDataNonAggCassa, limiteTesto, &errore);
    };
    if (cerca(TestoData(limite))) {
        Txt(40)->setText(TestoData(s.mtPrimaDataNonAggCassa));
        Txt(50)->setText(TestoData(date.dataFin));
        FraSimulo->setVisible(true);
    } else if (errore.isEmpty() && !cerca(QStringLiteral("31/12/2999")) && errore.isEmpty()) {
        s.mtPrimaDataNonAggCassa = QDate(2999, 12, 31);
    }
    // The cash-basis search names itself in its error text.
    if (!errore.isEmpty())
        Msg(errore, {QStringLiteral("&Ok")}, QStringLiteral("Aggiornamento IVA"));
}

void frmChiuIva::LeggiUltPagRegIva()
{
    StatoChiuIva &s = m_stato;
    s.msTipoRegUltPag.clear();
    const LettureChiuIva::UltimaPagina pagina = LettureChiuIva::LeggiUltimaPagina(
        *m_ctx.db, m_ctx.conn, UtilComuni::AInteger(Variant(Txt(10)->text())),
        m_ctx.ParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QString()),
        m_ctx.Param(QStringLiteral("ditta.RegIvaVen")), m_ctx.Param(QStringLiteral("ditta.RegIvaCorr")));
    if (!pagina.errore.isEmpty())
        throw std::runtime_error(pagina.errore.toStdString());
    // Without the register in the year, the sales register its pages will number once it is there.
    s.msPrefUltPag = pagina.trovata ? pagina.pref : pagina.prefVendite;
    s.msTipoRegUltPag = pagina.tipoReg;
    // A year without the register starts its pages from 1 and writes no counter.
    s.mlUltPagRegIva = pagina.trovata ? pagina.pagina : 0;
}

// The settlement run as the window starts and ends it: the checks of the request, the locks, the
// working twins of a trial and their simulation, the totals, the hand-over to the other data, and
// the print and the storing when that window unloads.
#include "frmChiuIva.h"

#include "AggioIva.h"
#include "AvanzamentoMotore.h"
#include "AziendaUtilIva.h"
#include "BloccoGemelle.h"
#include "BloccoLibro.h"
#include "BloccoProgressivi.h"
#include "CensimentoIva.h"
#include "ChiuIva.h"
#include "Colori.h"
#include "ControllaRegIvaMancanti.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "ErroreEsecuzione.h"
#include "FigureStampa.h"
#include "FinestreModali.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IvaPerCassa.h"
#include "LetturaDichPeriod.h"
#include "Messaggi.h"
#include "PagineLibro.h"
#include "RecuperoRegIva.h"
#include "RegistraLibro.h"
#include "SceltaVersamento.h"
#include "StChiuIvaSta.h"
#include "StatoStampa.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmChiuIvaAltDat.h"
#include "frmMsgCom.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace
{

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString TitoloElab = QStringLiteral("Chiusura IVA");

bool Vuoto(const QLineEdit *campo, int tipo)
{
    return UtilComuni::ValoreVuoto(Variant(campo->text()), tipo);
}

// The cash-basis engine begins each line of its text with a line break, as its caller appends it to
// others: a message begins with its first line.
QString RigheDelMotore(QString testo)
{
    while (testo.startsWith(u'\r') || testo.startsWith(u'\n'))
        testo.remove(0, 1);
    return testo;
}

// The storing of a definitive run comes after its print: a failure says that the print stands
// without the period it closes, and how to make the period whole.
QString StampataNonMemorizzata(const ChiuIva::PeriodoLiquidazione &p, const QString &motivo)
{
    const QString crlf = QStringLiteral("\r\n");
    if (p.Annuale())
        return QStringLiteral("La chiusura IVA è stata stampata, ma la chiusura annuale del %1 non è stata "
                              "memorizzata:")
                   .arg(p.anno) +
               crlf + motivo + crlf +
               QStringLiteral(
                   "La chiusura annuale non risulta elaborata e le pagine del registro IVA non sono "
                   "state aggiornate: la stampa eseguita non vale. Rimossa la causa dell'errore, "
                   "rieseguire la chiusura annuale in Stampa effettiva (esecuzione).");
    return QStringLiteral(
               "La chiusura IVA è stata stampata, ma il periodo %1 del %2 non è stato memorizzato:")
               .arg(p.periodo)
               .arg(p.anno) +
           crlf + motivo + crlf +
           QStringLiteral("Il periodo non risulta elaborato e le pagine del registro IVA non sono state "
                          "aggiornate: la stampa eseguita non vale. Rimossa la causa dell'errore, rieseguire "
                          "la chiusura IVA del periodo in Stampa effettiva (esecuzione).");
}

// The name of a definitive run's record on the register (PagineLibro::RegistraCorsa): one a settlement.
QString ChiaveCorsa(const ChiuIva::PeriodoLiquidazione &p)
{
    return QStringLiteral("ChiusuraIva|%1|%2|%3")
        .arg(DbDialetto::ChiaveDi(p.attivita))
        .arg(p.Annuale() ? qint16(0) : p.periodo)
        .arg(int(p.tipo74Ter));
}

// The definitive run as the next run on the register names the pages it printed, should it store
// nothing: "dalla chiusura IVA definitiva di gennaio, non memorizzata".
QString DescriviCorsa(const ChiuIva::PeriodoLiquidazione &p, const QString &tipoLiq)
{
    QString corsa;
    if (p.Annuale())
        corsa = QStringLiteral("dalla chiusura IVA annuale definitiva");
    else if (tipoLiq.trimmed().compare(u"M", Qt::CaseInsensitive) == 0)
        corsa = QStringLiteral("dalla chiusura IVA definitiva di ") +
                AziendaUtil::DescPeriodo(u"M", p.periodo).toLower();
    else
        corsa =
            QStringLiteral("dalla chiusura IVA definitiva del ") + AziendaUtil::DescPeriodo(u"T", p.periodo);
    if (p.tipo74Ter == ChiuIva::TipoChiusura74Ter::Art74Ter)
        corsa += QStringLiteral(" (Art. 74 Ter)");
    else if (p.tipo74Ter == ChiuIva::TipoChiusura74Ter::Riepilogativa)
        corsa += QStringLiteral(" (Riepilogativa)");
    return corsa + QStringLiteral(", non memorizzata");
}

} // namespace

bool frmChiuIva::Cassa() const
{
    return !Uguale(m_stato.msIvaCassaAttiva, "N");
}

ChiuIva::PeriodoLiquidazione frmChiuIva::PeriodoCorrente() const
{
    ChiuIva::PeriodoLiquidazione p;
    p.anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    p.attivita = Txt(20)->text();
    p.tipoChiusura = TipoChiusura();
    p.periodo = p.Annuale() ? qint16(0) : UtilComuni::AInteger(Variant(Txt(30)->text()));
    p.tipoElab = TipoElab();
    p.tipo74Ter = TipoChiusura74Ter();
    p.art74Ter = m_stato.msArt74Ter;
    return p;
}

void frmChiuIva::MostraMessaggi(const QList<Messaggi::Messaggio> &messaggi)
{
    for (const Messaggi::Messaggio &m : messaggi)
        Msg(m.testo, m.pulsanti.isEmpty() ? QStringList{QStringLiteral("&Ok")} : m.pulsanti, m.titolo);
}

// ---- the run --------------------------------------------------------------------------------

void frmChiuIva::ElaboraChiusura()
{
    // A run already under way (its simulation lets events through) is not started again.
    if (m_inElab)
        return;
    mbGemelleInUso = false;
    if (Vuoto(Txt(10), UtilComuni::TipoTesto)) {
        Msg(QStringLiteral("Si prega di inserire l'anno"));
        Txt(10)->setFocus();
        Pulizia();
        return;
    }
    if (Vuoto(Txt(20), UtilComuni::TipoTesto)) {
        Msg(QStringLiteral("Si prega di inserire il codice attività"));
        Txt(20)->setFocus();
        Pulizia();
        return;
    }
    // Without the year's initial VAT data, or with a kind that is neither monthly nor quarterly,
    // no run can tell its periods: refused before anything is asked or read.
    if (!m_stato.msDatiInizialiMancanti.isEmpty()) {
        Msg(m_stato.msDatiInizialiMancanti);
        Pulizia();
        return;
    }
    // Nor with a currency of the return that no reading places: it rounds every line.
    if (!m_stato.msDatiGeneraliIgnoti.isEmpty()) {
        Msg(m_stato.msDatiGeneraliIgnoti);
        Pulizia();
        return;
    }
    if (TipoChiusura() == ChiuIva::TipoChiusura::Ricalcolo) {
        RicalcolaOperazioni();
        return;
    }
    if (giStaAtt == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        RipristinaDestinazione();
        return;
    }
    m_inElab = true;
    // The simulation's days and the other data let events through: the window stays until the run
    // ends, whatever asks it to unload meanwhile.
    m_corsa.emplace(*this);
    bool consegnata = false;
    try {
        consegnata = EseguiElaborazione();
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
        consegnata = false;
    }
    // Unloaded while its print's preview was open: nothing more runs on the window.
    if (Scaricata())
        return;
    m_inElab = false;
    if (!consegnata)
        Pulizia();
}

// Steps 5 to 19; false when the run stops (its message shown), true once handed over.
bool frmChiuIva::EseguiElaborazione()
{
    if (int(TipoChiusura()) < 0) {
        Msg(QStringLiteral("Si prega di inserire il tipo di chiusura"));
        return false;
    }
    if (TipoChiusura() == ChiuIva::TipoChiusura::Periodica && Vuoto(Txt(30), UtilComuni::TipoInteger)) {
        Msg(QStringLiteral("Si prega di inserire il periodo"));
        Txt(30)->setFocus();
        return false;
    }
    if (int(TipoElab()) < 0) {
        Msg(QStringLiteral("Si prega di inserire il tipo di elaborazione"));
        return false;
    }
    const bool attivita74 = Uguale(m_stato.msArt74Ter, "S");
    if (attivita74 && int(Scelto(QStringLiteral("OptTipoChiusura74Ter"))) < 0) {
        Msg(QStringLiteral("Si prega di inserire il tipo di chiusura 74Ter"));
        return false;
    }
    const ChiuIva::TipoElab tipoElab = TipoElab();
    if (tipoElab != ChiuIva::TipoElab::Prova && Vuoto(Txt(25), UtilComuni::TipoData)) {
        Msg(QStringLiteral("Elaborazione in esecuzione: si prega di inserire la data di chiusura"));
        Txt(25)->setFocus();
        return false;
    }
    if (!RileggiUltimoPeriodo() || !ControllaSequenzaPeriodo() || !ControllaDateSimulazione())
        return false;
    if (!ControllaChiusuraArt74Ter())
        return false;
    if (Intestazione() == 1 && (UtilComuni::ADouble(Variant(Txt(60)->text())) == 0 ||
                                UtilComuni::ADouble(Variant(Txt(70)->text())) == 0)) {
        Msg(QStringLiteral("Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda "
                           "della stampante di destinazione"));
        return false;
    }
    QString nome;
    int indice = -1;
    if (UtilComuni::ControllaForm(this, glColErrore, &nome, &indice) &&
        nome.compare(u"Txt", Qt::CaseInsensitive) == 0 && Txt(indice)) {
        Msg(QStringLiteral("Ci sono dei dati errati"));
        UtilComuni::RiportaFuoco(Txt(indice));
        return false;
    }
    if (CheStaNumPag->isChecked()) {
        if (Vuoto(Txt(80), UtilComuni::TipoTesto)) {
            Msg(QStringLiteral("Numero della prima pagina obbligatorio"), {QStringLiteral("&Ok")}, QString());
            Txt(80)->setFocus();
            return false;
        }
        if (Colori::BackColor(Txt(80)) == glColErrore) {
            Msg(QStringLiteral("Errore nel numero della prima pagina da stampare"), {QStringLiteral("&Ok")},
                QString());
            Txt(80)->setFocus();
            return false;
        }
    }
    // A definitive run keeps what it prints beside its row where this login can write it: known before
    // anything prints, so that a run that cannot stores its row alone and says so at its end.
    m_figureNonConservabili.clear();
    if (tipoElab != ChiuIva::TipoElab::Ristampa && !PeriodoCorrente().LatoNormale74Ter())
        m_figureNonConservabili = FigureStampa::Verifica(*m_ctx.db, m_ctx.conn).nonScrivibile;
    // An annual closing whose fourth-quarter box is set against the stored quarter would stop once
    // computed: said before it is confirmed (the computation checks it again under the locks).
    if (!QuartoTrimestreComeMemorizzato())
        return false;
    if (frmMsgCom::msgCom(QStringLiteral("Confermi la chiusura IVA ?"), QStringLiteral("&Ok"),
                          QStringLiteral("&Annulla"), std::nullopt, TitoloElab, 80, giSuona != 0, 600,
                          12.0) != 1)
        return false;

    // Whatever stores holds the settlement of the year and activity until the run ends; a
    // definitive run also the register whose page counter it advances, and reads again, under
    // those locks, what another terminal may have closed or entered meanwhile.
    if (tipoElab != ChiuIva::TipoElab::Ristampa && !BloccaLiquidazione())
        return false;
    // Every kind of run reads the progressives, up to its storing: never beside a real VAT update.
    if (!BloccaProgressivi())
        return false;
    if (tipoElab == ChiuIva::TipoElab::Esecuzione && (!BloccaRegistro() || !RileggiSottoBlocco()))
        return false;
    m_pagineDaNonConservare = tipoElab == ChiuIva::TipoElab::Esecuzione ? QString() : PagineDaNonConservare();
    if (tipoElab == ChiuIva::TipoElab::Esecuzione && TipoChiusura() == ChiuIva::TipoChiusura::Annuale &&
        !ConfermaChiusuraAnnuale())
        return false;

    // What the run would not count (a registration without a date, book, activity, causal or VAT
    // code, in a state or VAT period the update passes over): a definitive run stops on it before it
    // writes anything; a trial says so after its simulation.
    if (tipoElab == ChiuIva::TipoElab::Esecuzione && !ControllaRegistrazioniFuori())
        return false;

    const bool prova = tipoElab == ChiuIva::TipoElab::Prova;
    m_stato.msTabIvaProg = prova ? QStringLiteral("IvaProgApp") : QStringLiteral("IvaProg");
    m_stato.msTabIvaProgPeriod = prova ? QStringLiteral("IvaProgPeriodApp") : QStringLiteral("IvaProgPeriod");
    FunVarie::Clessidra(true);
    TotaliChiuIva::AzzeraTotali(m_totali);
    m_ristampaSenzaVersamento = false;
    m_art74TerMemorizzato.reset();
    m_figureConservate = false;
    m_notaRistampa.clear();
    m_margine = FigureMargine();
    if (prova && !PreparaGemelle())
        return false;
    if (prova && !ControllaRegistrazioniFuori())
        return false;
    // A registration without its VAT lines is invisible to the totals: a definitive run lists
    // those of its period first and lets the user stop (a trial did so before simulating).
    if (tipoElab == ChiuIva::TipoElab::Esecuzione &&
        !ControllaRegIvaMancanti(this, *m_ctx.db, m_ctx.conn, m_stato.mtDataIniPer.toString(FormatoData),
                                 m_stato.mtDataFinPer.toString(FormatoData), osKeySec()))
        return false;

    const bool chiusura74 = TipoChiusura74Ter() == ChiuIva::TipoChiusura74Ter::Art74Ter;
    if (chiusura74) {
        const TotaliChiuIva::EsitoPasso esito =
            TotaliChiuIva::CalcolaTotaliTipoReg74Ter(RichiestaTotaliPeriodo(), m_totali);
        if (!esito.Ok()) {
            Msg(esito.psMsgErrore);
            return false;
        }
        // A reprint prints the figures its period stored: it needs them, not the rate.
        if (tipoElab == ChiuIva::TipoElab::Ristampa ? !LeggiArt74TerMemorizzato()
                                                    : !ControllaAliquotaArt74Ter())
            return false;
    } else if (!CalcolaTotaliPeriodo(prova ? RichiestaMargine::FiltroTutte
                                           : RichiestaMargine::FiltroAggiornateOStampate)) {
        return false;
    }

    mbCorsaAperta = true;
    if (!attivita74 || TipoChiusura74Ter() == ChiuIva::TipoChiusura74Ter::Riepilogativa) {
        ApriAltriDati();
        return true;
    }
    // The ordinary and the 74-ter closing of a 74-ter activity have no other data to edit.
    oiAltriDati = 1;
    QCoreApplication::processEvents();
    DopoStampa();
    return true;
}

bool frmChiuIva::QuartoTrimestreComeMemorizzato()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    QString fermo;
    try {
        fermo = SceltaVersamento::ControllaAnnuale(
            LetturaDichPeriod(*m_ctx.db, m_ctx.conn, p.anno, p.attivita), p, m_stato.msTipoLiq,
            CheTenerConto->isChecked(), m_stato.msFormVal);
    } catch (const ErroreEsecuzione &e) {
        fermo = Messaggi::ErroreDelPasso(
            QStringLiteral("Errore durante la lettura della liquidazione memorizzata"), e.numero(),
            e.descrizione());
    }
    if (fermo.isEmpty())
        return true;
    Msg(fermo);
    return false;
}

bool frmChiuIva::ControllaSequenzaPeriodo()
{
    if (TipoChiusura() != ChiuIva::TipoChiusura::Periodica)
        return true;
    const bool chiusura74 = TipoChiusura74Ter() == ChiuIva::TipoChiusura74Ter::Art74Ter;
    const int periodo = UtilComuni::AInteger(Variant(Txt(30)->text()));
    const int ultimo =
        chiusura74 ? m_stato.miArt74UltPerElab : UtilComuni::AInteger(Variant(LabUltPerElab->text()));
    const bool mensile = Uguale(m_stato.msTipoLiq, "M");
    const bool trimestrale = Uguale(m_stato.msTipoLiq, "T");
    const bool completo =
        (mensile && ultimo == 12) || (trimestrale && ultimo == 4) || (!mensile && !trimestrale);
    // A period that is no month or quarter of the year (0, a negative or too large number, which
    // reads as 0) is a wrong field, whatever was closed: the sequence would misname it.
    if ((mensile || trimestrale) && PeriodoChiuIva::FuoriIntervallo(m_stato.msTipoLiq, periodo)) {
        Colori::ImpostaBackColor(Txt(30), glColErrore);
        Msg(QStringLiteral("Ci sono dei dati errati"));
        UtilComuni::RiportaFuoco(Txt(30));
        return false;
    }
    QString messaggio;
    switch (TipoElab()) {
    case ChiuIva::TipoElab::Ristampa:
        if (periodo > ultimo)
            messaggio = chiusura74
                            ? QStringLiteral("Periodo non ancora elaborato in Stampa effettiva (Ult.periodo "
                                             "elaborato in Esecuzione: %1)")
                                  .arg(ultimo)
                            : QStringLiteral("Periodo non ancora elaborato in Stampa effettiva (esecuzione)");
        break;
    case ChiuIva::TipoElab::Esecuzione:
        // A closed year has nothing left to close: a definitive run there would close a period
        // twice and move the year's counters again.
        if (!mensile && !trimestrale)
            messaggio = m_stato.msDatiInizialiMancanti.isEmpty()
                            ? DatiInizialiIva::MsgMancanti(UtilComuni::AInteger(Variant(Txt(10)->text())),
                                                           Txt(20)->text())
                            : m_stato.msDatiInizialiMancanti;
        else if (completo)
            messaggio =
                QStringLiteral("Tutti i periodi dell'anno sono già stati elaborati in Stampa effettiva "
                               "(esecuzione): è possibile solo la ristampa");
        else if (periodo != ultimo + 1)
            messaggio = QStringLiteral("Periodo non successivo all'ultimo elaborato (%1)").arg(ultimo);
        break;
    case ChiuIva::TipoElab::Prova:
        if (!completo && periodo <= ultimo)
            messaggio = QStringLiteral("Periodo già elaborato con Stampa Definitiva");
        break;
    }
    if (messaggio.isEmpty())
        return true;
    Msg(messaggio);
    return false;
}

bool frmChiuIva::ControllaDateSimulazione()
{
    if (!FraSimulo->isVisibleTo(this))
        return true;
    auto rifiuta = [this](const QString &testo, bool fuoco = true) {
        Msg(testo);
        if (fuoco)
            Txt(40)->setFocus();
        return false;
    };
    if (Vuoto(Txt(40), UtilComuni::TipoData) || Vuoto(Txt(50), UtilComuni::TipoData))
        return rifiuta(QStringLiteral("Si prega di inserire le date di registrazione"));
    const QDate da = UtilComuni::AData(Variant(Txt(40)->text()));
    const QDate a = UtilComuni::AData(Variant(Txt(50)->text()));
    if (Cassa() && m_stato.mtPrimaDataNonAggCassa.isValid() && m_stato.mtPrimaDataNonAggCassa < da)
        return rifiuta(
            QStringLiteral("Iva per cassa: bisogna simulare dall'ultima data NON ancora aggiornata"));
    if (UtilComuni::ControllaDate(Txt(40), Txt(50), UtilComuni::TipoData) == 1)
        return rifiuta(QStringLiteral("Si prega di inserire le date di registrazione in ordine crescente"));
    if (da.year() != a.year()) {
        // The range starts at the first registration not yet updated: those of earlier years that
        // put it there are named.
        CensimentoIva::Elenco prima;
        const QString errore = CensimentoIva::NonAggiornatePrima(
            *m_ctx.db, m_ctx.conn, static_cast<qint16>(a.year()), 1, RegimeIvaCassa(),
            [&prima](CensimentoIva::Voce &&v) { prima.Aggiungi(std::move(v)); });
        if (!errore.isEmpty())
            return rifiuta(errore, false);
        return rifiuta(QStringLiteral("Le date devono appartenere allo stesso anno") +
                       (prima.Vuoto()
                            ? QString()
                            : QStringLiteral(": queste registrazioni di anni precedenti non hanno"
                                             " l'aggiornamento IVA:\r\n") +
                                  prima.Testo() +
                                  QStringLiteral("\r\nAggiornarle, o correggerne la data o il periodo IVA,"
                                                 " e ripetere.")));
    }
    if (TipoElab() != ChiuIva::TipoElab::Prova) {
        // Those of the period are named with what keeps them out (a causal the table lacks leaves
        // one for ever out of the update), then those of earlier periods, of either engine, with
        // what places them there (a cash-basis invoice the cash-basis update refused stays there).
        // The searches that stop the run are the company's: those of the period of the other
        // activities, the collections of cash-basis invoices to update and the cash-basis invoices
        // due at one year that the cash-basis update has not yet made due are named too.
        const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
        const auto [meseDa, meseA] = MesiPeriodo();
        CensimentoIva::Elenco fuori;
        bool nonAggiornate = false;
        std::set<std::pair<qint16, qint32>> nominate;
        const auto nomina = [&](CensimentoIva::Voce &&v) {
            if (!nominate.insert({v.anno, v.numReg}).second)
                return;
            nonAggiornate = nonAggiornate || v.Ha(CensimentoIva::Motivo::NonAggiornata);
            fuori.Aggiungi(std::move(v));
        };
        QString errore = CensimentoIva::DiLiquidazione(*m_ctx.db, m_ctx.conn, p.anno, meseDa, meseA,
                                                       p.attivita, true, RegimeIvaCassa(), nomina);
        if (errore.isEmpty())
            errore = CensimentoIva::NonAggiornatePrima(*m_ctx.db, m_ctx.conn, p.anno, meseDa,
                                                       RegimeIvaCassa(), nomina);
        if (errore.isEmpty())
            errore = CensimentoIva::DiAltreAttivita(*m_ctx.db, m_ctx.conn, p.anno, meseDa, meseA, p.attivita,
                                                    RegimeIvaCassa(), nomina);
        if (errore.isEmpty() && Cassa())
            errore = CensimentoIva::IncassiNonAggiornati(*m_ctx.db, m_ctx.conn, m_stato.mtDataFinPer,
                                                         RegimeIvaCassa(), nomina);
        // A header is no registration: its invoice's may be named besides.
        if (errore.isEmpty() && Cassa())
            errore = IvaPerCassa::TestateScadute(*m_ctx.db, m_ctx.conn, m_ctx.leggiParam,
                                                 m_stato.mtDataFinPer, [&](CensimentoIva::Voce &&v) {
                                                     nonAggiornate = true;
                                                     fuori.Aggiungi(std::move(v));
                                                 });
        if (!errore.isEmpty())
            return rifiuta(errore, false);
        const QString elenco = nonAggiornate ? QStringLiteral(":\r\n") + fuori.Testo() : QString();
        return rifiuta(
            QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci "
                           "sono movimenti non aggiornati") +
                elenco,
            false);
    }
    return true;
}

bool frmChiuIva::RileggiSottoBlocco()
{
    // What another terminal may have stored is read again; the request stays as the user set it in
    // the window, so that the definitive run prints what its trial printed.
    LeggiDatiInizialiIva(false);
    return ControllaSequenzaPeriodo() && ControllaDateSimulazione() && ControllaChiusuraArt74Ter();
}

// ---- locks ----------------------------------------------------------------------------------

bool frmChiuIva::BloccaLiquidazione()
{
    m_bloccoLiquidazione.reset();
    const QString anno = QString::number(UtilComuni::AInteger(Variant(Txt(10)->text())));
    const QString attivita = Txt(20)->text().trimmed();
    auto blocco = std::make_unique<BloccoLibro>(
        *m_ctx.db, m_ctx.conn, BloccoLibro::Chiave({QStringLiteral("ChiusuraIva"), anno, attivita}),
        m_ctx.terminale);
    if (blocco->Esito() == BloccoLibro::Stato::Occupato) {
        Msg(QStringLiteral("La chiusura IVA dell'anno %1 dell'attività \"%2\" è in corso ")
                .arg(anno, attivita) +
            BloccoLibro::SulTerminale(blocco->Detentore()));
        return false;
    }
    if (!blocco->Preso()) {
        Msg(QStringLiteral(
                "Impossibile verificare se la chiusura IVA dell'anno %1 dell'attività \"%2\" è in corso: ")
                .arg(anno, attivita) +
            blocco->Errore());
        return false;
    }
    m_bloccoLiquidazione = std::move(blocco);
    return true;
}

bool frmChiuIva::BloccaProgressivi()
{
    m_bloccoProgressivi.reset();
    QString messaggio;
    m_bloccoProgressivi =
        AggioIva::BloccaLetturaProgressivi(*m_ctx.db, m_ctx.conn, m_ctx.terminale, messaggio);
    if (!m_bloccoProgressivi)
        Msg(messaggio);
    return m_bloccoProgressivi != nullptr;
}

bool frmChiuIva::BloccaRegistro()
{
    m_bloccoRegistro.reset();
    // Only a run that numbers its pages writes a counter.
    if (!CheStaNumPag->isChecked())
        return true;
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    // The book found again now: the window's reading may be old.
    PagineLibro::Chiusure chiusure;
    QString errore;
    if (!PagineLibro::LibroChiusure(
            *m_ctx.db, m_ctx.conn, anno,
            m_ctx.ParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QString()),
            m_ctx.Param(QStringLiteral("ditta.RegIvaVen")), m_ctx.Param(QStringLiteral("ditta.RegIvaCorr")),
            chiusure, &errore)) {
        Msg(QStringLiteral("Impossibile leggere il registro su cui numerare le pagine: ") + errore);
        return false;
    }
    if (!chiusure.trovato) {
        // Numbered on no book, every definitive run would print the same pages.
        Msg(QStringLiteral(
                "Chiusura IVA non eseguita: nell'anno %1 non c'è né il registro delle vendite \"%2\""
                " né quello dei corrispettivi \"%3\" (LibriIva) su cui numerarne le pagine.\r\nAggiungere"
                " il registro, o stampare senza numero di pagina.")
                .arg(anno)
                .arg(chiusure.vendite.pref, chiusure.libro.pref));
        return false;
    }
    const PagineLibro::Libro &libro = chiusure.libro;
    m_stato.msTipoRegUltPag = libro.tipoReg;
    m_stato.msPrefUltPag = libro.pref;
    auto blocco = std::make_unique<BloccoLibro>(*m_ctx.db, m_ctx.conn, libro.Chiave(), m_ctx.terminale,
                                                PagineLibro::AttivitaChiusura);
    if (blocco->Esito() == BloccoLibro::Stato::Occupato) {
        const QString altrove =
            PagineLibro::MsgNumerateAltrove(libro, blocco->Detentore(), blocco->Attivita());
        Msg(altrove.isEmpty()
                ? QStringLiteral("La stampa definitiva del registro \"%1\" dell'anno %2 è in corso ")
                          .arg(libro.pref)
                          .arg(anno) +
                      BloccoLibro::SulTerminale(blocco->Detentore()) +
                      QStringLiteral(": attenderne la fine prima di eseguire la chiusura IVA")
                : altrove + QStringLiteral(" Attenderne la fine prima di eseguire la chiusura IVA."));
        return false;
    }
    if (!blocco->Preso()) {
        Msg(QStringLiteral("Impossibile verificare se il registro \"%1\" è in stampa: ").arg(libro.pref) +
            blocco->Errore());
        return false;
    }
    // Under the register's lock a final print that numbered its pages and left its phase row was
    // interrupted: its pages may be on paper while the counter this run continues has not moved.
    ContestoLibro libri;
    libri.libro.db = m_ctx.db;
    libri.libro.conn = m_ctx.conn;
    QList<RecuperoRegIva::StampaInterrotta> interrotte;
    if (!RecuperoRegIva::DelLibro(libri, anno, libro.tipoReg, libro.pref, false, interrotte, &errore)) {
        Msg(QStringLiteral("Impossibile verificare se il registro \"%1\" è in stampa: ").arg(libro.pref) +
            errore);
        return false;
    }
    if (!interrotte.isEmpty()) {
        Msg(RecuperoRegIva::MsgLibroDaCompletare(interrotte.first(),
                                                 QStringLiteral(" prima di eseguire la chiusura IVA")));
        return false;
    }
    // The first page from the counter as it stands under the lock (the page rule).
    PagineLibro::Contatore contatore;
    if (!PagineLibro::Leggi(*m_ctx.db, m_ctx.conn, libro, contatore, &errore)) {
        Msg(QStringLiteral("Impossibile leggere il contatore delle pagine del registro \"%1\": ")
                .arg(libro.pref) +
            errore);
        return false;
    }
    if (!contatore.ultima) {
        Msg(PagineLibro::Fermata(QStringLiteral("Chiusura IVA non eseguita"), contatore.motivo));
        return false;
    }
    const PagineLibro::Prima prima = PagineLibro::PrimaPagina(
        libro, *contatore.ultima, UtilComuni::ALong(Variant(Txt(80)->text())), m_paginaProposta);
    if (!prima.rifiuto.isEmpty()) {
        Msg(PagineLibro::Fermata(QStringLiteral("Chiusura IVA non eseguita"), prima.rifiuto));
        return false;
    }
    if (!prima.avviso.isEmpty())
        Msg(prima.avviso);
    // Pages a run printed on the book and never recorded: this one prints their numbers again.
    QString avviso;
    if (!PagineLibro::PagineNonValide(*m_ctx.db, m_ctx.conn, libro, avviso, &errore)) {
        Msg(QStringLiteral("Impossibile leggere le pagine del registro \"%1\" non registrate: ")
                .arg(libro.pref) +
            errore);
        return false;
    }
    if (!avviso.isEmpty())
        Msg(avviso);
    m_stato.mlUltPagRegIva = *contatore.ultima;
    Txt(80)->setText(QString::number(prima.pagina));
    m_paginaProposta = prima.pagina;
    m_bloccoRegistro = std::move(blocco);
    return true;
}

QString frmChiuIva::PagineDaNonConservare()
{
    const bool ristampa = TipoElab() == ChiuIva::TipoElab::Ristampa;
    // Every numbered reprint says it, the year's register not made yet too: its pages are numbered 1 on.
    if (!CheStaNumPag->isChecked() || (m_stato.msTipoRegUltPag.isEmpty() && !ristampa))
        return QString();
    const qint16 anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    ContestoLibro libri;
    libri.libro.db = m_ctx.db;
    libri.libro.conn = m_ctx.conn;
    QList<RecuperoRegIva::StampaInterrotta> incompiute;
    QString errore;
    if (!m_stato.msTipoRegUltPag.isEmpty() &&
        !RecuperoRegIva::DelLibro(libri, anno, m_stato.msTipoRegUltPag, m_stato.msPrefUltPag, true,
                                  incompiute, &errore))
        return QStringLiteral("Impossibile verificare se una stampa definitiva del registro \"%1\" è rimasta"
                              " incompiuta: ")
                   .arg(m_stato.msPrefUltPag) +
               errore;
    // A reprint numbers its sheets with the register's next pages, which the next definitive run prints
    // again: said at its end, as the summary's reprint says it.
    if (incompiute.isEmpty() && !ristampa)
        return QString();
    const QString cosa = ristampa ? QStringLiteral("Questa ristampa della chiusura IVA")
                                  : QStringLiteral("Questa chiusura di prova");
    const QString testo =
        cosa + QStringLiteral(" non registra le sue pagine, che portano i numeri delle prossime"
                              " pagine del registro \"%1\": non va conservata tra le pagine"
                              " del registro.")
                   .arg(m_stato.msPrefUltPag);
    if (incompiute.isEmpty())
        return testo;
    return testo + QStringLiteral("\r\n") +
           RecuperoRegIva::MsgLibroDaCompletare(incompiute.first(),
                                                QStringLiteral(" prima di stamparvi altre pagine"));
}

// ---- working twins --------------------------------------------------------------------------

bool frmChiuIva::GemelleLibere()
{
    m_bloccoGemelle.reset();
    // The twins are company-wide: one live simulation at a time, on any terminal.
    auto blocco = std::make_unique<BloccoLibro>(*m_ctx.db, m_ctx.conn, AggioIva::ChiaveBloccoGemelle(),
                                                m_ctx.terminale);
    if (blocco->Esito() == BloccoLibro::Stato::Occupato) {
        Msg(QStringLiteral("C'è un'altra elaborazione in corso ") +
            BloccoLibro::SulTerminale(blocco->Detentore()) +
            QStringLiteral(": riprovare quando sarà terminata"));
        return false;
    }
    if (!blocco->Preso()) {
        Msg(QStringLiteral("Impossibile verificare se c'è un'altra elaborazione in corso: ") +
            blocco->Errore());
        return false;
    }
    // Rows in the twins while their lock was free were left by a run that died.
    QString errore;
    int inUso = AggioIva::EsisteIvaProgApp(*m_ctx.db, m_ctx.conn, &errore);
    if (errore.isEmpty() && Cassa())
        inUso += AggioIva::EsisteMovPnCassaTesApp(*m_ctx.db, m_ctx.conn, &errore);
    if (!errore.isEmpty()) {
        Msg(errore);
        return false;
    }
    if (inUso > 0 && frmMsgCom::msgCom(AggioIva::DomandaGemelleOccupate(true), QStringLiteral("&Si"),
                                       QStringLiteral("&No"), std::nullopt, std::nullopt, 80, giSuona != 0,
                                       600, 12.0) != 1) {
        Msg(QStringLiteral("Elaborazione interrotta"));
        return false;
    }
    // Every simulation holds the twins' lock: a mark found now was left by one that died, and would
    // read as an update to the run's simulation.
    if (!IvaPerCassa::AzzeraStatoIvaSimul(*m_ctx.db, m_ctx.conn, &errore)) {
        Msg(errore);
        return false;
    }
    m_bloccoGemelle = std::move(blocco);
    return true;
}

bool frmChiuIva::SvuotaGemelle()
{
    QString errore;
    if (AggioIva::SvuotaIvaProgApp(*m_ctx.db, m_ctx.conn, &errore) > 0 ||
        AggioIva::SvuotaIvaProgPeriodApp(*m_ctx.db, m_ctx.conn, &errore) > 0 ||
        (Cassa() && IvaPerCassa::SvuotaMovPnCassaApp(*m_ctx.db, m_ctx.conn, &errore) > 0)) {
        Msg(errore);
        return false;
    }
    mbGemelleInUso = true;
    return true;
}

bool frmChiuIva::PreparaGemelle()
{
    m_fuoriSimulazione.clear();
    if (!GemelleLibere() || !SvuotaGemelle())
        return false;
    const QString anno = Txt(10)->text();
    const QString attivita = Txt(20)->text();
    // The open cash headers due by the last day the run reaches: the simulated range's end, or,
    // with nothing left to simulate, the period's own end (31/12 at the annual closing).
    QString fineCopia = Txt(50)->text();
    if (!FraSimulo->isVisibleTo(this)) {
        const QDate fine = m_stato.mtDataFinPer.isValid()
                               ? m_stato.mtDataFinPer
                               : QDate(UtilComuni::AInteger(Variant(anno)), 12, 31);
        fineCopia = fine.toString(FormatoData);
    }
    QString errore;
    if (AggioIva::CopiaIvaProgInApp(*m_ctx.db, m_ctx.conn, anno, attivita, 1, &errore) > 0 ||
        AggioIva::CopiaIvaProgPeriodInApp(*m_ctx.db, m_ctx.conn, anno, attivita, 1, &errore) > 0 ||
        (Cassa() && IvaPerCassa::CopiaTesApertiInApp(*m_ctx.db, m_ctx.conn, m_ctx.leggiParam, fineCopia, true,
                                                     &errore) > 0)) {
        Msg(errore);
        return false;
    }
    if (!FraSimulo->isVisibleTo(this))
        return true;
    if (!ControllaRegIvaMancanti(this, *m_ctx.db, m_ctx.conn, Txt(40)->text(), Txt(50)->text(), osKeySec()))
        return false;
    const QString errori = SimulaDate(Txt(40)->text(), Txt(50)->text(), false, 0, false);
    if (errori.trimmed().isEmpty())
        return true;
    Msg(errori);
    return false;
}

QString frmChiuIva::SimulaDate(const QString &da, const QString &a, bool tuttiStati, qint16 modoNoteGiorni,
                               bool censisci)
{
    // The window stays locked while the days run, though it repaints.
    struct Blocca {
        frmChiuIva *f;
        bool abilitata;
        explicit Blocca(frmChiuIva *finestra) : f(finestra), abilitata(finestra->isEnabled())
        {
            f->setEnabled(false);
        }
        ~Blocca()
        {
            f->picElab->hide();
            f->setEnabled(abilitata);
        }
    } blocca(this);

    AggioIva::RichiestaAggiornaIva rq;
    rq.dataDa = da;
    rq.dataA = a;
    rq.simula = 1;
    rq.titolo = TitoloElab;
    if (!LabDataUltAgg->text().trimmed().isEmpty())
        rq.dataUltAgg = LabDataUltAgg->text();
    rq.segno = QStringLiteral("+");
    rq.tuttiStati = tuttiStati ? 1 : 0;
    rq.censisci = censisci;
    // The update and the cash-basis passes show their rows in the program's progress window.
    AvanzamentoMotore avanzamento;
    StatoRunIva statoIva;
    statoIva.connessioni = m_ctx.db;
    statoIva.conn = m_ctx.conn;
    statoIva.impostazioni = StatoRunIva::Impostazioni{m_ctx.numDecMon, m_ctx.plafPeriodoDa, RegimeIvaCassa()};
    statoIva.avanzamento = avanzamento.Gancio();
    m_fuoriSimulazione.clear();
    statoIva.nominata = [this](const CensimentoIva::Voce &v) { m_fuoriSimulazione.push_back(v); };
    QString errore = AggioIva::AggiornaIva(rq, statoIva);
    if (!errore.trimmed().isEmpty() || !Cassa())
        return errore;

    if (!IvaPerCassa::AzzeraStatoIvaSimul(*m_ctx.db, m_ctx.conn, &errore))
        return errore;
    StatoRunCassa stato;
    stato.connessioni = m_ctx.db;
    stato.conn = m_ctx.conn;
    stato.numDecMon = m_ctx.numDecMon;
    stato.numDecEuro = m_ctx.numDecEuro;
    stato.plafPeriodoDa = m_ctx.plafPeriodoDa;
    stato.arrotIvaEuro = m_ctx.arrotIvaEuro;
    stato.leggiParam = m_ctx.leggiParam;
    stato.dataLav = m_ctx.dataLav;
    stato.avanzamento = avanzamento.Gancio();
    // The runs over the range and day by day are one simulation: what it reads once it keeps.
    stato.simulazione = IvaPerCassa::NuovaSimulazione();
    IvaPerCassa::RichiestaIvaCassa rc;
    static_cast<AggioIva::RichiestaAggiornaIva &>(rc) = rq;
    rc.dataUltAgg = LabDataUltAggCassa->text().trimmed().isEmpty() ? QStringLiteral("01/01/100")
                                                                   : LabDataUltAggCassa->text();
    rc.modoNote = 1;
    QString errori = RigheDelMotore(IvaPerCassa::AggiornaIvaCassa(rc, stato));
    if (errori.trimmed().isEmpty()) {
        errori.clear();
        QString ultAgg = rc.dataUltAgg;
        picElab->show();
        rc.modoNote = modoNoteGiorni;
        for (QDate giorno = UtilComuni::AData(Variant(da)); giorno <= UtilComuni::AData(Variant(a));
             giorno = giorno.addDays(1)) {
            txtInElab->setText(giorno.toString(FormatoData));
            QCoreApplication::processEvents();
            rc.dataDa = txtInElab->text();
            rc.dataA = txtInElab->text();
            rc.dataUltAgg = ultAgg;
            const QString erroriGiorno = IvaPerCassa::AggiornaIvaCassa(rc, stato);
            // A failing day does not stop the others: all the errors are shown once. But a company
            // file busy with another terminal's write would keep every later day waiting to fail.
            if (DbConnessioni::EMsgInUso(erroriGiorno)) {
                errori = erroriGiorno;
                break;
            }
            if (!erroriGiorno.trimmed().isEmpty())
                Messaggi::AggiungiErrore(errori, RigheDelMotore(erroriGiorno));
            ultAgg = txtInElab->text();
        }
        picElab->hide();
    }
    // What the last days of the simulation wrote is committed before its marks go.
    if (!IvaPerCassa::ConcludiSimulazione(*stato.simulazione, &errore))
        Messaggi::AggiungiErrore(errori, errore);
    if (!IvaPerCassa::AzzeraStatoIvaSimul(*m_ctx.db, m_ctx.conn, &errore))
        Messaggi::AggiungiErrore(errori, errore);
    return errori;
}

// ---- totals ---------------------------------------------------------------------------------

TotaliChiuIva::RichiestaTotali frmChiuIva::RichiestaTotaliPeriodo() const
{
    TotaliChiuIva::RichiestaTotali r;
    r.db = m_ctx.db;
    r.conn = m_ctx.conn;
    r.chiusura = PeriodoCorrente();
    r.gemelle = m_stato.msTabIvaProg.compare(u"IvaProgApp", Qt::CaseInsensitive) == 0;
    r.dettRevCha = cheInDettRevCha->isChecked();
    r.dettRSM = cheInDettRSM->isChecked();
    r.lireEuro = m_stato.msLireEuro;
    r.decimali = ChiuIva::DecimaliValuta{giNumDecLira, giNumDecEuro, gsArrotIvaEuro};
    r.percDetrAcq = m_stato.mdPercDetrAcq;
    r.percRecVend = m_stato.mdPercRecVend;
    r.plafond = m_stato.msPlafond;
    r.impostaMarg = m_margine.odImpostaMarg;
    return r;
}

FigureStampa::Foglio frmChiuIva::FoglioDeiTotali() const
{
    FigureStampa::Foglio f;
    f.detrazione =
        FigureStampa::DetrazioneDi(*m_totali.ogChiuIve, m_totali.miUnicaDetraib, m_totali.mdPercDetrAcqUnica);
    f.margine = m_margine;
    return f;
}

void frmChiuIva::RiportaFoglio(const FigureStampa::Foglio &foglio)
{
    FigureStampa::Riporta(foglio.detrazione, *m_totali.ogChiuIve);
    m_totali.miUnicaDetraib = foglio.detrazione.unica;
    m_totali.mdPercDetrAcqUnica = foglio.detrazione.percUnica;
    m_margine = foglio.margine;
}

bool frmChiuIva::CalcolaTotaliPeriodo(int selettoreStati)
{
    RichiestaMargine rm;
    rm.db = m_ctx.db;
    rm.conn = m_ctx.conn;
    rm.numDecMon = m_ctx.numDecMon;
    rm.arrotIvaEuro = m_ctx.arrotIvaEuro;
    rm.dataDa = m_stato.mtDataIniPer;
    rm.dataA = m_stato.mtDataFinPer;
    rm.filtroStato = selettoreStati;
    rm.attivita = Txt(20)->text();
    rm.anno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    // The annual closing taxes the margins the periods taxed and carries the last period's excess of
    // costs into the next year, never netting it against the year's earlier margins.
    m_margine = TipoChiusura() == ChiuIva::TipoChiusura::Annuale ? mainStLumbra::CalcMargineAnno(rm)
                                                                 : mainStLumbra::CalcMarginePeriodo(rm);
    for (const QString &avviso : std::as_const(m_margine.osAvvisi))
        Msg(avviso);
    if (!m_margine.osErrore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(
            QStringLiteral("Errore durante il calcolo dei dati del regime del margine"), 0,
            m_margine.osErrore));
        return false;
    }
    if (m_margine.obDatiInizialiMancanti) {
        const QString mancano = DatiInizialiIva::MsgMancanti(rm.anno, rm.attivita);
        if (std::none_of(m_margine.osAvvisi.cbegin(), m_margine.osAvvisi.cend(),
                         [&](const QString &a) { return a.startsWith(mancano); }))
            Msg(mancano);
        return false;
    }

    const TotaliChiuIva::RichiestaTotali r = RichiestaTotaliPeriodo();
    const StatoChiuIva &s = m_stato;
    QStringList avvisiCalcolo;
    const TotaliChiuIva::EsitoPasso esito =
        TotaliChiuIva::CalcolaTotaliTipoReg(r, m_totali, [&](const TotaliChiuIva::TotaliLiquidazione &tot) {
            ChiuIva::RichiestaLiquidazione liq;
            liq.periodo = r.chiusura;
            liq.tenerConto = CheTenerConto->isChecked();
            liq.tipoLiq = s.msTipoLiq;
            liq.percDetrAcq = s.mdPercDetrAcq;
            liq.percRecVen = s.mdPercRecVend;
            liq.impMinVersIva = s.muImpMinVersIva;
            liq.creditoInizioAnno = s.muCreditoInizioAnno;
            liq.incrIvaTrim = s.mdIncrIvaTrim;
            liq.lireEuro = s.msLireEuro;
            liq.banca = s.msBanca;
            liq.abiVersam = s.msAbiVersam;
            liq.cabVersam = s.msCabVersam;
            liq.formVal = s.msFormVal;
            liq.decimali = r.decimali;
            liq.margineLordo = m_margine.odMargineLordo;
            liq.imponibileMarg = m_margine.odImponibileMarg;
            liq.imponibAcqMarg = m_margine.odTotImponAcquisti;
            liq.foglio = FoglioDeiTotali();
            TotaliChiuIva::RiportaTotali(tot, liq);
            const ChiuIva::EsitoLiquidazione e =
                ChiuIva::CalcolaLiquidazione(*m_ctx.db, m_ctx.conn, liq, *tot.ogChiuIve, *tot.ogChiuIvaDati);
            // The sheet prints what the computation gives back: on a reprint, what its definitive kept.
            RiportaFoglio(e.foglio);
            // A reprint prints the credit of cost stored with the period, and its payment block as
            // it was stored.
            if (e.creditoDiCosto)
                m_margine.odCreditoDiCosto = *e.creditoDiCosto;
            m_ristampaSenzaVersamento = e.pagamentoSvuotato;
            m_figureConservate = e.figureConservate;
            m_notaRistampa = e.notaRistampa;
            avvisiCalcolo << e.avvisi;
            return TotaliChiuIva::EsitoPasso{e.piEsito, e.psMsgErrore};
        });
    for (const QString &avviso : std::as_const(m_totali.osAvvisi))
        Msg(avviso);
    if (!esito.Ok()) {
        Msg(esito.psMsgErrore);
        return false;
    }
    for (const QString &avviso : std::as_const(avvisiCalcolo))
        Msg(avviso);
    return true;
}

// ---- hand-over and end ----------------------------------------------------------------------

bool frmChiuIva::QuartoConLaDichiarazione() const
{
    return NonAggiornareIvaVersata() && TipoChiusura() == ChiuIva::TipoChiusura::Periodica;
}

bool frmChiuIva::NonAggiornareIvaVersata() const
{
    // A reprint prints the payment block as the period stored it, whatever the box says now.
    if (TipoElab() == ChiuIva::TipoElab::Ristampa)
        return m_ristampaSenzaVersamento;
    return cheNoStampo1921->isChecked();
}

void frmChiuIva::ApriAltriDati()
{
    oiAltriDati = 0;
    auto *a = new frmChiuIvaAltDat(this);
    ogChiuIvaAltDat = a;
    a->ogChiuIvaDati = ogChiuIvaDati();
    // A fourth quarter paid with the annual return pays nothing now: no interest and no amount to
    // pay in its lines, as none is stored with it.
    a->obNoCalc1921 = QuartoConLaDichiarazione();
    a->obStampa1921Nota = NonAggiornareIvaVersata();
    a->obTenerConto = CheTenerConto->isChecked();
    a->obFigureConservate = m_figureConservate;
    a->odImpostaMarg = m_margine.odImpostaMarg.aDouble();
    const ChiuIva::TipoElab tipo = TipoElab();
    a->osTipoSta = tipo == ChiuIva::TipoElab::Prova        ? QStringLiteral("Prova")
                   : tipo == ChiuIva::TipoElab::Esecuzione ? QStringLiteral("Definitiva")
                                                           : QStringLiteral("Ristampa");
    a->oiAnno = UtilComuni::AInteger(Variant(Txt(10)->text()));
    a->oiPeriodo = UtilComuni::AInteger(Variant(Txt(30)->text()));
    a->obAppo = tipo == ChiuIva::TipoElab::Prova && FraSimulo->isVisibleTo(this);
    a->osMovPnCassaIncassi =
        a->obAppo ? QStringLiteral("MovPnCassaIncassiApp") : QStringLiteral("MovPnCassaIncassi");
    a->osMovPnCassaIncDet =
        a->obAppo ? QStringLiteral("MovPnCassaIncDetApp") : QStringLiteral("MovPnCassaIncDet");
    a->osMovPnCassaTes = a->obAppo ? QStringLiteral("MovPnCassaTesApp") : QStringLiteral("MovPnCassaTes");
    oiInDett = 1;
    a->osKeySec = osKeySec();
    a->Form_Load();
    setEnabled(false);
    FinestreModali::MostraSopra(a, this);
    FunVarie::Clessidra(false);
}

void frmChiuIva::DopoStampa()
{
    // Unloaded unless it is the other-data window's own unload that calls.
    if (ogChiuIvaAltDat && !ogChiuIvaAltDat->InScarico())
        ogChiuIvaAltDat->close();
    ogChiuIvaAltDat = nullptr;
    setEnabled(true);
    show();
    QCoreApplication::processEvents();
    activateWindow();
    const ChiuIva::TipoElab tipo = TipoElab();
    // Only a run handed over by this window prints and stores: its checks and locks were passed.
    const bool corsa = mbCorsaAperta;
    mbCorsaAperta = false;
    bool memorizzata = false;
    // A definitive run records the register's pages only when it stores: before its first page goes
    // out it leaves on the register a record of its run, which names those pages to the next run
    // there should it store nothing (the page rule).
    const bool numera = tipo == ChiuIva::TipoElab::Esecuzione && m_bloccoRegistro;
    const ChiuIva::PeriodoLiquidazione periodo = PeriodoCorrente();
    const PagineLibro::Libro registro =
        PagineLibro::Libro::Registro(periodo.anno, m_stato.msTipoRegUltPag, m_stato.msPrefUltPag);
    const auto registraCorsa = [&] {
        QString errore;
        if (!numera || PagineLibro::RegistraCorsa(*m_ctx.db, m_ctx.conn, registro, ChiaveCorsa(periodo),
                                                  {UtilComuni::ALong(Variant(Txt(80)->text())),
                                                   DescriviCorsa(periodo, m_stato.msTipoLiq)},
                                                  &errore))
            return true;
        Msg(QStringLiteral("Chiusura IVA non eseguita: la stampa sulle pagine del registro \"%1\" non si"
                           " può registrare: ")
                .arg(registro.pref) +
            errore);
        return false;
    };
    try {
        if (corsa && oiAltriDati == 1 && registraCorsa()) {
            oiAltriDati = -1;
            if (!mgStChiuIvaSta)
                mgStChiuIvaSta = std::make_unique<StChiuIvaSta>(
                    RegistraLibro::ContestoStampa(m_ctx.db, m_ctx.conn, m_ctx.leggiParam, m_ctx.numDecMon));
            mgStChiuIvaSta->obStaPagRegIva = CheStaNumPag->isChecked();
            mgStChiuIvaSta->olUltPagRegIva = UtilComuni::ALong(Variant(Txt(80)->text()));
            AvvisoCreditoAnnoSeguente();
            const qint32 primaPagina = mgStChiuIvaSta->olUltPagRegIva;
            const EsitoStampa esito = AvviaStampaChiusura();
            // The window went while the preview was open: nothing more runs on it.
            if (esito == EsitoStampa::FinestraScaricata)
                return;
            // No page numbered (the job never started): there is nothing to name.
            QString errore;
            if (numera && mgStChiuIvaSta->olUltPagRegIva < primaPagina &&
                !PagineLibro::TogliCorsa(*m_ctx.db, m_ctx.conn, registro, ChiaveCorsa(periodo), &errore))
                Msg(errore);
            // Only a print that went to its end moves the register's pages and stores the period.
            const bool completata = esito == EsitoStampa::Completata && oiAltriDati == -1;
            if (completata && tipo == ChiuIva::TipoElab::Esecuzione)
                m_stato.mlUltPagRegIva = mgStChiuIvaSta->olUltPagRegIva;
            ProponiPrimaPagina();
            // A trial's or a reprint's pages over an unfinished final print's paper are said at the end.
            if (completata && !m_pagineDaNonConservare.isEmpty())
                Msg(m_pagineDaNonConservare);
            if (completata && tipo != ChiuIva::TipoElab::Ristampa)
                memorizzata = Memorizza();
            // The print keeps the residual as it is; the run's last words say what it means.
            if (completata) {
                const QString plafond = ChiuIva::MsgPlafondSuperato(*ogChiuIvaDati(), m_stato.msFormVal);
                if (!plafond.isEmpty())
                    Msg(plafond);
            }
        }
        if (corsa && tipo == ChiuIva::TipoElab::Esecuzione) {
            LeggiDatiInizialiIva();
            if (!memorizzata) {
                // Nothing was stored: the field proposes what the register holds.
                LeggiUltPagRegIva();
                ProponiPrimaPagina();
            }
        }
    } catch (const std::exception &e) {
        frmMsgCom::MsgErrfrm(QString::fromUtf8(e.what()));
    }
    oiInDett = -1;
    Pulizia();
}

bool frmChiuIva::Memorizza()
{
    ChiuIva::RichiestaArchiviazione r;
    r.periodo = PeriodoCorrente();
    r.dataChiusura = UtilComuni::AData(Variant(Txt(25)->text()));
    r.noAggIvaVersata = cheNoStampo1921->isChecked();
    r.staNumPag = CheStaNumPag->isChecked();
    r.creditoDiCosto = m_margine.odCreditoDiCosto;
    r.ultPagRegIva = m_stato.mlUltPagRegIva;
    r.tipoRegPag = m_stato.msTipoRegUltPag;
    r.prefRegPag = m_stato.msPrefUltPag;
    r.lireEuro = m_stato.msLireEuro;
    r.formVal = m_stato.msFormVal;
    r.figureNonConservabili = m_figureNonConservabili;
    r.foglio = FoglioDeiTotali();
    ChiuIva::EsitoArchiviazione esito =
        ChiuIva::AggiornaDichPeriodica(*m_ctx.db, m_ctx.conn, r, *ogChiuIve(), *ogChiuIvaDati());
    // The failure is the last message.
    if (!esito.ok && r.periodo.tipoElab == ChiuIva::TipoElab::Esecuzione && !esito.messaggi.isEmpty())
        esito.messaggi.last().testo = StampataNonMemorizzata(r.periodo, esito.messaggi.last().testo);
    MostraMessaggi(esito.messaggi);
    return esito.memorizzato;
}

EsitoStampa frmChiuIva::AvviaStampaChiusura()
{
    oiAltriDati = -1;
    const double margAlt = UtilComuni::ADouble(Variant(Txt(60)->text()));
    const double margBas = UtilComuni::ADouble(Variant(Txt(70)->text()));
    StChiuIvaSta &st = *mgStChiuIvaSta;
    st.ogChiuIve = ogChiuIve();
    st.ogChiuIvaDati = ogChiuIvaDati();
    st.odPercDetrAcqUnica = m_totali.mdPercDetrAcqUnica;
    st.oiUnicaDetraib = m_totali.miUnicaDetraib;
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    st.oiAnno = p.anno;
    st.osAttivita = p.attivita;
    st.oiPeriodo = p.periodo;
    st.osArt74Ter = m_stato.msArt74Ter;
    st.oiArt74TerChiu = TipoChiusura74Ter();
    if (st.oiArt74TerChiu == ChiuIva::TipoChiusura74Ter::Art74Ter)
        ogChiuIvaDati()->odArt74TerCredCosto = Valuta::daDouble(m_stato.mdArt74TerCredCosIni);
    st.ogArt74TerMemorizzato = m_art74TerMemorizzato;
    // Only a reprint finds what its definitive kept.
    st.obFigureConservate =
        m_art74TerMemorizzato ? m_art74TerMemorizzato->creditoPrecedente.has_value() : m_figureConservate;
    st.osNotaRistampa = m_art74TerMemorizzato ? QStringList() : m_notaRistampa;
    st.oiTipoElab = p.tipoElab;
    st.oiTipoChiusura = p.Annuale() ? ChiuIva::TipoChiusura::Annuale : ChiuIva::TipoChiusura::Periodica;
    st.osTipoLiq = m_stato.msTipoLiq;
    st.osFormVal = m_stato.msFormVal;
    st.oiDetta = CheDetta->isChecked() ? 1 : 0;
    st.obDettIvaAgri = cheInDettIvaAgri->isChecked();
    st.obNoStampa1921 = QuartoConLaDichiarazione();
    st.obStampa1921Nota = NonAggiornareIvaVersata();
    st.oiIntestazione = qint16(Intestazione() == 1 ? 1 : 0);
    st.ogFigureMargine = m_margine;
    st.odMargAlt = margAlt;
    st.odMargBas = margBas;
    mgOpzSta->oiFisMrAlt = int(margAlt);
    mgOpzSta->oiFisMrBas = int(margBas);
    st.ogOpzSta = mgOpzSta.get();
    const bool video = mgOpzSta->oiStaVid == OpzSta::Video;
    if (video)
        m_stato.mbVStampaCaricata = true;
    const EsitoStampa esito = st.AvviaStampa();
    // A print to the screen is over when its preview closes; the run holds the window until then,
    // so that the period is stored. A window found unloaded after the wait ends the run.
    if (video && !FunVarie::AttendiMentre(this, ogAnteprimaAperta))
        return EsitoStampa::FinestraScaricata;
    return esito;
}

void frmChiuIva::Pulizia()
{
    FunVarie::Clessidra(false);
    if (mbGemelleInUso) {
        // Each step runs whatever the one before answered: what fails stays for the next run,
        // which asks before emptying it.
        QString errore;
        AggioIva::SvuotaIvaProgApp(*m_ctx.db, m_ctx.conn, &errore);
        AggioIva::SvuotaIvaProgPeriodApp(*m_ctx.db, m_ctx.conn, &errore);
        if (Cassa())
            IvaPerCassa::SvuotaMovPnCassaApp(*m_ctx.db, m_ctx.conn, &errore);
        IvaPerCassa::AzzeraStatoIvaSimul(*m_ctx.db, m_ctx.conn, &errore);
        mbGemelleInUso = false;
    }
    RipristinaDestinazione();
    m_bloccoRegistro.reset();
    m_bloccoLiquidazione.reset();
    m_bloccoGemelle.reset();
    m_bloccoProgressivi.reset();
    m_corsa.reset();
}

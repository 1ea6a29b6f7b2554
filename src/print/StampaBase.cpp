#include "StampaBase.h"

#include "FrmVStampa.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "StileSta.h"
#include "UscitaStampa.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QDir>
#include <QMessageBox>
#include <QStringList>
#include <exception>

StampaBase::StampaBase() = default;
StampaBase::~StampaBase() = default;

int StampaBase::oiStaAtt()
{
    return giStaAtt;
}

void StampaBase::oiStaAtt(int piValore)
{
    giStaAtt = piValore;
}

void StampaBase::ImpostaStaAtt(int piValore)
{
    oiStaAtt(piValore);
}

void StampaBase::UsaUscita(std::unique_ptr<UscitaStampa> pgUscita)
{
    m_uscita = std::move(pgUscita);
}

bool StampaBase::IniziaPagine(Stampa &pgStampa)
{
    StileSta stile;
    AziendaUtilStampe::DefStiliIntest(pgStampa, stile);
    AziendaUtilStampe::DefStiliCorpo(pgStampa, stile);
    pgStampa.PrimaPagina();
    return !pgStampa.Interrotta();
}

bool StampaBase::Interrotta()
{
    return !mgStampa || mgStampa->Interrotta();
}

void StampaBase::Avvisa(const QString &psTesto)
{
    MessaggiStampe::MsgCom(psTesto, Titolo());
}

void StampaBase::SegnalaInterruzione()
{
    if (!ogOpzSta || ogOpzSta->oiStaVid == OpzSta::Video)
        return;
    // Outputs are written out or sent only when a job completes: a stopped one leaves nothing.
    QString esito;
    switch (ogOpzSta->oiStaVid) {
    case OpzSta::Stampante:
        esito = ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool()
                    ? QStringLiteral("il file pdf non è stato creato.")
                    : QStringLiteral("alla stampante non è stato inviato nulla.");
        break;
    case OpzSta::TestoFisso:
        esito = ogOpzSta->obFisStampante ? QStringLiteral("alla stampante non è stato inviato nulla.")
                                         : QStringLiteral("il file non è stato scritto.");
        break;
    default:
        esito = QStringLiteral("il file non è stato scritto.");
        break;
    }
    Avvisa(QStringLiteral("La stampa è stata interrotta: ") + esito);
}

void StampaBase::SegnalaErrore(const QString &psTesto)
{
    MessaggiStampe::MsgSistema(Titolo(), psTesto, QMessageBox::Warning);
}

EsitoStampa StampaBase::AvviaStampa()
{
    obStaAtt = true;
    m_errore.clear();
    m_fileScritto.clear();
    QString titolo;
    EsitoStampa esito = EsitoStampa::Fallita;
    int numero = 0;
    bool rifiutata = false;
    try {
        InizioCorsa();
        mgStampa = std::make_unique<Stampa>();
        if (m_uscita)
            mgStampa->UsaUscita(std::move(m_uscita));
        AziendaUtilStampe::PreparaSta(*mgStampa);
        mgStampa->ogChiamante = this;
        mgStampa->ogOpzSta = ogOpzSta;
        Prepara(*mgStampa);
        titolo = Titolo();
        AziendaUtilStampe::IniParamStampa(ogOpzSta ? ogOpzSta->osChiaveSta : QString(), *mgStampa,
                                          DefaultPagina(), 0);
        mgStampa->oiInterrompi = 0;
        DopoParametri(*mgStampa);

        if (!CiSonoDati()) {
            esito = EsitoStampa::NienteDaStampare;
        } else {
            frmStampaInCorso &avanz = frmStampaInCorso::Istanza();
            avanz.PreparaPerStampa(titolo, mgStampa.get());
            if (mgStampa->AvviaLavoro(Orientamento() == 2 ? 2 : 1)) {
                m_errore = mgStampa->osErrore().isEmpty() ? QStringLiteral("Lavoro di stampa non avviato.")
                                                          : mgStampa->osErrore();
            } else {
                avanz.show();
                mgStampa->ImpStato(6);
                oiStaAtt(1);
                esito = StampaPagine(*mgStampa);
            }
        }
    } catch (const RifiutoStampa &e) {
        rifiutata = true;
        m_errore = e.Testo();
    } catch (const UtilComuni::ErroreConversione &e) {
        numero = e.numero();
        m_errore = e.descrizione();
    } catch (const std::exception &e) {
        m_errore = QString::fromUtf8(e.what());
        if (m_errore.isEmpty())
            m_errore = QStringLiteral("Errore sconosciuto");
    }

    // Closing steps, on every way out.
    try {
        Rilascia();
    } catch (const std::exception &e) {
        if (m_errore.isEmpty())
            m_errore = QString::fromUtf8(e.what());
    }
    bool interrotta = false;
    QString esitoFile;
    if (mgStampa) {
        // A run that failed leaves nothing half-written: its file is not kept, nothing is sent.
        if (!m_errore.isEmpty())
            mgStampa->Fallisce(m_errore);
        mgStampa->FineLavoro();
        if (m_errore.isEmpty() && !mgStampa->osErrore().isEmpty())
            m_errore = mgStampa->osErrore();
        interrotta = mgStampa->Interrotta();
        m_fileScritto = mgStampa->osFileScritto();
        // Which printer job it became, where the file went and how the e-mail ended: the user hears
        // it once the print is over (where the files of a run went, at the end of the run).
        QStringList righe;
        if (!mgStampa->osEsitoStampante().isEmpty())
            righe << mgStampa->osEsitoStampante();
        if (!mgStampa->osFileProdotto().isEmpty() && !(ogOpzSta && ogOpzSta->obCorsa))
            righe << QStringLiteral("La stampa è stata salvata nel file:\r\n") +
                         QDir::toNativeSeparators(mgStampa->osFileProdotto());
        if (!mgStampa->osEsitoEmail().isEmpty())
            righe << mgStampa->osEsitoEmail();
        esitoFile = righe.join(QStringLiteral("\r\n\r\n"));
    }
    if (titolo.isEmpty())
        titolo = Titolo();
    if (!m_errore.isEmpty()) {
        esito = rifiutata ? EsitoStampa::Rifiutata : EsitoStampa::Fallita;
        if (!mgStampa || mgStampa->obMsgErr)
            SegnalaErrore(MessaggiStampe::TestoErrore(QStringLiteral("(") + titolo +
                                                          QStringLiteral(") Errore durante la stampa  "),
                                                      numero, m_errore));
    } else if (interrotta) {
        // A stop is a stop also before the first row: never "nothing to print".
        esito = EsitoStampa::Interrotta;
        SegnalaInterruzione();
    } else if (esito == EsitoStampa::NienteDaStampare) {
        SegnalaNienteDaStampare();
    } else if (!esitoFile.isEmpty()) {
        Avvisa(esitoFile);
    }
    if (mgStampa) {
        // The windows may outlive the job: they let go of it before it is released.
        frmStampaInCorso::Istanza().LasciaStampa(mgStampa.get());
        if (FrmVStampa *v = FrmVStampa::IstanzaEsistente())
            v->LasciaStampa(mgStampa.get());
        GlobaliStampa::Servizi().RilasciaStaCorr(mgStampa.get());
        mgStampa.reset();
    }
    obStaAtt = false;
    return esito;
}

#include "StampaBase.h"

#include "FrmVStampa.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "StileSta.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QMessageBox>
#include <exception>

StampaBase::~StampaBase() = default;

int StampaBase::oiStaAtt() const
{
    return giStaAtt;
}

void StampaBase::ImpostaStaAtt(int piValore)
{
    giStaAtt = piValore;
}

bool StampaBase::IniziaPagine(Stampa &pgStampa)
{
    StileSta stile;
    AziendaUtilStampe::DefStiliIntest(pgStampa, stile);
    AziendaUtilStampe::DefStiliCorpo(pgStampa, stile);
    pgStampa.PrimaPagina();
    return !pgStampa.Interrotta();
}

EsitoStampa StampaBase::AvviaStampa()
{
    obStaAtt = true;
    m_errore.clear();
    const QString titolo = Titolo();
    const QString chiave = ogOpzSta ? ogOpzSta->osChiaveSta : QString();
    auto lavoro = std::make_unique<Stampa>();
    EsitoStampa esito = EsitoStampa::Fallita;
    int numero = 0;
    try {
        AziendaUtilStampe::PreparaSta(*lavoro);
        lavoro->ogChiamante = this;
        lavoro->ogOpzSta = ogOpzSta;
        Prepara(*lavoro);
        AziendaUtilStampe::IniParamStampa(chiave, *lavoro, DefaultPagina(), 0);
        lavoro->oiInterrompi = 0;

        frmStampaInCorso &avanz = frmStampaInCorso::Istanza();
        avanz.PreparaPerStampa(titolo, lavoro.get());

        if (lavoro->AvviaLavoro(Orientamento())) {
            m_errore = lavoro->osErrore();
        } else {
            avanz.show();
            lavoro->ImpStato(6);
            giStaAtt = 1;
            esito = StampaPagine(*lavoro);
        }
    } catch (const UtilComuni::ErroreConversione &e) {
        numero = e.numero();
        m_errore = e.descrizione();
    } catch (const std::exception &e) {
        m_errore = QString::fromUtf8(e.what());
        if (m_errore.isEmpty())
            m_errore = QStringLiteral("Errore sconosciuto");
    }
    lavoro->FineLavoro();
    if (m_errore.isEmpty() && esito != EsitoStampa::NienteDaStampare) {
        if (!lavoro->osErrore().isEmpty())
            m_errore = lavoro->osErrore();
        else if (lavoro->Interrotta())
            esito = EsitoStampa::Interrotta;
    }
    if (!m_errore.isEmpty()) {
        esito = EsitoStampa::Fallita;
        if (lavoro->obMsgErr)
            MessaggiStampe::MsgSistema(
                titolo,
                MessaggiStampe::TestoErrore(QStringLiteral("(") + titolo +
                                                QStringLiteral(") Errore durante la stampa  "),
                                            numero, m_errore),
                QMessageBox::Warning);
    }
    // The windows may outlive the job: they let go of it before it is released.
    frmStampaInCorso::Istanza().LasciaStampa(lavoro.get());
    if (FrmVStampa *v = FrmVStampa::IstanzaEsistente())
        v->LasciaStampa(lavoro.get());
    GlobaliStampa::Servizi().RilasciaStaCorr(lavoro.get());
    lavoro.reset();
    obStaAtt = false;
    return esito;
}

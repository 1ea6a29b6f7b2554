/*
 * Forwards the print services' calls to the AziendaUtilStampe functions, adding the session
 * pattern and number from GlobaliStampa where they are needed. Some functions take the two as
 * arguments, while others work on the library's own copies, which AllineaSessione has to refresh
 * first. Beyond forwarding, it gives a job its e-mail sender and holds back the default printer
 * until one has been picked.
 */
#include "ServiziStampantiProgramma.h"

#include "AziendaUtilStampeEmail.h"
#include "AziendaUtilStampeFinestre.h"
#include "AziendaUtilStampeStampanti.h"
#include "GlobaliStampa.h"
#include "Stampa.h"

// The copies do not follow GlobaliStampa by themselves, so this runs at wiring time and again
// before a printer is set or the session's printers are listed.
void ServiziStampantiProgramma::AllineaSessione()
{
    const GlobaliStampa &g = GlobaliStampa::Attuale();
    AziendaUtilStampe::gsTermSessAggNome = g.gsTermSessAggNome;
    AziendaUtilStampe::glIdSessione = g.glIdSessione;
}

bool ServiziStampantiProgramma::StampanteImpostata()
{
    return AziendaUtilStampe::giStampanteImp == 1;
}

void ServiziStampantiProgramma::ImpStaCorr(Stampa *pgStampa)
{
    AziendaUtilStampe::ImpStaCorr(pgStampa);
    // The job gets a bare pointer to a member, so this object must outlive it. A null job is
    // forwarded above but skipped here.
    if (pgStampa && !pgStampa->ogServizioEmail)
        pgStampa->ogServizioEmail = &m_email;
}

void ServiziStampantiProgramma::RilasciaStaCorr(const Stampa *pgStampa)
{
    AziendaUtilStampe::RilasciaStaCorr(pgStampa);
}

QString ServiziStampantiProgramma::NomeStampanteCorrente()
{
    return AziendaUtilStampe::StampanteCorrente();
}

bool ServiziStampantiProgramma::ImpostaStampante(OpzSta &pgOpzSta, bool pbMsg)
{
    AllineaSessione();
    return AziendaUtilStampe::ImpostaStampante(pgOpzSta, pbMsg);
}

QString ServiziStampantiProgramma::LeggiParEmail(const QString &psNome)
{
    return AziendaUtilStampe::LeggiParEmail(psNome);
}

void ServiziStampantiProgramma::PreparaEmail(const QString &psTesto)
{
    AziendaUtilStampe::PreparaEmail(psTesto);
}

bool ServiziStampantiProgramma::RichDatiEmailSta(bool pbPreparaEmail, bool pbStampaCorrente)
{
    return AziendaUtilStampe::RichDatiEmailSta(pbPreparaEmail, pbStampaCorrente);
}

void ServiziStampantiProgramma::UsaStampanteDef(QString &psTrovata, QString &psNonTrovata, QString &psPorta)
{
    // Before the program has picked a printer the default is already the current one.
    if (!StampanteImpostata())
        return;
    AziendaUtilStampe::UsaStampanteDef(psTrovata, psNonTrovata, psPorta);
}

bool ServiziStampantiProgramma::StampAltraSess(const QString &psNome, qint32 plSessione)
{
    // The session number is the caller's, so a session other than the current one can be asked
    // about; only the pattern is the global one.
    return AziendaUtilStampe::StampAltraSess(psNome, plSessione, GlobaliStampa::Attuale().gsTermSessAggNome);
}

void ServiziStampantiProgramma::MsgStampanteDef(const QString &psChiave, const QString &psNome,
                                                const QString &psSezione)
{
    AziendaUtilStampe::MsgStampanteDef(psChiave, psNome, psSezione);
}

QString ServiziStampantiProgramma::NomeStampDaIni(const QString &psNome)
{
    const GlobaliStampa &g = GlobaliStampa::Attuale();
    // Pattern and number are passed directly, so no AllineaSessione is needed here.
    return AziendaUtilStampe::NomeStampDaIni(psNome, g.gsTermSessAggNome, g.glIdSessione);
}

bool ServiziStampantiProgramma::PortaStampante(OpzSta &pgOpzSta, const QString &psNome)
{
    return AziendaUtilStampe::PortaStampante(pgOpzSta, psNome);
}

void ServiziStampantiProgramma::LeggiTitoliMenu(OpzSta &pgOpzSta, const QString &psKeySec)
{
    AziendaUtilStampe::LeggiTitoliMenu(pgOpzSta, psKeySec);
}
